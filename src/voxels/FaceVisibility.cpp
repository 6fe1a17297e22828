/*
 * Decides whether a voxel's face can be seen from what lies on its other side.
 * `ChunkNeighbours::CalculateVisibility` finds the adjoining cell, in the same chunk or across the
 * border, and condenses it into a `VoxelVisibility`, on which the block or the mesh rule is then
 * asked. Both rules use `TransparencyExtension` to reduce a mask to the side in question. A
 * default `VoxelVisibility` means open space, and a missing chunk, an empty cell and an unusable
 * palette index all end up as one, so the face is shown.
 */
#include "voxels/FaceVisibility.hpp"

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

// An enum made by a cast can hold any byte, so this runs before a direction is used as an array
// index.
void CheckDirection(int32_t direction) {
    if (direction < 0 || direction > 5) throw ArgumentOutOfRangeError("direction", std::to_string(direction));
}

}  // namespace

// Hidden only when a solid-rendered neighbour closes the side that touches this face: for a Right
// face that is the neighbour's Left bit.
bool VoxelVisibility::IsVisibleForBlock(const DirectionConst& constant) const {
    if (IsEmpty || !IsSolid) return true;
    return !TransparencyExtension::GetFor(Solidity, constant.InvertedId);
}

// Shows the face when at least one of its own corners is not matched by the neighbour. For an Up
// face with all corners set, own is 15; a cell above with just its two lower forward corners set
// gives 3, and 15 & ~3 = 12, so it is visible. A neighbour with no corner bits hides the face only
// if it is the same block.
bool VoxelVisibility::IsVisibleForMesh(const DirectionConst& constant, BlockId self, ETransparency transparency) const {
    if (IsEmpty || !IsSolid) return true;
    if (Transparency == ETransparency::None) return Id != self;
    const int32_t own = TransparencyExtension::GetFor(transparency, constant.Id);
    const int32_t facing = TransparencyExtension::GetFor(Transparency, constant.InvertedId);
    return (own & (~facing & 0xFF)) != 0;
}

VoxelVisibility ChunkNeighbours::CalculateVisibility(const Chunk& chunk, const VoxelIndexCalculator& index,
                                                     int4 coordinate, const DirectionConst& direction) const {
    const int32_t step = HasAny(direction.Flag, IsPlus) ? 1 : -1;
    // A step changes one axis, so one range check suffices. With size 16, going Right from x = 15
    // gives 16 and the lookup moves to the neighbour.
    const int32_t n = Axis(coordinate, direction.Component) + step;
    if (n < 0 || n >= index.Size[direction.Component])
        return CalculateVisibilityForNeighbour(index, coordinate, direction);
    const int3 d = direction.Vector;
    const int32_t linear =
        (coordinate.z + d.z) + index.Step.x * (coordinate.x + d.x) + index.Step.y * (coordinate.y + d.y);
    return CalculateVisibilityForVoxel(chunk, chunk.Blocks.at(static_cast<size_t>(linear)));
}

VoxelVisibility ChunkNeighbours::CalculateVisibilityForNeighbour(const VoxelIndexCalculator& index, int4 coordinate,
                                                                 const DirectionConst& direction) const {
    const Chunk* neighbour = nullptr;
    if (!TryGetNeighbour(direction.Id, neighbour)) return VoxelVisibility{};
    int4 inNeighbour = coordinate;
    // Enters the neighbour at the opposite edge: 0 when stepping up the axis, the last cell when
    // stepping down. The other two coordinates carry over; `w` still belongs to the old cell, so
    // the index is computed afresh.
    Axis(inNeighbour, direction.Component) = HasAny(direction.Flag, IsPlus) ? 0 : index.Size[direction.Component] - 1;
    const int32_t linear = index.GetIndexFromPosition(inNeighbour.x, inNeighbour.y, inNeighbour.z);
    return CalculateVisibilityForVoxel(*neighbour, neighbour->Blocks.at(static_cast<size_t>(linear)));
}

