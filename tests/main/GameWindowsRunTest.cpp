// Play-throughs of the game windows on the shipped village, through the `village` program: a save made
// by the game itself puts what the purchase needs in the storage and the building up; a probe run of the
// same save walks the player there and taps each button where it shows; the input script of that walk
// and those taps is then played by `village` on a copy of the save, and its run report tells what the
// player did.
#include "GameWindowsPlay.hpp"

namespace {

using namespace GameWindowsPlay;

using Ui::ForgeWindow::ForgeDrawerBehaviour;

// Until the end of the script's quit.
constexpr int AllFrames = 100000;

TEST_F(GameWindowsRun, TheForgeFromItsButtonForgesTheNextAxeAndBackClosesIt) {
    // Prepare empties the base storage before it calls this change, so the quantities stored here
    // are all there is and the counts below can be exact.
    Prepare([this](Application& app, Ecs::World& world) {
        Build(world, "Manufacture.Forge", 1);
        Store(app, "Resource.Wood.Block", 40);
        Store(app, "Resource.Stone.Block", 15);
        // Also records the joystick line for frames 46 to 90 that StepIn() returns, so Prepare has
        // to run before Probe.
        StandBy(world, "Manufacture.Forge");
    });
    // If every target shows at once, the script taps at frames 96 and 155, presses back at 214 and
    // quits at 273; a late target moves all that follows.
    const std::string script =
        Probe(StepIn(), {{AfterStep, StructureButton},
                         {60, FirstRow<Ui::ForgeWindow::ForgeWindow, Ui::ForgeWindow::ForgePanel, ForgeDrawerBehaviour>(
                                  &ForgeDrawerBehaviour::_button)},
                         {60, nullptr}});
    // Probe gives an empty script when a target never shows; played anyway, it would hold no quit
    // and run to the frame limit.
    ASSERT_FALSE(script.empty());
    // The fresh copy holds none of the probe's purchases, and the shared seed keeps the recorded
    // frames and points valid.
    const Json report = PlayPrepared(script, AllFrames);
    EXPECT_EQ(report["windows"].get<Names>(), Names{"Hud"});
    EXPECT_EQ(report["tools"]["Axe"], "Tool.Axe.1");
    EXPECT_EQ(Held(report, "Resource.Wood.Block"), 10) << "30 logs and 15 stones paid";
    EXPECT_EQ(Held(report, "Resource.Stone.Block"), 0);
    EXPECT_EQ(report["statistics"].value("Tool.Axe.1.Produced", 0.0), 1.0);
    EXPECT_EQ(Counted(report, "progress/player/weapon"), 1);
}

using Ui::ManufactureWindow::ManufactureDrawerBehaviour;

TEST_F(GameWindowsRun, TheWorkshopStartsPlanksAndCollectsThemWhenTheyAreDone) {
    Prepare([this](Application& app, Ecs::World& world) {
        Build(world, "Manufacture.Workshop", 1);
        Store(app, "Resource.Wood.Block", 4);
        StandBy(world, "Manufacture.Workshop");
    });
    // The finder looks up the first active row at each call, so it serves both the starting and
    // the collecting tap. With those at frames 155 and 654, the planks get 499 frames.
    auto craft = FirstRow<Ui::ManufactureWindow::ManufactureWindow, Ui::ManufactureWindow::ManufacturePanel,
                          ManufactureDrawerBehaviour>(&ManufactureDrawerBehaviour::_craft);
    // The planks take 8 s: 480 frames.
    const std::string script =
        Probe(StepIn(), {{AfterStep, StructureButton}, {60, craft}, {500, craft}, {60, nullptr}});
    ASSERT_FALSE(script.empty());
    const Json report = PlayPrepared(script, AllFrames);
    EXPECT_EQ(report["windows"].get<Names>(), Names{"Hud"});
    // One run of the recipe turns all 4 logs into these 2 planks.
    EXPECT_EQ(Held(report, "Resource.Planks"), 2);
    EXPECT_EQ(Held(report, "Resource.Wood.Block"), 0);
    EXPECT_EQ(report["statistics"].value("Resource.Planks.Recipe", 0.0), 1.0);
    EXPECT_EQ(Counted(report, "progress/player/craft/Manufacture.Workshop"), 1);
    EXPECT_EQ(report["notifications"].value("Manufacture", 0), 1) << "the reminder of the planks";
}

TEST_F(GameWindowsRun, TheInventoryFromTheHudOpensTheCharacteristicsInItsPlace) {
    Prepare([](Application&, Ecs::World&) { ShowHudButton(Tolvar::EHudButtons::Inventory); });
    // No back step follows, so the last window opened is still up when the script quits.
    const std::string script =
        Probe("", {{160, Widget("Hud.HudButtons.Inventory")}, {60, Widget("Inventory.Inventory.Characteristics")}});
    ASSERT_FALSE(script.empty());
    const Json report = PlayPrepared(script, AllFrames);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(report["windows"].get<Names>(), (Names{"Characteristics", "Hud"}));
    EXPECT_EQ(Counted(report, "ui"), 1) << "the characteristics window was shown";
}

using Ui::UpgradeWindow::UpgradeDrawerBehaviour;

TEST_F(GameWindowsRun, TheHouseIsUpgradedAndAPlayerUpgradeBoughtInItsWindow) {
    Prepare([this](Application& app, Ecs::World& world) {
        Build(world, "Manufacture.House", 1);
        // Player level 1, which the house's next level asks for.
        Store(app, "Resource.Experience", 25);
        // Wood covers both purchases exactly, 30 + 20, so a final count of 0 needs both to go
        // through.
        Store(app, "Resource.Wood.Block", 50);
        Store(app, "Resource.Stone.Block", 30);
        Store(app, "Resource.Planks", 10);
        StandBy(world, "Manufacture.House");
    });
    // The structure window is left by its own Back button, since the row tapped next must not be
    // covered; the last step is the back key.
    const std::string script =
        Probe(StepIn(),
              {{AfterStep, StructureButton},
               {60, Widget("Upgrade.Upgrade.Upgrade")},
               {60, Widget("UpgradeStructure.UpgradeStructure.Purchase")},
               {60, Widget("UpgradeStructure.UpgradeStructure.Back")},
               {60, FirstRow<Ui::UpgradeWindow::UpgradeWindow, Ui::UpgradeWindow::UpgradePanel, UpgradeDrawerBehaviour>(
                        &UpgradeDrawerBehaviour::_button)},
               {60, nullptr}});
    ASSERT_FALSE(script.empty());
    const Json report = PlayPrepared(script, AllFrames);
    EXPECT_EQ(report["windows"].get<Names>(), Names{"Hud"});
    // The step taps whichever row comes first, so this also expects the speed upgrade to head the
    // list.
    EXPECT_EQ(report["upgrades"].value("Upgrade.Speed", 0), 1);
    // Stays -1 if the report lacks the house, which fails the check below.
    int houseLevel = -1;
    for (const Json& structure : report["structures"])
        if (structure["id"] == "Manufacture.House") houseLevel = structure["level"];
    EXPECT_EQ(houseLevel, 2);
    EXPECT_EQ(Held(report, "Resource.Wood.Block"), 0) << "30 logs for the house, 20 for the upgrade";
    EXPECT_EQ(Held(report, "Resource.Stone.Block"), 0);
    EXPECT_EQ(Counted(report, "progress/player/build"), 1);
    EXPECT_EQ(Counted(report, "progress/player/upgrade"), 1);
}

TEST_F(GameWindowsRun, MusicSwitchedOffInTheSettingsStaysOffAfterARestart) {
    Prepare([](Application&, Ecs::World&) {});
    const std::string script =
        Probe("", {{160, Widget("Hud.Top.Settings")}, {60, Widget("Settings.Settings.ToggleMusic")}, {60, nullptr}});
    ASSERT_FALSE(script.empty());
    const Json first = PlayPrepared(script, AllFrames);
    EXPECT_EQ(first["settings"]["music"], false);
    EXPECT_EQ(first["windows"].get<Names>(), Names{"Hud"});
    EXPECT_EQ(Counted(first, "ui"), 1) << "music.off";
    // Play runs straight on the folder the first run left; PlayPrepared would copy the prepared
    // save over it and lose the setting. The empty script has no quit, so the 60 frames end the
    // run.
    const Json second = Play("", 60, played.Path);
    EXPECT_EQ(second["settings"]["music"], false);
}

}  // namespace
