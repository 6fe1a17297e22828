/*
 * Turns application events into awaitable waits by comparing event counts, and turns SIGINT and
 * SIGTERM into a flag that is polled. A wait notes the summed count of its masked events when
 * registered and is due once that sum differs.
 */
#include "platform/core/ApplicationEvents.hpp"

#include <atomic>
#include <stdexcept>

namespace Platform {

namespace {

std::atomic<bool> g_quitSignal{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Does nothing but an atomic store, since a signal handler may interrupt code at any point, even
// while it holds a lock.
extern "C" void OnQuitSignal(int) { g_quitSignal.store(true, std::memory_order_relaxed); }

}  // namespace

ApplicationEventWait::ApplicationEventWait(PlayerLoop& loop, unsigned mask, CancellationToken token)
    : Waiter(std::move(token)), _loop(loop), _mask(mask) {}

std::uint64_t ApplicationEventWait::Count() const {
    std::uint64_t total = 0;
    for (int e = 0; e < ApplicationEventCount; ++e)
        if (_mask & EventMask(ApplicationEvent(e))) total += _loop.EventCount(ApplicationEvent(e));
    return total;
}

// The baseline is taken at registration, not construction, so events raised in between do not end
// the wait.
void ApplicationEventWait::OnRegistered(const FrameTime&) { _seen = Count(); }

bool ApplicationEventWait::IsDue(const FrameTime&) { return Count() != _seen; }

ApplicationEventWait WaitForApplicationEvent(unsigned mask, CancellationToken token) {
    PlayerLoop* loop = PlayerLoop::Current();
    if (loop == nullptr) throw std::logic_error("Waiting for an application event needs a running PlayerLoop");
    return ApplicationEventWait(*loop, mask, std::move(token));
}

QuitSignals::QuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted calls: the flag is read at the next frame anyway.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &_previousInterrupt);
    sigaction(SIGTERM, &action, &_previousTerminate);
}

QuitSignals::~QuitSignals() {
    sigaction(SIGINT, &_previousInterrupt, nullptr);
    sigaction(SIGTERM, &_previousTerminate, nullptr);
}

// Reading and clearing are one atomic step, so a signal landing between them cannot be lost;
// several signals before a call count as one.
bool QuitSignals::TakePending() { return g_quitSignal.exchange(false, std::memory_order_relaxed); }

}  // namespace Platform
