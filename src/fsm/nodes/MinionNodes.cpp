/*
 * Creates minions and finds them again through one link: the Minion component written at creation
 * holds the reference of the summoning brain, and FindMinions is asked with that same reference
 * for triggers and for the count. The nodes work in the static game world, not in the brain's own,
 * and throw while no game world is running.
 */
#include "fsm/nodes/MinionNodes.hpp"

#include "app/ecs/EntityPooledList.hpp"
#include "app/game/GameContext.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Fsm {

using namespace Nodes;

namespace {
World& GameWorld() {
    if (!Game::GameContext::Static())
        throw Tolvar::Extensions::NullReferenceException("No game world is running for the minions");
    return *Game::GameContext::Static();
}
}  // namespace

void SpawnAgentAt::Execute(Entity brain) {
    const Platform::Vector3 position = FsmExtensions::GetVariable<Platform::Vector3>(brain, Position);
    const std::string prefab = FsmExtensions::GetVariable<std::string>(brain, Prefab);
    // The integer Range leaves out its upper end: the draws are 0 to 3, so 3 gives 270 degrees and
    // 360 does not occur.
    const float yaw = 90.0f * static_cast<float>(Platform::Random::Shared().Range(0, 4));
    GameWorld().Create(Game::Position(position), Game::Angle(yaw), Game::Prefab(prefab),
                       Game::Minion{BrainReference(brain)});
}
void SpawnAgentAt::VisitFields(FieldVisitor& fields) {
    fields.Reference<Platform::Vector3>("position", Position);
    fields.Reference<std::string>("prefab", Prefab);
}

void SendTriggerToMinionsTarget::Execute(Entity brain) {
    // Read once before the loop into a local string, so all minions get the same trigger even if
    // one of them changes the summoner's variables.
    const std::string trigger = FsmExtensions::GetVariable<std::string>(brain, _triggerId);
    World& game = GameWorld();
    EntityPooledList& minions = Game::GameExtensions::FindMinions(game, BrainReference(brain));
    // The list is borrowed from a pool. The guard keeps it until the scope ends, also when a
    // trigger throws, so the list must not be used after that.
    PooledListGuard guard(minions);
    for (const Entity minion : minions.List())
        // A minion whose graph still loads has no brain yet and misses the trigger.
        if (const Game::FsmReference* mind = game.TryGet<Game::FsmReference>(minion); mind && mind->Value.IsAlive())
            FsmResources::DoTrigger(mind->Value.Entity, trigger);
}
void SendTriggerToMinionsTarget::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("triggerId", _triggerId);
}

int CountMinionsBlackboardVariableValue::Get(Entity brain, const std::string&) {
    EntityPooledList& minions = Game::GameExtensions::FindMinions(GameWorld(), BrainReference(brain));
    PooledListGuard guard(minions);
    // The size is taken before the guard's destructor runs, so the list is still held while it is
    // counted.
    return static_cast<int>(minions.List().size());
}
void CountMinionsBlackboardVariableValue::Set(Entity, const std::string&, const int&) { ThrowNotImplemented(); }
std::string CountMinionsBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    return std::to_string(Get(brain, name));
}

}  // namespace Ecs::Fsm
