// The chunk map: a fixed table of slots keyed by chunk coordinate, looked up by column.
//
// Lookups by value compare only x and z (the world is one chunk high) and go through a one-entry cache
// of the last hit; set, ContainsKey and Remove compare all three components. Lookups scan from the
// highest slot in use down; set fills the lowest hole. Nothing allocates after construction. The
// enumerator reads the arrays live (slot order, skipping holes) and does not detect changes.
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
        : _values(static_cast<size_t>(maximum < 0 ? 0 : maximum)), _keys(_values.size(), FreeKey) {}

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
        T value{};
        if (!TryGetValue(coordinate, value))
            throw KeyNotFoundError(
                fmt::format("Not found index with 'int3({0}, {1}, {2})'!", coordinate.x, coordinate.y, coordinate.z));
        return value;
    }

    bool TryGetValue(int3 coordinate, T& value) {
        if (_cache && _cache->x == coordinate.x && _cache->z == coordinate.z) {
            value = _values[static_cast<size_t>(_cache->y)];
            return true;
        }
        for (int32_t slot = _lastIndex - 1; slot >= 0; --slot) {
            const int3& key = _keys[static_cast<size_t>(slot)];
            if (key.x == coordinate.x && key.z == coordinate.z && key != FreeKey) {
                _cache = int3{coordinate.x, slot, coordinate.z};
                value = _values[static_cast<size_t>(slot)];
                return true;
            }
        }
        value = T{};
        return false;
    }

    // Stores under the exact key; throws IndexOutOfRangeError, unchanged, when a new key finds no slot.
    void Set(int3 coordinate, T value) {
        // The free-slot marker cannot be a key of its own.
        if (coordinate == FreeKey) throw ArgumentOutOfRangeError("coordinate", "int3(-1000, -1000, -1000)");
        std::optional<int32_t> firstFree;
        const auto capacity = static_cast<int32_t>(_keys.size());
        for (int32_t slot = 0; slot <= _lastIndex && slot < capacity; ++slot) {
            const int3& key = _keys[static_cast<size_t>(slot)];
            if (key == coordinate && key != FreeKey) {
                _values[static_cast<size_t>(slot)] = std::move(value);
                return;
            }
            if (key == FreeKey && !firstFree) firstFree = slot;
        }
        if (!firstFree)
            throw IndexOutOfRangeError(fmt::format("The chunk map is full: all {0} slots are in use", capacity));
        _keys[static_cast<size_t>(*firstFree)] = coordinate;
        _values[static_cast<size_t>(*firstFree)] = std::move(value);
        if (*firstFree >= _lastIndex) _lastIndex = *firstFree + 1;
    }

    bool ContainsKey(int3 coordinate) const {
        if (coordinate == FreeKey) return false;
        for (int32_t slot = 0; slot < _lastIndex; ++slot) {
            if (_keys[static_cast<size_t>(slot)] == coordinate) return true;
        }
        return false;
    }

    void Remove(int3 coordinate) {
        _cache.reset();
        if (coordinate == FreeKey) return;
        for (int32_t slot = 0; slot < _lastIndex; ++slot) {
            if (_keys[static_cast<size_t>(slot)] != coordinate) continue;
            _values[static_cast<size_t>(slot)] = T{};
            _keys[static_cast<size_t>(slot)] = FreeKey;
            if (slot + 1 == _lastIndex) {
                while (_lastIndex > 0 && _keys[static_cast<size_t>(_lastIndex - 1)] == FreeKey) --_lastIndex;
            }
            return;
        }
    }

    void Clear() {
        for (auto& key : _keys) key = FreeKey;
        for (auto& value : _values) value = T{};
        _lastIndex = 0;
        _cache.reset();
    }

private:
    std::vector<T> _values;
    std::vector<int3> _keys;
    int32_t _lastIndex = 0;
    std::optional<int3> _cache;  // (x, slot, z) of the last hit by value
};

}  // namespace Voxels
