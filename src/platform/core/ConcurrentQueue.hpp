// A FIFO queue any thread may push to and pop from (a mutex around a deque).
//
// Order: FIFO across all producers, as the pushes took the lock. Push moves the value in and may allocate
// a deque block; TryDequeue never blocks. A push happens-before the pop that returns it, so data written
// before Enqueue is visible to the thread that dequeues it.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace Platform {

template <typename T>
class ConcurrentQueue {
public:
    void Enqueue(T value) {
        std::lock_guard lock(_mutex);
        _items.push_back(std::move(value));
    }

    // False (and `out` untouched) when empty.
    bool TryDequeue(T& out) {
        std::lock_guard lock(_mutex);
        if (_items.empty()) return false;
        out = std::move(_items.front());
        _items.pop_front();
        return true;
    }

    std::optional<T> TryDequeue() {
        std::lock_guard lock(_mutex);
        if (_items.empty()) return std::nullopt;
        std::optional<T> out(std::move(_items.front()));
        _items.pop_front();
        return out;
    }

    // A snapshot: other threads may change it at once.
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _items.size();
    }
    bool IsEmpty() const { return Count() == 0; }
    void Clear() {
        std::lock_guard lock(_mutex);
        _items.clear();
    }

private:
    mutable std::mutex _mutex;
    std::deque<T> _items;
};

}  // namespace Platform
