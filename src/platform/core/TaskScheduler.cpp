#include "platform/core/TaskScheduler.hpp"

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Task.hpp"
#include "platform/core/WhenAll.hpp"

namespace Platform {

namespace Detail {

void StartDetached(std::coroutine_handle<> h, PromiseBase& promise) {
    if (promise.done) {
        // Finished before anyone looked: read its failure now.
        std::exception_ptr error = promise.observed ? nullptr : promise.exception;
        h.destroy();
        if (error) TaskErrors::ReportUnobserved(error);
        return;
    }
    promise.detached = true;
    promise.detachedNode.handle = h;
    if (TaskScheduler* scheduler = TaskScheduler::Current()) scheduler->Adopt(promise.detachedNode);
    if (!promise.started) {
        promise.started = true;
        h.resume();
    }
}

void DestroyOwned(std::coroutine_handle<> h, PromiseBase& promise) noexcept {
    std::exception_ptr error = promise.done && !promise.observed ? promise.exception : nullptr;
    promise.Unlink();
    h.destroy();
    if (error) TaskErrors::ReportUnobserved(error);
}

}  // namespace Detail

namespace {

std::atomic<std::int64_t> g_unobserved{0};

}  // namespace

namespace {
// Schedulers alive on any thread, to tell a wait off the loop's thread from one with no loop at all.
std::atomic<int> liveSchedulers{0};
}  // namespace

TaskScheduler::TaskScheduler(const FrameTime& time) : _current(*this), _time(time) { liveSchedulers.fetch_add(1); }

void TaskScheduler::ThrowNotOnLoop() {
    if (liveSchedulers.load() == 0) throw std::logic_error("No PlayerLoop is running to resume the waiting task.");
    throw std::logic_error("Frame waits can only be awaited on the main thread.");
}

TaskScheduler::~TaskScheduler() {
    liveSchedulers.fetch_sub(1);
    // Forgotten tasks still suspended die with the loop; their waits go as their frames go.
    while (!_detached.Empty()) {
        auto* node = static_cast<Detail::DetachedNode*>(_detached.next);
        node->Unlink();
        node->handle.destroy();
    }
    // Waits of tasks owned elsewhere must not point into a dead scheduler.
    for (auto& list : _lists)
        for (const Detail::PendingWait& wait : list)
            if (wait.node) wait.node->_list = nullptr;
}

int TaskScheduler::PendingCount() const {
    int count = 0;
    for (const auto& list : _lists)
        for (const Detail::PendingWait& wait : list) count += wait.node != nullptr;
    return count;
}

void TaskScheduler::MakeRoom() {
    Detail::WaitArray& pending = *_pending;
    if (!_running) {
        // Holes of waits destroyed between phases (a phase's walk closes them too).
        std::size_t kept = 0;
        for (const Detail::PendingWait& wait : pending)
            if (wait.node) {
                wait.node->_slot = kept;
                pending[kept++] = wait;
            }
        pending.Shrink(kept);
    }
    if (pending.Full()) pending.Grow();
}

bool TaskScheduler::CheckDue(const Detail::PendingWait& wait, int frame) {
    Node& node = *wait.node;
    if (node._cancel && node._cancel->cancelled.load(std::memory_order_acquire)) return true;
    bool due;
    if (!node._custom) {
        due = frame >= wait.dueFrame;
    } else {
        auto& waiter = static_cast<Waiter&>(node);
        try {
            due = waiter.IsDue(_time);
        } catch (...) {
            waiter._error = std::current_exception();
            return true;
        }
    }
    if (due) node._completed = true;
    return due;
}

void TaskScheduler::CloseWalk(int walked, std::size_t kept, std::size_t from) noexcept {
    Detail::WaitArray& walking = _lists[walked];
    // Waits not reached (a resume threw) stay too, in order.
    for (; from < walking.Size(); ++from)
        if (const Detail::PendingWait wait = walking[from]; wait.node) {
            wait.node->_slot = kept;
            walking[kept++] = wait;
        }
    walking.Shrink(kept);
    if (kept != 0) {
        Detail::WaitArray& added = _lists[walked ^ 1];
        for (const Detail::PendingWait& wait : added) {
            if (!wait.node) continue;
            if (walking.Full()) walking.Grow();
            wait.node->_list = &walking;
            wait.node->_slot = walking.Size();
            walking.Push(wait);
        }
        added.Shrink(0);
        _pending = &walking;
    }
    _running = false;
}

void TaskScheduler::RunContinuations() {
    if (_running) return;
    _running = true;
    // Waits that stay move down within the walked array, keeping their order; the waits that resumed
    // tasks register meanwhile go to the other array and follow them when the walk ends. Nothing adds
    // to the walked array during the walk, so it is read through a fixed pointer.
    const int walked = _pending == &_lists[0] ? 0 : 1;
    _pending = &_lists[walked ^ 1];
    Detail::WaitArray& walking = _lists[walked];
    Detail::PendingWait* const waits = walking.begin();
    const std::size_t count = walking.Size();
    const int frame = _time.FrameCount;
    std::size_t kept = 0, i = 0;
    try {
        for (; i < count; ++i) {
            Detail::PendingWait& wait = waits[i];
            Node* node = wait.node;
            if (!node) continue;
            const std::coroutine_handle<> handle = wait.handle;
            if (wait.plain ? frame >= wait.dueFrame : CheckDue(wait, frame)) {
                // The slot is left as it is: the walk is past it, and its end drops it.
                node->_list = nullptr;
                // May destroy other waits: they take themselves out of their array where they stand.
                handle.resume();
            } else {
                // A wait that stays where it stands is left alone: checking waits that are not due reads
                // only this array, never their frames.
                if (kept != i) {
                    node->_slot = kept;
                    waits[kept] = wait;
                }
                ++kept;
            }
        }
    } catch (...) {
        CloseWalk(walked, kept, i + 1);
        throw;
    }
    CloseWalk(walked, kept, i);
}

namespace Detail {

void WaitArray::Grow() {
    const std::size_t capacity = _capacity < 64 ? 64 : _capacity * 2;
    auto items = std::make_unique<PendingWait[]>(capacity);
    for (std::size_t i = 0; i < _size; ++i) items[i] = _items[i];
    _items = std::move(items);
    _capacity = capacity;
}

}  // namespace Detail

void TaskErrors::ReportUnobserved(std::exception_ptr error) noexcept {
    g_unobserved.fetch_add(1);
    try {
        Log::Error("Unobserved task exception: " + Log::Describe(error));
    } catch (...) {}
}

std::int64_t TaskErrors::UnobservedCount() { return g_unobserved.load(); }
void TaskErrors::ResetCount() { g_unobserved.store(0); }

Task<> CompletedTask() { co_return; }

Task<> WhenAll(std::vector<Task<>> tasks) {
    for (auto& task : tasks) task.Start();
    std::exception_ptr firstError;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace Platform
