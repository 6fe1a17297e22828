/*
 * Appends the geometry of single voxels to a chunk's mesh buffers, either as unit quads for full
 * blocks or as prepared shape faces for mesh blocks. ReadNeighbour fetches the cell beyond a face,
 * and a visibility rule then decides from that neighbour's cached block data whether the face
 * shows. The two full-block drawers split this in two: BakeVisibility stores the result as flag
 * bits in the voxel, and Draw trusts those bits, so baking has to come first. The mesh-block
 * drawer tests the neighbours again while drawing. Each quad adds its four vertices before its
 * indices, because the indices are counted back from the end of the vertex buffer.
 */
#include "voxels/VoxelMeshDrawers.hpp"

#include "platform/core/Random.hpp"
#include "voxels/AmbientOcclusion.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelJobMeshDrawers.hpp"
#include "voxels/WorldChunks.hpp"

namespace Voxels {

namespace {

// Table positions that full blocks bake and draw. Positions 1 and 2 are absent, so their flags
// stay clear in the baked byte and no quad is made for them.
constexpr std::array<int32_t, 4> SolidPositions{0, 3, 4, 5};
constexpr Color32 White{255, 255, 255, 255};

// Keeps the low 16 bits: 65535 stays as it is and 65536 becomes 0. The cast to unsigned makes this
// well defined for negative input too.
int32_t Wrap16(int32_t index) { return static_cast<int32_t>(static_cast<uint32_t>(index) & 0xFFFFu); }

// Picks the buffer by render type: Solid blocks go to the solid mesh, and every other type shares
// the Grasslike one.
MeshData& Target(ChunkMesh& chunkMesh, const BlockCache& block) {
    return block.RenderType == ERenderType::Solid ? chunkMesh.Solid : chunkMesh.Grasslike;
}

// Looks the id up in the given chunk's own palette. A null chunk and an unknown id both give null,
// which the visibility rules read as "nothing hides the face" and AddFaceUv turns into an error.
const BlockCache* Entry(const Chunk* chunk, uint8_t id) {
    const BlockCache* block = nullptr;
    if (!chunk || !chunk->TryGet(id, block)) return nullptr;
    return block;
}

// A neighbour hides the face only if it has an entry, renders as Solid and is solid on the side
// turned back towards the face, which is why InvertedId is asked for rather than Id.
bool SolidRule(const BlockCache* neighbour, const DirectionConst& constant) {
    if (!neighbour || neighbour->RenderType != ERenderType::Solid) return true;
    return !TransparencyExtension::GetFor(neighbour->Solidity, constant.InvertedId);
}

float3 NormalOf(const DirectionConst& d) {
    return float3{static_cast<float>(d.Vector.x), static_cast<float>(d.Vector.y), static_cast<float>(d.Vector.z)};
}

// Searches the direction table for the id, since textures and shape sides are indexed by table
// position and not by the Direction value.
int32_t PositionOf(Direction direction) {
    for (int32_t p = 0; p < 6; ++p)
        if (VoxelsConstants::DirectionConsts[static_cast<size_t>(p)].Id == direction) return p;
    throw ArgumentOutOfRangeError("direction", std::to_string(static_cast<int32_t>(direction)));
}

const FaceUv& SideUv(const BlockCache& cache, int32_t side) {
    // The negative test comes first because the cast to size_t would otherwise turn -1 into a huge
    // index; the error then names the block whose texture data is too short.
    if (side < 0 || static_cast<size_t>(side) >= cache.Uv.size())
        throw IndexOutOfRangeError("Block '" + cache.Name + "' has no texture coordinates for side " +
                                   std::to_string(side));
    return cache.Uv[static_cast<size_t>(side)];
}

// Offsets are negative because the quad's vertices are already counted. With 8 vertices after the
// second quad, {-4, -3, -2, -4, -2, -1} gives 4, 5, 6, 4, 6, 7. Calling this before the vertices
// are added would point at the previous quad.
void AppendQuadIndices(MeshData& mesh, std::array<int32_t, 6>& cache, std::array<int32_t, 6> offsets) {
    const int32_t n = mesh.VerticesCountCache;
    for (size_t i = 0; i < 6; ++i) cache[i] = Wrap16(n + offsets[i]);
    mesh.Triangles.insert(mesh.Triangles.end(), cache.begin(), cache.end());
}

}  // namespace

NeighbourCell ReadNeighbour(VoxelWorld& world, const Chunk& chunk, int4 index, const DirectionConst& direction) {
    const int3 d = direction.Vector;
    const int32_t y = index.y + d.y;
    NeighbourCell cell;
    // The world is one chunk high: nothing lies above or below it (a world read there would wrap
    // around to the column's own cells).
    if (y < 0 || y >= world.Index().Size.y) {
        // The linear index is -1 because no cell exists there. The chunk position stays that of
        // the current chunk, and Holder is left at its default.
        cell.Reference = VoxelReference{Voxel{}, int4{index.x + d.x, y, index.z + d.z, -1}, chunk.Position};
        return cell;
    }
    cell.Reference = world.GetVoxelFromChunkCoordinates(chunk, index.x + d.x, y, index.z + d.z);
    // The chunk lookup is needed only when the step crossed a chunk border; inside the chunk the
    // caller's own chunk is the holder. The holder matters because a voxel id has meaning only in
    // its chunk's palette.
    cell.Holder =
        cell.Reference.ChunkPosition == chunk.Position ? &chunk : FindColumnChunk(world, cell.Reference.ChunkPosition);
    return cell;
}

bool GenericVoxelMeshDrawer::IsVisible(const Chunk* chunk, Voxel neighbour, const DirectionConst& constant,
                                       const BlockCache& blockData) {
    if (neighbour.Id == 0) return true;
    const BlockCache* n = Entry(chunk, neighbour.Id);
    if (!n || n->RenderType != ERenderType::Solid) return true;
    // With Transparency None the neighbour hides the face only when it is the same block. The ids
    // compared come from the cache entries, not from the voxels.
    if (n->Transparency == ETransparency::None) return !(n->Id == blockData.Id);
    const int32_t own = TransparencyExtension::GetFor(blockData.Transparency, constant.Id);
    const int32_t facing = TransparencyExtension::GetFor(n->Transparency, constant.InvertedId);
    // Shows the face when its own side has a bit that the facing side lacks: own 1 and facing 0
    // give 1, while own 1 and facing 1 give 0. The mask keeps the complement within one byte.
    return (own & (~facing & 0xFF)) != 0;
}

void GenericVoxelMeshDrawer::Draw(VoxelWorld& world, Chunk& chunk, Voxel&, const BlockCache& blockData,
                                  ChunkMesh& chunkMesh, int4 index) {
    MeshData& mesh = Target(chunkMesh, blockData);
    bool drawn = false;
    // Position 1 is skipped here although BakeVisibility covers all six, so a block open only on
    // that side adds nothing, not even its detached parts. The voxel's baked byte is not read.
    for (const int32_t p : {0, 2, 3, 4, 5}) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        const NeighbourCell n = ReadNeighbour(world, chunk, index, d);
        if (!IsVisible(n.Holder, n.Reference.Voxel, d, blockData)) continue;
        GenericVoxelJobMeshDrawer::AppendFace(blockData.Mesh.Sides[static_cast<size_t>(p)], mesh, index);
        drawn = true;
    }
    // Detached parts belong to no side, so they are appended once after the loop, and a block
    // hidden on all drawn sides leaves them out.
    if (drawn) AddDetached(blockData.Mesh, mesh, index, 0);
}

