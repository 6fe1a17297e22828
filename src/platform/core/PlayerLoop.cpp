/*
 * Drives the application frame by frame: RunFrame takes a pending quit signal, advances the
 * clocks, runs the phases in enum order and closes the profiler frame. Run, RunFrames and RunUntil
 * are loops around it. Add and Subscribe store callbacks under ids from one counter and return a
 * token; Remove, reached through that token, marks a phase entry for RunPhase to erase, or erases
 * a listener directly. Raise delivers application events and sets the quit flag that Run tests
 * between frames.
 */
#include "platform/core/PlayerLoop.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "platform/core/ApplicationEvents.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Profiler.hpp"

namespace Platform {

namespace {

const char* PhaseName(LoopPhase phase) {
    // Indexed by the enum value, so the order must match LoopPhase.
    static constexpr const char* names[LoopPhaseCount] = {"MainThreadQueue",   "Input",    "Tick",       "Update",
                                                          "TaskContinuations", "LateTick", "LateUpdate", "Tweens",
                                                          "Physics",           "Gui",      "Render"};
    return names[int(phase)];
}

}  // namespace

// A zero, negative or NaN delta falls back to 1/60 s, so IsFixedDelta holds for a loop made here.
// The scheduler is given _time, which is declared, and so built, before _tasks.
PlayerLoop::PlayerLoop(float fixedDeltaSeconds)
    : _fixedDelta(fixedDeltaSeconds > 0.0f ? fixedDeltaSeconds : 1.0f / 60.0f),
      _manual(std::make_unique<ManualClock>()),
      _clock(_manual.get()),
      _tasks(std::make_unique<TaskScheduler>(_time)),
      _current(*this) {}

PlayerLoop::PlayerLoop(IClock& clock)
    : _clock(&clock), _tasks(std::make_unique<TaskScheduler>(_time)), _current(*this) {
    // Without this the first delta and RealtimeSinceStartup would count from the clock's own zero.
    _lastClock = _startClock = clock.MonotonicSeconds();
}

PlayerLoop::~PlayerLoop() {
    // Tasks die first, while the loop is whole: their frames may still reference callbacks' owners.
    _tasks.reset();
}

PlayerLoop* PlayerLoop::Current() { return CurrentChain<PlayerLoop>::Current(); }

Subscription PlayerLoop::Add(LoopPhase phase, std::string name, std::function<void()> callback) {
    CallbackId id = _nextId++;
    _phases[int(phase)].push_back({id, std::move(name), std::move(callback)});
    return _subscriptions.Make(id);
}

// Callbacks and listeners share one id sequence, so an id matches at most one of them. A phase
// entry is only marked, because RunPhase may be executing it.
void PlayerLoop::Remove(CallbackId id) noexcept {
    for (int p = 0; p < LoopPhaseCount; ++p)
        for (auto& e : _phases[p])
            if (e.id == id) {
                e.removed = true;
                _removals[p] = true;
                return;
            }
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void PlayerLoop::AdvanceTime() {
    double seconds;
    if (_manual && IsFixedDelta()) {
        _manual->Advance(_fixedDelta);
        seconds = _fixedDelta;
    } else {
        double now = _clock->MonotonicSeconds();
        // With a cap of 0.1, a 0.5 s gap gives an unscaled delta of 0.1, and 0.05 at TimeScale
        // 0.5. _lastClock still moves to now, so the excess is dropped, not carried into the next
        // frame.
        seconds = std::min(now - _lastClock, double(_time.MaximumDeltaTime));
        if (seconds < 0.0) seconds = 0.0;
        _lastClock = now;
    }
    _time.UnscaledDeltaTime = float(seconds);
    _time.DeltaTime = float(seconds * _time.TimeScale);
    _time.Time += double(_time.DeltaTime);
    // Real time is never capped: only the frame delta is.
    _time.RealtimeSinceStartup = _clock->MonotonicSeconds() - _startClock;
    ++_time.FrameCount;
}

void PlayerLoop::RunPhase(LoopPhase phase) {
    // Both calls come before the entry count is taken, so an entry they add to this phase runs in
    // this same pass.
    if (phase == LoopPhase::MainThreadQueue) _mainThread.Drain();
    if (phase == LoopPhase::TaskContinuations) _tasks->RunContinuations();
    auto& list = _phases[int(phase)];
    // Index loop: callbacks may add entries (they run next frame) or remove them (marked only, so
    // the running entry stays put until the phase ends).
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = list[i];
        if (entry.removed) continue;
        ++_callbacksRun;
        try {
            entry.callback();
        } catch (...) {
            Log::Error(fmt::format("{} '{}' failed: {}", PhaseName(phase), entry.name,
                                   Log::Describe(std::current_exception())));
        }
    }
    // Erasing shifts deque entries, so it waits until no callback of the pass is running. The flag
    // spares the scan when nothing was removed.
    if (std::exchange(_removals[int(phase)], false)) std::erase_if(list, [](const Entry& e) { return e.removed; });
}

void PlayerLoop::RunFrame() {
    // A quit signal only set a flag; the quit itself runs here, on the main thread.
    if (QuitSignals::TakePending()) RequestQuit();
    AdvanceTime();
    const auto started = std::chrono::steady_clock::now();
    for (int p = 0; p < LoopPhaseCount; ++p) RunPhase(LoopPhase(p));
    // Looked up once and kept: the registry never moves or drops a counter. The sample must
    // precede EndFrame to count towards this frame.
    static Profiling::ProfilerCounter& mainThread =
        Profiling::ProfilerCounter::Get(Profiling::MainThreadCategory, Profiling::MainThreadStat);
    mainThread.Sample(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count());
    Profiling::EndFrame();
}

void PlayerLoop::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

bool PlayerLoop::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        RunFrame();
        if (done()) return true;
    }
    // Gives an answer even when maxFrames is 0 and no frame ran.
    return done();
}

