/*
 * Expands block definitions into the list of variants that lookups and drawing use. The
 * constructor passes each definition to a switch on its mesh kind, which appends one or more
 * entries under a shared block id, and then indexes the finished list by name. A turned variant
 * needs its mesh angle, side textures and transparency mask turned by the same amount, as solidity
 * is worked out from the turned mask. Lookups return references into the list, which is not
 * altered after construction.
 */
#include "voxels/Pallete.hpp"

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

// One sixteenth: the atlas is 16 tiles wide, matching the 16 in GetTextureIndex.
constexpr float TileSize = 0.0625f;

// Positions in the face order Back, Down, Forward, Left, Right, Up.
constexpr int BackFace = 0, ForwardFace = 2, LeftFace = 3, RightFace = 4;

// One bit per eighth of the cell: bits 0 to 3 are the upper layer, bits 4 to 7 the lower.
uint8_t Bits(ETransparency t) { return static_cast<uint8_t>(t); }

std::vector<float2> ToVector(const std::array<float2, 6>& textures) { return {textures.begin(), textures.end()}; }

}  // namespace

BlockJobCache BlockJobCache::Create(const BlockCache& block) {
    BlockJobCache copy;
    copy.Id = block.Id;
    copy.Variant = block.Variant;
    // Points into the source entry, so that entry must neither move nor die while the job copy is
    // in use.
    copy.Mesh = &block.Mesh;
    copy.Uv = GetUv(block);
    copy.MeshType = block.MeshType;
    copy.RenderType = block.RenderType;
    copy.Transparency = block.Transparency;
    return copy;
}

// Lays the faces end to end, four corners each, so corner c of face f sits at f * 4 + c. Mesh
// variants leave Uv unfilled and give an empty list.
std::vector<float2> BlockJobCache::GetUv(const BlockCache& block) {
    std::vector<float2> flat;
    flat.reserve(block.Uv.size() * 4);
    for (const auto& face : block.Uv) flat.insert(flat.end(), face.begin(), face.end());
    return flat;
}

Pallete::Pallete(std::shared_ptr<const BlocksDatabase> database, const std::vector<Block>& blocks)
    : _database(std::move(database)) {
    if (!_database) throw VoxelError("A palette needs a blocks database");
    // Only a starting guess: a turned mesh adds 4 entries and a fence 16. The list may still move
    // while it grows, so no reference into it may be kept before the constructor ends.
    _blocks.reserve(blocks.size() * 2);
    _cachedIndexes.reserve(blocks.size());
    for (const auto& block : blocks) CreateVariants(_blocks, block);
    // emplace keeps the first index stored for a name, which is what lets GetBlock start its scan
    // there.
    for (size_t i = 0; i < _blocks.size(); ++i) _cachedIndexes.emplace(_blocks[i].Name, static_cast<int32_t>(i));
}

bool Pallete::Has(const std::string& blockName) const { return _cachedIndexes.contains(blockName); }

const BlockCache& Pallete::GetBlock(uint16_t id, uint8_t variant) const {
    for (const auto& block : _blocks) {
        if (block.Id.Value == id && block.Variant == variant) return block;
    }
    throw KeyNotFoundError(fmt::format("Can't find block with id '{0}'.'{1}'", id, variant));
}

const BlockCache& Pallete::GetBlock(const std::string& id, uint8_t variant) const {
    auto cached = _cachedIndexes.find(id);
    size_t start = cached == _cachedIndexes.end() ? 0 : static_cast<size_t>(cached->second);
    for (size_t i = start; i < _blocks.size(); ++i) {
        // Compares the Variant field instead of adding it to the start, because entries are not in
        // number order: a fence lists 0, 15, 5, 10 first.
        if (_blocks[i].Variant == variant && _blocks[i].Name == id) return _blocks[i];
    }
    throw KeyNotFoundError(fmt::format("Can't find block with id '{0}'.'{1}'", id, variant));
}

// An id is the name's position plus one, so a repeated name gets the same id again and 0 is not
// handed out. Calls through CreateCache register new names here too, though _blocks stays as it
// was.
BlockId Pallete::IdOf(const std::string& name) {
    for (size_t i = 0; i < _idCache.size(); ++i) {
        if (_idCache[i] == name) return BlockId{static_cast<uint16_t>(i + 1)};
    }
    // Ids are 16-bit; a 65536th name would wrap onto id 0 (empty).
    if (_idCache.size() >= 65535) throw VoxelError("A palette holds at most 65535 block names");
    _idCache.push_back(name);
    return BlockId{static_cast<uint16_t>(_idCache.size())};
}

