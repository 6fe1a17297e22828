#include "voxels/VoxelIndexCalculator.hpp"

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

VoxelIndexCalculator::VoxelIndexCalculator(int3 size) : Size(size) {
    // Chunk sizes travel as bytes in model files; 255^3 fits comfortably in 32 bits.
    if (size.x < 1 || size.y < 1 || size.z < 1 || size.x > 255 || size.y > 255 || size.z > 255)
        throw ArgumentOutOfRangeError("size", fmt::format("int3({0}, {1}, {2})", size.x, size.y, size.z));
    Step = int3{size.y * size.z, size.z, 1};
    Volume = size.x * size.y * size.z;
}

std::string VoxelIndexCalculator::ToString() const { return fmt::format("VIC[{0},{1},{2}]", Size.x, Size.y, Size.z); }

}  // namespace Voxels
