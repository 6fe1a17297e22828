// What the rows write: the forge's stat and quality lines, the workshop's countdown in its three forms,
// and the grass generator's instances.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/ManufactureWindow.hpp"
#include "ui/windows/UpgradeWindow.hpp"

namespace {

using namespace Ecs::Game;

// Owns a scene manager for each test, so labels and objects made in a test last until it ends. The
// UI components are registered before the first one is added.
class Rows : public ::testing::Test {
protected:
    Rows() { Platform::Ui::RegisterUiComponents(); }
    Platform::Ui::Label& NewLabel() {
        return Platform::Ui::CreateUiObject("Label", nullptr, scenes).AddComponent<Platform::Ui::Label>();
    }
    Platform::SceneManager scenes;
};

TEST_F(Rows, AStatLineShowsBothValuesWithTheArrowEvenWhenEqual) {
    Platform::Ui::Label& line = NewLabel();
    // Numbers are written without trailing zeros, so 2.0 reads "2". The second call overwrites the
    // same label, and equal values keep the arrow and the green style.
    Ui::ForgeWindow::ForgeDrawerBehaviour::SetValue(line, "Damage", 1.5, 2.0);
    EXPECT_EQ(line.GetText(), "Damage: 1.5 <sprite name=ArrowRightGreen> <style=UpgradeGreen>2</style>");
    Ui::ForgeWindow::ForgeDrawerBehaviour::SetValue(line, "Swing time", 0.45, 0.45);
    EXPECT_EQ(line.GetText(), "Swing time: 0.45 <sprite name=ArrowRightGreen> <style=UpgradeGreen>0.45</style>");
}

TEST_F(Rows, AQualityLineNamesOneGradeOrBothJoinedByTheArrow) {
    // The caption is looked up by "Window.Quality" and a grade by its own name. The style tag
    // keeps that name, so Uncommon gives the style "Uncommon" around the cached word "uncommon".
    const Ui::ForgeWindow::TextCache cache{
        {"Window.Quality", "Quality"}, {"Common", "common"}, {"Uncommon", "uncommon"}};
    Tool stone;
    stone.Grade = EGrade::Common;
    // A copy, so that the two tools differ in nothing but their grade.
    Tool iron = stone;
    iron.Grade = EGrade::Uncommon;
    Platform::Ui::Label& line = NewLabel();
    Ui::ForgeWindow::ForgeDrawerBehaviour::SetQuality(line, stone, stone, cache);
    EXPECT_EQ(line.GetText(), "Quality: <style=Common>common</style>");
    Ui::ForgeWindow::ForgeDrawerBehaviour::SetQuality(line, stone, iron, cache);
    EXPECT_EQ(line.GetText(),
              "Quality: <style=Common>common</style> <sprite name=ArrowRightGreen> <style=Uncommon>uncommon</style>");
    Tool plain = stone;
    plain.Grade = EGrade::None;
    Ui::ForgeWindow::ForgeDrawerBehaviour::SetQuality(line, plain, plain, cache);
    EXPECT_EQ(line.GetText(), "Quality: <style=None>None</style>") << "a grade without a cached name shows its own";
}

struct TimerCase {
    float Seconds;
    const char* Shown;
};

// Rows already derives from the test base, so only the parameter interface is added. TestWithParam
// would bring in that base a second time.
class Countdowns : public Rows, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(Countdowns, TheTimerShowsSecondsMinutesOrHours) {
    Platform::GameObject& object = Platform::Ui::CreateUiObject("Row", nullptr, scenes);
    auto& row = object.AddComponent<Ui::ManufactureWindow::ManufactureDrawerBehaviour>();
    Platform::Ui::Label& timer = NewLabel();
    row._duration = Platform::Weak<Platform::Ui::Label>::From(&timer);
    Ui::ManufactureWindow::ManufactureRecipeRecord record;
    record.State = Ui::ManufactureWindow::ERecipeState::NotStarted;
    record.Duration = GetParam().Seconds;
    row.Activate(record);
    EXPECT_EQ(timer.GetText(), GetParam().Shown);
}

// Part seconds round up, so 44.2 shows 45. 125 seconds are 2 minutes and 5 seconds, padded to
// "2:05". 3725 seconds are 1 hour, 2 minutes and 5 seconds, and from an hour on the seconds are
// dropped, which leaves "1:02".
INSTANTIATE_TEST_SUITE_P(Forms, Countdowns,
                         ::testing::Values(TimerCase{45.0f, "45"}, TimerCase{44.2f, "45"}, TimerCase{125.0f, "2:05"},
                                           TimerCase{3725.0f, "1:02"}));

TEST_F(Rows, GrassFillsTheRectangleAndARegenerationReplacesIt) {
    Platform::GameObject& root = Platform::Ui::CreateUiObject("Meadow", nullptr, scenes);
    root.GetTransform().SetPosition({10.4f, 0.0f, 20.6f});
    Platform::GameObject& blade = Platform::Ui::CreateUiObject("Blade", nullptr, scenes);
    auto& grass = root.AddComponent<Ui::UpgradeWindow::GrassGeneratorBehaviour>();
    grass._prefab = Platform::Weak<Platform::GameObject>::From(&blade);
    // Two by three units at one blade per unit gives the six instances expected below.
    grass._collider = Platform::Rect(0.0f, 0.0f, 2.0f, 3.0f);
    grass.Generate();
    ASSERT_EQ(grass._grass.size(), 6u);
    // Each axis goes to the nearest whole number: 10.4 down to 10 and 20.6 up to 21.
    EXPECT_EQ(root.GetTransform().GetPosition(), Platform::Vector3(10, 0, 21)) << "moved to whole units";
    // P - C + (i, 0, j) with C = (1, 0, 1.5).
    EXPECT_EQ(grass._grass[0]->GetTransform().GetPosition(), Platform::Vector3(9, 0, 19.5f));
    // The last blade has i = 1 and j = 2: (10 - 1 + 1, 0, 21 - 1.5 + 2) = (10, 0, 21.5).
    EXPECT_EQ(grass._grass[5]->GetTransform().GetPosition(), Platform::Vector3(10, 0, 21.5f));
    // A handle that reads as null once its object is destroyed, which lets the test tell replaced
    // blades from kept ones. The count alone would only show that six were not added to six.
    auto first = grass._grass[0];
    grass.Generate();
    EXPECT_EQ(grass._grass.size(), 6u);
    EXPECT_EQ(first.Get(), nullptr) << "the earlier instances are gone";
}

}  // namespace
