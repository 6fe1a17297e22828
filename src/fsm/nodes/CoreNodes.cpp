/*
 * Compares blackboard values for transitions, and reads or raises counters in the shared
 * statistics store. Each condition resolves its operands through the brain at the moment of the
 * check and leaves the verdict to FsmExtensions::Test. The statistics nodes turn text into an id,
 * then go to the published store, which must exist before they run. Remembering a counter and
 * later testing its growth are two separate nodes, linked only by a blackboard variable.
 */
#include "fsm/nodes/CoreNodes.hpp"

#include "foundation/statistics/IStatistics.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/GraphDocument.hpp"
#include "fsm/nodes/NodeSupport.hpp"

namespace Ecs::Fsm {

namespace {
using Tolvar::Statistics::EValueKey;
using Tolvar::Statistics::StatisticsId;

using Nodes::VisitCondition;
// Shared by the node that remembers a counter and the one that compares it, so both offer the same
// four figures.
void VisitKey(FieldVisitor& fields, EValueKey& key) {
    fields.Choice("key", {"Total", "Average", "Count", "Last"}, key);
}
// Asks for the store on each call and keeps no pointer, so a store published later is found; with
// none published the calling node throws.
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
void CompareIntCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<int>("left", _left);
    VisitCondition(fields, _condition);
    fields.Reference<int>("right", _right);
}

bool CompareFloatCondition::CheckCondition(Entity brain, Entity, Entity) {
    // Both sides are widened to double, which is exact for a float, so two equal floats still
    // compare equal and no rounding is added.
    return FsmExtensions::Test(_condition, static_cast<double>(FsmExtensions::GetVariable<float>(brain, _left)),
                               static_cast<double>(FsmExtensions::GetVariable<float>(brain, _right)));
}
void CompareFloatCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<float>("left", _left);
    VisitCondition(fields, _condition);
    fields.Reference<float>("right", _right);
}

bool CompareDoubleCondition::CheckCondition(Entity brain, Entity, Entity) {
    return FsmExtensions::Test(_condition, FsmExtensions::GetVariable<double>(brain, _left),
                               FsmExtensions::GetVariable<double>(brain, _right));
}
void CompareDoubleCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<double>("left", _left);
    VisitCondition(fields, _condition);
    fields.Reference<double>("right", _right);
}

bool CompareStatisticCondition::CheckCondition(Entity brain, Entity, Entity) {
    const StatisticsId id = StatisticsId::Parse(FsmExtensions::GetVariable<std::string>(brain, _statisticsId));
    const double value = Statistics().Get(id)[_key];
    // The baseline comes from the blackboard and has to be stored before this check, for instance
    // by RememberStatisticAction with the same id and key.
    const double previous = FsmExtensions::GetVariable<double>(brain, _previousValue);
    const double threshold = FsmExtensions::GetVariable<double>(brain, _doubleVariable);
    // The growth is tested, not the counter itself: a value of 15 with 12 remembered gives 3,
    // which passes Equal against a threshold of 3.
    return FsmExtensions::Test(_condition, value - previous, threshold);
}
void CompareStatisticCondition::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("statisticsId", _statisticsId);
    VisitKey(fields, _key);
    VisitCondition(fields, _condition);
    fields.Reference<double>("previousValue", _previousValue);
    fields.Reference<double>("doubleVariable", _doubleVariable);
}

void TestCondition::VisitFields(FieldVisitor& fields) { fields.Bool("isPassed", _isPassed); }

// The brain is ignored: the id is fixed in the node, so whichever brain runs it raises the same
// counter.
void IncreaseStatisticsValue::Execute(Entity) { Statistics().Increment(StatisticsId::Parse(_id), _value); }
void IncreaseStatisticsValue::VisitFields(FieldVisitor& fields) {
    fields.Text("id", _id);
    fields.Number("value", _value);
}

void IncreaseStatisticsBlackboardValue::Execute(Entity brain) {
    Statistics().Increment(StatisticsId::Parse(FsmExtensions::GetVariable<std::string>(brain, _statisticsId)), _value);
}
void IncreaseStatisticsBlackboardValue::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("statisticsId", _statisticsId);
    fields.Number("value", _value);
}

void RememberStatisticAction::Execute(Entity brain) {
    const StatisticsId id = StatisticsId::Parse(FsmExtensions::GetVariable<std::string>(brain, _id));
    // Stores a snapshot as a double, the type in which CompareStatisticCondition reads its
    // previous value.
    FsmExtensions::SetVariable<double>(brain, _variable, Statistics().Get(id)[_key]);
}
void RememberStatisticAction::VisitFields(FieldVisitor& fields) {
    fields.Reference<std::string>("id", _id);
    VisitKey(fields, _key);
    fields.Reference<double>("variable", _variable);
}

void LogFsmAction::VisitFields(FieldVisitor& fields) {
    fields.Text("text", Text);
    fields.Bool("hasFrame", HasFrame);
}

}  // namespace Ecs::Fsm
