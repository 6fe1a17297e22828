// Graph documents: what a valid one turns into, and broken ones that must fail as a whole with a
// message naming the graph and the node.
#include <gmock/gmock.h>

#include "FsmFixture.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/nodes/CoreNodes.hpp"
#include "platform/files/ResourceStore.hpp"

namespace FsmTest {
namespace {

using ::testing::HasSubstr;

// Feeds JSON text to GraphDocument::Parse and checks either the graph that comes out or the
// GraphDocumentException that is thrown. The good document is parsed, compared piece by piece and
// then run as a brain, so the parsed parts are shown to work together. A table of broken documents
// pairs each text with fragments its message must hold, and one loop walks the table. Cut and
// altered copies of the good document must raise no other type of exception. The last test loads
// graphs by name from the default resource store and ticks one through to its end.
class GraphDocumentTest : public FsmFixture {};

// Shared by several tests: parsed whole, cut at 300 characters in the table of broken documents,
// and cut or altered at many places further down. Node 9 sits fourth in the array, so a node's
// index and its id differ. The variable "Limit" is compared on the way out of Count and
// overwritten by its onExit, which lets one short run exercise both.
const char* const ValidDocument = R"({
  "format": "vv-fsm-graph", "version": 1,
  "variables": [
    {"name": "Limit", "type": "IntBlackboardVariableValue", "fields": {"startValue": 3}},
    {"name": "Where", "type": "VectorBlackboardVariableValue", "fields": {"startValue": [1, 2]}}
  ],
  "remember": ["Limit", {"type": "Global", "variable": "Where"}],
  "nodes": [
    {"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2, "fromPort": 3, "toPort": 4}]},
    {"id": 2, "name": "Count", "type": "FsmActionsNode",
     "fields": {"onEnter": [{"type": "LogFsmAction", "fields": {"text": "hi", "hasFrame": true}}],
                "onExit": [{"type": "SetIntValue", "fields": {"target": "Limit", "value": {"type": "Constant", "variable": "Constants.Int.7"}}}]},
     "outputs": [
       {"to": 3, "trigger": "Hit", "conditions": [
         {"type": "CompareIntCondition", "fields": {"invert": true, "left": "Limit", "condition": "Less", "right": {"type": "Constant", "variable": "Constants.Int.2"}}}]},
       {"to": 3}
     ]},
    {"id": 3, "name": "Done", "type": "EndNode"},
    {"id": 9, "name": "Any", "type": "FromAnyNode", "outputs": [{"to": 3, "trigger": "Quit"}]}
  ]
})";

// Nodes and outputs are looked up by their position in the document, since Parse keeps that order.
TEST_F(GraphDocumentTest, AValidDocumentGivesItsNodesConnectionsVariablesAndRememberList) {
    const auto graph = GraphDocument::Parse(ValidDocument, "Agents.Counter", Registry);
    EXPECT_EQ(graph->Name, "Agents.Counter");
    // ASSERT rather than EXPECT, because the lines below index into the vector and would read past
    // its end if nodes were missing.
    ASSERT_EQ(graph->Nodes.size(), 4u);
    EXPECT_EQ(graph->Nodes[1].Name, "Count");
    // Index 3 is the node with id 9. Its state id is the Any marker and not its own number.
    EXPECT_EQ(graph->Nodes[3].Data->StateId(), FsmState::Any);
    const Connection& start = graph->Nodes[0].Outputs.at(0);
    // The text form is "#node.port": the output of node 1 has fromPort 3 and toPort 4 and leads to
    // node 2, hence "#1.3" and "#2.4".
    EXPECT_EQ(start.From.ToString(), "#1.3");
    EXPECT_EQ(start.To.ToString(), "#2.4");
    const Connection& hit = graph->Nodes[1].Outputs.at(0);
    EXPECT_TRUE(hit.IsTrigger);
    EXPECT_EQ(hit.Trigger, "Hit");
    ASSERT_EQ(hit.Conditions->size(), 1u);
    EXPECT_TRUE(hit.Conditions->front()->Inverted());
    EXPECT_FALSE(graph->Nodes[1].Outputs.at(1).IsTrigger);
    // A cast to a reference throws std::bad_cast when the payload has another type, so a wrong
    // node type fails the test here and no null pointer check is needed.
    auto& actions = dynamic_cast<FsmActionsNode&>(*graph->Nodes[1].Data);
    EXPECT_EQ(dynamic_cast<LogFsmAction&>(*actions.OnEnter.at(0)).Text, "hi");
    EXPECT_EQ(actions.OnExit.size(), 1u);
    // The document has no "onUpdate" at all; an absent list is read as an empty one.
    EXPECT_TRUE(actions.OnUpdate.empty());
    ASSERT_EQ(graph->Variables.size(), 2u);
    // The document gives only [1, 2]; the missing third component becomes 0.
    EXPECT_EQ(dynamic_cast<VectorBlackboardVariableValue&>(*graph->Variables[1].Value).StartValue(),
              (Platform::Vector3{1, 2, 0}));
    // A plain string is read as a Local reference, while the object form keeps the type it names.
    EXPECT_EQ(graph->RememberVariables,
              (std::vector<BlackboardReference>{{EBlackboardReferenceType::Local, "Limit"},
                                                {EBlackboardReferenceType::Global, "Where"}}));

    // It runs: the inverted "Limit < 2" holds for 3, so "Hit" leads to Done, and leaving Count
    // wrote 7 through the constant.
    const Entity brain = Run(graph);
    // The trigger is raised first and acted on in the tick that follows, so the state is checked
    // only after Tick.
    FsmResources::DoTrigger(brain, "Hit");
    Tick();
    EXPECT_EQ(StateOf(brain), "Done");
    // Limit started at 3, so 7 can only come from the onExit action of Count.
    EXPECT_EQ(FsmExtensions::GetVariable<int>(brain, "Limit"), 7);
}

// Shipped graphs were authored with "invert" beside "type" as well as among the fields: both invert.
TEST_F(GraphDocumentTest, AnInvertBesideTheConditionsTypeInvertsItAsOneAmongItsFieldsDoes) {
    // The three conditions differ only in where "invert" stands: beside the type, among the
    // fields, and beside the type but false. The last shows that the value counts and not the mere
    // presence of the key.
    const auto graph = GraphDocument::Parse(R"({"format": "vv-fsm-graph", "version": 1, "nodes": [
      {"id": 1, "type": "StartNode", "outputs": [{"to": 2, "conditions": [
        {"type": "TestCondition", "invert": true, "fields": {"isPassed": true}},
        {"type": "TestCondition", "fields": {"isPassed": true, "invert": true}},
        {"type": "TestCondition", "invert": false, "fields": {"isPassed": true}}]}]},
      {"id": 2, "type": "EndNode"}]})",
                                            "Inverts", Registry);
    const ConditionList& conditions = *graph->Nodes[0].Outputs.at(0).Conditions;
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_TRUE(conditions[0]->Inverted());
    EXPECT_TRUE(conditions[1]->Inverted());
    EXPECT_FALSE(conditions[2]->Inverted());
}

