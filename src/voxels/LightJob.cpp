/*
 * Lights one chunk in three ordered steps: clear everything, drop full sun down the open columns,
 * then flood weaker light into the cells around them. The sun pass fills the queue and the marker
 * list that the flood pass consumes, and both need the arrays sized by ResetSkylight. This state
 * lives in the object, so one instance handles one chunk at a time.
 */
#include "voxels/LightJob.hpp"

#include <algorithm>

namespace Voxels {

void LightJob::CalculateLight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator) {
    ResetSkylight(chunk, calculator);
    PropagateSunLight(chunk, calculator);
    PropagateSkyLight(chunk, calculator);
}

void LightJob::ResetSkylight(std::span<Voxel> chunk, const VoxelIndexCalculator&) {
    for (Voxel& voxel : chunk) {
        voxel.NeighbourAmbientOcclusion = 0;
        voxel.Skylight(0);
    }
    _skylightQueue.clear();
    _skylightVisited.assign(chunk.size(), 0);
    _aoMarked.assign(chunk.size(), 0);
    _aoHash.clear();
    _skylightCount = 0;
}

// The flag per cell keeps the list free of duplicates.
void LightJob::AddAo(int32_t index) {
    if (_aoMarked[static_cast<size_t>(index)]) return;
    _aoMarked[static_cast<size_t>(index)] = 1;
    _aoHash.push_back(index);
}

void LightJob::PropagateSunLight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator) {
    const int3 size = calculator.Size;
    for (int32_t x = 0; x < size.x; ++x) {
        for (int32_t z = 0; z < size.z; ++z) {
            for (int32_t y = size.y - 1; y >= 0; --y) {
                const int32_t index = calculator.GetIndexFromPosition(x, y, z);
                Voxel& voxel = chunk[static_cast<size_t>(index)];
                voxel.Skylight(15);
                if (voxel.Id != 0) {
                    if (y + 1 < size.y) AddAo(index + calculator.Step.y);
                    break;
                }
                _skylightQueue.push_back(index);
            }
        }
    }
}

// Light equal to what the cell holds still passes, so a cell can be queued twice; the visited test
// on popping drops the repeat.
bool LightJob::IlluminateSkylight(Voxel& voxel, int32_t newIndex, uint8_t l) {
    if (l < voxel.Skylight()) return false;
    if (voxel.Id != 0) return true;
    voxel.Skylight(l);
    if (l != 1 && !Visited(newIndex)) {
        _skylightQueue.push_back(newIndex);
        ++_skylightCount;
    }
    return false;
}

void LightJob::PropagateSkyLight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator) {
    _skylightCount = static_cast<int32_t>(_skylightQueue.size());
    for (const int32_t index : _aoHash) {
        chunk[static_cast<size_t>(index)].NeighbourAmbientOcclusion = 1;
        // Flags go with the list, so the flood can list these cells again.
        _aoMarked[static_cast<size_t>(index)] = 0;
    }
    _aoHash.clear();
    while (_skylightCount > 0) {
        if (_skylightCount > MaxPending) return;
        const int32_t index = _skylightQueue.front();
        _skylightQueue.pop_front();
        --_skylightCount;
        // Queued sun cells all start at 15 and the queue is first in, first out, so light leaves
        // it in falling order and the first visit to a cell already sees its final value.
        if (Visited(index)) continue;
        _skylightVisited[static_cast<size_t>(index)] = 1;
        // A cell at 0 wraps to 255 and a cell at 1 gives 0; neither spreads.
        const auto l = static_cast<uint8_t>(chunk[static_cast<size_t>(index)].Skylight() - 1);
        if (l < 1 || l > 15) continue;
        bool besideBlock = false;
        ForEachNeighbourInChunk(calculator, index, [&](int32_t n) {
            besideBlock |= IlluminateSkylight(chunk[static_cast<size_t>(n)], n, l);
        });
        if (besideBlock) AddAo(index);
    }
    for (const int32_t index : _aoHash) {
        Voxel& voxel = chunk[static_cast<size_t>(index)];
        if (voxel.NeighbourAmbientOcclusion == 0) voxel.NeighbourAmbientOcclusion = 2;
    }
}

}  // namespace Voxels
