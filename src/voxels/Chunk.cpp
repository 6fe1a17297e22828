/*
 * Keeps a chunk's voxels as small indexes into its own palette of block variants. Blocks are
 * normally added through TryAddBlockToPallete, which reuses an existing index, and read back
 * through TryGet. Dropping entries raises the palette version, which tells holders of remembered
 * indexes to look them up again.
 */
#include "voxels/Chunk.hpp"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

// A negative length is treated as 0 and gives a chunk without voxels.
Chunk::Chunk(int3 position, int32_t length, const BlockCache* empty, uint8_t upOffset)
    : Position(position), UpOffset(upOffset), Blocks(static_cast<size_t>(std::max(length, 0))) {
    Pallete[0] = empty;
}

bool Chunk::TryGet(uint8_t voxelId, const BlockCache*& block) const {
    if (voxelId < PalleteLength) {
        block = Pallete[voxelId];
        return true;
    }
    block = nullptr;
    return false;
}

// The search starts at 1 because entry 0 is the placeholder, which frees 0 to mean "not found".
uint8_t Chunk::IndexOf(uint16_t blockId, uint8_t variant) const {
    for (uint8_t i = 1; i < PalleteLength; ++i) {
        const BlockCache* entry = Pallete[i];
        if (entry && entry->Id.Value == blockId && entry->Variant == variant) return i;
    }
    return 0;
}

// Does not look for duplicates; TryAddBlockToPallete does that first. The last index handed out is
// 254, after which the length is 255 and the next call throws.
uint8_t Chunk::AddBlockToPallete(const BlockCache& block) {
    // A byte-wide length wraps past 255, and index 255 cannot be stored in a model file.
    if (PalleteLength >= MaxPalleteLength)
        throw ChunkPalleteFullError(fmt::format(
            "Chunk ({0}, {1}, {2}) palette is full: it holds {3} block variants and cannot take '{4}'.'{5}'",
            Position.x, Position.y, Position.z, PalleteLength - 1, block.Name, block.Variant));
    const uint8_t index = PalleteLength;
    Pallete[index] = &block;
    ++PalleteLength;
    return index;
}

uint8_t Chunk::TryAddBlockToPallete(const BlockCache& block) {
    const uint8_t index = IndexOf(block.Id.Value, block.Variant);
    return index != 0 ? index : AddBlockToPallete(block);
}

// Voxels are left alone, so their old indexes no longer resolve until the palette is filled again.
void Chunk::ClearPallete() {
    std::fill(Pallete.begin() + 1, Pallete.begin() + PalleteLength, nullptr);
    PalleteLength = 1;
    ++_palleteVersion;
}

void Chunk::Clear() { std::fill(Blocks.begin(), Blocks.end(), Voxel{}); }

void Chunk::Release() {
    PalleteLength = 1;
    ++_palleteVersion;
    Position = int3{0, 0, 0};
    Clear();
}

bool Chunk::IsEmpty() const {
    return std::all_of(Blocks.begin(), Blocks.end(), [](const Voxel& v) { return v.Id == 0; });
}

bool Chunk::operator==(const Chunk& other) const {
    // Palette and voxel arrays are owned by value here, so sharing them means being the same object.
    return this == &other;
}

// Based on the address, to agree with operator==: equal chunks are the same object.
size_t Chunk::Hash() const { return std::hash<const void*>{}(this); }

}  // namespace Voxels
