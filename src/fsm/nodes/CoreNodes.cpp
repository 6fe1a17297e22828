#include "fsm/nodes/CoreNodes.hpp"

#include "foundation/statistics/IStatistics.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/GraphDocument.hpp"

namespace Ecs::Fsm {

namespace {
using Tolvar::Statistics::EValueKey;
using Tolvar::Statistics::StatisticsId;

ECondition ReadCondition(FieldReader& fields) {
    return static_cast<ECondition>(
        fields.Choice("condition", {"Equal", "NotEqual", "Greater", "Less", "GreaterOrEqual", "LessOrEqual"}));
}
EValueKey ReadKey(FieldReader& fields) {
    return static_cast<EValueKey>(fields.Choice("key", {"Total", "Average", "Count", "Last"}));
}
void WriteCondition(FieldWriter& fields, ECondition condition) {
    fields.Choice("condition", {"Equal", "NotEqual", "Greater", "Less", "GreaterOrEqual", "LessOrEqual"},
                  static_cast<int>(condition));
}
void WriteKey(FieldWriter& fields, EValueKey key) {
    fields.Choice("key", {"Total", "Average", "Count", "Last"}, static_cast<int>(key));
}
Tolvar::Statistics::IStatistics& Statistics() {
    auto* statistics = FsmDependencies::Statistics();
    if (!statistics) throw Tolvar::Extensions::NullReferenceException("No statistics store is published");
    return *statistics;
}
}  // namespace

bool CompareIntCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::Test(_condition, FsmExtensions::GetVariable<int>(brain, _left),
                               FsmExtensions::GetVariable<int>(brain, _right));
}
void CompareIntCondition::Read(FieldReader& fields) {
    _left = fields.Reference<int>("left");
    _condition = ReadCondition(fields);
    _right = fields.Reference<int>("right");
}
void CompareIntCondition::Write(FieldWriter& fields) const {
    fields.Reference("left", _left);
    WriteCondition(fields, _condition);
    fields.Reference("right", _right);
}

bool CompareFloatCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::Test(_condition, static_cast<double>(FsmExtensions::GetVariable<float>(brain, _left)),
                               static_cast<double>(FsmExtensions::GetVariable<float>(brain, _right)));
}
void CompareFloatCondition::Read(FieldReader& fields) {
    _left = fields.Reference<float>("left");
    _condition = ReadCondition(fields);
    _right = fields.Reference<float>("right");
}
void CompareFloatCondition::Write(FieldWriter& fields) const {
    fields.Reference("left", _left);
    WriteCondition(fields, _condition);
    fields.Reference("right", _right);
}

bool CompareDoubleCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::Test(_condition, FsmExtensions::GetVariable<double>(brain, _left),
                               FsmExtensions::GetVariable<double>(brain, _right));
}
void CompareDoubleCondition::Read(FieldReader& fields) {
    _left = fields.Reference<double>("left");
    _condition = ReadCondition(fields);
    _right = fields.Reference<double>("right");
}
void CompareDoubleCondition::Write(FieldWriter& fields) const {
    fields.Reference("left", _left);
    WriteCondition(fields, _condition);
    fields.Reference("right", _right);
}

bool CompareStatisticCondition::CheckCondition(Entity brain, Entity, Entity) {
    const StatisticsId id = StatisticsId::Parse(FsmExtensions::GetVariable<std::string>(brain, _statisticsId));
    const double value = Statistics().Get(id)[_key];
    const double previous = FsmExtensions::GetVariable<double>(brain, _previousValue);
    const double threshold = FsmExtensions::GetVariable<double>(brain, _doubleVariable);
    return FsmExtensions::Test(_condition, value - previous, threshold);
}
void CompareStatisticCondition::Read(FieldReader& fields) {
    _statisticsId = fields.Reference<std::string>("statisticsId");
    _key = ReadKey(fields);
    _condition = ReadCondition(fields);
    _previousValue = fields.Reference<double>("previousValue");
    _doubleVariable = fields.Reference<double>("doubleVariable");
}
void CompareStatisticCondition::Write(FieldWriter& fields) const {
    fields.Reference("statisticsId", _statisticsId);
    WriteKey(fields, _key);
    WriteCondition(fields, _condition);
    fields.Reference("previousValue", _previousValue);
    fields.Reference("doubleVariable", _doubleVariable);
}

void TestCondition::Read(FieldReader& fields) { _isPassed = fields.Bool("isPassed"); }
void TestCondition::Write(FieldWriter& fields) const { fields.Bool("isPassed", _isPassed); }

void IncreaseStatisticsValue::Execute(Entity) { Statistics().Increment(StatisticsId::Parse(_id), _value); }
void IncreaseStatisticsValue::Read(FieldReader& fields) {
    _id = fields.Text("id");
    _value = fields.Number("value");
}
void IncreaseStatisticsValue::Write(FieldWriter& fields) const {
    fields.Text("id", _id);
    fields.Number("value", _value);
}

void IncreaseStatisticsBlackboardValue::Execute(Entity brain) {
    Statistics().Increment(StatisticsId::Parse(FsmExtensions::GetVariable<std::string>(brain, _statisticsId)), _value);
}
void IncreaseStatisticsBlackboardValue::Read(FieldReader& fields) {
    _statisticsId = fields.Reference<std::string>("statisticsId");
    _value = fields.Number("value");
}
void IncreaseStatisticsBlackboardValue::Write(FieldWriter& fields) const {
    fields.Reference("statisticsId", _statisticsId);
    fields.Number("value", _value);
}

void RememberStatisticAction::Execute(Entity brain) {
    const StatisticsId id = StatisticsId::Parse(FsmExtensions::GetVariable<std::string>(brain, _id));
    FsmExtensions::SetVariable<double>(brain, _variable, Statistics().Get(id)[_key]);
}
void RememberStatisticAction::Read(FieldReader& fields) {
    _id = fields.Reference<std::string>("id");
    _key = ReadKey(fields);
    _variable = fields.Reference<double>("variable");
}
void RememberStatisticAction::Write(FieldWriter& fields) const {
    fields.Reference("id", _id);
    WriteKey(fields, _key);
    fields.Reference("variable", _variable);
}

void LogFsmAction::Read(FieldReader& fields) {
    Text = fields.Text("text");
    HasFrame = fields.Bool("hasFrame");
}
void LogFsmAction::Write(FieldWriter& fields) const {
    fields.Text("text", Text);
    fields.Bool("hasFrame", HasFrame);
}

}  // namespace Ecs::Fsm
