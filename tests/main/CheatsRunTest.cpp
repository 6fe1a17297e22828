// The cheats in the composed game on the shipped village: the cheats list in its order, the developer
// window that lists the panel, the controls built one cheat after another, and clicks that change the
// game (immortality, health, speed, resources, teleportation, saving); and a run of `village` whose
// scripted F1 and taps keep a weakened player alive among the boars.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "debug/cheats/CheatsPanel.hpp"
#include "debug/cheats/GameCheats.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/di/Scope.hpp"
#include "platform/di/TypeName.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "support/TempFolder.hpp"
#include "ui/framework/WindowRegistration.hpp"

namespace {

using namespace Tolvar::Composition;
using Tolvar::Cheats::CheatButtonBehaviour;
using Ui::Cheats::CheatsPanelModel;
using Ui::Cheats::CheatsWindow;

class CheatsRun : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start({});
        for (int i = 0; i < 120 && !app->GameInitialized(); ++i) app->RunFrame();
        ASSERT_TRUE(app->GameInitialized());
    }
    Platform::Di::Scope& Scope() { return *app->GameScope(); }
    Ecs::World& Game() { return Scope().Resolve<Ecs::Game::GameContext>()->World; }
    Ecs::Entity Player() { return Ecs::Game::GameExtensions::GetPlayer(Game()); }

    // Opens the developer window and runs frames until the panel model has built every cheat.
    CheatsPanelModel& OpenCheats() {
        auto windows = Scope().Resolve<Ecs::Quendle::ArchWindowsController>();
        windows->Open(std::type_index(typeid(CheatsWindow))).Forget();
        auto model = Scope().Resolve<CheatsPanelModel>();
        for (int i = 0; i < 120 && !model->IsBuilt(); ++i) app->RunFrame();
        EXPECT_TRUE(model->IsBuilt());
        return *model;
    }
    // Every control under the container, in hierarchy order.
    static void Controls(Platform::Transform& at, std::vector<CheatButtonBehaviour*>& out) {
        for (int i = 0; i < at.GetChildCount(); ++i) {
            Platform::Transform& child = at.GetChild(i);
            if (auto* button = child.GetGameObject().GetComponent<CheatButtonBehaviour>()) out.push_back(button);
            Controls(child, out);
        }
    }
    std::vector<std::string> Captions(CheatsPanelModel& model) {
        std::vector<CheatButtonBehaviour*> all;
        Controls(model.Container()->GetTransform(), all);
        std::vector<std::string> captions;
        for (CheatButtonBehaviour* b : all) captions.push_back(b->GetLabel()->GetText());
        return captions;
    }
    // Clicks the first control with that caption.
    void Click(CheatsPanelModel& model, const std::string& caption) {
        std::vector<CheatButtonBehaviour*> all;
        Controls(model.Container()->GetTransform(), all);
        auto it = std::find_if(all.begin(), all.end(), [&](auto* b) { return b->GetLabel()->GetText() == caption; });
        ASSERT_NE(it, all.end()) << "no control \"" << caption << "\"";
        (*it)->GetButton().onClick.Invoke();
    }

    TempFolder dataDir;
    std::unique_ptr<Application> app;
};

TEST_F(CheatsRun, TheCheatsListHoldsTheSevenCheatsInTheirOrderAndNoGameWindowNamesThePanel) {
    std::vector<std::string> names;
    for (const auto& cheat : Scope().ResolveAll<Tolvar::Cheats::ICheat>()) {
        const std::string full = Platform::Di::DemangledName(std::type_index(typeid(*cheat)));
        names.push_back(full.substr(full.rfind("::") + 2));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LocalizationCheat", "ImmortalityCheat", "DamageCheat", "ResourceCheat",
                                               "TeleportationCheat", "SaveCheat", "WindowTestCheat"}));
    EXPECT_TRUE(Scope().IsRegistered<Ui::Cheats::CheatButtonFactory>());
    EXPECT_FALSE(Scope().IsRegistered<Ui::Cheats::WindowCheat>());
    for (const auto& [name, type] : Tolvar::Quendle::WindowTypes::All()) EXPECT_NE(type, typeid(CheatsWindow)) << name;
}

TEST_F(CheatsRun, TheDeveloperWindowBuildsEveryCheatsControlsTopToBottomAndKeepsThemHidden) {
    CheatsPanelModel& model = OpenCheats();
    EXPECT_FALSE(model.IsShown()) << "the container starts hidden";
    const std::vector<std::string> captions = Captions(model);
    const std::vector<std::string> top{"Toggle Localization",
                                       "Fragile",
                                       "Weakling",
                                       "Immortality: OFF",
                                       "SlowShooter",
                                       "SpeedUp",
                                       "x3",
                                       "x10",
                                       "Shadows:\nNone",
                                       "Grass:Enabled",
                                       "Solid:Enabled",
                                       "Resources",
                                       "Add all resources",
                                       "Spawn some",
                                       "To Warehouse"};
    ASSERT_GE(captions.size(), top.size());
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + top.size()), top);
    const std::vector<std::string> bottom{"Save: ENABLED",    "DELETE SAVE", "Player stats", "OpenAdsWindow",
                                          "Show all buttons", "Wait window", "Dialog",       "ShowPremStat"};
    EXPECT_EQ(std::vector<std::string>(captions.end() - bottom.size(), captions.end()), bottom);
    // One "To Village" per delivery point of the village.
    Ecs::QueryDescription points;
    points.WithAll<Ecs::Game::ResourceDisposalPoint>();
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "To Village"),
              static_cast<long>(Game().CountEntities(points)));
    EXPECT_NE(std::find(captions.begin(), captions.end(), "To Start"), captions.end());
    model.Toggle();
    EXPECT_TRUE(model.Container()->GetGameObject().IsActiveSelf());
}

