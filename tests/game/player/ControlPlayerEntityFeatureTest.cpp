// Player control: the joystick into the player's velocity (camera yaw, curve, speed, slowdown, release
// damping), the navigation agent's velocity and position, and the heading.
#include <gtest/gtest.h>

#include "app/input/InputComponents.hpp"
#include "game/player/ControlPlayerEntityFeature.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace {

using namespace Ecs::Game;
using Platform::Vector2;
using Platform::Vector3;

// Flat ground 16 x 16 cells around the origin, its surface at y = 0.
class Ground final : public Platform::Physics::ITerrain {
public:
    // The upper bounds are exclusive: cells -8 to 7 are solid, so the ground ends at x = 8, the
    // edge the last test walks up to.
    bool IsSolid(Platform::int3 c) const override { return c.y < 0 && c.x >= -8 && c.x < 8 && c.z >= -8 && c.z < 8; }
};

// Sets up one player entity and the feature that steers it. A test adds the joystick to the input
// world, holds or releases it, runs a frame and reads the velocity back from the entity. The
// player has no navigation agent here, so nothing but the feature acts on it.
class ControlTest : public PlayerTest::SheetFixture {
protected:
    ControlTest() {
        // Filled through a mutable pointer first, because the constants member gives read-only
        // access.
        auto settings = std::make_shared<GameConstants>();
        // On this curve the speed factor equals the stick's deflection, so the expected values can
        // be worked out by hand.
        settings->PlayerMovement.Joystick = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 1);
        constants = settings;
        // Full deflection gives 4 × 1 = 4, the speed the expected velocities build on.
        sheet->Characteristics.Array[static_cast<int>(ECharacteristic::Speed)] = 4.0;
        sheet->Characteristics.Array[static_cast<int>(ECharacteristic::SpeedMultiplier)] = 1.0;
        // Has to come after the constants are assigned, otherwise the feature would be handed an
        // empty pointer.
        feature = std::make_unique<ControlPlayerEntityFeature>(input, constants, sheet);
        camera = &scenes.CreateGameObject("Camera").AddComponent<Platform::Render::Camera>();
        // The feature takes the main camera from this shared slot, so each test puts its own
        // camera there.
        GameResources::Camera() = Platform::Weak<Platform::Render::Camera>::From(camera);
        player = game.Create(Position({0, 0, 0}), Velocity({0, 0, 0}), Angle(0.0f), StopState{}, ControlledByPlayer{});
    }
    // The feature looks for the tag Move. The stick starts released, with a timestamp of -1.
    Ecs::Entity AddStick() {
        return input->World.Create(Ecs::Input::Tag{"Move"}, Ecs::Input::Pressed{-1}, Ecs::Input::AxisVector{});
    }
    // A timestamp of 1 counts as held and -1 as released; the axis keeps its last value after a
    // release.
    void Hold(Ecs::Entity stick, Vector2 axis) {
        input->World.Get<Ecs::Input::Pressed>(stick).Timestamp = 1.0f;
        input->World.Get<Ecs::Input::AxisVector>(stick).Value = axis;
    }
    void Release(Ecs::Entity stick) { input->World.Get<Ecs::Input::Pressed>(stick).Timestamp = -1.0f; }
    Vector3 VelocityOf() { return game.Get<Velocity>(player).Vector; }
    // The camera also looks down by 30 degrees, so the tests show that its tilt neither shortens
    // the velocity nor gives it a vertical part.
    void SetYaw(float yaw) { camera->GetTransform().SetRotation(Platform::Quaternion::Euler(30, yaw, 0)); }

    std::shared_ptr<Ecs::Input::InputContext> input = std::make_shared<Ecs::Input::InputContext>();
    std::shared_ptr<const GameConstants> constants;
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    std::unique_ptr<ControlPlayerEntityFeature> feature;
    Platform::SceneManager scenes;
    Platform::Render::Camera* camera = nullptr;
    Ecs::Entity player;
};

// One steering row: the camera yaw, the stick and the stop state going in, and the velocity
// expected after a single frame.
struct SteeringCase {
    const char* Name;
    float Yaw;
    Vector2 Axis;
    EStopState Stop;
    Vector3 Expected;
};

void PrintTo(const SteeringCase& c, std::ostream* os) { *os << c.Name; }

