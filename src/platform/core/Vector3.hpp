// 3D float vector (x, y, z) in the engine's world convention: +Y up, XZ the ground, left-handed
// (+X right, +Y up, +Z forward).
//
// Value type, no allocation. `==` is exact; use `Approximately` for tolerant tests.
// "Normalized" of a vector shorter than 1e-5 is the zero vector.
#pragma once

#include "platform/core/Mathf.hpp"
#include "platform/core/Vector2.hpp"

namespace Platform {

// Three floats with the arithmetic, products and interpolation that 3D code needs, passed and
// returned by value. Magnitude, Distance and Normalized all go back to SqrMagnitude, and the
// clamped interpolations limit t before calling their unclamped forms. Compound operators assign
// the result of the binary ones. Angles, bounded steps, projections and the spherical blend are
// only declared here.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}
    // Two numbers place the vector in the z = 0 plane.
    constexpr Vector3(float _x, float _y) : x(_x), y(_y), z(0.0f) {}
    // Explicit, so a Vector2 does not turn into a Vector3 unnoticed.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Zero();
    }
    void Normalize() { *this = Normalized(); }
    // Drops z, so converting back through the Vector2 constructor gives z = 0.
    constexpr Vector2 XY() const { return {x, y}; }

    // The index is not range-checked: 0 is x, 1 is y and any other value is z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The result is perpendicular to both inputs, and zero when they are parallel. Order matters:
    // Cross(Right(), Up()) is Forward(), and swapping the arguments negates it.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}.Magnitude(); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // A t outside 0..1 extrapolates past the ends: from x = 2 to x = 6, t = 0.5 gives 4 and t = 2
    // gives 10.
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Unsigned angle in degrees (0..180); 0 when either vector is (near) zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle signed by the direction of Cross(from, to) along `axis`.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Returns the target itself once it lies within maxDistanceDelta, so repeated steps do not
    // oscillate around it. A negative delta steps away from it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Only vectors longer than maxLength are scaled: (0, 6, 8) limited to 5 becomes (0, 3, 4).
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    // The part of v along onNormal, which need not have unit length; a near-zero onNormal gives
    // the zero vector.
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    // What remains of v once its part along planeNormal is removed. With a near-zero normal
    // nothing is removed and v comes back as it is.
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    // Relies on a unit normal: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0), but a normal of (0, 2, 0)
    // would give (1, 7, 0).
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        float f = -2.0f * Dot(normal, direction);
        return {f * normal.x + direction.x, f * normal.y + direction.y, f * normal.z + direction.z};
    }
    // Turns the direction of `a` towards `b` along the shorter arc; the length goes linearly.
    static Vector3 SlerpUnclamped(Vector3 a, Vector3 b, float t);
    // Limits t to 0..1, so the turn does not run past either end.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    constexpr Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// Compares the squared distance, so the points must be less than 1e-5 apart; the bound is absolute
// and does not grow with the coordinates.
inline bool Approximately(Vector3 a, Vector3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

using float3 = Vector3;

}  // namespace Platform
