// A small fixed pool of worker threads (std::jthread) taking jobs from one FIFO queue.
//
// Jobs get the pool's stop token and should return soon after it is requested. Idle workers sleep on a
// condition variable and wake at once on a new job or on stop. A throwing job is logged with the pool's
// name and the worker goes on. Stop (or the destructor) requests stop, wakes everyone, joins, and drops
// jobs not yet started. Results go back to the main thread through MainThreadQueue::Post.
// Submit locks a mutex and stores the std::function (allocates for large captures).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace Platform {

// How results that workers hand back reach the game. Off (windowed play), each is taken as soon as it is
// ready and the main thread never waits for a worker. On (headless runs), a result asked for in one
// frame is taken at the next frame's step, all of them in a fixed order, the main thread waiting there
// for a late worker: the same seed and input then give the same run, frame by frame, whatever the
// machine's load. Process-wide; set on the main thread before the workers' users start.
void SetWorkerLockstep(bool on);
bool WorkerLockstep();

class WorkerPool {
public:
    using Job = std::function<void(std::stop_token)>;

    explicit WorkerPool(int workerCount, std::string name = "WorkerPool");
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Returns false (the job is dropped) once the pool is stopping.
    bool Submit(Job job);
    // Runs the oldest job not yet started on the calling thread (a throwing job is logged as a
    // worker's); false when none waits. For a user that would otherwise wait idle for its results.
    bool RunOne();
    void Stop();
    int WorkerCount() const { return int(_workers.size()); }
    std::size_t PendingCount() const;
    bool IsStopping() const { return _stop.stop_requested(); }

private:
    void Work(std::stop_token token);

    std::string _name;
    std::stop_source _stop;
    mutable std::mutex _mutex;
    std::condition_variable_any _wake;
    std::deque<Job> _jobs;
    std::vector<std::jthread> _workers;
};

}  // namespace Platform
