// Scene and template documents name the colliders "SphereCollider", "BoxCollider" and "CapsuleCollider"
// (fields: isTrigger, center, radius / size / height, direction) and "TriggerStaySource".
#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Physics {
void RegisterPhysicsComponents(ComponentRegistry& registry);
}
