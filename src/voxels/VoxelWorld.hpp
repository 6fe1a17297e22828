// The block world in world coordinates, one chunk high.
//
// Owns the chunk map (128 columns), a FIFO pool of released chunks (chunk objects are never freed while
// the world lives; a new one is made only when the pool is empty), the index calculator, the block
// database and the world palette. Every voxel write queues its own chunk (never a neighbour) on the
// rendering queue. Reads by world coordinate find the chunk by column, so a height at or above the
// chunk height reads the column's chunk at the height taken modulo the chunk height. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/FaceVisibility.hpp"
#include "voxels/Int3Hash.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/PseudoInt3Dictionary.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

// Coordinate sets handed between the world and the mesher; unordered, no duplicates.
class VoxelRenderingQueue {
public:
    std::unordered_set<int3, Int3Hash> RedrawQueue;
    std::unordered_set<int3, Int3Hash> RedrawBuffer;
    std::unordered_set<int3, Int3Hash> ReleasedChunks;

    void EnqueueRedraw(int3 chunkIndex) { RedrawQueue.insert(chunkIndex); }
};

struct VoxelReference {
    Voxels::Voxel Voxel;
    int4 Coordinate;  // (x, y, z, linear index) relative to the given chunk; w = -1 outside it
    int3 ChunkPosition;
};

class VoxelWorld {
public:
    static constexpr int32_t ChunkCapacity = 128;

    VoxelWorld(std::shared_ptr<const BlocksDatabase> database, int3 chunkSize,
               std::shared_ptr<const Voxels::Pallete> pallete, std::shared_ptr<VoxelRenderingQueue> queue);

    PseudoInt3Dictionary<Chunk*> Chunks{ChunkCapacity};
    std::deque<Chunk*> Pool;

    const VoxelIndexCalculator& Index() const { return _index; }
    const BlocksDatabase& Database() const { return *_database; }
    const Voxels::Pallete& Pallete() const { return *_pallete; }
    VoxelRenderingQueue& Queue() { return *_queue; }

    int3 GetChunkCoordinatesFromPosition(float3 position) const;
    int3 GetChunkCoordinatesFromPosition(int3 position) const;
    float3 GetChunkOffset(int3 chunk) const;
    int3 GetInChunkPosition(int3 world, int3 chunk) const;
    float3 GetChunkMaxSize(int3 chunk) const;
    static int32_t Floor(float value);

    bool TryGetVoxel(int3 world, Voxel& voxel, Chunk*& chunk);
    bool TryGetVoxelBlock(int3 world, uint8_t& blockId, uint8_t& variant);

    // Throw the palette's KeyNotFoundError for an unknown block or variant and ChunkPalleteFullError when
    // the chunk already holds 254 variants; the voxel is then left unchanged.
    void SetVoxel(int3 world, const std::string& blockName, uint8_t variant);
    void SetVoxel(int3 world, uint8_t blockId, uint8_t variant);
    void SetVoxel(int3 world, Voxel voxel);
    void ForceSetVoxel(int3 world, uint8_t blockId, uint8_t variant);
    void SetVoxel(int3 chunkId, int3 chunkCoordinate, uint8_t blockId, uint8_t variant);

    Chunk* CreateChunkAt(int3 chunk);
    void ClearChunkAt(int3 chunk);
    void ClearChunkAtWorldPosition(int3 world);
    void ReleaseChunkAt(int3 chunk);
    void ReleaseAllChunks();

    ChunkNeighbours GetNeighbours(int3 chunk);
    VoxelReference GetVoxelFromChunkCoordinates(const Chunk& chunk, int32_t x, int32_t y, int32_t z);

private:
    // Linear index of a world cell in the chunk c, or -1 when float rounding put it outside the chunk.
    int32_t CellIndex(int3 world, int3 chunk) const;
    void WriteById(Chunk& chunk, int32_t cell, uint8_t blockId, uint8_t variant);

    std::shared_ptr<const BlocksDatabase> _database;
    std::shared_ptr<const Voxels::Pallete> _pallete;
    std::shared_ptr<VoxelRenderingQueue> _queue;
    VoxelIndexCalculator _index;
    std::vector<std::unique_ptr<Chunk>> _ownedChunks;
};

}  // namespace Voxels
