// Colliders: sphere, box, capsule and mesh shapes on scene objects, and the receivers of trigger events.
//
// A collider takes part in casts and trigger overlaps while it is active and enabled: it registers with the
// current physics world in OnEnable and leaves it in OnDisable (a registration token, so a world that ends
// first leaves nothing dangling). Its layer is its object's layer. Sizes follow the object's world scale;
// rotation turns a box into the axis-aligned box that encloses it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/physics/Shapes.hpp"
#include "platform/scene/Component.hpp"

namespace Platform::Render {
class Mesh;
}

namespace Platform::Physics {

class PhysicsWorld;
namespace Detail {
struct Registry;
}

class Collider : public Behaviour {
public:
    enum class Kind { Sphere, Box, Capsule, Mesh };

    ~Collider() override;
    std::string TypeName() const override { return "Collider"; }
    virtual Kind GetKind() const = 0;

    bool isTrigger = false;
    Vector3 center;  // local offset of the shape

    // World-space shapes; each kind answers its own exactly, the others by an enclosing shape.
    virtual BoxShape WorldBounds() const = 0;
    bool IsRegistered() const { return _slot >= 0; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), isTrigger(other.isTrigger), center(other.center) {}
    float MaxScale() const;

private:
    friend struct Detail::Registry;
    void Unregister();
    std::shared_ptr<Detail::Registry> _registry;
    int _slot = -1;
};

class SphereCollider final : public Collider {
public:
    std::string TypeName() const override { return "SphereCollider"; }
    Kind GetKind() const override { return Kind::Sphere; }
    float radius = 0.5f;
    SphereShape WorldShape() const;
    BoxShape WorldBounds() const override;
};

class BoxCollider final : public Collider {
public:
    std::string TypeName() const override { return "BoxCollider"; }
    Kind GetKind() const override { return Kind::Box; }
    Vector3 size{1.0f, 1.0f, 1.0f};
    BoxShape WorldShape() const;
    BoxShape WorldBounds() const override { return WorldShape(); }
};

class CapsuleCollider final : public Collider {
public:
    std::string TypeName() const override { return "CapsuleCollider"; }
    Kind GetKind() const override { return Kind::Capsule; }
    float radius = 0.5f;
    float height = 2.0f;  // end to end, including both caps
    int direction = 1;    // local axis: 0 x, 1 y, 2 z
    CapsuleShape WorldShape() const;
    BoxShape WorldBounds() const override;
};

// The triangles of a mesh in the object's space, for static geometry such as the voxel chunks. Rays hit
// the triangles exactly, from either side; sphere and box casts and trigger overlaps use the box that
// encloses the mesh. Without a mesh, or with an empty one, nothing is hit. Ray tests walk every triangle.
class MeshCollider final : public Collider {
public:
    std::string TypeName() const override { return "MeshCollider"; }
    Kind GetKind() const override { return Kind::Mesh; }
    std::shared_ptr<const Render::Mesh> sharedMesh;
    BoxShape WorldBounds() const override;
    bool IsEmpty() const;
    // The nearest triangle along the unit `direction`, within `maxDistance`.
    std::optional<CastResult> Raycast(Vector3 origin, Vector3 direction, float maxDistance) const;
};

// Behaviours on a trigger collider's object receive its events; `other` is the collider inside.
class ITriggerReceiver {
public:
    virtual ~ITriggerReceiver() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace Platform::Physics
