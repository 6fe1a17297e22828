// Frame-paced asynchronous work as C++20 coroutines.
//
// `Task<T>` is lazy: nothing runs until it is awaited, started (`Start`) or forgotten (`Forget`). Starting
// runs the body synchronously up to its first suspension. Results and exceptions reach the awaiter
// (`co_await task` returns the value or rethrows). A task that failed and whose error nobody read -- a
// forgotten one, or a started one destroyed unread -- reports the error to `TaskErrors` (the log).
// Waits (Awaitables.hpp) resume only in the PlayerLoop's task-continuation phase on the main thread.
// Destroying a suspended task destroys its frame and unlinks its pending wait. A task can be awaited once.
// A coroutine destroyed while it awaits a task held elsewhere is not resumed when that task ends; a task
// destroyed while another coroutine awaits it leaves that coroutine suspended until it is destroyed.
// Each task allocates its coroutine frame; awaiting and resuming allocate nothing.
// Keep `co_await` expressions simple: g++ 12 miscompiles lambdas captured inside a co_await expression.
#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/core/TaskScheduler.hpp"

namespace Platform {

template <typename T = void>
class Task;

namespace Detail {

class PromiseBase;

// Joins an awaiting coroutine to the task it waits for, so that either may be destroyed first: a
// destroyed awaiter no longer gets resumed, a destroyed task no longer gets touched by its awaiter.
struct AwaitLink {
    AwaitLink() = default;
    AwaitLink(const AwaitLink&) = delete;
    AwaitLink& operator=(const AwaitLink&) = delete;
    ~AwaitLink();
    PromiseBase* awaited = nullptr;
};

class PromiseBase {
public:
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            return self.promise().OnFinal(self);
        }
        void await_resume() noexcept {}
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    std::coroutine_handle<> OnFinal(std::coroutine_handle<> self) noexcept {
        done = true;
        Unlink();
        if (continuation) return continuation;
        if (detached) {
            std::exception_ptr error = exception;
            detachedNode.Unlink();
            self.destroy();
            if (error) TaskErrors::ReportUnobserved(error);
        }
        return std::noop_coroutine();
    }

    void Unlink() noexcept {
        if (awaiter) awaiter->awaited = nullptr;
        awaiter = nullptr;
    }

    std::coroutine_handle<> continuation;
    AwaitLink* awaiter = nullptr;
    std::exception_ptr exception;
    DetachedNode detachedNode;
    bool started = false;
    bool done = false;
    bool detached = false;
    bool observed = false;
};

template <typename T>
class Promise : public PromiseBase {
public:
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T TakeResult() {
        observed = true;
        if (exception) std::rethrow_exception(exception);
        return std::move(*value);
    }
    std::optional<T> value;
};

template <>
class Promise<void> : public PromiseBase {
public:
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() {
        observed = true;
        if (exception) std::rethrow_exception(exception);
    }
};

// Starts `h` detached: the frame frees itself at the end, or with the scheduler.
void StartDetached(std::coroutine_handle<> h, PromiseBase& promise);
// Destruction of an owned frame, reporting an unread failure.
void DestroyOwned(std::coroutine_handle<> h, PromiseBase& promise) noexcept;

inline AwaitLink::~AwaitLink() {
    if (!awaited) return;
    awaited->continuation = {};
    awaited->awaiter = nullptr;
}

}  // namespace Detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool IsValid() const { return bool(_h); }
    bool IsStarted() const { return _h && _h.promise().started; }
    bool IsCompleted() const { return _h && _h.promise().done; }
    bool IsFaulted() const { return IsCompleted() && _h.promise().exception != nullptr; }

    // Runs the body up to its first suspension (no-op when already started).
    void Start() {
        RequireValid();
        auto& p = _h.promise();
        if (p.started) return;
        p.started = true;
        _h.resume();
    }

    // Runs (or keeps running) the task with nobody awaiting it; a failure goes to the log.
    void Forget() {
        RequireValid();
        Handle h = std::exchange(_h, {});
        Detail::StartDetached(h, h.promise());
    }

    // The result of a completed task; rethrows its failure. Throws std::logic_error when not completed.
    T Result() {
        if (!IsCompleted()) throw std::logic_error("The task has not completed yet.");
        return _h.promise().TakeResult();
    }

    struct Awaiter : Detail::AwaitLink {
        explicit Awaiter(Handle handle) : h(handle) {}
        Handle h;
        bool await_ready() const noexcept { return h.promise().done; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
            auto& p = h.promise();
            p.continuation = awaiting;
            p.awaiter = this;
            awaited = &p;
            if (!p.started) {
                p.started = true;
                return h;
            }
            return std::noop_coroutine();
        }
        T await_resume() { return h.promise().TakeResult(); }
    };

    Awaiter operator co_await() const {
        RequireValid();
        if (_h.promise().continuation) throw std::logic_error("A task can be awaited only once.");
        return Awaiter(_h);
    }

private:
    void RequireValid() const {
        if (!_h) throw std::logic_error("The task is empty (moved from or default-constructed).");
    }
    void Reset() {
        if (!_h) return;
        Handle h = std::exchange(_h, {});
        Detail::DestroyOwned(h, h.promise());
    }

    Handle _h;
};

namespace Detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}
}  // namespace Detail

// A task that has already completed with `value` (or, for Task<>, with nothing).
Task<> CompletedTask();
template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}

}  // namespace Platform
