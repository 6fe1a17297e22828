/*
 * Turns a planned copy of a chunk into mesh buffers. A plan call clears the last result, captures
 * the voxels and palette entries, and records whether visibility is to be baked; `Execute` then
 * either draws with the bytes already held or bakes and draws in one walk. That walk also closes
 * the right, forward and bottom sides of the chunk that have no neighbour. Geometry is counted and
 * checked against the buffer limits before it is appended, and a refusal empties the mesh and ends
 * the walk.
 */
#include "voxels/DrawChunkJob.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/core/Log.hpp"

namespace Voxels {

// Voxel ids are 8-bit, so 256 entries cover each possible palette index and planning never has to
// grow the vector.
DrawChunkJob::DrawChunkJob(const VoxelIndexCalculator& index, SolidVoxelJobMeshDrawer solidDrawer,
                           GenericVoxelJobMeshDrawer genericDrawer)
    : _index(index),
      _blocks(256),
      _chunk(index),
      _solidDrawer(std::move(solidDrawer)),
      _genericDrawer(std::move(genericDrawer)) {}

// Flattens the palette into entries a job can copy. The returned span is cut to the palette's
// length because the storage may still hold entries of a longer palette behind it.
std::span<const BlockJobCache> DrawChunkJob::MakeBlocks(const Chunk& chunk, std::vector<BlockJobCache>& out) {
    // Never shrinks, so entries keep their texture-coordinate storage from chunk to chunk.
    if (out.size() < chunk.PalleteLength) out.resize(chunk.PalleteLength);
    for (size_t i = 0; i < chunk.PalleteLength; ++i) {
        const BlockCache* block = chunk.Pallete[i];
        BlockJobCache& entry = out[i];
        // Index 0 stands for the empty cell. A reused entry still carries an earlier chunk's
        // block, so each field has to be reset here.
        if (i == 0 || !block) {
            entry.Id = BlockId{};
            entry.Variant = 0;
            entry.Mesh = nullptr;
            entry.Uv.clear();
            entry.MeshType = EBlockMesh::Empty;
            entry.RenderType = ERenderType::Nothing;
            entry.Transparency = ETransparency::None;
            continue;
        }
        entry.Id = block->Id;
        entry.Variant = block->Variant;
        // The shape is referenced, not copied: the `BlockCache` must stay alive and unchanged
        // until the jobs planned from this entry have finished.
        entry.Mesh = &block->Mesh;
        entry.Uv.clear();
        // Joins the faces' coordinates into one flat list, in the block's own face order.
        for (const FaceUv& face : block->Uv) entry.Uv.insert(entry.Uv.end(), face.begin(), face.end());
        entry.MeshType = block->MeshType;
        entry.RenderType = block->RenderType;
        entry.Transparency = block->Transparency;
    }
    return std::span<const BlockJobCache>(out.data(), chunk.PalleteLength);
}

// Resets the result before capturing, so a capture that throws leaves an empty mesh rather than
// the previous chunk's. With neighbours the copied visibility bytes start cleared for baking;
// without them they are kept, since `Draw` relies on them.
void DrawChunkJob::Plan(int3 position, const Chunk& chunk, std::span<const BlockJobCache> blocks,
                        const ChunkNeighbours* neighbours) {
    Mesh.Clear();
    _refused = false;
    _chunk.Capture(chunk, neighbours, neighbours != nullptr);
    Position = position;
    // Entries past this count are leftovers of earlier plans. Id checks therefore compare with
    // `_blockCount`, never with the size of `_blocks`.
    _blockCount = std::min(blocks.size(), _blocks.size());
    // Element-wise copies reuse each entry's texture-coordinate storage.
    for (size_t i = 0; i < _blockCount; ++i) _blocks[i] = blocks[i];
}

void DrawChunkJob::PlanDrawAndVisibility(int3 position, const Chunk& chunk, std::span<const BlockJobCache> blocks,
                                         const ChunkNeighbours& neighbours) {
    Plan(position, chunk, blocks, &neighbours);
    _isCalculateVisibility = true;
}

void DrawChunkJob::PlanDraw(int3 position, const Chunk& chunk, std::span<const BlockJobCache> blocks) {
    Plan(position, chunk, blocks, nullptr);
    _isCalculateVisibility = false;
}

void DrawChunkJob::Execute() {
    if (!_isCalculateVisibility) {
        Draw();
        return;
    }
    // Planning cleared the copied visibility bytes, so an empty chunk is already baked.
    if (_chunk.Occupied() == 0) return;
    // Has to come before any face is drawn, as the drawers take corner shading from the grid
    // filled here.
    _chunk.BuildShading();
    if (_faces == EMeshFaces::All)
        BakeAndDraw<EMeshFaces::All>();
    else
        BakeAndDraw<EMeshFaces::CameraFacing>();
}

// `Faces` is a template argument so that the choice of drawer for full blocks is settled at
// compile time instead of once per voxel.
template <EMeshFaces Faces>
void DrawChunkJob::BakeAndDraw() {
    // Baking a voxel reads only palette indices, never another voxel's visibility, so each voxel is
    // baked and drawn in one walk; the result equals CalculateVisibility followed by Draw.
    constexpr bool all = Faces == EMeshFaces::All;
    auto& voxels = _chunk.Voxels();
    const int3 size = _index.Size;
    // The sides of this chunk with no chunk beyond: there the cells' outer faces are the level's outside
    // (all six faces already see open space there).
    const uint8_t openRight =
        all || _chunk.HasNeighbour(Direction::Right) ? 0 : static_cast<uint8_t>(EDirectionFlags::Right);
    const uint8_t openForward =
        all || _chunk.HasNeighbour(Direction::Forward) ? 0 : static_cast<uint8_t>(EDirectionFlags::Forward);
    uint8_t openDown = all || _chunk.HasNeighbour(Direction::Down) ? 0 : static_cast<uint8_t>(EDirectionFlags::Down);
    // A bottom layer of full blocks is closed by one quad: the underside is seen only from below the
    // level, and a face per cell would double a flat chunk's vertices.
    if (openDown != 0 && DrawSolidFloor()) openDown = 0;
    // `DrawSolidFloor` also answers true when it refused the chunk; without this check the walk
    // would refill the buffers just emptied.
    if (_refused) return;
    // `w` is the linear index and advances with z, so the loops must stay nested x, y, z to match
    // the voxel layout. In a chunk of 16 cells a side, cell (1, 2, 3) is 256 + 32 + 3 = 291.
    int32_t w = 0;
    for (int32_t x = 0; x < size.x; ++x) {
        const uint8_t outerX = x == size.x - 1 ? openRight : 0;
        for (int32_t y = 0; y < size.y; ++y) {
            const uint8_t outerXY = outerX | (y == 0 ? openDown : 0);
            for (int32_t z = 0; z < size.z; ++z, ++w) {
                Voxel& voxel = voxels[static_cast<size_t>(w)];
                if (voxel.Id == 0) continue;
                // Collects the open sides this cell touches. With size 16 and all three sides
                // open, cell (15, 0, 15) gets Right 2, Down 32 and Forward 1, which makes 35; an
                // inner cell gets 0.
                const uint8_t outer = outerXY | (z == size.z - 1 ? openForward : 0);
                if (voxel.Id >= _blockCount) {
                    voxel.Visibility = 0;
                    continue;
                }
                const BlockJobCache& block = _blocks[voxel.Id];
                const int4 index{x, y, z, w};
                if (block.MeshType != EBlockMesh::Block)
                    _genericDrawer.BakeVisibility(_chunk, voxel, index, block, Faces);
                else if constexpr (all)
                    _solidDrawer.BakeAllVisibility(_chunk, voxel, index);
                else
                    _solidDrawer.BakeVisibility(_chunk, voxel, index, block);
                if (voxel.Visibility != 0 && !DrawVoxel<Faces>(voxel, index, block)) return;
                // Tested apart from `Visibility`: a cell whose baked faces are all hidden can
                // still show a face on the level's outside.
                if (outer != 0 && !DrawOuterFaces(index, block, outer)) return;
            }
        }
    }
}

// Baking as a separate pass, without drawing. It gives voxels with no usable palette entry a zero
// byte, which makes `Draw` skip them.
void DrawChunkJob::CalculateVisibility() {
    auto& voxels = _chunk.Voxels();
    const int3 size = _index.Size;
    int32_t w = 0;
    for (int32_t x = 0; x < size.x; ++x) {
        for (int32_t y = 0; y < size.y; ++y) {
            for (int32_t z = 0; z < size.z; ++z, ++w) {
                Voxel& voxel = voxels[static_cast<size_t>(w)];
                if (voxel.Id == 0 || voxel.Id >= _blockCount) {
                    voxel.Visibility = 0;
                    continue;
                }
                const BlockJobCache& block = _blocks[voxel.Id];
                const int4 index{x, y, z, w};
                if (block.MeshType != EBlockMesh::Block)
                    _genericDrawer.BakeVisibility(_chunk, voxel, index, block, _faces);
                else if (_faces == EMeshFaces::All)
                    _solidDrawer.BakeAllVisibility(_chunk, voxel, index);
                else
                    _solidDrawer.BakeVisibility(_chunk, voxel, index, block);
            }
        }
    }
}

// Adds in 64 bits so the sum cannot overflow. Reaching a limit exactly is allowed: 65532 vertices
// plus 4 fit, 65533 plus 4 do not.
bool DrawChunkJob::Fits(const MeshData& mesh, int32_t vertices, int32_t indices) const {
    return static_cast<int64_t>(mesh.Vertices.size()) + vertices <= MaxVerticesPerBuffer &&
           static_cast<int64_t>(mesh.Triangles.size()) + indices <= MaxIndicesPerBuffer;
}

// `mesh` refers to one of the two buffers inside `Mesh`, so the message has to be built before the
// clear or it would report zero counts. Both buffers are dropped, not just the full one.
void DrawChunkJob::Refuse(const MeshData& mesh, int32_t vertices, int32_t indices) {
    Platform::Log::Error(
        fmt::format("Chunk ({0}, {1}, {2}) is not meshed: its {3} buffer would pass {4} vertices or {5} indices "
                    "(it holds {6} and {7}, the next block adds {8} and {9})",
                    Position.x, Position.y, Position.z, mesh.IsGrass() ? "grass-like" : "solid", MaxVerticesPerBuffer,
                    MaxIndicesPerBuffer, mesh.Vertices.size(), mesh.Triangles.size(), vertices, indices));
    Mesh.Clear();
    _refused = true;
}

// Appends one voxel's visible faces to the buffer its render type selects. Answers false when the
// chunk was refused, and callers must then stop walking.
template <EMeshFaces Faces>
bool DrawChunkJob::DrawVoxel(const Voxel& voxel, int4 index, const BlockJobCache& block) {
    constexpr bool all = Faces == EMeshFaces::All;
    MeshData& target = block.RenderType == ERenderType::Solid ? Mesh.Solid : Mesh.Grasslike;
    const bool solid = block.MeshType == EBlockMesh::Block;
    int32_t vertices = 0, indices = 0;
    if (solid) {
        vertices =
            all ? SolidVoxelJobMeshDrawer::AllFacesVertexCount(voxel) : SolidVoxelJobMeshDrawer::VertexCount(voxel);
        // A face is a quad of 4 vertices and two triangles: three visible faces give 12 vertices
        // and 18 indices.
        indices = vertices / 4 * 6;
    } else {
        GenericVoxelJobMeshDrawer::Count(voxel, block, vertices, indices, Faces);
    }
    if (!Fits(target, vertices, indices)) {
        Refuse(target, vertices, indices);
        return false;
    }
    if (!solid)
        _genericDrawer.DrawFaces(target, voxel, index, block, Faces);
    else if constexpr (all)
        _solidDrawer.DrawAllFaces(target, _chunk, voxel, index, block);
    else
        _solidDrawer.Draw(target, _chunk, voxel, index, block);
    return true;
}

// Answers false, having drawn nothing, when a bottom cell is empty, has no palette entry, is not a
// full block or differs in render type; the caller then draws the underside cell by cell. The
// render type must be uniform because one quad can go into only one buffer.
bool DrawChunkJob::DrawSolidFloor() {
    const int3 size = _index.Size;
    const auto& voxels = _chunk.Voxels();
    const Voxel first = voxels[0];
    if (first.Id == 0 || first.Id >= _blockCount) return false;
    const BlockJobCache& block = _blocks[first.Id];
    if (block.MeshType != EBlockMesh::Block) return false;
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t z = 0; z < size.z; ++z) {
            // With y at 0 its term drops out of the linear index, leaving x and z.
            const uint8_t id = voxels[static_cast<size_t>(x * _index.Step.x + z)].Id;
            if (id == 0 || id >= _blockCount || _blocks[id].MeshType != EBlockMesh::Block ||
                _blocks[id].RenderType != block.RenderType)
                return false;
        }
    MeshData& target = block.RenderType == ERenderType::Solid ? Mesh.Solid : Mesh.Grasslike;
    if (!Fits(target, 4, 6)) {
        Refuse(target, 4, 6);
        return true;
    }
    // Cells are centred on whole coordinates, so the layer reaches half a cell beyond the first
    // and last centres: 16 cells span -0.5 to 15.5.
    const float l = -0.5f, r = static_cast<float>(size.x) - 0.5f, d = -0.5f, b = -0.5f,
                f = static_cast<float>(size.z) - 0.5f;
    // The Down face's corner order over the whole layer.
    const std::array<float3, 4> corners{float3{l, d, b}, float3{r, d, b}, float3{r, d, f}, float3{l, d, f}};
    // The 1 is Down's position in the face order. The whole quad takes its look from the block in
    // cell 0, even when the layer mixes blocks.
    _solidDrawer.DrawFace(target, _chunk, int4{0, 0, 0, 0}, block, 1, corners, float3{0, -1, 0});
    return true;
}

