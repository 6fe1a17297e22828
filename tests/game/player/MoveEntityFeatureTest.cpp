// Entity movement: countdowns, integration, headings and the copy to transforms, with the player
// (who has a navigation agent) moved by its agent instead.
#include <gtest/gtest.h>

#include "game/player/MoveEntityFeature.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace {

using namespace Ecs::Game;

// Steps MoveEntityFeature by hand and checks what an Execute leaves in the components and in the
// scene's transforms. Tests set the frame length through the shared FakeTime where it matters,
// create entities with just the components under test, run the feature and read the values back.
// An entity reaches its scene object through a TransformHandle, which Track obtains by filing a
// weak reference in the GameResources registry. The world is made for each test and has to be
// destroyed explicitly, which happens while the scene objects still exist.
class MoveTest : public ::testing::Test {
protected:
    ~MoveTest() override { Ecs::World::Destroy(game); }
    TransformHandle Track(Platform::GameObject& object) {
        return GameResources::Transforms().Add(
            TransformSlot{Platform::Weak<Platform::Transform>::From(&object.GetTransform())});
    }

    std::shared_ptr<PlayerTest::FakeTime> time = std::make_shared<PlayerTest::FakeTime>();
    // Members are initialised in declaration order, so `time` must stay above this line or the
    // feature would receive an empty pointer.
    MoveEntityFeature feature{time};
    Ecs::World& game = Ecs::World::Create();
    Platform::SceneManager scenes;
};

// The mark depends on what is left after the subtraction: 0.4 after the second frame still covers
// a frame of 0.3, while 0.1 after the third does not, so the third frame completes it.
TEST_F(MoveTest, ACountdownCompletesInTheFrameWithLessThanAFrameLeft) {
    time->DeltaTime = 0.3f;
    const Ecs::Entity entity = game.Create(Countdown{1.0f, 1.0f});
    // Already marked complete before the first run, so its 5.0 must survive every pass exactly.
    const Ecs::Entity done = game.Create(Countdown{5.0f, 5.0f}, CountdownComplete{});
    const float expected[] = {0.7f, 0.4f, 0.1f};
    for (int frame = 0; frame < 3; ++frame) {
        feature.Execute(game);
        EXPECT_NEAR(game.Get<Countdown>(entity).Duration, expected[frame], 1e-5f) << "frame " << frame + 1;
        EXPECT_EQ(game.Has<CountdownComplete>(entity), frame == 2) << "frame " << frame + 1;
    }
    feature.Execute(game);
    EXPECT_NEAR(game.Get<Countdown>(entity).Duration, 0.1f, 1e-5f) << "a complete countdown is not counted further";
    EXPECT_EQ(game.Get<Countdown>(done).Duration, 5.0f);

    // One started at zero completes in the first frame.
    const Ecs::Entity zero = game.Create(Countdown{0.0f, 0.0f});
    feature.Execute(game);
    EXPECT_TRUE(game.Has<CountdownComplete>(zero));
}

// Completing adds a component in the middle of the pass, which must make it neither skip nor
// revisit an entity. A revisited countdown of 0.6 would read -0.4 and a skipped one 0.6, instead
// of 0.1.
TEST_F(MoveTest, ManyCountdownsCompletingInOnePassAreEachCountedOnce) {
    time->DeltaTime = 0.5f;
    std::vector<Ecs::Entity> entities;
    for (int i = 0; i < 100; ++i) entities.push_back(game.Create(Countdown{i % 2 ? 0.6f : 5.0f, 0.0f}));
    feature.Execute(game);
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(game.Get<Countdown>(entities[i]).Duration, i % 2 ? 0.1f : 4.5f, 1e-5f);
        EXPECT_EQ(game.Has<CountdownComplete>(entities[i]), i % 2 == 1);
    }
}

// Expected is in degrees within 0 to 360, counted from +z towards +x, so west is 270 and not -90.
struct HeadingCase {
    const char* Name;
    Platform::Vector3 Velocity;
    float Expected;
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure, not the
// raw bytes of the struct.
void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.Name; }