VoxelVisibility ChunkNeighbours::CalculateVisibilityForVoxel(const Chunk& chunk, Voxel voxel) {
    if (voxel.Id == 0) return VoxelVisibility{};
    const BlockCache* block = chunk.GetBlock(voxel.Id);
    // An index past the chunk's palette holds no variant; treat it as empty rather than read garbage.
    if (!block || voxel.Id >= chunk.PalleteLength) return VoxelVisibility{};
    VoxelVisibility result;
    result.Id = block->Id;
    result.Transparency = block->Transparency;
    result.Solidity = block->Solidity;
    result.IsSolid = block->RenderType == ERenderType::Solid;
    result.IsEmpty = false;
    return result;
}

bool ChunkNeighbours::TryGetNeighbour(Direction direction, const Chunk*& neighbour) const {
    CheckDirection(static_cast<int32_t>(direction));
    // Slots follow the `Direction` values, not the face order of `VoxelsConstants`.
    neighbour = Chunks[static_cast<size_t>(direction)];
    return neighbour != nullptr;
}

// Cells outside the chunk read as an empty voxel; neighbours are not consulted. Each axis is
// checked because a bad coordinate can still give a valid linear index: in a 16-cell cube, z = 16
// in row 0 would land on z = 0 of row 1.
Voxel ChunkNeighbours::GetVoxel(const VoxelIndexCalculator& index, const Chunk& chunk, int4 center, int3 offset) {
    const int3 p{center.x + offset.x, center.y + offset.y, center.z + offset.z};
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < 0 || p[axis] >= index.Size[axis]) return Voxel{};
    }
    return chunk.Blocks.at(static_cast<size_t>(index.GetIndexFromPosition(p)));
}

bool ChunkNeighbours::IsInChunk(EDirectionFlags offsetDirection, int4 coordinate, int32_t component) {
    const int32_t value = Axis(coordinate, component) + (HasAny(offsetDirection, IsPlus) ? 1 : -1);
    return value >= 0 && value <= 15;
}

bool TransparencyExtension::GetFor(EDirectionFlags solidity, Direction direction) {
    CheckDirection(static_cast<int32_t>(direction));
    static constexpr uint8_t bits[6] = {1, 2, 4, 8, 16, 32};  // by Direction value
    return (static_cast<uint8_t>(solidity) & bits[static_cast<size_t>(direction)]) != 0;
}

// Picks the four corners of one side and shifts them so that opposite sides share bit positions,
// which lets touching faces be compared directly. The upper back left corner, 4, becomes 1 for
// Back, the same bit as the upper forward left corner for Forward.
int32_t TransparencyExtension::GetFor(ETransparency transparency, Direction direction) {
    const int32_t t = static_cast<uint8_t>(transparency);
    switch (direction) {
        case Direction::Forward:
            return t & 0x33;
        case Direction::Back:
            return (t >> 2) & 0x33;
        case Direction::Left:
            return t & 0x55;
        case Direction::Right:
            return (t >> 1) & 0x55;
        case Direction::Up:
            return t & 0x0F;
        case Direction::Down:
            return t >> 4;
    }
    throw ArgumentOutOfRangeError("direction", std::to_string(static_cast<int32_t>(direction)));
}

bool TransparencyExtension::IsTransparent(ETransparency transparency, Direction direction) {
    return GetFor(transparency, direction) != 0;
}

// Pads to at least 8 digits, so 5 gives 00000101. The unsigned copy makes the shift fill with
// zeros, so a negative value ends the loop too, after 32 digits.
std::string TransparencyExtension::Bin(int32_t x) {
    auto bits = static_cast<uint32_t>(x);
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + (bits & 1)));
        bits >>= 1;
    } while (bits != 0);
    if (text.size() < 8) text.insert(0, 8 - text.size(), '0');
    return text;
}

bool DirectionEnumExtensions::IsTransparent(EDirectionFlags transparency, Direction direction) {
    return TransparencyExtension::GetFor(transparency, direction);
}

bool DirectionEnumExtensions::IsTransparent(EDirectionFlags transparency, int32_t direction) {
    // Checked before the cast, since narrowing to the 8-bit enum would turn 256 into Forward.
    CheckDirection(direction);
    return TransparencyExtension::GetFor(transparency, static_cast<Direction>(direction));
}

}  // namespace Voxels
