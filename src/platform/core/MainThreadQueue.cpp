/*
 * Collects callbacks from any thread in one list under a mutex and runs them in batches, swapping
 * that list with a second one so no callback runs under the lock.
 */
#include "platform/core/MainThreadQueue.hpp"

#include <exception>
#include <string>

#include "platform/core/Log.hpp"

namespace Platform {

void MainThreadQueue::Post(std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard lock(_mutex);
    _pending.push_back(std::move(callback));
}

int MainThreadQueue::Drain() {
    {
        std::lock_guard lock(_mutex);
        _running.swap(_pending);
    }
    int count = 0;
    for (auto& callback : _running) {
        ++count;
        try {
            callback();
        } catch (...) {
            Log::Error("Main-thread callback failed: " + Log::Describe(std::current_exception()));
        }
    }
    // Clearing keeps the capacity, which the next swap hands back to Post.
    _running.clear();
    return count;
}

std::size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _pending.size();
}

}  // namespace Platform