void PlayerLoop::ThrowStillRunning(int maxFrames) {
    throw std::runtime_error(fmt::format("The task is still running after {} frames.", maxFrames));
}

void PlayerLoop::Run() {
    auto next = std::chrono::steady_clock::now();
    while (!_quitRequested) {
        RunFrame();
        if (_time.TargetFrameRate > 0 && !IsFixedDelta()) {
            // Adding to the previous deadline, not to now, keeps small oversleeps from piling up.
            // A target of 60 gives steps of 16,666,666 ns.
            next += std::chrono::nanoseconds(1'000'000'000LL / _time.TargetFrameRate);
            auto now = std::chrono::steady_clock::now();
            // After a long stall, start pacing afresh instead of racing to catch up.
            if (next < now) next = now;
            std::this_thread::sleep_until(next);
        }
    }
}

void PlayerLoop::RequestQuit() {
    // Raise sets the flag before it calls listeners, so a Quit listener that calls RequestQuit
    // returns here instead of recursing.
    if (_quitRequested) return;
    Raise(ApplicationEvent::Quit);
}

Subscription PlayerLoop::Subscribe(std::function<void(ApplicationEvent)> listener) {
    CallbackId id = _nextId++;
    _listeners.emplace_back(id, std::move(listener));
    return _subscriptions.Make(id);
}

void PlayerLoop::Raise(ApplicationEvent e) {
    if (e == ApplicationEvent::Quit) _quitRequested = true;
    if (e == ApplicationEvent::Paused || e == ApplicationEvent::Resumed) _paused = e == ApplicationEvent::Paused;
    // Counted before delivery, so a listener that reads EventCount sees this event included.
    ++_eventCounts[int(e)];
    // Iterates a copy, since a listener may subscribe or drop a token and so change _listeners.
    // One added now first hears the next event.
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) {
        try {
            listener(e);
        } catch (...) {
            Log::Error("Application event listener failed: " + Log::Describe(std::current_exception()));
        }
    }
}

}  // namespace Platform
