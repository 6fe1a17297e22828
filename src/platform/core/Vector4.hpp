// 4D float vector (x, y, z, w), also the homogeneous form of points.
//
// Value type, no allocation. `==` is exact.
#pragma once

#include "platform/core/Vector3.hpp"

namespace Platform {

// Four floats with arithmetic, dot product and interpolation, passed and returned by value. The w
// component is treated like the other three throughout: it counts in lengths, products and
// equality. Conversions to and from Vector3 just drop or add w.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}
    // In homogeneous use, w = 1 makes v a point that translations move, and w = 0 a direction they
    // leave alone.
    constexpr Vector4(Vector3 v, float _w) : x(v.x), y(v.y), z(v.z), w(_w) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Does not divide by w, so a projected point needs that division separately.
    constexpr Vector3 XYZ() const { return {x, y, z}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Scales w along with the rest: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8).
    Vector4 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector4{x / m, y / m, z / m, w / m} : Zero();
    }

    // The index is not range-checked; anything but 0, 1 or 2 selects w.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    // Clamps t, so the result stays between a and b.
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return a * d; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    friend constexpr bool operator==(Vector4 a, Vector4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

using float4 = Vector4;

}  // namespace Platform
