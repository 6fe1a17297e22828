/*
 * Runs the actions, conditions and computed values that tie a state machine's brain to the agent
 * owning it. A call receives the brain entity, finds the agent through OwnerOf or a similar
 * helper, resolves its authored references with FsmExtensions::GetVariable, then tests or changes
 * components in the world. VisitFields binds the same members to document keys, so a node read
 * from a document must be visited before its other methods run. The nodes keep no running state of
 * their own: what outlasts a call sits in components, the per-brain record cache, the enemies
 * cache and the shared random source.
 */
#include "fsm/nodes/AgentNodes.hpp"

#include <cmath>

#include <fmt/format.h>

#include "audio/SoundContext.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/SoundExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Fsm {

using Platform::Vector3;
using namespace Nodes;

namespace {
Vector3 PositionOf(Entity entity) { return WorldOf(entity).Get<Game::Position>(entity).Vector; }

// Compares squares to spare a square root: a threshold of 3 is tested as 9 against the squared
// distance. Squaring drops the sign, so a threshold of -3 acts like 3.
bool TestSquared(ECondition condition, Vector3 a, Vector3 b, float threshold) {
    return FsmExtensions::Test(condition, static_cast<double>((a - b).SqrMagnitude()),
                               static_cast<double>(threshold * threshold));
}

// A characteristic the agent's record has no value for.
class UnknownAgentCharacteristic final : public Platform::ArgumentOutOfRangeException {
public:
    explicit UnknownAgentCharacteristic(const std::string& name)
        : ArgumentOutOfRangeException("Characteristic", name, "NotImplemented:" + name) {}
};

// Forgets the brain's cached agent record when the brain is released.
class AgentsFsmBrainChild final : public IFsmBrainChild {
public:
    // The brain's id is the key here because AgentParameterBlackboardVariableValue::Get passes the
    // same id when the record is cached.
    void Destroy(Entity brain) override { Game::GameResources::ForgetBrainAgent(brain.Id); }
};
}  // namespace

// ---------------------------------------------------------------- actions

void DealDamage::Execute(Entity brain) {
    // The brain only holds the machine; position, record and marks belong to the agent that owns
    // it.
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    const Game::Agent& record = Game::GameExtensions::GetAgent(world, agent, Database());
    const Entity player = Game::GameExtensions::GetPlayer(world);
    // The hit reaches further than the record's attack radius: a radius of 2 gives 3.32, so a
    // player who has stepped back slightly is still struck.
    const float range = record.AttackRadius * 1.66f;
    const Vector3 a = PositionOf(agent);
    const Vector3 p = world.Get<Game::Position>(player).Vector;
    // The comparison is strict and negated, so a player exactly at the range is missed, and so is
    // one whose distance comes out as NaN. A dead agent deals nothing even if its action still
    // runs.
    if (!((a - p).SqrMagnitude() < range * range) || world.Has<Game::Dead>(agent)) return;
    // A strike already under way when the player fainted finds nobody to bite.
    const Game::Alive* alive = world.TryGet<Game::Alive>(player);
    // The Alive component is optional: a player without one is judged by Dead alone.
    if (world.Has<Game::Dead>(player) || (alive != nullptr && alive->IsNot())) return;
    const Vector3 towards = p - a;
    const float length = towards.Magnitude();
    Game::Damage damage;
    damage.Power = record.AttackPower;
    damage.Lifesteal = 0.0;
    damage.Type = record.AttackType;
    // A new roll is made for each strike that gets this far; the strict comparison means a roll
    // equal to the chance is not critical.
    damage.IsCritical = Platform::Random::Shared().ValueExclusive() < record.CriticalChance;
    damage.CriticalMultiplier = static_cast<double>(record.CriticalDamageMultiplier);
    // An agent without an AgentId still deals its damage, under the None id.
    const Game::AgentId* dealer = world.TryGet<Game::AgentId>(agent);
    damage.Dealer = dealer ? *dealer : Game::AgentId::None();
    // Unit direction from agent to player. When both stand on the same spot the length is near
    // zero, and dividing by it would give infinite or NaN components, so the normal stays zero.
    damage.Normal = length < 0.00001f ? Vector3::Zero() : towards / length;
    // The hit becomes an entity of its own, parented to the agent and pointing at the player; no
    // health is changed in this method. The early returns above come first, so a miss creates no
    // entity and plays no sound.
    world.Create(Parent(world.Reference(agent)), world.Reference(player), damage);
    if (Sounds::SoundContext* sound = Sounds::SoundContext::Current())
        Game::SoundExtensions::PlayEnemyDamage(*sound, world, agent, Database());
}

