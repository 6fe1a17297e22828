// The block world in world coordinates, one chunk high.
//
// Owns the chunk map (128 columns), a FIFO pool of released chunks (chunk objects are never freed while
// the world lives; a new one is made only when the pool is empty), the index calculator, the block
// database and the world palette. Every voxel write queues its own chunk (never a neighbour) on the
// rendering queue; repeated writes into a chunk that is still queued skip the set insert. Reads by world
// coordinate find the chunk by column, so a height at or above the chunk height reads the column's chunk
// at the height taken modulo the chunk height: the game's block-name query relies on finding the column's
// chunk at any height (it reads at a point's height, then again the chunk's UpOffset lower). Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/ChunkGrid.hpp"
#include "voxels/FaceVisibility.hpp"
#include "voxels/Int3Hash.hpp"
#include "voxels/LightProcessor.hpp"
#include "voxels/Pallete.hpp"
#include "voxels/PseudoInt3Dictionary.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

// A set of chunk coordinates (unordered, no duplicates) with the interface of std::unordered_set that
// its users need. Every change that may remove a coordinate (erase, clear, assignment, swap) gives the
// set a new stamp, never used before by any set, so a caller that remembers (coordinate, stamp) after
// inserting knows the coordinate is still there while the stamp is unchanged, without hashing it again.
class ChunkCoordinateSet {
public:
    using Set = std::unordered_set<int3, Int3Hash>;
    using value_type = int3;
    using iterator = Set::iterator;
    using const_iterator = Set::const_iterator;

    ChunkCoordinateSet() = default;
    ChunkCoordinateSet(std::initializer_list<int3> coordinates) : _set(coordinates) {}
    ChunkCoordinateSet(const ChunkCoordinateSet& other) : _set(other._set) {}
    ChunkCoordinateSet(ChunkCoordinateSet&& other) noexcept : _set(std::move(other._set)) { other.Restamp(); }
    ChunkCoordinateSet& operator=(const ChunkCoordinateSet& other) {
        _set = other._set;
        Restamp();
        return *this;
    }
    ChunkCoordinateSet& operator=(ChunkCoordinateSet&& other) noexcept {
        _set = std::move(other._set);
        Restamp();
        other.Restamp();
        return *this;
    }
    void swap(ChunkCoordinateSet& other) noexcept {
        _set.swap(other._set);
        Restamp();
        other.Restamp();
    }
    friend void swap(ChunkCoordinateSet& a, ChunkCoordinateSet& b) noexcept { a.swap(b); }

    std::pair<iterator, bool> insert(int3 coordinate) { return _set.insert(coordinate); }
    size_t erase(int3 coordinate) {
        Restamp();
        return _set.erase(coordinate);
    }
    iterator erase(const_iterator position) {
        Restamp();
        return _set.erase(position);
    }
    void clear() noexcept {
        Restamp();
        _set.clear();
    }

    bool contains(int3 coordinate) const { return _set.contains(coordinate); }
    size_t count(int3 coordinate) const { return _set.count(coordinate); }
    const_iterator find(int3 coordinate) const { return _set.find(coordinate); }
    const_iterator begin() const noexcept { return _set.begin(); }
    const_iterator end() const noexcept { return _set.end(); }
    size_t size() const noexcept { return _set.size(); }
    bool empty() const noexcept { return _set.empty(); }
    friend bool operator==(const ChunkCoordinateSet& a, const ChunkCoordinateSet& b) { return a._set == b._set; }

    uint64_t Stamp() const noexcept { return _stamp; }

private:
    void Restamp() noexcept;

    Set _set;
    uint64_t _stamp = NextStamp();

    static uint64_t NextStamp() noexcept;
};

// Coordinate sets handed between the world and the mesher.
class VoxelRenderingQueue {
public:
    ChunkCoordinateSet RedrawQueue;
    ChunkCoordinateSet RedrawBuffer;
    ChunkCoordinateSet ReleasedChunks;
    // Chunks whose voxels came or changed since the walkable area last took them (it empties the set).
    ChunkCoordinateSet Changed;

    void EnqueueRedraw(int3 chunkIndex) {
        RedrawQueue.insert(chunkIndex);
        Changed.insert(chunkIndex);
    }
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

    const VoxelIndexCalculator& Index() const { return _index; }
    const BlocksDatabase& Database() const { return *_database; }
    const Voxels::Pallete& Pallete() const { return *_pallete; }
    VoxelRenderingQueue& Queue() { return *_queue; }
    // Sky and torch light over this world's chunk size; the meshes do not read light yet.
    LightProcessor& Light() { return *_light; }

