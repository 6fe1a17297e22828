/*
 * Ties colliders to the current physics world and computes their world-space shapes from the
 * object's transform. Enabling takes a slot in the world's registry, and disabling or destroying
 * gives it back. The shapes are computed anew on each call and nothing is cached, so a moved,
 * turned or scaled object needs no notification. Casts and overlap tests read these shapes, while
 * mesh rays are tested here against the triangles themselves.
 */
#include "platform/physics/Colliders.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Physics {
namespace {

Vector3 AbsVector(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

// The registry holds a plain pointer to this collider, so the slot has to be cleared before the
// object goes away.
Collider::~Collider() { Unregister(); }

// Dropping the old slot first keeps a second enable from registering the collider twice. With no
// current world the collider stays unregistered until it is enabled again.
void Collider::OnEnable() {
    Unregister();
    if (auto* world = PhysicsWorld::Current()) {
        _registry = world->_registry;
        _slot = _registry->Add(this);
    }
}

void Collider::OnDisable() { Unregister(); }

// Can be called repeatedly, since the slot is -1 after the first call. The shared pointer keeps
// the registry alive even after its world has ended, so `Remove` still has an object to work on.
void Collider::Unregister() {
    if (_registry && _slot >= 0) _registry->Remove(_slot);
    _registry.reset();
    _slot = -1;
}

// A sphere stays a sphere under uneven scale by taking the largest axis: scale (-2, 1, 3) gives 3,
// so radius 0.5 becomes 1.5. Absolute values keep mirrored objects from getting a negative size.
float Collider::MaxScale() const {
    const Vector3 s = AbsVector(GetTransform().GetLossyScale());
    return std::max({s.x, s.y, s.z});
}

SphereShape SphereCollider::WorldShape() const {
    return {GetTransform().TransformPoint(center), radius * MaxScale()};
}

BoxShape SphereCollider::WorldBounds() const {
    const auto s = WorldShape();
    return {s.center, {s.radius, s.radius, s.radius}};
}

BoxShape BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 half = Vector3::Scale(size * 0.5f, AbsVector(t.GetLossyScale()));
    // The enclosing box of the turned box: each world axis takes the turned half extents' projections.
    const Vector3 ax = AbsVector(t.GetRotation() * Vector3::Right()) * half.x;
    // For example, half extents (1, 0.5, 0.5) turned 90 degrees about y give ax = (0, 0, 1), ay =
    // (0, 0.5, 0) and az = (0.5, 0, 0), which add up to (0.5, 0.5, 1).
    const Vector3 ay = AbsVector(t.GetRotation() * Vector3::Up()) * half.y;
    const Vector3 az = AbsVector(t.GetRotation() * Vector3::Forward()) * half.z;
    return {t.TransformPoint(center), ax + ay + az};
}

CapsuleShape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 scale = AbsVector(t.GetLossyScale());
    // An out-of-range axis is brought to the nearest valid one, as it indexes the vectors below.
    const int axis = std::clamp(direction, 0, 2);
    float radial = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) radial = std::max(radial, scale[i]);
    const float r = radius * radial;
    // The half length of the segment between the cap centres. With radius 0.5, height 2, axis y
    // and scale (1, 3, 2), the radius becomes 1 and this is 6 * 0.5 - 1 = 2. A height shorter than
    // the diameter gives 0, so both ends meet and the capsule is a sphere.
    const float half = std::max(0.0f, height * scale[axis] * 0.5f - r);
    Vector3 local;
    local[axis] = 1.0f;
    const Vector3 worldCenter = t.TransformPoint(center);
    const Vector3 along = (t.GetRotation() * local) * half;
    return {worldCenter - along, worldCenter + along, r};
}

BoxShape CapsuleCollider::WorldBounds() const {
    const auto c = WorldShape();
    const Vector3 min = Vector3::Min(c.a, c.b) - Vector3::One() * c.radius;
    const Vector3 max = Vector3::Max(c.a, c.b) + Vector3::One() * c.radius;
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

bool MeshCollider::IsEmpty() const { return !sharedMesh || sharedMesh->triangles.size() < 3; }

BoxShape MeshCollider::WorldBounds() const {
    const Transform& t = GetTransform();
    // Leaves before the vertices are read; the result is a box without size at the object's
    // position.
    if (IsEmpty()) return {t.GetPosition(), Vector3::Zero()};
    const Matrix4x4 toWorld = t.GetLocalToWorldMatrix();
    Vector3 min = toWorld.MultiplyPoint3x4(sharedMesh->vertices.front());
    Vector3 max = min;
    for (const Vector3& v : sharedMesh->vertices) {
        const Vector3 w = toWorld.MultiplyPoint3x4(v);
        min = Vector3::Min(min, w);
        max = Vector3::Max(max, w);
    }
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

std::optional<CastResult> MeshCollider::Raycast(Vector3 origin, Vector3 direction, float maxDistance) const {
    if (IsEmpty()) return std::nullopt;
    const Matrix4x4 toWorld = GetTransform().GetLocalToWorldMatrix();
    const std::vector<Vector3>& vertices = sharedMesh->vertices;
    const std::vector<std::int32_t>& triangles = sharedMesh->triangles;
    std::optional<CastResult> nearest;
    // Three indices make a triangle; leftovers at the end are ignored, so 7 indices give two
    // triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 a = toWorld.MultiplyPoint3x4(vertices[static_cast<std::size_t>(triangles[i])]);
        const Vector3 b = toWorld.MultiplyPoint3x4(vertices[static_cast<std::size_t>(triangles[i + 1])]);
        const Vector3 c = toWorld.MultiplyPoint3x4(vertices[static_cast<std::size_t>(triangles[i + 2])]);
        // Moeller-Trumbore: the ray point as barycentric coordinates of the triangle.
        const Vector3 ab = b - a, ac = c - a;
        const Vector3 p = Vector3::Cross(direction, ac);
        const float det = Vector3::Dot(ab, p);
        // Near zero the ray runs parallel to the triangle or the triangle has almost no area, and
        // the division below would blow up. The sign is not tested, which is why both sides can be
        // hit.
        if (std::fabs(det) < 1e-8f) continue;
        const float inverse = 1.0f / det;
        const Vector3 s = origin - a;
        const float u = Vector3::Dot(s, p) * inverse;
        if (u < 0.0f || u > 1.0f) continue;
        const Vector3 q = Vector3::Cross(s, ab);
        const float v = Vector3::Dot(direction, q) * inverse;
        if (v < 0.0f || u + v > 1.0f) continue;
        // With a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) and a ray from (0.25, 0.25, -2) along
        // +z, det is -1, u and v are 0.25 and the distance is 2. It is in world units only because
        // `direction` has length one.
        const float distance = Vector3::Dot(ac, q) * inverse;
        if (distance < 0.0f || distance > maxDistance || (nearest && nearest->distance <= distance)) continue;
        Vector3 normal = Vector3::Cross(ab, ac).Normalized();
        // Turns the normal against the ray, whichever way the triangle is wound.
        if (Vector3::Dot(normal, direction) > 0.0f) normal = -normal;
        nearest = CastResult{distance, normal};
    }
    return nearest;
}

}  // namespace Platform::Physics
