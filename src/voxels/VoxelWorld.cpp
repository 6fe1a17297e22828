#include "voxels/VoxelWorld.hpp"

#include <cmath>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

// Offsets of chunks far outside any world can leave the int range; saturate instead of overflowing.
int32_t ToCell(double value) {
    if (!(value > static_cast<double>(INT32_MIN))) return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t Sum(int32_t a, double b) { return ToCell(static_cast<double>(a) + static_cast<double>(ToCell(b))); }
int32_t Difference(int32_t a, double b) { return ToCell(static_cast<double>(a) - static_cast<double>(ToCell(b))); }

}  // namespace

VoxelWorld::VoxelWorld(std::shared_ptr<const BlocksDatabase> database, int3 chunkSize,
                       std::shared_ptr<const Voxels::Pallete> pallete, std::shared_ptr<VoxelRenderingQueue> queue)
    : _database(std::move(database)), _pallete(std::move(pallete)), _queue(std::move(queue)), _index(chunkSize) {
    if (!_database || !_pallete || !_queue) throw VoxelError("A voxel world needs a database, a palette and a queue");
}

int3 VoxelWorld::GetChunkCoordinatesFromPosition(float3 position) const {
    return int3{Floor(position.x / static_cast<float>(_index.Size.x)),
                Floor(position.y / static_cast<float>(_index.Size.y)),
                Floor(position.z / static_cast<float>(_index.Size.z))};
}

int3 VoxelWorld::GetChunkCoordinatesFromPosition(int3 position) const {
    return GetChunkCoordinatesFromPosition(
        float3{static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z)});
}

float3 VoxelWorld::GetChunkOffset(int3 chunk) const {
    return float3{static_cast<float>(chunk.x) * static_cast<float>(_index.Size.x),
                  static_cast<float>(chunk.y) * static_cast<float>(_index.Size.y),
                  static_cast<float>(chunk.z) * static_cast<float>(_index.Size.z)};
}

int3 VoxelWorld::GetInChunkPosition(int3 world, int3 chunk) const {
    const float3 offset = GetChunkOffset(chunk);
    return int3{Difference(world.x, offset.x), Difference(world.y, offset.y), Difference(world.z, offset.z)};
}

float3 VoxelWorld::GetChunkMaxSize(int3 chunk) const {
    return float3{(static_cast<float>(chunk.x) + 1.0f) * static_cast<float>(_index.Size.x),
                  (static_cast<float>(chunk.y) + 1.0f) * static_cast<float>(_index.Size.y),
                  (static_cast<float>(chunk.z) + 1.0f) * static_cast<float>(_index.Size.z)};
}

int32_t VoxelWorld::Floor(float value) {
    const float floored = std::floor(value);
    // Saturate instead of overflowing the conversion for coordinates far outside any world.
    if (!(floored > -2147483648.0f)) return INT32_MIN;
    if (floored >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(floored);
}

int32_t VoxelWorld::CellIndex(int3 world, int3 chunk) const {
    const int3 p = GetInChunkPosition(world, chunk);
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < 0 || p[axis] >= _index.Size[axis]) return -1;
    }
    return _index.GetIndexFromPosition(p);
}

bool VoxelWorld::TryGetVoxel(int3 world, Voxel& voxel, Chunk*& chunk) {
    voxel = Voxel{};
    chunk = nullptr;
    if (world.y < 0) return false;
    const int3 c = GetChunkCoordinatesFromPosition(world);
    Chunk* found = nullptr;
    if (!Chunks.TryGetValue(c, found)) return false;
    const int32_t cell = CellIndex(world, c);
    if (cell < 0) return false;
    voxel = found->Blocks[static_cast<size_t>(cell)];
    chunk = found;
    return true;
}

