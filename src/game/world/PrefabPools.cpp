/*
 * Turns template names into live game objects and named data assets, reusing returned objects
 * before making new ones. A spawn through PrefabPool goes to the instance pool, which pops a free
 * instance or takes an address from the name table and instantiates it; PrefabPool then sets the
 * active state on both paths. Despawn switches the object off, parks it under the container given
 * to SetParent and pushes it on the stack of its name. Objects are held weakly, so a scene can
 * unload without telling the pools. Data assets go another way: they are read into a shared value
 * and served from a cache.
 */
#include "game/world/PrefabPools.hpp"

#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

CompoundPrefabProvider::CompoundPrefabProvider(std::span<const std::vector<PrefabRecord>> prefabsList) {
    for (const auto& records : prefabsList)
        for (const PrefabRecord& record : records) {
            if (_db.contains(record.Name))
                throw std::runtime_error("Two prefabs with same name \"" + record.Name + "\" added!");
            _db.emplace(record.Name, record.Reference);
        }
}

const std::string& CompoundPrefabProvider::Get(std::string_view name) const {
    const auto it = _db.find(name);
    if (it == _db.end()) throw std::runtime_error("Prefab \"" + std::string(name) + "\" not found!");
    // A record with an empty address still counts for Has, so Has returning true does not promise
    // that Get succeeds.
    if (it->second.empty()) throw std::runtime_error("Prefab \"" + std::string(name) + "\" has null prefab!");
    return it->second;
}

bool CompoundPrefabProvider::Has(std::string_view name) const { return _db.contains(name); }

InstancePoolProvider::InstancePoolProvider(const IPrefabProvider& provider, Platform::Assets::AssetSystem& assets)
    : _provider(provider), _assets(assets) {}

InstanceRequest InstancePoolProvider::Spawn(std::string_view name, Platform::Transform* parent,
                                            Platform::Vector3 position, Platform::Quaternion rotation) {
    if (const auto it = _pool.find(name); it != _pool.end()) {
        auto& free = it->second;
        // Instances that went with their scene are dropped rather than handed out.
        while (!free.empty()) {
            Instance instance = std::move(free.back());
            free.pop_back();
            if (Platform::GameObject* object = instance.Get()) {
                // The parent argument matters on a miss alone: a reused instance stays where
                // Despawn parked it, and its active state is left to the caller.
                object->GetTransform().SetPositionAndRotation(position, rotation);
                return InstanceRequest(std::move(instance));
            }
        }
    }
    // The name table's errors reach the caller before anything loads.
    const std::string& address = _provider.Get(name);
    // The name and address are copied and the parent is held weakly, because the task may outlive
    // the caller's view and the parent's scene.
    return InstanceRequest(
        Instantiate(std::string(name), address,
                    parent ? Platform::Weak<Platform::GameObject>::From(&parent->GetGameObject()) : Instance(),
                    position, rotation));
}

Platform::Task<Instance> InstancePoolProvider::Instantiate(std::string name, std::string address, Instance parent,
                                                           Platform::Vector3 position, Platform::Quaternion rotation) {
    Platform::Transform* under = parent ? &parent->GetTransform() : nullptr;
    auto handle = _assets.InstantiateAsync(address, Platform::Pose{position, rotation}, under);
    auto loading = handle.Wait();
    Instance instance = co_await loading;
    Platform::GameObject& object = instance.Require();
    // Both maps are keyed by the object's id, which stays the same through reuse, so Despawn by id
    // works for every later spawn of this instance too.
    _byIds[object.GetInstanceId()] = instance;
    _names[object.GetInstanceId()] = std::move(name);
    co_return instance;
}

// The given name picks the stack and is not compared with the one recorded at creation. Hand an
// instance back once per spawn: pushed twice, it would be given to two later spawns.
void InstancePoolProvider::Despawn(std::string_view name, Platform::GameObject& instance) {
    auto it = _pool.find(name);
    if (it == _pool.end()) it = _pool.emplace(std::string(name), std::vector<Instance>{}).first;
    instance.SetActive(false);
    Platform::Transform& transform = instance.GetTransform();
    // Reparenting comes before the local resets, since those values are relative to the new
    // parent.
    transform.SetParent(_container.Get());
    transform.SetLocalPosition(Platform::Vector3{});
    transform.SetLocalRotation(Platform::Quaternion::Identity());
    transform.SetLocalScale(Platform::Vector3::One());
    it->second.push_back(Instance::From(&instance));
}

void InstancePoolProvider::Despawn(int instanceId) {
    const auto name = _names.find(instanceId);
    const auto instance = _byIds.find(instanceId);
    if (name == _names.end() || instance == _byIds.end())
        throw Platform::KeyNotFoundException("The given key '" + std::to_string(instanceId) +
                                             "' was not present in the dictionary.");
    Despawn(name->second, instance->second.Require());
}

// Counts stack entries, including instances whose scene has gone and which Spawn has not yet
// dropped.
std::size_t InstancePoolProvider::FreeCount(std::string_view name) const {
    const auto it = _pool.find(name);
    return it == _pool.end() ? 0 : it->second.size();
}

ParentProvider::ParentProvider(Platform::SceneManager& scenes) {
    _parent = Platform::Weak<Platform::Transform>::From(&scenes.CreateGameObject("Parent").GetTransform());
}

void ParentProvider::SetParent(Platform::GameObject& object) { object.GetTransform().SetParent(_parent.Get(), true); }

InstanceRequest PrefabPool::Spawn(std::string_view templateId, Platform::Vector3 position,
                                  Platform::Quaternion rotation, bool isActive) {
    InstanceRequest request = _pool.Spawn(templateId, _parent.Parent(), position, rotation);
    if (request.IsReady()) {
        request.Value().Require().SetActive(isActive);
        return request;
    }
    return InstanceRequest(Activate(std::move(request), isActive));
}

// Takes the request by value so that it lives in this coroutine's frame until the load ends.
Platform::Task<Instance> PrefabPool::Activate(InstanceRequest request, bool isActive) {
    Instance instance = co_await request;
    instance.Require().SetActive(isActive);
    co_return instance;
}

Platform::Task<IScriptableObjectProvider::Cached> ScriptableObjectProvider::Load(std::string name, std::type_index type,
                                                                                 Reader reader) {
    // A hit ignores the requested type: a name cached as one type and asked for as another comes
    // back as it is, and the caller's type comparison turns it into null.
    if (const auto it = _pool.find(name); it != _pool.end()) co_return it->second;
    const std::string& address = _provider.Get(name);
    auto handle = _assets.LoadAssetAsync(address);
    while (!handle.IsDone()) co_await Platform::NextFrame();
    const std::string failure = "[InstancePoolProvider] Is not possible to create an object with the name: " + name;
    if (handle.GetStatus() != Platform::Assets::AsyncOperationStatus::Succeeded) {
        _assets.Release(handle);
        throw std::runtime_error(failure);
    }
    Cached cached;
    // The reader runs while the handle is still held, and each way out releases it once. A failure
    // caches nothing, so the next call for the name loads again.
    try {
        cached.value = reader(*handle.GetResult());
        cached.type = type;
    } catch (const std::exception& error) {
        _assets.Release(handle);
        throw std::runtime_error(failure + " (" + error.what() + ")");
    }
    _assets.Release(handle);
    // Two overlapping loads of one name both load; the later one stays in the cache.
    _pool[name] = cached;
    co_return cached;
}

}  // namespace Ecs::Game
