#pragma once
// Loading the scene pairs of the scene entries over frames, and telling listeners of each state.
//
// - ScenesInitializeSystem makes one scene entity per database entry (state None; the first one
//   also gets MarkToLoad). It is the only place that asks for a load.
// - SceneLoaderSystem ticks every frame; each marked entity starts its own load sequence, not
//   awaited: unload the current pair (PrepareToUnload, 10 frames, 660 ms, manager then content,
//   Unloaded, 3 frames), then PrepareToLoad, 4 frames, the manager scene (bar 0 to 0.3), 3 frames,
//   the content scene (0.3 to 0.6), ScenesInstance, 2 frames, the bar once more, 2 frames, the
//   manager scene made active, 5 frames, Loaded and Current.
// - AsyncSceneWithProgressLoader loads one scene additively, reporting progress every frame; a failed
//   load waits up to 1 s for the network and retries without limit (the bar restarts each try).
// - Every write of ESceneState (added or set) reaches the splash scope's listeners, then each joined
//   LocalSceneStateChangedContainer in joining order, inside the write.
// Main thread only; the sequences are frame-paced tasks.

#include <memory>
#include <vector>

#include "app/scenes/SceneComponents.hpp"
#include "app/scenes/ScenesDatabase.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Platform {
class SceneManager;
}

namespace Ecs::Scenes {

using SceneHandle = Platform::Assets::AsyncOperationHandle<Platform::Assets::SceneInstance>;

class ISceneProgressListener {
public:
    virtual ~ISceneProgressListener() = default;
    // Values outside 0..1 may arrive; the listener clamps them.
    virtual void OnProgress(float value) = 0;
};

class IOnSceneStateChangedListener {
public:
    virtual ~IOnSceneStateChangedListener() = default;
    virtual void OnSceneStateChanged(Entity scene, ESceneState newState) = 0;
};

class AsyncSceneWithProgressLoader {
public:
    AsyncSceneWithProgressLoader(Platform::Assets::AssetSystem& assets,
                                 std::shared_ptr<ISceneProgressListener> progress);

    // Loads `sceneName` until it succeeds; the bar runs from startProgress by multiplier.
    Platform::Task<SceneHandle> LoadScene(std::string sceneName, float startProgress, float multiplier);
    // Reports the part of the bar already reached, once.
    void OnProgress();

    float LoadingProgress() const { return _loadingProgress; }
    void SetLoadingProgress(float value) { _loadingProgress = value; }
    int FailedLoads() const { return _failedLoads; }

private:
    Platform::Task<> WaitInternetConnection();

    Platform::Assets::AssetSystem& _assets;
    std::shared_ptr<ISceneProgressListener> _progress;
    float _loadingProgress = 0;
    int _failedLoads = 0;
};

class LocalSceneStateChangedContainer;

class GlobalSceneStateChangedSystem : public Platform::Di::IInitializable {
public:
    GlobalSceneStateChangedSystem(SceneContext& scenes,
                                  std::vector<std::shared_ptr<IOnSceneStateChangedListener>> listeners);
    ~GlobalSceneStateChangedSystem() override;
    GlobalSceneStateChangedSystem(const GlobalSceneStateChangedSystem&) = delete;
    GlobalSceneStateChangedSystem& operator=(const GlobalSceneStateChangedSystem&) = delete;

    void Initialize() override {}

    static void Subscribe(LocalSceneStateChangedContainer* container);
    static void Unsubscribe(LocalSceneStateChangedContainer* container);
    static std::size_t LocalCount();

private:
    void OnStateWritten(Entity scene, ESceneState state);

    SceneContext& _scenes;
    std::int16_t _worldId;
    std::vector<std::shared_ptr<IOnSceneStateChangedListener>> _globalListeners;
    Platform::Ecs::SubscriptionId _added = 0;
    Platform::Ecs::SubscriptionId _set = 0;
};

// Joins the fan-out while its scope lives.
class LocalSceneStateChangedContainer : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    explicit LocalSceneStateChangedContainer(std::vector<std::shared_ptr<IOnSceneStateChangedListener>> listeners)
        : _listeners(std::move(listeners)) {}
    ~LocalSceneStateChangedContainer() override { GlobalSceneStateChangedSystem::Unsubscribe(this); }

    void Initialize() override { GlobalSceneStateChangedSystem::Subscribe(this); }
    void Dispose() override { GlobalSceneStateChangedSystem::Unsubscribe(this); }
    void Handle(Entity scene, ESceneState state);

private:
    std::vector<std::shared_ptr<IOnSceneStateChangedListener>> _listeners;
};

class ScenesInitializeSystem : public Platform::Di::IInitializable {
public:
    ScenesInitializeSystem(SceneContext& scenes, const ScenesDatabase& database) : _scene(scenes), _scenes(database) {}
    void Initialize() override;

private:
    SceneContext& _scene;
    const ScenesDatabase& _scenes;
};

class SceneLoaderSystem : public Platform::Di::ITickable {
public:
    SceneLoaderSystem(SceneContext& scenes, std::shared_ptr<AsyncSceneWithProgressLoader> loader,
                      Platform::Assets::AssetSystem& assets, Platform::SceneManager& manager);

    void Tick() override;
    Platform::Task<> OnMarkToLoad(Entity scene);
    Platform::Task<> UnloadScene(Entity previous);
    Platform::Task<> LoadScene(Entity current);

private:
    Ecs::World& _scene;
    std::shared_ptr<AsyncSceneWithProgressLoader> _loader;
    Platform::Assets::AssetSystem& _assets;
    Platform::SceneManager& _manager;
    QueryDescription _marked;
    QueryDescription _current;
};

}  // namespace Ecs::Scenes
