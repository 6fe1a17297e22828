// The fly camera, the mesh converter view and the grid walk gizmo.
#include <gtest/gtest.h>

#include "platform/core/Input.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "voxels/tools/FlyCameraBehaviour.hpp"
#include "voxels/tools/MeshConverterBehaviour.hpp"
#include "voxels/tools/VoxelRaycastBehaviour.hpp"

using namespace Voxels;
using Platform::InputState;
using Platform::KeyCode;
using Platform::Vector3;

namespace {

// Puts one fly camera in a scene of its own and steps it by hand, so time passes solely through
// the seconds given to Step. Keys, buttons and the pointer live in the shared InputState, which is
// reset on both sides of a test so that a key still held in one cannot steer the camera in the
// next.
struct FlyRig : ::testing::Test {
    FlyRig() {
        InputState::Current().Reset();
        Camera = &Scenes.CreateGameObject("Camera").AddComponent<FlyCameraBehaviour>();
    }
    ~FlyRig() override { InputState::Current().Reset(); }
    // Clears the velocity first, so results of successive calls can be compared although the
    // camera has moved meanwhile. The keys are let go before returning and leave nothing held for
    // the next call.
    Vector3 AfterOneStep(std::initializer_list<KeyCode> keys) {
        Camera->_velocity = {};
        for (KeyCode key : keys) InputState::Current().SetKey(key, true);
        Camera->Step(0.1f);
        for (KeyCode key : keys) InputState::Current().SetKey(key, false);
        return Camera->_velocity;
    }
    Platform::SceneManager Scenes;
    FlyCameraBehaviour* Camera = nullptr;
};

}  // namespace

TEST_F(FlyRig, DirectionsAreNormalisedBeforeTheyAccelerateAndOpposedKeysCancel) {
    FlyCameraBehaviour::SetFocused(true);
    // From rest, 50 x 0.1 gives a speed of 5 and the damping factor of 0.5 leaves 2.5. Damping
    // before accelerating would leave 5, so this figure also pins the order.
    const float w = AfterOneStep({KeyCode::W}).Magnitude();
    EXPECT_NEAR(w, 50.0f * 0.1f * (1.0f - 0.5f), 1e-4f) << "accelerated, then damped by 5 x 0.1";
    // Two unit directions added without normalising would give 2.5 x 1.414, about 3.54, and flying
    // diagonally would be faster.
    EXPECT_NEAR(AfterOneStep({KeyCode::W, KeyCode::D}).Magnitude(), w, 1e-4f);
    EXPECT_EQ(AfterOneStep({KeyCode::W, KeyCode::S}), Vector3::Zero());
    EXPECT_NEAR(AfterOneStep({KeyCode::W, KeyCode::LeftShift}).Magnitude(), 4.0f * w, 1e-3f);
}

TEST_F(FlyRig, WithoutKeysTheCameraGlidesAndStopsAtOnceAfterALongFrame) {
    Camera->_velocity = {10, 0, 0};
    // Damping comes before the move: 10 falls to 5, and 5 x 0.1 moves the camera by 0.5. Moving
    // first would put it at 1.
    Camera->Step(0.1f);
    EXPECT_NEAR(Camera->_velocity.x, 5.0f, 1e-5f);
    EXPECT_NEAR(Camera->GetTransform().GetPosition().x, 0.5f, 1e-5f);
    // While the pointer is free no key is read.
    InputState::Current().SetKey(KeyCode::W, true);
    // 5 x 0.2 is 1, so this step takes the whole velocity away. W is down and would show in the
    // result if it were read.
    Camera->Step(0.2f);
    EXPECT_EQ(Camera->_velocity, Vector3::Zero());
    EXPECT_FALSE(FlyCameraBehaviour::Focused());
    InputState::Current().SetMouseButton(Platform::MouseButton::Left, true);
    // A step of no length still handles the capture, so focus is tested without moving the camera.
    Camera->Step(0.0f);
    EXPECT_TRUE(FlyCameraBehaviour::Focused()) << "the primary button captures the pointer";
    InputState::Current().BeginFrame();
    InputState::Current().SetKey(KeyCode::Escape, true);
    // The left button is still down here, and Escape has to free the pointer all the same.
    Camera->Step(0.0f);
    EXPECT_FALSE(FlyCameraBehaviour::Focused());
}

