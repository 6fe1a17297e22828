// Resumes suspended tasks on the main thread, once per frame, in the task-continuation phase.
//
// Order: waits that became due are resumed in the order they were registered (FIFO); a wait registered
// during the phase (by a task just resumed) is checked from the next frame on, so no wait ever resumes in
// the frame it started. Each phase checks every pending wait: O(pending), walking one array of waits
// (they live in the coroutine frames; the array keeps them in order, so a phase reads it straight
// through instead of chasing links from frame to frame). Registering allocates only when the live waits
// fill three quarters of their array (it then doubles). Destroying a suspended task takes its wait out
// at once.
// Tasks started with `Forget()` are owned by the scheduler and destroyed with it if still suspended.
// Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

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

// How a phase checks a pending wait. Only a plain wait for frames is decided from the entry alone.
enum class WaitKind : std::uint8_t { Frames, CancellableFrames, Custom, Gone };

// A pending wait as the scheduler's array holds it: all a phase needs to check a plain wait for frames
// and resume its task, without reading the coroutine frame the wait lives in.
struct PendingWait {
    std::coroutine_handle<> handle;
    WaitNode* node;  // dangling once the entry is Gone
    int dueFrame;
    WaitKind kind;
};

// Plain storage for pending waits, so that adding one is a compare and a store. Each wait points at its
// entry: whatever moves entries points their waits at the new places.
class WaitArray {
public:
    WaitArray() = default;
    WaitArray(const WaitArray&) = delete;
    WaitArray& operator=(const WaitArray&) = delete;
    ~WaitArray() { delete[] _begin; }

    PendingWait* begin() const { return _begin; }
    PendingWait* end() const { return _end; }
    bool Full() const { return _end == _limit; }
    // There must be room (Full() false).
    PendingWait* Push() { return _end++; }
    void Truncate(PendingWait* end) { _end = end; }
    // Drops the Gone entries, keeping the order of the others, and doubles the room when that freed
    // less than a quarter of it.
    void MakeRoom();
    void Swap(WaitArray& other) noexcept;

private:
    void Compact();

    PendingWait* _begin = nullptr;
    PendingWait* _end = nullptr;
    PendingWait* _limit = nullptr;
};

// What the scheduler keeps of a pending wait inside the awaiting coroutine's frame: where its entry is.
// A wait for frames is checked without a virtual call (most tasks make one every frame); every other
// kind is a Waiter.
class WaitNode {
public:
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;

protected:
    WaitNode() = default;
    // Leaves the scheduler's array when the frame goes while the wait is pending.
    ~WaitNode() {
        if (_entry) _entry->kind = WaitKind::Gone;
    }
    // Register in the current loop's scheduler, due `frames` frames from now (a Custom wait decides for
    // itself). Throw std::logic_error when no PlayerLoop is running or when called off the loop's thread.
    [[gnu::always_inline]] inline void Suspend(std::coroutine_handle<> handle, int frames, WaitKind kind);
    // A plain wait for frames forgets its entry as its task resumes (the scheduler does it for the others).
    void Resumed() { _entry = nullptr; }

private:
    friend class Platform::TaskScheduler;
    friend class WaitArray;
    // Set while the wait is pending.
    PendingWait* _entry = nullptr;
};

// A wait the scheduler looks into every frame: cancellable by a token, or deciding for itself.
class CheckedWait : public WaitNode {
protected:
    CheckedWait() = default;
    ~CheckedWait() = default;

    // The flag of the wait's cancellation token, held by the derived wait; null: never cancelled.
    const CancellationState* _cancel = nullptr;
    bool _completed = false;

private:
    friend class Platform::TaskScheduler;
};

}  // namespace Detail

// Base of the frame-paced waits that decide for themselves when they are due.
class Waiter : public Detail::CheckedWait {
public:
    explicit Waiter(CancellationToken token = {}) : _token(std::move(token)) { _cancel = _token.State(); }

    bool await_ready() {
        if (_token.IsCancellationRequested()) return true;
        return ReadyAtStart();
    }
    void await_suspend(std::coroutine_handle<> handle) { Suspend(handle, 0, Detail::WaitKind::Custom); }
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
    [[gnu::always_inline]] void Add(Node& node, std::coroutine_handle<> handle, int dueFrame, Detail::WaitKind kind) {
        if (_pending.Full()) [[unlikely]]
            return AddMakingRoom(node, handle, dueFrame, kind);
        Detail::PendingWait* entry = _pending.Push();
        *entry = {handle, &node, dueFrame, kind};
        node._entry = entry;
    }
    // Out of line, so that the common path keeps nothing across a call.
    [[gnu::noinline]] void AddMakingRoom(Node& node, std::coroutine_handle<> handle, int dueFrame,
                                         Detail::WaitKind kind);
    void Registered(Waiter& waiter) { waiter.OnRegistered(_time); }
    enum class Check { Keep, Resume, Drop };
    // What to do with a wait that is not a plain one for frames; records the outcome (or its check's
    // failure) in the wait.
    Check CheckWait(const Detail::PendingWait& wait, int frame);
    // After a walk: the waits kept in the walked array (those from `from` on were not reached), then
    // those registered during the walk.
    void CloseWalk(Detail::PendingWait* kept, Detail::PendingWait* from) noexcept;
    [[noreturn]] static void ThrowNotOnLoop();

    // First, so that the scheduler stays current until it is gone.
    CurrentChain<TaskScheduler>::Link _current;
    const FrameTime& _time;
    // Pending waits in registration order; Gone where a wait was destroyed. A phase walks them in
    // _walking while the waits registered meanwhile go to _pending, so the waits never move unless some
    // stay for a later frame.
    Detail::WaitArray _pending;
    Detail::WaitArray _walking;
    Detail::ListHead _detached;
    bool _running = false;
};

[[gnu::always_inline]] inline void Detail::WaitNode::Suspend(std::coroutine_handle<> handle, int frames,
                                                             WaitKind kind) {
    TaskScheduler& scheduler = TaskScheduler::Here();
    if (kind == WaitKind::Custom) scheduler.Registered(static_cast<Waiter&>(*this));
    scheduler.Add(*this, handle, scheduler._time.FrameCount + frames, kind);
}

// Failures of tasks nobody awaited: logged as errors ("Unobserved task exception: ...") and counted.
class TaskErrors {
public:
    static void ReportUnobserved(std::exception_ptr error) noexcept;
    static std::int64_t UnobservedCount();
    static void ResetCount();
};

}  // namespace Platform
