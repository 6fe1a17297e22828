#include "fsm/nodes/WorldNodes.hpp"

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/Parent.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Fsm {

Entity OwnerOf(Entity brain) { return ArchExtensions::GetWorld(brain).Get<Parent>(brain).Reference.Entity; }

void SetCountdownAction::Execute(Entity brain) {
    const float duration = FsmExtensions::GetVariable<float>(brain, Duration);
    const Entity owner = OwnerOf(brain);
    World& world = ArchExtensions::GetWorld(owner);
    ArchExtensions::Replace<Game::Countdown>(owner, Game::Countdown{duration, duration});
    if (world.Has<Game::CountdownComplete>(owner)) world.Remove<Game::CountdownComplete>(owner);
}
void SetCountdownAction::Read(FieldReader& fields) { Duration = fields.Reference<float>("duration"); }
void SetCountdownAction::Write(FieldWriter& fields) const { fields.Reference("duration", Duration); }

void RemoveCountdownCompleteAction::Execute(Entity brain) {
    const Entity owner = OwnerOf(brain);
    World& world = ArchExtensions::GetWorld(owner);
    if (world.Has<Game::CountdownComplete>(owner)) world.Remove<Game::CountdownComplete>(owner);
}

bool CountdownCompleteCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Entity owner = OwnerOf(brain);
    return ArchExtensions::GetWorld(owner).Has<Game::CountdownComplete>(owner);
}

bool HasCountdownCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Entity owner = OwnerOf(brain);
    return ArchExtensions::GetWorld(owner).Has<Game::Countdown>(owner);
}

bool CheckTriggerCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Entity structure = FsmExtensions::GetVariable<Entity>(brain, _structure);
    World& world = ArchExtensions::GetWorld(structure);
    const Game::TriggerId* trigger = world.TryGet<Game::TriggerId>(structure);
    if (!trigger || trigger->Value != TriggerId) return false;
    world.Remove<Game::TriggerId>(structure);
    return true;
}
void CheckTriggerCondition::Read(FieldReader& fields) {
    _structure = fields.Reference<Entity>("structure");
    TriggerId = fields.Text("triggerId");
}
void CheckTriggerCondition::Write(FieldWriter& fields) const {
    fields.Reference("structure", _structure);
    fields.Text("triggerId", TriggerId);
}

}  // namespace Ecs::Fsm
