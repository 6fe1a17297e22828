// The characteristics sheet: its lines in order for the starting tools, number forms, the formulas,
// and a second opening that leaves nothing over; the line drawer's pooling.
#include <gtest/gtest.h>

#include "game/player/PlayerTestSupport.hpp"
#include "platform/core/Errors.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiComponents.hpp"
#include "ui/windows/CharacteristicsWindow.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::CharacteristicsWindow;

// Members are built in declaration order, so the sheet and the presenter come before the model
// that takes them. The constructor body runs after all of them, and only there is the sheet filled
// with the starting tools.
class CharacteristicsTest : public PlayerTest::SheetFixture {
protected:
    CharacteristicsTest() {
        AddPlayer(10, 10);
        initializer.Initialize();
    }
    // Returns a reference to the presenter's current list, not a copy, so what it shows changes
    // when the model publishes again.
    const std::vector<Line>& Lines() const { return presenter->Properties.Value(); }
    // Compares the whole label, leading spaces included, and returns the first match. A label
    // repeated for each tool, such as "  - Grade", therefore gives the earliest tool's line; -1
    // means no line has it.
    int IndexOf(const std::string& label) const {
        for (std::size_t i = 0; i < Lines().size(); ++i)
            if (Lines()[i].first == label) return static_cast<int>(i);
        return -1;
    }

    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    PlayerCharacteristicsInitializer initializer{*sheet, *database};
    std::shared_ptr<CharacteristicsPresenter> presenter = std::make_shared<CharacteristicsPresenter>();
    CharacteristicsModel model{nullptr, presenter, sheet};
};

TEST_F(CharacteristicsTest, TheStartingSheetHasSeventyFiveLinesInTheirOrder) {
    std::vector<Platform::Subscription> kept;
    int fired = 0;
    auto count = [&fired](const std::vector<Line>&) { ++fired; };
    kept.push_back(
        presenter->Properties.Subscribe(Tolvar::Quendle::Callback<void(const std::vector<Line>&)>::Of(count)));
    // One opening must publish the whole list once. A count of 2 would mean that subscribing
    // already fires, and 75 would mean a publication for each line.
    model.OnOpen();
    EXPECT_EQ(fired, 1);
    // The sum is 22 characteristics (0 to 21), the damage heading, two lines for each of 4 tools
    // (23 to 30), two lines at 31 and 32, two counted headings, then 10 lines for each tool from
    // 35 on: 22 + 1 + 8 + 2 + 2 + 40 = 75. A new characteristic or tool line shifts the indexes
    // below.
    ASSERT_EQ(Lines().size(), 75u);
    EXPECT_EQ(Lines()[0].first, "HealthMaximum");
    EXPECT_EQ(Lines()[21].first, "ProductionCooldownReduction");
    EXPECT_EQ(Lines()[22], Line("<B>REAL DAMAGE</B>", ""));
    EXPECT_EQ(Lines()[23].first, "  - Axe") << "tools in instrument order";
    EXPECT_EQ(Lines()[31].first, "PP - PlayerProduction, TD - ToolDamage, PPM - PlayerProductionMultiplier");
    EXPECT_EQ(Lines()[33], Line("<B>UPGRADES</B>", "0"));
    EXPECT_EQ(Lines()[34], Line("<B>TOOLS</B>", "4"));
    EXPECT_EQ(Lines()[35], Line("Axe -> Tool.Axe.0", ""));
    EXPECT_EQ(Lines()[36].first, "  - <b>DPS</b>");
    EXPECT_EQ(Lines()[37].first, "  - Damage");
    // A tool's block is its title and nine values, so the first runs from 35 to 44 and the fourth
    // ends at 35 + 4 * 10 - 1 = 74.
    EXPECT_EQ(Lines()[44].first, "  - Grade");
    EXPECT_EQ(Lines()[74].first, "  - Grade");
    // The presenter belongs to the fixture and outlives this body, while the callback writes to
    // the local `fired`; it is disposed while that local still exists.
    presenter->Properties.Dispose();
}

