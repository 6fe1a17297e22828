// Compass arrows: the nearest living goal and its re-choice every 2 s, a target that leaves the world,
// the spawner fallback of agent arrows with its list-order rule, home, and how the arrow draws.
#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "app/ecs/Destroyed.hpp"
#include "game/player/CompassFeature.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "platform/core/Bounds.hpp"

namespace {

using namespace GatherTest;

// Builds a small world of trees, spawners and arrows and steps the compass feature through it one
// frame at a time. An arrow starts without a target: one frame stores its choice as an
// EntityReference, later frames copy the target's position to the arrow, and a completed countdown
// drops the reference so that the next frame chooses anew. The search visits newer entities first,
// so the order in which a test creates its spawners is part of the case. The drawing of the arrow
// is tested on a scene object, without the feature.
class CompassTest : public GatherFixture {
protected:
    CompassTest() {
        Spawner meadow;
        meadow.Id = SpawnerId::Create("Agent", "Boar");
        // The last number is how many boars this spawner makes. A queue with two waiting has
        // reached it, which makes the spawner invalid as a target.
        meadow.Entries = {{Prefab("Agent.Boar"), boar, 45.0f, 2}};
        database->Spawners.push_back(meadow);
    }
    // Both ids are filled in whatever the type, so one helper serves every kind of arrow and Type
    // alone decides what is sought.
    Ecs::Entity Arrow(ECompassType type) {
        Compass compass;
        compass.Type = type;
        compass.ItemId = wood;
        compass.AgentId = boar;
        return game.Create(compass, Position(), Prefab("CompassArrow"));
    }
    Ecs::Entity Tree(float x) {
        return game.Create(StaticResource{0}, ItemId(wood), Alive{true}, Position(Platform::Vector3{x, 0, 0}));
    }
    Ecs::Entity Target(Ecs::Entity arrow) { return game.Get<Ecs::EntityReference>(arrow).Entity; }
    // A spawner of boars at `x` whose queue holds `waiting` entries (time 50: not of the initial fill).
    Ecs::Entity Meadow(float x, int waiting) {
        SpawnQueue queue;
        for (int i = 0; i < waiting; ++i)
            queue.Reference->push_back(SpawnEntry{Prefab("Agent.Boar"), SceneUid{}, 50.0f});
        Platform::Bounds box;
        box.center = {x, 0, 0};
        // Extents are half sizes, so a box at x = 10 reaches from 9 to 11.
        box.extents = {1, 1, 1};
        return game.Create(SpawnerId::Create("Agent", "Boar"), queue, Position(Platform::Vector3{x, 0, 0}), box);
    }

