/*
 * Relights a live chunk with breadth-first floods driven by member function callbacks: Propagate
 * and RemoveLight pop cells, Offer hands reduced light to the neighbours, and the callback decides
 * whether a neighbour changes and is queued. To take a source away, call QueueRemoval, RemoveLight
 * and then Propagate with matching callbacks and component, because the removal flood collects the
 * brighter cells that must refill the gap. Both floods share the visited flags and one size
 * counter, so they must not be interleaved.
 */
#include "voxels/LightProcessor.hpp"

#include <algorithm>

#include "voxels/LightJob.hpp"

namespace Voxels {

namespace {

// Mesh blocks count as occupied too, so the floods do not enter them although the sky fill passes
// through.
bool Occupied(const Voxel& voxel) { return voxel.Id != 0; }

uint8_t LightOf(const Voxel& voxel, int32_t component) {
    return component == 1 ? voxel.Torchlight() : voxel.Skylight();
}

}  // namespace

LightProcessor::LightProcessor(const VoxelIndexCalculator& index, std::shared_ptr<const BlocksDatabase> database)
    : _lightVisited(static_cast<size_t>(index.Volume)),
      _inLightQueue(static_cast<size_t>(index.Volume)),
      _index(index),
      _database(std::move(database)) {}

// Flags of a same-sized chunk are kept, because Propagate calls this after FillSkyLight has
// already marked queued cells; the floods zero the flags when they end.
void LightProcessor::Reset(const Chunk& chunk) {
    if (_lightVisited.size() != chunk.Blocks.size()) {
        _lightVisited.assign(chunk.Blocks.size(), 0);
        _inLightQueue.assign(chunk.Blocks.size(), 0);
    }
}

void LightProcessor::RecalculateLight(Chunk& chunk, bool, int32_t, bool) {
    Reset(chunk);
    // IlluminateSkylight refuses light below what a cell holds, so old values are cleared before
    // the flood.
    for (Voxel& voxel : chunk.Blocks) voxel._Luminosity = 0;
    FillSkyLight(chunk, 15);
    Propagate(chunk, _illuminateSkylight, 0);
}

void LightProcessor::FillSkyLight(Chunk& chunk, uint8_t luminosity) {
    Reset(chunk);
    const int3 size = _index.Size;
    for (int32_t x = 0; x < size.x; ++x) {
        for (int32_t z = 0; z < size.z; ++z) {
            for (int32_t y = size.y - 1; y >= 0; --y) {
                const int32_t index = _index.GetIndexFromPosition(x, y, z);
                Voxel& voxel = chunk.Blocks[static_cast<size_t>(index)];
                const BlockCache* block = nullptr;
                // Mesh blocks and ids the palette cannot resolve let the light pass; only a full
                // block ends the column.
                if (voxel.Id != 0 && chunk.TryGet(voxel.Id, block) && block && block->MeshType == EBlockMesh::Block)
                    break;
                voxel.Skylight(luminosity);
                _inLightQueue[static_cast<size_t>(index)] = 1;
                _lightQueue.push_back(index);
            }
        }
    }
}

// Direction::Forward is passed whatever side the neighbour is on; the four callbacks of this class
// ignore it.
void LightProcessor::Offer(Chunk& chunk, Illuminate illuminate, int32_t index, uint8_t l) {
    ForEachNeighbourInChunk(_index, index, [&](int32_t n) {
        (this->*illuminate)(chunk, chunk.Blocks[static_cast<size_t>(n)], n, l, Direction::Forward);
    });
}

void LightProcessor::Propagate(Chunk& chunk, Illuminate illuminate, int32_t lightComponent) {
    Reset(chunk);
    // Counted afresh because QueueLight, FillSkyLight and the removal callbacks push here without
    // raising the counter.
    _lightQueueSize = static_cast<int32_t>(_lightQueue.size());
    while (_lightQueueSize >= 1 && _lightQueueSize <= MaxQueued && !_lightQueue.empty()) {
        const int32_t index = _lightQueue.front();
        _lightQueue.pop_front();
        _inLightQueue[static_cast<size_t>(index)] = 0;
        --_lightQueueSize;
        if (Visited(index)) continue;
        _lightVisited[static_cast<size_t>(index)] = 1;
        if (lightComponent != 0 && lightComponent != 1) continue;
        // Light 0 wraps to 255 and is skipped, which covers cells that were queued and then
        // cleared by the removal flood.
        const auto l = static_cast<uint8_t>(LightOf(chunk.Blocks[static_cast<size_t>(index)], lightComponent) - 1);
        if (l < 1 || l > 15) continue;
        Offer(chunk, illuminate, index, l);
    }
    _lightQueue.clear();
    std::fill(_inLightQueue.begin(), _inLightQueue.end(), 0);
    std::fill(_lightVisited.begin(), _lightVisited.end(), 0);
}

// Each entry carries the light the cell had before, because the cell itself may already read 0
// when popped. Removing a 15 offers 14 to the neighbours: one holding 14 is cleared and queued
// with 14, while one holding 15 is kept and queued to spread its light again.
void LightProcessor::RemoveLight(Chunk& chunk, Illuminate illuminate, int32_t lightComponent) {
    Reset(chunk);
    _lightQueueSize = static_cast<int32_t>(_lightSourceRemovedQueue.size());
    while (_lightQueueSize >= 1 && _lightQueueSize <= MaxQueued && !_lightSourceRemovedQueue.empty()) {
        const auto [index, luminosity] = _lightSourceRemovedQueue.front();
        _lightSourceRemovedQueue.pop_front();
        --_lightQueueSize;
        if (Visited(index)) continue;
        _lightVisited[static_cast<size_t>(index)] = 1;
        Voxel& voxel = chunk.Blocks[static_cast<size_t>(index)];
        if (lightComponent == 1)
            voxel.Torchlight(0);
        else if (lightComponent == 0)
            voxel.Skylight(0);
        if (luminosity > 1) Offer(chunk, illuminate, index, static_cast<uint8_t>(luminosity - 1));
    }
    _lightSourceRemovedQueue.clear();
    std::fill(_lightVisited.begin(), _lightVisited.end(), 0);
}

void LightProcessor::IlluminateSkylight(Chunk&, Voxel& voxel, int32_t newIndex, uint8_t l, Direction) {
    if (l < voxel.Skylight() || Occupied(voxel)) return;
    voxel.Skylight(l);
    if (l == 1 || Visited(newIndex)) return;
    _lightQueue.push_back(newIndex);
    ++_lightQueueSize;
}

void LightProcessor::IlluminateTorhclight(Chunk&, Voxel& voxel, int32_t newIndex, uint8_t l, Direction) {
    if (Occupied(voxel) || l < voxel.Torchlight()) return;
    voxel.Torchlight(l);
    if (l == 1 || Visited(newIndex)) return;
    _lightQueue.push_back(newIndex);
    ++_lightQueueSize;
}

void LightProcessor::RemoveSkylight(Chunk&, Voxel& voxel, int32_t newIndex, uint8_t l, Direction) {
    // Cells at light 1 are cleared too, so a removed source leaves no faint fringe behind.
    if (Occupied(voxel) || voxel.Skylight() < 1) return;
    if (l < voxel.Skylight()) {
        // Lit from elsewhere: it will light the cleared cells again.
        if (!_inLightQueue[static_cast<size_t>(newIndex)]) {
            _inLightQueue[static_cast<size_t>(newIndex)] = 1;
            _lightQueue.push_back(newIndex);
        }
        return;
    }
    voxel.Skylight(0);
    // At l 1 the cell is cleared but not queued, as there is no weaker light to follow.
    if (l >= 2 && !Visited(newIndex)) {
        _lightSourceRemovedQueue.emplace_back(newIndex, l);
        ++_lightQueueSize;
    }
}

// Applies the rule of RemoveSkylight to torch light; _inLightQueue stops a cell that borders
// several cleared cells from being queued by each of them.
void LightProcessor::RemoveTorchlight(Chunk&, Voxel& voxel, int32_t newIndex, uint8_t l, Direction) {
    if (Occupied(voxel) || voxel.Torchlight() < 1) return;
    if (l < voxel.Torchlight()) {
        if (!_inLightQueue[static_cast<size_t>(newIndex)]) {
            _inLightQueue[static_cast<size_t>(newIndex)] = 1;
            _lightQueue.push_back(newIndex);
        }
        return;
    }
    voxel.Torchlight(0);
    if (l >= 2 && !Visited(newIndex)) {
        _lightSourceRemovedQueue.emplace_back(newIndex, l);
        ++_lightQueueSize;
    }
}

}  // namespace Voxels
