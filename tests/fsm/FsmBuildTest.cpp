// Building brains: states and their ordered transitions, the start state, variables, and a build
// that fails part-way leaving nothing behind. The worlds' bookkeeping of brains and states.
#include <gmock/gmock.h>

#include "FsmFixture.hpp"
#include "fsm/nodes/LogicNodes.hpp"
#include "platform/core/Log.hpp"

namespace FsmTest {
namespace {

using ::testing::HasSubstr;

class FsmBuildTest : public FsmFixture {
protected:
    Entity StateNamed(Entity brain, const std::string& name) {
        // The loop walks the context's one reused list, so its body must not call
        // FindStatesWithParent again. With two states of the same name the first one found is
        // returned.
        for (Entity state : Context->FindStatesWithParent(brain))
            if (Context->States().Get<StateName>(state).Value == name) return state;
        return Entity::Null;
    }
    // The names of the destinations of a state's condition transitions, "*" marking Any copies.
    std::vector<std::string> Destinations(Entity state) {
        std::vector<std::string> out;
        for (const auto& t : FsmResources::GetTransitions(state)) {
            // A transition holds its destination as an instance id rather than an entity, so it is
            // resolved here; an id whose state is gone makes the lookup throw.
            const Entity destination = Context->GetStateWithId(t->Destination());
            out.push_back((t->IsAny() ? "*" : "") + Context->States().Get<StateName>(destination).Value);
        }
        return out;
    }
};

TEST_F(FsmBuildTest, EveryStateButTheDestinationGetsAnyCopiesAheadOfItsOwnOutputs) {
    // The Any outputs in node order are B and End (from Any1), then A (from Any2). A state
    // receives these three ahead of its own outputs, minus the one that points at itself: A skips
    // *A and gets *B and *End, then its own End and B. Start is nobody's destination and keeps all
    // three.
    const auto graph = Graph(Json::array({
        Node(100, "Start", "StartNode", Json::array({To(1), To(2)})),
        Node(1, "A", "IdleNode", Json::array({To(3), To(2)})),
        Node(2, "B", "IdleNode"),
        Node(7, "Any1", "FromAnyNode", Json::array({To(2), To(3)})),
        Node(3, "End", "EndNode"),
        Node(8, "Any2", "FromAnyNode", Json::array({To(1)})),
    }));
    Time->Now = 4.0f;
    const Entity brain = Factory->Create(graph, EntityReference::Null);
    EXPECT_EQ(Context->FindStatesWithParent(brain).size(), 4u) << "Any nodes get no state";
    EXPECT_EQ(Destinations(StateNamed(brain, "Start")), (std::vector<std::string>{"*B", "*End", "*A", "A", "B"}));
    EXPECT_EQ(Destinations(StateNamed(brain, "A")), (std::vector<std::string>{"*B", "*End", "End", "B"}));
    EXPECT_EQ(Destinations(StateNamed(brain, "B")), (std::vector<std::string>{"*End", "*A"}));
    EXPECT_EQ(Destinations(StateNamed(brain, "End")), (std::vector<std::string>{"*B", "*A"}));

    // The start state is the first output's destination; it gets its timer and no enter step.
    EXPECT_EQ(StateOf(brain), "A");
    EXPECT_FLOAT_EQ(Context->States().Get<TransitionChangedAt>(StateNamed(brain, "A")).Timestamp, 4.0f);
    EXPECT_FALSE(Context->States().Has<TransitionChangedAt>(StateNamed(brain, "B")));
}

TEST_F(FsmBuildTest, CreateRunsNoActionAndRunEntersTheStartState) {
    const auto graph = Graph(Json::array({Start(1), Journaled(1, "A")}));
    const Entity brain = Factory->Create(graph, EntityReference::Null);
    EXPECT_TRUE(Journal().empty());
    Factory->Run(brain);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"enter A"}));
}

TEST_F(FsmBuildTest, TheFirstStartNodeInNodeOrderChoosesTheEntry) {
    const auto graph = Graph(Json::array({
        Node(1, "A", "IdleNode"),
        Node(5, "Second", "StartNode", Json::array({To(1)})),
        Node(2, "B", "IdleNode"),
        Node(6, "First?", "StartNode", Json::array({To(2)})),
    }));
    EXPECT_EQ(StateOf(Factory->Create(graph, EntityReference::Null)), "A");
}

