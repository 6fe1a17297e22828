// The one way back to the main thread: any thread posts a callback, the PlayerLoop runs the queue once
// per frame (its MainThreadQueue phase).
//
// Order: FIFO per posting thread, interleaved by arrival. A callback posted while the queue runs waits
// for the next frame. A throwing callback is logged and the rest still run. Post locks a mutex and stores
// the std::function (allocates for large captures).
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> callback);
    // Runs what was posted before the call; returns how many ran. Main thread only.
    int Drain();
    std::size_t PendingCount() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _pending;
    std::vector<std::function<void()>> _running;
};

}  // namespace Platform
