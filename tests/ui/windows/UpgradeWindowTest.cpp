// The player upgrade window's rules over the shipped upgrades: the two values of a row's description
// in their number forms, which rows are listed in which order, the header's currencies, and the row of
// an upgrade bought to its last level.
#include <gtest/gtest.h>

#include "GameWindowsFixture.hpp"
#include "ui/windows/UpgradeWindow.hpp"

namespace WindowsTest {
namespace {

using Ui::UpgradeWindow::UpgradeModel;
using Ui::UpgradeWindow::UpgradePanelPresenter;
using EType = UpgradeModel::EDigitsDescriptionType;

struct ValueCase {
    EType Type;
    double Current;
    double Next;
    const char* CurrentText;
    const char* NextText;
};

class UpgradeValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(UpgradeValues, BothValuesShareTheirNumberForm) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(UpgradeModel::GetValue(c.Type, c.Current, c.Next),
              std::make_pair(std::string(c.CurrentText), std::string(c.NextText)));
}

// Percent multiplies by 100, so 0.075 reads 7.5%, and trailing zeros are dropped, so 2.0 reads 2.
// The half-way case uses 0.125 because binary floating point holds it exactly: it lies truly
// between 0.12 and 0.13 and goes to the even digit.
INSTANTIATE_TEST_SUITE_P(Forms, UpgradeValues,
                         ::testing::Values(ValueCase{EType::Percent, 0.05, 0.075, "5%", "7.5%"},
                                           ValueCase{EType::Number, 1.5, 2.0, "1.5", "2"},
                                           // Below 0.01 both take a third decimal.
                                           ValueCase{EType::Number, 0.005, 0.5, "0.005", "0.5"},
                                           // A half is rounded to even.
                                           ValueCase{EType::Number, 0.125, 20.0, "0.12", "20"}));

class UpgradeRules : public GameWindows {
protected:
    // Gives a reference into the database's own list, so a test can change the record the window
    // will read. An unknown word throws, so a misspelt name cannot pass silently.
    Ecs::Game::Upgrade& UpgradeOf(const char* word) {
        for (auto& upgrade : data.Database->Upgrades)
            if (upgrade.Id == Ecs::Game::UpgradeId::Create("Upgrade", word)) return upgrade;
        throw std::out_of_range("no upgrade");
    }
    // Turns the listed upgrades into id texts in their shown order, so a comparison checks both
    // the choice of rows and their order.
    std::vector<std::string> Rows() {
        std::vector<std::string> ids;
        for (const auto* upgrade : presenter->Upgrades.Value()) ids.push_back(upgrade->Id.ToString());
        return ids;
    }
    // Model and presenter are null until this has run, so Rows and the model's calls come after
    // it. The tests set levels, requirements and storage first, so that the opening already sees
    // them.
    void Open() {
        ComposeWindows();
        model = scope->Resolve<UpgradeModel>();
        presenter = scope->Resolve<UpgradePanelPresenter>();
        model->Open();
    }
    std::shared_ptr<UpgradeModel> model;
    std::shared_ptr<UpgradePanelPresenter> presenter;
};

TEST_F(UpgradeRules, RowsWhoseFirstLevelTheHousePassedComeFirstAndMaxedOnesAreLeftOut) {
    // Weight now asks for 2 while the house is at 1, which moves it behind the rows whose first
    // level is reached. Health at level 3 has no row at all.
    UpgradeOf("Weight").Levels[0].Requirement = 2;
    game->World.Get<Ecs::Game::ManufactureLevel>(house).Value = 1;
    sheet->SetUpgradeLevel(Ecs::Game::UpgradeId::Create("Upgrade", "Health"), 3);
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Upgrade.Speed", "Upgrade.Production", "Upgrade.Weight"}));
}

TEST_F(UpgradeRules, TheHeaderCountsTheCurrenciesOfThePricesTheRowsShow) {
    sheet->SetUpgradeLevel(Ecs::Game::UpgradeId::Create("Upgrade", "Speed"), 2);
    // Far above every upgrade's last level: no row reads past its levels.
    game->World.Get<Ecs::Game::ManufactureLevel>(house).Value = 9;
    // These 7 planks must come back as the quantity of the first currency in the header.
    PutInBase(Item("Resource.Planks"), 7);
    Open();
    model->RedrawCurrency();
    std::vector<std::string> ids;
    for (const auto& price : presenter->Currency.Value()) ids.push_back(price.Id.ToString());
    EXPECT_EQ(ids, (std::vector<std::string>{"Resource.Planks", "Resource.Iron.Ingot", "Resource.Wood.Block",
                                             "Resource.Leather", "Resource.Stone.Block"}));
    EXPECT_EQ(presenter->Currency.Value()[0].Quantity, 7.0);
}

TEST_F(UpgradeRules, BuyingTheLastLevelTakesTheRowAway) {
    sheet->SetUpgradeLevel(Ecs::Game::UpgradeId::Create("Upgrade", "Speed"), 2);
    game->World.Get<Ecs::Game::ManufactureLevel>(house).Value = 2;
    PutInBase(Item("Resource.Planks"), 30);
    PutInBase(Item("Resource.Iron.Ingot"), 5);
    Open();
    // The calls below address a row by index, so this stops the test unless row 0 is Speed.
    ASSERT_EQ(Rows().front(), "Upgrade.Speed");
    const auto& data = model->GetData(0);
    EXPECT_EQ(data.CurrentLevel, 2);
    EXPECT_TRUE(data.HasEnoughCurrency);
    model->OnClicked(0);
    EXPECT_EQ(sheet->GetUpgradeLevel(Ecs::Game::UpgradeId::Create("Upgrade", "Speed")), 3);
    // Speed went from 2 to 3, its last level, so its row is gone and the next one has moved up to
    // index 0.
    EXPECT_EQ(Rows().front(), "Upgrade.Weight");
    EXPECT_EQ(statistics->Totals["Upgrade.Speed"], 1.0);
}

TEST_F(UpgradeRules, AShortStorageBuysNothingAndListsWhatIsMissing) {
    // Holding 5 wood blocks with 15 missing means a price of 20; of the stone blocks none are
    // held, so all 10 are missing.
    PutInBase(Item("Resource.Wood.Block"), 5);
    Open();
    model->OnClicked(0);
    EXPECT_EQ(sheet->GetUpgradeLevel(Ecs::Game::UpgradeId::Create("Upgrade", "Speed")), 0);
    // A purchase that cannot be paid in full takes nothing, so the 5 blocks are still there.
    EXPECT_EQ(InBase(Item("Resource.Wood.Block")), 5);
    EXPECT_EQ(PopUpBag("NotEnoughResources"), (std::vector<Ecs::Game::BagItem>{{Item("Resource.Wood.Block"), 15.0},
                                                                               {Item("Resource.Stone.Block"), 10.0}}));
}

}  // namespace
}  // namespace WindowsTest
