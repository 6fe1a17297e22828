// The five game windows drawn over the village in a window run: each is opened as a player opens it
// (a walk to the building and a tap on its button, or a tap on the HUD), and the run's last frame shows
// the window's dark panel with its title written on it. The frames are kept in the build folder
// (screenshots/Window.<name>.png) to be looked at.
#include "GameWindowsPlay.hpp"
#include "support/WindowRuns.hpp"

namespace {

using namespace GameWindowsPlay;
using WindowRuns::Screenshot;

// The HUD's buttons take taps from frame 93, once the splash is gone; the play taps a little later, as
// a player would. In fixed steps those frames are the same on any machine.
constexpr int HudShown = 110;

// The window's size: the interface laid out for 1280 x 720 drawn at three quarters, the boxes below
// given at 1280 x 720.
constexpr int Width = 960, Height = 540;
constexpr int At(int x) { return x * Width / 1280; }

class WindowShots : public GameWindowsRun {
protected:
    WindowShots() {
        screen = {Width, Height};
        WindowRuns::UseAWindow();
    }
    // The script played in a window on a copy of the save; the last frame's pixels, kept as `name`.
    Screenshot Shoot(const std::string& script, const std::string& name) {
        fs::copy(prepared.Path, played.Path, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path input = work.Path / "input.txt";
        std::ofstream(input) << script;
        const fs::path shot = WindowRuns::ScreenshotFolder() / (name + ".png");
        std::ostringstream out, err;
        const int code =
            // In fixed steps the script's walk goes as far as the probe's did, however busy the machine.
            RunProgram({"--size", std::to_string(Width) + "x" + std::to_string(Height), "--fixed-step", "--frames", "100000", "--seed", std::to_string(Seed),
                        "--data-dir", played.Path.string(), "--input", input.string(), "--screenshot", shot.string()},
                       out, err);
        EXPECT_EQ(code, 0) << err.str();
        Screenshot frame = WindowRuns::LoadScreenshot(shot);
        EXPECT_EQ(frame.Width, Width);
        EXPECT_EQ(frame.Height, Height);
        return frame;
    }
    // Dark pixels in the middle third (the panel covers the village) and light ones in the title band.
    static void ExpectTheWindow(const Screenshot& shot) {
        ASSERT_EQ(shot.Pixels.size(), std::size_t{Width} * Height * 4);
        auto at = [&](int x, int y) { return shot.At(x, y); };
        long dark = 0, middle = 0;
        for (int y = At(240); y < At(480); ++y)
            for (int x = At(430); x < At(850); ++x, ++middle)
                dark += at(x, y)[0] < 90 && at(x, y)[1] < 90 && at(x, y)[2] < 90;
        EXPECT_GT(dark, middle / 2) << "the window's panel over the village";
        long light = 0;
        for (int y = At(10); y < At(70); ++y)
            for (int x = At(280); x < At(1000); ++x) light += at(x, y)[0] > 200 && at(x, y)[1] > 200 && at(x, y)[2] > 200;
        EXPECT_GT(light, 30) << "the title's text";
    }
};

TEST_F(WindowShots, TheForge) {
    Prepare([this](Application& app, Ecs::World& world) {
        Build(world, "Manufacture.Forge", 1);
        Store(app, "Resource.Wood.Block", 40);
        Store(app, "Resource.Stone.Block", 15);
        StandBy(world, "Manufacture.Forge");
    });
    const std::string script = Probe(StepIn(), {{AfterStep, StructureButton}});
    ASSERT_FALSE(script.empty());
    ExpectTheWindow(Shoot(script, "Window.Forge"));
}

TEST_F(WindowShots, TheWorkshop) {
    Prepare([this](Application& app, Ecs::World& world) {
        Build(world, "Manufacture.Workshop", 1);
        Store(app, "Resource.Wood.Block", 12);
        StandBy(world, "Manufacture.Workshop");
    });
    const std::string script = Probe(StepIn(), {{AfterStep, StructureButton}});
    ASSERT_FALSE(script.empty());
    ExpectTheWindow(Shoot(script, "Window.Manufacture"));
}

TEST_F(WindowShots, TheInventory) {
    Prepare([](Application& app, Ecs::World& world) {
        ShowHudButton(Tolvar::EHudButtons::Inventory);
        auto stacks = app.GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        auto& bag = Ecs::Game::GameResources::GetContainer(world, Ecs::Game::GameExtensions::GetPlayer(world));
        ASSERT_TRUE(stacks->Put(bag.View(), Ecs::Game::ItemId::Parse("Resource.Wood.Block"), 7));
        ASSERT_TRUE(stacks->Put(bag.View(), Ecs::Game::ItemId::Parse("Resource.Stone.Block"), 3));
    });
    const std::string script = Probe("", {{HudShown, Widget("Hud.HudButtons.Inventory")}});
    ASSERT_FALSE(script.empty());
    ExpectTheWindow(Shoot(script, "Window.Inventory"));
}

TEST_F(WindowShots, ThePlayerUpgrades) {
    Prepare([](Application& app, Ecs::World& world) {
        ShowHudButton(Tolvar::EHudButtons::Profile);
        Build(world, "Manufacture.House", 1);
        Store(app, "Resource.Wood.Block", 30);
        Store(app, "Resource.Stone.Block", 10);
    });
    const std::string script = Probe("", {{HudShown, Widget("Hud.HudButtons.Profile")}});
    ASSERT_FALSE(script.empty());
    ExpectTheWindow(Shoot(script, "Window.Upgrade"));
}

TEST_F(WindowShots, TheSettings) {
    Prepare([](Application&, Ecs::World&) {});
    const std::string script = Probe("", {{HudShown, Widget("Hud.Top.Settings")}});
    ASSERT_FALSE(script.empty());
    ExpectTheWindow(Shoot(script, "Window.Settings"));
}

}  // namespace
