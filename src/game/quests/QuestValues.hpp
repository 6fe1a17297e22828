#pragma once
// Graph variables a quest graph computes when a node reads them: progress measured on statistics
// counters since a baseline, quest condition data, and entities of the game world found by template
// name, structure id, tag, the brain's own structure, or nearness. The entity searches keep what they
// found in the brain's entity store and answer it unchanged later (alive or not) until a node drops it.
// Writing any of them but the progress values fails (not implemented).

#include <string>

#include "app/ecs/EcsTypes.hpp"
#include "fsm/Blackboard.hpp"
#include "fsm/Graph.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

// Read-only values: Set fails.
template <class T>
class AReadOnlyQuestValue : public Fsm::ABlackboardVariableValue<T> {
public:
    void Set(Entity, const std::string&, const T&) override { Fsm::ThrowNotImplemented(); }
};

// An entity search remembered per brain and variable.
class AStoredEntitySearch : public AReadOnlyQuestValue<Entity> {
public:
    Entity Get(Entity brain, const std::string& variableName) override;
    std::string ToString(Entity brain, const std::string& variableName) override;

protected:
    // The entity the search finds now, or Entity::Null.
    virtual Entity Search(Entity brain) = 0;
};

// Never reads the store: searches on every read (and stores what it found).
class FindEntityByPrefabNameVariableBlackboardVariableValue : public AReadOnlyQuestValue<Entity> {
public:
    Entity Get(Entity brain, const std::string& variableName) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

private:
    std::string _target;
};

class FindEntityByVariableBlackboardVariableValue : public AStoredEntitySearch {
public:
    void VisitFields(Fsm::FieldVisitor& fields) override;

protected:
    Entity Search(Entity brain) override;

private:
    Fsm::BlackboardReference _target;
};

class FindGameEntityByTagBlackboardVariableValue : public AStoredEntitySearch {
public:
    void VisitFields(Fsm::FieldVisitor& fields) override;

protected:
    Entity Search(Entity brain) override;

private:
    std::string _target;  // the tag's text
};

class FindStructureBlackboardVariableValue : public AStoredEntitySearch {
public:
    void VisitFields(Fsm::FieldVisitor& fields) override;

protected:
    Entity Search(Entity brain) override;

private:
    std::string _target;  // parsed on use: the word list is known only once the game data is
};

class GetStructureBlackboardVariableValue : public FindEntityByVariableBlackboardVariableValue {};

// The structure the brain's quest was started at (the brain's own StructureId).
class ThisQuestStructureBlackboardVariableValue : public AStoredEntitySearch {
protected:
    Entity Search(Entity brain) override;
};

class NearestEnemyBlackboardVariableValue : public AReadOnlyQuestValue<EntityReference> {
public:
    EntityReference Get(Entity brain, const std::string& variableName) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

protected:
    Fsm::BlackboardReference _radius;
};

// Also publishes its first lookup for the developer gizmo.
class NearestStaticResourceBlackboardVariableValue : public NearestEnemyBlackboardVariableValue {
public:
    EntityReference Get(Entity brain, const std::string& variableName) override;
};

class GetQuestConditionBlackboardVariableValue : public AReadOnlyQuestValue<double> {
public:
    double Get(Entity brain, const std::string& variableName) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    std::string ConditionId;
};

class GetQuestConditionKeyBlackboardVariableValue : public AReadOnlyQuestValue<std::string> {
public:
    std::string Get(Entity brain, const std::string& variableName) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    std::string ConditionId;
};

// Progress on the condition's statistic, at most its demand: the total itself (CurrentValue), the
// growth since the number named by Variable (0 while that is unwritten), or the growth since the
// first read, whose total it keeps under the variable's own name. Writing sets that baseline.
class QuestStatisticsBlackboardVariableValue : public Fsm::ABlackboardVariableValue<double> {
public:
    double Get(Entity brain, const std::string& variableName) override;
    void Set(Entity brain, const std::string& variableName, const double& value) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    std::string ConditionId;
    Fsm::BlackboardReference Variable;
    bool CurrentValue = false;
};

// The progress plus what the first bag cell holding the item carries (not capped).
class QuestGatherBlackboardVariableValue : public QuestStatisticsBlackboardVariableValue {
public:
    double Get(Entity brain, const std::string& variableName) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(Fsm::FieldVisitor& fields) override;

    Fsm::BlackboardReference Item;
};

// The developer overlay's data, the game scope's: nothing fills the two lists; the nearest-resource
// value publishes the reference it looked up first.
struct DebugFsmBehaviour {
    struct Box {
        Platform::Vector3 Position;
        Platform::Vector3 Size;
    };
    static std::vector<Box>& Collisions();
    static EntityReference& Reference();
    static std::vector<EntityReference>& References();
};

}  // namespace Ecs::Game
