#pragma once
// Sides and corners of a rectangle, counter-clockwise from the right, then the centre.

#include <cstdint>

namespace Tolvar::Extensions {

enum class EQuadrant : std::int32_t {
    Right = 0,
    RightForward = 1,
    Forward = 2,
    LeftForward = 3,
    Left = 4,
    LeftBackward = 5,
    Backward = 6,
    RightBackward = 7,
    Center = 8,
};

}  // namespace Tolvar::Extensions
