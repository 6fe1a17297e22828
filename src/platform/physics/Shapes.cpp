/*
 * Intersects rays with spheres, boxes, capsules and rounded boxes, and tests pairs of shapes for
 * overlap. The ray tests build on one another: the rounded box collects candidates from the box
 * and capsule tests, the capsule from the sphere test, and the nearest one wins. Overlaps with a
 * sphere or capsule compare a squared distance from the closest-point helpers with a squared
 * reach, so touching counts. Distances come out right only for a unit direction, which callers
 * must supply.
 */
#include "platform/physics/Shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::Physics {
namespace {

// One cut-off for several kinds of near-zero value: direction components, squared lengths and
// determinants. As a squared length it turns segments shorter than about 0.0003 into points.
constexpr float Epsilon = 1e-7f;

// A tie keeps `a`, so the order in which candidates are offered decides the normal when two
// surfaces are hit at the same distance.
std::optional<CastResult> Nearer(std::optional<CastResult> a, std::optional<CastResult> b) {
    if (!a) return b;
    if (!b) return a;
    return b->distance < a->distance ? b : a;
}

float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }

}  // namespace

// Takes the smaller root of a quadratic whose leading factor is 1 for a unit direction. From (0,
// 0, -5) along +z at a unit sphere on the origin: c = 24, b = -5, discriminant 1, so t = 4 with
// normal (0, 0, -1).
std::optional<CastResult> RayVsSphere(Vector3 origin, Vector3 direction, float maxDistance, Vector3 center,
                                      float radius) {
    const Vector3 m = origin - center;
    const float c = Vector3::Dot(m, m) - radius * radius;
    if (c <= 0.0f) return CastResult{0.0f, -direction};
    const float b = Vector3::Dot(m, direction);
    if (b > 0.0f) return std::nullopt;  // outside and pointing away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(discriminant);
    if (t > maxDistance) return std::nullopt;
    return CastResult{t, ((origin + direction * t) - center).Normalized()};
}

// Clips the ray against each pair of faces, keeping the stretch [enter, exit] inside them all; the
// last face entered gives the normal. From (-3, 0, 0) along +x at a centred box of half extents 1,
// x gives 2 and 4 and the other axes are parallel, so the hit is at 2 with normal (-1, 0, 0).
std::optional<CastResult> RayVsBox(Vector3 origin, Vector3 direction, float maxDistance, const BoxShape& box) {
    const Vector3 min = box.center - box.halfExtents;
    const Vector3 max = box.center + box.halfExtents;
    float enter = 0.0f;
    float exit = maxDistance;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        // Parallel to this pair of faces: the division would blow up, and the ray is between them
        // either for its whole length or not at all.
        if (std::fabs(d) < Epsilon) {
            if (o < min[axis] || o > max[axis]) return std::nullopt;
            continue;
        }
        float t1 = (min[axis] - o) / d;
        float t2 = (max[axis] - o) / d;
        float sign = -1.0f;  // entering through the min face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        // enter starts at 0, so faces behind the start never set the axis, and a box wholly behind
        // has a negative t2 that empties the stretch.
        if (t1 > enter) {
            enter = t1;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return std::nullopt;
    }
    if (enterAxis < 0) return CastResult{0.0f, -direction};  // starts inside
    Vector3 normal;
    normal[enterAxis] = enterSign;
    return CastResult{enter, normal};
}

std::optional<CastResult> RayVsCapsule(Vector3 origin, Vector3 direction, float maxDistance, Vector3 a, Vector3 b,
                                       float radius) {
    const Vector3 axis = b - a;
    const float length2 = axis.SqrMagnitude();
    if (length2 < Epsilon) return RayVsSphere(origin, direction, maxDistance, a, radius);
    const Vector3 closest = ClosestPointOnSegment(a, b, origin);
    // A start inside must be caught here: the side's smaller root would be negative and refused,
    // and an end sphere further along could be reported instead.
    if ((origin - closest).SqrMagnitude() <= radius * radius) return CastResult{0.0f, -direction};
    // The infinite cylinder, then the end spheres.
    std::optional<CastResult> best;
    const Vector3 m = origin - a;
    const float md = Vector3::Dot(m, axis);
    const float nd = Vector3::Dot(direction, axis);
    const float mn = Vector3::Dot(m, direction);
    // The side's quadratic, multiplied by length2 so the axis needs no normalizing. qa tends to 0
    // as the ray turns parallel to the axis; such a ray can enter only through an end sphere.
    const float qa = length2 - nd * nd;
    const float qb = length2 * mn - nd * md;
    const float qc = length2 * (Vector3::Dot(m, m) - radius * radius) - md * md;
    if (std::fabs(qa) > Epsilon) {
        const float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0.0f) {
            const float t = (-qb - std::sqrt(discriminant)) / qa;
            // The position along the axis times length2, so 0..length2 spans the segment. Hits
            // beyond it belong to the endless cylinder and are left to the spheres.
            const float s = md + t * nd;
            if (t >= 0.0f && t <= maxDistance && s >= 0.0f && s <= length2) {
                const Vector3 p = origin + direction * t;
                best = CastResult{t, (p - (a + axis * (s / length2))).Normalized()};
            }
        }
    }
    best = Nearer(best, RayVsSphere(origin, direction, maxDistance, a, radius));
    best = Nearer(best, RayVsSphere(origin, direction, maxDistance, b, radius));
    return best;
}

