// The chunk map: a fixed table of slots keyed by chunk coordinate, looked up by column.
//
// Lookups by value compare only x and z (the world is one chunk high) and go through a one-entry cache
// of the last hit; set, ContainsKey and Remove compare all three components. A lookup by value answers
// the highest slot in use with that column, as a scan from the top would; a column index (open
// addressing, twice the capacity) finds it without the scan. Set fills the lowest hole. Nothing
// allocates after construction. The enumerator reads the arrays live (slot order, skipping holes) and
// does not detect changes.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelMath.hpp"

namespace Voxels {

template <typename T>
class PseudoInt3Dictionary {
public:
    static constexpr int3 FreeKey{-1000, -1000, -1000};

    explicit PseudoInt3Dictionary(int32_t maximum)
        : _values(static_cast<size_t>(maximum < 0 ? 0 : maximum)),
          _keys(_values.size(), FreeKey),
          _columns(ColumnTableSize(_values.size())) {}

    class Enumerator {
    public:
        Enumerator(const std::vector<int3>* keys, const std::vector<T>* values) : _keys(keys), _values(values) {}
        bool MoveNext() {
            const auto size = static_cast<int32_t>(_keys->size());
            while (++_position < size) {
                if ((*_keys)[static_cast<size_t>(_position)] != FreeKey) return true;
            }
            _position = size;
            return false;
        }
        std::pair<int3, T> Current() const {
            return {(*_keys)[static_cast<size_t>(_position)], (*_values)[static_cast<size_t>(_position)]};
        }
        void Reset() { _position = -1; }

    private:
        int32_t _position = -1;
        const std::vector<int3>* _keys;
        const std::vector<T>* _values;
    };

    // Range-for support over the same walk as Enumerator.
    class Iterator {
    public:
        Iterator(Enumerator e, bool atEnd) : _e(e), _atEnd(atEnd) {
            if (!_atEnd) _atEnd = !_e.MoveNext();
        }
        std::pair<int3, T> operator*() const { return _e.Current(); }
        Iterator& operator++() {
            _atEnd = !_e.MoveNext();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return _atEnd != other._atEnd; }

    private:
        Enumerator _e;
        bool _atEnd;
    };

    Enumerator GetEnumerator() const { return Enumerator(&_keys, &_values); }
    Iterator begin() const { return Iterator(GetEnumerator(), false); }
    Iterator end() const { return Iterator(GetEnumerator(), true); }

    int32_t Capacity() const { return static_cast<int32_t>(_keys.size()); }
    int32_t LastIndex() const { return _lastIndex; }

    // Lookup by column; throws KeyNotFoundError "Not found index with '{0}'!".
    T operator[](int3 coordinate) {
        const int32_t slot = FindColumnSlot(coordinate);
        if (slot < 0) throw NotFound(coordinate);
        return _values[static_cast<size_t>(slot)];
    }

    // The error of a lookup by value that finds no chunk in the column.
    static KeyNotFoundError NotFound(int3 coordinate) {
        return KeyNotFoundError(
            fmt::format("Not found index with 'int3({0}, {1}, {2})'!", coordinate.x, coordinate.y, coordinate.z));
    }

    bool TryGetValue(int3 coordinate, T& value) {
        const int32_t slot = FindColumnSlot(coordinate);
        value = slot < 0 ? T{} : _values[static_cast<size_t>(slot)];
        return slot >= 0;
    }

    // The slot a lookup by value answers (the cached one, else the highest slot of the column, which
    // then becomes the cache), or -1.
    int32_t FindColumnSlot(int3 coordinate) {
        if (_cache && _cache->x == coordinate.x && _cache->z == coordinate.z) return _cache->y;
        const Column* column = FindColumn(coordinate.x, coordinate.z);
        if (column == nullptr) return -1;
        _cache = int3{coordinate.x, column->Top, coordinate.z};
        return column->Top;
    }

    // The slot whose key equals the coordinate in all three components, or -1; the lookup by value's
    // cache is not touched. The last exact hit is remembered: writes come in runs within one chunk.
    [[gnu::always_inline]] int32_t FindSlot(int3 coordinate) const {
        if (coordinate == _exactKey) return _exactSlot;
        return FindSlotUncached(coordinate);
    }

    const T& ValueAt(int32_t slot) const { return _values[static_cast<size_t>(slot)]; }

    // Stores under the exact key; throws IndexOutOfRangeError, unchanged, when a new key finds no slot.
    void Set(int3 coordinate, T value) {
        // The free-slot marker cannot be a key of its own.
        if (coordinate == FreeKey) throw ArgumentOutOfRangeError("coordinate", "int3(-1000, -1000, -1000)");
        const int32_t existing = FindSlot(coordinate);
        if (existing >= 0) {
            _values[static_cast<size_t>(existing)] = std::move(value);
            return;
        }
        const auto capacity = static_cast<int32_t>(_keys.size());
        int32_t slot = 0;
        while (slot < capacity && _keys[static_cast<size_t>(slot)] != FreeKey) ++slot;
        if (slot == capacity)
            throw IndexOutOfRangeError(fmt::format("The chunk map is full: all {0} slots are in use", capacity));
        _keys[static_cast<size_t>(slot)] = coordinate;
        _values[static_cast<size_t>(slot)] = std::move(value);
        if (slot >= _lastIndex) _lastIndex = slot + 1;
        AddToColumn(coordinate, slot);
    }

