// 2D float vector (x, y).
//
// Value type, no allocation. `==` is exact; use `Approximately` for tolerant tests.
// "Normalized" of a vector shorter than 1e-5 is the zero vector.
#pragma once

#include "platform/core/Mathf.hpp"

namespace Platform {

// A pair of floats with the arithmetic, products and interpolation that 2D code needs, passed and
// returned by value. Length-based methods rest on SqrMagnitude, and Normalize stores what
// Normalized returns. The compound operators assign the result of the binary ones, so a change to
// those carries over. Methods needing longer branches or trigonometry are only declared here.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float _x, float _y) : x(_x), y(_y) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Comparing squared lengths avoids the square root: (3, 4) gives 25 here and 5 from Magnitude.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Zero();
    }
    void Normalize() { *this = Normalized(); }

    // The index is not range-checked: 0 selects x and any other value selects y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}.Magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    // A t outside 0..1 extrapolates: from (0, 0) to (10, 20), t = 1.5 gives (15, 30).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Clamping t keeps the result between the two ends, so t = 1.5 acts as t = 1.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Unsigned angle in degrees, 0 for a zero vector.
    static float Angle(Vector2 from, Vector2 to);
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(Vector2 from, Vector2 to);
    // Stops at the target instead of overshooting: from (0, 0) towards (3, 4) by 2.5 gives (1.5,
    // 2), and by 5 or more gives (3, 4).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    // Keeps the direction and shortens the length to maxLength; a vector already within it comes
    // back unchanged.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // The normal must have unit length for the result to be a mirror image: (1, -1) off (0, 1) has
    // f = 2 and gives (1, 1).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y};
    }
    // Turns v by 90 degrees counter-clockwise, keeping its length: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    // A zero d is not checked for and yields infinities or NaN under IEEE floats.
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
};

// Component-wise within 1e-5 in squared distance.
inline bool Approximately(Vector2 a, Vector2 b) { return (a - b).SqrMagnitude() < 1e-10f; }

using float2 = Vector2;

}  // namespace Platform
