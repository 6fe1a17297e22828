// Stick figures and the game world's gizmo drawings, read back from the gizmo recorder.
#include <gtest/gtest.h>

#include "debug/gizmos/GizmoFeature.hpp"
#include "debug/gizmos/HumanGizmos.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameRecords.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/SceneManager.hpp"

namespace {

using namespace Tolvar::Extensions::HumanGizmos;
using Platform::Color;
using Platform::Vector3;
using Platform::Render::GizmoPrimitive;
using Platform::Render::GizmoRecorder;
using Platform::Render::GizmoShape;
namespace Gizmos = Platform::Render::Gizmos;

// Compares component by component, so a failure names the axis that is off. The tolerance is
// absolute, and the default leaves room for float rounding in the matrix products.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// GoogleTest builds a new fixture object for each test, so a test starts with its own recorder and
// scene. The members are constructed before the constructor body runs, so the address handed to
// SetRecorder is already valid.
class RecordingTest : public ::testing::Test {
protected:
    RecordingTest() { Gizmos::SetRecorder(&recorder); }
    ~RecordingTest() override {
        // The recorder pointer and the colour are global and outlive the fixture. Without this
        // reset a later drawing call would reach a destroyed recorder, and a colour set here would
        // leak into the next test.
        Gizmos::SetRecorder(nullptr);
        Gizmos::SetColor(Color::White());
    }
    // Keeps the order of recording, so an index into the result counts the drawn primitives of
    // that shape.
    std::vector<GizmoPrimitive> Of(GizmoShape shape) const {
        std::vector<GizmoPrimitive> out;
        for (const auto& p : recorder.primitives)
            if (p.shape == shape) out.push_back(p);
        return out;
    }
    GizmoRecorder recorder;
    Platform::SceneManager scenes;
};

using HumanGizmoTest = RecordingTest;

// Line i of the recording is bone i of the pose, which lets the checks below address single bones:
// 21 lines for 42 stored points.
TEST_F(HumanGizmoTest, TPoseAtTheOriginDrawsTheArmAlongShoulderHeight) {
    Platform::GameObject& target = scenes.CreateGameObject("Figure");
    Gizmos::SetColor({0, 0, 1, 1});
    HumanGizmo::DrawTPoseAt(target.GetTransform());
    const auto lines = Of(GizmoShape::Line);
    ASSERT_EQ(lines.size(), 21u);
    // Bones 12 to 14: collar to shoulder, elbow, hand of side A.
    ExpectNear(lines[12].a, {-0.034f, 1.282f, 0.013f});
    ExpectNear(lines[14].b, {-0.673f, 1.282f, 0.014f});
    // The arm is level in this pose, so the three bones start at the height of the collar.
    for (int bone = 12; bone <= 14; ++bone) EXPECT_NEAR(lines[static_cast<std::size_t>(bone)].a.y, 1.282f, 1e-4f);
    // Side B mirrors side A.
    ExpectNear(lines[20].b, {0.673f, 1.282f, 0.014f});
    const auto spheres = Of(GizmoShape::WireSphere);
    ASSERT_EQ(spheres.size(), 1u);
    ExpectNear(spheres[0].a, {0, 1.493f, 0.001f});
    EXPECT_FLOAT_EQ(spheres[0].radius, 0.175f);
    for (const auto& p : recorder.primitives) EXPECT_EQ(p.color, (Color{0, 0, 1, 1}));
}

TEST_F(HumanGizmoTest, TheMatrixScalesBonesButNotTheHead) {
    Platform::GameObject& target = scenes.CreateGameObject("Giant");
    target.GetTransform().SetPosition({10, 0, 0});
    target.GetTransform().SetLocalScale({2, 2, 2});
    HumanGizmo::DrawStayAt(target.GetTransform());
    const auto spheres = Of(GizmoShape::WireSphere);
    ASSERT_EQ(spheres.size(), 1u);
    ExpectNear(spheres[0].a, {10 - 0.016f, 2 * 1.466f, 2 * 0.012f});
    EXPECT_FLOAT_EQ(spheres[0].radius, 0.175f);
    ExpectNear(Of(GizmoShape::Line)[0].a, {10 - 0.012f, 2 * 0.848f, 2 * 0.026f});
}

// A pose is a flat list of points in which bone i runs from index 2i to 2i + 1. Three chains leave
// the hips at bones 0, 4 and 8. The third ends with bone 10, where both arms and the chain to the
// head begin.
TEST(HumanSnapshotsTest, EveryPoseChainsItsBonesAndEndsInItsHead) {
    struct Case {
        const char* Name;
        const HumanSnapshot& Snapshot;
        Vector3 Hips;
        Vector3 Head;
    };
    const Case cases[] = {
        {"Pose", HumanSnapshots::Pose(), {0, 0.864f, 0}, {0, 1.493f, 0.001f}},
        {"Staying", HumanSnapshots::Staying(), {-0.006f, 0.848f, 0.026f}, {-0.008f, 1.466f, 0.012f}},
        {"Act", HumanSnapshots::Act(), {-0.04f, 0.816f, -0.177f}, {-0.067f, 1.415f, -0.053f}},
        {"PickingUpFromFloor", HumanSnapshots::PickingUpFromFloor(), {-0.049f, 0.439f, -0.133f}, {0.08f, 0.818f, 0.3f}},
        {"Sleeping", HumanSnapshots::Sleeping(), {-0.249f, 0.101f, -0.248f}, {-0.427f, 0.247f, 0.333f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto& pose = c.Snapshot.Pose;
        // A wrong size must stop the test here, because the lambdas below index up to 41 without a
        // check.
        ASSERT_EQ(pose.size(), 42u);
        auto start = [&](int bone) { return pose[static_cast<std::size_t>(bone * 2)]; };
        auto end = [&](int bone) { return pose[static_cast<std::size_t>(bone * 2 + 1)]; };
        for (int bone : {0, 4, 8}) EXPECT_EQ(start(bone), c.Hips);
        for (int bone : {11, 15, 17}) EXPECT_EQ(start(bone), end(10));
        for (int bone = 1; bone < 21; ++bone) {
            // These five bones open a new chain and were checked above, so they need not start
            // where the bone before them ends.
            if (bone == 4 || bone == 8 || bone == 11 || bone == 15 || bone == 17) continue;
            EXPECT_EQ(start(bone), end(bone - 1)) << bone;
        }
        EXPECT_EQ(end(16), c.Snapshot.Head);
        EXPECT_EQ(c.Snapshot.Head, c.Head);
    }
    // Index 29 is the end of bone 14 and index 41 the end of bone 20, which are the two hands.
    EXPECT_EQ(HumanSnapshots::Staying().Pose[29], (Vector3{-0.315f, 0.781f, -0.001f}));
    EXPECT_EQ(HumanSnapshots::Staying().Pose[41], (Vector3{0.309f, 0.806f, -0.066f}));
}

TEST_F(HumanGizmoTest, HandlesDrawNothing) {
    Platform::GameObject& target = scenes.CreateGameObject("Figure");
    HumanHandles::DrawAct(target.GetTransform());
    HumanHandles::DrawSleeping({1, 2, 3}, Platform::Quaternion::Identity());
    EXPECT_TRUE(recorder.primitives.empty());
    // A yaw of 90 degrees turns (0, 0, 1) into (1, 0, 0), and adding the position (1, 2, 3) gives
    // (2, 2, 3).
    const Platform::Matrix4x4 m = HumanHandles::GetMatrix({1, 2, 3}, Platform::Quaternion::Euler({0, 90, 0}));
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {2, 2, 3});
}

class GizmoFeatureTest : public RecordingTest {
protected:
    GizmoFeatureTest() : context({}) {
        Platform::GameObject& o = scenes.CreateGameObject("Camera");
        o.GetTransform().SetPosition({3, 5, 4});
        // The camera hangs 5 above the ground and looks straight down. With a vertical field of
        // view of 90 degrees it covers 2 * 5 * tan(45) = 10 units in depth, and the 20 by 10 pixel
        // size doubles that to 20 in width.
        o.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &o.AddComponent<Platform::Render::Camera>();
        camera->fieldOfView = 90.0f;
        camera->pixelSize = {20, 10};
        feature = std::make_unique<Ecs::Game::GizmoFeature>(std::make_shared<Tolvar::Cameras::CameraGeometry>(camera),
                                                            context);
    }
    Ecs::World& World() { return context.World; }
    // Declared before the feature that is built on it, so it is destroyed after the feature.
    Ecs::Game::GameContext context;
    Platform::Render::Camera* camera = nullptr;
    std::unique_ptr<Ecs::Game::GizmoFeature> feature;
};

TEST_F(GizmoFeatureTest, WithoutAPlayerNothingIsDrawnAndTheColourStaysBlack) {
    feature->DrawGizmos();
    EXPECT_TRUE(recorder.primitives.empty());
    // The call changes the global colour even with no player to draw. Opaque black is left behind,
    // so the white lines of the second call get their colour within that call.
    EXPECT_EQ(Gizmos::GetColor(), (Color{0, 0, 0, 1}));

    World().Create(Ecs::Game::ControlledByPlayer{}, Ecs::Game::Position({1, 0, 2}));
    feature->DrawGizmos();
    const auto lines = Of(GizmoShape::Line);
    ASSERT_EQ(lines.size(), 41u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.color, Color::White());
        // Each segment starts 6 units from the player's position, so the 41 lines trace a circle
        // of that radius around it.
        EXPECT_NEAR((line.a - Vector3{1, 0, 2}).Magnitude(), 6.0f, 1e-4f);
    }
}

TEST_F(GizmoFeatureTest, TemplatesGetCubesAndSpawnersCirclesWhateverTheirShape) {
    World().Create(Ecs::Game::Position({4, 0, 4}), Ecs::Game::Prefab("Tree"));
    // A prefab without a position gets no cube, which is why two prefabs lead to one cube.
    World().Create(Ecs::Game::Prefab("Rock"));
    // The rectangular shape is there to show that it has no effect: the spawner is still drawn as
    // a circle with the 3 units of its Radius.
    World().Create(Ecs::Game::Position({0, 1, 0}), Ecs::Game::Radius(3), Ecs::Game::Spawner{},
                   Ecs::Game::Shape(Ecs::Game::EShape::Rect, false));

    feature->DrawPrefabQuery(World());
    const auto cubes = Of(GizmoShape::WireCube);
    ASSERT_EQ(cubes.size(), 1u);
    EXPECT_EQ(cubes[0].a, (Vector3{4, 0, 4}));
    EXPECT_EQ(cubes[0].b, Vector3::One());
    EXPECT_EQ(cubes[0].color, (Color{0, 1, 0, 1}));

    feature->DrawSpawnerQuery(World());
    const auto lines = Of(GizmoShape::Line);
    ASSERT_EQ(lines.size(), 41u);
    for (const auto& line : lines) {
        EXPECT_NEAR((line.b - Vector3{0, 1, 0}).Magnitude(), 3.0f, 1e-4f);
        EXPECT_EQ(line.color, (Color{0, 1, 0, 1}));
    }
}

TEST_F(GizmoFeatureTest, CameraFootprintIsDrawnAtItsSizeAndFiveLarger) {
    // A colour that the feature would not pick itself shows that the boxes are drawn in the
    // caller's colour.
    Gizmos::SetColor({0.2f, 0.3f, 0.4f, 1});
    feature->DrawCameraFrustumIntersection();
    const auto cubes = Of(GizmoShape::WireCube);
    ASSERT_EQ(cubes.size(), 2u);
    // The box reaches from the camera's height of 5 down to 0, so its centre lies at 2.5. The
    // second box keeps that centre and adds 5 to each side: 20, 5, 10 becomes 25, 10, 15.
    ExpectNear(cubes[0].a, {3, 2.5f, 4}, 1e-3f);
    ExpectNear(cubes[0].b, {20, 5, 10}, 1e-3f);
    ExpectNear(cubes[1].a, {3, 2.5f, 4}, 1e-3f);
    ExpectNear(cubes[1].b, {25, 10, 15}, 1e-3f);
    for (const auto& cube : cubes) EXPECT_EQ(cube.color, (Color{0.2f, 0.3f, 0.4f, 1}));
}

}  // namespace
