// Addressable assets: scenes, templates and data files by address, loaded over frames.
//
// Timing (headless and in the game alike): a scene load reports 0 when started, 0.5 after the next Tick
// (file read and parsed) and completes on the Tick after that (objects built, scene added); template
// instantiations and data loads complete on the next Tick. `Tick` runs once per frame (BindToLoop puts
// it in the Update phase, before behaviour updates). Failures (unknown address, missing or broken file,
// injected failure) complete the operation with status Failed and an error text; nothing half-built is
// left behind.
//
// Handles: every operation counts as live until released. Unloading a scene, through the asset system
// or the scene manager, releases the handle that loaded it; releasing an instance destroys it.
// Costs: one JSON parse per load (templates are cached by address after the first load).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/assets/AssetCatalog.hpp"
#include "platform/assets/AsyncOperation.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/scene/TemplateLibrary.hpp"

namespace Platform::Assets {

enum class LoadSceneMode { Single, Additive };

struct SceneInstance {
    std::shared_ptr<Scene> scene;
};

struct DataAsset {
    std::string address;
    std::vector<std::uint8_t> bytes;
    // The bytes as JSON; fails with AssetError naming the address.
    nlohmann::json ParseJson() const;
};

class AssetSystem {
public:
    AssetSystem(AssetCatalog catalog, Files::ResourceStore store, SceneManager& scenes = SceneManager::Current(),
                const ComponentRegistry& registry = ComponentRegistry::Global());
    ~AssetSystem();
    AssetSystem(const AssetSystem&) = delete;
    AssetSystem& operator=(const AssetSystem&) = delete;

    // Scenes: activated on load; `priority` only orders loads finishing in the same Tick (higher first).
    AsyncOperationHandle<SceneInstance> LoadSceneAsync(const std::string& address,
                                                       LoadSceneMode mode = LoadSceneMode::Additive,
                                                       bool activateOnLoad = true, int priority = 100);
    // Unloads the scene at once and releases its load handle; the returned operation is done next Tick.
    AsyncOperationHandle<bool> UnloadSceneAsync(const AsyncOperationHandle<SceneInstance>& handle);

    // A new instance of the template at `address` under `parent` (nullptr: a root of the active scene).
    // When the parent is destroyed before the operation completes, it fails and nothing is made.
    AsyncOperationHandle<Weak<GameObject>> InstantiateAsync(const std::string& address, Transform* parent = nullptr);
    // As above, placed at `pose` (world space) before its behaviours wake.
    AsyncOperationHandle<Weak<GameObject>> InstantiateAsync(const std::string& address, const Pose& pose,
                                                            Transform* parent = nullptr);
    // Destroys an instance made by InstantiateAsync and releases its handle; false for other objects.
    bool ReleaseInstance(GameObject& instance);

    AsyncOperationHandle<std::shared_ptr<const DataAsset>> LoadAssetAsync(const std::string& address);

    template <class T>
    void Release(AsyncOperationHandle<T>& handle) {
        if (handle._state) ReleaseState(*handle._state);
    }

    // The next `times` loads of `address` fail (tests of retry paths).
    void InjectFailure(const std::string& address, int times = 1) { _failures[address] += times; }
    void Tick();
    // Ticks in `loop`'s Update phase until bound elsewhere or destroyed.
    void BindToLoop(PlayerLoop& loop);

    // Operations started and not yet released.
    int GetLiveHandleCount() const;
    const TemplateLibrary& GetTemplates() const { return _templates; }

private:
    struct Pending;
    void ReleaseState(Detail::OperationState& state);
    template <class T>
    AsyncOperationHandle<T> Start(const std::string& address, std::shared_ptr<Detail::TypedState<T>>& state);
    bool TakeFailure(const std::string& address);
    AsyncOperationHandle<Weak<GameObject>> Instantiate(const std::string& address, Transform* parent,
                                                       std::optional<Pose> pose);
    std::vector<std::uint8_t> ReadFile(const std::string& address, AssetKind expected) const;
    void EnsureTemplate(const std::string& address);
    // Loads every catalogued template the document names (unknown names fail later, at build).
    void EnsureNestedTemplates(const nlohmann::json& document);
    void OnSceneUnloaded(Scene& scene);

    AssetCatalog _catalog;
    Files::ResourceStore _store;
    SceneManager& _scenes;
    const ComponentRegistry& _registry;
    TemplateLibrary _templates;
    std::vector<std::unique_ptr<Pending>> _pending;
    std::vector<std::weak_ptr<Detail::OperationState>> _live;
    std::map<int, std::weak_ptr<Detail::OperationState>> _sceneHandles;     // by scene handle
    std::map<int, std::weak_ptr<Detail::OperationState>> _instanceHandles;  // by object instance id
    std::map<std::string, int> _failures;
    int _unloadToken = 0;
    Subscription _ticking;
};

}  // namespace Platform::Assets
