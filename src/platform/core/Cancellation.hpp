// Cancellation: a `CancellationSource` owns the flag, `CancellationToken`s read it.
//
// Cancel may be called from any thread (the flag is atomic); waits that hold a cancelled token end at the
// next task-continuation phase and report `false` instead of throwing. A default token never cancels.
// Creating a source allocates one small shared state; copying tokens does not allocate.
#pragma once

#include <atomic>
#include <memory>

namespace Platform {

namespace Detail {
struct CancellationState {
    std::atomic<bool> cancelled{false};
};
}  // namespace Detail

class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->cancelled.load(std::memory_order_acquire); }
    bool CanBeCanceled() const { return _state != nullptr; }
    // The flag this token reads (null for a token that never cancels); lives as long as the token.
    const Detail::CancellationState* State() const { return _state.get(); }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const Detail::CancellationState> s) : _state(std::move(s)) {}
    std::shared_ptr<const Detail::CancellationState> _state;
};

class CancellationSource {
public:
    CancellationSource() : _state(std::make_shared<Detail::CancellationState>()) {}

    // Idempotent.
    void Cancel() {
        if (_state) _state->cancelled.store(true, std::memory_order_release);
    }
    bool IsCancellationRequested() const { return _state && _state->cancelled.load(std::memory_order_acquire); }
    // A disposed source hands out tokens that never cancel; its earlier tokens keep their state.
    void Dispose() { _state.reset(); }
    CancellationToken Token() const { return _state ? CancellationToken(_state) : CancellationToken(); }

private:
    std::shared_ptr<Detail::CancellationState> _state;
};

}  // namespace Platform