// Flat faces are found by the slabs, rounded edges by the capsules, and corners by the capsules'
// end spheres. Growing one box along all axes at once would fill in the corners and hit too early.
std::optional<CastResult> RayVsRoundedBox(Vector3 origin, Vector3 direction, float maxDistance, const BoxShape& box,
                                          float radius) {
    if (radius <= 0.0f) return RayVsBox(origin, direction, maxDistance, box);
    const Vector3 p = ClosestPointInBox(box, origin);
    if ((origin - p).SqrMagnitude() <= radius * radius) return CastResult{0.0f, -direction};
    std::optional<CastResult> best;
    // Three slabs, each the box grown by the radius along one axis only.
    for (int axis = 0; axis < 3; ++axis) {
        BoxShape slab = box;
        slab.halfExtents[axis] += radius;
        best = Nearer(best, RayVsBox(origin, direction, maxDistance, slab));
    }
    // Twelve edges.
    const Vector3 h = box.halfExtents;
    for (int axis = 0; axis < 3; ++axis) {
        // u and v are the axes across the edge, and su and sv pick one of four parallel edges: for
        // axis 0 they run along x at ±h.y and ±h.z.
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2) {
            for (int sv = -1; sv <= 1; sv += 2) {
                Vector3 a = box.center;
                a[u] += su * h[u];
                a[v] += sv * h[v];
                Vector3 b = a;
                a[axis] -= h[axis];
                b[axis] += h[axis];
                best = Nearer(best, RayVsCapsule(origin, direction, maxDistance, a, b, radius));
            }
        }
    }
    return best;
}

Vector3 ClosestPointOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    const Vector3 ab = b - a;
    const float length2 = ab.SqrMagnitude();
    if (length2 < Epsilon) return a;
    return a + ab * Clamp(Vector3::Dot(p - a, ab) / length2, 0.0f, 1.0f);
}

Vector3 ClosestPointInBox(const BoxShape& box, Vector3 p) {
    const Vector3 min = box.center - box.halfExtents;
    const Vector3 max = box.center + box.halfExtents;
    return {Clamp(p.x, min.x, max.x), Clamp(p.y, min.y, max.y), Clamp(p.z, min.z, max.z)};
}

// Solves s on the endless lines, derives t from it, and if t has to be clamped solves s again for
// that end of the second segment. Segments that are mere points take the shorter branches.
float SegmentSegmentDistanceSquared(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = d1.SqrMagnitude();
    const float e = d2.SqrMagnitude();
    const float f = Vector3::Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= Epsilon && e <= Epsilon) return r.SqrMagnitude();
    if (a <= Epsilon) {
        t = Clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= Epsilon) {
            s = Clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no single best s, so 0 is taken and the handling of t below
            // corrects it.
            s = denom > Epsilon ? Clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

float SegmentBoxDistanceSquared(Vector3 a, Vector3 b, const BoxShape& box) {
    // The distance to a convex set is convex along the segment: a ternary search finds its minimum.
    auto at = [&](float s) {
        const Vector3 p = a + (b - a) * s;
        return (p - ClosestPointInBox(box, p)).SqrMagnitude();
    };
    float lo = 0.0f;
    float hi = 1.0f;
    // Each round keeps two thirds of the range, so 40 rounds leave about 1e-7 of it, near a
    // float's resolution at 1.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) / 3.0f;
        const float m2 = hi - (hi - lo) / 3.0f;
        if (at(m1) <= at(m2))
            hi = m2;
        else
            lo = m1;
    }
    return std::min({at(0.0f), at(1.0f), at((lo + hi) * 0.5f)});
}

bool Overlaps(const SphereShape& s, const SphereShape& t) {
    const float r = s.radius + t.radius;
    return (s.center - t.center).SqrMagnitude() <= r * r;
}

bool Overlaps(const SphereShape& s, const BoxShape& b) {
    return (s.center - ClosestPointInBox(b, s.center)).SqrMagnitude() <= s.radius * s.radius;
}

bool Overlaps(const SphereShape& s, const CapsuleShape& c) {
    const float r = s.radius + c.radius;
    return (s.center - ClosestPointOnSegment(c.a, c.b, s.center)).SqrMagnitude() <= r * r;
}

// Axis-aligned boxes are apart exactly when a gap separates them along some axis.
bool Overlaps(const BoxShape& a, const BoxShape& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (std::fabs(a.center[axis] - b.center[axis]) > a.halfExtents[axis] + b.halfExtents[axis]) return false;
    return true;
}

bool Overlaps(const BoxShape& b, const CapsuleShape& c) {
    return SegmentBoxDistanceSquared(c.a, c.b, b) <= c.radius * c.radius;
}

bool Overlaps(const CapsuleShape& c, const CapsuleShape& d) {
    const float r = c.radius + d.radius;
    return SegmentSegmentDistanceSquared(c.a, c.b, d.a, d.b) <= r * r;
}

}  // namespace Platform::Physics
