/*
 * Declares the variable values, conditions and action through which a graph reaches entities and
 * the player's figures. A variable value is asked by brain and variable name, and each class
 * decides whether those two matter: the stored references use them, the player values ignore them.
 * Actions and conditions hold only blackboard references, so they see whatever the variable yields
 * when they run.
 */
#pragma once
// Pointers at things in the world for graphs: the player, a structure found by its template, copied
// and tested references, and the player's characteristic values as numbers.

#include <string>

#include "fsm/Blackboard.hpp"
#include "fsm/Graph.hpp"
#include "game/world/GameEnums.hpp"

namespace Ecs::Fsm {

// Resolves the source first and then writes the target, both in the blackboard variables of the
// same brain.
class SetEntityReferenceToAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _from;
    BlackboardReference _to;
};

// A reference kept in the brain's blackboard; the null reference until one is stored.
class EntityReferenceBlackboardVariableValue : public ABlackboardVariableValue<EntityReference> {
public:
    EntityReference Get(Entity brain, const std::string& variableName) override;
    void Set(Entity brain, const std::string& variableName, const EntityReference& value) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
};

// The first game entity (in query order) made from the template, searched on every read.
class EntityReferenceByPrefabBlackboardVariableValue : public ABlackboardVariableValue<EntityReference> {
public:
    // Costs a pass over the game entities that have a Prefab, up to the first match, so frequent
    // reads add up in a large world.
    EntityReference Get(Entity brain, const std::string& variableName) override;
    void Set(Entity brain, const std::string& variableName, const EntityReference& value) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    // Template id to look for, compared exactly; while it is empty, only a Prefab with an empty id
    // would match.
    std::string _target;
};

// For variables holding a plain Entity; a reference, which can also tell whether its entity lives,
// has its own condition below.
class EntityIsNullCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _target;
};

// Passes for the null reference as well as for one whose entity is gone, so a graph can use it to
// notice a lost target.
class EntityReferenceIsNullCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _target;
};

// Yields a plain entity handle, looked up anew on each read; use the reference variant where the
// graph must notice the player's death.
class PlayerEntityVariableValue : public ABlackboardVariableValue<Entity> {
public:
    Entity Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const Entity&) override;
    std::string ToString(Entity, const std::string&) override { return " PlayerEntity"; }
};

class PlayerEntityReferenceVariableValue : public ABlackboardVariableValue<EntityReference> {
public:
    EntityReference Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const EntityReference&) override;
    std::string ToString(Entity, const std::string&) override { return " PlayerEntityReference"; }
};

class GetCharacterFloatVariableValue : public ABlackboardVariableValue<float> {
public:
    float Get(Entity brain, const std::string& variableName) override;
    // Throws: the figure belongs to the characteristic sheet and cannot be changed through a graph
    // variable.
    void Set(Entity, const std::string&, const float&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

    Game::ECharacteristic Characteristic = Game::ECharacteristic::HealthMaximum;
};

class GetCharacterToolFloatVariableValue : public ABlackboardVariableValue<float> {
public:
    float Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const float&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

    // Together with Characteristic this selects the figure; both are settings of the node, so one
    // instance serves one pair.
    Game::EInstrumentType Type = Game::EInstrumentType::None;
    Game::ECharacteristic Characteristic = Game::ECharacteristic::Cooldown;
};

}  // namespace Ecs::Fsm
