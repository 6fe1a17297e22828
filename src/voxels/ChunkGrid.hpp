// Chunk and in-chunk cell of a world cell in integer arithmetic: the chunk is the floor of the cell
// coordinate divided by the chunk size, the cell what remains (always inside the chunk). Power-of-two
// sizes (the 16 x 16 x 16 default) take shifts and masks. Within the range where a 32-bit float holds
// every integer (|coordinate| <= 2^24) this is the float rule of GetChunkCoordinatesFromPosition; beyond
// it the float rule rounds and this one stays exact.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

class ChunkGrid {
public:
    // Sizes are at least 1 (the index calculator has checked them).
    explicit ChunkGrid(int3 size) : _size(size) {
        for (int axis = 0; axis < 3; ++axis) {
            const auto extent = static_cast<uint32_t>(size[axis]);
            _shift[static_cast<size_t>(axis)] = std::has_single_bit(extent) ? std::countr_zero(extent) : -1;
        }
        _powerOfTwo = _shift[0] >= 0 && _shift[1] >= 0 && _shift[2] >= 0;
    }

    int3 ChunkOf(int3 world) const {
        if (_powerOfTwo) return int3{world.x >> _shift[0], world.y >> _shift[1], world.z >> _shift[2]};
        return int3{FloorDivide(world.x, _size.x), FloorDivide(world.y, _size.y), FloorDivide(world.z, _size.z)};
    }

    int3 CellOf(int3 world) const {
        if (_powerOfTwo) return int3{world.x & (_size.x - 1), world.y & (_size.y - 1), world.z & (_size.z - 1)};
        return int3{FloorModulo(world.x, _size.x), FloorModulo(world.y, _size.y), FloorModulo(world.z, _size.z)};
    }

    static int32_t FloorDivide(int32_t value, int32_t size) {
        const int32_t quotient = value / size;
        return (value % size != 0 && value < 0) ? quotient - 1 : quotient;
    }

    static int32_t FloorModulo(int32_t value, int32_t size) {
        const int32_t remainder = value % size;
        return remainder < 0 ? remainder + size : remainder;
    }

private:
    int3 _size;
    std::array<int32_t, 3> _shift{};
    bool _powerOfTwo = false;
};

}  // namespace Voxels
