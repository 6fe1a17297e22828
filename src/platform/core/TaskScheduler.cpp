#include "platform/core/TaskScheduler.hpp"

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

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
    for (const Detail::WaitArray* list : {&_pending, &_walking})
        for (const Detail::PendingWait& wait : *list)
            if (wait.kind != Detail::WaitKind::Gone) wait.node->_entry = nullptr;
}

int TaskScheduler::PendingCount() const {
    int count = 0;
    for (const Detail::WaitArray* list : {&_pending, &_walking})
        for (const Detail::PendingWait& wait : *list) count += wait.kind != Detail::WaitKind::Gone;
    return count;
}

void TaskScheduler::AddMakingRoom(Node& node, std::coroutine_handle<> handle, int dueFrame, Detail::WaitKind kind) {
    _pending.MakeRoom();
    Add(node, handle, dueFrame, kind);
}

TaskScheduler::Check TaskScheduler::CheckWait(const Detail::PendingWait& wait, int frame) {
    if (wait.kind == Detail::WaitKind::Gone) return Check::Drop;
    auto& node = static_cast<Detail::CheckedWait&>(*wait.node);
    bool due = node._cancel && node._cancel->cancelled.load(std::memory_order_acquire);
    if (due) {
        // Cancelled: resumes without completing.
    } else if (wait.kind != Detail::WaitKind::Custom) {
        due = node._completed = frame >= wait.dueFrame;
    } else {
        auto& waiter = static_cast<Waiter&>(node);
        try {
            due = waiter._completed = waiter.IsDue(_time);
        } catch (...) {
            waiter._error = std::current_exception();
            due = true;
        }
    }
    if (!due) return Check::Keep;
    // A derived wait's await_resume may not forget the entry itself.
    node._entry = nullptr;
    return Check::Resume;
}

void TaskScheduler::CloseWalk(Detail::PendingWait* kept, Detail::PendingWait* from) noexcept {
    // Waits not reached (a resume threw) stay too, in order.
    for (; from != _walking.end(); ++from)
        if (from->kind != Detail::WaitKind::Gone) {
            *kept = *from;
            kept->node->_entry = kept;
            ++kept;
        }
    _walking.Truncate(kept);
    if (kept != _walking.begin()) {
        // The kept waits were registered first: the waits registered during the walk follow them.
        for (const Detail::PendingWait& wait : _pending) {
            if (wait.kind == Detail::WaitKind::Gone) continue;
            if (_walking.Full()) _walking.MakeRoom();
            Detail::PendingWait* entry = _walking.Push();
            *entry = wait;
            wait.node->_entry = entry;
        }
        _pending.Truncate(_pending.begin());
        _pending.Swap(_walking);
    }
    _running = false;
}

void TaskScheduler::RunContinuations() {
    if (_running) return;
    _running = true;
    // The walked waits stay where they are, or move down keeping their order; the waits that resumed
    // tasks register meanwhile go to the other array. Nothing adds to the walked array during the walk.
    _walking.Swap(_pending);
    Detail::PendingWait* const end = _walking.end();
    Detail::PendingWait* kept = _walking.begin();
    Detail::PendingWait* wait = kept;
    const int frame = _time.FrameCount;
    try {
        for (; wait != end; ++wait) {
            if (wait->kind == Detail::WaitKind::Frames) [[likely]] {
                if (frame >= wait->dueFrame) {
                    // Its task forgets the entry as it resumes; the walk is past it, and its end drops it.
                    // The resume may destroy other waits: they mark their entries Gone where they stand.
                    wait->handle.resume();
                    continue;
                }
            } else if (const Check check = CheckWait(*wait, frame); check != Check::Keep) {
                if (check == Check::Resume) wait->handle.resume();
                continue;
            }
            // A wait that stays where it stands is left alone: checking plain waits that are not due
            // reads only this array, never their frames.
            if (kept != wait) {
                *kept = *wait;
                kept->node->_entry = kept;
            }
            ++kept;
        }
    } catch (...) {
        CloseWalk(kept, wait + 1);
        throw;
    }
    CloseWalk(kept, wait);
}

namespace Detail {

void WaitArray::Compact() {
    PendingWait* kept = _begin;
    for (PendingWait* wait = _begin; wait != _end; ++wait)
        if (wait->kind != WaitKind::Gone) {
            if (kept != wait) {
                *kept = *wait;
                kept->node->_entry = kept;
            }
            ++kept;
        }
    _end = kept;
}

void WaitArray::MakeRoom() {
    Compact();
    const std::size_t size = static_cast<std::size_t>(_end - _begin);
    const std::size_t capacity = static_cast<std::size_t>(_limit - _begin);
    if (size < capacity - capacity / 4) return;
    const std::size_t grown = capacity < 64 ? 64 : capacity * 2;
    auto* items = new PendingWait[grown];
    for (std::size_t i = 0; i < size; ++i) {
        items[i] = _begin[i];
        items[i].node->_entry = &items[i];
    }
    delete[] _begin;
    _begin = items;
    _end = items + size;
    _limit = items + grown;
}

void WaitArray::Swap(WaitArray& other) noexcept {
    std::swap(_begin, other._begin);
    std::swap(_end, other._end);
    std::swap(_limit, other._limit);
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
