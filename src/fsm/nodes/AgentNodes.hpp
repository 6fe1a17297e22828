/*
 * Declares nodes that hold only authored settings: mostly blackboard references, resolved against
 * the brain passed to each call, plus a few plain flags, thresholds and enums. VisitFields fills
 * or writes those settings, while Execute, CheckCondition and Get leave them unchanged. Results
 * that must last are therefore kept in the world or in variables, not in a node. The conditions
 * ignore their second and third entities and decide from the brain alone.
 */
#pragma once
// An agent's fighting and senses: its melee hit on the player, the alarm and attack-slot marks, and
// the conditions and values its machine decides by (distances, speed, hits, deaths, its record).

#include <string>

#include "fsm/FsmExtensions.hpp"
#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Fsm {

// Has no authored fields; reach, power and critical values all come from the agent's record.
class DealDamage : public IFsmAction {
public:
    void Execute(Entity brain) override;
};

// Mirrors a bool variable onto the owner as the Vigilant component.
class MarkAsVigilantAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _isVigilant;
};

class SetBang : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;
    // Static, so the mark can be switched without a SetBang node or a brain.
    static void OnToggleBang(const EntityReference& target, bool isActive);

    BlackboardReference Target;
    BlackboardReference IsBang;
};

// Sight is distance alone; neither facing nor obstacles are tested.
class CanSeePlayerCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _distance;
    bool _isAlsoAlive = false;
};

class HasEnemyInARadiusCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _radius;
};

// Compares the time since the owner was last hit with _duration; without a recorded hit the answer
// is false whatever _condition says.
class CheckLastHitTimestampCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _duration;
    ECondition _condition = ECondition::Equal;
};

// Compares two double variables; nothing in it reads health, so the graph must supply the figures.
class CheckHealthPercentageCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _a;
    ECondition _condition = ECondition::Equal;
    BlackboardReference _b;
};

// True for a target marked Dead and also for one that no longer exists.
class EntityIsDeadCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _target;
};

// Judges the brain's owner, so it needs no authored target.
class ParentIsDeadCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
};

// Distances compare squared lengths with a squared threshold.
class CheckDistanceBetweenCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    // _distance is optional; when it is unset, _epsilon is the threshold.
    BlackboardReference _a, _b, _distance;
    float _epsilon = 0.1f;
    ECondition _condition = ECondition::Equal;
};

// Answers whether two points nearly coincide: the comparison is fixed to Less, so there is no
// condition to author.
class CheckDistanceBetweenPointsCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _source, _destination;
    // Compared as its square: 0.1 becomes 0.01, so points 0.05 apart (0.0025) pass.
    float _epsilon = 0.1f;
};

// Measures from the owner to _destination, with the same optional _distance and _epsilon fallback
// as CheckDistanceBetweenCondition.
class CheckDistanceCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _destination, _distance;
    float _epsilon = 0.1f;
    ECondition _condition = ECondition::Equal;
};

class CheckDistancePlayerToTargetCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    // Both references are read without a fallback, unlike the optional _distance in the conditions
    // above.
    BlackboardReference _target, _distance;
    ECondition _condition = ECondition::Equal;
};

// Measures from the brain's owner to the target, where the condition above measures from the
// player.
class CheckDistanceToTargetCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _target, _distance;
    ECondition _condition = ECondition::Equal;
};

// Strict: a speed equal to the threshold does not pass.
class SpeedCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _greaterThan;
};

// The agent's record field, read on every use (records are cached per brain).
class AgentParameterBlackboardVariableValue : public ABlackboardVariableValue<float> {
public:
    float Get(Entity brain, const std::string& variableName) override;
    // Read-only: throws instead of storing.
    void Set(Entity, const std::string&, const float&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    Game::EAgentParameter _parameter = Game::EAgentParameter::Health;
};

class GetAgentFloatVariableValue : public ABlackboardVariableValue<float> {
public:
    float Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const float&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

    // Only Cooldown and AnimationDuration can be read; Get throws for others.
    Game::ECharacteristic Characteristic = Game::ECharacteristic::Cooldown;
};

// A fresh point on every read: inside (or, OnRadius, on) the horizontal circle around Origin.
class RandomVector3InARadiusVariableValue : public ABlackboardVariableValue<Platform::Vector3> {
public:
    // Two reads give two points, so a state that needs a fixed goal must store the result in
    // another variable.
    Platform::Vector3 Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const Platform::Vector3&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference Origin;  // optional: (0, 0, 0)
    BlackboardReference Radius;
    // False scatters points within the circle; true moves each to its edge.
    bool OnRadius = false;
};

}  // namespace Ecs::Fsm
