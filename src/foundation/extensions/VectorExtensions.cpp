/*
 * Computes angles, interpolation, intersections and nearest points for 2D and 3D vectors, and the
 * anchor points of a rectangle. The functions keep no state of their own; Random draws from the
 * engine's shared source. The 2D and 3D ray tests share RayHits, and the circle test and
 * LineSphereIntersection share the quadratic in SegmentRoots, whereas CheckLineSphereIntersection
 * measures from ClosestPointOnLine.
 */
#include <cmath>
#include <string>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/extensions/FloatExtension.hpp"
#include "foundation/extensions/RectExtension.hpp"
#include "foundation/extensions/Vector2Extension.hpp"
#include "foundation/extensions/Vector3Extension.hpp"
#include "platform/core/Random.hpp"

namespace Tolvar::Extensions {

namespace Mathf = Platform::Mathf;

namespace {

// |x| < max(1e-6 |x|, 8 eps): zero or below eight of the smallest denormals.
bool ApproximatelyZero(float x) { return Mathf::Approximately(x, 0.0f); }

}  // namespace

float Vector2Extension::AngleDegrees(Vector2 a) { return std::atan2(a.y, a.x) * Mathf::Rad2Deg; }

float Vector2Extension::Angle(Vector2 a, Vector2 b) {
    Vector2 d = a - b;
    float angle = Vector2::Angle(d, Vector2::Right());
    // The sign runs against AngleDegrees: for a - b = (0, 1) this gives -90 where AngleDegrees
    // gives +90.
    return d.y > 0.0f ? -angle : angle;
}

Vector2 Vector2Extension::Slerp(Vector2 from, Vector2 to, float t) {
    // The direction takes the shorter turn, exactly as LerpAngle does.
    float theta = FloatExtension::LerpAngle(std::atan2(from.y, from.x), std::atan2(to.y, to.x), t);
    t = Mathf::Clamp01(t);
    float fromLength = from.Magnitude();
    // Length is mixed apart from direction, so halfway between lengths 2 and 4 is 3 whatever the
    // turn. A zero vector has atan2(0, 0) = 0 and so counts as pointing along +X.
    float r = fromLength + t * (to.Magnitude() - fromLength);
    return {r * std::cos(theta), r * std::sin(theta)};
}

float Vector2Extension::LerpAngle(float a, float b, float t) { return FloatExtension::LerpAngle(a, b, t); }

float Vector2Extension::Random(Vector2 vec2) { return Platform::Random::Shared().Range(vec2.x, vec2.y); }

int Vector2Extension::SideOfLine(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) >= 0.0f ? 1 : -1;
}

bool Vector2Extension::PointInTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p) {
    // The sign follows the winding, and scaling by k cancels it, so both vertex orders work.
    // Below, s is the weight of b and t that of c; a gets 1 - s - t, which is why s + t may not
    // pass 1.
    float twiceArea = a.y * (c.x - b.x) - b.y * c.x + a.x * (b.y - c.y) + b.x * c.y;
    if (twiceArea == 0.0f) return false;
    float k = 1.0f / twiceArea;
    float s = k * (a.y * c.x - a.x * c.y + (c.y - a.y) * p.x + (a.x - c.x) * p.y);
    // Written as a negated >= so that a NaN weight is rejected too.
    if (!(s >= 0.0f)) return false;
    float t = k * (a.x * b.y - a.y * b.x + (a.y - b.y) * p.x + (b.x - a.x) * p.y);
    return t >= 0.0f && s + t <= 1.0f;
}

bool Vector2Extension::LineSegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    float k = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (ApproximatelyZero(k)) return false;
    // r runs along a-b and s along c-d; a zero numerator means that a lies on the line through c
    // and d, or c on the line through a and b. For (0,0)-(2,2) against (0,2)-(2,0), k is -8 and
    // both numerators are -4, so r = s = 0.5 and they cross.
    float rNumerator = (a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y);
    if (ApproximatelyZero(rNumerator)) return false;
    float sNumerator = (a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y);
    if (ApproximatelyZero(sNumerator)) return false;
    float r = rNumerator / k, s = sNumerator / k;
    return r > 0.0f && r < 1.0f && s > 0.0f && s < 1.0f;
}

