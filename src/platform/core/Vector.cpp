/*
 * Holds the out-of-line maths: saturating double-to-integer conversion, plus angles, bounded
 * steps, length limits, projection and spherical interpolation for vectors. SignedAngle puts a
 * sign on Angle's result, and ProjectOnPlane subtracts what Project returns. The functions keep no
 * state.
 */
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/core/Int3.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"

namespace Platform {

namespace Mathf {

int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    // The limits are tested before the cast because converting an out-of-range double is
    // undefined: 3e9 gives 2147483647, while -2.9 truncates to -2.
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return int(v);
}

std::int64_t SaturateToInt64(double v) {
    if (std::isnan(v)) return 0;
    // This literal rounds to 2^63 as a double, so >= also stops the first value that would not
    // fit.
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(v);
}

}  // namespace Mathf

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    float angle = Angle(from, to);
    // The sign is that of the 2D cross product: from (1, 0) to (0, -1) it is -1, giving -90.
    return from.x * to.y - from.y * to.x < 0.0f ? -angle : angle;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sqr = d.SqrMagnitude();
    // The zero test prevents a division by zero below. A negative delta skips the second test and
    // so moves away from the target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqr = v.SqrMagnitude();
    // A zero vector always leaves here, so the division below never sees a zero length.
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    // Parallel and opposite vectors have a zero cross product and keep the unsigned angle.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float sqr = d.SqrMagnitude();
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sqr) * maxDistanceDelta;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sqr = v.SqrMagnitude();
    if (sqr <= maxLength * maxLength) return v;
    return v / std::sqrt(sqr) * maxLength;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sqr = onNormal.SqrMagnitude();
    if (sqr < Mathf::Epsilon) return Zero();
    // Dividing by the squared length lets onNormal have any length: (2, 3, 0) onto (0, 2, 0)
    // scales by 6 / 4 and gives (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float la = a.Magnitude(), lb = b.Magnitude();
    Vector3 na = a.Normalized(), nb = b.Normalized();
    float length = la + (lb - la) * t;
    // A zero vector has no direction to turn, so the blend is linear.
    if (na == Zero() || nb == Zero()) return LerpUnclamped(a, b, t);
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot);
    if (theta < 1e-6f) return na * length;
    Vector3 axisSeed = Cross(na, nb);
    if (axisSeed.SqrMagnitude() < 1e-12f) {
        // Opposite directions: turn about any axis perpendicular to `a`.
        axisSeed = Cross(na, std::fabs(na.y) < 0.99f ? Up() : Right());
    }
    // A unit vector at 90 degrees to na in the plane of the turn. For a = (2, 0, 0), b = (0, 4,
    // 0), t = 0.5 the angle is 45 degrees and the length 3, giving about (2.12, 2.12, 0).
    Vector3 perpendicular = Cross(axisSeed.Normalized(), na);
    float angle = theta * t;
    return (na * std::cos(angle) + perpendicular * std::sin(angle)) * length;
}

std::string int3::ToString() const { return fmt::format("int3({}, {}, {})", x, y, z); }
std::string int4::ToString() const { return fmt::format("int4({}, {}, {}, {})", x, y, z, w); }

}  // namespace Platform
