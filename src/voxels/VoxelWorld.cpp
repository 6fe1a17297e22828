/*
 * Turns world coordinates into a chunk slot and a cell, then reads or writes the voxel there. A
 * write stores an index into that chunk's own palette rather than the block id, queues the chunk
 * for redraw, and after that queues the neighbours that show the cell. Per-slot marks carry the
 * last palette index and the queued coordinates from one write to the next; set stamps and the
 * palette version tell when a mark is out of date. Chunks move between the map and the pool while
 * the world keeps owning the objects.
 */
#include "voxels/VoxelWorld.hpp"

#include <atomic>
#include <cmath>

#include "voxels/AmbientOcclusion.hpp"
#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

// Offsets of chunks far outside any world can leave the int range; saturate instead of overflowing.
int32_t ToCell(double value) {
    // Written as a negated test so that NaN, which fails every comparison, also ends here instead
    // of reaching the cast.
    if (!(value > static_cast<double>(INT32_MIN))) return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Both operands are int32 values by the time they are added, so the double holds the sum exactly
// and only the final conversion saturates: INT32_MAX + 1 gives INT32_MAX.
int32_t Sum(int32_t a, double b) { return ToCell(static_cast<double>(a) + static_cast<double>(ToCell(b))); }
int32_t Difference(int32_t a, double b) { return ToCell(static_cast<double>(a) - static_cast<double>(ToCell(b))); }

}  // namespace

namespace {
// Starts at 1 because a fresh QueuedMark holds stamp 0, which therefore matches no set.
std::atomic<uint64_t> nextStamp{1};
}  // namespace

// Relaxed order is enough: the stamps only have to differ, they publish no other data.
uint64_t ChunkCoordinateSet::NextStamp() noexcept { return nextStamp.fetch_add(1, std::memory_order_relaxed); }
void ChunkCoordinateSet::Restamp() noexcept { _stamp = NextStamp(); }

VoxelWorld::VoxelWorld(std::shared_ptr<const BlocksDatabase> database, int3 chunkSize,
                       std::shared_ptr<const Voxels::Pallete> pallete, std::shared_ptr<VoxelRenderingQueue> queue)
    // The corner-shading tables first: meshers and light read them, and they are made once per process.
    : _database((AmbientOcclusion::Generate(), std::move(database))),
      _pallete(std::move(pallete)),
      _queue(std::move(queue)),
      _index(chunkSize),
      _grid(_index.Size),
      _marks(static_cast<size_t>(ChunkCapacity)) {
    // Tests the members, since the parameters have been moved from. The light processor is made
    // only after this check, so it is not handed a null database.
    if (!_database || !_pallete || !_queue) throw VoxelError("A voxel world needs a database, a palette and a queue");
    _light = std::make_unique<LightProcessor>(_index, _database);
}

int3 VoxelWorld::GetChunkCoordinatesFromPosition(float3 position) const {
    // Floors rather than truncates, so negative positions land in the right chunk: with chunks 16
    // wide, x = -1 gives -0.0625 and chunk -1, where truncation would give 0.
    return int3{Floor(position.x / static_cast<float>(_index.Size.x)),
                Floor(position.y / static_cast<float>(_index.Size.y)),
                Floor(position.z / static_cast<float>(_index.Size.z))};
}

float3 VoxelWorld::GetChunkOffset(int3 chunk) const {
    return float3{static_cast<float>(chunk.x) * static_cast<float>(_index.Size.x),
                  static_cast<float>(chunk.y) * static_cast<float>(_index.Size.y),
                  static_cast<float>(chunk.z) * static_cast<float>(_index.Size.z)};
}

int3 VoxelWorld::GetInChunkPosition(int3 world, int3 chunk) const {
    const float3 offset = GetChunkOffset(chunk);
    // Not wrapped or clamped: a world position outside the given chunk gives a negative coordinate
    // or one at or past the chunk size.
    return int3{Difference(world.x, offset.x), Difference(world.y, offset.y), Difference(world.z, offset.z)};
}

float3 VoxelWorld::GetChunkMaxSize(int3 chunk) const {
    // The exclusive upper corner, equal to the next chunk's offset. The 1 is added in float, so a
    // chunk coordinate of INT32_MAX does not overflow.
    return float3{(static_cast<float>(chunk.x) + 1.0f) * static_cast<float>(_index.Size.x),
                  (static_cast<float>(chunk.y) + 1.0f) * static_cast<float>(_index.Size.y),
                  (static_cast<float>(chunk.z) + 1.0f) * static_cast<float>(_index.Size.z)};
}