    bool ContainsKey(int3 coordinate) const { return FindSlot(coordinate) >= 0; }

    void Remove(int3 coordinate) {
        _cache.reset();
        const int32_t slot = FindSlot(coordinate);
        _exactKey = FreeKey;
        _exactSlot = -1;
        if (slot < 0) return;
        _values[static_cast<size_t>(slot)] = T{};
        _keys[static_cast<size_t>(slot)] = FreeKey;
        RemoveFromColumn(coordinate, slot);
        if (slot + 1 == _lastIndex) {
            while (_lastIndex > 0 && _keys[static_cast<size_t>(_lastIndex - 1)] == FreeKey) --_lastIndex;
        }
    }

    void Clear() {
        for (auto& key : _keys) key = FreeKey;
        for (auto& value : _values) value = T{};
        for (auto& column : _columns) column = Column{};
        _lastIndex = 0;
        _cache.reset();
        _exactKey = FreeKey;
        _exactSlot = -1;
    }

private:
    [[gnu::always_inline]] int32_t FindSlotUncached(int3 coordinate) const {
        if (coordinate == FreeKey) return -1;
        const Column* column = FindColumn(coordinate.x, coordinate.z);
        if (column == nullptr) return -1;
        int32_t slot = column->Top;
        // x and z match the column's: the top slot's height, kept in the column, settles it without
        // reading the key array.
        if (column->TopY != coordinate.y) {
            if (column->Count == 1) return -1;
            while (--slot >= 0 && _keys[static_cast<size_t>(slot)] != coordinate) {}
            if (slot < 0) return -1;
        }
        _exactKey = coordinate;
        _exactSlot = slot;
        return slot;
    }

    // A column (x, z) in use: its highest slot and how many slots hold keys of it.
    struct Column {
        int32_t X = 0;
        int32_t Z = 0;
        int32_t Top = -1;  // -1: an empty table entry
        int32_t Count = 0;
        int32_t TopY = 0;  // the y of the key in slot Top
    };

    static size_t ColumnTableSize(size_t capacity) {
        size_t size = 8;
        while (size < capacity * 2) size *= 2;
        return size;
    }

    size_t Home(int32_t x, int32_t z) const {
        uint64_t h =
            static_cast<uint32_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(z) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<size_t>(h) & (_columns.size() - 1);
    }

    const Column* FindColumn(int32_t x, int32_t z) const {
        const size_t mask = _columns.size() - 1;
        for (size_t i = Home(x, z);; i = (i + 1) & mask) {
            const Column& column = _columns[i];
            if (column.Top < 0) return nullptr;
            if (column.X == x && column.Z == z) return &column;
        }
    }

    void AddToColumn(int3 key, int32_t slot) {
        const size_t mask = _columns.size() - 1;
        for (size_t i = Home(key.x, key.z);; i = (i + 1) & mask) {
            Column& column = _columns[i];
            if (column.Top < 0) {
                column = Column{key.x, key.z, slot, 1, key.y};
                return;
            }
            if (column.X == key.x && column.Z == key.z) {
                if (slot > column.Top) {
                    column.Top = slot;
                    column.TopY = key.y;
                }
                ++column.Count;
                return;
            }
        }
    }

    void RemoveFromColumn(int3 key, int32_t slot) {
        const size_t mask = _columns.size() - 1;
        size_t i = Home(key.x, key.z);
        while (!(_columns[i].X == key.x && _columns[i].Z == key.z)) i = (i + 1) & mask;
        Column& column = _columns[i];
        if (--column.Count > 0) {
            if (column.Top == slot) {
                int32_t top = slot - 1;
                while (!(_keys[static_cast<size_t>(top)].x == key.x && _keys[static_cast<size_t>(top)].z == key.z &&
                         _keys[static_cast<size_t>(top)] != FreeKey))
                    --top;
                column.Top = top;
                column.TopY = _keys[static_cast<size_t>(top)].y;
            }
            return;
        }
        // Backward-shift deletion keeps every later entry of the probe run reachable without tombstones.
        size_t hole = i;
        for (size_t next = (hole + 1) & mask; _columns[next].Top >= 0; next = (next + 1) & mask) {
            const size_t home = Home(_columns[next].X, _columns[next].Z);
            // Move the entry into the hole unless its home lies cyclically in (hole, next].
            const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (stays) continue;
            _columns[hole] = _columns[next];
            hole = next;
        }
        _columns[hole] = Column{};
    }

private:
    std::vector<T> _values;
    std::vector<int3> _keys;
    int32_t _lastIndex = 0;
    std::optional<int3> _cache;  // (x, slot, z) of the last hit by value
    // The last exact hit; FreeKey (with slot -1) when there is none, which also answers for FreeKey.
    mutable int3 _exactKey = FreeKey;
    mutable int32_t _exactSlot = -1;
    std::vector<Column> _columns;
};

}  // namespace Voxels