namespace {

// The ray's closest approach to the centre, ahead of its origin, lies inside the radius.
template <typename V>
bool RayHits(V rayOrigin, V rayDirection, V center, float radius) {
    // rayDirection must have length 1: only then is t a distance and closest the foot of the
    // perpendicular from the centre.
    float t = V::Dot(center - rayOrigin, rayDirection);
    if (t < 0.0f) return false;
    V closest = rayOrigin + rayDirection * t;
    return (center - closest).SqrMagnitude() < radius * radius;
}

}  // namespace

bool Vector2Extension::CheckRayCircleCollision(Vector2 rayOrigin, Vector2 rayDirection, Vector2 circlePosition,
                                               float circleRadius) {
    return RayHits(rayOrigin, rayDirection, circlePosition, circleRadius);
}

namespace {

// Parameters of the segment s + d t where it meets the circle or sphere; false when it never does.
template <typename V>
bool SegmentRoots(V start, V end, V center, float radius, float& t1, float& t2) {
    V d = end - start;
    V f = start - center;
    float a = V::Dot(d, d);
    // A zero-length segment would divide by zero below.
    if (a == 0.0f) return false;
    float b = 2.0f * V::Dot(f, d);
    float c = V::Dot(f, f) - radius * radius;
    float discriminant = b * b - 4.0f * a * c;
    if (discriminant < 0.0f) return false;
    float root = std::sqrt(discriminant);
    // As a is positive, t1 <= t2. From (-2,0) to (2,0) against a unit circle at the origin: a =
    // 16, b = -16, c = 3, root = 8, giving t1 = 0.25 and t2 = 0.75.
    t1 = (-b - root) / (2.0f * a);
    t2 = (-b + root) / (2.0f * a);
    // One crossing within the segment is enough. A segment wholly inside has t1 < 0 and t2 > 1 and
    // gives false, while CheckLineSphereIntersection reports a hit for it.
    return (t1 >= 0.0f && t1 <= 1.0f) || (t2 >= 0.0f && t2 <= 1.0f);
}

}  // namespace

bool Vector2Extension::CheckLineCircleIntersection(Vector2 lineStart, Vector2 lineEnd, Vector2 circlePosition,
                                                   float circleRadius) {
    float t1, t2;
    return SegmentRoots(lineStart, lineEnd, circlePosition, circleRadius, t1, t2);
}

Vector3 Vector3Extension::GetPositionWithOffset(Vector3 from, Vector3 destination, float offset) {
    return destination + (destination - from).Normalized() * offset;
}

float Vector3Extension::SignedAngle(Vector3 a, Vector3 b) {
    float angle = Vector3::Angle(a, b);
    // The angle is measured in full 3D but the sign uses X and Z alone, so vectors that differ
    // only in height get a positive angle.
    return a.z * b.x - a.x * b.z < 0.0f ? -angle : angle;
}

bool Vector3Extension::LineLineIntersection(Vector3 a1, Vector3 a2, Vector3 b1, Vector3 b2, Vector3& intersection) {
    return LineLineSegmentIntersection(a1, a2 - a1, b1, b2 - b1, intersection);
}

bool Vector3Extension::LineLineSegmentIntersection(Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                                                   Vector3 lineVec2, Vector3& intersection) {
    // Cleared before any test, so a false return leaves zero here, not the caller's old value.
    intersection = Vector3::Zero();
    Vector3 w = linePoint2 - linePoint1;
    Vector3 c = Vector3::Cross(lineVec1, lineVec2);
    // The triple product is zero when both lines share a plane. It is not normalized, so it grows
    // with the vectors' lengths and the limit is no plain distance.
    if (std::fabs(Vector3::Dot(w, c)) >= 1e-5f) return false;
    float sqr = c.SqrMagnitude();
    if (FloatExtension::IsZero(sqr)) return false;
    // t is the position along the second line and s along the first; both must lie in 0..1, so
    // despite the names these are bounded segments.
    float t = Vector3::Dot(Vector3::Cross(w, lineVec1), c) / sqr;
    if (t < 0.0f || t > 1.0f) return false;
    float s = Vector3::Dot(Vector3::Cross(w, lineVec2), c) / sqr;
    if (s < 0.0f || s > 1.0f) return false;
    intersection = linePoint1 + lineVec1 * s;
    return true;
}

