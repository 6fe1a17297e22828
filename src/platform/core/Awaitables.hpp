// The frame-paced waits a Task can `co_await`. Each yields `bool`: true when the wait completed, false
// when its cancellation token ended it (a cancelled wait never throws). All resume in the PlayerLoop's
// task-continuation phase, never in the frame the wait started.
//
//   co_await NextFrame();                 // next frame
//   co_await Frames(5);                   // 5 frames later (0 or less: no wait)
//   co_await DelayRealtime(0.66f);        // unscaled seconds (also DelayMilliseconds(660))
//   co_await DelayScaled(1.0f);           // game time: never ends while the time scale is 0
//   co_await WaitUntil(condition);        // checked at await (no wait when already true), then once a frame
//                                         // from the next frame on
//   co_await WaitWhile(condition);
//
// A condition that throws fails the awaiting task with that exception. The condition is copied into the
// wait (a std::function: may allocate for large captures); the other waits allocate nothing.
#pragma once

#include <functional>

#include "platform/core/Task.hpp"

namespace Platform {

// A wait for a number of frames, checked by the scheduler itself, so it costs no virtual call.
class NextFrameWait final : public Detail::WaitNode {
public:
    explicit NextFrameWait(int frames) : _frames(frames) {}
    bool await_ready() const { return _frames <= 0; }
    [[gnu::always_inline]] void await_suspend(std::coroutine_handle<> handle) {
        Suspend(handle, _frames, Detail::WaitKind::Frames);
    }
    bool await_resume() {
        Resumed();
        return true;
    }

private:
    int _frames;
};

// The same, ended early by a token.
class CancellableFrameWait final : public Detail::CheckedWait {
public:
    CancellableFrameWait(int frames, CancellationToken token) : _token(std::move(token)), _frames(frames) {
        _cancel = _token.State();
    }
    bool await_ready() const { return _token.IsCancellationRequested() || _frames <= 0; }
    void await_suspend(std::coroutine_handle<> handle) {
        Suspend(handle, _frames, _cancel ? Detail::WaitKind::CancellableFrames : Detail::WaitKind::Frames);
    }
    bool await_resume() {
        Resumed();
        return !_token.IsCancellationRequested() || _completed;
    }

private:
    CancellationToken _token;
    int _frames;
};

enum class DelayClock { Realtime, Scaled };

class DelayWait final : public Waiter {
public:
    DelayWait(double seconds, DelayClock clock, CancellationToken token = {})
        : Waiter(std::move(token)), _seconds(seconds), _clock(clock) {}

protected:
    void OnRegistered(const FrameTime& time) override {
        _startFrame = time.FrameCount;
        _deadline = Now(time) + _seconds;
    }
    bool IsDue(const FrameTime& time) override { return time.FrameCount > _startFrame && Now(time) >= _deadline; }

private:
    double Now(const FrameTime& time) const {
        return _clock == DelayClock::Realtime ? time.RealtimeSinceStartup : time.Time;
    }
    double _seconds;
    DelayClock _clock;
    double _deadline = 0.0;
    int _startFrame = 0;
};

class ConditionWait final : public Waiter {
public:
    ConditionWait(std::function<bool()> condition, bool until, CancellationToken token = {})
        : Waiter(std::move(token)), _condition(std::move(condition)), _until(until) {}

protected:
    bool ReadyAtStart() override { return _condition() == _until; }
    void OnRegistered(const FrameTime& time) override { _startFrame = time.FrameCount; }
    bool IsDue(const FrameTime& time) override { return time.FrameCount > _startFrame && _condition() == _until; }

private:
    std::function<bool()> _condition;
    bool _until;
    int _startFrame = 0;
};

// The forms without a token hold none (they are what most tasks await every frame).
inline NextFrameWait NextFrame() { return NextFrameWait(1); }
inline CancellableFrameWait NextFrame(CancellationToken token) { return CancellableFrameWait(1, std::move(token)); }
inline NextFrameWait Frames(int frames) { return NextFrameWait(frames); }
inline CancellableFrameWait Frames(int frames, CancellationToken token) {
    return CancellableFrameWait(frames, std::move(token));
}
inline DelayWait DelayRealtime(double seconds, CancellationToken token = {}) {
    return DelayWait(seconds, DelayClock::Realtime, std::move(token));
}
inline DelayWait DelayMilliseconds(int milliseconds, CancellationToken token = {}) {
    return DelayWait(milliseconds / 1000.0, DelayClock::Realtime, std::move(token));
}
inline DelayWait DelayScaled(double seconds, CancellationToken token = {}) {
    return DelayWait(seconds, DelayClock::Scaled, std::move(token));
}
inline ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token = {}) {
    return ConditionWait(std::move(condition), true, std::move(token));
}
inline ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token = {}) {
    return ConditionWait(std::move(condition), false, std::move(token));
}

}  // namespace Platform
