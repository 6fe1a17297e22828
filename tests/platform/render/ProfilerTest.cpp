// The engine's own profiler counters: the loop's frame time and the renderer's draw calls.
#include <gtest/gtest.h>

#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Profiler.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {
namespace {

using Profiling::ProfilerRecorder;

TEST(ProfilerTest, EachFrameRecordsItsDrawCallsAndMainThreadTime) {
    // Recorders are started before the first frame and keep at most four samples, one per frame.
    ProfilerRecorder draws = ProfilerRecorder::StartNew("Render", "Draw Calls Count", 4);
    ProfilerRecorder mainThread = ProfilerRecorder::StartNew("Internal", "Main Thread", 4);
    ASSERT_TRUE(draws.Valid() && mainThread.Valid());
    EXPECT_FALSE(ProfilerRecorder::StartNew("Render", "Main Thread", 4).Valid()) << "the category is part of the key";

    SceneManager scenes;
    PlayerLoop loop;
    auto& camera = scenes.CreateGameObject("Camera").AddComponent<Camera>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetTriangles({0, 1, 2});
    // Both triangles are in view at depth 10, so one render of the scene makes two draw calls.
    for (float x : {-1.0f, 1.0f}) {
        GameObject& object = scenes.CreateGameObject("Triangle");
        object.GetTransform().SetPosition({x, 0, 10});
        object.AddComponent<MeshRenderer>().mesh = mesh;
    }
    HeadlessRenderBackend backend;
    // The subscription is kept in a variable for the whole test, so that the callback stays in the
    // loop.
    const Subscription render = loop.Add(LoopPhase::Render, "Render", [&] { RenderScene(scenes, camera, backend); });
    loop.RunFrames(2);
    const Subscription again = loop.Add(LoopPhase::Render, "Again", [&] { RenderScene(scenes, camera, backend); });
    loop.RunFrame();
    ASSERT_EQ(draws.Count(), 3);
    // Sample 0 is the oldest one kept, while LastValue is the newest.
    EXPECT_EQ(draws.GetSample(0), 2);
    EXPECT_EQ(draws.LastValue(), 4) << "two renders in one frame are summed";
    EXPECT_EQ(mainThread.Count(), 3);
    // Only the sign is checked, since the time itself depends on the machine.
    EXPECT_GE(mainThread.LastValue(), 0);

    // Five frames have now run with 2, 2, 4, 4 and 4 draws. With room for four samples the first
    // is dropped, leaving 2, 4, 4, 4.
    loop.RunFrames(2);
    EXPECT_EQ(draws.Count(), 4);
    EXPECT_EQ(draws.GetSample(0), 2) << "the oldest frame left is the second";
    // Four samples have the indices 0 to 3.
    EXPECT_THROW(draws.GetSample(4), std::out_of_range);
    draws.Dispose();
    EXPECT_FALSE(draws.Valid());
    // A disposed recorder can still be asked and answers zero.
    EXPECT_EQ(draws.LastValue(), 0);
}

}  // namespace
}  // namespace Platform::Render