TEST_F(FsmBuildTest, BrainsKeepTheirParentTheirVariablesAndTheirRememberList) {
    const Entity owner = Context->States().Create(StateId{0});  // any live entity serves as an owner
    const EntityReference parent = Context->States().Reference(owner);
    auto graph = Graph(
        Json::array({Start(1), Node(1, "A", "IdleNode")}),
        Json::array({{{"name", "Speed"}, {"type", "FloatBlackboardVariableValue"}, {"fields", {{"startValue", 1}}}},
                     {{"name", "Speed"}, {"type", "FloatBlackboardVariableValue"}, {"fields", {{"startValue", 2}}}},
                     {{"name", "Hits"}, {"type", "IntBlackboardVariableValue"}}}));
    // The document helper writes no such list, so it is set on the parsed graph. Speed is marked
    // Global here although the graph declares it itself, and the comparison at the end expects
    // both entries unchanged and in this order.
    graph->RememberVariables = {{EBlackboardReferenceType::Local, "Hits"}, {EBlackboardReferenceType::Global, "Speed"}};
    const Entity brain = Factory->Create(graph, parent);

    EXPECT_EQ(Context->Brains().Get<Ecs::Parent>(brain).Reference, parent);
    EXPECT_EQ(FsmResources::GetBrain(brain).Parent, owner);
    EXPECT_EQ(FsmResources::GetVariables(brain).size(), 2u);
    EXPECT_FLOAT_EQ(FsmExtensions::GetVariable<float>(brain, "Speed"), 2.0f) << "the later declaration wins";
    EXPECT_EQ(FsmResources::GetVariablesToRemember(brain), graph->RememberVariables);
}

TEST_F(FsmBuildTest, AFailedBuildReleasesTheUnfinishedBrainAndLaterBuildsWork) {
    // Graphs made in code skip the document checks; the builder still has to clean up.
    auto broken =
        Graph(Json::array({Start(1), Node(1, "A", "IdleNode"), Node(2, "B", "IdleNode")}), Json::array(), "broken");
    // Nodes[0] is the start node, so Nodes[1] is A. Its added output points at node 42, which the
    // graph does not have.
    broken->Nodes[1].Outputs.push_back(Connection{{1, 1}, {42, 1}, false, "", std::make_shared<ConditionList>(), nullptr});
    auto noStart = Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}), Json::array(), "no start");
    noStart->Nodes.erase(noStart->Nodes.begin());
    auto duplicate =
        Graph(Json::array({Start(1), Node(1, "A", "IdleNode"), Node(2, "B", "IdleNode")}), Json::array(), "duplicate");
    // Node B takes A's id, so the clash is reported as node 1 'B', the second one to claim the
    // key.
    duplicate->Nodes[2].Id = 1;

    struct Case {
        std::shared_ptr<ScriptableGraph> Graph;
        std::vector<std::string> Fragments;
    };
    const Case cases[] = {
        {broken, {"graph 'broken'", "node 1 'A'", "42"}},
        {noStart, {"Can't find start node!", "graph 'no start'"}},
        {duplicate, {"graph 'duplicate'", "node 1 'B'", "same key"}},
    };
    for (const Case& c : cases) {
        try {
            Factory->CreateAndRun(c.Graph, EntityReference::Null);
            ADD_FAILURE() << "built " << c.Graph->Name;
        } catch (const FsmBuildException& e) {
            for (const auto& fragment : c.Fragments) EXPECT_THAT(e.what(), HasSubstr(fragment));
        }
        // The three cases share one factory and builder, so leftovers of a failed build would also
        // spoil the next one: a builder that is still open refuses to start another. The
        // FsmResources tables live outside the two worlds and have to be checked separately.
        EXPECT_EQ(Context->Brains().Size(), 0u) << c.Graph->Name;
        EXPECT_EQ(Context->States().Size(), 0u) << c.Graph->Name;
        EXPECT_TRUE(FsmResources::Brains().empty()) << c.Graph->Name;
        EXPECT_EQ(FsmResources::Transitions().Count(), 0) << c.Graph->Name;
        EXPECT_EQ(FsmResources::StateBlueprints().Count(), 0) << c.Graph->Name;
        EXPECT_TRUE(Builder->Result().IsNull());
    }
    const Entity brain = Run(Graph(Json::array({Start(1), Node(1, "A", "IdleNode")})));
    Tick();
    EXPECT_EQ(StateOf(brain), "A");
}