// One row of the table: a label for failure output, the text to parse, and the pieces of the
// message to look for. Text is an owning string because many rows are put together from parts.
struct BadDocument {
    const char* Case;
    std::string Text;
    // Every fragment must occur in the message, in any order; the words between them are left free
    // so that wording can change.
    std::vector<std::string> Fragments;
};

// Takes the nodes as the text of a JSON array, brackets included, so that a row spells out just
// the part it breaks. Variables default to an empty array.
std::string WithNodes(const std::string& nodes, const std::string& variables = "[]") {
    return Document(nodes, variables);
}

// Node 1 points to node 2, so a row using this must supply a node 2 as well, or it would fail for
// the missing target and not for its own reason.
const std::string StartTo2 = R"({"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 2}]})";
const std::string IdleB = R"({"id": 2, "name": "B", "type": "IdleNode"})";

std::vector<BadDocument> BadDocuments() {
    // Starts from a single condition and wraps it in an AndCondition 20 times, working outwards,
    // which gives 21 levels with the TestCondition innermost.
    std::string deep = R"({"type": "TestCondition"})";
    for (int i = 0; i < 20; ++i) deep = R"({"type": "AndCondition", "fields": {"conditions": [)" + deep + "]}}";
    // The oversized row is all blanks, which is no JSON either, so its "more than" fragment also
    // shows that the size is checked before the text is parsed. Node numbers 0, 70000 and "1"
    // share one message: the number must be an integer from 1 to 65535, and text is not converted.
    return {
        {"not json", "{\"format\": ", {"Graph 'broken'", "not a JSON document"}},
        {"truncated", std::string(ValidDocument).substr(0, 300), {"Graph 'broken'", "not a JSON document"}},
        {"oversized", std::string(GraphDocument::MaximumSize + 1, ' '), {"Graph 'broken'", "more than"}},
        {"not an object", "[1, 2]", {"must be a JSON object"}},
        {"wrong format", R"({"format": "vv-scene", "version": 1, "nodes": []})", {"vv-fsm-graph"}},
        {"wrong version", R"({"format": "vv-fsm-graph", "version": 2, "nodes": []})", {"\"version\" must be 1"}},
        {"no start node", WithNodes("[" + IdleB + "]"), {"Graph 'broken'", "Can't find start node!"}},
        {"start without outputs",
         WithNodes(R"([{"id": 1, "name": "Start", "type": "StartNode"}])"),
         {"node 1 'Start'", "no outputs"}},
        {"duplicate ids",
         WithNodes("[" + StartTo2 + "," + IdleB + R"(, {"id": 2, "name": "C", "type": "IdleNode"}])"),
         {"Graph 'broken', node 2 'C'", "used twice"}},
        {"connection to a missing node",
         WithNodes(R"([{"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 9}]}])"),
         {"node 1 'Start', output 1", "node 9"}},
        {"connection to an Any node",
         WithNodes("[" + StartTo2 + "," + IdleB + R"(, {"id": 3, "name": "Any", "type": "FromAnyNode", "outputs": []},
                   {"id": 4, "name": "D", "type": "IdleNode", "outputs": [{"to": 3}]}])"),
         {"node 4 'D'", "an Any node"}},
        {"unknown node type",
         WithNodes("[" + StartTo2 + R"(, {"id": 2, "name": "B", "type": "Teleport"}])"),
         {"Graph 'broken', node 2 'B'", "unknown node type \"Teleport\""}},
        {"unknown action type",
         WithNodes(
             "[" + StartTo2 +
             R"(, {"id": 2, "name": "B", "type": "FsmActionsNode", "fields": {"onEnter": [{"type": "Explode"}]}}])"),
         {"node 2 'B'", "unknown node type \"Explode\""}},
        {"an action as a node",
         WithNodes("[" + StartTo2 + R"(, {"id": 2, "name": "B", "type": "LogFsmAction"}])"),
         {"node 2 'B'", "is not a node"}},
        {"a condition as an action",
         WithNodes(
             "[" + StartTo2 +
             R"(, {"id": 2, "name": "B", "type": "FsmActionsNode", "fields": {"onEnter": [{"type": "TestCondition"}]}}])"),
         {"node 2 'B'", "is not an action"}},
        {"wrong start value type",
         WithNodes("[" + StartTo2 + "," + IdleB + "]",
                   R"([{"name": "Speed", "type": "FloatBlackboardVariableValue", "fields": {"startValue": "fast"}}])"),
         {"Graph 'broken', variable 'Speed'", "'startValue' must be a number"}},
        {"reference to a variable of another type",
         WithNodes(
             "[" + StartTo2 + R"(, {"id": 2, "name": "B", "type": "IdleNode", "outputs": [{"to": 1, "conditions": [
                   {"type": "CompareIntCondition", "fields": {"left": "Speed", "right": "Speed"}}]}]}])",
             R"([{"name": "Speed", "type": "FloatBlackboardVariableValue"}])"),
         {"node 2 'B', output 1", "needs a int value", "'Speed'"}},
        {"unknown constant",
         WithNodes("[" + StartTo2 +
                   R"(, {"id": 2, "name": "B", "type": "IdleNode", "outputs": [{"to": 1, "conditions": [
                   {"type": "StateTimeoutCondition", "fields": {"duration": {"type": "Constant", "variable": "Constants.Float.11"}}}]}]}])"),
         {"node 2 'B'", "unknown constant 'Constants.Float.11'"}},
        {"wrong choice",
         WithNodes("[" + StartTo2 +
                   R"(, {"id": 2, "name": "B", "type": "IdleNode", "outputs": [{"to": 1, "conditions": [
                   {"type": "CheckDoubleCondition", "fields": {"condition": "Around"}}]}]}])"),
         {"node 2 'B'", "'condition' must be one of"}},
        {"node number zero", WithNodes(R"([{"id": 0, "name": "Start", "type": "StartNode"}])"), {"from 1 to 65535"}},
        {"node number too large",
         WithNodes(R"([{"id": 70000, "name": "Start", "type": "StartNode"}])"),
         {"from 1 to 65535"}},
        {"node number as text",
         WithNodes(R"([{"id": "1", "name": "Start", "type": "StartNode"}])"),
         {"from 1 to 65535"}},
        {"empty trigger",
         WithNodes(R"([{"id": 1, "name": "Start", "type": "StartNode", "outputs": [{"to": 1, "trigger": ""}]}])"),
         {"node 1 'Start'", "\"trigger\""}},
        {"nested too deeply",
         WithNodes("[" + StartTo2 +
                   R"(, {"id": 2, "name": "B", "type": "IdleNode", "outputs": [{"to": 1, "conditions": [)" + deep +
                   "]}]}]"),
         {"node 2 'B'", "nested too deeply"}},
    };
}

