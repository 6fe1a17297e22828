/*
 * Checks the two debug passes, gizmos and the immediate-mode debug GUI, which call hooks on scene
 * behaviours and record what they draw. Drawer is the one behaviour under test and calls the
 * static Gizmos and DebugGui functions, which reach a recorder only while a pass runs. The first
 * test runs the gizmo pass directly, the second lets DebugPasses run both from the player loop.
 */
#include <gtest/gtest.h>

#include "platform/render/DebugGui.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {
namespace {

class Drawer : public Behaviour {
public:
    void OnDrawGizmos() override {
        Gizmos::SetColor(Color::Red());
        Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
        // Affects the shapes after it, not the line before. A centre at x = 1 becomes 1 * 2 + 10 =
        // 12.
        Gizmos::SetMatrix(Matrix4x4::TRS({10, 0, 0}, Quaternion::Identity(), {2, 2, 2}));
        Gizmos::DrawWireSphere({1, 0, 0}, 0.5f);
        Gizmos::DrawWireCube({0, 0, 0}, {1, 1, 1});
    }
    void OnGui() override {
        DebugGui::Label({0, 0, 100, 20}, "Frame");
        // The button is true only in a pass that answers a queued click on this text.
        if (DebugGui::Button({0, 20, 100, 20}, "Reset")) ++resets;
    }
    int resets = 0;
};

TEST(DebugPassTest, GizmoPassRecordsPrimitivesWithColourAndMatrix) {
    SceneManager scenes;
    scenes.CreateGameObject("A").AddComponent<Drawer>();
    GizmoRecorder recorder;
    RunGizmoPass(scenes, recorder);
    ASSERT_EQ(recorder.primitives.size(), 3u);
    EXPECT_EQ(recorder.primitives[0].color, Color::Red());
    EXPECT_EQ(recorder.primitives[0].b.x, 1.0f);
    // Through the matrix: the centre moves and scales, the radius does not.
    EXPECT_FLOAT_EQ(recorder.primitives[1].a.x, 12.0f);
    EXPECT_FLOAT_EQ(recorder.primitives[1].radius, 0.5f);
    EXPECT_EQ(recorder.Count(GizmoShape::WireCube), 1);
    // Outside the pass, calls are dropped; the next pass starts white with identity.
    Gizmos::DrawLine({}, {});
    RunGizmoPass(scenes, recorder);
    // Three again and not six or seven: a pass replaces the earlier recording, and the stray line
    // is not in it.
    EXPECT_EQ(recorder.primitives.size(), 3u);
    EXPECT_FLOAT_EQ(recorder.primitives[0].a.x, 0.0f);
}

TEST(DebugPassTest, DebugGuiRecordsCallsAndAnswersQueuedClicksInTheLoop) {
    SceneManager scenes;
    auto& drawer = scenes.CreateGameObject("A").AddComponent<Drawer>();
    GizmoRecorder gizmos;
    DebugGuiRecorder gui;
    PlayerLoop loop;
    // Constructing this object is what ties the passes to the loop; nothing else is called on it.
    DebugPasses passes(loop, scenes, &gizmos, &gui);
    loop.RunFrame();
    ASSERT_EQ(gui.calls.size(), 2u);
    EXPECT_EQ(gui.calls[0].text, "Frame");
    EXPECT_EQ(drawer.resets, 0);
    gui.QueueClick("Reset");
    // Two frames follow one queued click, so a click that was not used up would count twice.
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_EQ(drawer.resets, 1);
    EXPECT_EQ(gizmos.primitives.size(), 3u);
    EXPECT_FALSE(DebugGui::Button({}, "Reset"));
}

}  // namespace
}  // namespace Platform::Render
