/*
 * Turns an entity's handle component into the object it stands for: the handle is read from the
 * world, then looked up in the game scope's table. The slot may be gone, or the object inside it,
 * and both cases are reported alike, by an exception, a null pointer or false. Separately, agent
 * records are kept per brain id, so parameter reads after the first need neither world nor
 * database.
 */
#include "game/world/GameResources.hpp"

#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/tween/AnimationCurve.hpp"

namespace Ecs::Game {

AArchBehaviour& GameResources::GetArchBehaviour(World& world, Entity entity) {
    const ArchBehaviourSlot* slot = ArchBehaviours().TryGet(world.Get<ArchBehaviourHandle>(entity));
    AArchBehaviour* behaviour = slot ? slot->Value.Get() : nullptr;
    if (!behaviour) throw Platform::MissingReferenceError("The scene behaviour of " + entity.ToString() + " is gone");
    return *behaviour;
}

bool GameResources::TryGetArchBehaviour(World& world, Entity entity, AArchBehaviour*& behaviour) {
    // Cleared first, so that every false return leaves the caller with null rather than an old
    // pointer.
    behaviour = nullptr;
    const ArchBehaviourHandle* handle = world.TryGet<ArchBehaviourHandle>(entity);
    if (!handle) return false;
    ArchBehaviourSlot* slot = ArchBehaviours().TryGet(*handle);
    behaviour = slot ? slot->Value.Get() : nullptr;
    return behaviour != nullptr;
}

InventoryContainer& GameResources::GetContainer(World& world, Entity entity) {
    const ContainerSlot* slot = Containers().TryGet(world.Get<ContainerHandle>(entity));
    if (!slot || !slot->Value)
        throw Platform::MissingReferenceError("The container of " + entity.ToString() + " is gone");
    return *slot->Value;
}

Platform::Render::NavMeshObstacle* GameResources::GetNavMeshObstacle(World& world, Entity entity) {
    const NavMeshObstacleSlot* slot = NavMeshObstacles().TryGet(world.Get<NavMeshObstacleHandle>(entity));
    return slot ? slot->Value.Get() : nullptr;
}

const Platform::Tweening::AnimationCurve& GameResources::GetAnimationCurve(World& world, Entity entity) {
    const AnimationCurveSlot* slot = AnimationCurves().TryGet(world.Get<AnimationCurveHandle>(entity));
    const Platform::Tweening::AnimationCurve* curve = slot ? slot->Value.get() : nullptr;
    if (!curve) throw Platform::MissingReferenceError("The animation curve of " + entity.ToString() + " is missing");
    // The slot's shared pointer owns the curve; the reference does not extend its life.
    return *curve;
}

float GameResources::GetParameter(std::int32_t brainId, World& game, Entity agent, const IGameDatabase& database,
                                  EAgentParameter parameter, bool& added) {
    added = false;
    std::unordered_map<std::int32_t, Agent>& agents = State().Agents;
    auto it = agents.find(brainId);
    if (it == agents.end()) {
        // The record is copied into the map, so a later change of the entity's agent does not show
        // until the brain is forgotten. If the lookup throws, nothing is stored and added stays
        // false.
        it = agents.emplace(brainId, GameExtensions::GetAgent(game, agent, database)).first;
        added = true;
    }
    return static_cast<float>(it->second.GetParameter(parameter));
}

// An id that was never cached is ignored. After a removal, the next GetParameter for the id looks
// the record up afresh and sets added again.
void GameResources::ForgetBrainAgent(std::int32_t brainId) { State().Agents.erase(brainId); }

}  // namespace Ecs::Game
