/*
 * Copies a chunk's voxels and the touching cells of its neighbours, then answers from that copy
 * which faces are hidden and which cells shade corners. Capture has to run first: it fills the
 * palette indices and, through Resolve, a table per palette that turns an index into hiding flags.
 * The face queries and BuildShading are lookups in those tables. Each border layer carries its own
 * palette, because the same index can mean different blocks in two chunks. ApplyVisibility closes
 * the round by writing the visibility bytes held in the copy into the live chunk.
 */
#include "voxels/ChunkSnapshot.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

// The axis a direction runs along, as an index into an int3: 0 for x, 1 for y, 2 for z. Forward
// and Back take the default.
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

EDirectionFlags FlagOf(Direction direction) {
    // The direction's numeric value is the index, so this order must match the Direction enum.
    static constexpr EDirectionFlags flags[6] = {EDirectionFlags::Forward, EDirectionFlags::Right,
                                                 EDirectionFlags::Back,    EDirectionFlags::Left,
                                                 EDirectionFlags::Up,      EDirectionFlags::Down};
    return flags[static_cast<size_t>(direction)];
}

// A neighbour on a plus side touches this chunk with its first layer, one on a minus side with its
// last.
bool IsPlus(Direction direction) {
    return direction == Direction::Forward || direction == Direction::Right || direction == Direction::Up;
}

}  // namespace

// Entry 0 is never written, so it stays the default record that hides nothing; empty cells and
// absent borders both rely on that. The loop runs to the longer of the new and the previous
// palette to wipe leftovers: with Filled at 10 and a new length of 4, entries 1 to 3 are computed
// and 4 to 9 reset.
void ChunkSnapshot::PaletteView::Resolve(const Chunk& chunk) {
    const int32_t length = chunk.PalleteLength;
    for (int32_t i = 1; i < std::max(length, Filled); ++i) {
        const auto at = static_cast<size_t>(i);
        if (i >= length) {
            Records[at] = VoxelVisibility{};
            Hides[at] = 0;
            continue;
        }
        const VoxelVisibility record =
            ChunkNeighbours::CalculateVisibilityForVoxel(chunk, Voxel{static_cast<uint8_t>(i), 0, 0, 0});
        Records[at] = record;
        uint8_t hides = 0;
        if (!record.IsEmpty && record.IsSolid) {
            // The flag is the viewer's face, but the solidity tested is that of this entry's
            // opposite face, the one touching it. For a viewer's Up face, the Down face of the
            // block above decides.
            for (const DirectionConst& d : VoxelsConstants::DirectionConsts)
                if (TransparencyExtension::GetFor(record.Solidity, d.InvertedId)) hides |= static_cast<uint8_t>(d.Flag);
        }
        Hides[at] = hides;
    }
    Filled = length;
}

ChunkSnapshot::ChunkSnapshot(const VoxelIndexCalculator& index)
    : _index(index),
      _voxels(static_cast<size_t>(index.Volume)),
      _shading(static_cast<size_t>((index.Size.x + 2) * (index.Size.y + 2) * (index.Size.z + 2))) {
    // A border layer has one cell per voxel of the touching side: 4096 / 16 = 256 for a chunk of
    // 16 cells a side.
    for (size_t d = 0; d < 6; ++d) {
        const int32_t component = ComponentOf(static_cast<Direction>(d));
        _borders[d].Ids.resize(static_cast<size_t>(index.Volume / index.Size[component]));
    }
    for (BorderLayer& column : _diagonals) column.Ids.resize(static_cast<size_t>(index.Size.y));
}

// The lower of the two remaining axes is the major one and the higher runs fastest: towards Left,
// cell (3, 5, 7) with 16 cells along z gives 5 * 16 + 7 = 87. Capture writes this order and
// BuildShading walks it, so the three must change together.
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

