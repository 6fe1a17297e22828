/*
 * Declares stateless graph nodes: conditions answer CheckCondition with a bool, actions do their
 * work in Execute, and both list their settings through VisitFields. Operands are mostly
 * blackboard references resolved against the brain passed in, so one node can serve several brains
 * without mixing their values. What has to last between two runs goes to the blackboard or the
 * statistics store, not into the node.
 */
#pragma once
// The comparisons every graph uses and the statistics counters' conditions and actions.

#include <string>

#include "foundation/statistics/StatisticsEntry.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/Graph.hpp"

namespace Ecs::Fsm {

class CompareIntCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _left;
    // Equal applies until VisitFields or a loader sets another comparison; the left operand stands
    // before the operator.
    ECondition _condition = ECondition::Equal;
    BlackboardReference _right;
};

class CompareFloatCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _left;
    ECondition _condition = ECondition::Equal;
    BlackboardReference _right;
};

// Reads both operands as double, so values beyond float precision are compared without first being
// narrowed.
class CompareDoubleCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _left;
    ECondition _condition = ECondition::Equal;
    BlackboardReference _right;
};

// Growth of a counter since a remembered value, compared with a threshold.
class CompareStatisticCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _statisticsId;
    // Must match the key used when the previous value was remembered; a Total minus a remembered
    // Count would not be a growth.
    Tolvar::Statistics::EValueKey _key = Tolvar::Statistics::EValueKey::Total;
    ECondition _condition = ECondition::Equal;
    BlackboardReference _previousValue;
    BlackboardReference _doubleVariable;
};

// Gives a fixed answer whatever the entities are; until it is set, the condition fails.
class TestCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity, Entity, Entity) override { return _isPassed; }
    void VisitFields(FieldVisitor& fields) override;

private:
    bool _isPassed = false;
};

class IncreaseStatisticsValue : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    std::string _id;  // parsed on use: the word list is known only once the game data is
    double _value = 0.0;
};

// Takes the counter's id from the blackboard, so the brain chooses the counter, while the amount
// stays fixed in the node.
class IncreaseStatisticsBlackboardValue : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _statisticsId;
    double _value = 0.0;
};

class RememberStatisticAction : public IFsmAction {
public:
    void Execute(Entity brain) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _id;
    Tolvar::Statistics::EValueKey _key = Tolvar::Statistics::EValueKey::Total;
    // Receives the figure; each run overwrites the one before it.
    BlackboardReference _variable;
};

// Authoring aid only: does nothing at run time.
class LogFsmAction : public IFsmAction {
public:
    void Execute(Entity) override {}
    void VisitFields(FieldVisitor& fields) override;

    // Reached through VisitFields only; Execute has an empty body and reads neither this nor
    // HasFrame.
    std::string Text;
    bool HasFrame = false;
};

}  // namespace Ecs::Fsm
