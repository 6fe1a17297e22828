// The tick: which transition a brain takes, when state steps run, cooldowns, release, and a failing
// brain that must not stop the others.
#include <functional>

#include <gmock/gmock.h>

#include "FsmFixture.hpp"
#include "platform/core/Log.hpp"

namespace FsmTest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;

// Shares the fixture's graph builders, journal and clock without adding state; the journal is what
// lets these tests see the order of calls.
class FsmTickTest : public FsmFixture {};

// A's own output would pass as well, so the end state alone does not settle the order. The journal
// does: it holds "any?" and no "own?", so the Any transition was asked first and its success ended
// the search.
TEST_F(FsmTickTest, AnyTransitionsComeBeforeTheStatesOwnAndNeverLeadToThemselves) {
    const auto graph = Graph(Json::array({
        Start(1),
        Node(1, "A", "IdleNode", Json::array({To(2, Json::array({Probe("own")}))})),
        Node(2, "B", "IdleNode"),
        Node(3, "C", "IdleNode"),
        Node(9, "Any", "FromAnyNode", Json::array({To(3, Json::array({Probe("any")}))})),
    }));
    const Entity brain = Run(graph);
    Tick();
    EXPECT_EQ(StateOf(brain), "C");
    EXPECT_THAT(Journal(), ElementsAre("any?"));
    // Emptied so that the second tick's silence shows: if C carried the Any transition to itself,
    // "any?" would be written again.
    Journal().clear();
    Tick();
    EXPECT_EQ(StateOf(brain), "C");
    EXPECT_TRUE(Journal().empty()) << "C has no transition to itself";

    // Start and every other state carry the Any copy ahead of their own outputs.
    const Entity state = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
    // C has no outputs of its own, and the Any output leads to C, so nothing is left for its list.
    EXPECT_TRUE(FsmResources::GetTransitions(state).empty());
}

// D refuses, while B and C would both accept. The first tick asks "to D?" and "to B?" and stops
// there, so "to C?" never appears. B's own transition would pass too, yet it waits for the second
// tick: one tick does not chain A to B to C.
TEST_F(FsmTickTest, OneTransitionPerTickTheFirstPassingInAuthoredOrder) {
    const auto graph = Graph(Json::array({
        Start(1),
        Node(1, "A", "IdleNode",
             Json::array({To(4, Json::array({Probe("to D", false)})), To(2, Json::array({Probe("to B")})),
                          To(3, Json::array({Probe("to C")}))})),
        Node(2, "B", "IdleNode", Json::array({To(3, Json::array({Probe("B to C")}))})),
        Node(3, "C", "IdleNode"),
        Node(4, "D", "IdleNode"),
    }));
    const Entity brain = Run(graph);
    Tick();
    EXPECT_EQ(StateOf(brain), "B");
    EXPECT_THAT(Journal(), ElementsAre("to D?", "to B?"));
    Tick();
    EXPECT_EQ(StateOf(brain), "C");
}

TEST_F(FsmTickTest, AStateEnteredInATickRunsEnterAndUpdateInThatTick) {
    const auto graph = Graph(Json::array({
        Start(1),
        Journaled(1, "A", Json::array({To(2, Json::array({Probe("leave A")}))})),
        Journaled(2, "B"),
    }));
    const Entity brain = Run(graph);
    EXPECT_THAT(Journal(), ElementsAre("enter A")) << "running a new brain enters its start state only";
    // Read before the transition, because CurrentState names B afterwards; the test needs A's id
    // to compare with PreviousState.
    const Ecs::InstanceId a = Context->Brains().Get<CurrentState>(brain).Id;

    // The clock is set by hand and the feature run directly, so the timestamp checked below has a
    // known value, 5.
    Time->Now = 5.0f;
    Feature.Execute();
    EXPECT_THAT(Journal(), ElementsAre("enter A", "leave A?", "exit A", "enter B", "update B"));
    EXPECT_EQ(Context->Brains().Get<PreviousState>(brain).Id, a);
    const Entity b = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
    EXPECT_FLOAT_EQ(Context->States().Get<TransitionChangedAt>(b).Timestamp, 5.0f);

    // Staying in B adds a single "update B": the enter steps belong to the transition and are not
    // repeated on later ticks.
    Tick();
    EXPECT_THAT(Journal(), ElementsAre("enter A", "leave A?", "exit A", "enter B", "update B", "update B"));
}

