#include "platform/physics/Colliders.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Physics {
namespace {

Vector3 AbsVector(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace

Collider::~Collider() { Unregister(); }

void Collider::OnEnable() {
    Unregister();
    if (auto* world = PhysicsWorld::Current()) {
        _registry = world->_registry;
        _slot = _registry->Add(this);
    }
}

void Collider::OnDisable() { Unregister(); }

void Collider::Unregister() {
    if (_registry && _slot >= 0) _registry->Remove(_slot);
    _registry.reset();
    _slot = -1;
}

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
    const Vector3 ay = AbsVector(t.GetRotation() * Vector3::Up()) * half.y;
    const Vector3 az = AbsVector(t.GetRotation() * Vector3::Forward()) * half.z;
    return {t.TransformPoint(center), ax + ay + az};
}

CapsuleShape CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const Vector3 scale = AbsVector(t.GetLossyScale());
    const int axis = std::clamp(direction, 0, 2);
    float radial = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) radial = std::max(radial, scale[i]);
    const float r = radius * radial;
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

}  // namespace Platform::Physics
