// One reusable background meshing job: bakes which Back, Left and Up faces of each voxel can be seen
// (all six with EMeshFaces::All) and meshes the chunk into a solid and a grass-like buffer.
//
// Planning (main thread) copies everything the job reads: the chunk's voxels, its palette as seen by a
// neighbouring face, the palette snapshot `blocks`, and the border cells of the six neighbour chunks
// (the faces and the corner shading look into them). So `Execute` may run on any worker while the main
// thread edits the world; it reads and writes only the job's own data, and the baked visibility reaches
// the live chunk through `ApplyVisibility` on the main thread. A job is used by one thread at a time; the hand-over between threads must order planning
// before execution and execution before the result is read.
//
// Cost: planning copies the voxels (4 bytes each), the neighbours' touching layers and corner columns;
// executing fills a padded grid of the cells that shade corners, so each face's shading is eight reads
// and a table entry, then walks the voxels once. It allocates nothing once the buffers have grown to
// the largest chunk seen.
// Output is bounded: a buffer never holds more than MaxVerticesPerBuffer vertices and
// MaxIndicesPerBuffer indices. A chunk that would need more is refused: the error is logged, both
// buffers are left empty and `Refused` answers true until the next planning.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "voxels/BlockCache.hpp"
#include "voxels/ChunkSnapshot.hpp"
#include "voxels/LightJob.hpp"
#include "voxels/MeshData.hpp"
#include "voxels/VoxelJobMeshDrawers.hpp"

namespace Voxels {

class DrawChunkJob {
public:
    // 16-bit indices address this many vertices, so a chunk mesh within the cap never wraps.
    static constexpr int32_t MaxVerticesPerBuffer = 65536;
    static constexpr int32_t MaxIndicesPerBuffer = 3 * 65536;

    DrawChunkJob(const VoxelIndexCalculator& index, SolidVoxelJobMeshDrawer solidDrawer,
                 GenericVoxelJobMeshDrawer genericDrawer);
    explicit DrawChunkJob(const VoxelIndexCalculator& index)
        : DrawChunkJob(index, SolidVoxelJobMeshDrawer(index), GenericVoxelJobMeshDrawer(index)) {}

    int3 Position;
    ChunkMesh Mesh;

    // Main thread, before planning. The game's CameraFacing unless set.
    void SetFaces(EMeshFaces faces) { _faces = faces; }
    EMeshFaces Faces() const { return _faces; }

    // Main thread. blocks[i] describes palette index i of the chunk (MakeBlocks builds it); a voxel whose
    // index lies past blocks is left unmeshed. Throws VoxelError when the chunk does not fit the world's
    // dimensions.
    void PlanDrawAndVisibility(int3 position, const Chunk& chunk, std::span<const BlockJobCache> blocks,
                               const ChunkNeighbours& neighbours);
    // Meshes with the visibility bytes the chunk already holds.
    void PlanDraw(int3 position, const Chunk& chunk, std::span<const BlockJobCache> blocks);

    // Worker thread. Throws IndexOutOfRangeError when a full block's variant carries no texture
    // coordinates for a side it draws; the mesh is then partial and is to be dropped.
    void Execute();
    void CalculateVisibility();
    void Draw();
    // Sky light and occlusion markers into the job's copy of the chunk; the game's meshes do not use them.
    void CalculateLighting();

    // Main thread, after Execute.
    bool ApplyVisibility(Chunk& live) const { return _chunk.ApplyVisibility(live); }
    bool Refused() const { return _refused; }
    const ChunkSnapshot& Snapshot() const { return _chunk; }

    // The job copies of the chunk's palette entries (the fields BlockJobCache::Create copies), written in
    // place into storage so its entries keep their capacity; valid until storage changes.
    static std::span<const BlockJobCache> MakeBlocks(const Chunk& chunk, std::vector<BlockJobCache>& storage);

private:
    void Plan(int3 position, const Chunk& chunk, std::span<const BlockJobCache> blocks,
              const ChunkNeighbours* neighbours);
    // Bakes and draws each voxel in one walk.
    template <EMeshFaces Faces>
    void BakeAndDraw();
    template <EMeshFaces Faces>
    bool DrawVoxel(const Voxel& voxel, int4 index, const BlockJobCache& block);
    // The cell's Down, Forward and Right faces among faces (those on the level's outside); false when
    // the chunk is refused.
    bool DrawOuterFaces(int4 index, const BlockJobCache& block, uint8_t faces);
    // When the bottom layer is all full blocks of one render type, draws its underside as one quad and
    // answers true (also when the chunk is refused for it).
    bool DrawSolidFloor();
    bool Fits(const MeshData& mesh, int32_t vertices, int32_t indices) const;
    void Refuse(const MeshData& mesh, int32_t vertices, int32_t indices);

    VoxelIndexCalculator _index;
    std::vector<BlockJobCache> _blocks;
    size_t _blockCount = 0;
    ChunkSnapshot _chunk;
    SolidVoxelJobMeshDrawer _solidDrawer;
    GenericVoxelJobMeshDrawer _genericDrawer;
    LightJob _light;
    bool _isCalculateVisibility = false;
    EMeshFaces _faces = EMeshFaces::CameraFacing;
    bool _refused = false;
};

}  // namespace Voxels
