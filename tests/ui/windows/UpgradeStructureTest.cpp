// Building and upgrading a structure: availability, the window's values at each level, the build and
// upgrade purchases with their effects on the structure entity, and the recipe-icon providers.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "ui/windows/UpgradeStructure.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::UpgradeStructureWindow;

class UpgradeStructureTest : public WindowsTest::WindowsFixture {
protected:
    UpgradeStructureTest() {
        Structure workshop;
        workshop.Id = StructureId::Create("Manufacture", "Workshop");
        // Six records make levels 0 to 5. Record i asks for player level i and 10 * (i + 1) wood,
        // so building from level 0 costs 10, the step from level 4 costs 50, and level 5 is the
        // last.
        for (int i = 0; i < 6; ++i)
            workshop.Levels.push_back({"Workshop." + std::to_string(i), i, {{wood, 10.0 * (i + 1)}}});
        database->Structures.push_back(workshop);
        Manufacture manufacture;
        manufacture.Id = ManufactureId::Create("Manufacture", "Workshop");
        ManufactureRecipe plank;
        plank.Id = ItemId::Create("Resource", "Plank");
        // The plank opens at manufacture level 2, so the recipe icons are empty at level 0 and
        // hold the plank at level 2.
        plank.Levels = {{2, {{plank.Id, 1}}, {{wood, 2}}, 5.0f}};
        manufacture.Recipes.push_back(plank);
        database->Manufactures.push_back(manufacture);
        view = game.Create(Prefab("Workshop.0"));
        // The structure and its view are two entities joined by the ViewReference. Levels and
        // state are read from the structure, template changes from the view.
        structure = game.Create(workshop.Id, Level{0}, ManufactureLevel{0}, EStructureState::NotBuilt,
                                ViewReference{game.Reference(view), {}});
        texts->Values["Window.Upgrade.Level"] = "Level {0}";
        texts->Values["Window.Upgrade.Level.Requirements"] = "Needs level {0}";
        // The callback keeps the address of model, so it must not be called once model is gone.
        kept.push_back(presenter->Redraw.Subscribe(
            Tolvar::Quendle::Callback<void()>::Bind<&UpgradeStructureModel::Redraw>(&model)));
    }
    // This body runs before the members are destroyed. As model is declared after kept, it goes
    // first, so the presenter has to be disposed here while the callback's target still exists.
    ~UpgradeStructureTest() override { presenter->Dispose(); }
    std::vector<Platform::Subscription> kept;

    UpgradeStructureModel::Services Services() {
        UpgradeStructureModel::Services s;
        s.Presenter = presenter;
        s.Database = database;
        s.Shop = shop;
        s.Input = &input;
        s.Game = &game;
        s.Statistics = statistics;
        s.Localization = texts;
        s.Characteristics = sheet;
        s.Icons = providers;
        s.Progress = reports;
        return s;
    }

    Ecs::Entity view;
    Ecs::Entity structure;
    std::shared_ptr<UpgradeStructurePresenter> presenter = std::make_shared<UpgradeStructurePresenter>();
    std::shared_ptr<NextLevelRecipeIconsProvider> providers =
        std::make_shared<NextLevelRecipeIconsProvider>(std::vector<std::shared_ptr<INextLevelRecipeIconsSubProvider>>{
            std::make_shared<UpgradeRecipeIconsSubProvider>(database),
            std::make_shared<ForgeRecipeIconsSubProvider>(database),
            std::make_shared<ManufactureRecipeIconsSubProvider>(database)});
    // Services() runs as this initializer and copies presenter and providers, so both must stay
    // declared above model; moved below it, they would be read before they are constructed.
    UpgradeStructureModel model{Services()};
    UpgradeStructure rules{database, sheet, shop, game};
};

TEST_F(UpgradeStructureTest, AvailabilityFollowsThePlayerLevelAndTheStorage) {
    // The level is written straight into the component, so no purchase is needed. Record 2 then
    // asks for player level 2 and 30 wood.
    game.Get<Level>(structure).Value = 2;
    sheet->SetLevel(1);
    EXPECT_FALSE(rules.IsAvailable(structure)) << "player level 1 below the record's 2";
    sheet->SetLevel(2);
    EXPECT_TRUE(rules.IsAvailable(structure)) << "equal is enough";
    // The player level now suffices but the storage is still empty, which separates this check
    // from IsAvailable.
    EXPECT_FALSE(rules.IsAvailableAndAffordable(structure));
    PutInBase(0, wood, 30);
    EXPECT_TRUE(rules.IsAvailableAndAffordable(structure));
    game.Get<Level>(structure).Value = 5;
    EXPECT_FALSE(rules.IsAvailable(structure)) << "the last level";
}

TEST_F(UpgradeStructureTest, ANotBuiltStructureShowsItsLevelLineAndWhatLevelZeroOpens) {
    model.Open(structure);
    // The text "Level {0}" is filled with the current level over the last one: 0 of 5 for six
    // records.
    EXPECT_EQ(presenter->LevelsLabel.Value(), "Level 0/5");
    EXPECT_FALSE(presenter->IsBackEnabled.Value());
    EXPECT_FALSE(presenter->IsMaximum.Value());
    // Texts gives back the key when it has no value for it, so this and several checks below
    // compare with the key itself.
    EXPECT_EQ(presenter->Name.Value(), "Manufacture.Workshop");
    EXPECT_TRUE(presenter->RecipeIcons.Value().empty()) << "the plank needs manufacture level 2";
    EXPECT_EQ(presenter->RecipeLabel.Value(), "Window.Upgrade.Stage.Manufacture");
    EXPECT_TRUE(presenter->IsBlocked.Value()) << "the storage holds no wood";
    EXPECT_EQ(presenter->BlockedLabel.Value(), "Window.Upgrade.Build.Button");
    // ASSERT ends the test on a wrong size, so the index in the next check stays in range.
    ASSERT_EQ(presenter->Currency.Value().size(), 4u);
    EXPECT_EQ(presenter->Currency.Value()[0].Quantity, 0.0);
}

