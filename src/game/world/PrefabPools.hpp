#pragma once
// Object templates and graph assets by name. The name table maps a template name to its asset
// address; the instance pool keeps per-name stacks of returned instances (the last returned comes
// back first) and instantiates through the asset system on a miss; the prefab pool is the game's
// entry point (spawn at a place, active or not; despawn); the scriptable provider loads a named data
// asset once and keeps it.
//
// A spawn from a warm pool completes at once: `InstanceRequest` then holds the instance and no task
// is made, so spawning and despawning pooled instances allocates nothing. Instances are never
// destroyed by the pools; they live until their scene goes. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/world/GameDatabase.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Task.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace Ecs::Game {

using Instance = Platform::Weak<Platform::GameObject>;

// A value that is there at once, or a task that will give it.
template <class T>
class ValueTask {
public:
    ValueTask(T value) : _value(std::move(value)) {}
    ValueTask(Platform::Task<T> task) : _task(std::move(task)) {}
    ValueTask(ValueTask&& other) noexcept : _value(std::move(other._value)), _task(std::move(other._task)) {}
    ValueTask(const ValueTask&) = delete;
    ValueTask& operator=(const ValueTask&) = delete;

    bool IsReady() const { return _value.has_value(); }
    // The value of a ready request.
    const T& Value() const {
        if (!_value) throw std::logic_error("The request has not completed yet.");
        return *_value;
    }
    // The task of a request that was not ready (callers that must keep it running).
    Platform::Task<T> TakeTask() { return std::move(_task); }

    bool await_ready() {
        if (_value) return true;
        _awaiter.emplace(AwaiterMaker{_task});
        return _awaiter->await_ready();
    }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        return _awaiter->await_suspend(awaiting);
    }
    T await_resume() {
        if (_value) return std::move(*_value);
        return _awaiter->await_resume();
    }

private:
    using TaskAwaiter = typename Platform::Task<T>::Awaiter;
    // The task's awaiter cannot move: it is built in place through this conversion.
    struct AwaiterMaker {
        Platform::Task<T>& task;
        operator TaskAwaiter() const { return task.operator co_await(); }
    };
    std::optional<T> _value;
    Platform::Task<T> _task;
    std::optional<typename Platform::Task<T>::Awaiter> _awaiter;
};

using InstanceRequest = ValueTask<Instance>;

// Transparent string hashing, so lookups by a borrowed name allocate nothing.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
template <class T>
using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

class IPrefabProvider {
public:
    virtual ~IPrefabProvider() = default;
    // The asset address of a template name; throws for a missing name or a record without address.
    virtual const std::string& Get(std::string_view name) const = 0;
    virtual bool Has(std::string_view name) const = 0;
};

class CompoundPrefabProvider final : public IPrefabProvider {
public:
    // Every registered record array, in registration order; a name twice fails the construction.
    explicit CompoundPrefabProvider(std::span<const std::vector<PrefabRecord>> prefabsList);
    const std::string& Get(std::string_view name) const override;
    bool Has(std::string_view name) const override;

private:
    NameMap<std::string> _db;
};

class IInstanceProvider {
public:
    virtual ~IInstanceProvider() = default;
    virtual InstanceRequest Spawn(std::string_view name, Platform::Transform* parent, Platform::Vector3 position,
                                  Platform::Quaternion rotation) = 0;
};
class IInstancePoolContainer {
public:
    virtual ~IInstancePoolContainer() = default;
    virtual void Despawn(std::string_view name, Platform::GameObject& instance) = 0;
};
class IInstancePool : public IInstanceProvider, public IInstancePoolContainer {
public:
    virtual void SetParent(Platform::Transform* container) = 0;
    virtual bool Has(std::string_view key) const = 0;
};

class InstancePoolProvider final : public IInstancePool {
public:
    InstancePoolProvider(const IPrefabProvider& provider, Platform::Assets::AssetSystem& assets);

    InstanceRequest Spawn(std::string_view name, Platform::Transform* parent, Platform::Vector3 position,
                          Platform::Quaternion rotation) override;
    void Despawn(std::string_view name, Platform::GameObject& instance) override;
    // By the engine object id of an instance this pool made; an unknown id throws KeyNotFoundException.
    void Despawn(int instanceId);
    void SetParent(Platform::Transform* container) override {
        _container = Platform::Weak<Platform::Transform>::From(container);
    }
    bool Has(std::string_view key) const override { return _provider.Has(key); }

