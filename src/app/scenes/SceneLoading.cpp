/*
 * Runs the scene change as coroutines spread over frames and reports each state on the way. A mark
 * on a scene entity makes the loader system take down the current pair and load the new one
 * through the progress loader. Each state is written to the entity as a component, and that write
 * itself triggers the listeners, so they run in the middle of the sequence. The list of local
 * containers is one static shared by the process, not a member of the system.
 */
#include "app/scenes/SceneLoading.hpp"

#include <algorithm>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/sceneextensions/SceneObjectExtensions.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/DeviceFacts.hpp"

namespace Ecs::Scenes {

using Platform::Assets::AsyncOperationStatus;

namespace {
// A function-local static exists from its first use, so a container can join before the global
// system is built or leave after it is gone.
std::vector<LocalSceneStateChangedContainer*>& Locals() {
    static std::vector<LocalSceneStateChangedContainer*> local = [] {
        std::vector<LocalSceneStateChangedContainer*> v;
        v.reserve(1);
        return v;
    }();
    return local;
}

void WriteState(Entity scene, ESceneState state) { ArchExtensions::Replace<ESceneState>(scene, state); }
}  // namespace

// ---------------------------------------------------------------- loader

AsyncSceneWithProgressLoader::AsyncSceneWithProgressLoader(Platform::Assets::AssetSystem& assets,
                                                           std::shared_ptr<ISceneProgressListener> progress)
    : _assets(assets), _progress(std::move(progress)) {}

// Repeats the stored value without changing it. A null listener is allowed and simply means no
// reporting.
void AsyncSceneWithProgressLoader::OnProgress() {
    if (_progress) _progress->OnProgress(_loadingProgress);
}

// The name is taken by value so that it survives the suspensions and can be used again for each
// retry.
Platform::Task<SceneHandle> AsyncSceneWithProgressLoader::LoadScene(std::string sceneName, float startProgress,
                                                                    float multiplier) {
    for (;;) {
        _loadingProgress = startProgress;
        SceneHandle handle = _assets.LoadSceneAsync(sceneName, Platform::Assets::LoadSceneMode::Additive, true, 100);
        float part = 0;
        for (;;) {
            part = handle.GetPercentComplete() * multiplier;
            // Reported before the done check, so the final value goes out as well. With a start of
            // 0.3 and a multiplier of 0.3, a half-loaded scene reports 0.15 + 0.3 = 0.45.
            if (_progress) _progress->OnProgress(part + _loadingProgress);
            if (handle.IsDone()) break;
            co_await Platform::NextFrame();
        }
        _loadingProgress += part;
        const AsyncOperationStatus status = handle.GetStatus();
        if (status == AsyncOperationStatus::Succeeded) co_return handle;
        // Reached for any outcome but success; only a plain failure waits for the network. The
        // handle is given back before the next try, and the extra frame keeps repeated instant
        // failures from looping without ever yielding.
        ++_failedLoads;
        if (status == AsyncOperationStatus::Failed) co_await WaitInternetConnection();
        _assets.Release(handle);
        co_await Platform::NextFrame();
    }
}

Platform::Task<> AsyncSceneWithProgressLoader::WaitInternetConnection() {
    // Returns at once if the network is reachable, and otherwise after at most 10 waits of 100 ms.
    // It gives no result: the caller tries again either way.
    for (int i = 0; i < 10 && !Platform::Services::Device::Current().NetworkReachable; ++i)
        co_await Platform::DelayMilliseconds(100);
}

// ---------------------------------------------------------------- state fan-out

GlobalSceneStateChangedSystem::GlobalSceneStateChangedSystem(
    SceneContext& scenes, std::vector<std::shared_ptr<IOnSceneStateChangedListener>> listeners)
    : _scenes(scenes), _worldId(scenes.World.Id()), _globalListeners(std::move(listeners)) {
    // Two subscriptions are needed because the first write of the component to an entity counts as
    // added and later ones as set.
    _added = scenes.World.SubscribeAdded<ESceneState>([this](Entity e, ESceneState& s) { OnStateWritten(e, s); });
    _set = scenes.World.SubscribeSet<ESceneState>([this](Entity e, ESceneState& s) { OnStateWritten(e, s); });
}

GlobalSceneStateChangedSystem::~GlobalSceneStateChangedSystem() {
    // The world is looked up by id, not through the stored reference, because it may already have
    // been destroyed; its subscriptions then need no removal.
    if (Ecs::World* world = Ecs::World::Get(_worldId)) {
        world->Unsubscribe(_added);
        world->Unsubscribe(_set);
    }
}

void GlobalSceneStateChangedSystem::OnStateWritten(Entity scene, ESceneState state) {
    for (auto& listener : _globalListeners) listener->OnSceneStateChanged(scene, state);
    // A listener may end a scope (and its container) while the states go out.
    const std::vector<LocalSceneStateChangedContainer*> local = Locals();
    // The loop walks a copy and checks each container against the live list. If A's listener ends
    // B, B is still in the copy but is skipped, so no dead pointer is called. A container that
    // joins during the pass hears from the next write on.
    for (LocalSceneStateChangedContainer* container : local) {
        const auto& now = Locals();
        if (std::find(now.begin(), now.end(), container) != now.end()) container->Handle(scene, state);
    }
}

void GlobalSceneStateChangedSystem::Subscribe(LocalSceneStateChangedContainer* container) {
    auto& local = Locals();
    // Joining twice has no effect, so a container gets each state once.
    if (std::find(local.begin(), local.end(), container) == local.end()) local.push_back(container);
}

void GlobalSceneStateChangedSystem::Unsubscribe(LocalSceneStateChangedContainer* container) {
    auto& local = Locals();
    // Removing an absent container does nothing, which lets both Dispose and the destructor call
    // this.
    local.erase(std::remove(local.begin(), local.end(), container), local.end());
}

std::size_t GlobalSceneStateChangedSystem::LocalCount() { return Locals().size(); }

void LocalSceneStateChangedContainer::Handle(Entity scene, ESceneState state) {
    for (auto& listener : _listeners) listener->OnSceneStateChanged(scene, state);
}

// ---------------------------------------------------------------- scene entities

void ScenesInitializeSystem::Initialize() {
    for (const SceneEntry& entry : _scenes.Entries()) {
        // The mark is part of the creation, so the loader's query finds the entity complete at its
        // next tick.
        if (entry.IsFirst)
            _scene.World.Create(SceneEntry(entry), ESceneState::None, MarkToLoad{});
        else
            _scene.World.Create(SceneEntry(entry), ESceneState::None);
    }
}

SceneLoaderSystem::SceneLoaderSystem(SceneContext& scenes, std::shared_ptr<AsyncSceneWithProgressLoader> loader,
                                     Platform::Assets::AssetSystem& assets, Platform::SceneManager& manager)
    : _scene(scenes.World), _loader(std::move(loader)), _assets(assets), _manager(manager) {
    _marked.WithAll<SceneEntry, MarkToLoad>();
    _current.WithAll<SceneEntry, Current>();
}

void SceneLoaderSystem::Tick() {
    // Last to first, so that removing the mark during the visit is safe.
    _scene.ForEach<MarkToLoad>(_marked, [this](Entity e, MarkToLoad&) { OnMarkToLoad(e).Forget(); });
}

Platform::Task<> SceneLoaderSystem::OnMarkToLoad(Entity scene) {
    // The mark goes before the first wait. If it stayed, the next tick would find it and start a
    // second sequence for the same scene.
    _scene.Remove<MarkToLoad>(scene);
    _loader->SetLoadingProgress(0);
    Entity previous = Entity::Null;
    Entity found[1];
    // The buffer has room for one entity, relying on there being at most one Current. With none,
    // as on the first load, unloading is skipped.
    if (_scene.GetEntities(_current, std::span<Entity>(found, 1)) == 1) previous = found[0];
    if (previous != Entity::Null) co_await UnloadScene(previous);
    co_await LoadScene(scene);
    co_await Platform::Frames(5);
    // Loaded is written before Current is added, so a listener reacting to it should use the
    // entity it is given, not search for Current.
    WriteState(scene, ESceneState::Loaded);
    ArchExtensions::Ensure<Current>(scene);
}

Platform::Task<> SceneLoaderSystem::UnloadScene(Entity previous) {
    // Announced before the waits, so listeners have that time to react while the old scenes are
    // still there.
    WriteState(previous, ESceneState::PrepareToUnload);
    co_await Platform::Frames(10);
    co_await Platform::DelayMilliseconds(660);
    // Looked up after the waits, so no pointer into the world is held across a suspension. An
    // entity without a pair still goes through the states.
    if (ScenesInstance* pair = _scene.TryGet<ScenesInstance>(previous)) {
        // Unloading through the asset system also gives the load handles back.
        if (pair->Manager.IsValid()) _assets.UnloadSceneAsync(pair->Manager);
        if (pair->Scene.IsValid()) _assets.UnloadSceneAsync(pair->Scene);
    }
    // Listeners run inside this write, while the pair component and Current are still on the
    // entity; both are removed straight after.
    WriteState(previous, ESceneState::Unloaded);
    _scene.Remove<ScenesInstance, Current>(previous);
    co_await Platform::Frames(3);
}

Platform::Task<> SceneLoaderSystem::LoadScene(Entity current) {
    WriteState(current, ESceneState::PrepareToLoad);
    co_await Platform::Frames(4);
    // Copied, since a reference into the world might not stay valid over the loads below.
    const SceneEntry entry = _scene.Get<SceneEntry>(current);
    Tolvar::Extensions::SceneObjectExtensions::SetMainScene(entry.Manager);
    SceneHandle manager = co_await _loader->LoadScene(entry.Manager, 0.0f, 0.3f);
    co_await Platform::Frames(3);
    SceneHandle content = co_await _loader->LoadScene(entry.Scene.ToString(), 0.3f, 0.3f);
    // Stored so that a later UnloadScene can find both handles. The content scene comes first, as
    // in the struct, though it was loaded second.
    ArchExtensions::Ensure<ScenesInstance>(current, ScenesInstance{content, manager});
    co_await Platform::Frames(2);
    _loader->OnProgress();
    co_await Platform::Frames(2);
    // The active scene is switched only if the manager scene is still loaded after the waits;
    // otherwise it is left as it was.
    if (manager.IsDone() && manager.GetResult().scene && manager.GetResult().scene->IsLoaded())
        _manager.SetActiveScene(*manager.GetResult().scene);
}

}  // namespace Ecs::Scenes
