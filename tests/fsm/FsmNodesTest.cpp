// The comparison rule, the core and logic conditions, the value nodes and the actions that write
// variables or statistics.
#include <limits>

#include <gmock/gmock.h>

#include "FsmFixture.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/nodes/LogicNodes.hpp"
#include "platform/core/Random.hpp"

namespace FsmTest {
namespace {

using ::testing::ElementsAreArray;

// Adds the common ending to the short type: "Int" becomes IntBlackboardVariableValue.
Json Var(const std::string& name, const std::string& type, Json start) {
    return {{"name", name}, {"type", type + "BlackboardVariableValue"}, {"fields", {{"startValue", start}}}};
}
// Takes the whole key, such as Constants.Int.2 or Constants.False.
Json Const(const std::string& key) { return {{"type", "Constant"}, {"variable", key}}; }
// Builds a node from a type and its fields. Actions have the same shape, so the statistics test
// uses it for them too.
Json Cond(const std::string& type, Json fields = Json::object()) { return {{"type", type}, {"fields", fields}}; }

// Condition and WithValue each make a new brain and store it in Brain, which Check and the tests
// then read. One of them has to be called first, and a later call replaces the brain of the
// earlier one.
class FsmNodesTest : public FsmFixture {
protected:
    // A brain whose graph carries the condition on the start node's output; the condition itself.
    std::shared_ptr<AFsmTransitionCondition> Condition(const Json& condition, const Json& variables = Json::array()) {
        // The condition sits on the start node's output merely to be parsed with the graph. The
        // brain is created but not run, so the condition is not asked until the test calls Check.
        auto graph = Graph(Json::array({Node(100, "Start", "StartNode", Json::array({To(1, Json::array({condition}))})),
                                        Node(1, "A", "IdleNode")}),
                           variables);
        Brain = Factory->Create(graph, EntityReference::Null);
        return graph->Nodes[0].Outputs[0].Conditions->front();
    }
    // A brain whose graph declares the variables and a value variable "Value" of the given node.
    Entity WithValue(const Json& value, Json variables = Json::array()) {
        // Works on a copy because value is const, and sets the name so that tests can read the
        // variable as "Value" whatever its node is.
        Json entry = value;
        entry["name"] = "Value";
        variables.push_back(entry);
        Brain = Run(Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}), variables));
        return Brain;
    }
    bool Check(const std::shared_ptr<AFsmTransitionCondition>& condition) {
        // The two further entities are Null, so this suits conditions that need nothing but the
        // brain.
        return condition->Check(Brain, Entity::Null, Entity::Null);
    }

    Entity Brain;
};

TEST_F(FsmNodesTest, TestComparesIntegersExactlyAndDoublesWithinTheSmallestFloat) {
    // The smallest positive float, held as a double so that half of it can still be represented.
    constexpr double tiny = std::numeric_limits<float>::denorm_min();
    // The rows around tiny mark the border. A difference of exactly tiny is neither Equal nor
    // NotEqual, since both comparisons are strict, while half of it counts as Equal. The 1e-9 rows
    // show that the tolerance is far too small to hide an ordinary rounding difference.
    const struct {
        ECondition Type;
        double A, B;
        bool Result;
    } doubles[] = {
        {ECondition::Equal, 0.1f, 0.1f, true},         {ECondition::Equal, 0.1, 0.1 + 1e-9, false},
        {ECondition::NotEqual, 0.1, 0.1 + 1e-9, true}, {ECondition::Equal, tiny, 0.0, false},
        {ECondition::NotEqual, tiny, 0.0, false},      {ECondition::Equal, tiny / 2, 0.0, true},
        {ECondition::Greater, 2.0, 1.0, true},         {ECondition::Less, 2.0, 1.0, false},
        {ECondition::GreaterOrEqual, 1.0, 1.0, true},  {ECondition::LessOrEqual, 1.5, 1.0, false},
    };
    for (const auto& c : doubles)
        EXPECT_EQ(FsmExtensions::Test(c.Type, c.A, c.B), c.Result)
            << static_cast<int>(c.Type) << " " << c.A << " " << c.B;
    // Integer arguments select the exact comparison, so here Equal and NotEqual are true
    // opposites.
    const struct {
        ECondition Type;
        int A, B;
        bool Result;
    } ints[] = {
        {ECondition::GreaterOrEqual, 3, 3, true}, {ECondition::Greater, 3, 3, false},
        {ECondition::Equal, -1, -1, true},        {ECondition::NotEqual, 1, 2, true},
        {ECondition::Less, 1, 2, true},           {ECondition::LessOrEqual, 3, 2, false},
    };
    for (const auto& c : ints)
        EXPECT_EQ(FsmExtensions::Test(c.Type, c.A, c.B), c.Result)
            << static_cast<int>(c.Type) << " " << c.A << " " << c.B;
    // The six conditions are followed by 6 and preceded by -1, so both ends are tried. The int and
    // double arguments take the check through both kinds of comparison.
    EXPECT_THROW(FsmExtensions::Test(static_cast<ECondition>(6), 1, 1),
                 Tolvar::Extensions::ArgumentOutOfRangeException);
    EXPECT_THROW(FsmExtensions::Test(static_cast<ECondition>(-1), 1.0, 1.0),
                 Tolvar::Extensions::ArgumentOutOfRangeException);
}

