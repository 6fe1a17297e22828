// Plane n·p + d = 0 with a unit normal; the side the normal points to is positive.
#pragma once

#include "platform/core/Ray.hpp"

namespace Platform {

struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0.0f;

    Plane() = default;
    Plane(Vector3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    // Normal by the left-hand rule of a→b→c (Cross(b − a, c − a)).
    static Plane FromPoints(Vector3 a, Vector3 b, Vector3 c) { return Plane(Vector3::Cross(b - a, c - a), a); }

    constexpr float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(Vector3 p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 p) const { return p - normal * GetDistanceToPoint(p); }
    // Distance along the ray to the plane; false for a parallel ray or a hit behind the origin
    // (`enter` is then the signed distance, or 0 when parallel).
    bool Raycast(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        if (Mathf::Approximately(vdot, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = ndot / vdot;
        return enter > 0.0f;
    }
};

}  // namespace Platform
