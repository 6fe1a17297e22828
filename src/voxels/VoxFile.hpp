// A voxel model file as an asset: the whole content of the file (format: docs/formats/voxel-model.md).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Voxels {

struct VoxFile {
    std::vector<uint8_t> Data;

    std::span<const uint8_t> Bytes() const { return Data; }
};

}  // namespace Voxels