    // The live chunks by chunk coordinate, read-only: enumeration, exact keys, slot use.
    const PseudoInt3Dictionary<Chunk*>& ChunkMap() const { return _chunks; }
    // The chunk of the column (x, z) of a chunk coordinate (y is ignored), as reads find it.
    bool TryGetChunk(int3 chunk, Chunk*& found);
    // As TryGetChunk; throws the chunk map's KeyNotFoundError when the column has no chunk.
    Chunk* GetChunk(int3 chunk);
    // Released chunks waiting for reuse.
    size_t PoolSize() const { return _pool.size(); }

    int3 GetChunkCoordinatesFromPosition(float3 position) const;
    // Integer rule (ChunkGrid); equal to the float rule wherever a float holds the coordinate exactly.
    int3 GetChunkCoordinatesFromPosition(int3 position) const { return _grid.ChunkOf(position); }
    float3 GetChunkOffset(int3 chunk) const;
    int3 GetInChunkPosition(int3 world, int3 chunk) const;
    float3 GetChunkMaxSize(int3 chunk) const;
    static int32_t Floor(float value);

    // Inline: callers that compute coordinates in a loop (meshing, raycasts) keep them in registers
    // instead of passing them through memory.
    bool TryGetVoxel(int3 world, Voxel& voxel, Chunk*& chunk) {
        voxel = Voxel{};
        chunk = nullptr;
        if (world.y < 0) return false;
        const int32_t slot = _chunks.FindColumnSlot(_grid.ChunkOf(world));
        if (slot < 0) return false;
        chunk = _chunks.ValueAt(slot);
        voxel = chunk->Blocks[static_cast<size_t>(CellIndex(world))];
        return true;
    }
    bool TryGetVoxelBlock(int3 world, uint8_t& blockId, uint8_t& variant);

    // A write finds its chunk once. By name and by id it writes only into a chunk stored under the
    // exact chunk coordinate and otherwise does nothing; the voxel form reads the column's chunk and
    // throws the chunk map's KeyNotFoundError without one (rollbacks test for the chunk first); the
    // forced and in-chunk forms create the missing chunk.
    // By name and by id: throw the palette's KeyNotFoundError for an unknown block or variant and
    // ChunkPalleteFullError when the chunk already holds 254 variants; the voxel is then left unchanged.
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
    // What a coordinate in the redraw queue was when its write last queued it from this slot.
    struct QueuedMark {
        int3 Coordinate;
        // The neighbours a border write from this slot has queued since (bits as in NeighbourSides).
        uint32_t Sides = 0;
        uint64_t Stamp = 0;
        uint64_t ChangedStamp = 0;
    };

    // The chunk palette index a write by id last found in this slot's chunk.
    struct PaletteMark {
        const Chunk* Owner = nullptr;
        uint32_t Version = 0;
        uint8_t BlockId = 0;
        uint8_t Variant = 0;
        uint8_t Index = 0;
    };

    int32_t CellIndex(int3 world) const { return _index.GetIndexFromPosition(_grid.CellOf(world)); }
    void WriteById(int32_t slot, int32_t cell, uint8_t blockId, uint8_t variant);
    uint8_t PaletteIndex(int32_t slot, Chunk& chunk, uint8_t blockId, uint8_t variant);
    // Queues `coordinate` unless this slot's last write queued it and the queue removed nothing since.
    void QueueRedraw(int32_t slot, int3 coordinate);
    // Queues the chunks beside `chunk` whose faces or corner shading show `cell` (a cell of `chunk`).
    // Queues the chunks beside `chunk` whose faces or corner shading show `cell` (a cell of `chunk`,
    // in `slot`, whose own redraw is queued and marked).
    void QueueNeighbours(int32_t slot, int3 chunk, int3 cell);
    // Bit axis × 2 for a cell on the low side of that axis, axis × 2 + 1 for the high side, 6 +
    // ChunkNeighbours::DiagonalIndex for a vertical corner column.
    uint32_t NeighbourSides(int3 cell) const;
    void QueueBorderNeighbours(int32_t slot, int3 chunk, uint32_t sides);
    int32_t CreateChunkSlot(int3 chunk);

    std::shared_ptr<const BlocksDatabase> _database;
    std::shared_ptr<const Voxels::Pallete> _pallete;
    std::shared_ptr<VoxelRenderingQueue> _queue;
    VoxelIndexCalculator _index;
    ChunkGrid _grid;
    PseudoInt3Dictionary<Chunk*> _chunks{ChunkCapacity};
    std::deque<Chunk*> _pool;
    // What the last write into each slot's chunk found, side by side so that a write reads one line.
    struct SlotMarks {
        QueuedMark Queued;
        PaletteMark Palette;
    };
    std::vector<SlotMarks> _marks;
    std::vector<std::unique_ptr<Chunk>> _ownedChunks;
    std::unique_ptr<LightProcessor> _light;
};

}  // namespace Voxels