// `faces` holds `EDirectionFlags` bits. Full blocks draw each requested side untested, since
// nothing lies beyond it; other shapes first drop the sides their face rule hides. A block without
// a shape draws nothing and counts as success.
bool DrawChunkJob::DrawOuterFaces(int4 index, const BlockJobCache& block, uint8_t faces) {
    MeshData& target = block.RenderType == ERenderType::Solid ? Mesh.Solid : Mesh.Grasslike;
    const bool solid = block.MeshType == EBlockMesh::Block;
    if (!solid) {
        if (!block.Mesh) return true;
        // Against open space the shape's own face rule decides, as for the faces baked above.
        uint8_t visible = 0;
        for (const int32_t p : OuterFacePositions) {
            const DirectionConst& d = VoxelsConstants::DirectionConsts[static_cast<size_t>(p)];
            if ((faces & static_cast<uint8_t>(d.Flag)) != 0 &&
                _chunk.CalculateVisibility(index, d).IsVisibleForMesh(d, block.Id, block.Transparency))
                visible |= static_cast<uint8_t>(d.Flag);
        }
        faces = visible;
    }
    // Sums all requested sides first, so a cell is added whole or not at all. A full block on an
    // open right and forward edge needs 8 vertices and 12 indices.
    int32_t vertices = 0, indices = 0;
    for (const int32_t p : OuterFacePositions) {
        if ((faces & static_cast<uint8_t>(VoxelsConstants::DirectionConsts[static_cast<size_t>(p)].Flag)) == 0)
            continue;
        if (solid) {
            vertices += 4;
            indices += 6;
        } else {
            const FaceMesh& face = block.Mesh->Sides[static_cast<size_t>(p)];
            vertices += static_cast<int32_t>(face.Vertices.size());
            indices += static_cast<int32_t>(face.Triangles.size());
        }
    }
    // A shape may have no geometry on these sides; that is no reason to stop the walk.
    if (vertices == 0) return true;
    if (!Fits(target, vertices, indices)) {
        Refuse(target, vertices, indices);
        return false;
    }
    if (solid)
        _solidDrawer.DrawOuterFaces(target, _chunk, index, block, faces);
    else
        GenericVoxelJobMeshDrawer::DrawOuterFaces(target, index, block, faces);
    return true;
}