TEST_F(FlyRig, TheMouseYawsAboutTheWorldsUpAndPitchesAboutTheCamerasRight) {
    FlyCameraBehaviour::SetFocused(true);
    // Gives the movement a known origin, so the next position is a shift of exactly 900 to the
    // right.
    InputState::Current().SetMousePosition({0, 0});
    InputState::Current().SetMousePosition({900, 0});  // "Mouse X" 90
    Camera->Step(0.0f);
    EXPECT_NEAR(Camera->GetTransform().Forward().x, 1.0f, 1e-4f);
    // A new input frame, so the next movement counts from (900, 0) and the yaw of 90 is not
    // applied again.
    InputState::Current().BeginFrame();
    InputState::Current().SetMousePosition({900, 300});  // "Mouse Y" 30: looking up
    Camera->Step(0.0f);
    EXPECT_NEAR(Camera->GetTransform().Forward().y, 0.5f, 1e-4f);
    EXPECT_NEAR(Camera->GetTransform().Right().y, 0.0f, 1e-4f) << "no roll";
}

TEST(FlyCameraTest, SpeedControlStepsTheMultiplierNeverBelowOne) {
    struct Case {
        bool pressed, up, down;
        float expected;
    };
    // The cases start from a fresh camera at 1. In the last one up and down cancel; stepping down
    // first, held at 1, and then up would end at 1.5.
    const Case cases[] = {
        {true, false, true, 1.0f}, {true, true, false, 1.5f}, {false, true, false, 1.0f}, {true, true, true, 1.0f}};
    for (const Case& c : cases) {
        FlyCameraBehaviour camera;
        camera.DoSpeedControl(c.pressed, c.up, c.down);
        EXPECT_FLOAT_EQ(camera.Speed(), c.expected);
    }
}

TEST(MeshConverterTest, APositionSharedByFacesIsWeldedOnceWithItsNormalsSummed) {
    auto mesh = std::make_shared<Platform::Render::Mesh>();
    // Two faces of the cell meeting at the edge x = 0.5, y = 0.5: its two corners are shared.
    mesh->vertices = {{0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f},
                      {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, -0.5f}};
    // One triangle on the right face and two on the top. Vertices 1 and 6 share a position, as do
    // 2 and 5, so the 7 vertices weld to 5.
    mesh->SetTriangles({0, 1, 2, 3, 4, 5, 3, 5, 6});
    mesh->RecalculateNormals();
    Platform::SceneManager scenes;
    auto& view = scenes.CreateGameObject("View").AddComponent<MeshConverterBehaviour>();
    view._voxel = std::make_shared<MeshVoxelPrefab>("Corner", mesh);
    view._noTextureTinkering = true;
    view.Create();
    ASSERT_EQ(view._vertices.size(), 5u);
    size_t shared = 0;
    for (size_t i = 0; i < view._vertices.size(); ++i)
        if (view._verticeCount[i] == 2) {
            ++shared;
            // The count is of mesh vertices merged, not of triangles. At the shared corners (1, 0,
            // 0) + (0, 1, 0) stays (1, 1, 0), a sum that is not normalised until it is drawn.
            EXPECT_NEAR(view._normals[i].x, 1.0f, 1e-4f);
            EXPECT_NEAR(view._normals[i].y, 1.0f, 1e-4f) << "right plus up";
        }
    EXPECT_EQ(shared, 2u);
    // The first two components become percentages with two decimals; the other two do not appear.
    EXPECT_EQ(MeshConverterBehaviour::GetUv({0.125f, 0.5f, 0, 0}), "12.50:50.00");

    // Drawn where the object stands: each dot at its vertex moved by the object's position, once (the
    // window draws the recorded points as they are).
    const Vector3 at{12, 14, 10};
    view.GetTransform().SetPosition(at);
    Platform::Render::GizmoRecorder recorder;
    Platform::Render::RunGizmoPass(scenes, recorder);
    EXPECT_EQ(recorder.Count(Platform::Render::GizmoShape::Sphere), 5) << "a dot per welded vertex";
    EXPECT_EQ(recorder.Count(Platform::Render::GizmoShape::Line), 5) << "and its summed normal";
    // Separate counters, so dots and lines may be recorded interleaved or in two runs, as long as
    // both follow the order of the welded vertices.
    size_t dot = 0, line = 0;
    for (const auto& p : recorder.primitives) {
        if (p.shape == Platform::Render::GizmoShape::Sphere) {
            ASSERT_LT(dot, view._vertices.size());
            EXPECT_TRUE((p.a - (at + view._vertices[dot])).Magnitude() < 1e-5f) << "dot " << dot;
            ++dot;
        } else if (p.shape == Platform::Render::GizmoShape::Line) {
            ASSERT_LT(line, view._vertices.size());
            const Vector3 from = at + view._vertices[line];
            EXPECT_TRUE((p.a - from).Magnitude() < 1e-5f) << "line " << line;
            // For a line, b is the end point. Without normalising, the shared corners' lines would
            // be 0.28 long instead of 0.2.
            EXPECT_TRUE((p.b - (from + view._normals[line].Normalized() * 0.2f)).Magnitude() < 1e-5f)
                << "line " << line;
            ++line;
        }
    }
}

