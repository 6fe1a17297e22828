/*
 * Fills the pools and caches while the game scene loads, so that later spawns find their instances
 * ready. The container comes first, then templates and graphs together, then sounds together, then
 * windows one by one; each stage is awaited before the next begins. Templates are spawned and
 * handed back through the same instance pool that gameplay uses, which is what leaves them on its
 * free stacks. A missing graph loader or window type is logged and skipped, while exceptions are
 * not caught here.
 */
#include "game/world/Prewarm.hpp"

#include "audio/SoundPlayback.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Pools.hpp"
#include "platform/core/WhenAll.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

const std::vector<Ecs::Sounds::AudioClipReference>& SoundClipPrewarmHelper::PreloadList() const {
    return _clips.References().Preload();
}

Platform::Task<> SoundClipPrewarmHelper::PreloadSound(const Ecs::Sounds::AudioClipReference& clip) {
    // This is a plain function, so the duplicate error is thrown at the call itself and not when
    // the task is awaited.
    if (_clips.ClipHandles().contains(clip.Id))
        throw std::invalid_argument("An item with the same key has already been added. Key: " + clip.Id.ToString());
    _clips.Preload(clip.Id);
    // The lambda captures nothing and takes its data as parameters, which are kept in the
    // coroutine frame. Captures would die with the temporary lambda at the end of this statement,
    // before the load is done.
    return [](Ecs::Sounds::SoundClipProvider& clips, Ecs::Sounds::AudioClipId id) -> Platform::Task<> {
        auto loading = clips.GetClip(id);
        co_await loading;
    }(_clips, clip.Id);
}

PrewarmPrefabPool::PrewarmPrefabPool(IInstancePool& pool, IScriptableObjectProvider& scriptables,
                                     std::vector<PrewarmPrefab> prewarmList, ISoundClipPrewarmHelper& sounds,
                                     IWindowPreloader& windows, std::shared_ptr<IGraphPreloader> graphs,
                                     Platform::SceneManager& scenes)
    : _pool(pool),
      _scriptables(scriptables),
      _prewarmList(std::move(prewarmList)),
      _sounds(sounds),
      _windows(windows),
      _graphs(std::move(graphs)),
      _scenes(scenes) {}

const std::vector<std::string>& PrewarmPrefabPool::WindowsPrewarm() {
    static const std::vector<std::string> names{"QuestPrompt", "Fade", "Camera", "UpgradeStructure", "Upgrade"};
    return names;
}

Platform::Task<> PrewarmPrefabPool::OnGameSceneLoaded(LoadSceneProgress& progress,
                                                      std::span<Platform::GameObject* const>) {
    // The container must be set before any entry runs: SpawnPrefab spawns under it and the pool
    // parks returned instances there.
    Platform::GameObject& container = _scenes.CreateGameObject(ContainerName);
    _container = Platform::Weak<Platform::Transform>::From(&container.GetTransform());
    _pool.SetParent(&container.GetTransform());

    const auto& clips = _sounds.PreloadList();
    const std::size_t entries = _prewarmList.size();
    const std::size_t windows = WindowsPrewarm().size();
    // The window list is never empty, so the divisor is at least 5. With 10 entries, 5 clips and 5
    // windows a step is 0.05: the bar shows 0.5 after the entries, 0.75 after the last window,
    // then 1.
    const float step = 1.0f / static_cast<float>(clips.size() + entries + windows);

    std::vector<Platform::Task<>> tasks;
    tasks.reserve(entries);
    // The tasks keep references into _prewarmList, so the list must not change until they have all
    // ended.
    for (const PrewarmPrefab& entry : _prewarmList) tasks.push_back(entry.IsFsm ? LoadFsm(entry) : SpawnPrefab(entry));
    auto prefabs = Platform::WhenAll(std::move(tasks));
    co_await prefabs;
    progress.SetProgress(step * static_cast<float>(entries));

    std::vector<Platform::Task<>> loads;
    loads.reserve(clips.size());
    for (const auto& clip : clips) {
        loads.push_back(_sounds.PreloadSound(clip));
        progress.SetProgress(step * static_cast<float>(entries));
    }
    auto sounds = Platform::WhenAll(std::move(loads));
    co_await sounds;

    std::size_t preloaded = 0;
    for (const std::string& name : WindowsPrewarm()) {
        auto window = PreloadWindow(name);
        co_await window;
        ++preloaded;
        progress.SetProgress(step * static_cast<float>(entries + preloaded));
    }
    progress.SetProgress(1.0f);
}

// All instances are held until the last one is made. Returned one at a time, the first would be
// popped again by the next Spawn, and a Count of 3 could leave a single instance in the pool. A
// Count of 0 or less makes none.
Platform::Task<> PrewarmPrefabPool::SpawnPrefab(const PrewarmPrefab& entry) {
    auto list = Platform::ListPool<Instance>::Get();
    Platform::Transform* container = _container.Get();
    for (int i = 0; i < entry.Count; ++i) {
        InstanceRequest request =
            _pool.Spawn(entry.Prefab, container, Platform::Vector3{}, Platform::Quaternion::Identity());
        Instance instance = co_await request;
        list->push_back(std::move(instance));
    }
    // Each entry hands back exactly the instances it made, under its own name.
    for (const Instance& instance : *list)
        if (Platform::GameObject* object = instance.Get()) _pool.Despawn(entry.Prefab, *object);
}

Platform::Task<> PrewarmPrefabPool::LoadFsm(const PrewarmPrefab& entry) {
    if (!_graphs) {
        Platform::Log::Warning("No graph loader registered: graph \"" + entry.Prefab + "\" is not prewarmed.");
        co_return;
    }
    auto load = _graphs->Load(_scriptables, entry.Prefab);
    co_await load;
}

Platform::Task<> PrewarmPrefabPool::PreloadWindow(const std::string& name) {
    const std::optional<std::type_index> type = _windows.FindWindowType(name);
    // The windows come from subsystems above this one; one that is not registered is reported and the
    // game starts without its views preloaded.
    if (!type) {
        Platform::Log::Error("Can't open window with '" + name + "'!");
        co_return;
    }
    auto preload = _windows.Preload(*type);
    co_await preload;
}

}  // namespace Ecs::Game