// Fills what all variants of a definition share. Id, textures, transparency, solidity and geometry
// are left to the caller.
BlockCache Pallete::CreateCommon(const Block& block) const {
    BlockCache cache;
    cache.Name = block.Id;
    cache.MeshType = block.Mesh;
    cache.RenderType = GetTypeFromLayer(block.Layer);
    cache.Luminocity = block.Luminocity;
    cache.AllowRandomTexture = EDirectionFlags::None;
    return cache;
}

void Pallete::CreateVariants(std::vector<BlockCache>& list, const Block& block) {
    switch (block.Mesh) {
        // Adds no entry and takes no id, so Has answers false for such a name.
        case EBlockMesh::Empty:
            return;
        case EBlockMesh::Block: {
            BlockCache cache = CreateCommon(block);
            cache.Textures = GetTextures(block);
            cache.Uv.reserve(6);
            // Full cubes carry per-face coordinates here, while the other kinds hand their tiles
            // to the mesh prefab.
            for (const auto& tile : cache.Textures) cache.Uv.push_back(GetUv(tile));
            cache.Transparency = ETransparency::None;
            cache.Solidity = EDirectionFlags::All;
            cache.Id = IdOf(block.Id);
            list.push_back(std::move(cache));
            return;
        }
        case EBlockMesh::Mesh: {
            // The cast gives null for a null pointer as well as for another prefab type, so one
            // check covers both.
            auto shape = std::dynamic_pointer_cast<MeshVoxelPrefab>(_database->GetMesh(block.Prefab));
            if (!shape) throw InvalidCastError("Mesh with id " + block.Prefab + " should be 'MeshVoxelPrefab' type!");
            Rotate(list, block, *shape, 0);
            return;
        }
        case EBlockMesh::Fence:
            CreateFence(list, block);
            return;
        default:
            throw ArgumentOutOfRangeError("block.Mesh", std::to_string(static_cast<int32_t>(block.Mesh)));
    }
}

// Textures and transparency must arrive already turned to suit the angle; only the mesh is turned
// here. The caller still has to set Id.
BlockCache Pallete::MeshVariant(const Block& block, MeshVoxelPrefab& mesh, uint8_t variant,
                                const std::array<float2, 6>& textures, ETransparency transparency, float angle) const {
    BlockCache cache = CreateCommon(block);
    cache.Variant = variant;
    cache.Textures = textures;
    cache.Transparency = transparency;
    cache.Solidity = GetSolidity(transparency);
    cache.Mesh = mesh.CreateTriangles(ToVector(textures), angle);
    return cache;
}

// Appends four variants numbered from firstVariant, at 0, 90, 180 and 270 degrees.
void Pallete::Rotate(std::vector<BlockCache>& list, const Block& block, MeshVoxelPrefab& mesh, uint8_t firstVariant) {
    const BlockId id = IdOf(block.Id);
    auto textures = GetTextures(block);
    auto transparency = static_cast<ETransparency>(block.Transparency);
    for (int turn = 0; turn < 4; ++turn) {
        // Textures and mask advance one quarter turn per pass from their last state, whereas the
        // mesh is built afresh from the prefab at the full angle.
        if (turn > 0) {
            textures = RotateTextures(textures);
            transparency = GetRotatedToRight(transparency);
        }
        BlockCache cache = MeshVariant(block, mesh, static_cast<uint8_t>(firstVariant + turn), textures, transparency,
                                       90.0f * static_cast<float>(turn));
        cache.Id = id;
        list.push_back(std::move(cache));
    }
}