bool VoxelWorld::TryGetVoxelBlock(int3 world, uint8_t& blockId, uint8_t& variant) {
    blockId = 0;
    variant = 0;
    if (world.y < 0) return false;
    const int3 c = GetChunkCoordinatesFromPosition(world);
    if (!Chunks.ContainsKey(c)) return false;
    Chunk* chunk = Chunks[c];
    const int32_t cell = CellIndex(world, c);
    if (cell < 0) return false;
    const Voxel voxel = chunk->Blocks[static_cast<size_t>(cell)];
    if (voxel.Id == 0) return false;
    const BlockCache* block = nullptr;
    if (!chunk->TryGet(voxel.Id, block) || block == nullptr) return false;
    blockId = static_cast<uint8_t>(block->Id.Value & 0xFF);
    variant = block->Variant;
    return true;
}

void VoxelWorld::SetVoxel(int3 world, const std::string& blockName, uint8_t variant) {
    if (world.y < 0) world.y = 0;
    const int3 c = GetChunkCoordinatesFromPosition(world);
    if (!Chunks.ContainsKey(c)) return;
    Chunk* chunk = Chunks[c];
    const int32_t cell = CellIndex(world, c);
    if (cell < 0) return;
    const BlockCache& block = _pallete->GetBlock(blockName, variant);
    uint8_t index = chunk->IndexOf(block.Id.Value, block.Variant);
    if (index == 0) index = chunk->AddBlockToPallete(block);
    chunk->Blocks[static_cast<size_t>(cell)] = Voxel{index, 0, 0, 0};
    _queue->EnqueueRedraw(c);
}

void VoxelWorld::WriteById(Chunk& chunk, int32_t cell, uint8_t blockId, uint8_t variant) {
    if (cell < 0 || static_cast<size_t>(cell) >= chunk.Blocks.size())
        throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    if (blockId == 0) {
        chunk.Blocks[static_cast<size_t>(cell)] = Voxel{};
        return;
    }
    uint8_t index = chunk.IndexOf(blockId, variant);
    if (index == 0) index = chunk.AddBlockToPallete(_pallete->GetBlock(static_cast<uint16_t>(blockId), variant));
    chunk.Blocks[static_cast<size_t>(cell)] = Voxel{index, 0, 0, 0};
}

void VoxelWorld::SetVoxel(int3 world, uint8_t blockId, uint8_t variant) {
    if (world.y < 0) world.y = 0;
    const int3 c = GetChunkCoordinatesFromPosition(world);
    if (!Chunks.ContainsKey(c)) return;
    Chunk* chunk = Chunks[c];
    const int32_t cell = CellIndex(world, c);
    if (cell < 0) return;
    WriteById(*chunk, cell, blockId, variant);
    _queue->EnqueueRedraw(c);
}

void VoxelWorld::SetVoxel(int3 world, Voxel voxel) {
    const int3 c = GetChunkCoordinatesFromPosition(world);
    Chunk* chunk = Chunks[c];
    const int32_t cell = CellIndex(world, c);
    if (cell < 0) throw IndexOutOfRangeError("Index was outside the bounds of the array.");
    chunk->Blocks[static_cast<size_t>(cell)] = Voxel{voxel.Id, 0, 0, 0};
    _queue->EnqueueRedraw(c);
}

void VoxelWorld::ForceSetVoxel(int3 world, uint8_t blockId, uint8_t variant) {
    if (world.y < 0) world.y = 0;
    const int3 c = GetChunkCoordinatesFromPosition(world);
    if (!Chunks.ContainsKey(c)) CreateChunkAt(c);
    Chunk* chunk = Chunks[c];
    WriteById(*chunk, CellIndex(world, c), blockId, variant);
    _queue->EnqueueRedraw(c);
}

void VoxelWorld::SetVoxel(int3 chunkId, int3 chunkCoordinate, uint8_t blockId, uint8_t variant) {
    Chunk* chunk = nullptr;
    if (!Chunks.TryGetValue(chunkId, chunk)) chunk = CreateChunkAt(chunkId);
    WriteById(*chunk, _index.GetIndexFromPosition(chunkCoordinate), blockId, variant);
    _queue->EnqueueRedraw(chunkId);
}

