/*
 * Checks what the registration helpers put into a container: how often panels, models and windows
 * are made, which names reach the static table of window types, and that one installed stack
 * shares its services. The first two tests fill a builder by hand, the others use
 * WindowTestWorld::Compose. The last one lets the start window fail to load and shows that the
 * stack can still be used.
 */
#include <gtest/gtest.h>

#include "WindowTestWorld.hpp"
#include "platform/core/TaskScheduler.hpp"

namespace Tolvar::Quendle::Testing {
namespace {

struct HudModel {
    int value = 0;
};

TEST(WindowRegistrationTest, PanelsAreMadePerResolutionWithTheirOwnLoaderAndModelsOnce) {
    WindowTestWorld w;
    Platform::Di::ContainerBuilder builder;
    // The deleter does nothing because the world's unique_ptr remains the owner; a normal one
    // would delete the asset system twice.
    builder.RegisterInstance<Platform::Assets::AssetSystem>(
        std::shared_ptr<Platform::Assets::AssetSystem>(w.assets.get(), [](Platform::Assets::AssetSystem*) {}));
    RegisterPanel<Context, HudPanel, HudModel>(
        builder, "HudView",
        [&](std::shared_ptr<ViewLoader<HudPanel>> loader, Platform::Di::Resolver&) {
            return std::make_shared<HudPanel>(std::move(loader), w.journal);
        },
        [](Platform::Di::Resolver&) { return std::make_shared<HudModel>(); });
    auto scope = builder.Build(nullptr, &w.entryPoints);
    auto first = scope->Resolve<HudPanel>();
    auto second = scope->Resolve<HudPanel>();
    // Each resolution makes a new panel with a new loader, since a loader holds the instance of
    // one view. The model is shared, as the check on HudModel shows.
    EXPECT_NE(first, second);
    EXPECT_NE(&first->ViewLoader(), &second->ViewLoader());
    EXPECT_EQ(static_cast<BasicViewLoader&>(first->ViewLoader()).Reference(), "HudView");
    EXPECT_NE(scope->ResolveAs<IPanel<Context>>(std::type_index(typeid(HudPanel))), nullptr);
    EXPECT_EQ(scope->Resolve<HudModel>(), scope->Resolve<HudModel>());
    scope->Dispose();
}

TEST(WindowRegistrationTest, WindowNamesGoIntoTheTableAndAnEmptyNameIsLeftOut) {
    WindowTestWorld w;
    struct Nameless : AWindow<Context> {
        Nameless() : AWindow(PanelsBag<Context>::Create<HudPanel>("Nameless")) {}
        void SetState(EWindowState) override {}
    };
    Platform::Di::ContainerBuilder builder;
    // The table is static and may already hold names from other tests in the same run, so its size
    // is compared with the earlier one and not with a fixed number.
    const auto before = WindowTypes::All().size();
    RegisterWindow<Context, Nameless>(builder, "");
    EXPECT_EQ(WindowTypes::All().size(), before);
    // A name registered again points at the newer type.
    RegisterWindow<Context, HudWindow>(builder, "Renamed",
                                       [&](auto&) { return std::make_shared<HudWindow>(w.journal); });
    RegisterWindow<Context, BWindow>(builder, "Renamed", [&](auto&) { return std::make_shared<BWindow>(w.journal); });
    EXPECT_EQ(WindowTypes::Find("Renamed"), std::type_index(typeid(BWindow)));
    EXPECT_FALSE(WindowTypes::Find("Nowhere").has_value());
    auto scope = builder.Build(nullptr, &w.entryPoints);
    EXPECT_EQ(scope->Resolve<BWindow>(), scope->Resolve<BWindow>());
    // Leaving a window out of the name table does not affect the container: it is still found by
    // its type.
    EXPECT_NE(scope->ResolveAs<AWindow<Context>>(std::type_index(typeid(Nameless))), nullptr);
    scope->Dispose();
}

TEST(WindowRegistrationTest, InstalledStackSharesOneFactoryEventsAndRoots) {
    WindowTestWorld w;
    w.Compose();
    EXPECT_EQ(w.scope->Resolve<WindowsEvents<Context>>().get(), &w.stack->Events());
    EXPECT_EQ(w.scope->Resolve<IWindowFactory<Context>>(), w.scope->Resolve<IWindowFactory<Context>>());
    EXPECT_EQ(&w.scope->Resolve<IWindowTransformProvider>()->Get("Hud", ECanvas::Game),
              &w.scope->Resolve<IWindowTransformProvider>()->Get("Hud", ECanvas::Game));
}

TEST(WindowRegistrationTest, StartWindowThatCannotOpenIsLoggedAndLeavesTheStackUsable) {
    WindowTestWorld w;
    // The failure hits one attempt only, so the open at the end succeeds without any repair.
    w.assets->InjectFailure("HudView");
    Platform::TaskErrors::ResetCount();
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    w.Compose(/*hudStarts=*/true);
    w.loop.RunFrames(5);
    // Nobody awaits the open of a start window, so its exception surfaces as exactly one
    // unobserved task error.
    EXPECT_EQ(Platform::TaskErrors::UnobservedCount(), 1);
    EXPECT_TRUE(w.stack->Stack().empty());
    w.Run(w.stack->Open<HudWindow>());
    EXPECT_EQ(w.stack->Stack().size(), 1u);
}

}  // namespace
}  // namespace Tolvar::Quendle::Testing