namespace {

// For a cube, b holds the size. The exact walk is looked up by edge 0.5 and the simple one by 0.9,
// which keeps other cubes out; the order of drawing is kept.
std::vector<Vector3> CubeCentres(const Platform::Render::GizmoRecorder& recorder, float edge) {
    std::vector<Vector3> centres;
    for (const auto& p : recorder.primitives)
        if (p.shape == Platform::Render::GizmoShape::Cube && p.b.x == edge) centres.push_back(p.a);
    return centres;
}

}  // namespace

TEST(GridWalkTest, TheExactWalkDrawsEveryCellCrossedAndTheSimpleOneSkipsTheStart) {
    Platform::SceneManager scenes;
    auto& walk = scenes.CreateGameObject("Walk").AddComponent<VoxelRaycastBehaviour>();
    Platform::Render::GizmoRecorder recorder;
    Platform::Render::Gizmos::SetRecorder(&recorder);
    // Cells are centred on whole numbers, as the world draws them; their faces lie half a cell off.
    walk.Raycast3D({0, 0, 0}, {1, 0, 0}, 3.0f);
    // The faces crossed lie at 0.5, 1.5 and 2.5. Cell 3, entered at 2.5, is not among the cubes
    // although the ray reaches 3.
    EXPECT_EQ(CubeCentres(recorder, 0.5f), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
    std::vector<float> crossings;
    for (const auto& p : recorder.primitives)
        if (p.shape == Platform::Render::GizmoShape::Sphere) crossings.push_back(p.a.x);
    EXPECT_EQ(crossings, (std::vector<float>{0.5f, 1.5f, 2.5f}));
    recorder.Clear();
    walk.Raycast({-0.2f, 0, 0}, {-1, 0, 0}, 3.0f);
    EXPECT_EQ(CubeCentres(recorder, 0.9f), (std::vector<Vector3>{{-1, 0, 0}, {-2, 0, 0}})) << "floor, not truncation";
    // The recorder is a local and the pointer to it is global, so it is detached before it goes
    // out of scope.
    Platform::Render::Gizmos::SetRecorder(nullptr);
}

TEST(GridWalkTest, SettingsAreKeptValidAndTheSamplingWalkCollectsEachCellOnce) {
    VoxelRaycastBehaviour walk;
    struct Case {
        std::pair<int, int> size;
        float angle;
        int step;
        std::pair<int, int> size2;
        float angle2;
        int step2;
    };
    // A size of 2 is replaced by 16 while 3 is kept, and -90 becomes 270 by adding a full turn.
    // The second case is valid and must pass through unchanged.
    const Case cases[] = {{{2, 2}, -90, 0, {16, 16}, 270, 1}, {{3, 3}, 45, 5, {3, 3}, 45, 5}};
    for (const Case& c : cases) {
        walk._size = c.size;
        walk._angle = c.angle;
        walk._step = c.step;
        walk.OnValidate();
        EXPECT_EQ(walk._size, c.size2);
        EXPECT_FLOAT_EQ(walk._angle, c.angle2);
        EXPECT_EQ(walk._step, c.step2);
    }
    walk._step = 10;
    walk._start = {3.1f, 3.1f};
    // Both ends lie in cell (3, 3) when rounded down; rounding to the nearest would put 3.8 in
    // cell 4. Several samples in one cell leave one entry.
    walk._end = {3.8f, 3.6f};
    walk.Raycast2DNaive();
    EXPECT_EQ(walk._positions, (std::vector<std::pair<int, int>>{{3, 3}}));
    walk._start = {0.1f, 0.2f};
    walk._end = {0.7f, 0.9f};
    walk.Raycast2DNaive();
    // This also shows that a walk drops the cells collected by the one before it, here (3, 3).
    EXPECT_TRUE(walk._positions.empty()) << "the start cell (0, 0) is never collected";
}