Chunk* VoxelWorld::CreateChunkAt(int3 c) {
    Chunk* existing = nullptr;
    if (Chunks.TryGetValue(c, existing)) return existing;
    Chunk* chunk = nullptr;
    if (!Pool.empty()) {
        chunk = Pool.front();
        Pool.pop_front();
    } else {
        const BlockCache* empty = _pallete->Blocks().empty() ? nullptr : &_pallete->Blocks().front();
        _ownedChunks.push_back(std::make_unique<Chunk>(c, _index.Volume, empty, 0));
        chunk = _ownedChunks.back().get();
    }
    try {
        Chunks.Set(c, chunk);
    } catch (...) {
        // A full map keeps the chunk object for the next creation instead of stranding it.
        Pool.push_front(chunk);
        throw;
    }
    chunk->Position = c;
    chunk->UpOffset = 0;
    _queue->EnqueueRedraw(c);
    return chunk;
}

void VoxelWorld::ClearChunkAt(int3 c) {
    Chunk* chunk = nullptr;
    if (!Chunks.TryGetValue(c, chunk)) return;
    chunk->Clear();
    _queue->EnqueueRedraw(c);
}

void VoxelWorld::ClearChunkAtWorldPosition(int3 world) { ClearChunkAt(GetChunkCoordinatesFromPosition(world)); }

void VoxelWorld::ReleaseChunkAt(int3 c) {
    Chunk* chunk = nullptr;
    if (!Chunks.TryGetValue(c, chunk)) return;
    Chunks.Remove(chunk->Position);
    Pool.push_back(chunk);
    chunk->Release();
    _queue->ReleasedChunks.insert(c);
    _queue->RedrawQueue.erase(c);
}

void VoxelWorld::ReleaseAllChunks() {
    for (auto [key, chunk] : Chunks) {
        Pool.push_back(chunk);
        chunk->Release();
        _queue->ReleasedChunks.insert(key);
        _queue->RedrawQueue.erase(key);
    }
    Chunks.Clear();
}

ChunkNeighbours VoxelWorld::GetNeighbours(int3 c) {
    ChunkNeighbours neighbours;
    auto at = [&](Direction direction, int3 offset) {
        Chunk* chunk = nullptr;
        const int3 at{Sum(c.x, offset.x), Sum(c.y, offset.y), Sum(c.z, offset.z)};
        if (Chunks.TryGetValue(at, chunk)) neighbours.Chunks[static_cast<size_t>(direction)] = chunk;
    };
    at(Direction::Forward, {0, 0, 1});
    at(Direction::Right, {1, 0, 0});
    at(Direction::Back, {0, 0, -1});
    at(Direction::Left, {-1, 0, 0});
    return neighbours;
}

VoxelReference VoxelWorld::GetVoxelFromChunkCoordinates(const Chunk& chunk, int32_t x, int32_t y, int32_t z) {
    const int3& size = _index.Size;
    if (x >= 0 && x < size.x && y >= 0 && y < size.y && z >= 0 && z < size.z) {
        const int32_t linear = _index.GetIndexFromPosition(x, y, z);
        return VoxelReference{chunk.Blocks.at(static_cast<size_t>(linear)), int4{x, y, z, linear}, chunk.Position};
    }
    const float3 offset = GetChunkOffset(chunk.Position);
    const int3 world{Sum(x, offset.x), Sum(y, offset.y), Sum(z, offset.z)};
    Voxel voxel;
    Chunk* found = nullptr;
    if (TryGetVoxel(world, voxel, found)) return VoxelReference{voxel, int4{x, y, z, -1}, found->Position};
    return VoxelReference{Voxel{}, int4{x, y, z, -1}, chunk.Position};
}

}  // namespace Voxels