TEST_F(GraphDocumentTest, BrokenDocumentsFailAsAWholeNamingTheGraphAndTheNode) {
    for (const BadDocument& bad : BadDocuments()) {
        // The try block is inside the loop, so a rejected document does not keep the later rows
        // from being checked. An exception of another type is not caught here and fails the test.
        try {
            GraphDocument::Parse(bad.Text, "broken", Registry);
            // Reached only when Parse returned normally. ADD_FAILURE does not leave the test, so
            // the remaining rows still run.
            ADD_FAILURE() << bad.Case << ": accepted";
        } catch (const GraphDocumentException& e) {
            for (const std::string& fragment : bad.Fragments) EXPECT_THAT(e.what(), HasSubstr(fragment)) << bad.Case;
        }
    }
    // Parsing alone must not leave a brain entity behind, whichever row failed.
    EXPECT_EQ(Context->Brains().Size(), 0u);
}

TEST_F(GraphDocumentTest, EveryCutOfAValidDocumentEitherLoadsOrFailsCleanly) {
    const std::string text = ValidDocument;
    // Runs from the empty text up to one character short of the whole, so each cut lacks at least
    // the closing brace.
    for (std::size_t length = 0; length < text.size(); ++length) {
        try {
            // The view shares the buffer of the full text and has no terminator at the cut; Parse
            // has to go by the length. The result is dropped, as only the type of exception
            // matters.
            GraphDocument::Parse(std::string_view(text).substr(0, length), "cut", Registry);
        } catch (const GraphDocumentException&) {}
    }
    // Flipping characters gives documents that fail cleanly too.
    for (std::size_t at = 0; at < text.size(); at += 7) {
        // A fresh copy for each position, so exactly one character differs from the valid text.
        std::string flipped = text;
        // Flips bits 0 and 5, so the result always differs and stays within ASCII: '{' (0x7B)
        // becomes 'Z' (0x5A), and a quote (0x22) becomes the control character 0x03.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x21);
        try {
            // Some of these still load: an altered letter in the log text "hi", for instance,
            // leaves a valid document.
            GraphDocument::Parse(flipped, "flipped", Registry);
        } catch (const GraphDocumentException&) {}
    }
}