// A state's own output may lead back to itself, unlike an Any transition. Such a transition is a
// full one: exit, enter and update all run in the same tick, and the state's timestamp becomes the
// current time, 3, though the brain is in the same node as before.
TEST_F(FsmTickTest, ATransitionBackToTheSameStateExitsEntersAndRestartsItsTimer) {
    const auto graph = Graph(Json::array({Start(1), Journaled(1, "A", Json::array({OnTrigger(1, "Again")}))}));
    const Entity brain = Run(graph);
    Journal().clear();
    Time->Now = 3.0f;
    FsmResources::DoTrigger(brain, "Again");
    Feature.Execute();
    EXPECT_THAT(Journal(), ElementsAre("exit A", "enter A", "update A"));
    const Entity a = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
    EXPECT_FLOAT_EQ(Context->States().Get<TransitionChangedAt>(a).Timestamp, 3.0f);
}

// The End node has an unconditional output back to A. After two ticks the brain is still in End
// and inactive, so that output is not followed. The journal holds just "exit A": A gets no update
// in the tick that leaves it.
TEST_F(FsmTickTest, AnEndStateStopsUpdatesFromTheTickItIsEntered) {
    const auto graph = Graph(Json::array({
        Start(1),
        Journaled(1, "A", Json::array({To(2)})),
        Node(2, "End", "EndNode", Json::array({To(1)})),
    }));
    const Entity brain = Run(graph);
    Journal().clear();
    Tick();
    Tick();
    EXPECT_EQ(StateOf(brain), "End");
    EXPECT_FALSE(IsActive(brain));
    EXPECT_THAT(Journal(), ElementsAre("exit A"));
}

// ---------------------------------------------------------------- triggers

// Start -> A. The Any node sends "T" to B; A sends "T" to C itself, "Go" to D, and "Twice" first
// to B, then to D (the later wins). D sends "T2" to C with a failing condition and has a condition
// transition to B.
class FsmTriggerTest : public FsmFixture {
protected:
    std::shared_ptr<ScriptableGraph> Machine = Graph(Json::array({
        Start(1),
        Node(1, "A", "IdleNode",
             Json::array({OnTrigger(3, "T"), OnTrigger(4, "Go"), OnTrigger(2, "Twice"), OnTrigger(4, "Twice"),
                          To(2, Json::array({Probe("A to B", false)}))})),
        Node(2, "B", "IdleNode"),
        Node(3, "C", "IdleNode"),
        Node(4, "D", "IdleNode",
             Json::array(
                 {OnTrigger(3, "T2", Json::array({Probe("T2", false)})), To(2, Json::array({Probe("D to B")}))})),
        Node(9, "Any", "FromAnyNode", Json::array({OnTrigger(2, "T")})),
    }));
    // Must stay below Machine: members are initialised in the order they are declared, and Run
    // needs the finished graph.
    Entity Brain = Run(Machine);

    void Send(const std::string& trigger) { FsmResources::DoTrigger(Brain, trigger); }
    // Counts the triggers sent to Brain that no tick has used or dropped yet.
    std::size_t Pending() { return FsmResources::GetTransitionTriggers(Brain).size(); }
};

