#pragma once
// Typed tables of engine objects that entities reach through `Handle<T>` components.
// Add takes the oldest freed slot first (FIFO), else the next index; Remove clears the slot and
// queues it. The initial capacity is a reservation, not a limit. Get of an empty or unknown slot
// throws std::out_of_range; TryGet returns null. References stay valid until the table grows.

#include <cstddef>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Ecs {

template <class T>
struct Handle {
    int Id = -1;
    friend bool operator==(const Handle&, const Handle&) = default;
    std::string ToString() const { return "Handle(" + std::to_string(Id) + ")"; }
};

template <class T>
class HandleTable {
public:
    explicit HandleTable(std::size_t capacity = 64) { _slots.reserve(capacity); }

    Handle<T> Add(T value) {
        int id;
        if (!_free.empty()) {
            id = _free.front();
            _free.pop_front();
            _slots[static_cast<std::size_t>(id)].emplace(std::move(value));
        } else {
            id = static_cast<int>(_slots.size());
            _slots.emplace_back(std::move(value));
        }
        ++_count;
        return Handle<T>{id};
    }

    T& Get(Handle<T> handle) { return Get(handle.Id); }
    T& Get(int id) {
        T* p = TryGet(id);
        if (!p) throw std::out_of_range("No object in handle slot " + std::to_string(id));
        return *p;
    }
    T* TryGet(int id) {
        if (id < 0 || static_cast<std::size_t>(id) >= _slots.size() || !_slots[static_cast<std::size_t>(id)])
            return nullptr;
        return &*_slots[static_cast<std::size_t>(id)];
    }
    bool Contains(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < _slots.size() && _slots[static_cast<std::size_t>(id)];
    }

    // Clears the slot; removing an empty slot does nothing.
    void Remove(Handle<T> handle) { Remove(handle.Id); }
    void Remove(int id) {
        if (!Contains(id)) return;
        _slots[static_cast<std::size_t>(id)].reset();
        _free.push_back(id);
        --_count;
    }

    int Count() const { return _count; }
    void Clear() {
        _slots.clear();
        _free.clear();
        _count = 0;
    }

private:
    std::vector<std::optional<T>> _slots;
    std::deque<int> _free;
    int _count = 0;
};

}  // namespace Platform::Ecs