TEST_F(GraphDocumentTest, TheShippedGraphsLoadBuildAndRun) {
    const Platform::Files::ResourceStore store = Platform::Files::ResourceStore::Default();
    const auto timer = GraphDocument::Load(store, "Common.Timer");
    const Entity brain = Run(timer);
    // 0.25 is exact in binary, so four ticks add up to exactly 1 and the comparison at the limit
    // is not blurred by rounding.
    Time->DeltaValue = 0.25f;
    for (int i = 0; i < 4; ++i) Tick();
    EXPECT_EQ(StateOf(brain), "Wait") << "1 s is not more than the 1 s duration";
    // The fifth tick brings the time to 1.25 s, the first value above the duration.
    Tick();
    EXPECT_EQ(StateOf(brain), "Elapsed");
    EXPECT_TRUE(FsmExtensions::GetVariable<bool>(brain, "Elapsed"));
    // Elapsed lasts for one tick; the next reaches End, which also switches the brain off.
    Tick();
    EXPECT_EQ(StateOf(brain), "End");
    EXPECT_FALSE(IsActive(brain));

    // A name the store cannot supply gives the same exception type as a malformed document, so
    // callers need one handler. The name with ".." must not reach outside the store either.
    EXPECT_THROW(GraphDocument::Load(store, "Common.Missing"), GraphDocumentException);
    EXPECT_THROW(GraphDocument::Load(store, "../outside"), GraphDocumentException);
}

}  // namespace
}  // namespace FsmTest
