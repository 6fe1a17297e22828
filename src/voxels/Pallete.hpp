// The world palette: every drawable variant of every block definition.
//
// `Pallete` (sic) is the one spelling of this name across the voxel world: the chunk palette fields,
// the block tools and the model reader's fixed message "Can't find block in pallete: '...'" use it, so
// the type keeps it too rather than splitting one name in two.
//
// Built once on the main thread and never changed afterwards. `BlockCache` references handed out
// (to chunk palettes, lookups) stay valid for the palette's lifetime. Lookup by id scans from the start;
// lookup by name starts at the block's first variant. Nothing here allocates after construction.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/BlockCache.hpp"

namespace Voxels {

class Pallete {
public:
    Pallete(std::shared_ptr<const BlocksDatabase> database, const std::vector<Block>& blocks);
    // Chunk palettes point at these variants; a copy would leave them pointing at the original.
    Pallete(const Pallete&) = delete;
    Pallete& operator=(const Pallete&) = delete;

    const std::vector<BlockCache>& Blocks() const { return _blocks; }
    const std::unordered_map<std::string, int32_t>& CachedIndexes() const { return _cachedIndexes; }
    const BlocksDatabase& Database() const { return *_database; }

    bool Has(const std::string& blockName) const;
    // Throw KeyNotFoundError "Can't find block with id '{0}'.'{1}'" when the variant does not exist.
    const BlockCache& GetBlock(uint16_t id, uint8_t variant) const;
    const BlockCache& GetBlock(const std::string& id, uint8_t variant) const;

    // Every variant of one definition appended to `list`, as the palette made its own (the block
    // editor's preview of a definition being edited). A new name takes the next block id.
    void CreateCache(std::vector<BlockCache>& list, const Block& block) { CreateVariants(list, block); }
    // Torch variants (floor, then four wall turns); the constructor never calls it.
    void CreateTorch(std::vector<BlockCache>& list, const Block& block);

    static EDirectionFlags GetSolidity(ETransparency transparency);
    static ETransparency GetRotatedToRight(ETransparency transparency);
    static ETransparency GetRotatedToLeft(ETransparency transparency);
    static std::array<float2, 6> GetTextures(const Block& block);
    static float2 GetTextureIndex(int16_t tile);
    static FaceUv GetUv(float2 tile, float uvOffset);
    FaceUv GetUv(float2 tile) const { return GetUv(tile, _database->UvOffset); }
    static ERenderType GetTypeFromLayer(ERenderLayer layer);
    static std::array<float2, 6> RotateTextures(const std::array<float2, 6>& textures);

private:
    BlockId IdOf(const std::string& name);
    BlockCache CreateCommon(const Block& block) const;
    void CreateVariants(std::vector<BlockCache>& list, const Block& block);
    void Rotate(std::vector<BlockCache>& list, const Block& block, MeshVoxelPrefab& mesh, uint8_t firstVariant);
    BlockCache MeshVariant(const Block& block, MeshVoxelPrefab& mesh, uint8_t variant,
                           const std::array<float2, 6>& textures, ETransparency transparency, float angle) const;
    void CreateFence(std::vector<BlockCache>& list, const Block& block);

    std::shared_ptr<const BlocksDatabase> _database;
    std::vector<BlockCache> _blocks;
    std::unordered_map<std::string, int32_t> _cachedIndexes;
    std::vector<std::string> _idCache;
};

}  // namespace Voxels
