/*
 * Runs queued jobs on worker threads. Submit appends under the mutex and wakes a worker, whose
 * Work loop takes the oldest job and runs it unlocked; RunOne does the same on the caller's
 * thread.
 */
#include "platform/core/WorkerPool.hpp"

#include <atomic>
#include <exception>

#include "platform/core/Log.hpp"

namespace Platform {

namespace {
std::atomic<bool> lockstep{false};
}  // namespace

// Relaxed order suffices for the flag itself but publishes no other data.
void SetWorkerLockstep(bool on) { lockstep.store(on, std::memory_order_relaxed); }
bool WorkerLockstep() { return lockstep.load(std::memory_order_relaxed); }

WorkerPool::WorkerPool(int workerCount, std::string name) : _name(std::move(name)) {
    if (workerCount < 1) workerCount = 1;
    _workers.reserve(std::size_t(workerCount));
    // The thread's own token is ignored in favour of the pool's, so one request reaches every
    // worker.
    for (int i = 0; i < workerCount; ++i) _workers.emplace_back([this](std::stop_token) { Work(_stop.get_token()); });
}

WorkerPool::~WorkerPool() { Stop(); }

bool WorkerPool::Submit(Job job) {
    if (!job) return false;
    {
        std::lock_guard lock(_mutex);
        // Checked under the lock, so no job enters after Stop has cleared the queue.
        if (_stop.stop_requested()) return false;
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
    return true;
}

void WorkerPool::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stop.request_stop();
        _jobs.clear();
    }
    _wake.notify_all();
    // The joinable test lets the destructor follow an explicit Stop.
    for (auto& worker : _workers)
        if (worker.joinable()) worker.join();
}

bool WorkerPool::RunOne() {
    Job job;
    {
        std::lock_guard lock(_mutex);
        if (_jobs.empty() || _stop.stop_requested()) return false;
        job = std::move(_jobs.front());
        _jobs.pop_front();
    }
    try {
        job(_stop.get_token());
    } catch (...) {
        Log::Error(_name + ": job failed: " + Log::Describe(std::current_exception()));
    }
    return true;
}

std::size_t WorkerPool::PendingCount() const {
    std::lock_guard lock(_mutex);
    return _jobs.size();
}

void WorkerPool::Work(std::stop_token token) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            // Returns false only when stop is requested and the queue is empty.
            if (!_wake.wait(lock, token, [this] { return !_jobs.empty(); })) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        try {
            job(token);
        } catch (...) {
            Log::Error(_name + ": job failed: " + Log::Describe(std::current_exception()));
        }
    }
}

}  // namespace Platform
