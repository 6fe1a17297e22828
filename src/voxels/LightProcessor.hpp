// Sky and torch light of a live chunk of the world (main thread): a sky fill from the top that falls
// through mesh blocks and stops at full blocks, then a flood of decreasing light into open cells, and
// the removal flood that undoes a light source.
//
// Floods stay inside the chunk and stop once more than 99999 entries are queued. The world's meshes do
// not read the light bytes yet; the processor is made with the world and kept ready.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "voxels/Block.hpp"
#include "voxels/Chunk.hpp"
#include "voxels/Directions.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

class LightProcessor {
public:
    static constexpr int32_t MaxQueued = 99999;
    using Illuminate = void (LightProcessor::*)(Chunk& chunk, Voxel& voxel, int32_t newIndex, uint8_t luminosity,
                                                Direction transparency);

    LightProcessor(const VoxelIndexCalculator& index, std::shared_ptr<const BlocksDatabase> database);

    // full, skyLightValue and skyLight are accepted for callers that pass them; the whole chunk is
    // always relit with full sky light.
    void RecalculateLight(Chunk& chunk, bool full, int32_t skyLightValue, bool skyLight);
    void FillSkyLight(Chunk& chunk, uint8_t luminosity);
    // lightComponent 0 floods sky light, 1 torch light; any other value only empties the queue.
    void Propagate(Chunk& chunk, Illuminate illuminate, int32_t lightComponent);
    void RemoveLight(Chunk& chunk, Illuminate illuminate, int32_t lightComponent);
    // Queues a cell whose light of lightComponent was luminosity for removal.
    void QueueRemoval(int32_t index, uint8_t luminosity) { _lightSourceRemovedQueue.emplace_back(index, luminosity); }
    void QueueLight(int32_t index) { _lightQueue.push_back(index); }  // a cell whose light spreads next

    void IlluminateSkylight(Chunk& chunk, Voxel& voxel, int32_t newIndex, uint8_t l, Direction);
    void IlluminateTorhclight(Chunk& chunk, Voxel& voxel, int32_t newIndex, uint8_t l, Direction);
    void RemoveSkylight(Chunk& chunk, Voxel& voxel, int32_t newIndex, uint8_t l, Direction);
    void RemoveTorchlight(Chunk& chunk, Voxel& voxel, int32_t newIndex, uint8_t l, Direction);

    Illuminate SkylightCallback() const { return _illuminateSkylight; }
    Illuminate TorchlightCallback() const { return _illuminateTorchlight; }
    Illuminate RemoveSkylightCallback() const { return _removeSkylight; }
    Illuminate RemoveTorchlightCallback() const { return _removeTorchlight; }
    size_t Queued() const { return _lightQueue.size(); }

private:
    bool Visited(int32_t index) const { return _lightVisited[static_cast<size_t>(index)] != 0; }
    void Offer(Chunk& chunk, Illuminate illuminate, int32_t index, uint8_t l);
    void Reset(const Chunk& chunk);

    Illuminate _illuminateSkylight = &LightProcessor::IlluminateSkylight;
    Illuminate _illuminateTorchlight = &LightProcessor::IlluminateTorhclight;
    Illuminate _removeTorchlight = &LightProcessor::RemoveTorchlight;
    Illuminate _removeSkylight = &LightProcessor::RemoveSkylight;
    std::vector<uint8_t> _lightVisited;
    std::vector<uint8_t> _inLightQueue;
    std::deque<int32_t> _lightQueue;
    std::deque<std::pair<int32_t, uint8_t>> _lightSourceRemovedQueue;
    int32_t _lightQueueSize = 0;
    VoxelIndexCalculator _index;
    std::shared_ptr<const BlocksDatabase> _database;
};

}  // namespace Voxels
