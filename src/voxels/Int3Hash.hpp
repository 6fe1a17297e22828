// Hash of an integer triple for the voxel library's sets and maps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

struct Int3Hash {
    size_t operator()(const int3& v) const noexcept {
        uint64_t h = static_cast<uint32_t>(v.x);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(v.y);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(v.z);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

}  // namespace Voxels
