// Writing graph documents: every built-in type's fields come back under the names they are read
// with, and graphs that cannot be written fail naming the graph and the node.
#include <gmock/gmock.h>

#include "FsmFixture.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/nodes/CoreNodes.hpp"
#include "fsm/nodes/LogicNodes.hpp"

namespace FsmTest {
namespace {

using ::testing::HasSubstr;

// Checks GraphDocument::Write against Parse in both directions. One large document is parsed,
// written, compared as JSON, parsed again and finally run, so a field lost or renamed on either
// side shows up. A second test pins down how short forms are spelled out and which defaults are
// left out. The last builds graphs directly in memory, each with one thing that has no written
// form, and expects Write to throw a GraphDocumentException that says where it is.
class GraphDocumentWriteTest : public FsmFixture {};

// In the form the writer gives: every field of every object set (away from its default where it
// has one), vectors with three components, ports and empty lists left out only where the writer
// leaves them out.
const char* const EveryBuiltInType = R"({
  "format": "vv-fsm-graph", "version": 1,
  "variables": [
    {"name": "I", "type": "IntBlackboardVariableValue", "fields": {"startValue": -3}},
    {"name": "F", "type": "FloatBlackboardVariableValue", "fields": {"startValue": 2.5}},
    {"name": "D", "type": "DoubleBlackboardVariableValue", "fields": {"startValue": 0.1}},
    {"name": "B", "type": "BoolBlackboardVariableValue", "fields": {"startValue": true}},
    {"name": "V", "type": "VectorBlackboardVariableValue", "fields": {"startValue": [1.0, -2.0, 0.25]}},
    {"name": "S", "type": "StringBlackboardVariableValue", "fields": {"startValue": "Delivered.Wood"}},
    {"name": "Sum", "type": "SumVariableValue", "fields": {"variables": ["F", {"type": "Constant", "variable": "Constants.Float.0.5"}]}},
    {"name": "Roll", "type": "RandomFloatVariableValue", "fields": {"from": "F", "to": {"type": "Global", "variable": "Sum"}}},
    {"name": "All", "type": "CheckConditionValue", "fields": {"conditions": [{"type": "TestCondition", "fields": {"isPassed": true}}]}}
  ],
  "remember": ["I", {"type": "QuestId", "variable": "D"}],
  "nodes": [
    {"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2, "fromPort": 3, "toPort": 4}]},
    {"id": 2, "name": "Work", "type": "FsmActionsNode", "fields": {
      "onEnter": [
        {"type": "SetIntValue", "fields": {"target": "I", "value": {"type": "Constant", "variable": "Constants.Int.7"}}},
        {"type": "SetFloatValue", "fields": {"target": "F", "value": "Sum"}},
        {"type": "SetDoubleValue", "fields": {"target": "D", "value": {"type": "Constant", "variable": "Constants.Double.1000"}}},
        {"type": "SetBoolValue", "fields": {"target": "B", "value": "All"}},
        {"type": "SetVector3Value", "fields": {"target": "V", "value": {"type": "Scene", "variable": "V"}}},
        {"type": "IncreaseStatisticsValue", "fields": {"id": "Delivered.Stone", "value": 1.5}},
        {"type": "IncreaseStatisticsBlackboardValue", "fields": {"statisticsId": "S", "value": 2.0}},
        {"type": "RememberStatisticAction", "fields": {"id": "S", "key": "Count", "variable": "D"}}
      ],
      "onUpdate": [
        {"type": "LogFsmAction", "fields": {"text": "working", "hasFrame": true}},
        {"type": "SetCountdownAction", "fields": {"duration": {"type": "Database", "variable": "F"}}}
      ],
      "onExit": [{"type": "RemoveCountdownCompleteAction"}]},
     "outputs": [
       {"to": 3, "trigger": "Hit", "conditions": [
         {"type": "CompareIntCondition", "fields": {"invert": true, "left": "I", "condition": "Less", "right": {"type": "Constant", "variable": "Constants.Int.2"}}},
         {"type": "CompareFloatCondition", "fields": {"left": "F", "condition": "GreaterOrEqual", "right": "Roll"}},
         {"type": "CompareDoubleCondition", "fields": {"left": "D", "condition": "NotEqual", "right": {"type": "LocalizationId", "variable": "D"}}}
       ]},
       {"to": 3, "conditions": [
         {"type": "CompareStatisticCondition", "fields": {"statisticsId": "S", "key": "Average", "condition": "Greater", "previousValue": "D", "doubleVariable": {"type": "Constant", "variable": "Constants.Double.0.25"}}},
         {"type": "AndCondition", "fields": {"conditions": [
           {"type": "OrCondition", "fields": {"conditions": [{"type": "CountdownCompleteCondition", "fields": {"invert": true}}, {"type": "HasCountdownCondition"}]}},
           {"type": "CheckBooleanCondition", "fields": {"boolean": "B", "equalsTo": false}}]}},
         {"type": "CheckDoubleCondition", "fields": {"a": "D", "condition": "LessOrEqual", "b": "D"}},
         {"type": "StateTimeoutCondition", "fields": {"duration": "F"}},
         {"type": "CheckTriggerCondition", "fields": {"structure": "Structure", "triggerId": "Door"}},
         {"type": "TestCondition", "fields": {"isPassed": false}}
       ]}
     ]},
    {"id": 3, "name": "Rest", "type": "IdleNode", "outputs": [{"to": 4}]},
    {"id": 4, "name": "Done", "type": "EndNode"},
    {"id": 9, "name": "Any", "type": "FromAnyNode", "outputs": [{"to": 4, "trigger": "Quit"}]}
  ]
})";

// A type added to the registry is covered here only once it appears in the document above with its
// fields set; a field left at its default could be dropped unnoticed.
TEST_F(GraphDocumentWriteTest, AWrittenGraphIsTheDocumentItWasReadFrom) {
    const auto graph = GraphDocument::Parse(EveryBuiltInType, "Agents.Everything", Registry);
    const std::string written = GraphDocument::Write(*graph, Registry);
    // Both sides are parsed before comparing, so layout does not count but every value and the
    // order in arrays does. The written text is printed on failure.
    EXPECT_EQ(Json::parse(written), Json::parse(EveryBuiltInType)) << written;

    // Read back, it is the same graph: written again it gives the same text, and it runs alike.
    const auto again = GraphDocument::Parse(written, "Agents.Everything", Registry);
    // Here the raw text is compared, so writing must be repeatable down to the spacing.
    EXPECT_EQ(GraphDocument::Write(*again, Registry), written);
    ASSERT_EQ(again->Nodes.size(), 5u);
    // Ports 3 and 4 differ from the default, so they must survive the round trip.
    EXPECT_EQ(again->Nodes[0].Outputs.at(0).From.ToString(), "#1.3");
    EXPECT_EQ(again->Nodes[0].Outputs.at(0).To.ToString(), "#2.4");
    EXPECT_EQ(again->RememberVariables, graph->RememberVariables);
    // The values below are set by the onEnter actions of Work, which have run by the time Run
    // returns; the test itself never ticks.
    const Entity brain = Run(again);
    EXPECT_EQ(FsmExtensions::GetVariable<int>(brain, "I"), 7);
    // D is first set to 1000, then overwritten by the Count of "Delivered.Wood", the text held in
    // S. That counter was raised once, by 2.0, so Count is 1 and not 2; the rise of
    // "Delivered.Stone" belongs to another counter.
    EXPECT_EQ(FsmExtensions::GetVariable<double>(brain, "D"), 1.0) << "the Count of the counter raised once";
    // Sum adds F and the constant 0.5, and F started at 2.5, so F becomes 3.0. These values are
    // exact in binary, which allows a plain equality check.
    EXPECT_EQ(FsmExtensions::GetVariable<float>(brain, "F"), 3.0f);
}

TEST_F(GraphDocumentWriteTest, ShorthandIsWrittenInFullAndDefaultsAreKept) {
    // A two-component vector, a plain-text reference, default ports and an absent choice.
    const auto graph = GraphDocument::Parse(
        Document(R"([{"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2, "fromPort": 1}]},
                     {"id": 2, "type": "IdleNode", "outputs": [{"to": 2, "conditions": [{"type": "CheckDoubleCondition"}]}]}])",
                 R"([{"name": "Where", "type": "VectorBlackboardVariableValue", "fields": {"startValue": [1, 2]}}])"),
        "short", Registry);
    const Json written = Json::parse(GraphDocument::Write(*graph, Registry));
    EXPECT_EQ(written["variables"][0]["fields"]["startValue"], Json::array({1.0, 2.0, 0.0}));
    // The document did say "fromPort": 1, but 1 is the default, so the writer leaves it out. An
    // explicit default and an absent one cannot be told apart after parsing.
    EXPECT_FALSE(written["nodes"][0]["outputs"][0].contains("fromPort"));
    // Node 2 has no name in the document; the key is still written, with an empty text.
    EXPECT_EQ(written["nodes"][1]["name"], "");
    EXPECT_EQ(written["nodes"][1]["outputs"][0]["conditions"][0]["fields"], Json::parse(R"({"condition": "Equal"})"))
        << "empty references are left out, the choice is written";
    // Unlike default ports, an empty remember list is written and not left out.
    EXPECT_EQ(written["remember"], Json::array());
}

