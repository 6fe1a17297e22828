/*
 * Finds the game entity a brain serves and where that entity's position and heading are stored,
 * and holds the countdown, trigger and joystick nodes. OwnerOf and OwnerPartsOf both go through
 * KnownOf, which tries the last brain asked for and leaves a miss to LookUp; OwnerPartsOf then
 * calls Locate when the stored pointers are out of date. Two counters decide what is still valid:
 * the graph generation for who the owner is, the world's epoch for where its components lie. The
 * caches belong to GameState, so the nodes share them. The trigger conditions consume what they
 * match, so checking one changes the world.
 */
#include "fsm/nodes/WorldNodes.hpp"

#include <cmath>
#include <vector>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/EntityPooledList.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "fsm/GraphDocument.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Fsm {

namespace {
// A brain's nodes ask for its owner several times a frame, every frame. An answer stands until any
// brain's parent is set or a brain or state is made or ended (each raises the generation): the last
// one, then each brain's by its id. Where the owner's world keeps its position and heading stands
// while that world's epoch holds (no row moved, no column grown since).
struct KnownOwners {
    // Entries that a resize creates for ids not yet asked for keep World at -1, so they match no
    // brain of a world numbered 0 or above until LookUp fills them.
    struct Known {
        std::uint64_t Generation = 0;
        std::uint64_t Epoch = 0;
        std::int16_t World = -1;
        bool Located = false;
        OwnerParts Parts;
    };
    Entity LastBrain = Entity::Null;
    std::uint64_t LastGeneration = 0;
    Known* Last = nullptr;  // the entry of LastBrain
    std::vector<Known> ById;
    Known Unkept;  // the entry of a brain with a negative id, looked up on every ask
};

// Entries are found by id alone, so brains with the same id in two worlds take turns in one slot;
// the World test keeps one from getting the other's owner.
[[gnu::noinline]] KnownOwners::Known& LookUp(KnownOwners& cache, Entity brain, std::uint64_t generation) {
    const auto id = static_cast<std::size_t>(brain.Id);
    // The sign is tested before the index is used, because a negative id turns into a huge
    // unsigned number.
    KnownOwners::Known* known = brain.Id >= 0 && id < cache.ById.size() ? &cache.ById[id] : nullptr;
    if (!known || known->Generation != generation || known->World != brain.WorldId) {
        // Read before the cache is touched: if the brain has no Parent, this fails and the earlier
        // entries stand as they were.
        const Entity owner = ArchExtensions::GetWorld(brain).Get<Parent>(brain).Reference.Entity;
        if (brain.Id < 0) {
            known = &cache.Unkept;
        } else if (!known) {
            // Growing can move all entries and leave Last dangling until it is set again at the
            // end of this function, so nothing in between may read it. With 3 entries, id 7 grows
            // the table to 8 and leaves 3 to 6 blank.
            cache.ById.resize(id + 1);
            known = &cache.ById[id];
        }
        *known = {};
        // The reset above also cleared Located and both pointers, so the next OwnerPartsOf locates
        // the new owner's components.
        known->Generation = generation;
        known->World = brain.WorldId;
        known->Parts.Owner = owner;
    }
    cache.LastBrain = brain;
    cache.LastGeneration = generation;
    cache.Last = known;
    return *known;
}

// The reference points into the cache and can be lost when a lookup for another brain grows the
// table.
KnownOwners::Known& KnownOf(Entity brain) {
    KnownOwners& cache = Game::GameState::Of<KnownOwners>();
    const std::uint64_t generation = FsmResources::Generation();
    // Both must match: the same brain under a newer generation may have a different owner.
    if (brain == cache.LastBrain && cache.LastGeneration == generation) return *cache.Last;
    return LookUp(cache, brain, generation);
}

// A component the owner lacks is stored as null, and that answer stands as long as the epoch does,
// just like a found pointer.
[[gnu::noinline]] void Locate(KnownOwners::Known& known) {
    OwnerParts& parts = known.Parts;
    World& world = ArchExtensions::GetWorld(parts.Owner);
    parts.Position = world.TryGet<Game::Position>(parts.Owner);
    parts.Angle = world.TryGet<Game::Angle>(parts.Owner);
    known.Epoch = world.Epoch();
    known.Located = true;
}

// The last entity whose position a node asked for (mostly the player everyone chases), kept while
// its world keeps its shape: no entity died there since, so it still lives.
struct LastPosition {
    EntityReference Entity = EntityReference::Null;
    std::uint64_t Epoch = 0;
    // Null until a first lookup succeeds. LivePositionOf tests it first, so the starting Epoch of
    // 0 cannot pass for a real match.
    Game::Position* Position = nullptr;
};
}  // namespace

Entity OwnerOf(Entity brain) { return KnownOf(brain).Parts.Owner; }

// Returns a reference into the cache, so a caller that needs the parts of two brains must copy the
// first before asking for the second.
const OwnerParts& OwnerPartsOf(Entity brain) {
    KnownOwners::Known& known = KnownOf(brain);
    const World* world = World::Get(known.Parts.Owner.WorldId);
    // An owner whose world is gone also takes this path, which leaves the failure to GetWorld in
    // Locate instead of following a null pointer here.
    if (!world || !known.Located || known.Epoch != world->Epoch()) Locate(known);
    return known.Parts;
}

Game::Position& OwnerParts::MissingPosition() const {
    return ArchExtensions::GetWorld(Owner).Get<Game::Position>(Owner);
}
Game::Angle& OwnerParts::MissingAngle() const { return ArchExtensions::GetWorld(Owner).Get<Game::Angle>(Owner); }

