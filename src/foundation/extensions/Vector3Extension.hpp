#pragma once
// Ground projections, angles, intersections and placement on 3D vectors (+Y up, XZ the ground).
//
// Angles are degrees. Pure functions; FindNearest reads the caller's list; nothing allocates.

#include <span>

#include "platform/core/Quaternion.hpp"

namespace Tolvar::Extensions {

using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;

struct LineSphereHit {
    bool hit = false;
    Vector3 entry;
    Vector3 exit;
};

struct RotateAroundResult {
    Vector3 position;
    Quaternion rotation;
};

struct Vector3Extension {
    // Read by nothing; kept as the documented constant.
    static inline Vector3 PointBehindScreen{-5000.0f, -5000.0f, 0.0f};

    // destination + normalized(destination - from) * offset; `destination` when the points coincide.
    static Vector3 GetPositionWithOffset(Vector3 from, Vector3 destination, float offset);
    static float Distance(Vector3 from, Vector3 to) { return (from - to).Magnitude(); }
    static float SqrDistance(Vector3 from, Vector3 to) { return (from - to).SqrMagnitude(); }
    static float SqrDistance(Vector2 from, Vector2 to) { return (from - to).SqrMagnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float amount) { return Vector3::Lerp(a, b, amount); }
    static Vector3 Slerp(Vector3 a, Vector3 b, float amount) { return Vector3::Slerp(a, b, amount); }
    static Vector2 Projection(Vector3 v) { return {v.x, v.z}; }
    static Vector3 Ground(Vector3 v) { return {v.x, 0.0f, v.z}; }
    static Vector3 Ground(Vector3 v, float m) { return {v.x * m, 0.0f, v.z * m}; }
    static Vector3 WithYZero(Vector3 v) { return {v.x, 0.0f, v.z}; }
    static float Angle(Vector3 a, Vector3 b) { return Vector3::Angle(a, b); }
    // Negative when the up component of a x b is negative: +Z to +X is +90.
    static float SignedAngle(Vector3 a, Vector3 b);
    static bool LineLineIntersection(Vector3 a1, Vector3 a2, Vector3 b1, Vector3 b2, Vector3& intersection);
    static bool LineLineSegmentIntersection(Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2, Vector3 lineVec2,
                                            Vector3& intersection);
    static LineSphereHit LineSphereIntersection(Vector3 start, Vector3 end, Vector3 center, float radius);
    static bool IsClockwise(Vector3 a, Vector3 b, Vector3 c);
    static bool IsBetween(Vector3 point, Vector3 a, Vector3 b);
    // Smallest squared distance, earliest on a tie; zero for an empty list.
    static Vector3 FindNearest(std::span<const Vector3> list, Vector3 target);
    static RotateAroundResult RotateAround(Vector3 position, Vector3 center, Vector3 axis, float angle);
    static Vector3 DirectionTo(Vector3 source, Vector3 destination) { return (destination - source).Normalized(); }
    static bool AreInRadius(Vector3 targetPosition, Vector3 currentPosition, float radius = 2.5f) {
        return (targetPosition - currentPosition).SqrMagnitude() <= radius * radius;
    }
    static bool CheckRaySphereCollision(Vector3 rayOrigin, Vector3 rayDirection, Vector3 circlePosition,
                                        float circleRadius);
    // The boundary counts as a hit.
    static bool CheckLineSphereIntersection(Vector3 lineStart, Vector3 lineEnd, Vector3 sphereCenter,
                                            float sphereRadius);
    static Vector3 ClosestPointOnLine(Vector3 lineStart, Vector3 lineEnd, Vector3 point);
};

}  // namespace Tolvar::Extensions
