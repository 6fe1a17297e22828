/*
 * Drives the start of the game scene and the feature loop that follows it. A Loaded state makes a
 * coroutine task that the handler owns; as it runs, bar values reach the splash through Progress,
 * either directly or by way of the slicer's callback. The scene-initialized hooks run near the end
 * of that sequence, and the same interface switches on the feature loop, whose ticks return at
 * once until then. Load errors end the sequence, while errors in a tick are contained per feature.
 */
#include "app/game/GameSceneLifecycle.hpp"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"

namespace Ecs::Game {

using Ecs::Scenes::ESceneState;

namespace {
// typeid on a reference to a polymorphic object gives its dynamic type, so logs and timing slots
// show the concrete class, not the interface.
template <class T>
std::string NameOf(const T& object) {
    return Platform::Di::DemangledName(std::type_index(typeid(object)));
}
}  // namespace

// ---------------------------------------------------------------- LocalSceneHandler

LocalSceneHandler::LocalSceneHandler(std::vector<std::shared_ptr<IOnGameSceneLoaded>> onGameSceneLoadeds,
                                     std::vector<std::shared_ptr<IOnGameSceneInitialized>> onGameSceneInitializeds,
                                     std::shared_ptr<Ecs::Scenes::ISplashScreenView> splash,
                                     Ecs::Scenes::SceneContext& scenes, std::shared_ptr<FeatureTimings> timings)
    : _onGameSceneLoadeds(std::move(onGameSceneLoadeds)),
      _onGameSceneInitializeds(std::move(onGameSceneInitializeds)),
      _splash(std::move(splash)),
      _scenes(scenes.World),
      _timings(std::move(timings)),
      _progress([this](float v) { Progress(v); }) {}

// Drops the tasks while the members they refer to are still alive; after an earlier Dispose the
// list is simply empty.
LocalSceneHandler::~LocalSceneHandler() { Dispose(); }

void LocalSceneHandler::Dispose() {
    // Destroying a suspended sequence unlinks its waits: nothing resumes into a disposed scope.
    _sequences.clear();
}

void LocalSceneHandler::OnSceneStateChanged(Entity scene, ESceneState newState) {
    if (newState != ESceneState::Loaded) return;
    // Finished tasks are removed here, on the next Loaded state, because a coroutine cannot
    // destroy its own frame while it is still running.
    std::erase_if(_sequences, [](const Platform::Task<>& t) { return t.IsCompleted(); });
    // Stored before it starts, so a sequence that suspends already belongs to the list that
    // Dispose clears.
    _sequences.push_back(RunSequence(scene));
    _sequences.back().Start();
}

// Catches everything, so an error ends up in _failure instead of in the task. A ReportedError is
// only recorded, since logging it here would show it twice.
Platform::Task<> LocalSceneHandler::RunSequence(Entity scene) {
    try {
        co_await ProcessSceneLoading(scene);
    } catch (const Platform::ReportedError& e) {
        _failure = e.what();
        co_return;
    } catch (...) {
        _failure = Platform::Printable(Platform::Log::Describe(std::current_exception()));
        Platform::Log::Error("The game scene's start stopped: " + _failure);
        co_return;
    }
    if (_splash) _splash->FadeOut();
    _completed = true;
}

Platform::Task<> LocalSceneHandler::ProcessSceneLoading(Entity scene) {
    std::vector<Platform::GameObject*> roots;
    // The roots stay empty if the entity has no instance, its load is not done or it gave no
    // scene; the handlers still run. The vector lives in the coroutine frame, so the span stays
    // valid across each await.
    if (auto* pair = _scenes.TryGet<Ecs::Scenes::ScenesInstance>(scene))
        if (pair->Scene.IsDone() && pair->Scene.GetResult().scene)
            roots = pair->Scene.GetResult().scene->GetRootGameObjects();
    Progress(0.5f);
    // Four handlers get 0.1 each and start at 0.5, 0.6, 0.7 and 0.8. The test avoids a division by
    // zero.
    const float slice = _onGameSceneLoadeds.empty() ? 0.0f : 0.4f / static_cast<float>(_onGameSceneLoadeds.size());
    _progress.SetPart(0.5f, slice);
    for (const auto& handler : _onGameSceneLoadeds) {
        // Read once before the await, so switching profiling during a load affects the next
        // handler. The time measured is wall time, including frames in which the handler was
        // suspended.
        const bool profiled = _timings && _timings->Enabled;
        const auto started = std::chrono::steady_clock::now();
        co_await handler->OnGameSceneLoaded(_progress, std::span<Platform::GameObject* const>(roots));
        if (profiled) _timings->Add(_timings->Slot(NameOf(*handler)), std::chrono::steady_clock::now() - started);
        // The next slice starts at the last value sent, so the slices add up to 0.9 only if each
        // handler ends by reporting 1.
        _progress.Inc();
    }
    Progress(0.9f);
    // A feature loop among these hooks already ticks during the 30 frames below, before the splash
    // fades.
    for (const auto& hook : _onGameSceneInitializeds) hook->OnGameSceneInitialized();
    Progress(0.95f);
    for (int i = 0; i < 30; ++i) {
        co_await Platform::NextFrame();
        // Reaches 1 at about i = 15; the clamp in Progress holds the bar there for the remaining
        // frames.
        Progress(0.95f + static_cast<float>(i) * 0.0033333336f);
    }
    Progress(1.0f);
}

void LocalSceneHandler::Progress(float value) {
    if (_splash) _splash->SetProgress(std::clamp(value, 0.0f, 1.0f));
}

// ---------------------------------------------------------------- GameExecuteFeatureHandler

GameExecuteFeatureHandler::GameExecuteFeatureHandler(std::vector<std::shared_ptr<IGameExecuteFeature>> features,
                                                     std::vector<std::shared_ptr<IGameSubscribeFeature>> subscribe,
                                                     std::shared_ptr<IStateMachineStep> fsm, GameContext& game,
                                                     std::shared_ptr<FeatureTimings> timings)
    : _subscribe(std::move(subscribe)), _fsm(std::move(fsm)), _game(game.World), _timings(std::move(timings)) {
    _features.reserve(features.size());
    // Names and slots are resolved once here, so a tick looks up neither. Without timings Slot
    // stays 0 and is not read.
    for (auto& f : features) {
        Entry e{f, NameOf(*f)};
        if (_timings) e.Slot = _timings->Slot(e.Name);
        _features.push_back(std::move(e));
    }
    if (_timings && _fsm) _fsmSlot = _timings->Slot(NameOf(*_fsm));
}

void GameExecuteFeatureHandler::OnGameSceneInitialized() {
    _initialized = true;
    // Runs on each call, so a second call would subscribe every feature again.
    for (const auto& feature : _subscribe) feature->Subscribe(_game);
}

// Reported is never reset: a feature that throws every frame still runs every frame but logs once.
// Its time is added even when it threw.
void GameExecuteFeatureHandler::RunProfiled(Entry& entry) {
    const bool profiled = _timings && _timings->Enabled;
    // The zero time point is never used, because the same captured flag guards the Add below, even
    // if Execute switches profiling.
    const auto started = profiled ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    try {
        entry.Feature->Execute(_game);
    } catch (...) {
        if (!entry.Reported)
            Platform::Log::Error(entry.Name + " failed: " + Platform::Log::Describe(std::current_exception()));
        entry.Reported = true;
    }
    if (profiled) _timings->Add(entry.Slot, std::chrono::steady_clock::now() - started);
}

void GameExecuteFeatureHandler::Tick() {
    if (!_initialized) return;
    for (Entry& entry : _features) RunProfiled(entry);
    if (!_fsm) return;
    const bool profiled = _timings && _timings->Enabled;
    const auto started = profiled ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
    try {
        _fsm->Execute();
    } catch (...) {
        if (!_fsmReported)
            Platform::Log::Error(NameOf(*_fsm) + " failed: " + Platform::Log::Describe(std::current_exception()));
        _fsmReported = true;
    }
    if (profiled) _timings->Add(_fsmSlot, std::chrono::steady_clock::now() - started);
}

void SetFrameRateHandler::Start() {
    Platform::PlayerLoop* loop = _loop ? _loop : Platform::PlayerLoop::Current();
    if (loop) loop->Time().TargetFrameRate = 60;
}

}  // namespace Ecs::Game
