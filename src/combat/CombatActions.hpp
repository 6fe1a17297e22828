#pragma once
// The state machines' fighting actions. The two shooting actions only make a combat request (the
// prototype id, Projectile, the shooter, a point one unit above it, its facing and the target); the
// combat tick turns it into the projectile. The third shows an instrument's model in the owner's hand.

#include <string>

#include "combat/CombatTypes.hpp"
#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"

namespace Ecs::Fsm {
class NodeTypeRegistry;
}

namespace Ecs::Combat {

// The request for `id` from `shooter` (a live game entity with Position and Angle) at `target`.
Entity CreateCombatRequest(World& combat, World& game, Entity shooter, const ProjectileId& id, EntityReference target);

// The player's arrow at the nearest live cached enemy, whichever machine runs it.
class CreateArrow final : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
};

class CreateProjectile final : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference _target;
    Fsm::BlackboardReference _projectileId;
};

class SetWeaponInHand final : public Fsm::IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;
    // A negative index stands for the grade of the player's current tool of the instrument.
    int GetItemIndex(Entity agent, int itemIndex) const;

    Game::EInstrumentType _type = Game::EInstrumentType::None;
    int _itemIndex = 1;
};

// "CreateArrow", "CreateProjectile" and "SetWeaponInHand".
void RegisterCombatNodes(Fsm::NodeTypeRegistry& registry);

}  // namespace Ecs::Combat
