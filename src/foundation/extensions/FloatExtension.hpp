#pragma once
// Tolerant comparisons, rounding and angle helpers on single-precision numbers.
//
// Tolerances are strict: |x| < epsilon is zero, |x| > epsilon is non-zero, |x| == epsilon is neither.
// Rounding sends exact halves to the even neighbour. Pure functions; nothing allocates.

#include <cmath>

namespace Tolvar::Extensions {

struct FloatExtension {
    static constexpr float Epsilon = 0.01f;

    static bool IsZero(float value, float epsilon = Epsilon) { return std::fabs(value) < epsilon; }
    static bool NotZero(float value, float epsilon = Epsilon) { return std::fabs(value) > epsilon; }
    static bool Equal(float value, float other, float epsilon = Epsilon) { return std::fabs(value - other) < epsilon; }
    static bool NotEqual(float value, float other, float epsilon = Epsilon) {
        return std::fabs(value - other) > epsilon;
    }
    static float Abs(float value) { return std::fabs(value); }
    static bool IsNan(float value) { return std::isnan(value); }
    // 0 and NaN give -1.
    static float Sign(float value) { return value > 0.0f ? 1.0f : -1.0f; }
    static float SignZero(float value, float epsilon = Epsilon) {
        if (IsZero(value, epsilon)) return 0.0f;
        return value > 0.0f ? 1.0f : -1.0f;
    }
    static float Round(float value);
    // Out-of-range and NaN values saturate (NaN gives 0).
    static int RoundInt(float value);
    // `eps` decimal digits, halves to even; throws ArgumentOutOfRangeException ("eps") outside 0..15.
    static float Round(float value, int eps);
    static float Pow(float value, float power) { return std::pow(value, power); }
    static float Floor(float value) { return std::floor(value); }
    static float Ceil(float value) { return std::ceil(value); }
    // Saturating, NaN gives 0.
    static int FloorInt(float value);
    static int CeilInt(float value);
    static float Max(float a, float b) { return a > b ? a : b; }
    static float Min(float a, float b) { return a < b ? a : b; }
    // The lower bound is tested first: `min` wins when min > max.
    static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    static float Lerp(float value, float to, float time) { return value + (to - value) * Clamp01(time); }
    static float ToRangeClamp(float minusOneToPlusOne, float min, float max) {
        return minusOneToPlusOne < 0.0f ? minusOneToPlusOne * -min : minusOneToPlusOne * max;
    }
    // Degrees: wrapped into (-180, 180], then clamped.
    static float AngleClamp(float value, float min, float max);
    // Strictly between, either order.
    static bool IsBetween(float value, float a, float b) {
        return a < b ? (value > a && value < b) : (value > b && value < a);
    }
    static bool IsBetweenOrEqual(float value, float a, float b) {
        return a < b ? (value >= a && value <= b) : (value >= b && value <= a);
    }
    // Radians: the shortest turn from a towards b, t limited to [0, 1]; the result is not wrapped.
    static float LerpAngle(float a, float b, float t);
};

}  // namespace Tolvar::Extensions
