// Every window the game opens, laid out on the screens a player plays on, passes the layout check
// (tests/support/LayoutCheck.hpp): the running game's report lists what each widget shows and where.
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "debug/cheats/CheatsPanel.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/LayoutReport.hpp"
#include "main/RunReport.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/ui/Canvas.hpp"
#include "support/LayoutCheck.hpp"
#include "support/TempFolder.hpp"
#include "ui/hud/HudButtons.hpp"

namespace {

using namespace Tolvar::Composition;
namespace fs = std::filesystem;
using Json = nlohmann::json;

struct ScreenShape {
    const char* name;
    Platform::Vector2 size;
    Platform::Rect safe;
};

const ScreenShape Shapes[] = {
    {"1280x720", {1280, 720}, {0, 0, 1280, 720}},
    {"1920x1080", {1920, 1080}, {0, 0, 1920, 1080}},
    // A phone held sideways: the notch on the left, the home bar at the bottom.
    {"2400x1080", {2400, 1080}, {110, 40, 2400 - 110 - 60, 1080 - 40}},
    {"1080x2400", {1080, 2400}, {0, 60, 1080, 2400 - 60 - 110}},
};

std::set<std::string> SheetSprites() {
    std::set<std::string> names;
    const auto bytes = Platform::Files::ResourceStore::Default().Load("Art/UiSprites.json");
    if (!bytes) return names;
    const Json sheet = Json::parse(bytes->begin(), bytes->end());
    for (const auto& [name, rect] : sheet.at("sprites").items()) names.insert(name);
    return names;
}

// A window as the game opens it: by name, for a structure (built or not) when it belongs to one.
struct WindowCase {
    const char* window;
    const char* structure = nullptr;
    bool built = true;
    // The HUD with every button its column can show at once (the premium offer and the potion take
    // turns), an offer running.
    bool everyButton = false;
};

// Each window on each screen is a case of its own, on a game of its own.
struct LayoutCase {
    ScreenShape shape;
    WindowCase window;
};
// Its name without spaces, so that ctest keeps what the case cost for the next run's order.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.shape.name << "_" << c.window.window << (c.window.structure && !c.window.built ? "_NotBuilt" : "")
        << (c.window.everyButton ? "_EveryButton" : "");
}

