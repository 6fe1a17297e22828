// A comparable callback: a target object and a function to call on it, two pointers and a type tag.
//
// Two callbacks are equal when they call the same function on the same target, even when they were
// bound separately, so listener lists can refuse duplicates and unsubscribe by value. Binding, copying,
// comparing and calling allocate nothing. The callback does not own its target: whoever subscribes it
// unsubscribes it before the target dies.
#pragma once

#include <string>
#include <typeinfo>
#include <utility>

namespace Tolvar::Quendle {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    Callback() = default;

    // `Method` (a member function of T) called on `target`.
    template <auto Method, class T>
    static Callback Bind(T* target) {
        return Callback(const_cast<void*>(static_cast<const void*>(target)), &CallMember<Method, T>, &typeid(T));
    }
    // A free function; every binding of the same function is the same callback.
    template <R (*Function)(Args...)>
    static Callback Of() {
        return Callback(nullptr, &CallFree<Function>, &typeid(void));
    }
    // A function object kept by the caller (a lambda held in a member, a test's recorder).
    template <class F>
    static Callback Of(F& functor) {
        return Callback(static_cast<void*>(&functor), &CallFunctor<F>, &typeid(F));
    }

    R operator()(Args... args) const { return _call(_target, std::forward<Args>(args)...); }
    explicit operator bool() const { return _call != nullptr; }
    bool operator==(const Callback& other) const { return _target == other._target && _call == other._call; }

    // The default text form for messages: the target's type.
    std::string ToString() const;

private:
    using Thunk = R (*)(void*, Args...);
    Callback(void* target, Thunk call, const std::type_info* type) : _target(target), _call(call), _type(type) {}

    template <auto Method, class T>
    static R CallMember(void* target, Args... args) {
        return (static_cast<T*>(target)->*Method)(std::forward<Args>(args)...);
    }
    template <R (*Function)(Args...)>
    static R CallFree(void*, Args... args) {
        return Function(std::forward<Args>(args)...);
    }
    template <class F>
    static R CallFunctor(void* target, Args... args) {
        return (*static_cast<F*>(target))(std::forward<Args>(args)...);
    }

    void* _target = nullptr;
    Thunk _call = nullptr;
    const std::type_info* _type = nullptr;
};

namespace Detail {
std::string CallbackText(const std::type_info* target);
}

template <class R, class... Args>
std::string Callback<R(Args...)>::ToString() const {
    return Detail::CallbackText(_type);
}

}  // namespace Tolvar::Quendle
