#include "fsm/nodes/LogicNodes.hpp"

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/FsmDependencies.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Fsm {

namespace {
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
void AndCondition::Read(FieldReader& fields) { _conditions = fields.Conditions("conditions"); }
void AndCondition::Write(FieldWriter& fields) const { fields.Conditions("conditions", _conditions); }

bool OrCondition::CheckCondition(Entity brain, Entity current, Entity destination) {
    for (const auto& condition : _conditions)
        if (condition->Check(brain, current, destination)) return true;
    return false;
}
void OrCondition::Read(FieldReader& fields) { _conditions = fields.Conditions("conditions"); }
void OrCondition::Write(FieldWriter& fields) const { fields.Conditions("conditions", _conditions); }

bool CheckBooleanCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::GetVariable<bool>(brain, _boolean) == _equalsTo;
}
void CheckBooleanCondition::Read(FieldReader& fields) {
    _boolean = fields.Reference<bool>("boolean");
    _equalsTo = fields.Bool("equalsTo", true);
}
void CheckBooleanCondition::Write(FieldWriter& fields) const {
    fields.Reference("boolean", _boolean);
    fields.Bool("equalsTo", _equalsTo);
}

bool CheckDoubleCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::Test(_condition, FsmExtensions::GetVariable<double>(brain, _a),
                               FsmExtensions::GetVariable<double>(brain, _b));
}
void CheckDoubleCondition::Read(FieldReader& fields) {
    _a = fields.Reference<double>("a");
    _condition = static_cast<ECondition>(
        fields.Choice("condition", {"Equal", "NotEqual", "Greater", "Less", "GreaterOrEqual", "LessOrEqual"}));
    _b = fields.Reference<double>("b");
}
void CheckDoubleCondition::Write(FieldWriter& fields) const {
    fields.Reference("a", _a);
    fields.Choice("condition", {"Equal", "NotEqual", "Greater", "Less", "GreaterOrEqual", "LessOrEqual"},
                  static_cast<int>(_condition));
    fields.Reference("b", _b);
}

bool StateTimeoutCondition::CheckCondition(Entity brain, Entity current, Entity) {
    const Tolvar::ITime* time = FsmDependencies::Time();
    if (!time) throw Tolvar::Extensions::NullReferenceException("No clock is published for state timers");
    const float entered = ArchExtensions::GetWorld(current).Get<TransitionChangedAt>(current).Timestamp;
    return time->RealtimeSinceStartup() - entered > FsmExtensions::GetVariable<float>(brain, _duration);
}
void StateTimeoutCondition::Read(FieldReader& fields) { _duration = fields.Reference<float>("duration"); }
void StateTimeoutCondition::Write(FieldWriter& fields) const { fields.Reference("duration", _duration); }

bool CheckConditionValue::Get(Entity brain, const std::string&) {
    return All(_conditions, brain, Entity{0, 0}, Entity{0, 0});
}
void CheckConditionValue::Set(Entity, const std::string&, const bool&) { ReadOnly(); }
std::string CheckConditionValue::ToString(Entity brain, const std::string& name) {
    return fmt::format("CONDITIONS:[{}] = {}", _conditions.size(), Get(brain, name) ? "True" : "False");
}
void CheckConditionValue::Read(FieldReader& fields) { _conditions = fields.Conditions("conditions"); }
void CheckConditionValue::Write(FieldWriter& fields) const { fields.Conditions("conditions", _conditions); }

float SumVariableValue::Get(Entity brain, const std::string&) {
    float sum = 0.0f;
    for (const BlackboardReference& variable : _variables) sum += FsmExtensions::GetVariable<float>(brain, variable);
    return sum;
}
void SumVariableValue::Set(Entity, const std::string&, const float&) { ReadOnly(); }
std::string SumVariableValue::ToString(Entity brain, const std::string& name) {
    std::string names;
    for (const BlackboardReference& variable : _variables) names += (names.empty() ? "" : ", ") + variable.Variable;
    return fmt::format("SUM:[{}] {} = {:.2f}", _variables.size(), names, Get(brain, name));
}
void SumVariableValue::Read(FieldReader& fields) { _variables = fields.References<float>("variables"); }
void SumVariableValue::Write(FieldWriter& fields) const { fields.References("variables", _variables); }

float RandomFloatVariableValue::Get(Entity brain, const std::string&) {
    return Platform::Random::Shared().Range(FsmExtensions::GetVariable<float>(brain, From),
                                            FsmExtensions::GetVariable<float>(brain, To));
}
void RandomFloatVariableValue::Set(Entity, const std::string&, const float&) { ReadOnly(); }
std::string RandomFloatVariableValue::ToString(Entity brain, const std::string& name) {
    return fmt::format("RANDOM {:.2f}", Get(brain, name));
}
void RandomFloatVariableValue::Read(FieldReader& fields) {
    From = fields.Reference<float>("from");
    To = fields.Reference<float>("to");
}
void RandomFloatVariableValue::Write(FieldWriter& fields) const {
    fields.Reference("from", From);
    fields.Reference("to", To);
}

}  // namespace Ecs::Fsm
