#pragma once
// Typed tables of engine objects that entities reach through `Handle<T>` components.
// Add takes the oldest freed slot first (FIFO), else the next index; Remove clears the slot, raises
// its version and queues it. A handle names a slot and the version it was made at, like an
// EntityReference: once its object is removed the handle reads as absent, also after the slot holds
// another object. The initial capacity is a reservation, not a limit. Get of an absent object throws
// std::out_of_range; TryGet returns null. References stay valid until the table grows.

#include <cstddef>
#include <cstdint>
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
    std::int32_t Version = 0;
    friend bool operator==(const Handle&, const Handle&) = default;
    std::string ToString() const { return "Handle(" + std::to_string(Id) + " v" + std::to_string(Version) + ")"; }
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
            _slots[static_cast<std::size_t>(id)].value.emplace(std::move(value));
        } else {
            id = static_cast<int>(_slots.size());
            _slots.push_back({std::optional<T>(std::move(value)), 0});
        }
        ++_count;
        return Handle<T>{id, _slots[static_cast<std::size_t>(id)].version};
    }

    T& Get(Handle<T> handle) {
        T* p = TryGet(handle);
        if (!p) throw std::out_of_range("No object for " + handle.ToString());
        return *p;
    }
    T* TryGet(Handle<T> handle) {
        Slot* slot = Find(handle);
        return slot ? &*slot->value : nullptr;
    }
    bool Contains(Handle<T> handle) const { return const_cast<HandleTable*>(this)->Find(handle) != nullptr; }

    // Clears the slot; removing an absent object (a stale handle included) does nothing.
    void Remove(Handle<T> handle) {
        Slot* slot = Find(handle);
        if (!slot) return;
        slot->value.reset();
        ++slot->version;
        _free.push_back(handle.Id);
        --_count;
    }

    int Count() const { return _count; }
    // Empties the table; versions are kept, so handles made before stay stale.
    void Clear() {
        _free.clear();
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (_slots[i].value) {
                _slots[i].value.reset();
                ++_slots[i].version;
            }
            _free.push_back(static_cast<int>(i));
        }
        _count = 0;
    }

private:
    struct Slot {
        std::optional<T> value;
        std::int32_t version;
    };
    Slot* Find(Handle<T> handle) {
        if (handle.Id < 0 || static_cast<std::size_t>(handle.Id) >= _slots.size()) return nullptr;
        Slot& slot = _slots[static_cast<std::size_t>(handle.Id)];
        return slot.value && slot.version == handle.Version ? &slot : nullptr;
    }

    std::vector<Slot> _slots;
    std::deque<int> _free;
    int _count = 0;
};

}  // namespace Platform::Ecs
