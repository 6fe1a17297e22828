// Hash of an integer triple for the voxel library's sets and maps: the engine's own.
#pragma once

#include <functional>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

using Int3Hash = std::hash<int3>;

}  // namespace Voxels
