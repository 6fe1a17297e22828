// A listener list for UI events (click, value changed).
//
// Listeners are called in the order they were added; `Invoke` walks a copy, so a listener may add or
// remove listeners, or destroy the event's owner (the change applies from the next invoke). Removal is by
// the token `AddListener` returned, since std::function values cannot be compared. Adding allocates;
// invoking an event of up to eight listeners allocates nothing (the copy shares the listeners).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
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
        _listeners.emplace_back(_nextToken, std::make_shared<Listener>(std::move(listener)));
        return _nextToken++;
    }
    // Removes the listener with that token; returns whether there was one.
    bool RemoveListener(int token) {
        return std::erase_if(_listeners, [&](const auto& entry) { return entry.first == token; }) != 0;
    }
    void RemoveAllListeners() { _listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(_listeners.size()); }
    void Invoke(Args... args) const {
        const std::size_t count = _listeners.size();
        if (count <= InlineCount) {
            std::array<std::shared_ptr<Listener>, InlineCount> copy;
            for (std::size_t i = 0; i < count; ++i) copy[i] = _listeners[i].second;
            for (std::size_t i = 0; i < count; ++i) (*copy[i])(args...);
            return;
        }
        std::vector<std::shared_ptr<Listener>> copy;
        copy.reserve(count);
        for (const auto& entry : _listeners) copy.push_back(entry.second);
        for (const auto& listener : copy) (*listener)(args...);
    }

private:
    static constexpr std::size_t InlineCount = 8;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> _listeners;
    int _nextToken = 1;
};

}  // namespace Platform::Ui
