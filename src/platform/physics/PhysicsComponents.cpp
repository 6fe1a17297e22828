/*
 * Connects the names used in documents with the physics component types and the code that fills in
 * their fields. Each collider's reader first takes the fields common to all kinds through
 * `ReadCollider`, then those of its own shape.
 */
#include "platform/physics/PhysicsComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/physics/Colliders.hpp"
#include "platform/physics/TriggerStaySource.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Platform::Physics {

namespace {
// Each current value is passed along with its field name, so the defaults set in the class have no
// second copy here.
void ReadCollider(Collider& c, const Json& f, DocumentContext& ctx) {
    c.isTrigger = Fields::GetBool(f, "isTrigger", c.isTrigger, ctx);
    c.center = Fields::GetVector3(f, "center", c.center, ctx);
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    using namespace Fields;
    registry.Register<SphereCollider>("SphereCollider", [](SphereCollider& c, const Json& f, DocumentContext& ctx) {
        ReadCollider(c, f, ctx);
        c.radius = GetFloat(f, "radius", c.radius, ctx);
    });
    registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, const Json& f, DocumentContext& ctx) {
        ReadCollider(c, f, ctx);
        c.size = GetVector3(f, "size", c.size, ctx);
    });
    registry.Register<CapsuleCollider>("CapsuleCollider",
                                       [](CapsuleCollider& c, const Json& f, DocumentContext& ctx) {
                                           ReadCollider(c, f, ctx);
                                           c.radius = GetFloat(f, "radius", c.radius, ctx);
                                           c.height = GetFloat(f, "height", c.height, ctx);
                                           // Stored as read; `CapsuleCollider::WorldShape` clamps
                                           // it to 0 to 2 when it is used.
                                           c.direction = GetInt(f, "direction", c.direction, ctx);
                                       });
    // Only the common fields are read: `sharedMesh` has to be assigned by code, and until then the
    // collider counts as empty.
    registry.Register<MeshCollider>(
        "MeshCollider", [](MeshCollider& c, const Json& f, DocumentContext& ctx) { ReadCollider(c, f, ctx); });
    registry.Register<TriggerStaySource>("TriggerStaySource");
}

}  // namespace Platform::Physics