void ChunkSnapshot::Capture(const Chunk& chunk, const ChunkNeighbours* neighbours, bool clearVisibility) {
    // Checked before anything is stored, so a throw leaves the previous capture intact.
    if (chunk.Blocks.size() != _voxels.size())
        throw VoxelError(fmt::format("Chunk ({0}, {1}, {2}) holds {3} voxels; its world's chunks hold {4}",
                                     chunk.Position.x, chunk.Position.y, chunk.Position.z, chunk.Blocks.size(),
                                     _voxels.size()));
    // Kept for identity only: ApplyVisibility compares the address and never reads through it.
    _source = &chunk;
    _position = chunk.Position;
    _sourcePallete = chunk.Pallete;
    _sourcePalleteLength = chunk.PalleteLength;
    const Voxel* from = chunk.Blocks.data();
    Voxel* to = _voxels.data();
    const size_t count = _voxels.size();
    std::copy(from, from + count, to);
    int32_t occupied = 0;
    if (clearVisibility) {
        for (size_t i = 0; i < count; ++i) {
            to[i].Visibility = 0;
            occupied += to[i].Id != 0;
        }
    } else {
        for (size_t i = 0; i < count; ++i) occupied += to[i].Id != 0;
    }
    _occupied = occupied;
    _palette.Resolve(chunk);

    const int3 size = _index.Size;
    const int3 step = _index.Step;
    for (size_t d = 0; d < 6; ++d) {
        BorderLayer& layer = _borders[d];
        const auto direction = static_cast<Direction>(d);
        const Chunk* neighbour = neighbours ? neighbours->Chunks[d] : nullptr;
        layer.Present = neighbour && neighbour->Blocks.size() == _voxels.size() &&
                        (static_cast<uint8_t>(CapturedBorders) & static_cast<uint8_t>(FlagOf(direction))) != 0;
        // An absent layer keeps the ids and palette of an earlier capture. That is harmless
        // because BorderId answers 0 when Present is false, and entry 0 hides nothing.
        if (!layer.Present) continue;
        const Voxel* cells = neighbour->Blocks.data();
        uint8_t* ids = layer.Ids.data();
        // The layer of the neighbour that touches this chunk, in BorderCell order.
        switch (ComponentOf(direction)) {
            case 0: {
                // One x layer is contiguous, with y then z inside it, so a straight run already
                // has BorderCell order. With 16 cells a side and an x step of 256, the Left
                // neighbour is read from 15 * 256 = 3840, the Right one from 0.
                const int32_t base = (IsPlus(direction) ? 0 : size.x - 1) * step.x;
                for (int32_t i = 0; i < size.y * size.z; ++i) ids[i] = cells[base + i].Id;
                break;
            }
            case 1: {
                const int32_t base = (IsPlus(direction) ? 0 : size.y - 1) * step.y;
                for (int32_t x = 0; x < size.x; ++x)
                    for (int32_t z = 0; z < size.z; ++z) ids[x * size.z + z] = cells[base + x * step.x + z].Id;
                break;
            }
            default: {
                const int32_t base = IsPlus(direction) ? 0 : size.z - 1;
                for (int32_t x = 0; x < size.x; ++x)
                    for (int32_t y = 0; y < size.y; ++y) ids[x * size.y + y] = cells[base + x * step.x + y * step.y].Id;
                break;
            }
        }
        layer.Palette.Resolve(*neighbour);
    }
    for (const int32_t dx : {-1, 1})
        for (const int32_t dz : {-1, 1}) {
            const size_t at = ChunkNeighbours::DiagonalIndex(dx, dz);
            BorderLayer& column = _diagonals[at];
            const Chunk* neighbour = neighbours ? neighbours->Diagonals[at] : nullptr;
            column.Present = neighbour && neighbour->Blocks.size() == _voxels.size();
            if (!column.Present) continue;
            // The neighbour's column that touches this chunk's corner.
            const int32_t base = (dx > 0 ? 0 : size.x - 1) * step.x + (dz > 0 ? 0 : size.z - 1);
            const Voxel* cells = neighbour->Blocks.data();
            for (int32_t y = 0; y < size.y; ++y) column.Ids[static_cast<size_t>(y)] = cells[base + y * step.y].Id;
            column.Palette.Resolve(*neighbour);
        }
}