void MarkAsVigilantAction::Execute(Entity brain) {
    const bool vigilant = FsmExtensions::GetVariable<bool>(brain, _isVigilant);
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    // The component's presence is the whole state. Comparing it with the wanted value first means
    // a repeated Execute with an unchanged variable neither adds nor removes anything.
    const bool has = world.Has<Game::Vigilant>(agent);
    if (vigilant && !has)
        world.Add<Game::Vigilant>(agent);
    else if (!vigilant && has)
        world.Remove<Game::Vigilant>(agent);
}
// The key is part of the document format: documents already written under the old name would no
// longer match after a rename.
void MarkAsVigilantAction::VisitFields(FieldVisitor& fields) { fields.Reference<bool>("isVigilant", _isVigilant); }

void SetBang::OnToggleBang(const EntityReference& target, bool isActive) {
    // Works in the target's own world, since the target may be an entity other than the brain's
    // owner.
    World& world = WorldOf(target.Entity);
    const bool has = world.Has<Game::Bang>(target.Entity);
    if (isActive && !has)
        world.Add<Game::Bang>(target.Entity);
    else if (!isActive && has)
        world.Remove<Game::Bang>(target.Entity);
}
void SetBang::Execute(Entity brain) {
    // Both variables are read on each Execute, so one node can raise and later clear the mark as
    // IsBang changes.
    const EntityReference target = FsmExtensions::GetVariable<EntityReference>(brain, Target);
    OnToggleBang(target, FsmExtensions::GetVariable<bool>(brain, IsBang));
}
void SetBang::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", Target);
    fields.Reference<bool>("isBang", IsBang);
}

// ---------------------------------------------------------------- perception and condition

bool CanSeePlayerCondition::CheckCondition(Entity brain, Entity, Entity) {
    const float d = FsmExtensions::GetVariable<float>(brain, _distance);
    const Entity agent = OwnerOf(brain);
    World& world = WorldOf(agent);
    const Entity player = Game::GameExtensions::GetPlayer(world);
    // Tested before the distance, so with the flag set a dead player is not seen however near;
    // without the flag a dead player still counts.
    if (_isAlsoAlive && world.Has<Game::Dead>(player)) return false;
    // Strictly nearer: with a distance of 5, a player 4 away passes (16 < 25) and one exactly 5
    // away does not.
    return (PositionOf(agent) - world.Get<Game::Position>(player).Vector).SqrMagnitude() < d * d;
}
void CanSeePlayerCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<float>("distance", _distance);
    fields.Bool("isAlsoAlive", _isAlsoAlive);
}

bool HasEnemyInARadiusCondition::CheckCondition(Entity brain, Entity, Entity) {
    const float r = FsmExtensions::GetVariable<float>(brain, _radius);
    EntityReference nearest;
    // Only the yes or no is used; the enemy found is dropped. The brain serves just to resolve the
    // radius.
    return Game::GameResources::EnemiesCache().TryGetNearest(nearest, r);
}
void HasEnemyInARadiusCondition::VisitFields(FieldVisitor& fields) { fields.Reference<float>("radius", _radius); }

bool CheckLastHitTimestampCondition::CheckCondition(Entity brain, Entity, Entity) {
    const float duration = FsmExtensions::GetVariable<float>(brain, _duration);
    const Entity agent = OwnerOf(brain);
    const Game::DamageApplied* applied = WorldOf(agent).TryGet<Game::DamageApplied>(agent);
    // A missing component reads as time 0, which the next test treats as never hit.
    const float t = applied ? applied->LastHitTimestamp : 0.0f;
    // Without this test an agent never hit would look as if it had been hit at time 0, and a
    // comparison with the elapsed time could succeed. Timestamps below 0.5 are treated the same
    // way.
    if (t < 0.5f) return false;
    // Elapsed time is the left operand: hit at 10, now 13, duration 2 compares 3 with 2.
    return FsmExtensions::Test(_condition, static_cast<double>(Now() - t), static_cast<double>(duration));
}
void CheckLastHitTimestampCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<float>("duration", _duration);
    VisitCondition(fields, _condition);
}

bool CheckHealthPercentageCondition::CheckCondition(Entity brain, Entity, Entity) {
    // Operand order matters: _a is the left side and _b the right, so swapping them reverses an
    // ordering condition such as Less.
    return FsmExtensions::Test(_condition, FsmExtensions::GetVariable<double>(brain, _a),
                               FsmExtensions::GetVariable<double>(brain, _b));
}
void CheckHealthPercentageCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<double>("a", _a);
    VisitCondition(fields, _condition);
    fields.Reference<double>("b", _b);
}