TEST_F(UpgradeStructureTest, ALowPlayerLevelBlocksWithTheLevelAsThePlayerCountsIt) {
    // Record 3 asks for player level 3 and the sheet has 2. The label counts from one, so it names
    // 3 + 1 = 4. With 100 wood against a price of 40, only the level can block.
    game.Get<Level>(structure).Value = 3;
    sheet->SetLevel(2);
    PutInBase(0, wood, 100);
    model.Open(structure);
    EXPECT_TRUE(presenter->IsBlocked.Value());
    EXPECT_EQ(presenter->BlockedLabel.Value(), "Needs level 4");
    model.OnBlocked();
    EXPECT_EQ(InBase(wood), 100) << "blocked by level: nothing happens";
    model.OnPurchase();
    EXPECT_EQ(InBase(wood), 100);
}

TEST_F(UpgradeStructureTest, BuildingSetsLevelOneAndCountsWithoutRaisingTheManufactureLevel) {
    // Record 0 costs 10 wood, so 15 - 10 leaves 5.
    PutInBase(0, wood, 15);
    model.Open(structure);
    model.OnPurchase();
    EXPECT_EQ(InBase(wood), 5);
    EXPECT_EQ(game.Get<Level>(structure).Value, 1);
    EXPECT_EQ(game.Get<ManufactureLevel>(structure).Value, 0);
    EXPECT_EQ(game.Get<EStructureState>(structure), EStructureState::Built);
    // The purchase does not rename the view's template itself; it leaves a PrefabUpgrade on the
    // view entity with the name from record 1.
    EXPECT_EQ(game.Get<PrefabUpgrade>(view).NewId, "Workshop.1");
    EXPECT_EQ(statistics->Totals["Manufacture.Workshop.Upgrade"], 1.0);
    // This counter belongs to the first construction only; the upgrade test checks that it is
    // absent there.
    EXPECT_EQ(statistics->Totals["Manufacture.Workshop.Produced"], 1.0);
    EXPECT_TRUE(reports->Lines.empty()) << "the first construction reports nothing";
}

TEST_F(UpgradeStructureTest, UpgradingRaisesBothLevelsAndRedrawsIntoTheMaximum) {
    game.Get<Level>(structure).Value = 4;
    // Building leaves the manufacture level at 0 while the structure goes to 1, so the two stay
    // one apart: this upgrade takes them from 4 and 3 to 5 and 4.
    game.Get<ManufactureLevel>(structure).Value = 3;
    // The view already carries the name from record 5, so the upgrade finds no template to change
    // and must not add a PrefabUpgrade.
    game.Get<Prefab>(view).Id = "Workshop.5";
    sheet->SetLevel(10);
    PutInBase(0, wood, 50);
    model.Open(structure);
    EXPECT_EQ(presenter->LevelsLabel.Value(), "Level 4/5");
    model.OnPurchase();
    EXPECT_EQ(game.Get<Level>(structure).Value, 5);
    EXPECT_EQ(game.Get<ManufactureLevel>(structure).Value, 4);
    EXPECT_FALSE(game.Has<PrefabUpgrade>(view)) << "the same template name changes nothing";
    EXPECT_EQ(presenter->LevelsLabel.Value(), "Level MAX");
    EXPECT_TRUE(presenter->IsMaximum.Value());
    // Level 5 has no next step, so the price is an empty optional and not a price of zero.
    EXPECT_FALSE(presenter->Price.Value().has_value());
    EXPECT_FALSE(statistics->Totals.contains("Manufacture.Workshop.Produced"));
    EXPECT_EQ(reports->Lines, (std::vector<std::string>{"PlayerBuild Manufacture.Workshop 5"}));
}

TEST_F(UpgradeStructureTest, AShortStorageOpensThePopUpWithWhatIsMissing) {
    // The price is 10 wood and 4 are held, so the pop-up's bag has to list the missing 6 and not
    // the whole price.
    PutInBase(0, wood, 4);
    model.Open(structure);
    model.OnBlocked();
    EXPECT_EQ(game.Get<Level>(structure).Value, 0);
    const auto [name, bag] = PopUp();
    EXPECT_EQ(name, "NotEnoughResources");
    EXPECT_EQ(bag, (std::vector<BagItem>{{wood, 6.0}}));
}

TEST_F(UpgradeStructureTest, RecipeIconsComeFromTheFirstAcceptingProvider) {
    std::vector<IconId> icons{IconId::Create("Resource", "Coal")};
    // The list goes in holding coal and must come out with the plank alone, so old contents may
    // not survive the call.
    providers->GetIcons(StructureId::Create("Manufacture", "Workshop"), 2, icons);
    EXPECT_EQ(icons, (std::vector<IconId>{IconId::Create("Resource", "Plank")}));
    try {
        providers->GetIcons(StructureId::Create("Structure", "Forge"), 1, icons);
        // Reached only if GetIcons returns normally; without it a missing exception would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No sub provider found for 'Structure.Forge' at level '1'");
    }
}

}  // namespace
