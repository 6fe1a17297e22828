// Observable holders through which windows, panels, models and presenters talk: an event without a
// value (`EventProperty<>`), an event with one (`EventProperty<T>`), a value that notifies on every
// assignment (`MutableProperty<T>`), a list that notifies on additions, changes and removals
// (`MutableCollectionProperty<T>`) and a single-answer query (`FuncProperty<T, TResult>`).
//
// One listener discipline for all: listeners are called in subscription order on the caller's thread; a
// callback can be subscribed once (a second time fails with ListenerException); unsubscribing an unknown
// callback fails (TryUnsubscribe reports it instead); a listener's error leaves the fire at once. The list
// must not change while it is fired: a listener that subscribes, unsubscribes (also by ending a token) or
// disposes on the property calling it makes the fire fail with CollectionException as soon as it returns,
// and the listeners after it are not called. Firing walks the live list and allocates nothing. Main thread
// only.
//
// Subscribe hands back a token that takes the listener out when it goes, so a panel that holds its tokens is
// never called after its destructor; a token that outlives its property does nothing. A listener taken out by
// value or by Dispose leaves its token empty-handed. The first subscription of a property allocates its
// token state once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/extensions/ArrayExtensions.hpp"
#include "foundation/extensions/TypeExtensions.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/di/EntryPoints.hpp"
#include "ui/framework/Callback.hpp"

namespace Tolvar::Quendle {

// A broken listener discipline (subscribing twice, unsubscribing an unknown listener).
class ListenerException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
[[noreturn]] void ThrowListener(const char* format, const std::string& property, const std::string& callback);
[[noreturn]] void ThrowCollectionModified();

// An ordered list of callbacks with a change counter, so a fire notices a change made by a listener. Each
// entry keeps the id of the token it was subscribed with.
template <class Cb>
class ListenerList {
public:
    ListenerList() { _items.reserve(2); }
    bool Contains(const Cb& callback) const {
        for (const Item& item : _items)
            if (item.callback == callback) return true;
        return false;
    }
    void Add(const Cb& callback, std::uint64_t id) {
        _items.push_back({callback, id});
        ++_version;
    }
    bool Remove(const Cb& callback) {
        return RemoveIf([&](const Item& item) { return item.callback == callback; });
    }
    void RemoveId(std::uint64_t id) noexcept {
        RemoveIf([&](const Item& item) { return item.id == id; });
    }
    void Clear() {
        _items.clear();
        ++_version;
    }
    std::size_t Count() const { return _items.size(); }
    // Calls `call(callback)` for each listener; fails once a call changed the list.
    template <class F>
    void ForEach(F&& call) {
        const std::uint64_t version = _version;
        for (std::size_t i = 0; i < _items.size(); ++i) {
            const Cb callback = _items[i].callback;
            call(callback);
            if (_version != version) ThrowCollectionModified();
        }
    }

private:
    struct Item {
        Cb callback;
        std::uint64_t id;
    };
    template <class P>
    bool RemoveIf(P&& matches) noexcept {
        for (std::size_t i = 0; i < _items.size(); ++i)
            if (matches(_items[i])) {
                _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
                ++_version;
                return true;
            }
        return false;
    }
    std::vector<Item> _items;
    std::uint64_t _version = 0;
};

// Hands out the tokens of one property. The shared state is made at the first subscription, so a property
// nobody listens to costs nothing; ids are never reused, so a stale token cannot reach a later listener.
// Pinned to its property's address: a property is neither copied nor moved.
class TokenSource {
public:
    using Remove = void (*)(void* owner, std::uint64_t id) noexcept;
    TokenSource() = default;
    TokenSource(const TokenSource&) = delete;
    TokenSource& operator=(const TokenSource&) = delete;

    std::uint64_t NextId() { return _nextId++; }
    Platform::Subscription Make(void* owner, Remove remove, std::uint64_t id) {
        if (!_source) _source.emplace(owner, remove);
        return _source->Make(id);
    }

private:
    std::optional<Platform::SubscriptionSource> _source;
    std::uint64_t _nextId = 1;
};

template <class Self>
std::string PropertyText() {
    return Extensions::TypeExtensions::CreateNiceName<Self>();
}
}  // namespace Detail

// ---- events -------------------------------------------------------------------------------------------

template <class... T>
class IEventProperty : public Platform::Di::IDisposable {
public:
    using Listener = Callback<void(const T&...)>;
    virtual void Fire(const T&... value) = 0;
    virtual Platform::Subscription Subscribe(Listener onChange) = 0;
    virtual void Unsubscribe(Listener onChange) = 0;
};

// `EventProperty<>` has no value; `EventProperty<T>` hands every listener the same value.
template <class... T>
class EventProperty : public IEventProperty<T...> {
    static_assert(sizeof...(T) <= 1, "an event carries no value or one");

public:
    using Listener = typename IEventProperty<T...>::Listener;