// Joins the control fixture with the table's parameter, so each row gets a fresh player and
// feature.
class SteeringTest : public ControlTest, public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(SteeringTest, TheHeldJoystickSetsTheVelocity) {
    const SteeringCase& c = GetParam();
    const Ecs::Entity stick = AddStick();
    SetYaw(c.Yaw);
    game.Get<StopState>(player).Value = c.Stop;
    // A starting velocity unlike any expected one shows that a held stick replaces all three parts
    // instead of blending with them.
    game.Get<Velocity>(player).Vector = {9, 9, 9};
    Hold(stick, c.Axis);
    feature->Execute(game);
    EXPECT_TRUE(Platform::Approximately(VelocityOf(), c.Expected))
        << VelocityOf().x << " " << VelocityOf().y << " " << VelocityOf().z;
}

// HalfDeflection: the stick (0.3, 0.4) is 0.5 long, so the speed is 4 × 0.5 = 2 along (0.6, 0.8),
// which gives (1.2, 0, 1.6). Either stop state halves the full 4 to 2. With a yaw of 90, forward
// turns from +z to +x and right from +x to -z.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteeringTest,
    ::testing::Values(SteeringCase{"Forward", 0, {0, 1}, EStopState::None, {0, 0, 4}},
                      SteeringCase{"ForwardWhileMining", 0, {0, 1}, EStopState::ByAnimation, {0, 0, 2}},
                      SteeringCase{"ForwardHeldByAnAbility", 0, {0, 1}, EStopState::ByAbility, {0, 0, 2}},
                      SteeringCase{"ForwardWithTheCameraTurned", 90, {0, 1}, EStopState::None, {4, 0, 0}},
                      SteeringCase{"RightWithTheCameraTurned", 90, {1, 0}, EStopState::None, {0, 0, -4}},
                      // Half way on the linear curve: half the speed, in the stick's direction.
                      SteeringCase{"HalfDeflection", 0, {0.3f, 0.4f}, EStopState::None, {1.2f, 0, 1.6f}},
                      // Below 0.01 the player stops at once, no halving.
                      SteeringCase{"InsideTheDeadZone", 0, {0.005f, 0}, EStopState::None, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ControlTest, ReleasedTheVelocityHalvesEveryFrame) {
    const Ecs::Entity stick = AddStick();
    SetYaw(90);
    Hold(stick, {0, 1});
    // One held frame gives (4, 0, 0). After that each frame halves it to 2, 1 and 0.5, regardless
    // of how long a frame lasts.
    feature->Execute(game);
    Release(stick);
    const Vector3 expected[] = {{2, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}};
    for (const Vector3& e : expected) {
        feature->Execute(game);
        EXPECT_TRUE(Platform::Approximately(VelocityOf(), e));
    }
}

TEST_F(ControlTest, WithoutTheMoveJoystickOrForADeadPlayerNothingChanges) {
    game.Get<Velocity>(player).Vector = {1, 0, 0};
    // A missing joystick is not the same as a released one: the damping needs a stick too.
    feature->Execute(game);
    EXPECT_TRUE(Platform::Approximately(VelocityOf(), {1, 0, 0})) << "no joystick: no halving either";

    const Ecs::Entity stick = AddStick();
    Hold(stick, {0, 1});
    // Steering would give (0, 0, 4), so the unchanged velocity shows that a dead player is passed
    // over.
    game.Add(player, Dead{});
    feature->Execute(game);
    EXPECT_TRUE(Platform::Approximately(VelocityOf(), {1, 0, 0}));
}

TEST_F(ControlTest, AGoneNavigationAgentLeavesThePositionAlone) {
    Platform::GameObject& object = scenes.CreateGameObject("Player");
    auto& agent = object.AddComponent<Platform::Nav::NavMeshAgent>();
    game.Add(player, NavAgent{Platform::Weak<Platform::Nav::NavMeshAgent>::From(&agent)});
    game.Get<Position>(player).Vector = {3, 0, 3};
    // The component stays on the player while its weak reference goes empty, and the feature has
    // to notice that before it copies a position from the agent.
    scenes.Destroy(object);
    const Ecs::Entity stick = AddStick();
    Hold(stick, {0, 1});
    feature->Execute(game);
    EXPECT_TRUE(Platform::Approximately(game.Get<Position>(player).Vector, {3, 0, 3}));
    EXPECT_TRUE(Platform::Approximately(VelocityOf(), {0, 0, 4})) << "still steered";
}

TEST_F(ControlTest, WithoutAMainCameraTheSteeringFails) {
    const Ecs::Entity stick = AddStick();
    Hold(stick, {0, 1});
    // The steering needs the camera's yaw, and a missing camera raises an error instead of
    // counting as a yaw of 0.
    GameResources::Camera() = {};
    EXPECT_THROW(feature->Execute(game), Platform::MissingReferenceError);
}

// Adds a real navigation mesh and agent, so that the feature and the agent's own movement can be
// tested together.
class AgentTest : public ControlTest {
protected:
    AgentTest() {
        Platform::Nav::NavSettings settings;
        // The bounds reach to 16 on each side, well beyond the ground, so it is the ground's edge
        // at 8 that stops the agent.
        settings.worldMin = {-16, -4, -16};
        settings.worldMax = {16, 8, 16};
        mesh = std::make_unique<Platform::Nav::NavMesh>(ground, settings);
        // The mesh has to be built before the agent can be put on it by the Warp below.
        mesh->RebuildAll();
        mesh->BuildNow();
        Platform::GameObject& object = scenes.CreateGameObject("Player");
        agent = &object.AddComponent<Platform::Nav::NavMeshAgent>();
        // GoogleTest's fatal ASSERT macros cannot be used in a constructor, hence EXPECT.
        EXPECT_TRUE(agent->Warp({0, 0, 0}));
        game.Add(player, NavAgent{Platform::Weak<Platform::Nav::NavMeshAgent>::From(agent)});
    }
    // One frame: the feature, then the agents' step.
    void Frame() {
        // The feature runs first, so the velocity it gives the agent is used by the step of the
        // same frame.
        feature->Execute(game);
        mesh->Update(1.0f / 60.0f);
    }

    // Declared before the mesh, which is built from it, and therefore destroyed after it.
    Ground ground;
    std::unique_ptr<Platform::Nav::NavMesh> mesh;
    Platform::Nav::NavMeshAgent* agent = nullptr;
};

TEST_F(AgentTest, TheAgentAveragesTheVelocityCarriesThePlayerAndStopsAtTheEdge) {
    const Ecs::Entity stick = AddStick();
    SetYaw(90);
    Hold(stick, {0, 1});
    Frame();
    // The agent starts at rest and the wish is 4, so the mean is (0 + 4) / 2 = 2. The next frame
    // gives (2 + 4) / 2 = 3.
    EXPECT_TRUE(Platform::Approximately(agent->velocity, {2, 0, 0})) << "the mean of the agent's and the wished";
    const float first = game.Get<Angle>(player).Value;
    // A third of 90 is about 30, and the bounds of 10 and 45 leave room around it.
    EXPECT_GT(first, 10.0f);
    EXPECT_LT(first, 45.0f) << "a third of the way towards 90";
    Frame();
    EXPECT_TRUE(Platform::Approximately(agent->velocity, {3, 0, 0}));
    EXPECT_GT(game.Get<Angle>(player).Value, first);
    // 300 frames are 5 s, enough for about 20 units at speed 4, so the player surely reaches the
    // edge at 8.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_NEAR(game.Get<Angle>(player).Value, 90.0f, 0.1f);
    const Vector3 at = game.Get<Position>(player).Vector;
    // The agent leads and the player follows: its position is the agent's, which the edge limits.
    EXPECT_TRUE(Platform::Approximately(at, agent->GetNextPosition()));
    // The walkable area ends at the ground's edge less the agent's radius.
    EXPECT_GT(at.x, 7.0f);
    EXPECT_LT(at.x, 8.0f);
    EXPECT_NEAR(at.z, 0.0f, 0.01f);

    // Released: the velocity fades and the heading stays once the agent is slow.
    Release(stick);
    // Turning the camera back would pull the heading towards 0 if it still followed the stick.
    SetYaw(0);
    for (int i = 0; i < 20; ++i) Frame();
    // A squared length below 0.01 means a speed below 0.1.
    EXPECT_LT(agent->velocity.SqrMagnitude(), 0.01f);
    EXPECT_NEAR(game.Get<Angle>(player).Value, 90.0f, 0.1f);
}

}  // namespace
