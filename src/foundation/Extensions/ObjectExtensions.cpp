/*
 * Converts a double to an int by cutting the fraction, so -2.7 gives -2; NaN gives 0.
 */
#include "foundation/Extensions/ObjectExtensions.hpp"

#include <cmath>
#include <limits>

namespace Tolvar::Extensions {

int ObjectExtensions::ToInt(double value) {
    if (std::isnan(value)) return 0;
    double truncated = std::trunc(value);
    // The limits are tested before the cast because converting an out-of-range double is undefined
    // behaviour.
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(truncated);
}

} // namespace Tolvar::Extensions
