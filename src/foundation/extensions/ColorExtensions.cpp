/*
 * Takes the square root of weighted squared channels; green counts most, blue least.
 */
#include "foundation/extensions/ColorExtensions.hpp"

#include <cmath>

namespace Tolvar::Extensions {

float ColorExtensions::WeightedDistance(Platform::Color c) {
    return std::sqrt(0.241f * c.r * c.r + 0.691f * c.g * c.g + 0.068f * c.b * c.b);
}

}  // namespace Tolvar::Extensions