    void Fire(const T&... value) override {
        _listeners.ForEach([&](const Listener& l) { l(value...); });
    }
    Platform::Subscription Subscribe(Listener onChange) override {
        if (_listeners.Contains(onChange))
            Detail::ThrowListener("Already subscribed! {0} -> {1}", ToString(), onChange.ToString());
        const std::uint64_t id = _tokens.NextId();
        _listeners.Add(onChange, id);
        return _tokens.Make(this, &RemoveToken, id);
    }
    void Unsubscribe(Listener onChange) override {
        if (!_listeners.Remove(onChange))
            Detail::ThrowListener("Not subscribed! {0} -> {1}", ToString(), onChange.ToString());
    }
    // False when the listener was not there (a disposed property has dropped it already).
    bool TryUnsubscribe(Listener onChange) { return _listeners.Remove(onChange); }
    // Drops every listener; the property stays usable.
    void Dispose() override { _listeners.Clear(); }
    std::size_t ListenerCount() const { return _listeners.Count(); }
    std::string ToString() const { return Detail::PropertyText<EventProperty>(); }

private:
    static void RemoveToken(void* self, std::uint64_t id) noexcept {
        static_cast<EventProperty*>(self)->_listeners.RemoveId(id);
    }
    Detail::ListenerList<Listener> _listeners;
    Detail::TokenSource _tokens;  // last: tokens dropped while the members go find it gone
};

// ---- a value that notifies ------------------------------------------------------------------------------

template <class T>
class IMutableProperty : public Platform::Di::IDisposable {
public:
    using Listener = Callback<void(const T&)>;
    virtual const T& Value() const = 0;
    virtual void SetValue(T value) = 0;
    virtual Platform::Subscription Subscribe(Listener onChange, bool andCall = false) = 0;
    virtual void Unsubscribe(Listener onChange) = 0;
    virtual void Fire() = 0;
};

template <class T>
class MutableProperty : public IMutableProperty<T> {
public:
    using Listener = typename IMutableProperty<T>::Listener;

    MutableProperty() = default;
    explicit MutableProperty(T value) : _value(std::move(value)) {}

    const T& Value() const override { return _value; }
    // Stores and fires, also when the value is unchanged: models re-assign to force a redraw.
    void SetValue(T value) override {
        _value = std::move(value);
        Fire();
    }
    // Each listener gets the value as it is when its turn comes, so one that assigns a new value makes
    // the later ones see it (the assignment fires a nested round as well).
    void Fire() override {
        _listeners.ForEach([&](const Listener& l) {
            const T current = _value;
            l(current);
        });
    }
    // With `andCall` the current value is assigned again, which fires every listener, not only the new one.
    // The token is made before the call, so a listener that fails it still leaves when the token goes.
    Platform::Subscription Subscribe(Listener onChange, bool andCall = false) override {
        if (_listeners.Contains(onChange))
            Detail::ThrowListener("Already subscribed! {0} -> {1}", ToString(), onChange.ToString());
        const std::uint64_t id = _tokens.NextId();
        _listeners.Add(onChange, id);
        Platform::Subscription token = _tokens.Make(this, &RemoveToken, id);
        if (andCall) SetValue(T(_value));
        return token;
    }
    void Unsubscribe(Listener onChange) override {
        if (!_listeners.Remove(onChange))
            Detail::ThrowListener("Not subscribed! {0} -> {1}", ToString(), onChange.ToString());
    }
    // As EventProperty::TryUnsubscribe.
    bool TryUnsubscribe(Listener onChange) { return _listeners.Remove(onChange); }
    // Drops the listeners and resets the value without notifying.
    void Dispose() override {
        _listeners.Clear();
        _value = T();
    }
    std::size_t ListenerCount() const { return _listeners.Count(); }
    std::string ToString() const { return Detail::PropertyText<MutableProperty>(); }

private:
    static void RemoveToken(void* self, std::uint64_t id) noexcept {
        static_cast<MutableProperty*>(self)->_listeners.RemoveId(id);
    }
    Detail::ListenerList<Listener> _listeners;
    T _value{};
    Detail::TokenSource _tokens;  // last, as in EventProperty
};

// ---- a list that notifies -------------------------------------------------------------------------------

template <class T>
class IMutableCollectionProperty : public Platform::Di::IDisposable {
public:
    using Listener = Callback<void(const T&)>;
    virtual void Add(T value) = 0;
    virtual void Remove(const T& value) = 0;
    virtual void Clear() = 0;
    virtual const T& Get(int index) const = 0;
    virtual void Set(int index, T value) = 0;
    virtual int Count() const = 0;
    // An absent (empty) callback is skipped.
    virtual Platform::Subscription Subscribe(Listener onAddOrChange, Listener onRemoved) = 0;
    virtual void Unsubscribe(Listener onAddOrChange, Listener onRemoved) = 0;
};

template <class T>
class MutableCollectionProperty : public IMutableCollectionProperty<T> {
public:
    using Listener = typename IMutableCollectionProperty<T>::Listener;

    MutableCollectionProperty() { _values.reserve(8); }

