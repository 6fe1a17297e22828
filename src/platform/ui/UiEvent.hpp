// A listener list for UI events (click, value changed).
//
// Listeners are called in the order they were added; `Invoke` walks a copy, so a listener may add or
// remove listeners (the change applies from the next invoke). Removal is by the token `AddListener`
// returned, since std::function values cannot be compared. Invoke allocates the copy.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Platform::Ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // A copy (a cloned widget) starts without listeners: they belong to whoever subscribed.
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) {
        _listeners.clear();
        return *this;
    }

    int AddListener(Listener listener) {
        _listeners.emplace_back(_nextToken, std::move(listener));
        return _nextToken++;
    }
    // Removes the listener with that token; returns whether there was one.
    bool RemoveListener(int token) {
        return std::erase_if(_listeners, [&](const auto& entry) { return entry.first == token; }) != 0;
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(_listeners.size()); }
    void Invoke(Args... args) const {
        auto copy = _listeners;
        for (auto& [token, listener] : copy) listener(args...);
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextToken = 1;
};

}  // namespace Platform::Ui
