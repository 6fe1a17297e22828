// Colour utilities.
#pragma once

#include "platform/core/Color.hpp"

namespace Tolvar::Extensions {

struct ColorExtensions {
    static Platform::Color SetAlpha(Platform::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
    // Perceived brightness; alpha is ignored.
    static float WeightedDistance(Platform::Color backgroundColor);
};

}  // namespace Tolvar::Extensions