class LayoutRun : public ::testing::TestWithParam<LayoutCase> {
protected:
    const ScreenShape& Shape() const { return GetParam().shape; }
    void SetUp() override {
        dataDir.emplace();
        Platform::Ui::Screen::Set(Shape().size, Shape().safe);
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir->Path,
                                            false);
        app->Start(InputScript::Parse("", "script"));
        // Views and the walkable area come from workers: a busy machine takes more frames to start.
        while (!app->GameInitialized() && frames < 3000) Frame();
        ASSERT_TRUE(app->GameInitialized());
        RunTo(frames + 60);
    }
    void TearDown() override {
        app.reset();
        Platform::Ui::Screen::Reset();
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    void RunTo(int frame) {
        while (frames < frame) Frame();
    }
    Ecs::World& Input() const { return app->ProjectScope().Resolve<Ecs::Input::InputContext>()->World; }
    std::vector<std::string> OpenWindows() const {
        return Json::parse(BuildRunReport(*app, app->Recorder(), frames))["windows"].get<std::vector<std::string>>();
    }
    std::vector<std::string> Check() const {
        LayoutCheck::Options options;
        const Platform::Rect s = Shape().safe;
        options.safeArea = {s.x, s.y, s.width, s.height};
        options.sprites = SheetSprites();
        options.panelless = {"Hud"};
        options.developer = {"Cheats"};
        // The pictures the running game's icons database gives the items (a grade's marks are dimmed
        // on purpose until the grade is reached).
        if (const auto& icons = Ecs::Game::GameDependencies::Icons())
            for (const auto& icon : icons->Icons)
                if (icon && icon->Image.rfind("Icons/Rarity.", 0) != 0) options.itemIcons.insert(icon->Image);
        EXPECT_FALSE(options.itemIcons.empty());
        return LayoutCheck::Findings(LayoutReport(), options);
    }

    Platform::TestLogSink log;
    Platform::ScopedLogSink scopedLog{log};
    std::optional<TempFolder> dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

const WindowCase Windows[] = {
    {"Hud"},
    {"Hud", nullptr, true, true},
    {"QuestPrompt", "Npc.Elder", false},
    {"Cheats"},
    {"Wait"},
    {"SimulatedAdvertisement"},
    // The cut-scene letterbox (the fade is left out: it closes itself once faded).
    {"Camera"},
    {"Inventory"},
    {"Characteristics"},
    {"Storage"},
    {"Settings"},
    {"Shop"},
    {"DailyReward"},
    {"Death"},
    {"Profile"},
    {"Upgrade"},
    {"Dialog"},
    {"AdvertiseOffer"},
    {"BundleOffer"},
    {"NoAds"},
    {"PremiumOffer"},
    {"NotEnoughResources"},
    {"Manufacture", "Manufacture.Workshop"},
    {"Forge", "Manufacture.Forge"},
    {"UpgradeStructure", "Manufacture.Forge", false},
};

TEST_P(LayoutRun, TheWindowPassesTheLayoutCheck) {
    const WindowCase& c = GetParam().window;
    if (c.structure) {
        Ecs::World& game = app->GameScope()->Resolve<Ecs::Game::GameContext>()->World;
        const auto id = Ecs::Game::StructureId::Parse(c.structure);
        Ecs::Entity structure = Ecs::Entity::Null;
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Game::StructurePoint>();
        game.ForEach<Ecs::Game::StructurePoint>(query, [&](Ecs::Entity e, Ecs::Game::StructurePoint& point) {
            if (point.Id == id) structure = e;
        });
        ASSERT_NE(structure, Ecs::Entity::Null);
        if (c.built) game.Get<Ecs::Game::EStructureState>(structure) = Ecs::Game::EStructureState::Built;
        const Ecs::Entity request =
            c.built ? Ecs::Input::InputExtensions::OpenDefferedWindow(Input(), std::string(c.window))
                    : Ecs::Input::InputExtensions::OpenPopUpWindow(Input(), c.window);
        Input().Add(request, id);
        Input().Add(request, game.Reference(structure));
    } else if (c.everyButton) {
        Tolvar::UiButtons::Visible() = Tolvar::EHudButtons::All;
        app->GameScope()->Resolve<Ui::HudWindow::HudButtonsPresenter>()->SmallOffer.SetValue(
            {true, 600.0f, 600.0f, {}, {Ecs::Game::ItemId::Create("Resource", "Wood", "Block"), 30.0}, {}});
    } else if (std::string(c.window) == "Cheats") {
        // The developer's window has no name a request could give.
        app->GameScope()
            ->Resolve<Ecs::Quendle::ArchWindowsController>()
            ->Open(std::type_index(typeid(Ui::Cheats::CheatsWindow)))
            .Forget();
        auto model = app->GameScope()->Resolve<Ui::Cheats::CheatsPanelModel>();
        for (int waited = 0; !model->IsBuilt() && waited < 3000; waited += 10) RunTo(frames + 10);
        ASSERT_TRUE(model->IsBuilt());
        // Its folders open, as the developer's key opens them.
        if (!model->IsShown()) model->Toggle();
        RunTo(frames + 60);
    } else if (std::string(c.window) != "Hud") {
        Ecs::Input::InputExtensions::OpenDefferedWindow(Input(), std::string(c.window));
    }
    if (std::string(c.window) == "Cheats") {
        for (const std::string& finding : Check()) ADD_FAILURE() << finding;
        return;
    }
    // The window's view may still be loading on a busy machine: wait until it is on top, then
    // let its fade finish.
    for (int waited = 0; OpenWindows().front() != c.window && waited < 3000; waited += 10) RunTo(frames + 10);
    RunTo(frames + 60);
    ASSERT_EQ(OpenWindows().front(), c.window);
    for (const std::string& finding : Check()) ADD_FAILURE() << finding;
}

std::vector<LayoutCase> EveryWindowOnEveryScreen() {
    std::vector<LayoutCase> cases;
    for (const ScreenShape& shape : Shapes)
        for (const WindowCase& window : Windows) cases.push_back({shape, window});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutRun, ::testing::ValuesIn(EveryWindowOnEveryScreen()));

}  // namespace