bool EntityIsDeadCondition::CheckCondition(Entity brain, Entity, Entity) {
    const EntityReference target = FsmExtensions::GetVariable<EntityReference>(brain, _target);
    // Must come before the component lookup: an entity that is gone can no longer be asked for its
    // Dead mark, and its absence counts as death.
    if (!target.IsAlive()) return true;
    return WorldOf(target.Entity).Has<Game::Dead>(target.Entity);
}
void EntityIsDeadCondition::VisitFields(FieldVisitor& fields) { fields.Reference<EntityReference>("target", _target); }

bool ParentIsDeadCondition::CheckCondition(Entity brain, Entity, Entity) {
    const EntityReference agent = OwnerReferenceOf(brain);
    // Takes the owner as a reference, not a bare entity, so that an owner already gone can be
    // recognised and answered with true.
    if (!agent.IsAlive()) return true;
    return WorldOf(agent.Entity).Has<Game::Dead>(agent.Entity);
}

// ---------------------------------------------------------------- distances and speed

bool CheckDistanceBetweenCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Vector3 a = FsmExtensions::GetVariable<Vector3>(brain, _a);
    const Vector3 b = FsmExtensions::GetVariable<Vector3>(brain, _b);
    // An authored distance wins over _epsilon, even when its variable holds 0.
    const float threshold = _distance.HasValue() ? FsmExtensions::GetVariable<float>(brain, _distance) : _epsilon;
    return TestSquared(_condition, a, b, threshold);
}
void CheckDistanceBetweenCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("a", _a);
    fields.Reference<Vector3>("b", _b);
    fields.Reference<float>("distance", _distance);
    // The fallback repeats the member's initializer in the header; change both together, or nodes
    // made in code and nodes read from documents would start with different thresholds.
    fields.Float("epsilon", _epsilon, 0.1f);
    VisitCondition(fields, _condition);
}

bool CheckDistanceBetweenPointsCondition::CheckCondition(Entity brain, Entity, Entity) {
    return TestSquared(ECondition::Less, FsmExtensions::GetVariable<Vector3>(brain, _source),
                       FsmExtensions::GetVariable<Vector3>(brain, _destination), _epsilon);
}
void CheckDistanceBetweenPointsCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("source", _source);
    fields.Reference<Vector3>("destination", _destination);
    fields.Float("epsilon", _epsilon, 0.1f);
}

bool CheckDistanceCondition::CheckCondition(Entity brain, Entity, Entity) {
    const Vector3 destination = FsmExtensions::GetVariable<Vector3>(brain, _destination);
    const float threshold = _distance.HasValue() ? FsmExtensions::GetVariable<float>(brain, _distance) : _epsilon;
    // The second point is the owner's position at the time of the call, so the answer changes as
    // the agent moves.
    return TestSquared(_condition, destination, OwnerPartsOf(brain).GetPosition().Vector, threshold);
}
void CheckDistanceCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("destination", _destination);
    fields.Reference<float>("distance", _distance);
    fields.Float("epsilon", _epsilon, 0.1f);
    VisitCondition(fields, _condition);
}

bool CheckDistancePlayerToTargetCondition::CheckCondition(Entity brain, Entity, Entity) {
    const EntityReference target = FsmExtensions::GetVariable<EntityReference>(brain, _target);
    const float distance = FsmExtensions::GetVariable<float>(brain, _distance);
    World& game = WorldOf(OwnerOf(brain));
    const Entity player = Game::GameExtensions::GetPlayer(game);
    // The player is looked up in the world of the brain's owner, while PositionOf finds the target
    // through the target's own world.
    return TestSquared(_condition, PositionOf(target.Entity), game.Get<Game::Position>(player).Vector, distance);
}
void CheckDistancePlayerToTargetCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
    fields.Reference<float>("distance", _distance);
    VisitCondition(fields, _condition);
}

bool CheckDistanceToTargetCondition::CheckCondition(Entity brain, Entity, Entity) {
    const EntityReference target = FsmExtensions::GetVariable<EntityReference>(brain, _target);
    const float distance = FsmExtensions::GetVariable<float>(brain, _distance);
    return TestSquared(_condition, PositionOf(target.Entity), PositionOf(OwnerOf(brain)), distance);
}
void CheckDistanceToTargetCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<EntityReference>("target", _target);
    fields.Reference<float>("distance", _distance);
    VisitCondition(fields, _condition);
}

