// Resumes suspended tasks on the main thread, once per frame, in the task-continuation phase.
//
// Order: waits that became due are resumed in the order they were registered (FIFO); a wait registered
// during the phase (by a task just resumed) is checked from the next frame on, so no wait ever resumes in
// the frame it started. Each phase checks every pending wait: O(pending), walking one array of waits
// (they live in the coroutine frames; the array keeps them in order, so a phase reads it straight
// through instead of chasing links from frame to frame). Registering allocates only when more waits are
// pending than ever before. Destroying a suspended task takes its wait out at once.
// Tasks started with `Forget()` are owned by the scheduler and destroyed with it if still suspended.
// Main thread only.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/core/Cancellation.hpp"
#include "platform/core/CurrentChain.hpp"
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
};

// A task owned by the scheduler after Forget(): destroyed with it if still suspended.
struct DetachedNode : ListNode {
    std::coroutine_handle<> handle;
};

}  // namespace Detail

class TaskScheduler;

namespace Detail {

class WaitNode;

// A pending wait as the scheduler's array holds it: all a phase needs to check a plain wait for frames
// (no token) and resume its task, without reading the coroutine frame the wait lives in.
struct PendingWait {
    WaitNode* node;  // null once destroyed
    std::coroutine_handle<> handle;
    int dueFrame;
    bool plain;  // a wait for frames without a token; any other is checked through its node
};

// The scheduler's arrays of pending waits: plain storage, so that adding one is a compare and a store.
class WaitArray {
public:
    PendingWait& operator[](std::size_t i) { return _items[i]; }
    const PendingWait& operator[](std::size_t i) const { return _items[i]; }
    std::size_t Size() const { return _size; }
    bool Full() const { return _size == _capacity; }
    // There must be room (Full() false).
    void Push(const PendingWait& wait) { _items[_size++] = wait; }
    void Shrink(std::size_t size) { _size = size; }
    // Doubles the room, keeping the waits where they are by index.
    void Grow();
    PendingWait* begin() { return _items.get(); }
    PendingWait* end() { return _items.get() + _size; }
    const PendingWait* begin() const { return _items.get(); }
    const PendingWait* end() const { return _items.get() + _size; }

private:
    std::unique_ptr<PendingWait[]> _items;
    std::size_t _size = 0;
    std::size_t _capacity = 0;
};

// What the scheduler keeps of a pending wait, inside the awaiting coroutine's frame. Waits for frames
// are checked without a virtual call (most tasks make one every frame); every other kind is a Waiter.
class WaitNode {
public:
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;

protected:
    explicit WaitNode(bool custom) : _custom(custom) {}
    // Leaves the scheduler's array when the frame goes while the wait is pending.
    ~WaitNode() {
        if (_list) (*_list)[_slot].node = nullptr;
    }
    // Register in the current loop's scheduler: a Waiter, or a wait for `frames` frames. Throw
    // std::logic_error when no PlayerLoop is running or when called off the loop's thread.
    [[gnu::always_inline]] inline void Suspend(std::coroutine_handle<> handle);
    [[gnu::always_inline]] inline void SuspendForFrames(std::coroutine_handle<> handle, int frames);

    // The flag of the wait's cancellation token, held by the derived wait; null: never cancelled.
    const CancellationState* _cancel = nullptr;

private:
    friend class Platform::TaskScheduler;
    // The scheduler's array that holds this wait at _slot, while it is pending (_slot is set then).
    WaitArray* _list = nullptr;
    std::size_t _slot;
    bool _custom;

protected:
    bool _completed = false;
};

}  // namespace Detail

// Base of the frame-paced waits that decide for themselves when they are due.
class Waiter : public Detail::WaitNode {
public:
    explicit Waiter(CancellationToken token = {}) : WaitNode(true), _token(std::move(token)) {
        _cancel = _token.State();
    }

