// The shipped window views build with the registered components, and their panels find the children
// the windows bind to.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "WindowsTestSupport.hpp"
#include "game/world/IconsDatabase.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TemplateLibrary.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/framework/FrameworkComponents.hpp"
#include "ui/hud/CommonUiExtensions.hpp"
#include "ui/hud/HudComponents.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/CharacteristicsWindow.hpp"
#include "ui/windows/UpgradeStructure.hpp"
#include "ui/windows/WindowsInstaller.hpp"

namespace {

// The VV_DATA_DIR environment variable wins when it is set; otherwise the path is "data" relative
// to the working directory, so the tests then depend on where they are started.
std::filesystem::path DataDir() {
    const char* dir = std::getenv("VV_DATA_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("data");
}

class WindowViewsTest : public ::testing::Test {
protected:
    // This runs again for each test on the same global registry, so the four registrations have to
    // bear being repeated. They must come before Build, which creates views from the registered
    // components.
    WindowViewsTest() {
        Platform::Ui::RegisterUiComponents(registry);
        Tolvar::Quendle::RegisterFrameworkComponents(registry);
        Ui::HudWindow::RegisterHudComponents(registry);
        Ui::RegisterGameWindowComponents(registry);
    }
    // Reads views/<address>.json, stores it in the library under that address and instantiates it
    // without a parent. If the file cannot be opened, the parser throws on the empty input and the
    // test fails there.
    Platform::GameObject& Build(const std::string& address) {
        std::ifstream file(DataDir() / "views" / (address + ".json"));
        library.Add(address, nlohmann::json::parse(file));
        return library.Instantiate(address, nullptr, scenes);
    }
    // The names of the panel's widgets.
    static std::vector<std::string> Widgets(Platform::GameObject& view) {
        // The names keep the panel's own widget order, so tests that compare the whole list also
        // fix the order and allow no extra widget.
        std::vector<std::string> names;
        for (auto& widget : view.GetComponent<Ecs::Quendle::ArchPanelView>()->Widgets) names.push_back(widget->Name());
        return names;
    }

    // The global one: lines are cloned through it, as in the game.
    Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global();
    // Takes the registry reference declared above it, so the two must keep this order.
    Platform::TemplateLibrary library{registry};
    Platform::SceneManager scenes;
};

TEST_F(WindowViewsTest, TheCharacteristicsSheetDrawsLinesFromItsTemplate) {
    Platform::GameObject& view = Build("Window.Characteristics");
    EXPECT_EQ(Widgets(view), (std::vector<std::string>{"Close", "Characteristics"}));
    auto* sheet = view.GetComponentInChildren<Ui::CharacteristicsWindow::CharacteristicsDrawerBehaviour>(true);
    // ASSERT ends the test here, because the pointer is dereferenced right after.
    ASSERT_NE(sheet, nullptr);
    sheet->AddLine("HealthMaximum", "100.00");
    // One added line gives a count of 1, so the template that lines are cloned from does not count
    // as a line.
    ASSERT_EQ(sheet->Count(), 1u);
    EXPECT_EQ(sheet->At(0)->_value->GetText(), "100.00");
}

TEST_F(WindowViewsTest, TheDeathViewHasItsLinesLostItemsAndPrice) {
    Platform::GameObject& view = Build("Window.Death");
    EXPECT_EQ(Widgets(view), (std::vector<std::string>{"Close", "Purchase", "Lines", "Lost", "Price"}));
    auto* lines = view.GetComponentInChildren<Ui::Common::ListElementsBehaviour>(true);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->_lines.size(), 2u);
    EXPECT_NE(view.GetComponentInChildren<Ui::Common::CurrencyDrawerBehaviour>(true), nullptr);
}

}  // namespace