TEST_F(FsmBuildTest, ABuildStartedWhileAnotherIsOpenFailsWithoutTouchingIt) {
    // Builder is the same object the factory builds with, so this leaves an open build in the
    // factory's way.
    Builder->Create(EntityReference::Null);
    const auto graph = Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}));
    // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
    // exception type.
    EXPECT_THROW(
        {
            try {
                Factory->Create(graph, EntityReference::Null);
            } catch (const FsmBuildException& e) {
                EXPECT_THAT(e.what(), HasSubstr("Current data != null"));
                throw;
            }
        },
        FsmBuildException);
    // A failing Create may abandon only a build it opened itself. The brain opened above is still
    // alive here and goes only with the explicit Abandon.
    EXPECT_FALSE(Builder->Result().IsNull());
    EXPECT_TRUE(Context->Brains().IsAlive(Builder->Result()));
    Builder->Abandon();
    EXPECT_EQ(Context->Brains().Size(), 0u);
}

TEST_F(FsmBuildTest, ASecondRecordForOneBrainIdFails) {
    // CreateBrain on the context also makes the brain's record, so the direct call below is the
    // second one for that id.
    const Entity brain = Context->CreateBrain(EntityReference::Null);
    EXPECT_THROW(
        {
            try {
                FsmResources::CreateBrain(brain, EntityReference::Null);
            } catch (const std::logic_error& e) {
                EXPECT_STREQ(e.what(), "!!!");
                throw;
            }
        },
        std::logic_error);
}

TEST_F(FsmBuildTest, StatesAreFoundByInstanceIdAfterReleasesAndByParentInAReusedList) {
    const auto graph = Graph(Json::array({Start(1), Node(1, "A", "IdleNode"), Node(2, "B", "IdleNode")}));
    const Entity first = Factory->Create(graph, EntityReference::Null);
    const Entity second = Factory->Create(graph, EntityReference::Null);
    const Entity b = StateNamed(first, "B");
    const Ecs::InstanceId id = Context->States().Get<Ecs::InstanceId>(b);

    Context->ReleaseComponents(b);
    EXPECT_EQ(Context->GetStateWithId(id), b) << "a released but live state is found again by the rebuild";
    Context->States().Destroy(b);
    EXPECT_THROW(Context->GetStateWithId(id), Tolvar::Database::KeyNotFoundException);

    // This has to be a reference. Each graph makes three states (Start, A, B) and the first brain
    // has lost B, so the list holds 2; asking for the second brain refills the same vector and the
    // size read through this name becomes 3. A copy would stay at 2.
    const std::vector<Entity>& list = Context->FindStatesWithParent(first);
    EXPECT_EQ(list.size(), 2u);
    Context->FindStatesWithParent(second);
    EXPECT_EQ(list.size(), 3u) << "the same list, refilled";
    EXPECT_TRUE(Context->FindStatesWithParent(Context->CreateBrain(EntityReference::Null)).empty());
}

TEST_F(FsmBuildTest, DisposingTheContextReleasesEveryBrainAndEmptiesTheTables) {
    const auto graph = Graph(Json::array({Start(1), Node(1, "A", "IdleNode")}));
    const Entity brain = Run(graph);
    int told = 0;
    struct Child final : IFsmBrainChild {
        // Points at a local of the test, so the brain has to be released inside the test body;
        // left to the fixture's destructor, Destroy would write to a variable that no longer
        // exists.
        int* Told;
        explicit Child(int* told) : Told(told) {}
        void Destroy(Entity) override { ++*Told; }
    };
    FsmResources::GetBrain(brain).Children.push_back(std::make_shared<Child>(&told));
    // The fixture's destructor calls Dispose on this context once more, so a repeated call has to
    // be harmless.
    Context->Dispose();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(FsmContext::Static(), nullptr);
    EXPECT_TRUE(FsmResources::Brains().empty());
    EXPECT_EQ(FsmResources::Blackboards().Count(), 0);

    // A new scope's first brain takes the same entity id without a clash.
    auto next = std::make_shared<FsmContext>(Time);
    FsmBuilder builder(next);
    FsmFactory factory(next, std::make_shared<FsmBuilder>(next), Strategy);
    // Entity ids start over in a new context while the FsmResources tables are shared between
    // contexts, so a record left from the first brain would make this Create fail as a second
    // record for one id.
    EXPECT_EQ(factory.Create(graph, EntityReference::Null).Id, brain.Id);
    next->Dispose();
}

}  // namespace
}  // namespace FsmTest

