// A fixed box of voxels with a local palette of block variants.
//
// Entry 0 of the palette is a placeholder never drawn (voxel Id 0 is empty); entries 1..PalleteLength-1
// are the variants in use, at most 254 of them so that every index fits a model file's run byte.
// Palette entries point into the world palette, which outlives every chunk.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "voxels/BlockCache.hpp"
#include "voxels/Voxel.hpp"
#include "voxels/VoxelMath.hpp"

namespace Voxels {

class Chunk {
public:
    static constexpr uint8_t MaxPalleteLength = 255;  // entry 0 plus 254 variants

    Chunk(int3 position, int32_t length, const BlockCache* empty, uint8_t upOffset);

    int3 Position;
    uint8_t UpOffset = 0;
    std::array<const BlockCache*, 256> Pallete{};
    uint8_t PalleteLength = 1;
    std::vector<Voxel> Blocks;

    bool TryGet(uint8_t voxelId, const BlockCache*& block) const;
    const BlockCache* GetBlock(uint8_t voxelId) const { return Pallete[voxelId]; }
    uint8_t IndexOf(uint16_t blockId, uint8_t variant) const;
    // Throw ChunkPalleteFullError, leaving the palette unchanged, when 254 variants are already in use.
    uint8_t AddBlockToPallete(const BlockCache& block);
    uint8_t TryAddBlockToPallete(const BlockCache& block);
    void ClearPallete();
    void Clear();
    // Palette length 1, position (0, 0, 0), voxels cleared. UpOffset and the entries past 0 stay as they
    // were (unreachable with length 1): whoever takes the chunk from the pool sets its own UpOffset.
    void Release();
    bool IsEmpty() const;

    // Changes whenever entries in use may be dropped (ClearPallete, Release); between changes the
    // palette only grows at its end, so an index found by IndexOf stays the first match.
    uint32_t PalleteVersion() const { return _palleteVersion; }

    // Same object, or the same palette and voxel storage with equal length.
    bool operator==(const Chunk& other) const;
    size_t Hash() const;

private:
    uint32_t _palleteVersion = 0;
};

}  // namespace Voxels
