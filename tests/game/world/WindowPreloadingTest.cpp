// Prewarming's window preloader over the window framework's name table and stack.
#include <gtest/gtest.h>

#include "game/world/WindowPreloading.hpp"
#include "ui/framework/WindowTestWorld.hpp"

namespace {

using namespace Tolvar::Quendle::Testing;

// An unknown name gives an empty result, not an error. Preload is run to its end before the
// checks, and "not shown" is checked twice: the window's root object stays inactive and the stack
// stays empty.
TEST(WindowPreloadingTest, NamesResolveThroughTheWindowTableAndViewsLoadWithoutShowing) {
    WindowTestWorld world;
    world.Compose();
    Ecs::Game::WindowStackPreloader<Context, int> preloader(world.stack);
    EXPECT_FALSE(preloader.FindWindowType("NoSuchWindow").has_value());
    const auto type = preloader.FindWindowType("B");
    ASSERT_TRUE(type.has_value());
    EXPECT_EQ(*type, std::type_index(typeid(BWindow)));
    world.Run(preloader.Preload(*type));
    EXPECT_FALSE(world.RootOf<BWindow>().IsActiveSelf()) << "loaded, not shown";
    EXPECT_TRUE(world.stack->Stack().empty());
}

}  // namespace
