// The tutorial's arrows in the world and on the interface, the HUD's button bits, and locked
// structures.

#include <gtest/gtest.h>

#include "QuestFixture.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "fsm/FsmExtensions.hpp"
#include "game/quests/Tutorial.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace QuestTest {
namespace {

using namespace Ecs::Game;
using Ecs::Quendle::ArrowPointer;
using Ecs::Quendle::QuendleResources;

// Each test wraps one or two actions in a small graph, fires it with Go, and then looks at the
// arrows, pointers or flags left behind. Brain and Go work as a pair: Go can be repeated on one
// brain because the graph returns to its idle node.
class TutorialTest : public QuestFixture {
protected:
    // A brain whose "Go" trigger runs the actions once per trigger, over the declared variables.
    Entity Brain(const Json& actions, const Json& variables) {
        // The start leads to node 1, which idles until "Go" sends it to node 2. Node 2 runs the
        // actions and leads back to node 1, so the next trigger finds the brain waiting again.
        const Json nodes = Json::array({Start(1), Node(1, "Idle", "IdleNode", Json::array({OnTrigger(2, "Go")})),
                                        Actions(2, "Go", Json::array({To(1)}), actions)});
        return Factory->CreateAndRun(Graph(nodes, variables), EntityReference::Null);
    }
    void Go(Entity brain) {
        FsmResources::DoTrigger(brain, "Go");
        // Two ticks follow the trigger so that the brain can pass through the actions node and be
        // idle again before the next Go.
        Tick();
        Tick();
    }
    // Arrows not yet retired.
    std::vector<Entity> LiveArrows() {
        std::vector<Entity> arrows;
        // The list is borrowed from a pool, so the entities are copied out before Dispose gives it
        // back. Do not return the list itself.
        Ecs::EntityPooledList& list = GameExtensions::GetEntitiesWith<Compass>(Game->World);
        for (const Entity e : list.List())
            if (!Game->World.Has<Dead>(e)) arrows.push_back(e);
        list.Dispose();
        return arrows;
    }
    // Declares a blackboard variable. Actions refer to it by name, so a test can change the value
    // between triggers without building a new graph.
    static Json Flag(const std::string& name, bool value) {
        return Variable(name, "BoolBlackboardVariableValue", {{"startValue", value}});
    }
    static Json Text(const std::string& name, const std::string& value) {
        return Variable(name, "StringBlackboardVariableValue", {{"startValue", value}});
    }

