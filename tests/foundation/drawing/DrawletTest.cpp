/*
 * Checks debug drawing by recording primitives instead of rendering them. Static Drawlet calls
 * emit their shapes at once, while the builder functions store instructions in a drawer, which
 * emits them on Draw and drops old ones when it is given a lifetime. Recorder, colour and matrix
 * are global, so the fixture sets them up for each test. The last test covers a helper that
 * follows the camera through a static subscription.
 */
#include <gtest/gtest.h>

#include "foundation/drawing/Drawlet.hpp"
#include "foundation/drawing/ScreenSpaceGizmoHelper.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Extensions::Graffen {
namespace {

using Platform::Render::GizmoRecorder;
using Platform::Render::GizmoShape;
namespace Gizmos = Platform::Render::Gizmos;
namespace Ext = DrawletDrawerExtensions;

// Compares with a tolerance because the sines and cosines in these tests leave rounding errors.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class DrawletTest : public ::testing::Test {
protected:
    DrawletTest() {
        Gizmos::SetRecorder(&recorder);
        Gizmos::SetColor(Color::White());
        Gizmos::SetMatrix(Platform::Matrix4x4::Identity());
    }
    ~DrawletTest() override {
        // The recorder is a member about to be destroyed, so the global pointer to it has to go
        // first.
        Gizmos::SetRecorder(nullptr);
        drawer.Clear();
    }
    const std::vector<Platform::Render::GizmoPrimitive>& Lines() { return recorder.primitives; }
    GizmoRecorder recorder;
    DrawletDrawer drawer;
};

