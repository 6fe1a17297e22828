// A meshing job's private copy of one chunk: its voxels, what each of its palette entries looks like to
// a neighbouring face, and the border layers of the neighbour chunks.
//
// Captured on the main thread when a job is planned, so the worker that meshes it never touches live
// chunks or palettes, which the main thread keeps editing. The baked visibility bytes land in the copy;
// `ApplyVisibility` writes them back on the main thread if the live chunk still holds the same voxels.
// Capture allocates nothing: every array is sized once, for the world's chunk dimensions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "voxels/Chunk.hpp"
#include "voxels/FaceVisibility.hpp"
#include "voxels/VoxelIndexCalculator.hpp"

namespace Voxels {

class ChunkSnapshot {
public:
    explicit ChunkSnapshot(const VoxelIndexCalculator& index);

    // Copies the chunk; with neighbours, also the cells of each present neighbour that touch this chunk.
    // Without neighbours every edge face sees empty space. Throws VoxelError when the chunk's voxel
    // count is not the calculator's volume.
    void Capture(const Chunk& chunk, const ChunkNeighbours* neighbours);

    int3 Position() const { return _position; }
    const VoxelIndexCalculator& Index() const { return _index; }
    std::vector<Voxel>& Voxels() { return _voxels; }
    const std::vector<Voxel>& Voxels() const { return _voxels; }
    bool HasNeighbour(Direction direction) const { return _borderPresent[static_cast<size_t>(direction)]; }

    // What the face of the cell at coordinate towards direction sees, as ChunkNeighbours would report it
    // for the live chunks at capture time.
    const VoxelVisibility& CalculateVisibility(int4 coordinate, const DirectionConst& direction) const {
        const int32_t component = direction.Component;
        const int32_t step = HasAny(direction.Flag, ChunkNeighbours::IsPlus) ? 1 : -1;
        const int32_t n = Axis(coordinate, component) + step;
        if (n < 0 || n >= _index.Size[component]) return Border(coordinate, direction);
        const int32_t linear = coordinate.w + step * _index.Step[component];
        return _palette[_voxels[static_cast<size_t>(linear)].Id];
    }

    // Copies the baked visibility bytes into live when it is the captured chunk, at the same position,
    // with the same palette entries and the same palette index in every cell; otherwise leaves it alone and answers false (an edit
    // since the capture has queued the chunk for another meshing).
    bool ApplyVisibility(Chunk& live) const;

private:
    const VoxelVisibility& Border(int4 coordinate, const DirectionConst& direction) const;
    int32_t BorderCell(Direction direction, int3 cell) const;

    VoxelIndexCalculator _index;
    const Chunk* _source = nullptr;
    int3 _position;
    std::array<const BlockCache*, 256> _sourcePallete{};
    uint8_t _sourcePalleteLength = 1;
    std::vector<Voxel> _voxels;
    std::array<VoxelVisibility, 256> _palette{};
    std::array<std::vector<VoxelVisibility>, 6> _border;  // by Direction value
    std::array<bool, 6> _borderPresent{};
    VoxelVisibility _empty;
};

}  // namespace Voxels