LineSphereHit Vector3Extension::LineSphereIntersection(Vector3 start, Vector3 end, Vector3 center, float radius) {
    float t1, t2;
    if (!SegmentRoots(start, end, center, radius, t1, t2)) return {};
    Vector3 d = end - start;
    // Either point may lie beyond the segment: from the centre of a unit sphere to (2,0,0), t1 =
    // -0.5 puts entry at (-1,0,0) and t2 = 0.5 puts exit at (1,0,0).
    return {true, start + d * t1, start + d * t2};
}

bool Vector3Extension::IsClockwise(Vector3 a, Vector3 b, Vector3 c) {
    // Seen from above with +X right and +Z up; collinear points give false.
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x) < 0.0f;
}

bool Vector3Extension::IsBetween(Vector3 point, Vector3 a, Vector3 b) {
    Vector3 p = point - a, v = b - a;
    // Tests direction and distance from a, not whether point is on the line: with a at the origin
    // and b = (2,0,0), (1,1,0) passes. A point equal to a fails, one equal to b passes.
    return Vector3::Dot(p, v) > 0.0f && Vector3::Dot(v, v) >= Vector3::Dot(p, p);
}

Vector3 Vector3Extension::FindNearest(std::span<const Vector3> list, Vector3 target) {
    if (list.empty()) return Vector3::Zero();
    Vector3 best = list[0];
    float bestSqr = (best - target).SqrMagnitude();
    for (std::size_t i = 1; i < list.size(); ++i) {
        float sqr = (list[i] - target).SqrMagnitude();
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = list[i];
        }
    }
    return best;
}

RotateAroundResult Vector3Extension::RotateAround(Vector3 position, Vector3 center, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // The offset from center is what turns; the returned rotation is the turn itself, not combined
    // with any earlier orientation.
    return {q * (position - center) + center, q};
}

bool Vector3Extension::CheckRaySphereCollision(Vector3 rayOrigin, Vector3 rayDirection, Vector3 circlePosition,
                                               float circleRadius) {
    return RayHits(rayOrigin, rayDirection, circlePosition, circleRadius);
}

bool Vector3Extension::CheckLineSphereIntersection(Vector3 lineStart, Vector3 lineEnd, Vector3 sphereCenter,
                                                   float sphereRadius) {
    Vector3 closest = ClosestPointOnLine(lineStart, lineEnd, sphereCenter);
    return sphereRadius >= (closest - sphereCenter).Magnitude();
}

Vector3 Vector3Extension::ClosestPointOnLine(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    Vector3 segment = lineEnd - lineStart;
    float length = segment.Magnitude();
    Vector3 u = segment.Normalized();
    // u has length 1, so t is a distance from lineStart and is clamped against length, not against
    // 1.
    float t = Vector3::Dot(point - lineStart, u);
    if (t < 0.0f)
        t = 0.0f;
    else if (t > length)
        t = length;
    return lineStart + u * t;
}

Platform::Vector2 RectExtension::GetQuadrantPosition(const Platform::Rect& self, EQuadrant quadrant) {
    float xMin = self.x, xMax = self.x + self.width, xMid = self.x + 0.5f * self.width;
    float yMin = self.y, yMax = self.y + self.height, yMid = self.y + 0.5f * self.height;
    switch (quadrant) {
        case EQuadrant::Right:
            return {xMax, yMid};
        case EQuadrant::RightForward:
            return {xMax, yMax};
        case EQuadrant::Forward:
            return {xMid, yMax};
        case EQuadrant::LeftForward:
            return {xMin, yMax};
        case EQuadrant::Left:
            return {xMin, yMid};
        case EQuadrant::LeftBackward:
            return {xMin, yMin};
        case EQuadrant::Backward:
            return {xMid, yMin};
        case EQuadrant::RightBackward:
            return {xMax, yMin};
        case EQuadrant::Center:
            return {xMid, yMid};
    }
    // Reached when quadrant holds a number that matches none of the cases, for example after a
    // cast from an integer.
    throw ArgumentOutOfRangeException("quadrant", std::to_string(static_cast<std::int32_t>(quadrant)));
}

}  // namespace Tolvar::Extensions