void ChunkSnapshot::BuildShading() {
    const int3 size = _index.Size;
    // Pad cells without a present neighbour are not written below, so they would otherwise keep
    // the previous chunk's values.
    std::fill(_shading.begin(), _shading.end(), uint8_t{0});
    uint8_t* grid = _shading.data();
    const uint8_t* hides = _palette.Hides.data();
    const Voxel* cells = _voxels.data();
    for (int32_t x = 0; x < size.x; ++x)
        for (int32_t y = 0; y < size.y; ++y) {
            uint8_t* row = grid + ShadingCell(int3{x, y, 0});
            const Voxel* from = cells + x * _index.Step.x + y * _index.Step.y;
            // Hiding a single face is enough to count as shading.
            for (int32_t z = 0; z < size.z; ++z) row[z] = hides[from[z].Id] != 0;
        }
    for (size_t d = 0; d < 6; ++d) {
        const BorderLayer& layer = _borders[d];
        if (!layer.Present) continue;
        const auto direction = static_cast<Direction>(d);
        const int32_t component = ComponentOf(direction);
        const int32_t outside = IsPlus(direction) ? size[component] : -1;
        // The two axes other than component, lower first: x gives (1, 2), y gives (0, 2), z gives
        // (0, 1).
        const int32_t u = component == 0 ? 1 : 0, v = component == 2 ? 1 : 2;
        // The layer's cells in BorderCell order (by its two other axes, the lower one first) and where
        // each lands in the grid.
        int3 origin{0, 0, 0}, along{0, 0, 0}, across{0, 0, 0};
        origin[component] = outside;
        along[u] = 1;
        across[v] = 1;
        uint8_t* to = grid + ShadingCell(origin);
        // ShadingCell includes the pad's offset, so subtracting the origin's cell leaves the pure
        // stride. With 16 cells a side the strides are 324, 18 and 1 for x, y and z; the Left
        // layer starts at cell 19 and uses 18 and 1.
        const int32_t stepA = ShadingCell(along) - ShadingCell(int3{0, 0, 0}),
                      stepB = ShadingCell(across) - ShadingCell(int3{0, 0, 0});
        const uint8_t* ids = layer.Ids.data();
        const uint8_t* layerHides = layer.Palette.Hides.data();
        for (int32_t a = 0; a < size[u]; ++a, ids += size[v])
            for (int32_t b = 0; b < size[v]; ++b) to[a * stepA + b * stepB] = layerHides[ids[b]] != 0;
    }
    for (const int32_t dx : {-1, 1})
        for (const int32_t dz : {-1, 1}) {
            const BorderLayer& column = _diagonals[ChunkNeighbours::DiagonalIndex(dx, dz)];
            if (!column.Present) continue;
            const int32_t x = dx < 0 ? -1 : size.x, z = dz < 0 ? -1 : size.z;
            for (int32_t y = 0; y < size.y; ++y)
                grid[ShadingCell(int3{x, y, z})] = column.Palette.Hides[column.Ids[static_cast<size_t>(y)]] != 0;
        }
}

// A Hides entry holds flags for all six viewing faces, so each lookup is masked to the one face
// that looks at that neighbour.
uint8_t ChunkSnapshot::EdgeHiddenJobFaces(int4 c) const {
    const int32_t w = c.w;
    // The coordinate test must come first: at z = 0, index w - 1 is the end of another row or lies
    // before the array.
    const uint8_t back =
        c.z > 0 ? _palette.Hides[_voxels[static_cast<size_t>(w - 1)].Id] : BorderHides(c, Direction::Back);
    const uint8_t left =
        c.x > 0 ? _palette.Hides[_voxels[static_cast<size_t>(w - _index.Step.x)].Id] : BorderHides(c, Direction::Left);
    const uint8_t up = c.y + 1 < _index.Size.y ? _palette.Hides[_voxels[static_cast<size_t>(w + _index.Step.y)].Id]
                                               : BorderHides(c, Direction::Up);
    return static_cast<uint8_t>((back & BackBit) | (left & LeftBit) | (up & UpBit));
}

uint8_t ChunkSnapshot::HiddenFaces(int4 c) const {
    const int32_t w = c.w;
    const int3 size = _index.Size, step = _index.Step;
    const auto& hides = _palette.Hides;
    // Does no bounds check; each call below sits behind the coordinate test for its direction.
    auto inside = [&](int32_t offset) { return hides[_voxels[static_cast<size_t>(w + offset)].Id]; };
    const uint8_t back = c.z > 0 ? inside(-1) : BorderHides(c, Direction::Back);
    const uint8_t forward = c.z + 1 < size.z ? inside(1) : BorderHides(c, Direction::Forward);
    const uint8_t left = c.x > 0 ? inside(-step.x) : BorderHides(c, Direction::Left);
    const uint8_t right = c.x + 1 < size.x ? inside(step.x) : BorderHides(c, Direction::Right);
    const uint8_t down = c.y > 0 ? inside(-step.y) : BorderHides(c, Direction::Down);
    const uint8_t up = c.y + 1 < size.y ? inside(step.y) : BorderHides(c, Direction::Up);
    return static_cast<uint8_t>((back & BackBit) | (forward & ForwardBit) | (left & LeftBit) | (right & RightBit) |
                                (down & DownBit) | (up & UpBit));
}

// Every check comes before the first write, so a false result never leaves a half-updated chunk.
bool ChunkSnapshot::ApplyVisibility(Chunk& live) const {
    if (&live != _source || live.Position != _position || live.Blocks.size() != _voxels.size()) return false;
    // A palette that has grown is accepted, since the captured indices still name the same blocks
    // as long as the earlier entries match.
    if (live.PalleteLength < _sourcePalleteLength) return false;
    for (size_t i = 1; i < _sourcePalleteLength; ++i)
        if (live.Pallete[i] != _sourcePallete[i]) return false;
    // Only ids are compared, so changes to a voxel's other fields do not reject the result.
    for (size_t i = 0; i < _voxels.size(); ++i)
        if (live.Blocks[i].Id != _voxels[i].Id) return false;
    for (size_t i = 0; i < _voxels.size(); ++i) live.Blocks[i].Visibility = _voxels[i].Visibility;
    return true;
}

}  // namespace Voxels