// Both A and the Any node answer "T", A with C and Any with B. In A the state's own entry hides
// the Any entry, so the brain goes to C.
TEST_F(FsmTriggerTest, TheStatesOwnTriggerReplacesTheAnyOneOnlyInThatState) {
    Send("T");
    Tick();
    EXPECT_EQ(StateOf(Brain), "C");
    EXPECT_TRUE(Journal().empty()) << "a fired trigger skips the condition transitions";

    // A second brain of the same graph starts again from A, since the first has already moved on
    // to C.
    const Entity other = Run(Machine);
    FsmResources::DoTrigger(other, "Go");
    Tick();
    ASSERT_EQ(StateOf(other), "D");
    FsmResources::DoTrigger(other, "T");
    Tick();
    EXPECT_EQ(StateOf(other), "B");
}

// "Twice" is listed first to B and then to D, and D is reached. This is the reverse of condition
// transitions, where the first passing output in authored order is taken, so reordering outputs
// affects the two kinds differently.
TEST_F(FsmTriggerTest, AmongOwnOutputsTheLastWithATriggerNameWins) {
    Send("Twice");
    Tick();
    EXPECT_EQ(StateOf(Brain), "D");
}

// The pending triggers are tried in the order sent. "Unknown" matches no entry and is passed over,
// "Go" leads to D, and "T" is left untried. The queue is nevertheless empty afterwards, so one
// firing trigger discards those behind it.
TEST_F(FsmTriggerTest, OnlyTheFirstPassingPendingTriggerFiresAndAllAreDropped) {
    Send("Unknown");
    Send("Go");
    Send("T");
    Tick();
    EXPECT_EQ(StateOf(Brain), "D");
    EXPECT_EQ(Pending(), 0u);
    Journal().clear();
    Tick();
    EXPECT_EQ(StateOf(Brain), "B") << "T was dropped, D's condition transition ran";
}

// In A the trigger finds no entry and the condition "A to B" refuses, so the brain stays. If "T2"
// had been kept until D was reached, the last journal would begin with "T2?" before "D to B?".
TEST_F(FsmTriggerTest, ATriggerWithoutAnEntryIsDroppedAndDoesNotWaitForALaterState) {
    Send("T2");  // only D knows it
    Tick();
    EXPECT_EQ(StateOf(Brain), "A");
    Send("Go");
    Tick();
    ASSERT_EQ(StateOf(Brain), "D");
    // Drops the "A to B?" entry written by the first tick, leaving only what D asks.
    Journal().clear();
    Tick();
    EXPECT_THAT(Journal(), ElementsAre("D to B?"));
}

// A refused trigger does not use up the tick's one transition: "T2?" is asked first and fails,
// then D's condition transition is asked and taken.
TEST_F(FsmTriggerTest, ATriggerWhoseConditionFailsLetsTheConditionTransitionsRunInTheSameTick) {
    Send("Go");
    Tick();
    Journal().clear();
    Send("T2");
    Tick();
    EXPECT_THAT(Journal(), ElementsAre("T2?", "D to B?"));
    EXPECT_EQ(StateOf(Brain), "B");
}

// Dropping pending triggers is part of handling an active brain. While the flag is off, two ticks
// leave "Go" in the queue and the state at A; the first tick after it is on again uses the
// trigger.
TEST_F(FsmTriggerTest, AnInactiveBrainKeepsItsTriggersUntilItIsActiveAgain) {
    Context->Brains().Get<Active>(Brain).IsTrue = false;
    Send("Go");
    Tick();
    Tick();
    EXPECT_EQ(Pending(), 1u);
    EXPECT_EQ(StateOf(Brain), "A");
    Context->Brains().Get<Active>(Brain).IsTrue = true;
    Tick();
    EXPECT_EQ(StateOf(Brain), "D");
}

// ---------------------------------------------------------------- cooldowns and release