int32_t VoxelWorld::Floor(float value) {
    const float floored = std::floor(value);
    // Saturate instead of overflowing the conversion for coordinates far outside any world.
    if (!(floored > -2147483648.0f)) return INT32_MIN;
    // The bound is 2^31 because a float cannot hold INT32_MAX; the next lower float, 2147483520,
    // still converts.
    if (floored >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(floored);
}

bool VoxelWorld::TryGetChunk(int3 chunk, Chunk*& found) { return _chunks.TryGetValue(chunk, found); }

Chunk* VoxelWorld::GetChunk(int3 chunk) { return _chunks[chunk]; }

bool VoxelWorld::TryGetVoxelBlock(int3 world, uint8_t& blockId, uint8_t& variant) {
    blockId = 0;
    variant = 0;
    if (world.y < 0) return false;
    const int32_t slot = _chunks.FindSlot(_grid.ChunkOf(world));
    if (slot < 0) return false;
    // The voxel's Id is an index into this chunk's palette, so the chunk has to translate it to a
    // block and variant. Both outputs stay 0 on every false return.
    const Chunk& chunk = *_chunks.ValueAt(slot);
    const Voxel voxel = chunk.Blocks[static_cast<size_t>(CellIndex(world))];
    if (voxel.Id == 0) return false;
    const BlockCache* block = nullptr;
    if (!chunk.TryGet(voxel.Id, block) || block == nullptr) return false;
    blockId = static_cast<uint8_t>(block->Id.Value & 0xFF);
    variant = block->Variant;
    return true;
}

[[gnu::always_inline]] inline void VoxelWorld::QueueRedraw(int32_t slot, int3 coordinate) {
    QueuedMark& mark = _marks[static_cast<size_t>(slot)].Queued;
    const uint64_t stamp = _queue->RedrawQueue.Stamp();
    const uint64_t changed = _queue->Changed.Stamp();
    // Inserts leave a stamp alone and removals change it, so two equal stamps prove the coordinate
    // is still in both sets and the hashing can be skipped.
    if (mark.Stamp == stamp && mark.ChangedStamp == changed && mark.Coordinate == coordinate) return;
    _queue->EnqueueRedraw(coordinate);
    // Sides restarts at 0: whatever removed this coordinate may have removed the neighbours too,
    // so they must be queued again.
    mark = QueuedMark{coordinate, 0, stamp, changed};
}

// A cell in a chunk's outer layer shows in the faces and corner shading of the chunk beside it too.
// The sides come without a branch per axis, and the slot's mark remembers which neighbours are already
// queued: a write then takes one test that is almost always false, border cell or not.
[[gnu::always_inline]] inline uint32_t VoxelWorld::NeighbourSides(int3 cell) const {
    const int3 last = _index.Size - int3{1, 1, 1};
    const uint32_t xLow = cell.x == 0, xHigh = cell.x == last.x, zLow = cell.z == 0, zHigh = cell.z == last.z;
    // The corner column across: the low side wins on an axis one cell wide.
    const uint32_t dxHigh = xHigh & ~xLow, dzHigh = zHigh & ~zLow;
    // For a chunk 16 wide and deep, a cell at x = 15, z = 0 away from the top and bottom sets bit
    // 1 (high x), bit 4 (low z) and corner bit 6 + 1 + 0 = 7.
    const uint32_t corner = (xLow | xHigh) & (zLow | zHigh);
    return xLow | xHigh << 1 | static_cast<uint32_t>(cell.y == 0) << 2 | static_cast<uint32_t>(cell.y == last.y) << 3 |
           zLow << 4 | zHigh << 5 | corner << (6 + dxHigh + 2 * dzHigh);
}

[[gnu::always_inline]] inline void VoxelWorld::QueueNeighbours(int32_t slot, int3 chunk, int3 cell) {
    // Call QueueRedraw for the same slot first. It resets Sides when the mark is stale; with old
    // bits left in place, neighbours already taken off the queue would be skipped.
    const uint32_t missing = NeighbourSides(cell) & ~_marks[static_cast<size_t>(slot)].Queued.Sides;
    if (missing != 0) [[unlikely]]
        QueueBorderNeighbours(slot, chunk, missing);
}

void VoxelWorld::QueueBorderNeighbours(int32_t slot, int3 chunk, uint32_t sides) {
    uint32_t queued = 0;
    for (int side = 0; side < 10; ++side) {
        if ((sides & (1u << side)) == 0) continue;
        int3 next = chunk;
        if (side < 6) {
            // Bits 0 to 5 go by axis, low side first: side 4 is z - 1 and side 5 is z + 1.
            next[side / 2] += side % 2 == 0 ? -1 : 1;
        } else {
            // Bits 6 to 9 are the diagonals, x changing fastest: side 7 is x + 1, z - 1, matching
            // the shift in NeighbourSides.
            next.x += (side - 6) % 2 == 0 ? -1 : 1;
            next.z += (side - 6) / 2 == 0 ? -1 : 1;
        }
        // A missing neighbour counts as done too: a chunk made later is queued as it comes.
        if (const int32_t neighbour = _chunks.FindSlot(next); neighbour >= 0) QueueRedraw(neighbour, next);
        queued |= 1u << side;
    }
    // Inserts never restamp the queue, so the slot's own mark still holds and now covers these too.
    QueuedMark& mark = _marks[static_cast<size_t>(slot)].Queued;
    // Credits the sides only to a mark that still describes this chunk and these stamps; otherwise
    // a later write could skip neighbours that are not queued.
    if (mark.Coordinate == chunk && mark.Stamp == _queue->RedrawQueue.Stamp() &&
        mark.ChangedStamp == _queue->Changed.Stamp())
        mark.Sides |= queued;
}

void VoxelWorld::SetVoxel(int3 world, const std::string& blockName, uint8_t variant) {
    if (world.y < 0) world.y = 0;
    const int3 c = _grid.ChunkOf(world);
    const int32_t slot = _chunks.FindSlot(c);
    if (slot < 0) return;
    Chunk& chunk = *_chunks.ValueAt(slot);
    // The palette calls that can throw come before the voxel is stored and the chunk queued, so a
    // failure changes no cell.
    const BlockCache& block = _pallete->GetBlock(blockName, variant);
    uint8_t index = chunk.IndexOf(block.Id.Value, block.Variant);
    if (index == 0) index = chunk.AddBlockToPallete(block);
    chunk.Blocks[static_cast<size_t>(CellIndex(world))] = Voxel{index, 0, 0, 0};
    QueueRedraw(slot, c);
    QueueNeighbours(slot, c, _grid.CellOf(world));
}

// The chunk palette's index of the block, added when the chunk has none yet; remembered per slot.
uint8_t VoxelWorld::PaletteIndex(int32_t slot, Chunk& chunk, uint8_t blockId, uint8_t variant) {
    uint8_t index = chunk.IndexOf(blockId, variant);
    if (index == 0) index = chunk.AddBlockToPallete(_pallete->GetBlock(static_cast<uint16_t>(blockId), variant));
    // The version is read after any addition, so the mark matches the palette as it now stands and
    // the next write of this block can use it.
    _marks[static_cast<size_t>(slot)].Palette = PaletteMark{&chunk, chunk.PalleteVersion(), blockId, variant, index};
    return index;
}

// Inline in every write by id: runs of writes of one block into one chunk are the common case.
[[gnu::always_inline]] inline void VoxelWorld::WriteById(int32_t slot, int32_t cell, uint8_t blockId, uint8_t variant) {
    Chunk& chunk = *_chunks.ValueAt(slot);
    if (cell < 0 || static_cast<size_t>(cell) >= chunk.Blocks.size())
        throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    // Id 0 empties the cell whatever the variant, without looking up or adding a palette entry.
    if (blockId == 0) {
        chunk.Blocks[static_cast<size_t>(cell)] = Voxel{};
        return;
    }
    const PaletteMark& mark = _marks[static_cast<size_t>(slot)].Palette;
    // The owner is compared because a slot can later hold another chunk object, and the version
    // because the palette may have changed since. A new mark has a null owner, so the first write
    // takes the PaletteIndex path; filling a run of cells with one block then searches the palette
    // once.
    const uint8_t index = mark.Owner == &chunk && mark.Version == chunk.PalleteVersion() && mark.BlockId == blockId &&
                                  mark.Variant == variant && mark.Index < chunk.PalleteLength
                              ? mark.Index
                              : PaletteIndex(slot, chunk, blockId, variant);
    chunk.Blocks[static_cast<size_t>(cell)] = Voxel{index, 0, 0, 0};
}

void VoxelWorld::SetVoxel(int3 world, uint8_t blockId, uint8_t variant) {
    if (world.y < 0) world.y = 0;
    const int3 c = _grid.ChunkOf(world);
    const int32_t slot = _chunks.FindSlot(c);
    if (slot < 0) return;
    // Writes before queueing, so a throw leaves no redraw request behind.
    WriteById(slot, CellIndex(world), blockId, variant);
    QueueRedraw(slot, c);
    QueueNeighbours(slot, c, _grid.CellOf(world));
}

void VoxelWorld::SetVoxel(int3 world, Voxel voxel) {
    const int3 c = _grid.ChunkOf(world);
    const int32_t slot = _chunks.FindColumnSlot(c);
    if (slot < 0) throw PseudoInt3Dictionary<Chunk*>::NotFound(c);
    // Id is stored as given, so it must already be an index in the palette of this column's chunk.
    // The other three fields are reset to 0.
    _chunks.ValueAt(slot)->Blocks[static_cast<size_t>(CellIndex(world))] = Voxel{voxel.Id, 0, 0, 0};
    QueueRedraw(slot, c);
    QueueNeighbours(slot, c, _grid.CellOf(world));
}

void VoxelWorld::ForceSetVoxel(int3 world, uint8_t blockId, uint8_t variant) {
    if (world.y < 0) world.y = 0;
    const int3 c = _grid.ChunkOf(world);
    int32_t slot = _chunks.FindSlot(c);
    // The exact lookup can miss although the column has a chunk at another y; CreateChunkSlot then
    // returns that chunk instead of making a second one.
    if (slot < 0) slot = CreateChunkSlot(c);
    WriteById(slot, CellIndex(world), blockId, variant);
    QueueRedraw(slot, c);
    QueueNeighbours(slot, c, _grid.CellOf(world));
}

void VoxelWorld::SetVoxel(int3 chunkId, int3 chunkCoordinate, uint8_t blockId, uint8_t variant) {
    int32_t slot = _chunks.FindColumnSlot(chunkId);
    if (slot < 0) slot = CreateChunkSlot(chunkId);
    // chunkCoordinate is used as it stands, without wrapping or clamping, so the caller must keep
    // each axis within the chunk size. A chunk created just above stays in the map even if this
    // write throws.
    WriteById(slot, _index.GetIndexFromPosition(chunkCoordinate), blockId, variant);
    QueueRedraw(slot, chunkId);
    QueueNeighbours(slot, chunkId, chunkCoordinate);
}

Chunk* VoxelWorld::CreateChunkAt(int3 c) { return _chunks.ValueAt(CreateChunkSlot(c)); }

// The slot of the column's chunk, made (and queued) when the column has none.
int32_t VoxelWorld::CreateChunkSlot(int3 c) {
    // Keeps the rule of one chunk per column: the match ignores y, so the chunk returned may be
    // stored under a different y than c.
    const int32_t existing = _chunks.FindColumnSlot(c);
    if (existing >= 0) return existing;
    Chunk* chunk = nullptr;
    if (!_pool.empty()) {
        chunk = _pool.front();
        _pool.pop_front();
    } else {
        // The first entry of the world palette serves as the chunk's empty block, or null when
        // that palette has no blocks. The world holds the palette, so the pointer stays valid as
        // long as the chunk does.
        const BlockCache* empty = _pallete->Blocks().empty() ? nullptr : &_pallete->Blocks().front();
        _ownedChunks.push_back(std::make_unique<Chunk>(c, _index.Volume, empty, 0));
        chunk = _ownedChunks.back().get();
    }
    try {
        _chunks.Set(c, chunk);
    } catch (...) {
        // A full map keeps the chunk object for the next creation instead of stranding it.
        _pool.push_front(chunk);
        throw;
    }
    // A pooled chunk still carries its former place, so both fields are set again, and only once
    // the map has accepted it.
    chunk->Position = c;
    chunk->UpOffset = 0;
    const int32_t slot = _chunks.FindSlot(c);
    QueueRedraw(slot, c);
    return slot;
}

void VoxelWorld::ClearChunkAt(int3 c) {
    const int32_t slot = _chunks.FindColumnSlot(c);
    if (slot < 0) return;
    // The chunk keeps its slot and stays in the map; ReleaseChunkAt is the call that gives it up.
    _chunks.ValueAt(slot)->Clear();
    QueueRedraw(slot, c);
}

void VoxelWorld::ClearChunkAtWorldPosition(int3 world) { ClearChunkAt(GetChunkCoordinatesFromPosition(world)); }

void VoxelWorld::ReleaseChunkAt(int3 c) {
    Chunk* chunk = nullptr;
    if (!_chunks.TryGetValue(c, chunk)) return;
    // Removes by the chunk's own position, because the lookup above ignores y and c may differ
    // from the stored key.
    _chunks.Remove(chunk->Position);
    _pool.push_back(chunk);
    chunk->Release();
    _queue->ReleasedChunks.insert(c);
    // Erasing restamps the queue, which makes the marks of all slots stale. Their next writes
    // queue again, so a chunk made here later is not taken for one already queued.
    _queue->RedrawQueue.erase(c);
}

void VoxelWorld::ReleaseAllChunks() {
    for (auto [key, chunk] : _chunks) {
        _pool.push_back(chunk);
        chunk->Release();
        _queue->ReleasedChunks.insert(key);
        _queue->RedrawQueue.erase(key);
    }
    // The map is emptied only after the loop, since removing entries inside it would disturb the
    // enumeration. The pool now holds every chunk the world owns.
    _chunks.Clear();
}

ChunkNeighbours VoxelWorld::GetNeighbours(int3 c) {
    ChunkNeighbours neighbours;
    auto at = [&](Direction direction, int3 offset) {
        Chunk* chunk = nullptr;
        // Sum saturates, so a chunk at the edge of the int range looks up its own coordinate
        // instead of overflowing. Directions without a chunk keep the value ChunkNeighbours starts
        // with.
        const int3 at{Sum(c.x, offset.x), Sum(c.y, offset.y), Sum(c.z, offset.z)};
        if (_chunks.TryGetValue(at, chunk)) neighbours.Chunks[static_cast<size_t>(direction)] = chunk;
    };
    at(Direction::Forward, {0, 0, 1});
    at(Direction::Right, {1, 0, 0});
    at(Direction::Back, {0, 0, -1});
    at(Direction::Left, {-1, 0, 0});
    for (const int32_t dx : {-1, 1})
        for (const int32_t dz : {-1, 1}) {
            Chunk* chunk = nullptr;
            if (_chunks.TryGetValue(int3{Sum(c.x, dx), c.y, Sum(c.z, dz)}, chunk))
                neighbours.Diagonals[ChunkNeighbours::DiagonalIndex(dx, dz)] = chunk;
        }
    return neighbours;
}

VoxelReference VoxelWorld::GetVoxelFromChunkCoordinates(const Chunk& chunk, int32_t x, int32_t y, int32_t z) {
    const int3& size = _index.Size;
    if (x >= 0 && x < size.x && y >= 0 && y < size.y && z >= 0 && z < size.z) {
        const int32_t linear = _index.GetIndexFromPosition(x, y, z);
        return VoxelReference{chunk.Blocks.at(static_cast<size_t>(linear)), int4{x, y, z, linear}, chunk.Position};
    }
    // Outside the given chunk the lookup goes through world coordinates: with chunks 16 wide, x =
    // -1 in chunk 2 is world x = 32 - 1 = 31, cell 15 of chunk 1.
    const float3 offset = GetChunkOffset(chunk.Position);
    const int3 world{Sum(x, offset.x), Sum(y, offset.y), Sum(z, offset.z)};
    Voxel voxel;
    Chunk* found = nullptr;
    // Coordinate stays relative to the chunk passed in, while ChunkPosition names the chunk the
    // voxel was found in. The voxel is a copy, so changing it does not change the world.
    if (TryGetVoxel(world, voxel, found)) return VoxelReference{voxel, int4{x, y, z, -1}, found->Position};
    // With no chunk there, or below y = 0, the result is an empty voxel carrying the given chunk's
    // position.
    return VoxelReference{Voxel{}, int4{x, y, z, -1}, chunk.Position};
}

}  // namespace Voxels