    AgentId boar = AgentId::Create("Agent", "Boar");
    CompassFeature feature{database, nullptr};
};

TEST_F(CompassTest, AResourceArrowPointsAtTheNearestAndChoosesAgainEveryTwoSeconds) {
    const Ecs::Entity near = Tree(5);
    const Ecs::Entity far = Tree(8);
    const Ecs::Entity arrow = Arrow(ECompassType::Resource);
    feature.Execute(game);
    ASSERT_TRUE(game.Has<Ecs::EntityReference>(arrow));
    EXPECT_EQ(Target(arrow), near);
    // The first frame only chose the target; this one moves the arrow to it.
    feature.Execute(game);
    EXPECT_EQ(game.Get<Position>(arrow).Vector, (Platform::Vector3{5, 0, 0}));
    ASSERT_TRUE(game.Has<Countdown>(arrow));
    EXPECT_FLOAT_EQ(game.Get<Countdown>(arrow).Duration, 2.0f);

    game.Get<Alive>(near).IsYes = false;  // felled, still in the world
    feature.Execute(game);
    EXPECT_EQ(Target(arrow), near) << "kept until the countdown completes";
    // Nothing here runs the countdown down, so its completion is marked by hand.
    game.Add(arrow, CountdownComplete{});
    // This frame only clears the reference and the mark. The choice falls in the next one, where
    // the felled tree at 5 is passed over for the living one at 8.
    feature.Execute(game);
    EXPECT_FALSE(game.Has<Ecs::EntityReference>(arrow));
    EXPECT_FALSE(game.Has<CountdownComplete>(arrow));
    feature.Execute(game);
    EXPECT_EQ(Target(arrow), far);

    // The target leaves the world instead of merely dying, so the arrow is retired at once without
    // waiting for its countdown.
    game.Destroy(far);
    feature.Execute(game);
    EXPECT_TRUE(game.Has<Ecs::Destroyed>(arrow));
    ASSERT_TRUE(game.Has<Dead>(arrow)) << "retired for the instance factory";
    EXPECT_DOUBLE_EQ(game.Get<Dead>(arrow).Timestamp, -100.0);
}

TEST_F(CompassTest, WithoutALivingAgentTheArrowPointsAtTheClosestPointOfASpawner) {
    const Ecs::Entity arrow = Arrow(ECompassType::Agent);
    const Ecs::Entity valid = Meadow(20, 0);    // two to make, none waiting: valid
    const Ecs::Entity invalid = Meadow(10, 2);  // both waiting already: invalid; visited first (newest)
    // Calls the search directly, because a following frame would overwrite the position it sets.
    feature.FindCompassTarget(game, arrow, {0, 0, 0}, game.Get<Compass>(arrow));
    ASSERT_TRUE(game.Has<Ecs::EntityReference>(arrow));
    EXPECT_EQ(Target(arrow), invalid) << "an invalid spawner found first and nearer stays the choice";
    EXPECT_EQ(game.Get<Position>(arrow).Vector, (Platform::Vector3{9, 0, 0})) << "the closest point of its box";
    // A spawner is kept for 4 s, twice as long as the resource found above.
    EXPECT_FLOAT_EQ(game.Get<Countdown>(arrow).Duration, 4.0f);
    feature.Execute(game);  // following, the arrow takes the spawner's position
    EXPECT_EQ(game.Get<Position>(arrow).Vector, (Platform::Vector3{10, 0, 0}));
    (void)valid;

    const Ecs::Entity second = Arrow(ECompassType::Agent);
    // At 30 this boar is farther away than both spawners, yet it wins, because spawners are
    // considered only when no living agent is found.
    const Ecs::Entity living = game.Create(boar, Alive{true}, Position(Platform::Vector3{30, 0, 0}));
    feature.Execute(game);
    EXPECT_EQ(Target(second), living);
}

TEST_F(CompassTest, AValidSpawnerIsNeverReplacedByANearerInvalidOne) {
    const Ecs::Entity arrow = Arrow(ECompassType::Agent);
    // Created first and so visited second. Being nearer, 10 against 20, is not enough to replace a
    // valid choice with an invalid one.
    Meadow(10, 2);
    const Ecs::Entity valid = Meadow(20, 0);  // visited first
    feature.Execute(game);
    EXPECT_EQ(Target(arrow), valid);
}

TEST_F(CompassTest, HomeIsTheNearestDisposalPoint) {
    game.Create(ResourceDisposalPoint{3, {}}, Position(Platform::Vector3{10, 0, 0}));
    // The two points lie on different axes, 4 against 10 away, so comparing x alone would not
    // measure the distance properly.
    const Ecs::Entity near = game.Create(ResourceDisposalPoint{3, {}}, Position(Platform::Vector3{0, 0, 4}));
    const Ecs::Entity arrow = Arrow(ECompassType::Home);
    feature.Execute(game);
    EXPECT_EQ(Target(arrow), near);
    feature.Execute(game);
    EXPECT_EQ(game.Get<Position>(arrow).Vector, (Platform::Vector3{0, 0, 4}));
}

TEST_F(CompassTest, TheArrowComesOutBeyondOneAndAHalfMinimumsAndShowsWholeMetres) {
    Platform::GameObject& object = scenes.CreateGameObject("CompassArrow");
    auto& arrow = object.AddComponent<CompassArrowBehaviour>();
    Platform::GameObject& label = scenes.CreateGameObject("Distance");
    auto& text = label.AddComponent<Platform::Render::TextMesh>();
    arrow._text = Platform::Weak<Platform::Render::TextMesh>::From(&text);
    // Starts hidden, so the first case can show that pointing below the limit leaves it so.
    object.SetActive(false);
    Compass compass;
    // The text is written even while the arrow is hidden, and 5.9 is cut to 5, not rounded to 6.
    arrow.PointAt(compass, {0, 0, 0}, {0, 0, 5.9f});
    EXPECT_FALSE(object.IsActiveSelf()) << "4 x 1.5 = 6 is not yet passed";
    EXPECT_EQ(text.text, "5m");
    arrow.PointAt(compass, {0, 0, 0}, {0, 0, 12.7f});
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_EQ(text.text, "12m");
    // The arrow stays 1.5 from the player in the goal's direction, however far away the goal is.
    EXPECT_NEAR(object.GetTransform().GetPosition().z, 1.5f, 1e-5f) << "placed at the offset towards the goal";
    // 3.9 is below the minimum of 4, which empties the text. The limit of 6 matters only for
    // coming out, so an arrow already shown does not flicker around it.
    arrow.PointAt(compass, {0, 0, 0}, {0, 0, 3.9f});
    EXPECT_EQ(text.text, "") << "within the minimum no distance shows";
    EXPECT_TRUE(object.IsActiveSelf()) << "never hidden again by pointing";
}

}  // namespace