bool SpeedCondition::CheckCondition(Entity brain, Entity, Entity) {
    const float g = FsmExtensions::GetVariable<float>(brain, _greaterThan);
    const Entity agent = OwnerOf(brain);
    // Uses the true length, not squares, so the sign of the threshold counts: 0 passes for any
    // movement, and a negative value passes even at rest.
    return WorldOf(agent).Get<Game::Velocity>(agent).Vector.Magnitude() > g;
}
void SpeedCondition::VisitFields(FieldVisitor& fields) { fields.Reference<float>("greaterThan", _greaterThan); }

// ---------------------------------------------------------------- values

float AgentParameterBlackboardVariableValue::Get(Entity brain, const std::string&) {
    const Entity agent = OwnerOf(brain);
    bool added = false;
    const float value =
        Game::GameResources::GetParameter(brain.Id, WorldOf(agent), agent, Database(), _parameter, added);
    // Only the read that fills the cache attaches the cleanup child. Attaching on each read would
    // grow Children without end; never attaching would leave the record cached after the brain is
    // released.
    if (added) FsmResources::GetBrain(brain).Children.push_back(std::make_shared<AgentsFsmBrainChild>());
    return value;
}
void AgentParameterBlackboardVariableValue::Set(Entity, const std::string&, const float&) {
    // The value is derived from the agent's record, so writing through the variable is refused
    // with an exception.
    throw NotPossibleException();
}
std::string AgentParameterBlackboardVariableValue::ToString(Entity brain, const std::string& name) {
    // Goes through Get, so even printing can fill the cache and attach the cleanup child.
    return fmt::format("{}:{:.2f}", Tolvar::Extensions::EnumToString(_parameter), Get(brain, name));
}
void AgentParameterBlackboardVariableValue::VisitFields(FieldVisitor& fields) {
    VisitEnum(fields, "parameter", _parameter, Game::EAgentParameter::Health);
}

float GetAgentFloatVariableValue::Get(Entity brain, const std::string&) {
    const Entity agent = OwnerOf(brain);
    const Game::Agent& record = Game::GameExtensions::GetAgent(WorldOf(agent), agent, Database());
    switch (Characteristic) {
        case Game::ECharacteristic::Cooldown:
            return record.AttackCooldown;
        case Game::ECharacteristic::AnimationDuration:
            return record.AttackDuration;
        default: {
            const std::string name = Tolvar::Extensions::EnumToString(Characteristic);
            // Characteristics other than the two above fail on the read, and ToString fails with
            // them because it calls Get.
            throw UnknownAgentCharacteristic(name);
        }
    }
}
void GetAgentFloatVariableValue::Set(Entity, const std::string&, const float&) { ThrowNotImplemented(); }
std::string GetAgentFloatVariableValue::ToString(Entity brain, const std::string& name) {
    return fmt::format("{} = {:.2f}", Tolvar::Extensions::EnumToString(Characteristic), Get(brain, name));
}
void GetAgentFloatVariableValue::VisitFields(FieldVisitor& fields) {
    VisitEnum(fields, "characteristic", Characteristic, Game::ECharacteristic::Cooldown);
}

Vector3 RandomVector3InARadiusVariableValue::Get(Entity brain, const std::string&) {
    const Vector3 origin = Origin.HasValue() ? FsmExtensions::GetVariable<Vector3>(brain, Origin) : Vector3::Zero();
    const float r = FsmExtensions::GetVariable<float>(brain, Radius);
    const Platform::Vector2 u = Platform::Random::Shared().InsideUnitCircle();
    // The circle's second coordinate becomes z and y stays 0, so the point keeps the origin's
    // height.
    Vector3 offset{u.x * r, 0.0f, u.y * r};
    if (OnRadius) {
        const float length = offset.Magnitude();
        // Stretches the offset to the full radius: (0.3, 0.4) with radius 10 gives (3, 0, 4) of
        // length 5, times 10 / 5 is (6, 0, 8). An offset near zero has no direction to stretch, so
        // the origin itself is returned.
        offset = length <= 0.00001f ? Vector3::Zero() : offset * (r / length);
    }
    return origin + offset;
}
void RandomVector3InARadiusVariableValue::Set(Entity, const std::string&, const Vector3&) { ThrowNotImplemented(); }
std::string RandomVector3InARadiusVariableValue::ToString(Entity brain, const std::string& name) {
    // Draws a new point and advances the shared random source, so the text shows a different draw
    // from the one a state has used.
    const Vector3 p = Get(brain, name);
    return fmt::format("RANDOM_POINT ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}
void RandomVector3InARadiusVariableValue::VisitFields(FieldVisitor& fields) {
    fields.Reference<Vector3>("origin", Origin);
    fields.Reference<float>("radius", Radius);
    fields.Bool("onRadius", OnRadius);
}

}  // namespace Ecs::Fsm