TEST_F(CharacteristicsTest, NumbersUseTwoDecimalsAndUpgradeLevelsNone) {
    sheet->Set(ECharacteristic::ResourceLostMultiplier, 0.5);
    sheet->Set(ECharacteristic::Production, 2.0);
    // The two values are set before Reset and the upgrade after it, so the damage figures below
    // rest on production 2 while the upgrade shows only as a level.
    sheet->Reset();
    // Shown as bought, without a recompute.
    sheet->SetUpgradeLevel(UpgradeId::Create("Upgrade", "Speed"), 3);
    model.OnOpen();
    EXPECT_EQ(Lines()[IndexOf("ResourceLostMultiplier")].second, "0.50");
    // The heading counts the upgrades owned, not their levels: one upgrade at level 3 gives "1".
    EXPECT_EQ(Lines()[IndexOf("<B>UPGRADES</B>")].second, "1");
    EXPECT_EQ(Lines()[IndexOf("  - Upgrade.Speed")].second, "3");
    // Axe 0: damage 5, multiplier 1; production 2, production multiplier 1 from the first level.
    const int axe = IndexOf("  - Axe");
    // (2 + 5) * (1 + 1 - 1) = 7. The next line spells out the same numbers in its label, so both
    // have to come from the same values.
    EXPECT_EQ(Lines()[axe].second, "7.00");
    EXPECT_EQ(Lines()[axe + 1].first, " (PP[2.00]+TD[5.00]) * (PPM[1.00]+TDM[1.00]-1)");
    // This line is found by its own formula text and carries the result as its value: (0 + 6) * (1
    // + 1 - 1) = 6.
    EXPECT_EQ(Lines()[IndexOf(" (PD[0.00]+TD[6.00]) * (PDM[1.00]+TDM[1.00]-1)")].second, "6.00");
}

TEST_F(CharacteristicsTest, OpeningTwiceShowsTheSameLines) {
    model.OnOpen();
    // A copy is needed here, since a reference would compare the list with itself. If opening
    // appended instead of rebuilding, the second list would be twice as long.
    const std::vector<Line> first = Lines();
    model.OnOpen();
    EXPECT_EQ(Lines(), first);
}

TEST_F(CharacteristicsTest, AToolOfNoStrikingInstrumentFailsNamingIt) {
    ToolCharacteristics odd;
    // Each base characteristic gets a value, so the tool is complete and only its instrument can
    // cause the failure.
    for (const ECharacteristic id : ToolCharacteristics::Base) odd.Set(id, 1.0);
    sheet->Characteristics.Tools[EInstrumentType::None] = odd;
    try {
        model.OnOpen();
        // FAIL records the failure and returns without throwing, so the catch below does not see
        // it. An exception of another type passes the catch and fails the test as well.
        FAIL() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "instrument");
    }
}

TEST(CharacteristicsDrawerTest, LinesAreReusedAndKeepTheirOrder) {
    Platform::Ui::RegisterUiComponents();
    RegisterComponents(Platform::ComponentRegistry::Global());
    Platform::SceneManager scenes;
    auto& root = Platform::Ui::CreateUiObject("Root", nullptr, scenes);
    auto& container = Platform::Ui::CreateUiObject("Container", &root.GetTransform(), scenes);
    // The template hangs under the root and not under the container, so the container's child
    // count below covers only the lines made from it.
    auto& prefab = Platform::Ui::CreateUiObject("Line", &root.GetTransform(), scenes);
    auto& labelObject = Platform::Ui::CreateUiObject("Label", &prefab.GetTransform(), scenes);
    auto& valueObject = Platform::Ui::CreateUiObject("Value", &prefab.GetTransform(), scenes);
    auto& line = prefab.AddComponent<CharacteristicsLineDrawerBehaviour>();
    line._label = Platform::Weak<Platform::Ui::Label>::From(&labelObject.AddComponent<Platform::Ui::Label>());
    line._value = Platform::Weak<Platform::Ui::Label>::From(&valueObject.AddComponent<Platform::Ui::Label>());
    prefab.SetActive(false);
    auto& drawer = root.AddComponent<CharacteristicsDrawerBehaviour>();
    drawer._prefab = Platform::Weak<Platform::GameObject>::From(&prefab);
    drawer._container = Platform::Weak<Platform::Transform>::From(&container.GetTransform());

    drawer.AddLine("a", "1");
    drawer.AddLine("b", "2");
    ASSERT_EQ(drawer.Count(), 2u);
    CharacteristicsLineDrawerBehaviour* first = drawer.At(0);
    EXPECT_EQ(container.GetTransform().GetChildCount(), 2);
    drawer.ReleaseAll();
    // Count covers the lines in use. Released lines stay children of the container, which is why
    // one line in use and one parked still make two children below.
    EXPECT_EQ(drawer.Count(), 0u);
    drawer.AddLine("c", "3");
    EXPECT_EQ(drawer.At(0), first) << "released last to first, the first line is parked last and comes back first";
    EXPECT_EQ(drawer.At(0)->_label->GetText(), "c") << "the copy writes its own labels";
    EXPECT_EQ(container.GetTransform().GetChildCount(), 2) << "no new line was made";
}

}  // namespace
