#pragma once
// Generic building blocks: copying values into variables, comparing and combining conditions,
// the state timer, and values computed from other values.

#include <string>
#include <vector>

#include "fsm/FsmExtensions.hpp"
#include "fsm/Graph.hpp"
#include "fsm/GraphDocument.hpp"

namespace Ecs::Fsm {

// Writes the value read from Value into the variable named by Target.
template <class T>
class SetValueAction : public IFsmAction {
public:
    void Execute(Entity brain) override {
        FsmExtensions::SetVariable<T>(brain, Target, FsmExtensions::GetVariable<T>(brain, Value));
    }
    void VisitFields(FieldVisitor& fields) override {
        fields.Reference<T>("target", Target);
        fields.Reference<T>("value", Value);
    }

    BlackboardReference Target;
    BlackboardReference Value;
};

using SetIntValue = SetValueAction<int>;
using SetFloatValue = SetValueAction<float>;
using SetDoubleValue = SetValueAction<double>;
using SetBoolValue = SetValueAction<bool>;
using SetVector3Value = SetValueAction<Platform::Vector3>;

// Every member holds, checked in order up to the first that does not; empty: true.
class AndCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity current, Entity destination) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    ConditionList _conditions;
};

// Some member holds, checked in order up to the first that does; empty: false.
class OrCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity current, Entity destination) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    ConditionList _conditions;
};

class CheckBooleanCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _boolean;
    bool _equalsTo = true;
};

class CheckDoubleCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _a;
    ECondition _condition = ECondition::Equal;
    BlackboardReference _b;
};

// Longer than the duration in the current state (real time since it was entered).
class StateTimeoutCondition : public AFsmTransitionCondition {
public:
    bool CheckCondition(Entity brain, Entity current, Entity) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    BlackboardReference _duration;
};

// Read-only values.
class CheckConditionValue : public ABlackboardVariableValue<bool> {
public:
    bool Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const bool&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    ConditionList _conditions;
};

class SumVariableValue : public ABlackboardVariableValue<float> {
public:
    float Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const float&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

private:
    std::vector<BlackboardReference> _variables;
};

// A fresh draw from [From, To] (both ends possible) on every read.
class RandomFloatVariableValue : public ABlackboardVariableValue<float> {
public:
    float Get(Entity brain, const std::string& variableName) override;
    void Set(Entity, const std::string&, const float&) override;
    std::string ToString(Entity brain, const std::string& variableName) override;
    void VisitFields(FieldVisitor& fields) override;

    BlackboardReference From;
    BlackboardReference To;
};

}  // namespace Ecs::Fsm
