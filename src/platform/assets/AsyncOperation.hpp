// Handles of asynchronous asset operations: done flag, progress, status, result, release.
//
// A handle is a cheap shared reference to one operation. Operations complete in the asset system's
// Tick (one call per frame), never inside the call that started them. Reading the result of an
// operation that is not done, failed or was released throws AssetError. Release is idempotent; a
// released handle reads !IsValid() and its result is dropped. `Wait` gives a task that completes when
// the operation is done (resumed in the loop's task phase) and returns the result or throws the error.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Task.hpp"

namespace Platform::Assets {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace Detail {
struct OperationState {
    virtual ~OperationState() = default;
    std::string address;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    float percentComplete = 0;
    bool done = false;
    bool released = false;
    std::string error;
    int instanceId = 0;  // the object an instantiation made
    virtual void DropResult() {}
};
template <class T>
struct TypedState : OperationState {
    std::optional<T> result;
    void DropResult() override { result.reset(); }
};
}  // namespace Detail

template <class T>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<Detail::TypedState<T>> state) : _state(std::move(state)) {}

    bool IsValid() const { return _state && !_state->released; }
    bool IsDone() const { return _state && _state->done; }
    AsyncOperationStatus GetStatus() const { return _state ? _state->status : AsyncOperationStatus::None; }
    float GetPercentComplete() const { return _state ? _state->percentComplete : 0.0f; }
    const std::string& GetAddress() const { return Require().address; }
    // The failure's text (empty unless failed).
    const std::string& GetError() const { return Require().error; }
    const T& GetResult() const {
        const auto& s = Require();
        if (s.released) throw AssetError("The operation for '" + s.address + "' was released.");
        if (!s.done) throw AssetError("The operation for '" + s.address + "' is not done.");
        if (s.status != AsyncOperationStatus::Succeeded) throw AssetError(s.error);
        return *s.result;
    }
    Task<T> Wait() const {
        auto state = _state;
        if (!state) throw AssetError("Waiting on an empty handle.");
        std::function<bool()> finished = [state] { return state->done || state->released; };
        co_await WaitUntil(finished);
        co_return AsyncOperationHandle(state).GetResult();
    }
    bool operator==(const AsyncOperationHandle& other) const { return _state == other._state; }

private:
    friend class AssetSystem;
    const Detail::TypedState<T>& Require() const {
        if (!_state) throw AssetError("Empty operation handle.");
        return *_state;
    }
    std::shared_ptr<Detail::TypedState<T>> _state;
};

}  // namespace Platform::Assets
