#pragma once
// Double-precision helpers with the same edges as FloatExtension. Pure; nothing allocates.

#include <cmath>

namespace Tolvar::Extensions {

struct DoubleExtension {
    static double Max(double min, double max) { return min > max ? min : max; }
    static double Min(double min, double max) { return min < max ? min : max; }
    static double Ceil(double value) { return std::ceil(value); }
    static double Floor(double value) { return std::floor(value); }
    // Halves to even.
    static double Round(double value) { return std::nearbyint(value); }
    static double Clamp(double value, double min, double max) {
        return value < min ? min : (value > max ? max : value);
    }
    static double Lerp(double a, double b, double t) { return a + (b - a) * Clamp(t, 0.0, 1.0); }
    static double Abs(double a) { return std::fabs(a); }
};

}  // namespace Tolvar::Extensions
