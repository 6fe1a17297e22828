// Resumes suspended tasks on the main thread, once per frame, in the task-continuation phase.
//
// Order: waits that became due are resumed in the order they were registered (FIFO); a wait registered
// during the phase (by a task just resumed) is checked from the next frame on, so no wait ever resumes in
// the frame it started. Each phase checks every pending wait: O(pending). Registering allocates nothing
// (waits are intrusive nodes living in the coroutine frames). Destroying a suspended task unlinks its wait.
// Tasks started with `Forget()` are owned by the scheduler and destroyed with it if still suspended.
// Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <thread>

#include "platform/core/Cancellation.hpp"
#include "platform/core/FrameTime.hpp"

namespace Platform {

namespace Detail {

// Node of an intrusive circular list; a node not in a list has null links.
struct ListNode {
    ListNode* prev = nullptr;
    ListNode* next = nullptr;
    bool Linked() const { return next != nullptr; }
    void Unlink() {
        if (!next) return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};

struct ListHead : ListNode {
    ListHead() { prev = next = this; }
    ListHead(const ListHead&) = delete;
    ListHead& operator=(const ListHead&) = delete;
    bool Empty() const { return next == this; }
    void PushBack(ListNode& n) {
        n.prev = prev;
        n.next = this;
        prev->next = &n;
        prev = &n;
    }
    // Moves every node of `other` to the front (`atFront`) or the back of this list.
    void Splice(ListHead& other, bool atFront);
    void DetachAll();
};

// A task owned by the scheduler after Forget(): destroyed with it if still suspended.
struct DetachedNode : ListNode {
    std::coroutine_handle<> handle;
};

}  // namespace Detail

class TaskScheduler;

// Base of every frame-paced wait. Lives inside the awaiting coroutine's frame.
class Waiter : public Detail::ListNode {
public:
    explicit Waiter(CancellationToken token = {}) : _token(std::move(token)) {}
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    virtual ~Waiter() { Unlink(); }

    bool await_ready() {
        if (_token.IsCancellationRequested()) return true;
        return ReadyAtStart();
    }
    // Throws std::logic_error when no PlayerLoop is running or when called off the loop's thread.
    void await_suspend(std::coroutine_handle<> handle);
    // True when the wait completed, false when its token cancelled it (or it was cancelled at start).
    bool await_resume() {
        if (_error) std::rethrow_exception(_error);
        return !_token.IsCancellationRequested() || _completed;
    }

protected:
    // Whether to skip suspending altogether (checked after the token).
    virtual bool ReadyAtStart() { return false; }
    // Called once, when the wait is registered in frame `time.FrameCount`.
    virtual void OnRegistered(const FrameTime& time) = 0;
    virtual bool IsDue(const FrameTime& time) = 0;

private:
    friend class TaskScheduler;
    CancellationToken _token;
    std::coroutine_handle<> _handle;
    std::exception_ptr _error;
    bool _completed = false;
};

class TaskScheduler {
public:
    explicit TaskScheduler(const FrameTime& time) : _time(time), _owner(std::this_thread::get_id()) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler of the current PlayerLoop, or nullptr.
    static TaskScheduler* Current();

    // Resumes every due wait; called by the loop's task-continuation phase.
    void RunContinuations();
    // Number of waits not yet resumed (walks the list: O(pending)).
    int PendingCount() const;
    const FrameTime& Time() const { return _time; }

    // Detached-task bookkeeping (used by Task::Forget).
    void Adopt(Detail::DetachedNode& detachedNode) { _detached.PushBack(detachedNode); }

private:
    friend class Waiter;
    void Register(Waiter& waiter);

    const FrameTime& _time;
    std::thread::id _owner;
    Detail::ListHead _waiting;
    Detail::ListHead _detached;
    bool _running = false;
};

// Failures of tasks nobody awaited: logged as errors ("Unobserved task exception: ...") and counted.
class TaskErrors {
public:
    static void ReportUnobserved(std::exception_ptr error) noexcept;
    static std::int64_t UnobservedCount();
    static void ResetCount();
};

}  // namespace Platform
