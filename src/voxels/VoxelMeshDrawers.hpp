// Main-thread drawers of single voxels from the resolved palette, reading neighbours through the world
// (across chunk edges; a missing chunk, or a cell above or below the world layer, reads as empty).
// They serve previews of blocks, not the game's chunk meshes.
//
// Faces drawn: mesh blocks all but Down; full blocks Back, Left, Right and Up. Every drawer writes
// complete, parallel vertex arrays (a normal, a colour and a texture coordinate per vertex), so one
// preview mesh may mix full blocks and mesh blocks. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "voxels/BlockCache.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/MeshData.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

class IVoxelMeshDrawer {
public:
    virtual ~IVoxelMeshDrawer() = default;
    virtual void Draw(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData, ChunkMesh& chunkMesh,
                      int4 index) = 0;
    virtual void BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData,
                                int4 index) = 0;
};

// The neighbour of the cell towards table position p, and the chunk holding it (null when none).
struct NeighbourCell {
    VoxelReference Reference;
    const Chunk* Holder = nullptr;
};
NeighbourCell ReadNeighbour(VoxelWorld& world, const Chunk& chunk, int4 index, const DirectionConst& direction);

// Mesh blocks: the shape's sides the neighbours leave visible, and its detached parts once with them.
// The voxel's visibility byte is not consulted.
class GenericVoxelMeshDrawer final : public IVoxelMeshDrawer {
public:
    static constexpr Color32 Light{255, 255, 255, 255};

    void Draw(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData, ChunkMesh& chunkMesh,
              int4 index) override;
    // All six directions.
    void BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData,
                        int4 index) override;
    // The mesh-block face rule; chunk is the one holding the neighbour.
    static bool IsVisible(const Chunk* chunk, Voxel neighbour, const DirectionConst& constant,
                          const BlockCache& blockData);
    static void AddDetached(const MeshPrefab& geometry, MeshData& mesh, int4 index, uint8_t visibleFrom);
};

// Full blocks with white faces; draws the flagged Back, Left, Right and Up faces.
class SolidVoxelNoAoMeshDrawer final : public IVoxelMeshDrawer {
public:
    void Draw(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData, ChunkMesh& chunkMesh,
              int4 index) override;
    void BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData,
                        int4 index) override;
    // The full-block face rule, reading the neighbour's palette from the chunk that holds it.
    static bool IsVisible(VoxelWorld& world, const Chunk& current, const VoxelReference& neighbour,
                          const DirectionConst& constant);
    void AddFaceVertices(MeshData& mesh, Direction direction, int4 index);
    // IndexOutOfRangeError when the block has no texture coordinates for that side.
    void AddFaceUv(const BlockCache& cache, MeshData& mesh, int32_t side);
    void AddFaceTriangles(MeshData& mesh);
    void AddFaceColors(MeshData& mesh);

private:
    std::array<Color32, 4> _faceColors{Color32{255, 255, 255, 255}, Color32{255, 255, 255, 255},
                                       Color32{255, 255, 255, 255}, Color32{255, 255, 255, 255}};
    std::array<float3, 4> _verticesFaceCache{};
    std::array<int32_t, 6> _trianglesFaceCache{};
};

// Full blocks with corner-shading levels and a turned texture on Up faces that allow it. Nothing in the
// game constructs it; its faces are complete quads in white.
class SolidVoxelMeshDrawer final : public IVoxelMeshDrawer {
public:
    SolidVoxelMeshDrawer();

    void Draw(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData, ChunkMesh& chunkMesh,
              int4 index) override;
    void BakeVisibility(VoxelWorld& world, Chunk& chunk, Voxel& voxel, const BlockCache& blockData,
                        int4 index) override;
    static bool IsVisible(VoxelWorld& world, const Chunk& current, const VoxelReference& neighbour,
                          const DirectionConst& constant) {
        return SolidVoxelNoAoMeshDrawer::IsVisible(world, current, neighbour, constant);
    }
    // The same test without switching to the chunk that holds the neighbour.
    static bool IsVisible(const Chunk& chunk, const VoxelReference& neighbour, const DirectionConst& constant);
    void AddFaceVertices(MeshData& mesh, Direction direction, int4 index);
    void AddFaceUv(const BlockCache& cache, MeshData& mesh, int32_t side);
    // The side's coordinates; on an Up face of a block whose random texture flags allow Up, turned by
    // a quarter per step of a hash of the cell, so neighbouring tops do not repeat.
    void AddFaceUv(int4 index, MeshData& mesh, const Chunk& chunk, Voxel blockType, Direction direction);
    void AddFaceTriangles(MeshData& mesh);
    void AddFaceTrianglesFlipped(MeshData& mesh);
    // One random opaque colour from the engine's shared random source for all four corners.
    void AddFaceColors(MeshData& mesh);
    static int32_t GetAmbientLightLevel(bool a, bool corner, bool b, uint8_t baseColor);
    static int32_t UpRotation(int4 index);
    static const std::array<Color32, 48>& Colors();

private:
    std::array<Color32, 4> _faceColors{};
    std::array<float3, 4> _verticesFaceCache{};
    std::array<int32_t, 6> _trianglesFaceCache{};
    std::array<float2, 4> _uvCache{};
};

}  // namespace Voxels
