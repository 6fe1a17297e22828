// The frame loop: one pass runs the phases below in this fixed order, each phase's callbacks in the
// order they were added.
//
//   Time              clocks advance; FrameCount increments (the loop's own step, no callbacks before it)
//   MainThreadQueue   callbacks posted from other threads
//   Input             input devices fill their state
//   Tick              composition entry-point ticks
//   Update            scene behaviour updates
//   TaskContinuations due task waits resume (TaskScheduler)
//   LateTick          entry-point late ticks
//   LateUpdate        behaviour late updates, camera rig
//   Tweens            tween runner (scaled or unscaled time)
//   Physics           physics step, trigger stays
//   Gui               debug GUI and gizmo passes
//   Render            rendering
//
// Two clock modes: fixed delta (tests and headless runs; an internal ManualClock advances by the delta
// every frame, so real-time waits are deterministic) and real time (an IClock, paced to TargetFrameRate
// by Run). A callback that throws is logged with its name and the frame goes on. Callbacks added during
// a phase run from the next pass of that phase; removed ones stop at once. Every callback and listener
// is held by the Subscription that Add or Subscribe returns: dropping the token removes it, and a token
// that outlives its loop does nothing. Constructing a loop makes it (and its scheduler) the current one
// until it is destroyed; then the latest loop made before it that is still alive is current again
// (CurrentChain.hpp). Running a frame allocates nothing. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.hpp"
#include "platform/core/CurrentChain.hpp"
#include "platform/core/FrameTime.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/core/Task.hpp"

namespace Platform {

enum class LoopPhase {
    MainThreadQueue,
    Input,
    Tick,
    Update,
    TaskContinuations,
    LateTick,
    LateUpdate,
    Tweens,
    Physics,
    Gui,
    Render,
};
inline constexpr int LoopPhaseCount = 11;

// Application events raised by the window backend, signals or test hooks. Back is the platform's back
// key (Escape in a desktop window).
enum class ApplicationEvent { FocusGained, FocusLost, Paused, Resumed, Quit, Back };
inline constexpr int ApplicationEventCount = static_cast<int>(ApplicationEvent::Back) + 1;

class PlayerLoop {
public:
    using CallbackId = std::uint64_t;

    // Fixed-delta mode.
    explicit PlayerLoop(float fixedDeltaSeconds = 1.0f / 60.0f);
    // Real-time mode over `clock` (not owned; must outlive the loop).
    explicit PlayerLoop(IClock& clock);
    ~PlayerLoop();
    PlayerLoop(const PlayerLoop&) = delete;
    PlayerLoop& operator=(const PlayerLoop&) = delete;

    static PlayerLoop* Current();

    // The callback runs in `phase` every frame while the returned token is held.
    Subscription Add(LoopPhase phase, std::string name, std::function<void()> callback);

    // One pass of every phase.
    void RunFrame();
    void RunFrames(int count);
    // Runs frames until `done` holds after a frame, or `maxFrames` ran; true when `done` held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Starts `task` and runs frames until it completes; returns its result (rethrows its failure).
    // Throws std::runtime_error when it is still running after `maxFrames`.
    template <typename T>
    T RunUntilComplete(Task<T>& task, int maxFrames = 100000) {
        task.Start();
        if (!task.IsCompleted()) RunUntil([&task] { return task.IsCompleted(); }, maxFrames);
        if (!task.IsCompleted()) ThrowStillRunning(maxFrames);
        return task.Result();
    }
    // Real-time loop: frames paced to TargetFrameRate until RequestQuit.
    void Run();
    // Raises ApplicationEvent::Quit and ends Run after the current frame.
    void RequestQuit();
    bool QuitRequested() const { return _quitRequested; }

    // The listener hears application events while the returned token is held.
    Subscription Subscribe(std::function<void(ApplicationEvent)> listener);
    // Delivers to every listener in subscription order (Quit also sets QuitRequested; Paused and
    // Resumed set IsPaused) and counts the event for the waits of ApplicationEvents.hpp.
    void Raise(ApplicationEvent e);
    std::uint64_t EventCount(ApplicationEvent e) const { return _eventCounts[int(e)]; }
    bool IsPaused() const { return _paused; }
    // Callbacks the phases have run so far: the frame's own work, counted rather than timed.
    std::uint64_t CallbacksRun() const { return _callbacksRun; }

    FrameTime& Time() { return _time; }
    const FrameTime& Time() const { return _time; }
    const IClock& Clock() const { return *_clock; }
    // The internal clock of fixed-delta mode (tests may move the wall clock); nullptr in real-time mode.
    ManualClock* ManualTime() { return _manual.get(); }
    TaskScheduler& Tasks() { return *_tasks; }
    MainThreadQueue& MainThread() { return _mainThread; }
    bool IsFixedDelta() const { return _fixedDelta > 0.0f; }

private:
    struct Entry {
        CallbackId id;
        std::string name;
        std::function<void()> callback;
        bool removed = false;
    };

    void Remove(CallbackId id) noexcept;
    void AdvanceTime();
    void RunPhase(LoopPhase phase);
    [[noreturn]] static void ThrowStillRunning(int maxFrames);

    float _fixedDelta = 0.0f;
    std::unique_ptr<ManualClock> _manual;
    IClock* _clock = nullptr;
    double _lastClock = 0.0;
    double _startClock = 0.0;
    FrameTime _time;
    MainThreadQueue _mainThread;
    std::unique_ptr<TaskScheduler> _tasks;
    // A deque: a callback may add to its own phase while it runs without moving the running entry.
    std::deque<Entry> _phases[LoopPhaseCount];
    bool _removals[LoopPhaseCount] = {};
    std::vector<std::pair<CallbackId, std::function<void(ApplicationEvent)>>> _listeners;
    CallbackId _nextId = 1;
    bool _quitRequested = false;
    bool _paused = false;
    std::uint64_t _eventCounts[ApplicationEventCount] = {};
    std::uint64_t _callbacksRun = 0;
    CurrentChain<PlayerLoop>::Link _current;
    // Last: it ends first, so tokens dropped while the members go find the loop already gone.
    SubscriptionSource _subscriptions{
        this, [](void* loop, std::uint64_t id) noexcept { static_cast<PlayerLoop*>(loop)->Remove(id); }};
};

}  // namespace Platform
