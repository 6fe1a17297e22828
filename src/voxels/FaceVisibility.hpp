// What a face sees in its neighbouring cell, across chunk edges, and the two face rules.
//
// A missing neighbour chunk reads as empty, so faces on its edge are visible. Up and Down neighbours
// are never present (the world is one chunk high). Lookups read the live palette of whichever chunk
// holds the neighbour cell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "voxels/Block.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/Directions.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

struct VoxelVisibility {
    BlockId Id;
    bool IsEmpty = true;
    bool IsSolid = false;
    ETransparency Transparency = ETransparency::None;
    EDirectionFlags Solidity = EDirectionFlags::None;

    bool IsVisibleForBlock(const DirectionConst& constant) const;
    bool IsVisibleForMesh(const DirectionConst& constant, BlockId self, ETransparency transparency) const;
};

struct ChunkNeighbours {
    static constexpr EDirectionFlags IsPlus = EDirectionFlags::Forward | EDirectionFlags::Right | EDirectionFlags::Up;

    std::array<const Chunk*, 6> Chunks{};  // by Direction value; null where no chunk exists
    // The chunks beside both an x and a z neighbour, at index DiagonalIndex; null where none exists.
    std::array<const Chunk*, 4> Diagonals{};
    static constexpr size_t DiagonalIndex(int32_t dx, int32_t dz) { return (dx > 0 ? 1u : 0u) + (dz > 0 ? 2u : 0u); }

    VoxelVisibility CalculateVisibility(const Chunk& chunk, const VoxelIndexCalculator& index, int4 coordinate,
                                        const DirectionConst& direction) const;
    VoxelVisibility CalculateVisibilityForNeighbour(const VoxelIndexCalculator& index, int4 coordinate,
                                                    const DirectionConst& direction) const;
    static VoxelVisibility CalculateVisibilityForVoxel(const Chunk& chunk, Voxel voxel);
    bool TryGetNeighbour(Direction direction, const Chunk*& neighbour) const;
    static Voxel GetVoxel(const VoxelIndexCalculator& index, const Chunk& chunk, int4 center, int3 offset);
    static bool IsInChunk(EDirectionFlags offsetDirection, int4 coordinate, int32_t component);
};

struct TransparencyExtension {
    static bool GetFor(EDirectionFlags solidity, Direction direction);
    static int32_t GetFor(ETransparency transparency, Direction direction);
    static bool IsTransparent(ETransparency transparency, Direction direction);
    static std::string Bin(int32_t x);
    static std::string Bin(uint8_t x) { return Bin(static_cast<int32_t>(x)); }
};

struct DirectionEnumExtensions {
    static bool IsTransparent(EDirectionFlags transparency, Direction direction);
    static bool IsTransparent(EDirectionFlags transparency, int32_t direction);
};

}  // namespace Voxels
