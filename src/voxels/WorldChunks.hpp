// Finding a live chunk through the world's public lookups.
#pragma once

#include "voxels/VoxelWorld.hpp"

namespace Voxels {

// The chunk of the column of chunk coordinate c (x, z; the world is one chunk high), or null.
inline Chunk* FindColumnChunk(VoxelWorld& world, int3 c) {
    Chunk* chunk = nullptr;
    return world.TryGetChunk(c, chunk) ? chunk : nullptr;
}

}  // namespace Voxels
