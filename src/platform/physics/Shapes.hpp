// World-space shapes and the exact tests the casts and trigger overlaps are made of.
//
// Boxes are axis-aligned (a rotated box collider uses the box that encloses it). A cast is a ray against
// the Minkowski sum of the moving shape and the target: a sphere cast against a box is a ray against the
// box rounded by the radius (faces, edge capsules and corner spheres), exact; a box cast against a capsule
// uses the capsule's enclosing box, which can report a hit slightly early near the capsule's ends.
#pragma once

#include <optional>

#include "platform/core/Vector3.hpp"

namespace Platform::Physics {

struct SphereShape {
    Vector3 center;
    float radius = 0.5f;
};

struct BoxShape {
    Vector3 center;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
};

struct CapsuleShape {
    Vector3 a;  // centres of the two end spheres
    Vector3 b;
    float radius = 0.5f;
};

struct CastResult {
    float distance = 0.0f;
    Vector3 normal;  // of the target's surface (Minkowski sum) at the contact
};

// A ray from `origin` along the unit `direction`, up to `maxDistance`. A ray that starts inside hits at 0
// with the normal opposite the direction.
std::optional<CastResult> RayVsSphere(Vector3 origin, Vector3 direction, float maxDistance, Vector3 center,
                                      float radius);
std::optional<CastResult> RayVsBox(Vector3 origin, Vector3 direction, float maxDistance, const BoxShape& box);
std::optional<CastResult> RayVsCapsule(Vector3 origin, Vector3 direction, float maxDistance, Vector3 a, Vector3 b,
                                       float radius);
// The box rounded by `radius` (the set of points within `radius` of the box).
std::optional<CastResult> RayVsRoundedBox(Vector3 origin, Vector3 direction, float maxDistance, const BoxShape& box,
                                          float radius);

// Closest points and overlaps.
Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p);
Vector3 ClosestPointInBox(const BoxShape& box, Vector3 p);
float SegmentSegmentDistanceSquared(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
float SegmentBoxDistanceSquared(Vector3 a, Vector3 b, const BoxShape& box);

bool Overlaps(const SphereShape& s, const SphereShape& t);
bool Overlaps(const SphereShape& s, const BoxShape& b);
bool Overlaps(const SphereShape& s, const CapsuleShape& c);
bool Overlaps(const BoxShape& a, const BoxShape& b);
bool Overlaps(const BoxShape& b, const CapsuleShape& c);
bool Overlaps(const CapsuleShape& c, const CapsuleShape& d);

}  // namespace Platform::Physics
