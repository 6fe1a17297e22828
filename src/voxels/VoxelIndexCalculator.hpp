// Linear index of a cell inside a chunk and back: index = z + x * (Size.y * Size.z) + y * Size.z.
// No bounds checks; callers keep coordinates inside Size.
#pragma once

#include <string>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

class IVoxelIndexCalculator {
public:
    virtual ~IVoxelIndexCalculator() = default;
    virtual int32_t GetIndexFromPosition(int3 position) const = 0;
    virtual int32_t GetIndexFromPosition(int32_t x, int32_t y, int32_t z) const = 0;
    virtual int4 GetPositionFromIndex(int32_t index) const = 0;
};

class VoxelIndexCalculator final : public IVoxelIndexCalculator {
public:
    // Throws ArgumentOutOfRangeError for a size component below 1 or above 255 (the model file stores sizes as bytes).
    explicit VoxelIndexCalculator(int3 size);

    int32_t Volume = 0;
    int3 Size;
    int3 Step;

    int32_t GetIndexFromPosition(int3 p) const override { return p.z + p.x * Step.x + p.y * Step.y; }
    int32_t GetIndexFromPosition(int32_t x, int32_t y, int32_t z) const override { return z + x * Step.x + y * Step.y; }
    int4 GetPositionFromIndex(int32_t index) const override {
        return int4{index / Step.x, (index / Size.z) % Size.y, index - Size.z * (index / Size.z), index};
    }
    std::string ToString() const;
};

}  // namespace Voxels
