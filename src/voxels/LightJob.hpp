// Sky light for one chunk inside a meshing job, and the occlusion markers it leaves on cells next to
// blocks (1: open cell right above a column's first block, 2: lit cell beside a block).
//
// Floods stay inside the chunk: a step never wraps from one side of the chunk to the other. A flood
// with more than 10000 cells pending stops at once, leaving the rest unlit and writing no marker 2.
// Nothing in the game's meshes reads the light or the markers yet.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "voxels/Voxel.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

class LightJob {
public:
    static constexpr int32_t MaxPending = 10000;

    void CalculateLight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator);
    void ResetSkylight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator);
    void PropagateSunLight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator);
    void PropagateSkyLight(std::span<Voxel> chunk, const VoxelIndexCalculator& calculator);
    // Offers light l to the cell; answers true when the cell is occupied.
    bool IlluminateSkylight(Voxel& voxel, int32_t newIndex, uint8_t l);

private:
    bool Visited(int32_t index) const { return _skylightVisited[static_cast<size_t>(index)] != 0; }
    void AddAo(int32_t index);

    std::vector<uint8_t> _skylightVisited;
    std::vector<uint8_t> _aoMarked;
    std::vector<int32_t> _aoHash;
    std::deque<int32_t> _skylightQueue;
    int32_t _skylightCount = 0;
};

// Calls f(neighbourIndex) for each of the six neighbours of the cell that lie inside the chunk.
template <typename F>
void ForEachNeighbourInChunk(const VoxelIndexCalculator& calculator, int32_t index, F&& f) {
    const int4 p = calculator.GetPositionFromIndex(index);
    if (p.x > 0) f(index - calculator.Step.x);
    if (p.x + 1 < calculator.Size.x) f(index + calculator.Step.x);
    if (p.y > 0) f(index - calculator.Step.y);
    if (p.y + 1 < calculator.Size.y) f(index + calculator.Step.y);
    if (p.z > 0) f(index - calculator.Step.z);
    if (p.z + 1 < calculator.Size.z) f(index + calculator.Step.z);
}

}  // namespace Voxels