TEST_F(FsmNodesTest, ConditionsReadTheirOperandsFromVariablesAndConstants) {
    const Json variables = Json::array(
        {Var("One", "Int", 1), Var("Tenth", "Float", 0.1), Var("Half", "Double", 0.5), Var("Off", "Bool", false)});
    // Fields left out fall back to defaults: the float case names no condition and holds for equal
    // values, and CheckBooleanCondition without equalsTo compares with true, so Off fails it. An
    // operand may be a variable's name or a constant.
    const struct {
        const char* Case;
        Json Condition;
        bool Result;
    } cases[] = {
        {"int 1 < 2 inverted",
         Cond("CompareIntCondition",
              {{"invert", true}, {"left", "One"}, {"condition", "Less"}, {"right", Const("Constants.Int.2")}}),
         false},
        {"int 1 < 2",
         Cond("CompareIntCondition", {{"left", "One"}, {"condition", "Less"}, {"right", Const("Constants.Int.2")}}),
         true},
        {"float 0.1 = 0.1", Cond("CompareFloatCondition", {{"left", "Tenth"}, {"right", "Tenth"}}), true},
        {"double 0.5 >= 0.5",
         Cond("CompareDoubleCondition",
              {{"left", "Half"}, {"condition", "GreaterOrEqual"}, {"right", Const("Constants.Double.0.5")}}),
         true},
        {"double 0.5 > 0.75",
         Cond("CheckDoubleCondition", {{"a", "Half"}, {"condition", "Greater"}, {"b", Const("Constants.Double.0.75")}}),
         false},
        {"bool off is false", Cond("CheckBooleanCondition", {{"boolean", "Off"}, {"equalsTo", false}}), true},
        {"bool off is true", Cond("CheckBooleanCondition", {{"boolean", "Off"}}), false},
        {"test passed", Cond("TestCondition", {{"isPassed", true}}), true},
        {"test passed inverted", Cond("TestCondition", {{"isPassed", true}, {"invert", true}}), false},
    };
    // Every case gets a graph and brain of its own, so no case can disturb the variables of
    // another.
    for (const auto& c : cases) EXPECT_EQ(Check(Condition(c.Condition, variables)), c.Result) << c.Case;
}

TEST_F(FsmNodesTest, AndAndOrStopAtTheFirstDecidingMemberAndTreatEmptyListsApart) {
    // Passes but is inverted, so it counts as false. AndCondition must respect its members' own
    // inversion to stop here.
    const Json passedInverted = Cond("TestCondition", {{"isPassed", true}, {"invert", true}});
    // Asked lists the probes expected to leave an entry in the journal, in order. A probe missing
    // from it, such as "later" or "c", must not be asked at all, so the result alone is not enough
    // to pass.
    const struct {
        const char* Case;
        Json Condition;
        bool Result;
        std::vector<std::string> Asked;
    } cases[] = {
        {"empty and", Cond("AndCondition"), true, {}},
        {"empty or", Cond("OrCondition"), false, {}},
        {"and stops at an inverted true",
         Cond("AndCondition", {{"conditions", {passedInverted, Probe("later")}}}),
         false,
         {}},
        {"and asks all", Cond("AndCondition", {{"conditions", {Probe("a"), Probe("b")}}}), true, {"a?", "b?"}},
        {"or stops at the first true",
         Cond("OrCondition", {{"conditions", {Probe("a", false), Probe("b"), Probe("c")}}}),
         true,
         {"a?", "b?"}},
        {"or all false",
         Cond("OrCondition", {{"conditions", {Probe("a", false), Probe("b", false)}}}),
         false,
         {"a?", "b?"}},
        {"or inverted", Cond("OrCondition", {{"invert", true}, {"conditions", {Probe("a")}}}), false, {"a?"}},
    };
    for (const auto& c : cases) {
        const auto condition = Condition(c.Condition);
        // Cleared after the condition is built and just before the check, so the journal holds
        // only what the check itself asked.
        Journal().clear();
        EXPECT_EQ(Check(condition), c.Result) << c.Case;
        EXPECT_THAT(Journal(), ElementsAreArray(c.Asked)) << c.Case;
    }
}