// Made in code, so the writer meets what no document gives.
class Unregistered : public AFsmTransitionCondition {
public:
    // Exists so that the class can be instantiated; these graphs are written and never run, so the
    // result plays no part.
    bool CheckCondition(Entity, Entity, Entity) override { return true; }
};

// Each case starts from the same small graph and changes one thing, so the expected message can be
// tied to that change.
TEST_F(GraphDocumentWriteTest, GraphsThatNoDocumentCanHoldFailNamingTheGraphAndTheNode) {
    // Builds a new graph on each call. The cases hold their graphs by shared pointer until the
    // loop at the end, so a shared one would collect the changes of all of them.
    auto base = [] {
        auto graph = std::make_shared<ScriptableGraph>();
        graph->Name = "made";
        NodeParameters start;
        start.Id = 1;
        start.Name = "Start";
        // This start node has no outputs, which Parse refuses; the fragments therefore name each
        // case's own problem, so that no other complaint can pass for it.
        start.Data = std::make_shared<StartNode>();
        graph->Nodes.push_back(start);
        return graph;
    };
    struct Case {
        const char* Name;
        std::shared_ptr<ScriptableGraph> Graph;
        std::vector<std::string> Fragments;
    };
    std::vector<Case> cases;

    auto unregistered = base();
    Connection connection;
    // Node and port: the connection leads from node 1 back to itself, so both ends exist and the
    // condition is all that is left to object to.
    connection.From = {1, 1};
    connection.To = {1, 1};
    // The registry knows no name for this class, so there is nothing to write as its "type". The
    // message has to name the node that holds the connection.
    connection.Conditions = std::make_shared<ConditionList>(ConditionList{std::make_shared<Unregistered>()});
    unregistered->Nodes[0].Outputs.push_back(connection);
    cases.push_back({"unregistered type", unregistered, {"Graph 'made', node 1 'Start'", "unregistered type"}});

    auto noPayload = base();
    // With no payload there is no type to look up; Write must report this and not follow the null
    // pointer.
    noPayload->Nodes[0].Data = nullptr;
    cases.push_back({"no payload", noPayload, {"node 1 'Start'", "a node is missing"}});

    auto nodeZero = base();
    // Parse accepts ids from 1 to 65535 only, so a 0 written out could not be read back.
    nodeZero->Nodes[0].Id = 0;
    cases.push_back({"node number 0", nodeZero, {"Graph 'made'", "node number 0"}});

    auto badReference = base();
    NodeParameters actions;
    actions.Id = 2;
    actions.Name = "Act";
    auto node = std::make_shared<FsmActionsNode>();
    auto set = std::make_shared<SetIntValue>();
    // The cast puts in a value that has no name in the document format. The message is expected to
    // say 'target', the field's name in the document, and not the C++ member's name.
    set->Target = {static_cast<EBlackboardReferenceType>(9), "I"};
    node->OnEnter.push_back(set);
    actions.Data = node;
    // No connection leads to node 2, yet its error is expected: Write goes through the node list
    // and does not follow connections from the start.
    badReference->Nodes.push_back(actions);
    cases.push_back({"unknown reference type", badReference, {"node 2 'Act'", "reference 'target'"}});

    // Works like the loop over broken documents: a graph that gets written is reported under its
    // label, and the other cases still run.
    for (const Case& c : cases) {
        try {
            GraphDocument::Write(*c.Graph, Registry);
            ADD_FAILURE() << c.Name << ": written";
        } catch (const GraphDocumentException& e) {
            for (const std::string& fragment : c.Fragments) EXPECT_THAT(e.what(), HasSubstr(fragment)) << c.Name;
        }
    }
}

}  // namespace
}  // namespace FsmTest