// Relies on visibility bytes already in the copy, either kept by `PlanDraw` or written by
// `CalculateVisibility`. A zero byte skips the voxel.
void DrawChunkJob::Draw() {
    if (_chunk.Occupied() == 0) return;
    _chunk.BuildShading();
    const auto& voxels = _chunk.Voxels();
    const int3 size = _index.Size;
    int32_t w = 0;
    for (int32_t x = 0; x < size.x; ++x) {
        for (int32_t y = 0; y < size.y; ++y) {
            for (int32_t z = 0; z < size.z; ++z, ++w) {
                const Voxel voxel = voxels[static_cast<size_t>(w)];
                if (voxel.Id == 0 || voxel.Visibility == 0 || voxel.Id >= _blockCount) continue;
                const bool drawn =
                    _faces == EMeshFaces::All
                        ? DrawVoxel<EMeshFaces::All>(voxel, int4{x, y, z, w}, _blocks[voxel.Id])
                        : DrawVoxel<EMeshFaces::CameraFacing>(voxel, int4{x, y, z, w}, _blocks[voxel.Id]);
                if (!drawn) return;
            }
        }
    }
}

void DrawChunkJob::CalculateLighting() { _light.CalculateLight(_chunk.Voxels(), _index); }

}  // namespace Voxels