TEST_F(FsmTickTest, StateCooldownsCountDownWithTheFrameDelta) {
    struct Case {
        float Start;
        bool Removed;
        float Left;
    };
    // With a delta of 0.5, a cooldown of 0.3 would fall below zero and is removed, 0.5 reaches
    // exactly zero and is removed too, and 1.0 stays with 0.5 left. The middle case fixes the
    // boundary: zero counts as finished.
    const Case cases[] = {{0.3f, true, 0.0f}, {0.5f, true, 0.0f}, {1.0f, false, 0.5f}};
    const Entity brain = Run(Graph(Json::array({Start(1), Node(1, "A", "IdleNode")})));
    const Entity state = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
    Time->DeltaValue = 0.5f;
    for (const Case& c : cases) {
        Context->States().Add(state, StateCooldown{c.Start});
        Tick();
        EXPECT_EQ(!Context->States().Has<StateCooldown>(state), c.Removed) << c.Start;
        if (!c.Removed) {
            EXPECT_FLOAT_EQ(Context->States().Get<StateCooldown>(state).Value, c.Left);
        }
        // The 1.0 case leaves its component on the state, so it is taken off before another case
        // could start from it.
        Context->States().Remove<StateCooldown>(state);
    }
}

// Writes its name to the journal when destroyed, so both the order and the number of calls can be
// read there.
class CountingChild final : public IFsmBrainChild {
public:
    explicit CountingChild(std::string name) : _name(std::move(name)) {}
    void Destroy(Entity) override { Journal().push_back("child " + _name); }

private:
    std::string _name;
};

// A leads to B unconditionally, and B's update step tags the brain for destruction. The brain
// therefore enters B and is released within one tick, and "exit B" must not appear.
TEST_F(FsmTickTest, ABrainTaggedInAStateStepIsReleasedInThatTickWithoutExitAndChildrenToldOnce) {
    const auto graph = Graph(Json::array({
        Start(1),
        Journaled(1, "A", Json::array({To(2)})),
        Actions(2, "B", Json::array(), Json::array({Rec("enter B")}), Json::array({{{"type", "Destroy"}}}),
                Json::array({Rec("exit B")})),
    }));
    const Entity brain = Run(graph);
    // Its data must outlive the release: the table counts checked below are exactly what this
    // brain still owns.
    const Entity survivor = Run(Graph(Json::array({Start(1), Node(1, "Idle", "IdleNode")})));
    FsmResources::GetBrain(brain).Children.push_back(std::make_shared<CountingChild>("one"));
    FsmResources::GetBrain(brain).Children.push_back(std::make_shared<CountingChild>("two"));
    // Puts an entry for the brain in the separate entity table, so the test can see that release
    // clears that table as well.
    BlackboardStorage<>::Entities().Set(brain, "Found", EntityReference::Null);
    // Taken while the brain is alive; the same reference must report it dead after the tick.
    const EntityReference reference = Context->Brains().Reference(brain);
    Journal().clear();

    Tick();
    EXPECT_THAT(Journal(), ElementsAre("exit A", "enter B", "child one", "child two"));
    EXPECT_FALSE(reference.IsAlive());
    EXPECT_EQ(FsmResources::Brains().count(brain.Id), 0u);
    EXPECT_EQ(Context->FindStatesWithParent(brain).size(), 0u);
    EntityReference found;
    EXPECT_FALSE(BlackboardStorage<>::Entities().TryGet(brain, "Found", found));
    EXPECT_EQ(FsmResources::Blackboards().Count(), 1);
    EXPECT_EQ(FsmResources::TransitionTriggers().Count(), 1);
    EXPECT_EQ(FsmResources::StateBlueprints().Count(), 2) << "the survivor's Start and Idle";

    // Another tick must not tell the children again, so the expected journal is unchanged.
    Tick();
    EXPECT_THAT(Journal(), ElementsAre("exit A", "enter B", "child one", "child two"));
    EXPECT_EQ(StateOf(survivor), "Idle");
}

// ---------------------------------------------------------------- failures