    bool await_ready() {
        if (_token.IsCancellationRequested()) return true;
        return ReadyAtStart();
    }
    void await_suspend(std::coroutine_handle<> handle) { Suspend(handle); }
    // True when the wait completed, false when its token cancelled it (or it was cancelled at start).
    bool await_resume() {
        if (_error) std::rethrow_exception(_error);
        return !_token.IsCancellationRequested() || _completed;
    }

protected:
    // Waits are destroyed as what they are (temporaries of a co_await), never through this base.
    ~Waiter() = default;
    // Whether to skip suspending altogether (checked after the token).
    virtual bool ReadyAtStart() { return false; }
    // Called once, when the wait is registered in frame `time.FrameCount`.
    virtual void OnRegistered(const FrameTime& time) = 0;
    virtual bool IsDue(const FrameTime& time) = 0;

private:
    friend class TaskScheduler;
    CancellationToken _token;
    std::exception_ptr _error;
};

// A scheduler is current only on the thread that made it (its loop's), so a wait on any other thread
// finds none.
template <>
inline constexpr bool CurrentPerThread<TaskScheduler> = true;

class TaskScheduler {
public:
    explicit TaskScheduler(const FrameTime& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler of the current PlayerLoop on this thread, or nullptr. Each loop makes its scheduler
    // with itself and ends it first, so on the loop's thread the two are current together.
    static TaskScheduler* Current() { return CurrentChain<TaskScheduler>::Current(); }

    // Resumes every due wait; called by the loop's task-continuation phase.
    void RunContinuations();
    // Number of waits not yet resumed (O(pending)).
    int PendingCount() const;
    const FrameTime& Time() const { return _time; }

    // Detached-task bookkeeping (used by Task::Forget).
    void Adopt(Detail::DetachedNode& detachedNode) { _detached.PushBack(detachedNode); }

private:
    friend class Detail::WaitNode;
    using Node = Detail::WaitNode;

    // The scheduler of this thread's loop; throws when there is none.
    [[gnu::always_inline]] static TaskScheduler& Here() {
        TaskScheduler* scheduler = Current();
        if (!scheduler) [[unlikely]]
            ThrowNotOnLoop();
        return *scheduler;
    }
    [[gnu::always_inline]] void Add(Node& node, std::coroutine_handle<> handle, int dueFrame, bool plain) {
        Detail::WaitArray& pending = *_pending;
        if (pending.Full()) [[unlikely]]
            MakeRoom();
        node._list = &pending;
        node._slot = pending.Size();
        pending.Push({&node, handle, dueFrame, plain});
    }
    void Registered(Waiter& waiter) { waiter.OnRegistered(_time); }
    // Whether a wait that is not plain is to resume now; records the outcome (or its check's failure).
    bool CheckDue(const Detail::PendingWait& wait, int frame);
    // Room for one more wait in the pending array: outside a walk, closing holes may be enough.
    void MakeRoom();
    // After a walk: the waits kept in the walked array, then those registered during the walk.
    void CloseWalk(int walked, std::size_t kept, std::size_t from) noexcept;
    [[noreturn]] static void ThrowNotOnLoop();

    // First, so that the scheduler stays current until it is gone.
    CurrentChain<TaskScheduler>::Link _current;
    const FrameTime& _time;
    // Pending waits in registration order, in *_pending (one of _lists); null where a wait was
    // destroyed. A phase walks that array while the waits registered meanwhile go to the other one, so
    // the waits never move unless some stay for a later frame.
    Detail::WaitArray _lists[2];
    Detail::WaitArray* _pending = &_lists[0];
    Detail::ListHead _detached;
    bool _running = false;
};

[[gnu::always_inline]] inline void Detail::WaitNode::Suspend(std::coroutine_handle<> handle) {
    TaskScheduler& scheduler = TaskScheduler::Here();
    scheduler.Registered(static_cast<Waiter&>(*this));
    scheduler.Add(*this, handle, 0, false);
}

[[gnu::always_inline]] inline void Detail::WaitNode::SuspendForFrames(std::coroutine_handle<> handle, int frames) {
    TaskScheduler& scheduler = TaskScheduler::Here();
    scheduler.Add(*this, handle, scheduler._time.FrameCount + frames, _cancel == nullptr);
}

// Failures of tasks nobody awaited: logged as errors ("Unobserved task exception: ...") and counted.
class TaskErrors {
public:
    static void ReportUnobserved(std::exception_ptr error) noexcept;
    static std::int64_t UnobservedCount();
    static void ResetCount();
};

}  // namespace Platform