void GenericVoxelMeshDrawer::BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData,
                                            int4 index) {
    uint8_t visibility = 0;
    for (const DirectionConst& d : VoxelsConstants::DirectionConsts) {
        const NeighbourCell n = ReadNeighbour(world, chunk, index, d);
        if (IsVisible(n.Holder, n.Reference.Voxel, d, blockData)) visibility |= static_cast<uint8_t>(d.Flag);
    }
    voxel.Visibility = visibility;
}

void GenericVoxelMeshDrawer::AddDetached(const MeshPrefab& geometry, MeshData& mesh, int4 index, uint8_t) {
    for (const FaceMesh& face : geometry.Detached)
        if (!face.Vertices.empty()) GenericVoxelJobMeshDrawer::AppendFace(face, mesh, index);
}

bool SolidVoxelNoAoMeshDrawer::IsVisible(VoxelWorld& world, const Chunk& current, const VoxelReference& neighbour,
                                         const DirectionConst& constant) {
    if (neighbour.Voxel.Id == 0) return true;
    // The neighbour's id must be resolved in the chunk that holds it, so a neighbour across the
    // border needs a lookup by its chunk position.
    const Chunk* holder =
        neighbour.ChunkPosition == current.Position ? &current : FindColumnChunk(world, neighbour.ChunkPosition);
    return SolidRule(Entry(holder, neighbour.Voxel.Id), constant);
}