    std::shared_ptr<GameContext> Game =
        std::make_shared<GameContext>(std::vector<std::shared_ptr<GameContext::Listener>>{});
};

TEST_F(TutorialTest, PointAtKeepsOneArrowPerTarget) {
    const Entity first = Game->World.Create(Position());
    // The action names a variable, not an entity. That variable yields whatever
    // FixedEntityValue::Value holds, so changing the static value redirects the same brain at its
    // next Go.
    const Entity brain = Brain(Json::array({Action("PointAt", {{"targetEntity", "Target"}})}),
                               Json::array({Variable("Target", "FixedEntity")}));
    FixedEntityValue::Value = first;
    Go(brain);
    // The second run has the same target and must keep the arrow it finds; a second one would
    // break the size check below.
    Go(brain);
    auto arrows = LiveArrows();
    ASSERT_EQ(arrows.size(), 1u);
    const Compass& compass = Game->World.Get<Compass>(arrows[0]);
    EXPECT_EQ(compass.Type, ECompassType::Object);
    // Arrows at entities are red here, with no icon, while the item arrows tested further down
    // have a green part of about 0.92.
    EXPECT_EQ(compass.Color.r, 1.0f);
    EXPECT_EQ(compass.Color.g, 0.0f);
    EXPECT_TRUE(compass.IconId.IsNull());
    EXPECT_EQ(Game->World.Get<Prefab>(arrows[0]).Id, "CompassArrow");
    EXPECT_EQ(Game->World.Get<EntityReference>(arrows[0]).Entity, first);

    const Entity second = Game->World.Create(Position());
    FixedEntityValue::Value = second;
    Go(brain);
    // The old arrow is kept aside because the list is about to be read again, and a retired arrow
    // no longer appears in it.
    const Entity old = arrows[0];
    // Retiring marks the entity with Dead instead of destroying it, so its component can still be
    // read. The duration of 3 is how long the mark gives it.
    EXPECT_EQ(Game->World.Get<Dead>(old).Timestamp, -100.0);
    EXPECT_EQ(Game->World.Get<Dead>(old).Duration, 3.0f);
    arrows = LiveArrows();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(Game->World.Get<EntityReference>(arrows[0]).Entity, second);

    // The null entity changes nothing.
    FixedEntityValue::Value = Entity::Null;
    Go(brain);
    // Comparing the lists of entities shows that the very same arrow is still there, not an equal
    // one made anew.
    EXPECT_EQ(LiveArrows(), arrows);

    // A released brain retires the arrows it made.
    Context->Release(brain);
    // Arrows belong to the brain that made them, so nobody has to remove them by hand when it is
    // released.
    EXPECT_TRUE(LiveArrows().empty());
}

TEST_F(TutorialTest, PointAtTypeReplacesAnArrowAtAnotherItem) {
    const Entity brain = Brain(Json::array({Action("PointAtType", {{"type", "Resource"}, {"targetId", "Item"}})}),
                               Json::array({Text("Item", "Resource.Wood.Block")}));
    Go(brain);
    // The brain and the action stay the same; only the id in the variable changes. The next Go
    // must retire the wood arrow, and the one after it must leave the stone arrow alone.
    FsmExtensions::SetVariable<std::string>(brain, "Item", "Resource.Stone.Block");
    Go(brain);
    Go(brain);
    const auto arrows = LiveArrows();
    ASSERT_EQ(arrows.size(), 1u);
    const Compass& compass = Game->World.Get<Compass>(arrows[0]);
    EXPECT_EQ(compass.ItemId, Stone);
    EXPECT_EQ(compass.Type, ECompassType::Resource);
    // 0.92156863 is 235 / 255.
    EXPECT_FLOAT_EQ(compass.Color.g, 0.92156863f);
}

// Targets and flags are matched by position. Entry 1 is done and skipped, entry 2 is the first
// pending one and gets the arrow, and entry 3 is pending too but has to wait its turn.
TEST_F(TutorialTest, PointAtTypesPointsAtTheFirstPendingTargetOnly) {
    const Json variables = Json::array({Text("T1", "Resource.Wood.Block"), Text("T2", "Resource.Stone.Block"),
                                        Text("T3", "Resource.Wood.Block"), Flag("Done1", true), Flag("Done2", false),
                                        Flag("Done3", false)});
    const Entity brain = Brain(Json::array({Action("PointAtTypes", {{"type", "Resource"},
                                                                    {"targetsId", {"T1", "T2", "T3"}},
                                                                    {"isCompleted", {"Done1", "Done2", "Done3"}}})}),
                               variables);
    // An arrow left under entry 3's key is retired.
    PointAtType::Point(brain, "Done3", ECompassType::Resource, "Resource.Wood.Block", TutorialYellow);
    Go(brain);
    auto arrows = LiveArrows();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(Game->World.Get<Compass>(arrows[0]).ItemId, Stone);
    EntityReference stored;
    // The new arrow is found under "Done2", and nothing is left under "Done3".
    EXPECT_TRUE(BlackboardStorage<>::Entities().TryGet(brain, "Done2", stored));
    EXPECT_FALSE(BlackboardStorage<>::Entities().TryGet(brain, "Done3", stored));

    // RemoveArrows over (Done1, Done2): only Done2 has one.
    const auto graph = Graph(
        Json::array({Start(1), Actions(1, "R", Json::array(),
                                       Json::array({Action("RemoveArrows", {{"arrows", {"Done1", "Done2"}}})}))}));
    // The action is taken out of a graph that is never run and executed directly on the first
    // brain, since the arrows are stored under that brain. Nodes[1] is the node after the start;
    // the reference cast throws on another node type, while the pointer cast gives null and is
    // caught by the ASSERT.
    auto* action =
        dynamic_cast<Ecs::Game::RemoveArrows*>(dynamic_cast<FsmActionsNode&>(*graph->Nodes[1].Data).OnEnter[0].get());
    ASSERT_NE(action, nullptr);
    action->Execute(brain);
    EXPECT_TRUE(LiveArrows().empty());
}

TEST_F(TutorialTest, PointAtsWithoutAMatchingFlagChangesNothing) {
    const Entity target = Game->World.Create(Position());
    FixedEntityValue::Value = target;
    const Entity brain =
        Brain(Json::array({Action("PointAts", {{"targetEntities", {"Target"}}, {"isCompleted", {"Done"}}})}),
              Json::array({Variable("Target", "FixedEntity"), Flag("Done", false)}));
    // With "Done" still false nothing is drawn. This is the reverse of PointAtTypes above, which
    // points where the flag is false.
    Go(brain);
    EXPECT_TRUE(LiveArrows().empty()) << "points where the flag equals true (the default)";
    // Flipping the flag is the only change before the next Go, so the arrow that appears is due to
    // it.
    FsmExtensions::SetVariable<bool>(brain, "Done", true);
    Go(brain);
    EXPECT_EQ(LiveArrows().size(), 1u);
}

TEST_F(TutorialTest, InterfaceArrowsIgnorePlacementWhenCompared) {
    Tolvar::Identifier::PathFactory paths;
    const Json variables = Json::array({Text("Path", "Hud.HudButtons.Profile")});
    // Both actions name the same path and differ only in the quadrant. The placement is not part
    // of the comparison, so a single pointer results.
    const Entity brain = Brain(Json::array({Action("PointAtUi", {{"path", "Path"}, {"quadrant", "Left"}}),
                                            Action("PointAtUi", {{"path", "Path"}, {"quadrant", "Backward"}})}),
                               variables);
    Go(brain);
    ASSERT_EQ(QuendleResources::Pointers().size(), 1u);
    EXPECT_EQ(QuendleResources::Pointers()[0].Quadrant, 4);
    EXPECT_EQ(QuendleResources::Pointers()[0].Path.ToString(), "Hud.HudButtons.Profile");
    // Another brain removes the pointer. Interface pointers are found by path in a shared list,
    // unlike world arrows, which belong to the brain that made them.
    const Entity stop = Brain(Json::array({Action("StopPointAtUi", {{"path", "Path"}})}), variables);
    Go(stop);
    EXPECT_TRUE(QuendleResources::Pointers().empty());
}

TEST_F(TutorialTest, ButtonBitsAndLockedStructures) {
    // The visible buttons are static and outlive a test, so they are set to a known value before
    // bits are cleared.
    Tolvar::UiButtons::Visible() = Tolvar::EHudButtons::All;
    const Entity brain =
        Brain(Json::array({Action("SetUiButtonVisibility", {{"buttons", "Shop|Inventory"}, {"isVisible", "Off"}}),
                           Action("SetStructureBlock", {{"structureId", "House"}, {"isBlocked", "Block"}}),
                           Action("SetStructureBlock", {{"structureId", "House"}, {"isBlocked", "Block"}})}),
              Json::array({Flag("Off", false), Flag("Block", true), Text("House", "Manufacture.House")}));
    Go(brain);
    // The two names clear bits 256 and 64, so 2147483647 becomes 2147483327 and the other bits
    // stay set.
    EXPECT_EQ(static_cast<std::int32_t>(Tolvar::UiButtons::Visible()), 2147483647 & ~(256 | 64));
    // The action ran twice for the same structure, yet it is listed once, so a single unblock is
    // enough to free it.
    EXPECT_EQ(TutorialVariables::BlockedStructures(),
              (std::vector<StructureId>{StructureId::Parse("Manufacture.House")}));
    // Unblocking a structure that is not in the list leaves the list as it was.
    TutorialVariables::SetStructureBlock(StructureId::Parse("Manufacture.Stone"), false);
    EXPECT_EQ(TutorialVariables::BlockedStructures().size(), 1u);
    TutorialVariables::SetStructureBlock(StructureId::Parse("Manufacture.House"), false);
    EXPECT_TRUE(TutorialVariables::BlockedStructures().empty());

    // Button names are checked when the graph is read. One unknown name fails the whole document,
    // even beside a valid one.
    EXPECT_THROW(Graph(Json::array(
                     {Start(1), Actions(1, "A", Json::array(),
                                        Json::array({Action("SetUiButtonVisibility", {{"buttons", "Shop|Nope"}})}))})),
                 GraphDocumentException);
}

TEST_F(TutorialTest, TheJoystickHintFollowsTheAction) {
    Tolvar::Identifier::PathFactory paths;
    Ecs::Quendle::QuendleContext ui;
    // The hint has to exist before the brains run, as the action changes this entity and the test
    // watches it.
    const Entity hint = ui.World().Create(Tolvar::Identifier::Path::Create("Tutorial.Movement"));
    Json show = Action("ShowMovementTutorial", {{"enabled", true}});
    Json hide = Action("ShowMovementTutorial", {{"enabled", false}});
    const Entity on = Brain(Json::array({show}), Json::array());
    Go(on);
    EXPECT_TRUE(ui.World().Get<Alive>(hint).IsYes);
    // Showing and hiding come from two separate brains, so the hint's state lives on the interface
    // entity and not in a graph.
    const Entity off = Brain(Json::array({hide}), Json::array());
    Go(off);
    EXPECT_FALSE(ui.World().Get<Alive>(hint).IsYes);
}

}  // namespace
}  // namespace QuestTest
