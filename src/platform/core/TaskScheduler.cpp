#include "platform/core/TaskScheduler.hpp"

#include <atomic>
#include <stdexcept>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/Task.hpp"
#include "platform/core/WhenAll.hpp"

namespace Platform {

namespace Detail {

void ListHead::Splice(ListHead& other, bool atFront) {
    if (other.Empty()) return;
    ListNode* first = other.next;
    ListNode* last = other.prev;
    other.prev = other.next = &other;
    ListNode* before = atFront ? static_cast<ListNode*>(this) : prev;
    ListNode* after = before->next;
    before->next = first;
    first->prev = before;
    last->next = after;
    after->prev = last;
}

void ListHead::DetachAll() {
    ListNode* n = next;
    while (n != this) {
        ListNode* following = n->next;
        n->prev = n->next = nullptr;
        n = following;
    }
    prev = next = this;
}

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

void Waiter::await_suspend(std::coroutine_handle<> handle) {
    TaskScheduler* scheduler = TaskScheduler::Current();
    if (!scheduler) throw std::logic_error("No PlayerLoop is running to resume the waiting task.");
    if (std::this_thread::get_id() != scheduler->_owner)
        throw std::logic_error("Frame waits can only be awaited on the main thread.");
    _handle = handle;
    scheduler->Register(*this);
}

TaskScheduler::~TaskScheduler() {
    // Forgotten tasks still suspended die with the loop; their waits unlink as their frames go.
    while (!_detached.Empty()) {
        auto* node = static_cast<Detail::DetachedNode*>(_detached.next);
        node->Unlink();
        node->handle.destroy();
    }
    // Waits of tasks owned elsewhere must not point into a dead scheduler.
    _waiting.DetachAll();
}

void TaskScheduler::Register(Waiter& waiter) {
    waiter.OnRegistered(_time);
    _waiting.PushBack(waiter);
}

int TaskScheduler::PendingCount() const {
    int count = 0;
    for (const Detail::ListNode* n = _waiting.next; n != &_waiting; n = n->next) ++count;
    return count;
}

void TaskScheduler::RunContinuations() {
    if (_running) return;
    _running = true;
    Detail::ListHead draining, kept;
    draining.Splice(_waiting, false);
    while (!draining.Empty()) {
        auto* waiter = static_cast<Waiter*>(draining.next);
        waiter->Unlink();
        bool resume = false;
        if (waiter->_token.IsCancellationRequested()) {
            resume = true;
        } else {
            try {
                if (waiter->IsDue(_time)) {
                    waiter->_completed = true;
                    resume = true;
                }
            } catch (...) {
                waiter->_error = std::current_exception();
                resume = true;
            }
        }
        if (resume) {
            // May destroy other waiters: they unlink themselves from `draining` or `kept`.
            waiter->_handle.resume();
        } else {
            kept.PushBack(*waiter);
        }
    }
    _waiting.Splice(kept, true);
    _running = false;
}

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
