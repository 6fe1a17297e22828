#pragma once
// A side, corner or the centre of a rectangle.

#include "foundation/extensions/EQuadrant.hpp"
#include "platform/core/Rect.hpp"

namespace Tolvar::Extensions {

struct RectExtension {
    // Throws ArgumentOutOfRangeException ("quadrant") for a value outside the enumeration.
    static Platform::Vector2 GetQuadrantPosition(const Platform::Rect& self, EQuadrant quadrant);
};

}  // namespace Tolvar::Extensions