TEST_F(FsmTickTest, AFailingBrainIsLoggedOnceAndSwitchedOffWhileTheOthersGoOn) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    const auto healthy = Graph(Json::array({Start(1), Journaled(1, "A", Json::array({To(2)})), Journaled(2, "B")}));
    const auto failingUpdate = Graph(
        Json::array({Start(1), Actions(1, "Broken", Json::array(), Json::array(), Json::array({{{"type", "Fail"}}}))}),
        Json::array(), "broken update");
    const auto failingCondition = Graph(
        Json::array({Start(1),
                     Node(1, "Asking", "IdleNode", Json::array({To(1, Json::array({{{"type", "FailCondition"}}}))}))}),
        Json::array(), "broken condition");

    const Entity first = Run(healthy);
    const Entity brokenUpdate = Run(failingUpdate);
    const Entity brokenCondition = Run(failingCondition);
    const Entity last = Run(healthy);
    for (int i = 0; i < 3; ++i) Tick();

    EXPECT_EQ(StateOf(first), "B");
    EXPECT_EQ(StateOf(last), "B");
    EXPECT_FALSE(IsActive(brokenUpdate));
    EXPECT_FALSE(IsActive(brokenCondition));
    const auto errors = sink.Messages(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // Each message has to name the graph, the state and the error text. The matcher ignores order,
    // so the test does not fix which brain is logged first.
    EXPECT_THAT(
        errors,
        ::testing::UnorderedElementsAre(
            ::testing::AllOf(HasSubstr("'broken update'"), HasSubstr("'Broken'"), HasSubstr("authoring error")),
            ::testing::AllOf(HasSubstr("'broken condition'"), HasSubstr("'Asking'"), HasSubstr("bad condition"))));
    // Its owner can still retire it.
    Context->Brains().Add<Destroyed>(brokenUpdate);
    Tick();
    EXPECT_FALSE(Context->Brains().IsAlive(brokenUpdate));
}

}  // namespace
}  // namespace FsmTest

namespace FsmTest {
namespace {

// Runs a hook when asked and answers `result`.
class HookCondition : public AFsmTransitionCondition {
public:
    // Static because the conditions are made from the graph's JSON and the test holds no instance
    // to set it on. It outlives a test, so whoever sets it must also reset it.
    static inline std::function<void()> Hook;
    bool CheckCondition(Entity, Entity, Entity) override {
        if (Hook) Hook();
        return _result;
    }
    // A graph may leave the field out and gets true, which the "Second" output below relies on.
    void VisitFields(FieldVisitor& f) override { f.Bool("result", _result, true); }

private:
    bool _result = true;
};

// "First" is refused and "Second" passes, so the hook runs twice in one pass. Each run makes 300
// brains, which gives 600 and the original one: 601.
TEST_F(FsmTickTest, ConditionsThatMakeBrainsMidPassLeaveTheTickSound) {
    Registry.Register<HookCondition>("Hook");
    const auto spawned = Graph(Json::array({Start(1), Node(1, "Idle", "IdleNode")}));
    const auto graph = Graph(Json::array({
        Start(1),
        Node(1, "A", "IdleNode",
             Json::array({OnTrigger(2, "First", Json::array({{{"type", "Hook"}, {"fields", {{"result", false}}}}})),
                          OnTrigger(3, "Second", Json::array({{{"type", "Hook"}}}))})),
        Node(2, "B", "IdleNode"),
        Journaled(3, "C"),
    }));
    const Entity brain = Run(graph);
    // Enough new brains and states to make every table grow while the pass holds its place.
    HookCondition::Hook = [&] {
        for (int i = 0; i < 300; ++i) Run(spawned);
        // Adds to the trigger queue while the tick is working through it. The late trigger must be
        // gone afterwards, which the last check confirms.
        FsmResources::DoTrigger(brain, "Late");
    };
    FsmResources::DoTrigger(brain, "First");
    FsmResources::DoTrigger(brain, "Second");
    Tick();
    // The hook captures this test's local variables by reference, so it is cleared before they go
    // out of scope.
    HookCondition::Hook = nullptr;
    EXPECT_EQ(StateOf(brain), "C");
    EXPECT_EQ(Context->Brains().Size(), 601u);
    EXPECT_TRUE(FsmResources::GetTransitionTriggers(brain).empty());
}

}  // namespace
}  // namespace FsmTest
