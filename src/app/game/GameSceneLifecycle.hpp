#pragma once
// The start of the game scene and its per-frame feature loop.
//
// LocalSceneHandler hears the scene states of the game scope; a Loaded state starts the load sequence:
// the bar at 0.5, every scene-load handler awaited in order on its own slice of 0.4 / N (each ends with
// a report of 1), the bar at 0.9, the scene-initialized hooks in order, the bar at 0.95, then 30 frames
// of 0.95 + i / 300 (clamped at 1), 1, and the splash fades out. An exception in a handler or hook ends
// the sequence where it is (logged; the bar stays, the splash stays). Ending the scope ends the sequence.
//
// GameExecuteFeatureHandler does nothing until its scene-initialized hook ran; from then on each tick runs
// every per-frame feature in order and then the state-machine step. Its hook subscribes the
// subscribe-once features to the game world first. A throwing feature is logged once with its name and
// the rest of the frame goes on.

#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/game/FeatureTimings.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameContracts.hpp"
#include "app/scenes/SplashScreen.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Platform {
class PlayerLoop;
}

namespace Ecs::Game {

// The state-machine system, stepped after every per-frame feature.
class IStateMachineStep {
public:
    virtual ~IStateMachineStep() = default;
    virtual void Execute() = 0;
};

class LocalSceneHandler : public Ecs::Scenes::IOnSceneStateChangedListener, public Platform::Di::IDisposable {
public:
    LocalSceneHandler(std::vector<std::shared_ptr<IOnGameSceneLoaded>> onGameSceneLoadeds,
                      std::vector<std::shared_ptr<IOnGameSceneInitialized>> onGameSceneInitializeds,
                      std::shared_ptr<Ecs::Scenes::ISplashScreenView> splash, Ecs::Scenes::SceneContext& scenes,
                      std::shared_ptr<FeatureTimings> timings = nullptr);
    ~LocalSceneHandler() override;

    void Dispose() override;
    void OnSceneStateChanged(Entity scene, Ecs::Scenes::ESceneState newState) override;

    Platform::Task<> ProcessSceneLoading(Entity scene);
    void Progress(float value);
    // True once the last sequence ran to its end (splash faded).
    bool Completed() const { return _completed; }
    // Why the last sequence stopped before its end (one printable line); empty while none did. A stop
    // is logged unless its error was reported elsewhere (Platform::ReportedError).
    const std::string& Failure() const { return _failure; }

private:
    Platform::Task<> RunSequence(Entity scene);

    std::vector<std::shared_ptr<IOnGameSceneLoaded>> _onGameSceneLoadeds;
    std::vector<std::shared_ptr<IOnGameSceneInitialized>> _onGameSceneInitializeds;
    std::shared_ptr<Ecs::Scenes::ISplashScreenView> _splash;
    Ecs::World& _scenes;
    std::shared_ptr<FeatureTimings> _timings;
    LoadSceneProgress _progress;
    std::vector<Platform::Task<>> _sequences;
    bool _completed = false;
    std::string _failure;
};

class GameExecuteFeatureHandler : public Platform::Di::ITickable, public IOnGameSceneInitialized {
public:
    GameExecuteFeatureHandler(std::vector<std::shared_ptr<IGameExecuteFeature>> features,
                              std::vector<std::shared_ptr<IGameSubscribeFeature>> subscribe,
                              std::shared_ptr<IStateMachineStep> fsm, GameContext& game,
                              std::shared_ptr<FeatureTimings> timings = nullptr);

    void OnGameSceneInitialized() override;
    void Tick() override;
    bool Initialized() const { return _initialized; }

private:
    struct Entry {
        std::shared_ptr<IGameExecuteFeature> Feature;
        std::string Name;
        std::size_t Slot = 0;
        bool Reported = false;
    };
    void RunProfiled(Entry& entry);

    std::vector<Entry> _features;
    std::vector<std::shared_ptr<IGameSubscribeFeature>> _subscribe;
    std::shared_ptr<IStateMachineStep> _fsm;
    World& _game;
    std::shared_ptr<FeatureTimings> _timings;
    std::size_t _fsmSlot = 0;
    bool _fsmReported = false;
    bool _initialized = false;
};

// Sets the engine's target frame rate when the game scope starts.
class SetFrameRateHandler : public Platform::Di::IStartable {
public:
    explicit SetFrameRateHandler(Platform::PlayerLoop* loop = nullptr) : _loop(loop) {}
    void Start() override;

private:
    Platform::PlayerLoop* _loop;
};

}  // namespace Ecs::Game