Game::Position* LivePositionOf(const EntityReference& entity) {
    if (entity.Entity.IsNull()) return nullptr;
    World* world = World::Get(entity.Entity.WorldId);
    if (!world) return nullptr;
    LastPosition& last = Game::GameState::Of<LastPosition>();
    // Epochs mean something only within one world; the equal reference ensures that both belong to
    // the same one.
    if (last.Position && last.Entity == entity && last.Epoch == world->Epoch()) return last.Position;
    if (!world->IsAlive(entity)) return nullptr;
    // A live entity without a Position fails here, before the remembered one is overwritten.
    Game::Position& position = world->Get<Game::Position>(entity.Entity);
    last = {entity, world->Epoch(), &position};
    return &position;
}

void SetCountdownAction::Execute(Entity brain) {
    const float duration = FsmExtensions::GetVariable<float>(brain, Duration);
    const Entity owner = OwnerOf(brain);
    World& world = ArchExtensions::GetWorld(owner);
    ArchExtensions::Replace<Game::Countdown>(owner, Game::Countdown{duration, duration});
    // A mark left by an earlier countdown would make CountdownCompleteCondition true at once for
    // the new one.
    if (world.Has<Game::CountdownComplete>(owner)) world.Remove<Game::CountdownComplete>(owner);
}
void SetCountdownAction::VisitFields(FieldVisitor& fields) { fields.Reference<float>("duration", Duration); }

void RemoveCountdownCompleteAction::Execute(Entity brain) {
    const Entity owner = OwnerOf(brain);
    World& world = ArchExtensions::GetWorld(owner);
    if (world.Has<Game::CountdownComplete>(owner)) world.Remove<Game::CountdownComplete>(owner);
}

// Only looks: unlike a trigger, the mark stays, and the condition stays true until an action
// removes it.
bool CountdownCompleteCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Entity owner = OwnerOf(brain);
    return ArchExtensions::GetWorld(owner).Has<Game::CountdownComplete>(owner);
}

// Tells whether the component is there, not whether time is left, so a finished countdown that was
// not removed still counts.
bool HasCountdownCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Entity owner = OwnerOf(brain);
    return ArchExtensions::GetWorld(owner).Has<Game::Countdown>(owner);
}

bool CheckTriggerCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Entity structure = FsmExtensions::GetVariable<Entity>(brain, _structure);
    World& world = ArchExtensions::GetWorld(structure);
    const Game::TriggerId* trigger = world.TryGet<Game::TriggerId>(structure);
    // A trigger of another name is left in place for the condition that waits for it.
    if (!trigger || trigger->Value != TriggerId) return false;
    // The pointer read above is no longer valid after this. Since the trigger is gone, a second
    // check on the same entity fails until it is raised again.
    world.Remove<Game::TriggerId>(structure);
    return true;
}
void CheckTriggerCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Entity>("structure", _structure);
    fields.Text("triggerId", TriggerId);
}

bool CheckTriggersCondition::CheckCondition(Entity brain, Entity, Entity) {
    const std::string name = FsmExtensions::GetVariable<std::string>(brain, _triggerId);
    World* game = Game::GameContext::Static();
    // Without a running game the answer is simply no, where the world actions would throw.
    if (!game) return false;
    EntityPooledList& found = Input::InputExtensions::FindEntitiesWithTrigger(*game, name);
    PooledListGuard guard(found);
    if (found.List().empty()) return false;
    // Removing the component is safe for the loop because it walks the gathered list. Three
    // entities with the same trigger yield a single true, and the next check finds none.
    for (const Entity entity : found.List()) game->Remove<Game::TriggerId>(entity);
    return true;
}
void CheckTriggersCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("triggerId", _triggerId);
}

namespace {
// GameState hands out its state by type, so the reference is wrapped in a type of its own to keep
// it apart from other uses of EntityReference.
struct MoveInput {
    EntityReference Joystick = EntityReference::Null;
};
}  // namespace

EntityReference& PlayeMoveInputValueCondition::MoveJoystick() { return Game::GameState::Of<MoveInput>().Joystick; }

bool PlayeMoveInputValueCondition::CheckCondition(Entity brain, Entity, Entity) {
    const float value = FsmExtensions::GetVariable<float>(brain, _value);
    double magnitude = 0.0;
    if (World* input = Input::InputContext::Static) {
        EntityReference& found = MoveJoystick();
        // The joystick is searched for again when it has died or when another input world has
        // taken over. A failed search stores null, so the next check tries again.
        if (!found.IsAlive() || found.Entity.WorldId != input->Id()) {
            const Entity joystick = Input::InputExtensions::FindSingleEntityWithTag(*input, "Move");
            found = joystick == Entity::Null ? EntityReference::Null : input->Reference(joystick);
        }
        if (found.IsAlive()) {
            const Entity joystick = found.Entity;
            const Input::Pressed* pressed = input->TryGet<Input::Pressed>(joystick);
            const Input::AxisVector* axis = input->TryGet<Input::AxisVector>(joystick);
            // Any missing part leaves the magnitude at 0. The first factor is widened, so the
            // products are computed in double: an axis of (0.3, 0.4) gives about 0.5.
            if (pressed && axis && pressed->Timestamp > 0.0f)
                magnitude = std::sqrt(static_cast<double>(axis->Value.x) * axis->Value.x +
                                      static_cast<double>(axis->Value.y) * axis->Value.y);
        }
    }
    // Runs even without an input world, so a test for equality with 0 holds when there is no
    // joystick.
    return FsmExtensions::Test(_condition, magnitude, static_cast<double>(value));
}
void PlayeMoveInputValueCondition::VisitFields(FieldVisitor& fields) {
    Nodes::VisitCondition(fields, _condition);
    fields.Reference<float>("value", _value);
}

}  // namespace Ecs::Fsm