void SolidVoxelNoAoMeshDrawer::BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache&,
                                              int4 index) {
    uint8_t visibility = 0;
    for (const int32_t p : SolidPositions) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        if (IsVisible(world, chunk, ReadNeighbour(world, chunk, index, d).Reference, d))
            visibility |= static_cast<uint8_t>(d.Flag);
    }
    // Replaces the whole byte instead of adding to it, so flags from an earlier bake cannot
    // survive a changed neighbour.
    voxel.Visibility = visibility;
}

void SolidVoxelNoAoMeshDrawer::Draw(VoxelWorld&, Chunk&, Voxel& voxel, const BlockCache& blockData,
                                    ChunkMesh& chunkMesh, int4 index) {
    MeshData& mesh = Target(chunkMesh, blockData);
    for (const int32_t p : SolidPositions) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        // Relies on the last BakeVisibility: if a neighbour changes without a new bake, the old
        // set of faces is drawn.
        if ((voxel.Visibility & static_cast<uint8_t>(d.Flag)) == 0) continue;
        AddFaceVertices(mesh, d.Id, index);
        // Normals keep the vertex arrays parallel when a preview mixes these faces with mesh blocks.
        mesh.Normals.insert(mesh.Normals.end(), 4, NormalOf(d));
        AddFaceUv(blockData, mesh, p);
        AddFaceTriangles(mesh);
        AddFaceColors(mesh);
    }
}

void SolidVoxelNoAoMeshDrawer::AddFaceVertices(MeshData& mesh, Direction direction, int4 index) {
    _verticesFaceCache = FaceCorners(direction, index);
    mesh.Vertices.insert(mesh.Vertices.end(), _verticesFaceCache.begin(), _verticesFaceCache.end());
    // The count is kept by hand and must grow together with Vertices, since AppendQuadIndices
    // reads it and not the vector's size.
    mesh.VerticesCountCache += 4;
}

void SolidVoxelNoAoMeshDrawer::AddFaceUv(const BlockCache& cache, MeshData& mesh, int32_t side) {
    const FaceUv& uv = SideUv(cache, side);
    mesh.Uv.insert(mesh.Uv.end(), uv.begin(), uv.end());
}

void SolidVoxelNoAoMeshDrawer::AddFaceTriangles(MeshData& mesh) {
    AppendQuadIndices(mesh, _trianglesFaceCache, {-4, -3, -2, -4, -2, -1});
}

void SolidVoxelNoAoMeshDrawer::AddFaceColors(MeshData& mesh) {
    mesh.Colors.insert(mesh.Colors.end(), _faceColors.begin(), _faceColors.end());
}

SolidVoxelMeshDrawer::SolidVoxelMeshDrawer() { AmbientOcclusion::Generate(); }

const std::array<Color32, 48>& SolidVoxelMeshDrawer::Colors() {
    // Built once, on the first call; C++ makes the initialisation of a local static thread-safe.
    static const std::array<Color32, 48> colors = [] {
        std::array<Color32, 48> table{};
        for (size_t i = 0; i < 48; ++i) {
            // A ramp with flat ends: entries 0 to 15 are black, 16 to 31 climb in steps of 16, and
            // 32 to 47 are white. Entry 20 gives 16 * 4 = 64 and entry 31 gives 240, so the value
            // always fits a byte.
            const auto grey = static_cast<uint8_t>(i < 16 ? 0 : i < 32 ? 16 * (i - 16) : 255);
            table[i] = Color32{grey, grey, grey, 255};
        }
        return table;
    }();
    return colors;
}

bool SolidVoxelMeshDrawer::IsVisible(const Chunk& chunk, const VoxelReference& neighbour,
                                     const DirectionConst& constant) {
    if (neighbour.Voxel.Id == 0) return true;
    return SolidRule(Entry(&chunk, neighbour.Voxel.Id), constant);
}

void SolidVoxelMeshDrawer::BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache&,
                                          int4 index) {
    uint8_t visibility = 0;
    for (const int32_t p : SolidPositions) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        if (IsVisible(world, chunk, ReadNeighbour(world, chunk, index, d).Reference, d))
            visibility |= static_cast<uint8_t>(d.Flag);
    }
    voxel.Visibility = visibility;
}