    // Free instances of a name (tests and diagnostics).
    std::size_t FreeCount(std::string_view name) const;

private:
    Platform::Task<Instance> Instantiate(std::string name, std::string address, Instance parent,
                                         Platform::Vector3 position, Platform::Quaternion rotation);

    NameMap<std::vector<Instance>> _pool;
    std::unordered_map<int, Instance> _byIds;
    std::unordered_map<int, std::string> _names;
    const IPrefabProvider& _provider;
    Platform::Assets::AssetSystem& _assets;
    Platform::Weak<Platform::Transform> _container;
};

class IParentProvider {
public:
    virtual ~IParentProvider() = default;
    virtual Platform::Transform* Parent() = 0;
    virtual void SetParent(Platform::GameObject& object) = 0;
};

class ParentProvider final : public IParentProvider {
public:
    explicit ParentProvider(Platform::SceneManager& scenes = Platform::SceneManager::Current());
    // Null once the scene that held "Parent" went.
    Platform::Transform* Parent() override { return _parent.Get(); }
    void SetParent(Platform::GameObject& object) override;

private:
    Platform::Weak<Platform::Transform> _parent;
};

class IPrefabPool {
public:
    virtual ~IPrefabPool() = default;
    virtual InstanceRequest Spawn(std::string_view templateId, Platform::Vector3 position,
                                  Platform::Quaternion rotation, bool isActive) = 0;
    virtual void Despawn(std::string_view templateId, Platform::GameObject& instance) = 0;
};

class PrefabPool final : public IPrefabPool {
public:
    PrefabPool(IParentProvider& parent, IInstancePool& pool) : _parent(parent), _pool(pool) {}
    InstanceRequest Spawn(std::string_view templateId, Platform::Vector3 position, Platform::Quaternion rotation,
                          bool isActive) override;
    void Despawn(std::string_view templateId, Platform::GameObject& instance) override {
        _pool.Despawn(templateId, instance);
    }

private:
    static Platform::Task<Instance> Activate(InstanceRequest request, bool isActive);
    IParentProvider& _parent;
    IInstancePool& _pool;
};

// How a scriptable asset type reads itself from its data asset: a T provides
//   static std::shared_ptr<T> FromAsset(const Platform::Assets::DataAsset& asset);
// which throws for a document it cannot read.
class IScriptableObjectProvider {
public:
    virtual ~IScriptableObjectProvider() = default;
    virtual bool Has(std::string_view key) const = 0;

    // The asset of that name as a T: loaded once and cached; null when the cached asset is another type.
    template <class T>
    Platform::Task<std::shared_ptr<T>> Spawn(std::string name) {
        const std::type_index type(typeid(T));
        auto load = Load(std::move(name), type, [](const Platform::Assets::DataAsset& asset) {
            return std::static_pointer_cast<void>(T::FromAsset(asset));
        });
        Cached cached = co_await load;
        co_return cached.type == type ? std::static_pointer_cast<T>(cached.value) : nullptr;
    }

protected:
    struct Cached {
        std::type_index type = std::type_index(typeid(void));
        std::shared_ptr<void> value;
    };
    using Reader = std::shared_ptr<void> (*)(const Platform::Assets::DataAsset&);
    virtual Platform::Task<Cached> Load(std::string name, std::type_index type, Reader reader) = 0;
};

class ScriptableObjectProvider final : public IScriptableObjectProvider {
public:
    ScriptableObjectProvider(const IPrefabProvider& provider, Platform::Assets::AssetSystem& assets)
        : _provider(provider), _assets(assets) {}
    bool Has(std::string_view key) const override { return _provider.Has(key); }

protected:
    Platform::Task<Cached> Load(std::string name, std::type_index type, Reader reader) override;

private:
    std::map<std::string, Cached, std::less<>> _pool;
    const IPrefabProvider& _provider;
    Platform::Assets::AssetSystem& _assets;
};

}  // namespace Ecs::Game
