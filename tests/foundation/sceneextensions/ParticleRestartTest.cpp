/*
 * Checks through play and stop counters that restarting a particle system stops it before playing
 * it, returns the same system, and reaches child systems only when asked to.
 */
#include <gtest/gtest.h>

#include "foundation/sceneextensions/EngineComponentsExtensions.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Tolvar::Extensions {
namespace {

TEST(ParticleRestartTest, StopsThenPlaysWithOrWithoutChildren) {
    Platform::SceneManager scenes;
    Platform::GameObject& root = scenes.CreateGameObject("Fx");
    auto& parent = root.AddComponent<Platform::Render::ParticleSystem>();
    auto& child =
        scenes.CreateGameObject("Sparks", &root.GetTransform()).AddComponent<Platform::Render::ParticleSystem>();
    EXPECT_EQ(&EngineComponentsExtensions::Restart(parent, false), &parent);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_EQ(parent.GetStopCount(), 1);
    // Still zero after the first call, so the child's playing state below comes from the second
    // call.
    EXPECT_EQ(child.GetPlayCount(), 0);
    EngineComponentsExtensions::Restart(parent, true);
    EXPECT_EQ(child.GetStopCount(), 1);
    EXPECT_TRUE(child.IsPlaying());
}

}  // namespace
}  // namespace Tolvar::Extensions