TEST_F(DrawletTest, ArrowDrawsTheLineAndTwoHeadStrokesBackFromTheTip) {
    Drawlet::Arrow({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(Lines().size(), 3u);
    ExpectNear(Lines()[0].b, {0, 0, 1});
    // Strokes of length 0.2, 20 degrees either side of the line, pointing back.
    const float s = 0.2f * std::sin(20 * Platform::Mathf::Deg2Rad);
    const float c = 0.2f * std::cos(20 * Platform::Mathf::Deg2Rad);
    // s is about 0.068 and c about 0.188, so both strokes run from the tip to z of about 0.812,
    // one on each side of the shaft.
    ExpectNear(Lines()[1].a, {0, 0, 1});
    ExpectNear(Lines()[1].b, {-s, 0, 1 - c});
    ExpectNear(Lines()[2].b, {s, 0, 1 - c});
}

TEST_F(DrawletTest, ArrowWithEqualEndsDrawsOnlyTheZeroLine) {
    Drawlet::Arrow({1, 2, 3}, {1, 2, 3});
    // Equal ends give no direction, so no head can be placed.
    ASSERT_EQ(Lines().size(), 1u);
    ExpectNear(Lines()[0].a, Lines()[0].b);
}

TEST_F(DrawletTest, DefaultCircleDraws41LinesClosingAtAngleZero) {
    Drawlet::Circle({1, 0, 1}, 2);
    ASSERT_EQ(Lines().size(), 41u);
    ExpectNear(Lines()[0].a, Lines()[0].b);
    ExpectNear(Lines()[0].a, {1, 0, 3});
    ExpectNear(Lines()[10].b, {3, 0, 1});  // a quarter turn reaches +x
    ExpectNear(Lines().back().b, {1, 0, 3});
}

TEST_F(DrawletTest, CircleFrom350To10DegreesDrawsTheShortArc) {
    const float d = Platform::Mathf::Deg2Rad;
    // The start is taken as -10 degrees, not as 350. With two steps the lines end at -10, 0 and 10
    // degrees, the first without length.
    Drawlet::Circle({0, 0, 0}, 1, 350 * d, 10 * d, 2);
    ASSERT_EQ(Lines().size(), 3u);
    ExpectNear(Lines()[0].a, {std::sin(-10 * d), 0, std::cos(-10 * d)});
    ExpectNear(Lines()[1].b, {0, 0, 1});
    ExpectNear(Lines()[2].b, {std::sin(10 * d), 0, std::cos(10 * d)});
    // A negative step count draws nothing, so the total stays at 3.
    Drawlet::Circle({0, 0, 0}, 1, 0, 1, -1);
    EXPECT_EQ(Lines().size(), 3u);
    // Zero steps: one zero-length line at the start point, not a line at a 0/0 angle.
    Drawlet::Circle({0, 0, 0}, 1, 0, 1, 0);
    ASSERT_EQ(Lines().size(), 4u);
    ExpectNear(Lines()[3].a, {0, 0, 1});
    ExpectNear(Lines()[3].b, {0, 0, 1});
}

TEST_F(DrawletTest, ArcBuilderTakesDegreesAndDrawsAQuarterFromZToX) {
    Ext::Arc(drawer, {0, 0, 0}, 1, 0, 90);
    // The instruction keeps its end angle in B.z, already converted to radians: 90 degrees become
    // about 1.5708.
    EXPECT_NEAR(drawer.Instructions[0]->B.z, Platform::Mathf::PI / 2, 1e-5f);
    drawer.Draw();
    ASSERT_EQ(Lines().size(), 41u);
    // Angle 0 points along +z and grows towards +x.
    ExpectNear(Lines().front().a, {0, 0, 1});
    ExpectNear(Lines().back().b, {1, 0, 0});
}

TEST_F(DrawletTest, BuildersRecordTypesAndColoursAndDrawTheirPrimitives) {
    const Color red = Color::Red();
    Ext::Line(drawer, {0, 0, 0}, {1, 0, 0}, red);
    Ext::WireCube(drawer, {0, 0, 0}, 2.0f);
    Ext::WireCube(drawer, {0, 0, 0}, Vector3{1, 2, 3});
    Ext::WireSphere(drawer, {0, 0, 0}, 3);
    Ext::Sphere(drawer, {0, 0, 0}, 4, red);
    Ext::Label(drawer, {0, 0, 0}, "hi");
    // The single size 2 also reaches the y extent.
    EXPECT_EQ(drawer.Instructions[1]->B.y, 2.0f);
    EXPECT_EQ(drawer.Instructions[5]->Text, "hi");
    // No colour was passed for this cube, so it is white.
    EXPECT_EQ(drawer.Instructions[2]->Color, Color::White());
    drawer.Draw();
    ASSERT_EQ(Lines().size(), 5u);  // the label draws nothing
    EXPECT_EQ(Lines()[0].color, red);
    EXPECT_EQ(Lines()[1].shape, GizmoShape::WireCube);
    EXPECT_EQ(Lines()[3].radius, 3.0f);
    EXPECT_EQ(Lines()[4].shape, GizmoShape::Sphere);
    EXPECT_EQ(Lines()[4].color, red);
    // Draw without a lifetime keeps the instructions, so the same drawer can draw them again.
    EXPECT_EQ(drawer.Instructions.size(), 6u);
}

TEST_F(DrawletTest, RectInstructionFailsAfterTheOnesBeforeItAreDrawn) {
    Ext::Line(drawer, {0, 0, 0}, {1, 0, 0});
    auto rect = std::make_shared<DrawletInstruction>();
    rect->Type = EDrawletPrimitive::Rect;
    drawer.Add(rect);
    EXPECT_THROW(drawer.Draw(), ArgumentOutOfRangeException);
    // Instructions run in order and nothing is rolled back: the line was already recorded when
    // Rect threw.
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(DrawletTest, LifetimeDropsExpiredInstructionsAndAddTimeExtendsThem) {
    // Each frame advances the time by half a second, so the three frames below reach 1.5.
    Platform::PlayerLoop loop(0.5f);
    Ext::Line(drawer, {}, {1, 0, 0});                    // made at 0
    Ext::Line(drawer, {}, {2, 0, 0});                    // made at 0
    Ext::Arrow(drawer, {}, {3, 0, 0}, Color::Red(), 2);  // lives until 3
    loop.RunFrames(2);                                   // now 1
    Ext::Line(drawer, {}, {4, 0, 0});                    // made at 1
    loop.RunFrame();                                     // now 1.5
    // At 1.5 with a lifetime of 1, the first two lines are too old. The arrow was given 2 more
    // seconds, and the last line is only 0.5 old, so both stay.
    drawer.Draw(1.0f);
    ASSERT_EQ(drawer.Instructions.size(), 2u);  // both 1.5 s old ones removed in one pass
    EXPECT_EQ(drawer.Instructions[0]->Type, EDrawletPrimitive::Arrow);
    EXPECT_EQ(drawer.Instructions[1]->B.x, 4.0f);
    EXPECT_EQ(Lines().size(), 4u);  // arrow (3 lines) and the young line
}

TEST_F(DrawletTest, LabelsButtonsAndHandlesDrawNothing) {
    Drawlet::Label({}, "a");
    Drawlet::LabelAsButton({}, "a");
    Drawlet::LabelAsTextArea({}, "a");
    EXPECT_FALSE(Drawlet::Button({}, "a"));
    Vector3 moved{1, 1, 1};
    EXPECT_FALSE(Drawlet::PositionHandle({5, 5, 5}, moved));
    // The output is set to zero although the call returns false; it keeps neither its old 1s nor
    // the 5s passed in.
    ExpectNear(moved, {0, 0, 0});
    EXPECT_TRUE(Lines().empty());
}

TEST(ScreenSpaceGizmoHelperTest, ZeroBeforeAnyUpdateThenFollowsTheCamera) {
    Platform::SceneManager scenes;
    auto& rig = scenes.CreateGameObject("Brain").AddComponent<Platform::Render::CameraRig>();
    const auto before = ScreenSpaceGizmoHelper::GetCameraMatrix();
    EXPECT_EQ(before, Platform::Matrix4x4{});
    // The test never subscribed by itself, yet the helper is subscribed by now, so an explicit
    // second subscription is refused.
    EXPECT_TRUE(ScreenSpaceGizmoHelper::IsSubscribed());
    EXPECT_THROW(ScreenSpaceGizmoHelper::SubscribeToCameraUpdate(), GizmoSubscriptionException);
    rig.GetOutputCamera().GetTransform().SetPosition({1, 2, 3});
    rig.ManualUpdate(0);
    // Five units in front of the camera, which looks along world +Z.
    ExpectNear(ScreenSpaceGizmoHelper::GetCameraMatrix().MultiplyPoint3x4({0, 0, 0}), {1, 2, 8});
    // An explicit offset replaces the default five units ahead: (1, 2, 3) plus (1, 0, 0) gives (2,
    // 2, 3).
    ExpectNear(ScreenSpaceGizmoHelper::GetCameraMatrix(Vector3{1, 0, 0}).MultiplyPoint3x4({0, 0, 0}), {2, 2, 3});
    // Ends the static subscription while the scene still exists. Doing it twice is refused, just
    // like subscribing twice.
    ScreenSpaceGizmoHelper::UnsubscribeToCameraUpdate();
    EXPECT_THROW(ScreenSpaceGizmoHelper::UnsubscribeToCameraUpdate(), GizmoSubscriptionException);
}

}  // namespace
}  // namespace Tolvar::Extensions::Graffen
