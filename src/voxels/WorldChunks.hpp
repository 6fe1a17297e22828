// Finding a live chunk through the world's public reads (the chunk map itself is the world's own).
#pragma once

#include <cstdint>

#include "voxels/VoxelWorld.hpp"

namespace Voxels {

// The chunk of the column of chunk coordinate c (x, z; the world is one chunk high), or null.
inline Chunk* FindColumnChunk(VoxelWorld& world, int3 c) {
    const int3 size = world.Index().Size;
    const int64_t x = static_cast<int64_t>(c.x) * size.x, z = static_cast<int64_t>(c.z) * size.z;
    if (x < INT32_MIN || x > INT32_MAX || z < INT32_MIN || z > INT32_MAX) return nullptr;
    Voxel voxel;
    Chunk* chunk = nullptr;
    if (!world.TryGetVoxel(int3{static_cast<int32_t>(x), 0, static_cast<int32_t>(z)}, voxel, chunk)) return nullptr;
    return chunk;
}

}  // namespace Voxels
