// Nodes over the brain's owner: its countdown, and triggers raised on an entity.
#include <algorithm>

#include <gtest/gtest.h>

#include "FsmFixture.hpp"
#include "app/ecs/Parent.hpp"
#include "fsm/nodes/WorldNodes.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"
#include "support/FreshGameState.hpp"

namespace FsmTest {
namespace {

using Ecs::Game::Countdown;
using Ecs::Game::CountdownComplete;

// An entity variable that always names the entity the test put there.
class FixedEntityValue : public ABlackboardVariableValue<Entity> {
public:
    static inline Entity Value = Entity::Null;
    Entity Get(Entity, const std::string&) override { return Value; }
    void Set(Entity, const std::string&, const Entity& value) override { Value = value; }
    std::string ToString(Entity, const std::string&) override { return Value.ToString(); }
};

class FsmWorldNodesTest : public FsmFixture {
protected:
    FsmWorldNodesTest() { Registry.Register<FixedEntityValue>("FixedEntity"); }
    ~FsmWorldNodesTest() override { Ecs::World::Destroy(Game); }

    Entity RunFor(Entity owner, const Json& nodes, const Json& variables = Json::array()) {
        return Factory->CreateAndRun(Graph(nodes, variables), Game.Reference(owner));
    }

    Ecs::World& Game = Ecs::World::Create();
    Entity Owner = Game.Create(Ecs::Game::StopState{});
};

TEST_F(FsmWorldNodesTest, SetCountdownStartsOrRestartsTheOwnersCountdown) {
    // Idle until a trigger; "Set" sets 2 s on entering, "Clear" drops the completion mark.
    const auto nodes = Json::array({
        Start(1),
        Node(1, "Idle", "IdleNode", Json::array({OnTrigger(2, "Set"), OnTrigger(3, "Clear")})),
        Actions(2, "Set", Json::array({OnTrigger(3, "Clear")}),
                Json::array({{{"type", "SetCountdownAction"},
                              {"fields", {{"duration", {{"type", "Constant"}, {"variable", "Constants.Float.2"}}}}}}})),
        Actions(3, "Clear", Json::array({OnTrigger(2, "Set")}),
                Json::array({{{"type", "RemoveCountdownCompleteAction"}}})),
    });
    const Entity brain = RunFor(Owner, nodes);
    FsmResources::DoTrigger(brain, "Set");
    Tick();
    ASSERT_TRUE(Game.Has<Countdown>(Owner));
    EXPECT_EQ(Game.Get<Countdown>(Owner).Duration, 2.0f);
    EXPECT_EQ(Game.Get<Countdown>(Owner).Maximum, 2.0f);

    // The countdown ran out; setting it again clears the mark at once.
    Game.Get<Countdown>(Owner).Duration = 0.0f;
    Game.Add<CountdownComplete>(Owner);
    FsmResources::DoTrigger(brain, "Clear");
    Tick();
    EXPECT_FALSE(Game.Has<CountdownComplete>(Owner));
    EXPECT_EQ(Game.Get<Countdown>(Owner).Duration, 0.0f) << "only the mark goes";
    Game.Add<CountdownComplete>(Owner);
    FsmResources::DoTrigger(brain, "Set");
    Tick();
    EXPECT_FALSE(Game.Has<CountdownComplete>(Owner));
    EXPECT_EQ(Game.Get<Countdown>(Owner).Duration, 2.0f);
}

TEST_F(FsmWorldNodesTest, CountdownConditionsReadTheOwner) {
    const auto nodes = Json::array({
        Start(1),
        Node(1, "Wait", "IdleNode",
             Json::array({To(2, Json::array({{{"type", "CountdownCompleteCondition"}}})),
                          To(3, Json::array({{{"type", "HasCountdownCondition"}}}))})),
        Node(2, "Complete", "IdleNode"),
        Node(3, "Counting", "IdleNode"),
    });
    const Entity none = Game.Create(Ecs::Game::StopState{});
    const Entity counting = Game.Create(Countdown{1.0f, 1.0f});
    const Entity complete = Game.Create(Countdown{0.0f, 1.0f}, CountdownComplete{});
    const Entity a = RunFor(none, nodes), b = RunFor(counting, nodes), c = RunFor(complete, nodes);
    Tick();
    EXPECT_EQ(StateOf(a), "Wait");
    EXPECT_EQ(StateOf(b), "Counting");
    EXPECT_EQ(StateOf(c), "Complete");
}

TEST_F(FsmWorldNodesTest, ATriggerOnTheEntityIsConsumedByTheConditionThatMatchesIt) {
    const Entity structure = Game.Create(Ecs::Game::TriggerId{"Door", 3});
    FixedEntityValue::Value = structure;
    const auto nodes = Json::array({
        Start(1),
        Node(1, "Closed", "IdleNode",
             Json::array({To(2, Json::array({{{"type", "CheckTriggerCondition"},
                                              {"fields", {{"structure", "Structure"}, {"triggerId", "Gate"}}}}})),
                          To(3, Json::array({{{"type", "CheckTriggerCondition"},
                                              {"fields", {{"structure", "Structure"}, {"triggerId", "Door"}}}}}))})),
        Node(2, "Gate", "IdleNode"),
        Node(3, "Open", "IdleNode",
             Json::array({To(1, Json::array({{{"type", "CheckTriggerCondition"},
                                              {"fields", {{"structure", "Structure"}, {"triggerId", "Door"}}}}}))})),
    });
    const Entity brain = RunFor(Owner, nodes, Json::array({{{"name", "Structure"}, {"type", "FixedEntity"}}}));
    Tick();
    EXPECT_EQ(StateOf(brain), "Open");
    EXPECT_FALSE(Game.Has<Ecs::Game::TriggerId>(structure)) << "consumed";
    Tick();
    EXPECT_EQ(StateOf(brain), "Open") << "nothing left to see";
    Game.Add(structure, Ecs::Game::TriggerId{"Door", 4});
    Tick();
    EXPECT_EQ(StateOf(brain), "Closed");
}

// The game's entity-movement pass lowers countdowns before the state machines tick; its rule is
// copied here so the frame a brain sees the completion can be shown: Duration = max(Duration - dt,
// 0), complete once less than one frame's dt is left.
void LowerCountdowns(Ecs::World& game, float dt) {
    Ecs::QueryDescription counting;
    counting.WithAll<Countdown>().WithNone<CountdownComplete>();
    game.ForEach<Countdown>(counting, [&](Entity entity, Countdown& countdown) {
        countdown.Duration = std::max(countdown.Duration - dt, 0.0f);
        if (countdown.Duration < dt) game.Add<CountdownComplete>(entity);
    });
}

TEST_F(FsmWorldNodesTest, ACountdownCompletesTheFrameLessThanOneDeltaIsLeftAndAgainAfterItsMarkIsDropped) {
    // Arm sets 0.04 s; Wait goes on when it completes; Again drops the mark and waits once more.
    const Json complete = Json::array({{{"type", "CountdownCompleteCondition"}}});
    const auto nodes = Json::array({
        Start(1),
        Actions(1, "Arm", Json::array({To(2)}),
                Json::array({{{"type", "SetCountdownAction"}, {"fields", {{"duration", "Seconds"}}}}})),
        Node(2, "Wait", "IdleNode", Json::array({To(3, complete)})),
        Actions(3, "Again", Json::array({To(4, complete)}), Json::array({{{"type", "RemoveCountdownCompleteAction"}}})),
        Node(4, "Done", "IdleNode"),
    });
    const auto variables = Json::array(
        {{{"name", "Seconds"}, {"type", "FloatBlackboardVariableValue"}, {"fields", {{"startValue", 0.04}}}}});
    Time->DeltaValue = 1.0f / 60.0f;
    const Entity brain = RunFor(Owner, nodes, variables);
    auto frame = [&] {
        LowerCountdowns(Game, Time->DeltaValue);
        Tick();
    };

    frame();  // Arm -> Wait; 0.04 was set on entering Arm, before this frame's pass
    EXPECT_EQ(StateOf(brain), "Wait");
    EXPECT_NEAR(Game.Get<Countdown>(Owner).Duration, 0.04f - 1.0f / 60.0f, 1e-6f);
    EXPECT_FALSE(Game.Has<CountdownComplete>(Owner)) << "0.0233 left is more than a frame";
    frame();  // 0.0067 left: complete one frame early, and seen by the brain in the same frame
    EXPECT_NEAR(Game.Get<Countdown>(Owner).Duration, 0.04f - 2.0f / 60.0f, 1e-6f);
    EXPECT_EQ(StateOf(brain), "Again");
    EXPECT_FALSE(Game.Has<CountdownComplete>(Owner)) << "dropped on entering Again";
    frame();  // lowered to 0 and complete again at once
    EXPECT_EQ(Game.Get<Countdown>(Owner).Duration, 0.0f);
    EXPECT_EQ(StateOf(brain), "Done");
    EXPECT_TRUE(Game.Has<Countdown>(Owner)) << "no node removes the countdown";
}

TEST_F(FsmWorldNodesTest, ABrainWithoutAnOwnerFailsAloneAndIsSwitchedOff) {
    const auto nodes =
        Json::array({Start(1), Node(1, "Wait", "IdleNode",
                                    Json::array({To(1, Json::array({{{"type", "HasCountdownCondition"}}}))}))});
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    const Entity orphan = Factory->CreateAndRun(Graph(nodes), EntityReference::Null);
    Tick();
    EXPECT_FALSE(IsActive(orphan));
    EXPECT_EQ(sink.Messages(Platform::LogLevel::Error).size(), 1u);
}

// The owner a brain's nodes ask for is known per game scope: a new scope, whose generations count
// from the start again, does not answer with the owner the last scope knew for the same brain.
TEST(OwnerOf, ASecondGameStateLooksTheOwnerUpAgain) {
    Ecs::World& brains = Ecs::World::Create();
    Ecs::World& game = Ecs::World::Create();
    const Entity first = game.Create(Ecs::Game::StopState{});
    const Entity second = game.Create(Ecs::Game::StopState{});
    const Entity brain = brains.Create(Ecs::Parent(game.Reference(first)));
    EXPECT_EQ(Ecs::Fsm::OwnerOf(brain), first);
    {
        FreshGameState next;
        brains.Set(brain, Ecs::Parent(game.Reference(second)));
        EXPECT_EQ(Ecs::Fsm::OwnerOf(brain), second);
    }
    Ecs::World::Destroy(game);
    Ecs::World::Destroy(brains);
}

}  // namespace
}  // namespace FsmTest
