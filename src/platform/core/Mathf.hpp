// Scalar helpers and constants shared by the math types.
//
// Pure functions, no state, nothing allocates. Angles are degrees unless a name says radians.
#pragma once

#include <cmath>
#include <cstdint>

namespace Platform::Mathf {

inline constexpr float PI = 3.14159265358979f;
// The game's degree/radian factors are these exact floats: stored angles and tests depend on them.
inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;
// Smallest positive single-precision value (a denormal).
inline constexpr float Epsilon = 1.401298464e-45f;
inline constexpr float Infinity = HUGE_VALF;

inline float Abs(float v) { return std::fabs(v); }
inline constexpr float Min(float a, float b) { return a < b ? a : b; }
inline constexpr float Max(float a, float b) { return a > b ? a : b; }
inline constexpr int Min(int a, int b) { return a < b ? a : b; }
inline constexpr int Max(int a, int b) { return a > b ? a : b; }

// The lower bound is tested first, so `min` wins when min > max.
inline constexpr float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
inline constexpr int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
inline constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// 0 when a == b (no division by zero).
inline constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

// t wrapped into [0, length): floor-based, so negative t wraps up.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest signed difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
    return std::fabs(target - current) <= maxDelta ? target : current + (target > current ? maxDelta : -maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Relative tolerance with an absolute floor of 8 denormal epsilons.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Round half to even (the default rounding mode of the FPU; nearbyint honours it).
inline float Round(float v) { return std::nearbyint(v); }
inline double Round(double v) { return std::nearbyint(v); }

// Saturating conversions: NaN gives 0, out-of-range values the nearest limit.
int SaturateToInt(double v);
std::int64_t SaturateToInt64(double v);

inline int RoundToInt(float v) { return SaturateToInt(std::nearbyint(v)); }
inline int FloorToInt(float v) { return SaturateToInt(std::floor(v)); }
inline int CeilToInt(float v) { return SaturateToInt(std::ceil(v)); }

}  // namespace Platform::Mathf