class HeadingTest : public MoveTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(HeadingTest, EntitiesMoveByTheirVelocityAndTurnTowardsIt) {
    time->DeltaTime = 0.5f;
    const HeadingCase& c = GetParam();
    // The starting heading of 30 differs from the four compass results, so a kept heading cannot
    // be mistaken for a computed one.
    const Ecs::Entity entity = game.Create(Position({1, 2, 3}), Velocity(c.Velocity), Angle(30.0f));
    feature.Execute(game);
    // East, for example, goes from {1, 2, 3} to {2, 2, 3} in the half second, and its heading
    // reaches 90 within the same frame.
    const Platform::Vector3 expected = Platform::Vector3{1, 2, 3} + c.Velocity * 0.5f;
    EXPECT_TRUE(Platform::Approximately(game.Get<Position>(entity).Vector, expected));
    EXPECT_NEAR(game.Get<Angle>(entity).Value, c.Expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingTest,
                         ::testing::Values(HeadingCase{"North", {0, 0, 2}, 0.0f}, HeadingCase{"East", {2, 0, 0}, 90.0f},
                                           HeadingCase{"South", {0, 0, -2}, 180.0f},
                                           HeadingCase{"West", {-1, 0, 0}, 270.0f},
                                           // Squared speed 0.02 is below 0.025: it moves but keeps its heading.
                                           HeadingCase{"TooSlowToTurn", {0.1f, 0, 0.1f}, 30.0f},
                                           HeadingCase{"Still", {0, 0, 0}, 30.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MoveTest, TransformsFollowPositionAndHeadingTheAgentsPlayerIncluded) {
    time->DeltaTime = 0.5f;
    Platform::GameObject& walker = scenes.CreateGameObject("Walker");
    const Ecs::Entity entity = game.Create(Position({1, 0, 1}), Velocity({2, 0, 0}), Angle(0.0f), Track(walker));
    Platform::GameObject& player = scenes.CreateGameObject("Player");
    auto& agent = player.AddComponent<Platform::Nav::NavMeshAgent>();
    // Having a NavAgent is what exempts this entity. Integrated like the walker it would reach x
    // 6.5, and its velocity along +x would turn it to 90.
    const Ecs::Entity moved = game.Create(Position({5, 1, 5}), Velocity({3, 0, 0}), Angle(45.0f), Track(player),
                                          NavAgent{Platform::Weak<Platform::Nav::NavMeshAgent>::From(&agent)});
    // One run must show the new values in the transforms, so the copy has to follow integration
    // and turning: the walker's x is already 1 + 2 * 0.5 = 2.
    feature.Execute(game);
    EXPECT_TRUE(Platform::Approximately(walker.GetTransform().GetPosition(), {2, 0, 1}));
    EXPECT_NEAR(walker.GetTransform().GetEulerAngles().y, 90.0f, 1e-3f);
    // The agent moves the player: neither integrated nor turned here, but its transform follows.
    EXPECT_TRUE(Platform::Approximately(game.Get<Position>(moved).Vector, {5, 1, 5}));
    EXPECT_EQ(game.Get<Angle>(moved).Value, 45.0f);
    EXPECT_TRUE(Platform::Approximately(player.GetTransform().GetPosition(), {5, 1, 5}));
    EXPECT_NEAR(player.GetTransform().GetEulerAngles().y, 45.0f, 1e-3f);
    (void)entity;
}

TEST_F(MoveTest, TheHeadingIsWrittenInLocalSpaceAndAGoneTransformIsSkipped) {
    Platform::GameObject& parent = scenes.CreateGameObject("Parent");
    parent.GetTransform().SetRotation(Platform::Quaternion::Euler(0, 90, 0));
    Platform::GameObject& child = scenes.CreateGameObject("Child", &parent.GetTransform());
    // With no Position or Velocity, the heading alone must still be copied.
    game.Create(Angle(45.0f), Track(child));
    Platform::GameObject& gone = scenes.CreateGameObject("Gone");
    const TransformHandle handle = Track(gone);
    game.Create(Position({1, 1, 1}), Angle(10.0f), handle);
    // The entity keeps its handle although the slot is gone. The run must pass over it without
    // throwing and leave the object at the origin, not at {1, 1, 1}.
    GameResources::Transforms().Remove(handle);
    feature.Execute(game);
    EXPECT_NEAR(child.GetTransform().GetLocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(child.GetTransform().GetEulerAngles().y, 135.0f, 1e-3f) << "the parent's rotation added";
    EXPECT_TRUE(Platform::Approximately(gone.GetTransform().GetPosition(), {0, 0, 0}));
}

}  // namespace
