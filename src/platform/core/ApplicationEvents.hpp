// Awaiting application events, and quit on SIGINT / SIGTERM.
//
//   co_await WaitForQuit(token);          // the next Quit event of the current loop
//   for (;;) {                            // every pause and resume, until the token ends it
//       bool changed = co_await WaitForPauseChange(token);   // (not in a while condition: g++ 12
//       if (!changed) break;                                 //  miscompiles co_await there)
//       Save(loop.IsPaused());
//   }
//
// A wait resumes in the task-continuation phase after the event was raised (the same frame when it
// was raised earlier in that frame), yielding true; false when its token ended it. Events raised while
// no wait is registered are not kept, and several events before one continuation phase resume a wait
// once: callers that must see every event listen with PlayerLoop::Subscribe. The wait belongs to the
// loop current when it is made (throws std::logic_error when there is none).
//
// QuitSignals installs SIGINT and SIGTERM handlers while it lives and restores the previous ones when
// destroyed. The handler only sets a flag; the loop reads it at the start of each frame and raises
// Quit (RequestQuit), so listeners and waits run on the main thread as for any other quit.
#pragma once

#include <csignal>
#include <cstdint>

#include "platform/core/PlayerLoop.hpp"

namespace Platform {

class ApplicationEventWait final : public Waiter {
public:
    // Resumes at the next of the events in `mask` (bits of 1 << int(ApplicationEvent)).
    ApplicationEventWait(PlayerLoop& loop, unsigned mask, CancellationToken token = {});

protected:
    void OnRegistered(const FrameTime& time) override;
    bool IsDue(const FrameTime& time) override;

private:
    std::uint64_t Count() const;
    PlayerLoop& _loop;
    unsigned _mask;
    std::uint64_t _seen = 0;
};

constexpr unsigned EventMask(ApplicationEvent e) { return 1u << unsigned(e); }

ApplicationEventWait WaitForApplicationEvent(unsigned mask, CancellationToken token = {});
inline ApplicationEventWait WaitForQuit(CancellationToken token = {}) {
    return WaitForApplicationEvent(EventMask(ApplicationEvent::Quit), std::move(token));
}
// Paused or Resumed; the loop's IsPaused() tells which state the game is in now.
inline ApplicationEventWait WaitForPauseChange(CancellationToken token = {}) {
    return WaitForApplicationEvent(EventMask(ApplicationEvent::Paused) | EventMask(ApplicationEvent::Resumed),
                                   std::move(token));
}

class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether a quit signal arrived since the last call; clears it. Called by the loop each frame.
    static bool TakePending();

private:
    struct sigaction _previousInterrupt {};
    struct sigaction _previousTerminate {};
};

}  // namespace Platform
