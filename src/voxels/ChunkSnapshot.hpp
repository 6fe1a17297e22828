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
    // The neighbours whose touching cells are copied: all six. The meshed faces (Back, Left, Up) look
    // into three of them; the corner shading of faces at every edge reads the other three as well, so
    // it runs on across every chunk border as it does inside a chunk.
    static constexpr EDirectionFlags CapturedBorders = EDirectionFlags::All;

    explicit ChunkSnapshot(const VoxelIndexCalculator& index);

    // Copies the chunk; with neighbours, also the cells of each present neighbour (of CapturedBorders)
    // that touch this chunk. Without neighbours every edge face sees empty space. clearVisibility zeroes
    // the copied visibility bytes, for a bake that rewrites them. Throws VoxelError when the chunk's
    // voxel count is not the calculator's volume.
    void Capture(const Chunk& chunk, const ChunkNeighbours* neighbours, bool clearVisibility = false);

    int3 Position() const { return _position; }
    const VoxelIndexCalculator& Index() const { return _index; }
    std::vector<Voxel>& Voxels() { return _voxels; }
    const std::vector<Voxel>& Voxels() const { return _voxels; }
    // Cells with a palette index other than 0 at capture time.
    int32_t Occupied() const { return _occupied; }
    bool HasNeighbour(Direction direction) const { return _borders[static_cast<size_t>(direction)].Present; }

    // What the face of the cell at coordinate towards direction sees, as ChunkNeighbours would report it
    // for the live chunks at capture time (for the directions of CapturedBorders).
    const VoxelVisibility& CalculateVisibility(int4 coordinate, const DirectionConst& direction) const {
        const int32_t component = direction.Component;
        const int32_t step = HasAny(direction.Flag, ChunkNeighbours::IsPlus) ? 1 : -1;
        const int32_t n = Axis(coordinate, component) + step;
        if (n < 0 || n >= _index.Size[component])
            return BorderPalette(direction.Id).Records[BorderId(coordinate, direction.Id)];
        return _palette.Records[_voxels[static_cast<size_t>(coordinate.w + step * _index.Step[component])].Id];
    }

    // The Back (4), Left (8) and Up (16) faces of the cell that a neighbour hides under the full-block
    // rule: a solid neighbour whose own face towards the cell is solid. Inline for cells whose three
    // neighbours lie in the chunk (most of them); the edges look into the border layers.
    [[gnu::always_inline]] uint8_t HiddenJobFaces(int4 c) const {
        if (c.z > 0 && c.x > 0 && c.y + 1 < _index.Size.y) [[likely]] {
            const Voxel* cell = _voxels.data() + c.w;
            const auto& hides = _palette.Hides;
            return static_cast<uint8_t>((hides[cell[-1].Id] & BackBit) | (hides[cell[-_index.Step.x].Id] & LeftBit) |
                                        (hides[cell[_index.Step.y].Id] & UpBit));
        }
        return EdgeHiddenJobFaces(c);
    }
    uint8_t EdgeHiddenJobFaces(int4 c) const;
    // The same rule for all six faces of the cell (each face's flag), for a mesh seen from every side.
    uint8_t HiddenFaces(int4 c) const;

    // Builds the grid of cells that shade the corners of the faces beside them (blocks that hide a
    // neighbour's face): the chunk padded by one cell on every side, holding the touching layer of each
    // captured neighbour and, along x and z together, the corner column of each diagonal neighbour; the
    // pad's other edges and corners stay open. Worker thread, after Capture; allocates nothing.
    void BuildShading();
    // The grid as BuildShading left it, by ShadingCell; a cell one step outside the chunk along any axes
    // lies inside it.
    const uint8_t* ShadingGrid() const { return _shading.data(); }
    int32_t ShadingCell(int3 c) const {
        return ((c.x + 1) * (_index.Size.y + 2) + (c.y + 1)) * (_index.Size.z + 2) + c.z + 1;
    }

    // Copies the baked visibility bytes into live when it is the captured chunk, at the same position,
    // with the same palette entries and the same palette index in every cell; otherwise leaves it alone
    // and answers false (an edit since the capture has queued the chunk for another meshing).
    bool ApplyVisibility(Chunk& live) const;

private:
    static constexpr uint8_t ForwardBit = 1, RightBit = 2, BackBit = 4, LeftBit = 8, UpBit = 16, DownBit = 32;

    // What each palette index of one chunk looks like to a neighbouring face.
    struct PaletteView {
        std::array<VoxelVisibility, 256> Records{};
        std::array<uint8_t, 256> Hides{};  // face flags of a viewing block that this entry hides
        int32_t Filled = 1;                // entries past this are empty
        void Resolve(const Chunk& chunk);
    };
    struct BorderLayer {
        bool Present = false;
        PaletteView Palette;
        std::vector<uint8_t> Ids;  // palette indices of the neighbour's touching layer
    };

    const PaletteView& BorderPalette(Direction direction) const {
        return _borders[static_cast<size_t>(direction)].Palette;
    }
    size_t BorderId(int4 coordinate, Direction direction) const {
        const BorderLayer& layer = _borders[static_cast<size_t>(direction)];
        return layer.Present ? layer.Ids[static_cast<size_t>(
                                   BorderCell(direction, int3{coordinate.x, coordinate.y, coordinate.z}))]
                             : 0;
    }
    uint8_t BorderHides(int4 coordinate, Direction direction) const {
        return BorderPalette(direction).Hides[BorderId(coordinate, direction)];
    }
    int32_t BorderCell(Direction direction, int3 cell) const;

    VoxelIndexCalculator _index;
    const Chunk* _source = nullptr;
    int3 _position;
    std::array<const BlockCache*, 256> _sourcePallete{};
    uint8_t _sourcePalleteLength = 1;
    std::vector<Voxel> _voxels;
    int32_t _occupied = 0;
    PaletteView _palette;
    std::array<BorderLayer, 6> _borders;  // by Direction value
    // The touching corner column (palette indices by y) of each diagonal neighbour, by DiagonalIndex.
    std::array<BorderLayer, 4> _diagonals;
    std::vector<uint8_t> _shading;  // BuildShading's padded grid
};

}  // namespace Voxels
