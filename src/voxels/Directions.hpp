// Face directions, direction flags and the eight-corner occupancy mask of a cell.
//
// `VoxelsConstants` holds the per-face tables in the engine's face order Back, Down, Forward, Left,
// Right, Up; that order differs from the `Direction` values (Back is value 2 but position 0). The tables
// are constant-initialised, so worker threads may read them without a guard.
#pragma once

#include <array>
#include <cstdint>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

// The values do double duty: a value is the slot of that side's chunk in
// `ChunkNeighbours::Chunks`, and 1 shifted left by it gives the matching `EDirectionFlags` bit, so
// Left is 3 and its flag 8. Renumbering one enum means renumbering the other and the bit table in
// `TransparencyExtension::GetFor`.
enum class Direction : uint8_t { Forward = 0, Right = 1, Back = 2, Left = 3, Up = 4, Down = 5 };

enum class EDirectionFlags : uint8_t {
    None = 0,
    Forward = 1,
    Right = 2,
    Back = 4,
    Left = 8,
    Up = 16,
    Down = 32,
    All = 63,
};

// The bit number is built from the corner: add 1 for right, 2 for backward and 4 for down.
// DownBackwardLeft is therefore bit 6, value 64. The masks and shifts in
// `TransparencyExtension::GetFor` depend on this layout.
enum class ETransparency : uint8_t {
    None = 0,
    UpForwardLeft = 1,
    UpForwardRight = 2,
    UpBackwardLeft = 4,
    UpBackwardRight = 8,
    DownForwardLeft = 16,
    DownForwardRight = 32,
    DownBackwardLeft = 64,
    DownBackwardRight = 128,
    All = 255,
};

constexpr EDirectionFlags operator|(EDirectionFlags a, EDirectionFlags b) {
    return static_cast<EDirectionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr EDirectionFlags operator&(EDirectionFlags a, EDirectionFlags b) {
    return static_cast<EDirectionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr ETransparency operator|(ETransparency a, ETransparency b) {
    return static_cast<ETransparency>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr ETransparency operator&(ETransparency a, ETransparency b) {
    return static_cast<ETransparency>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
// One shared bit is enough; passing None as `bits` gives false.
constexpr bool HasAny(EDirectionFlags value, EDirectionFlags bits) { return (value & bits) != EDirectionFlags::None; }
constexpr bool HasAny(ETransparency value, ETransparency bits) { return (value & bits) != ETransparency::None; }

// `InvertedId` names the side of the adjoining cell that touches this face, which is the side the
// visibility rules test. `Component` is the axis the face looks along: 0 for x, 1 for y, 2 for z.
struct DirectionConst {
    Direction Id;
    Direction InvertedId;
    EDirectionFlags Flag;
    int3 Vector;
    int3 InvertedVector;
    int32_t Component;
};

struct VoxelsConstants {
    static constexpr std::array<Direction, 6> Directions{Direction::Back, Direction::Down,  Direction::Forward,
                                                         Direction::Left, Direction::Right, Direction::Up};

    // Rows follow `Directions`. Meshing code uses the row position, not `Id`, to pick a shape's
    // side, so Down is position 1 there although its value is 5.
    static constexpr std::array<DirectionConst, 6> DirectionConsts{{
        {Direction::Back, Direction::Forward, EDirectionFlags::Back, {0, 0, -1}, {0, 0, 1}, 2},
        {Direction::Down, Direction::Up, EDirectionFlags::Down, {0, -1, 0}, {0, 1, 0}, 1},
        {Direction::Forward, Direction::Back, EDirectionFlags::Forward, {0, 0, 1}, {0, 0, -1}, 2},
        {Direction::Left, Direction::Right, EDirectionFlags::Left, {-1, 0, 0}, {1, 0, 0}, 0},
        {Direction::Right, Direction::Left, EDirectionFlags::Right, {1, 0, 0}, {-1, 0, 0}, 0},
        {Direction::Up, Direction::Down, EDirectionFlags::Up, {0, 1, 0}, {0, -1, 0}, 1},
    }};

    static constexpr std::array<bool, 6> Triangles{true, true, false, false, true, false};

    // Repeats the `Vector` column of `DirectionConsts`; change both together.
    static constexpr std::array<int3, 6> DirectionVectors{int3{0, 0, -1}, int3{0, -1, 0}, int3{0, 0, 1},
                                                          int3{-1, 0, 0}, int3{1, 0, 0},  int3{0, 1, 0}};
};

}  // namespace Voxels