TEST_F(CheatsRun, ClicksChangeThePlayerAndTheVillage) {
    CheatsPanelModel& model = OpenCheats();
    Ecs::World& game = Game();
    const Ecs::Entity player = Player();

    Click(model, "Immortality: OFF");
    EXPECT_TRUE(game.Has<Ecs::Game::Immortal>(player));
    EXPECT_EQ(Captions(model)[3], "Immortality: ON");
    Click(model, "Immortality: ON");
    EXPECT_FALSE(game.Has<Ecs::Game::Immortal>(player));

    const double maximum = game.Get<Ecs::Game::Health>(player).Maximum;
    Click(model, "Fragile");
    EXPECT_EQ(game.Get<Ecs::Game::Health>(player).Amount, 1.0);
    EXPECT_EQ(game.Get<Ecs::Game::Health>(player).Maximum, maximum);

    auto sheet = Scope().Resolve<Ecs::Game::PlayerCharacteristics>();
    const std::size_t buffs = sheet->Buffs.size();
    for (int i = 0; i < 3; ++i) Click(model, "x10");
    for (int i = 0; i < 3; ++i) Click(model, "Weakling");
    EXPECT_EQ(sheet->Buffs.size(), buffs + 3 + 2) << "speed buffs stack, weakling buffs replace";

    // Before any count button: one unit to the base storage; then 100.
    auto stacks = Scope().Resolve<Tolvar::Hoardwell::IStackManipulator>();
    const Ecs::Game::ItemId wood = Ecs::Game::ItemId::Parse("Resource.Wood.Block");
    const int before = stacks->Count(Ecs::Game::GameResources::BaseContainer()->View(), wood);
    auto resources = Scope().Resolve<Ui::Cheats::ResourceCheat>();
    resources->OnGive(wood);
    EXPECT_EQ(stacks->Count(Ecs::Game::GameResources::BaseContainer()->View(), wood), before + 1);
    Click(model, "100");
    resources->OnGive(wood);
    EXPECT_EQ(stacks->Count(Ecs::Game::GameResources::BaseContainer()->View(), wood), before + 101);

    // Saving off, then the save deleted: still off.
    auto save = Scope().Resolve<Ecs::Game::Save::ISaveInternal>();
    Click(model, "Save: ENABLED");
    EXPECT_TRUE(save->Toggle()) << "the cheat left saving on";
    EXPECT_FALSE(save->Toggle());  // off again, as the toggle shows
    Click(model, "SAVE: DISABLED");
    Click(model, "DELETE SAVE");
    EXPECT_TRUE(save->Toggle()) << "deleting the save left saving on";
}

// A headless run of the shipped village on `script`: what its report says of the player at the end.
nlohmann::json PlayerAfter(const std::string& script, int frames) {
    TempFolder temp;
    std::ofstream(temp.Path / "in.txt") << script;
    std::ostringstream out, err;
    const int code = RunProgram(
        {"--headless", "--frames", std::to_string(frames), "--seed", "7", "--data-dir", (temp.Path / "vv").string(),
         "--input", (temp.Path / "in.txt").string(), "--report", (temp.Path / "run.json").string()},
        out, err);
    EXPECT_EQ(code, 0) << err.str();
    std::ifstream in(temp.Path / "run.json");
    const nlohmann::json report = nlohmann::json::parse(in);
    EXPECT_EQ(report["agents"]["Agent.Boar"], 3) << "the meadow's boars";
    return report["player"];
}

TEST(CheatsProgramRun, TheImmortalityCheatKeepsThePlayerAliveAmongTheBoars) {
    // Walk south to the boar meadow (the stick turned by the camera's yaw) and stay there a minute. The
    // player fights back, so F1 opens the cheats, a tap on "Weakling" takes its strikes' damage (the
    // buttons' middles at 1920 x 1080, the interface scaled 1.5 from its 1280 x 720), F1 closes them.
    const std::string walk = "160-580 joystick 0.707 -0.707\n";
    const std::string weakling = "40 key f1\n100 tap 1434 999\n";
    const nlohmann::json mortal = PlayerAfter(weakling + "110 key f1\n" + walk, 3600);
    EXPECT_EQ(mortal["alive"], false) << "the boars kill a weakling without the cheat";
    // A second tap turns "Immortality: OFF" on.
    const nlohmann::json immortal = PlayerAfter(weakling + "104 tap 1623 999\n110 key f1\n" + walk, 3600);
    EXPECT_EQ(immortal["alive"], true);
    EXPECT_GE(immortal["health"].get<double>(), 1.0);
    EXPECT_LT(immortal["health"].get<double>(), immortal["maxHealth"].get<double>()) << "bitten all the same";
    EXPECT_LT(immortal["position"][2].get<double>(), 20.0) << "on the meadow";
}

}  // namespace
