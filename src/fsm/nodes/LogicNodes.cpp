/*
 * Evaluates graph conditions and computed values. Conditions and values hold references, not data:
 * VisitFields names the fields, and the brain's variables behind them are read again at each check
 * or read, so a result follows the blackboard at once. AndCondition and CheckConditionValue share
 * the helper All, while OrCondition has its own loop. The computed values store nothing, so their
 * Set throws through ReadOnly.
 */
#include "fsm/nodes/LogicNodes.hpp"

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Fsm {

namespace {
// An empty list holds, so a CheckConditionValue without conditions reads as true.
bool All(const ConditionList& conditions, Entity brain, Entity current, Entity destination) {
    for (const auto& condition : conditions)
        if (!condition->Check(brain, current, destination)) return false;
    return true;
}
[[noreturn]] void ReadOnly() { ThrowNotImplemented(); }
}  // namespace

bool AndCondition::CheckCondition(Entity brain, Entity current, Entity destination) {
    return All(_conditions, brain, current, destination);
}
void AndCondition::VisitFields(FieldVisitor& fields) { fields.Conditions("conditions", _conditions); }

bool OrCondition::CheckCondition(Entity brain, Entity current, Entity destination) {
    for (const auto& condition : _conditions)
        if (condition->Check(brain, current, destination)) return true;
    return false;
}
void OrCondition::VisitFields(FieldVisitor& fields) { fields.Conditions("conditions", _conditions); }

bool CheckBooleanCondition::CheckCondition(Entity brain, Entity, Entity) {
    // With _equalsTo false the test is inverted: a variable that is false makes the condition
    // hold.
    return FsmExtensions::GetVariable<bool>(brain, _boolean) == _equalsTo;
}
void CheckBooleanCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<bool>("boolean", _boolean);
    fields.Bool("equalsTo", _equalsTo, true);
}

bool CheckDoubleCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::Test(_condition, FsmExtensions::GetVariable<double>(brain, _a),
                               FsmExtensions::GetVariable<double>(brain, _b));
}
void CheckDoubleCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<double>("a", _a);
    Nodes::VisitCondition(fields, _condition);
    fields.Reference<double>("b", _b);
}

bool StateTimeoutCondition::CheckCondition(Entity brain, Entity current, Entity) {
    const Tolvar::ITime* time = FsmDependencies::Time();
    if (!time) throw Tolvar::Extensions::NullReferenceException("No clock is published for state timers");
    // The timestamp sits on the entity of the current state, not on the brain, so current must be
    // a real state that carries TransitionChangedAt.
    const float entered = ArchExtensions::GetWorld(current).Get<TransitionChangedAt>(current).Timestamp;
    // The comparison is strict and in real time: entered at 10 with a duration of 2, the condition
    // fails at 12.0 and holds at 12.5.
    return time->RealtimeSinceStartup() - entered > FsmExtensions::GetVariable<float>(brain, _duration);
}
void StateTimeoutCondition::VisitFields(FieldVisitor& fields) { fields.Reference<float>("duration", _duration); }

bool CheckConditionValue::Get(Entity brain, const std::string&) {
    // A value is read outside a transition, so the members get Entity{0, 0} as current and
    // destination. Conditions placed here must depend on the brain alone.
    return All(_conditions, brain, Entity{0, 0}, Entity{0, 0});
}
void CheckConditionValue::Set(Entity, const std::string&, const bool&) { ReadOnly(); }
std::string CheckConditionValue::ToString(Entity brain, const std::string& name) {
    // Get checks the conditions again for the text; two that hold give "CONDITIONS:[2] = True".
    return fmt::format("CONDITIONS:[{}] = {}", _conditions.size(), Get(brain, name) ? "True" : "False");
}
void CheckConditionValue::VisitFields(FieldVisitor& fields) { fields.Conditions("conditions", _conditions); }

float SumVariableValue::Get(Entity brain, const std::string&) {
    float sum = 0.0f;
    for (const BlackboardReference& variable : _variables) sum += FsmExtensions::GetVariable<float>(brain, variable);
    return sum;
}
void SumVariableValue::Set(Entity, const std::string&, const float&) { ReadOnly(); }
std::string SumVariableValue::ToString(Entity brain, const std::string& name) {
    std::string names;
    // The separator goes before each name but the first. Variables a = 1.25 and b = 2.25 give
    // "SUM:[2] a, b = 3.50".
    for (const BlackboardReference& variable : _variables) names += (names.empty() ? "" : ", ") + variable.Variable;
    return fmt::format("SUM:[{}] {} = {:.2f}", _variables.size(), names, Get(brain, name));
}
void SumVariableValue::VisitFields(FieldVisitor& fields) { fields.References<float>("variables", _variables); }

float RandomFloatVariableValue::Get(Entity brain, const std::string&) {
    return Platform::Random::Shared().Range(FsmExtensions::GetVariable<float>(brain, From),
                                            FsmExtensions::GetVariable<float>(brain, To));
}
void RandomFloatVariableValue::Set(Entity, const std::string&, const float&) { ReadOnly(); }
std::string RandomFloatVariableValue::ToString(Entity brain, const std::string& name) {
    // Printing makes a draw of its own: the number shown is not one that a reader of the variable
    // received, and the shared generator moves on.
    return fmt::format("RANDOM {:.2f}", Get(brain, name));
}
void RandomFloatVariableValue::VisitFields(FieldVisitor& fields) {
    fields.Reference<float>("from", From);
    fields.Reference<float>("to", To);
}

}  // namespace Ecs::Fsm
