#include "voxels/ChunkSnapshot.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

int32_t ComponentOf(Direction direction) {
    switch (direction) {
        case Direction::Left:
        case Direction::Right:
            return 0;
        case Direction::Up:
        case Direction::Down:
            return 1;
        default:
            return 2;
    }
}

bool IsPlus(Direction direction) {
    return direction == Direction::Forward || direction == Direction::Right || direction == Direction::Up;
}

}  // namespace

ChunkSnapshot::ChunkSnapshot(const VoxelIndexCalculator& index)
    : _index(index), _voxels(static_cast<size_t>(index.Volume)) {
    const int3 size = index.Size;
    for (size_t d = 0; d < 6; ++d) {
        const int32_t component = ComponentOf(static_cast<Direction>(d));
        const int32_t cells = index.Volume / size[component];
        _border[d].resize(static_cast<size_t>(cells));
    }
}

int32_t ChunkSnapshot::BorderCell(Direction direction, int3 cell) const {
    switch (ComponentOf(direction)) {
        case 0:
            return cell.y * _index.Size.z + cell.z;
        case 1:
            return cell.x * _index.Size.z + cell.z;
        default:
            return cell.x * _index.Size.y + cell.y;
    }
}

void ChunkSnapshot::Capture(const Chunk& chunk, const ChunkNeighbours* neighbours) {
    if (chunk.Blocks.size() != _voxels.size())
        throw VoxelError(fmt::format("Chunk ({0}, {1}, {2}) holds {3} voxels; its world's chunks hold {4}",
                                     chunk.Position.x, chunk.Position.y, chunk.Position.z, chunk.Blocks.size(),
                                     _voxels.size()));
    _source = &chunk;
    _position = chunk.Position;
    std::copy(chunk.Blocks.begin(), chunk.Blocks.end(), _voxels.begin());
    _sourcePallete = chunk.Pallete;
    _sourcePalleteLength = chunk.PalleteLength;
    _palette[0] = VoxelVisibility{};
    for (int32_t i = 1; i < 256; ++i) {
        const Voxel probe{static_cast<uint8_t>(i), 0, 0, 0};
        _palette[static_cast<size_t>(i)] = ChunkNeighbours::CalculateVisibilityForVoxel(chunk, probe);
    }

    _borderPresent.fill(false);
    if (!neighbours) return;
    const int3 size = _index.Size;
    for (size_t d = 0; d < 6; ++d) {
        const Chunk* neighbour = neighbours->Chunks[d];
        if (!neighbour || neighbour->Blocks.size() != _voxels.size()) continue;
        const auto direction = static_cast<Direction>(d);
        const int32_t component = ComponentOf(direction);
        const int32_t layer = IsPlus(direction) ? 0 : size[component] - 1;
        auto& border = _border[d];
        int3 from{0, 0, 0}, to = size;
        from[component] = layer;
        to[component] = layer + 1;
        for (int32_t x = from.x; x < to.x; ++x) {
            for (int32_t y = from.y; y < to.y; ++y) {
                for (int32_t z = from.z; z < to.z; ++z) {
                    const int3 cell{x, y, z};
                    const Voxel voxel = neighbour->Blocks[static_cast<size_t>(_index.GetIndexFromPosition(cell))];
                    border[static_cast<size_t>(BorderCell(direction, cell))] =
                        ChunkNeighbours::CalculateVisibilityForVoxel(*neighbour, voxel);
                }
            }
        }
        _borderPresent[d] = true;
    }
}

const VoxelVisibility& ChunkSnapshot::Border(int4 coordinate, const DirectionConst& direction) const {
    const auto d = static_cast<size_t>(direction.Id);
    if (!_borderPresent[d]) return _empty;
    return _border[d][static_cast<size_t>(BorderCell(direction.Id, int3{coordinate.x, coordinate.y, coordinate.z}))];
}

bool ChunkSnapshot::ApplyVisibility(Chunk& live) const {
    if (&live != _source || live.Position != _position || live.Blocks.size() != _voxels.size()) return false;
    if (live.PalleteLength < _sourcePalleteLength) return false;
    for (size_t i = 1; i < _sourcePalleteLength; ++i)
        if (live.Pallete[i] != _sourcePallete[i]) return false;
    for (size_t i = 0; i < _voxels.size(); ++i)
        if (live.Blocks[i].Id != _voxels[i].Id) return false;
    for (size_t i = 0; i < _voxels.size(); ++i) live.Blocks[i].Visibility = _voxels[i].Visibility;
    return true;
}

}  // namespace Voxels
