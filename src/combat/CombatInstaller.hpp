#pragma once
// The combat scope: a scope of its own inside the game scope, carried by the scene object
// "CombatInstaller" of the game scene (a child of the game scope's object). It takes the damage
// factory, the template pools, the clock and the player's sheet from the game scope.
//
// Registration order is execution order: the combat tick's features, the context's subscribers and
// the dealer's area filters follow it.

#include <memory>

#include "combat/CombatTypes.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/SceneScope.hpp"

namespace Platform {
class ComponentRegistry;
}

namespace Ecs::Combat {

class CombatInstaller : public Platform::SceneScope {
public:
    std::string TypeName() const override { return "CombatInstaller"; }

    // The database the scope runs on; none: the one the project scope holds.
    std::shared_ptr<CombatDatabase> _combatDatabase;

    static void Configure(Platform::Di::ContainerBuilder& builder, std::shared_ptr<CombatDatabase> database);

protected:
    void Configure(Platform::Di::ContainerBuilder& builder) override;
};

// "CombatInstaller" for scene documents; `inert` registers a stand-in that builds nothing (data checks).
void RegisterCombatInstaller(Platform::ComponentRegistry& registry, bool inert = false);

}  // namespace Ecs::Combat
