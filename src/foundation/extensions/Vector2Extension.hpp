#pragma once
// Ground and 2D geometry on 2D vectors: a 2D direction (x, y) lies on the ground as (x, 0, y).
//
// Angles are degrees, except LerpAngle and Slerp (radians). Pure functions except Random, which draws
// from the engine's shared random source (main thread). Nothing allocates.

#include "platform/core/Vector3.hpp"

namespace Tolvar::Extensions {

using Platform::Vector2;
using Platform::Vector3;

struct Vector2Extension {
    static Vector3 Projection(Vector2 v) { return {v.x, 0.0f, v.y}; }
    static Vector3 Projection(Vector2 v, float radius) { return {v.x * radius, 0.0f, v.y * radius}; }
    static Vector2 DeadZone(Vector2 v, float radius) { return v.SqrMagnitude() > radius * radius ? v : Vector2(); }
    static float Distance(Vector2 from, Vector2 to) { return (from - to).Magnitude(); }
    static float DistanceSqr(Vector2 from, Vector2 to) { return (to - from).SqrMagnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float amount) { return Vector2::Lerp(a, b, amount); }
    // Polar angle, -180..180.
    static float AngleDegrees(Vector2 a);
    // Unsigned angle between a - b and +X, negated when (a - b).y > 0.
    static float Angle(Vector2 a, Vector2 b);
    // Polar interpolation along the shorter turn; the length goes linearly.
    static Vector2 Slerp(Vector2 from, Vector2 to, float t);
    static float LerpAngle(float a, float b, float t);
    // `normal` is used as given (not normalized).
    static void Reflect(Vector2& v, Vector2 normal) { v = v - 2.0f * Vector2::Dot(v, normal) * normal; }
    // A float in [vec2.x, vec2.y], both ends included.
    static float Random(Vector2 vec2);
    // 1 when c is left of the line a -> b or on it, else -1.
    static int SideOfLine(Vector2 a, Vector2 b, Vector2 c);
    // Inclusive of edges and vertices; a triangle of zero area contains nothing.
    static bool PointInTriangle(Vector2 a, Vector2 b, Vector2 c, Vector2 p);
    // Proper crossing only: touching ends, parallel and collinear segments give false.
    static bool LineSegmentsIntersect(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
    static bool CheckRayCircleCollision(Vector2 rayOrigin, Vector2 rayDirection, Vector2 circlePosition,
                                        float circleRadius);
    static bool CheckLineCircleIntersection(Vector2 lineStart, Vector2 lineEnd, Vector2 circlePosition,
                                            float circleRadius);
};

}  // namespace Tolvar::Extensions
