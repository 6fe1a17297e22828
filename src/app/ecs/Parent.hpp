#pragma once
// Reference components: `Parent` names the owning entity (a projectile's shooter), `Target` the
// entity aimed at (arrows). Built from a reference, or from a live entity at its current version.

#include <string>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs {

struct Parent {
    EntityReference Reference;

    Parent() = default;
    explicit Parent(EntityReference reference) : Reference(reference) {}
    explicit Parent(Entity entity);
    std::string ToString() const { return Reference.ToString(); }
    friend bool operator==(const Parent&, const Parent&) = default;
};

struct Target {
    EntityReference Reference;

    Target() = default;
    explicit Target(EntityReference reference) : Reference(reference) {}
    explicit Target(Entity entity);
    std::string ToString() const { return Reference.ToString(); }
    friend bool operator==(const Target&, const Target&) = default;
};

}  // namespace Ecs