namespace FsmTest {
namespace {

TEST_F(FsmBuildTest, ABrainWhoseFirstEnterStepFailsIsNotLeftBehind) {
    const auto graph =
        Graph(Json::array({Start(1), Actions(1, "A", Json::array(), Json::array({{{"type", "Fail"}}}))}));
    // The build is complete when the throw comes: the brain and its two states exist, and A's
    // enter step fails. CreateAndRun has to take them down before the exception reaches the
    // caller, who never receives the entity and so could not release it.
    EXPECT_THROW(Factory->CreateAndRun(graph, EntityReference::Null), std::runtime_error);
    EXPECT_EQ(Context->Brains().Size(), 0u);
    EXPECT_EQ(Context->States().Size(), 0u);
    EXPECT_TRUE(FsmResources::Brains().empty());
}

TEST_F(FsmBuildTest, AChildThatFailsToLetGoDoesNotStopTheRelease) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    struct Failing final : IFsmBrainChild {
        void Destroy(Entity) override { throw std::runtime_error("child broke"); }
    };
    struct Counting final : IFsmBrainChild {
        int Told = 0;
        void Destroy(Entity brain) override {
            FsmResources::GetBrain(brain);  // the record is still there to read
            ++Told;
        }
    };
    const Entity brain = Run(Graph(Json::array({Start(1), Node(1, "A", "IdleNode")})));
    // Held here as well as in the brain's list, so Told can still be read after the brain is gone.
    auto counting = std::make_shared<Counting>();
    // The failing child stands ahead of the counting one, so an exception that ended a walk in
    // list order would leave Told at 0.
    FsmResources::GetBrain(brain).Children = {std::make_shared<Failing>(), counting};
    Context->Brains().Add<Destroyed>(brain);
    Tick();
    EXPECT_FALSE(Context->Brains().IsAlive(brain));
    EXPECT_EQ(counting->Told, 1);
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "child broke"));
    EXPECT_EQ(sink.Messages(Platform::LogLevel::Error).size(), 1u);
    EXPECT_EQ(FsmResources::Blackboards().Count(), 0);
}

TEST(FsmGraphValuesTest, TextFormsAndNullRules) {
    const struct {
        FsmState State;
        const char* Text;
    } states[] = {{FsmState::End, "End"},         {FsmState::Start, "Start"},
                  {FsmState::Any, "Any"},         {FsmState::Idle, "Idle"},
                  {FsmState::Log, "Log"},         {FsmState::RunFsm, "RunFsm"},
                  {FsmState::Actions, "Actions"}, {FsmState::EndQuest, "FsmState[5]"},
                  {FsmState{42}, "FsmState[42]"}};
    // Values without a text of their own print as their number in brackets, and this includes the
    // declared EndQuest, not just an arbitrary 42.
    for (const auto& s : states) EXPECT_EQ(s.State.ToString(), s.Text);

    // A zero in either part makes the id null. The extra parentheses are needed because the macro
    // would otherwise split its argument at the comma inside the braces.
    EXPECT_TRUE((ConnectionId{0, 1}.IsNull()));
    EXPECT_TRUE((ConnectionId{1, 0}.IsNull()));
    EXPECT_EQ((ConnectionId{3, 2}.ToString()), "#3.2");
    Connection toNothing;
    toNothing.From = {1, 1};
    toNothing.To = {0, 1};
    EXPECT_TRUE(toNothing.IsNull());

    EXPECT_FALSE((BlackboardReference{EBlackboardReferenceType::Local, ""}.HasValue()));
    EXPECT_TRUE((BlackboardReference{EBlackboardReferenceType::Constant, "Constants.True"}.HasValue()));

    EXPECT_EQ(FsmId().ToString(), "null");
    EXPECT_EQ(FsmId(), FsmId());
    EXPECT_NE(FsmId(), FsmId(""));
    EXPECT_EQ(FsmId("Agents.Wolf"), FsmId("Agents.Wolf"));
    EXPECT_TRUE(FsmId("Agents.Wolf").Equals("Agents.Wolf"));
    EXPECT_EQ(std::string(FsmId("Agents.Wolf")), "Agents.Wolf");

    const struct {
        const char* Categories;
        const char* Path;
    } categories[] = {{"", "/"}, {"  ", "/"}, {"a\\b", "/a/b/"}, {"/x/", "/x/"}, {"Agents\\Move", "/Agents/Move/"}};
    // Backslashes become slashes and the path ends up with one slash at each end: a\b turns into
    // /a/b/, while /x/ has both already and stays as it is. Blanks alone give a single slash.
    for (const auto& c : categories)
        EXPECT_EQ((NodeAttribute{"Node", c.Categories}.GetCategory()), c.Path) << c.Categories;
}

}  // namespace
}  // namespace FsmTest