// Appends 16 variants whose numbers are four-bit masks of the joined sides. Bit 1 is Forward, and
// a right turn moves each bit up one place, with 8 wrapping to 1: a corner goes 3, 6, 12, 9.
void Pallete::CreateFence(std::vector<BlockCache>& list, const Block& block) {
    auto fence = std::dynamic_pointer_cast<FenceMeshPrefab>(_database->GetMesh(block.Prefab));
    if (!fence) throw InvalidCastError("Mesh with id " + block.Prefab + " should be 'FenceMeshPrefab' type!");
    // Checked before an id is taken or anything is appended, so a missing part leaves the list as
    // it was.
    for (const auto* part :
         {&fence->Single, &fence->Center, &fence->Straight, &fence->End, &fence->Corner, &fence->Triangle}) {
        if (!*part) throw VoxelError("Fence mesh '" + fence->Name() + "' lacks one of its parts");
    }
    const BlockId id = IdOf(block.Id);
    const auto textures = GetTextures(block);
    const auto transparency = static_cast<ETransparency>(block.Transparency);
    auto add = [&](BlockCache cache) {
        cache.Id = id;
        list.push_back(std::move(cache));
    };
    add(MeshVariant(block, *fence->Single, 0, textures, transparency, 0.0f));
    add(MeshVariant(block, *fence->Center, 15, textures, transparency, 0.0f));
    add(MeshVariant(block, *fence->Straight, 5, textures, transparency, 0.0f));
    // A straight piece looks to the same neighbours after half a turn, so 5 and 10 are enough and
    // Rotate's four variants are not needed.
    add(MeshVariant(block, *fence->Straight, 10, RotateTextures(textures), GetRotatedToRight(transparency), 90.0f));

    // Parts authored for the Forward neighbour, turned onto every neighbourhood and renumbered.
    struct Turned {
        MeshVoxelPrefab* Part;
        uint8_t First;
        std::array<uint8_t, 4> Numbers;
    };
    const Turned turned[] = {{fence->End.get(), 1, {1, 2, 4, 8}},
                             {fence->Corner.get(), 3, {3, 6, 12, 9}},
                             {fence->Triangle.get(), 7, {7, 14, 13, 11}}};
    for (const auto& entry : turned) {
        // A list of its own, because Rotate numbers in sequence: the end piece comes back as 1, 2,
        // 3, 4 and is renumbered 1, 2, 4, 8 before joining the result. Rotate finds the name
        // already registered, so the id matches the parts added above.
        std::vector<BlockCache> rotated;
        Rotate(rotated, block, *entry.Part, entry.First);
        for (size_t i = 0; i < rotated.size(); ++i) {
            rotated[i].Variant = entry.Numbers[i];
            list.push_back(std::move(rotated[i]));
        }
    }
}

void Pallete::CreateTorch(std::vector<BlockCache>& list, const Block& block) {
    auto torch = std::dynamic_pointer_cast<TorchMeshPrefab>(_database->GetMesh(block.Prefab));
    if (!torch) throw InvalidCastError("Mesh with id " + block.Prefab + " should be 'TorchMeshPrefab' type!");
    if (!torch->Floor || !torch->Wall) throw VoxelError("Torch mesh '" + torch->Name() + "' lacks one of its parts");
    BlockCache floor = CreateCommon(block);
    floor.Id = IdOf(block.Id);
    floor.Textures = GetTextures(block);
    floor.Transparency = static_cast<ETransparency>(block.Transparency);
    floor.Solidity = GetSolidity(floor.Transparency);
    floor.Mesh = torch->Floor->CreateTrianglesWithDefaultTexture(0.0f);
    list.push_back(std::move(floor));
    // Wall turns take variants 1 to 4 and share the floor's id, since the name is registered by
    // now.
    Rotate(list, block, *torch->Wall, 1);
}

// A side counts as solid only when all four of its eighths are filled. Mask 0x3F gives Up and
// Forward: it contains 0x0F and 0x33, but lacks bits 6 and 7, which the other four sides need.
EDirectionFlags Pallete::GetSolidity(ETransparency transparency) {
    const uint8_t mask = Bits(transparency);
    auto covered = [mask](uint8_t side) { return (mask & side) == side; };
    uint8_t flags = 0;
    if (covered(0x0F)) flags |= static_cast<uint8_t>(EDirectionFlags::Up);
    if (covered(0xF0)) flags |= static_cast<uint8_t>(EDirectionFlags::Down);
    if (covered(0x33)) flags |= static_cast<uint8_t>(EDirectionFlags::Forward);
    if (covered(0xCC)) flags |= static_cast<uint8_t>(EDirectionFlags::Back);
    if (covered(0xAA)) flags |= static_cast<uint8_t>(EDirectionFlags::Right);
    if (covered(0x55)) flags |= static_cast<uint8_t>(EDirectionFlags::Left);
    return static_cast<EDirectionFlags>(flags);
}