namespace {

TEST_F(WindowViewsTest, TheUpgradeViewNamesEveryChildThePanelBinds) {
    Platform::GameObject& view = Build("Window.UpgradeStructure");
    EXPECT_EQ(Widgets(view), (std::vector<std::string>{"Close", "Back", "Purchase", "Blocked", "Header", "Levels",
                                                       "BlockedLabel", "StageRecipes", "StageLocalizations", "Price",
                                                       "Currency", "RecipesCollection"}));
}

TEST_F(WindowViewsTest, TheIconRowShowsAsManyIconsAsItHasImages) {
    Platform::GameObject& view = Build("Window.UpgradeStructure");
    auto* row = view.GetComponentInChildren<Ui::UpgradeStructureWindow::DrawIconsBehaviour>(true);
    ASSERT_NE(row, nullptr);
    // The view has six images, so indices 0 to 5 are the ones the checks below may use.
    ASSERT_EQ(row->_icons.size(), 6u);
    // This fixture brings no id factories of its own, so the word list and the factories are set
    // up before the first IconId is created.
    WindowsTest::Words words;
    Ecs::Game::GameIdFactories factories{words};
    Ecs::Game::IconsDatabase icons;
    auto plank = std::make_shared<Ecs::Game::Icon>();
    plank->Id = Ecs::Game::IconId::Create("Resource", "Plank");
    plank->Image = "Plank";
    // Only the plank gets an icon; the coal id used below has no entry, which is the missing-icon
    // case.
    icons.Icons.push_back(plank);
    // The row gets a plain pointer to a local object, so it must not be redrawn after this test
    // body ends.
    row->_db = &icons;
    // Two ids for six images: images 0 and 1 are shown and the third must be hidden.
    row->Redraw({plank->Id, Ecs::Game::IconId::Create("Resource", "Coal")});
    EXPECT_TRUE(row->_icons[0]->GetGameObject().IsActiveSelf());
    EXPECT_EQ(row->_icons[0]->GetSprite(), "Plank");
    EXPECT_TRUE(row->_icons[1]->GetGameObject().IsActiveSelf()) << "a missing icon is shown without a sprite";
    EXPECT_EQ(row->_icons[1]->GetSprite(), "");
    EXPECT_FALSE(row->_icons[2]->GetGameObject().IsActiveSelf());
    // Eight ids for six images: the row has to fill up to index 5 and stop there, without reaching
    // past its images.
    std::vector<Ecs::Game::IconId> many(8, plank->Id);
    row->Redraw(many);
    EXPECT_TRUE(row->_icons[5]->GetGameObject().IsActiveSelf());
}

}  // namespace

namespace {

TEST_F(WindowViewsTest, TheStorageAndProfileViewsCarryTheirChildren) {
    Platform::GameObject& storage = Build("Window.Storage");
    EXPECT_EQ(Widgets(storage), (std::vector<std::string>{"Close", "Items"}));
    EXPECT_NE(storage.GetComponentInChildren<Ui::Common::CurrencyDrawerBehaviour>(true), nullptr);
    EXPECT_EQ(Widgets(Build("Window.Profile")), (std::vector<std::string>{"Close"}));
}

}  // namespace

namespace {

// The children each window's panel looks up, as the windows list them.
struct ViewCase {
    // Serves twice: as the address of the view to build and, after its first dot, as the last part
    // of the test's name.
    const char* Address;
    // The children that must be present. The view may hold further widgets, and their order does
    // not matter.
    std::vector<std::string> Children;
};

// Uses WithParamInterface and not TestWithParam, because WindowViewsTest already derives from
// ::testing::Test and a second Test base would be ambiguous.
class GameWindowViews : public WindowViewsTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    Tolvar::Identifier::LocalizationIdFactory localizationIds;
};

TEST_P(GameWindowViews, TheViewNamesEveryChildItsPanelBinds) {
    Platform::GameObject& view = Build(GetParam().Address);
    const std::vector<std::string> widgets = Widgets(view);
    // EXPECT lets the loop go on, so one run names each missing child and not just the first.
    for (const std::string& child : GetParam().Children)
        EXPECT_NE(std::find(widgets.begin(), widgets.end(), child), widgets.end()) << child;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, GameWindowViews,
    ::testing::Values(ViewCase{"Window.Forge", {"Elements", "Close", "Upgrade", "Currency", "HasUpgrade"}},
                      ViewCase{"Window.Manufacture",
                               {"Elements", "Close", "Upgrade", "Currency", "HasUpgrade", "Header"}},
                      ViewCase{"Window.Inventory",
                               {"Elements", "Close", "Characteristics", "Weight", "Item.Axe", "Item.Sword",
                                "Item.Pickaxe", "Item.Helmet", "Item.Pet"}},
                      ViewCase{"Window.Upgrade", {"Close", "Upgrade", "HasUpgrade", "Currency", "Elements"}},
                      ViewCase{"Window.Settings",
                               {"Close", "ToggleMusic", "ToggleSound", "ToggleNotifications", "PreviousLanguage",
                                "NextLanguage", "Policy", "Terms", "IdContainer", "Language", "IdLabel"}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) {
        std::string name = info.param.Address;
        // GoogleTest does not accept a dot in a parameter name. For "Window.Forge" the dot is at
        // index 6, so 7 characters are erased and "Forge" is left. An address without a dot stays
        // whole, since npos + 1 wraps to 0.
        name.erase(0, name.find('.') + 1);
        return name;
    });

}  // namespace
