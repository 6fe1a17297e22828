// A general map from integer triples to values; keys compare on all three components.
// Backed by a hash map: order of enumeration is the map's own, lookups are O(1) on average.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include <fmt/format.h>

#include "voxels/Int3Hash.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelMath.hpp"

namespace Voxels {

template <typename T>
class Int3Dictionary {
public:
    explicit Int3Dictionary(int32_t maximum) { _values.reserve(static_cast<size_t>(maximum < 0 ? 0 : maximum)); }

    // Throws KeyNotFoundError for a missing key.
    const T& operator[](int3 coordinate) const {
        auto found = _values.find(coordinate);
        if (found == _values.end())
            throw KeyNotFoundError(fmt::format("The given key 'int3({0}, {1}, {2})' was not present in the dictionary.",
                                               coordinate.x, coordinate.y, coordinate.z));
        return found->second;
    }
    void Set(int3 coordinate, T value) { _values.insert_or_assign(coordinate, std::move(value)); }
    bool ContainsKey(int3 coordinate) const { return _values.contains(coordinate); }
    bool TryGetValue(int3 coordinate, T& value) const {
        auto found = _values.find(coordinate);
        value = found == _values.end() ? T{} : found->second;
        return found != _values.end();
    }
    void Remove(int3 coordinate) { _values.erase(coordinate); }
    void Clear() { _values.clear(); }
    size_t Count() const { return _values.size(); }

    auto begin() const { return _values.begin(); }
    auto end() const { return _values.end(); }

private:
    std::unordered_map<int3, T, Int3Hash> _values;
};

}  // namespace Voxels