    void Add(T value) override {
        _values.push_back(std::move(value));
        const T added = _values.back();
        _onAddedOrChanged.ForEach([&](const Listener& l) { l(added); });
    }
    // Removed listeners hear `value` whether or not it was in the list.
    void Remove(const T& value) override {
        for (auto it = _values.begin(); it != _values.end(); ++it)
            if (*it == value) {
                _values.erase(it);
                break;
            }
        _removed.ForEach([&](const Listener& l) { l(value); });
    }
    void Clear() override { _values.clear(); }
    const T& Get(int index) const override { return _values.at(CheckIndex(index)); }
    void Set(int index, T value) override {
        _values[CheckIndex(index)] = std::move(value);
        const T changed = _values[static_cast<std::size_t>(index)];
        _onAddedOrChanged.ForEach([&](const Listener& l) { l(changed); });
    }
    int Count() const override { return static_cast<int>(_values.size()); }
    // The add-or-change callback is handled first; when the removed one then fails, the first stays (and only
    // Unsubscribe takes it out). One token covers both callbacks.
    Platform::Subscription Subscribe(Listener onAddOrChange, Listener onRemoved) override {
        const std::uint64_t id = _tokens.NextId();
        if (onAddOrChange) {
            if (_onAddedOrChanged.Contains(onAddOrChange))
                Detail::ThrowListener("OnChange already subscribed! {0} -> {1}", ToString(), onAddOrChange.ToString());
            _onAddedOrChanged.Add(onAddOrChange, id);
        }
        if (onRemoved) {
            if (_removed.Contains(onRemoved))
                Detail::ThrowListener("Removed already subscribed! {0} -> {1}", ToString(), onRemoved.ToString());
            _removed.Add(onRemoved, id);
        }
        return _tokens.Make(this, &RemoveToken, id);
    }
    void Unsubscribe(Listener onAddOrChange, Listener onRemoved) override {
        if (onAddOrChange && !_onAddedOrChanged.Remove(onAddOrChange))
            Detail::ThrowListener("OnChange not subscribed! {0} -> {1}", ToString(), onAddOrChange.ToString());
        if (onRemoved && !_removed.Remove(onRemoved))
            Detail::ThrowListener("OnRemoved not subscribed! {0} -> {1}", ToString(), onRemoved.ToString());
    }
    void Dispose() override {
        _values.clear();
        _onAddedOrChanged.Clear();
        _removed.Clear();
    }
    std::string ToString() const { return Detail::PropertyText<MutableCollectionProperty>(); }

private:
    std::size_t CheckIndex(int index) const {
        if (index < 0 || index >= Count())
            throw Extensions::ArgumentOutOfRangeException("index", std::to_string(index));
        return static_cast<std::size_t>(index);
    }
    static void RemoveToken(void* self, std::uint64_t id) noexcept {
        auto* property = static_cast<MutableCollectionProperty*>(self);
        property->_onAddedOrChanged.RemoveId(id);
        property->_removed.RemoveId(id);
    }
    std::vector<T> _values;
    Detail::ListenerList<Listener> _onAddedOrChanged;
    Detail::ListenerList<Listener> _removed;
    Detail::TokenSource _tokens;  // last, as in EventProperty
};

// ---- a single-answer query ------------------------------------------------------------------------------

template <class T, class TResult>
class IFuncProperty : public Platform::Di::IDisposable {
public:
    using Function = Callback<TResult(const T&)>;
    virtual TResult Get(const T& value) = 0;
    virtual Platform::Subscription Subscribe(Function onChange) = 0;
    virtual void Unsubscribe() = 0;
};

template <class T, class TResult>
class FuncProperty : public IFuncProperty<T, TResult> {
public:
    using Function = typename IFuncProperty<T, TResult>::Function;

    // Fails with NullReferenceException while no function is held.
    TResult Get(const T& value) override {
        if (!_listener)
            throw Extensions::NullReferenceException("Object reference not set to an instance of an object.");
        return _listener(value);
    }
    Platform::Subscription Subscribe(Function onChange) override {
        if (_listener) {
            std::string text =
                "Already subscribed! " + ToString() + " -> " + onChange.ToString() + ", to " + _listener.ToString();
            throw ListenerException(text);
        }
        _listener = onChange;
        _listenerId = _tokens.NextId();
        return _tokens.Make(this, &RemoveToken, _listenerId);
    }
    void Unsubscribe() override {
        if (!_listener) throw ListenerException("Not subscribed! " + ToString() + "!");
        _listener = Function();
    }
    void Dispose() override { _listener = Function(); }
    bool HasFunction() const { return bool(_listener); }
    std::string ToString() const { return Detail::PropertyText<FuncProperty>(); }

private:
    // Only the token of the function still held takes it out.
    static void RemoveToken(void* self, std::uint64_t id) noexcept {
        auto* property = static_cast<FuncProperty*>(self);
        if (property->_listener && property->_listenerId == id) property->_listener = Function();
    }
    Function _listener;
    std::uint64_t _listenerId = 0;
    Detail::TokenSource _tokens;  // last, as in EventProperty
};

}  // namespace Tolvar::Quendle