void SolidVoxelMeshDrawer::Draw(VoxelWorld&, Chunk& chunk, Voxel& voxel, const BlockCache& blockData,
                                ChunkMesh& chunkMesh, int4 index) {
    MeshData& mesh = Target(chunkMesh, blockData);
    for (const int32_t p : SolidPositions) {
        const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
        if ((voxel.Visibility & static_cast<uint8_t>(d.Flag)) == 0) continue;
        AddFaceVertices(mesh, d.Id, index);
        mesh.Normals.insert(mesh.Normals.end(), 4, NormalOf(d));
        // This overload finds the block through the chunk's palette instead of using blockData, so
        // the voxel's id must be present in this chunk or it throws.
        AddFaceUv(index, mesh, chunk, voxel, d.Id);
        AddFaceTriangles(mesh);
        mesh.Colors.insert(mesh.Colors.end(), 4, White);
    }
}

void SolidVoxelMeshDrawer::AddFaceVertices(MeshData& mesh, Direction direction, int4 index) {
    _verticesFaceCache = FaceCorners(direction, index);
    mesh.Vertices.insert(mesh.Vertices.end(), _verticesFaceCache.begin(), _verticesFaceCache.end());
    mesh.VerticesCountCache += 4;
}

void SolidVoxelMeshDrawer::AddFaceUv(const BlockCache& cache, MeshData& mesh, int32_t side) {
    const FaceUv& uv = SideUv(cache, side);
    mesh.Uv.insert(mesh.Uv.end(), uv.begin(), uv.end());
}

// Hashes the cell to a quarter turn from 0 to 3, so the same cell gets the same turn on every
// remesh. Unsigned arithmetic lets large products and negative coordinates wrap without undefined
// behaviour. Cell (1, 0, 0) gives 73856093 % 4 = 1. As only the two lowest bits count, the pattern
// repeats every four cells along each axis.
int32_t SolidVoxelMeshDrawer::UpRotation(int4 index) {
    const uint32_t h = static_cast<uint32_t>(index.x) * 73856093u ^ static_cast<uint32_t>(index.y) * 19349663u ^
                       static_cast<uint32_t>(index.z) * 83492791u;
    return static_cast<int32_t>(h % 4u);
}

void SolidVoxelMeshDrawer::AddFaceUv(int4 index, MeshData& mesh, const Chunk& chunk, Voxel blockType,
                                     Direction direction) {
    const int32_t side = PositionOf(direction);
    const BlockCache* block = Entry(&chunk, blockType.Id);
    if (!block) throw IndexOutOfRangeError("Palette index " + std::to_string(blockType.Id) + " is not in the chunk");
    const FaceUv& uv = SideUv(*block, side);
    const int32_t k =
        direction == Direction::Up && HasAny(block->AllowRandomTexture, EDirectionFlags::Up) ? UpRotation(index) : 0;
    // Shifts which corner gets which coordinate, turning the texture without moving vertices: with
    // k = 1 the corners take uv 1, 2, 3, 0. When k is 0 the order is unchanged.
    for (size_t i = 0; i < 4; ++i) _uvCache[i] = uv[(i + static_cast<size_t>(k)) % 4];
    mesh.Uv.insert(mesh.Uv.end(), _uvCache.begin(), _uvCache.end());
}

void SolidVoxelMeshDrawer::AddFaceTriangles(MeshData& mesh) {
    AppendQuadIndices(mesh, _trianglesFaceCache, {-4, -3, -2, -4, -2, -1});
}

void SolidVoxelMeshDrawer::AddFaceTrianglesFlipped(MeshData& mesh) {
    // Splits the quad along the diagonal between corners 1 and 3 instead of 0 and 2, with the same
    // winding. For the first quad this gives 1, 3, 0 and 1, 2, 3.
    AppendQuadIndices(mesh, _trianglesFaceCache, {-3, -1, -4, -3, -2, -1});
}

void SolidVoxelMeshDrawer::AddFaceColors(MeshData& mesh) {
    auto& random = Platform::Random::Shared();
    const Color32 colour{random.Byte(), random.Byte(), random.Byte(), 255};
    // One random opaque colour is used for all four corners, so the quad is evenly coloured and
    // nothing is interpolated across it.
    _faceColors.fill(colour);
    mesh.Colors.insert(mesh.Colors.end(), _faceColors.begin(), _faceColors.end());
}

// Darkens by the blocks around a corner, testing the strongest case first. From a base of 40, both
// sides give 30 whatever the corner holds, one side with the corner 33, a single block 35, and
// none 40. The result is a signed int, so a base below 10 can go negative.
int32_t SolidVoxelMeshDrawer::GetAmbientLightLevel(bool a, bool corner, bool b, uint8_t baseColor) {
    if (a && b) return baseColor - 10;
    if ((a || b) && corner) return baseColor - 7;
    if (a || b || corner) return baseColor - 5;
    return baseColor;
}

}  // namespace Voxels