namespace {

// Within one layer (bits 0..3): ForwardLeft 1, ForwardRight 2, BackwardLeft 4, BackwardRight 8.
uint8_t TurnLayerRight(uint8_t layer) {
    // Built up from zero, so bits already moved are not moved twice. Both forward bits, 3, become
    // both right bits, 10.
    uint8_t result = 0;
    if (layer & 4) result |= 1;  // new ForwardLeft = old BackwardLeft
    if (layer & 1) result |= 2;  // new ForwardRight = old ForwardLeft
    if (layer & 2) result |= 8;  // new BackwardRight = old ForwardRight
    if (layer & 8) result |= 4;  // new BackwardLeft = old BackwardRight
    return result;
}

// The inverse of TurnLayerRight: 10 goes back to 3.
uint8_t TurnLayerLeft(uint8_t layer) {
    uint8_t result = 0;
    if (layer & 1) result |= 4;
    if (layer & 2) result |= 1;
    if (layer & 8) result |= 2;
    if (layer & 4) result |= 8;
    return result;
}

}  // namespace

ETransparency Pallete::GetRotatedToRight(ETransparency transparency) {
    const uint8_t mask = Bits(transparency);
    // A turn about the vertical axis keeps each eighth in its layer, so the two halves turn
    // separately. 0x33, the forward side, becomes 0xAA, the right side.
    return static_cast<ETransparency>(TurnLayerRight(mask & 0x0F) | (TurnLayerRight(mask >> 4) << 4));
}

ETransparency Pallete::GetRotatedToLeft(ETransparency transparency) {
    const uint8_t mask = Bits(transparency);
    return static_cast<ETransparency>(TurnLayerLeft(mask & 0x0F) | (TurnLayerLeft(mask >> 4) << 4));
}

// Moves tiles Forward to Right to Back to Left, the same way round as GetRotatedToRight; Up and
// Down keep theirs. Reads come from the untouched input, as turning in place would overwrite tiles
// still to be moved.
std::array<float2, 6> Pallete::RotateTextures(const std::array<float2, 6>& textures) {
    auto turned = textures;
    turned[RightFace] = textures[ForwardFace];
    turned[BackFace] = textures[RightFace];
    turned[LeftFace] = textures[BackFace];
    turned[ForwardFace] = textures[LeftFace];
    return turned;
}

// Uses the first six entries, in the face order given at the top, and ignores further ones.
std::array<float2, 6> Pallete::GetTextures(const Block& block) {
    if (block.Textures.size() < 6)
        throw IndexOutOfRangeError(
            fmt::format("Block '{0}' has {1} textures, six are needed", block.Id, block.Textures.size()));
    std::array<float2, 6> tiles{};
    for (size_t i = 0; i < 6; ++i) tiles[i] = GetTextureIndex(block.Textures[i]);
    return tiles;
}

// Gives column and row in whole tiles, not texture coordinates: tile 37 is (5, 2).
float2 Pallete::GetTextureIndex(int16_t tile) {
    // C-style truncating remainder and quotient, as the atlas numbering expects.
    return float2{static_cast<float>(tile % 16), static_cast<float>(tile / 16)};
}

// Corners run from high x, low y to high x, high y, then low x, high y and low x, low y, each
// pulled inwards by uvOffset. Tile (5, 2) with no offset spans x 0.3125 to 0.375 and y 0.125 to
// 0.1875.
FaceUv Pallete::GetUv(float2 tile, float uvOffset) {
    const float d = uvOffset;
    const float s = TileSize;
    const float x0 = tile.x * s;
    const float y0 = tile.y * s;
    return FaceUv{float2{x0 + s - d, y0 + d}, float2{x0 + s - d, y0 + s - d}, float2{x0 + d, y0 + s - d},
                  float2{x0 + d, y0 + d}};
}

ERenderType Pallete::GetTypeFromLayer(ERenderLayer layer) {
    switch (layer) {
        case ERenderLayer::Solid:
            return ERenderType::Solid;
        case ERenderLayer::Grass:
            return ERenderType::Cutout;
        case ERenderLayer::Water:
            return ERenderType::Translucent;
        case ERenderLayer::Translucent:
            return ERenderType::Translucent;
    }
    // Reached by a value without a case above, so a new layer needs its own case or its blocks
    // fail to build.
    throw ArgumentOutOfRangeError("type", std::to_string(static_cast<int32_t>(layer)));
}

}  // namespace Voxels