TEST_F(FsmNodesTest, StateTimeoutHoldsOnlyAfterMoreThanTheDurationInTheState) {
    const auto graph = Graph(Json::array({
        Start(1),
        Node(1, "Wait", "IdleNode",
             Json::array(
                 {To(2, Json::array({Cond("StateTimeoutCondition", {{"duration", Const("Constants.Float.2")}})}))})),
        Node(2, "Done", "IdleNode"),
    }));
    // Set before the run because the time in the state is counted from the moment it is entered,
    // here 10.
    Time->Now = 10.0f;
    const Entity brain = Run(graph);
    // 12 - 10 is exactly the duration of 2, and the comparison is strict, so the brain waits. At
    // 12.01 the time in the state is 2.01 and it moves on.
    Time->Now = 12.0f;
    Feature.Execute();
    EXPECT_EQ(StateOf(brain), "Wait") << "exactly 2 s is not a timeout";
    Time->Now = 12.01f;
    Feature.Execute();
    EXPECT_EQ(StateOf(brain), "Done");
}

TEST_F(FsmNodesTest, ValueNodesComputeOnEveryReadAndRefuseWrites) {
    const Json x = Var("X", "Float", 2.5);
    // The same variable may be listed twice and is then added twice: 2.5 + 2.5 = 5.
    WithValue({{"type", "SumVariableValue"}, {"fields", {{"variables", {"X", "X"}}}}}, Json::array({x}));
    auto& sum = *FsmResources::GetVariables(Brain).at("Value").Value;
    EXPECT_EQ(FsmExtensions::GetVariable<float>(Brain, "Value"), 5.0f);
    // Only X is written, yet the sum becomes 1 + 1 = 2, which shows that no earlier result is
    // kept.
    FsmExtensions::SetVariable<float>(Brain, "X", 1.0f);
    EXPECT_EQ(FsmExtensions::GetVariable<float>(Brain, "Value"), 2.0f);
    EXPECT_EQ(sum.ToString(Brain, "Value"), "SUM:[2] X, X = 2.00");
    EXPECT_THROW(FsmExtensions::SetVariable<float>(Brain, "Value", 1.0f), Tolvar::TweenEditor::NotImplementedException);

    // A sum without variables is 0 and not an error.
    WithValue({{"type", "SumVariableValue"}});
    EXPECT_EQ(FsmExtensions::GetVariable<float>(Brain, "Value"), 0.0f);

    WithValue({{"type", "CheckConditionValue"}});
    // Without conditions the value is true, in line with the empty AndCondition.
    EXPECT_TRUE(FsmExtensions::GetVariable<bool>(Brain, "Value"));
    EXPECT_EQ(FsmResources::GetVariables(Brain).at("Value").Value->ToString(Brain, "Value"), "CONDITIONS:[0] = True");
    WithValue(
        {{"type", "CheckConditionValue"}, {"fields", {{"conditions", {Probe("a"), Probe("b", false), Probe("c")}}}}});
    Journal().clear();
    // The second probe is false and decides the result, so the third is not asked, as the journal
    // shows next.
    EXPECT_FALSE(FsmExtensions::GetVariable<bool>(Brain, "Value"));
    EXPECT_THAT(Journal(), ElementsAreArray({"a?", "b?"}));
    EXPECT_THROW(FsmExtensions::SetVariable<bool>(Brain, "Value", true), Tolvar::TweenEditor::NotImplementedException);

    // The bounds are variables too, so the range comes from Low and High, here -1 to 1.
    WithValue({{"type", "RandomFloatVariableValue"}, {"fields", {{"from", "Low"}, {"to", "High"}}}},
              Json::array({Var("Low", "Float", -1), Var("High", "Float", 1)}));
    // A fixed seed gives the same draws in each run, so the checks on the spread cannot fail by
    // chance.
    Platform::Random::Shared().SetSeed(7);
    // Both start beyond the opposite end of the range, so the first draw replaces both.
    float lowest = 2, highest = -2;
    for (int i = 0; i < 200; ++i) {
        const float v = FsmExtensions::GetVariable<float>(Brain, "Value");
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LE(highest, 1.0f);
    // The draws must come near both ends, not just stay inside them. The lowest tenth of a unit is
    // 5% of the range, and 200 even draws would all miss it only about 3.5 times in 100000.
    EXPECT_LT(lowest, -0.9f);
    EXPECT_GT(highest, 0.9f);
    EXPECT_THROW(FsmExtensions::SetVariable<float>(Brain, "Value", 1.0f), Tolvar::TweenEditor::NotImplementedException);
}

TEST_F(FsmNodesTest, SetActionsCopyAValueIntoTheTargetVariable) {
    // The target is named by its variable, while the value may be a variable's name or a constant.
    auto set = [](const std::string& type, const std::string& target, Json value) {
        return Json{{"type", type}, {"fields", {{"target", target}, {"value", value}}}};
    };
    // Each target starts with a value other than the one written, such as Flag going from true to
    // false and Where from (1, 1, 1) to (4, 5, 6), so an action that did nothing would be noticed.
    const auto graph =
        Graph(Json::array({Start(1), Actions(1, "Write", Json::array(),
                                             Json::array({set("SetIntValue", "Count", "Other"),
                                                          set("SetFloatValue", "Speed", Const("Constants.Float.0.75")),
                                                          set("SetDoubleValue", "Total", Const("Constants.Double.100")),
                                                          set("SetBoolValue", "Flag", Const("Constants.False")),
                                                          set("SetVector3Value", "Where", "Origin")}))}),
              Json::array({Var("Count", "Int", 0), Var("Other", "Int", 9), Var("Speed", "Float", 0),
                           Var("Total", "Double", 0), Var("Flag", "Bool", true), Var("Where", "Vector", {1, 1, 1}),
                           Var("Origin", "Vector", {4, 5, 6})}));
    const Entity brain = Run(graph);
    EXPECT_EQ(FsmExtensions::GetVariable<int>(brain, "Count"), 9);
    EXPECT_EQ(FsmExtensions::GetVariable<float>(brain, "Speed"), 0.75f);
    EXPECT_EQ(FsmExtensions::GetVariable<double>(brain, "Total"), 100.0);
    EXPECT_FALSE(FsmExtensions::GetVariable<bool>(brain, "Flag"));
    EXPECT_EQ(FsmExtensions::GetVariable<Platform::Vector3>(brain, "Where"), (Platform::Vector3{4, 5, 6}));
}

TEST_F(FsmNodesTest, StatisticsProgressSinceARememberedValueIsComparedWithAThreshold) {
    const Json variables = Json::array(
        {Var("Counter", "String", "Wood.Delivered"), Var("Before", "Double", 0), Var("Needed", "Double", 7)});
    // Entering Remember stores the counter's total in Before, each update adds 2 to the counter,
    // and the way to Done opens once the total minus Before reaches Needed. The counter's id is
    // itself read from the variable Counter.
    const auto graph = Graph(
        Json::array({Start(1),
                     Actions(1, "Remember",
                             Json::array({To(
                                 2, Json::array({Cond("CompareStatisticCondition", {{"statisticsId", "Counter"},
                                                                                    {"key", "Total"},
                                                                                    {"condition", "GreaterOrEqual"},
                                                                                    {"previousValue", "Before"},
                                                                                    {"doubleVariable", "Needed"}})}))}),
                             Json::array({Cond("RememberStatisticAction",
                                               {{"id", "Counter"}, {"key", "Total"}, {"variable", "Before"}})}),
                             Json::array({Cond("IncreaseStatisticsBlackboardValue",
                                               {{"statisticsId", "Counter"}, {"value", 2}})})),
                     Node(2, "Done", "IdleNode")}),
        variables);
    const auto id = Tolvar::Statistics::StatisticsId::Parse("Wood.Delivered");
    // Counted before the brain runs, so these 5 become the remembered value and do not count as
    // progress.
    Statistics->Increment(id, 5);
    const Entity brain = Run(graph);
    EXPECT_EQ(FsmExtensions::GetVariable<double>(brain, "Before"), 5.0);
    Statistics->Increment(id, 4);  // 9: progress 4, then each update adds 2
    Tick();                        // 4 < 7; update makes 11
    EXPECT_EQ(StateOf(brain), "Remember");
    Tick();  // 6 < 7; update makes 13
    EXPECT_EQ(StateOf(brain), "Remember");
    Tick();  // 8 >= 7
    EXPECT_EQ(StateOf(brain), "Done");
    // Stays at 13, not 15: the third tick checks the way out first and leaves the state before its
    // update could add another 2.
    EXPECT_EQ(Statistics->Get(id).Total, 13.0);
}

}  // namespace
}  // namespace FsmTest
