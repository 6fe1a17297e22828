// The forge's rows: the tool level of each line, the row title's level text, locked and complete
// lines, the header counts, and buying the next tool.
#include <gtest/gtest.h>

#include "WindowsTestSupport.hpp"
#include "ui/windows/ForgeWindow.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ui::ForgeWindow;

// Damage and multiplier are the same for each tool, so the rows can differ only by id, instrument
// and grade.
Tool MakeTool(const ItemId& id, EInstrumentType type, EGrade grade) {
    Tool tool;
    tool.Id = id;
    tool.Type = type;
    tool.Grade = grade;
    tool.Damage = 1.0;
    tool.DamageMultiplier = 1.0f;
    return tool;
}

// The world is one forge with an axe line of eight levels and a bow line of one. The player holds
// axe 6, the last but one, and the only bow, so each test begins with one row on offer.
class ForgeWindowTest : public WindowsTest::WindowsFixture {
protected:
    ForgeWindowTest() {
        Manufacture forge;
        forge.Id = ManufactureId::Create("Manufacture", "Forge");
        ManufactureRecipe axes;
        axes.Id = ItemId::Create("Tool", "Axe");
        for (int i = 0; i < 8; ++i) {
            const ItemId id = ItemId::Create("Tool", "Axe", std::to_string(i));
            database->Tools.push_back(MakeTool(id, EInstrumentType::Axe, i < 4 ? EGrade::Common : EGrade::Uncommon));
            // Level i needs manufacture level i / 2 in whole numbers and costs 10 * i wood. Axe 7,
            // the next one for the player, thus needs manufacture level 3 and 70 wood, while axe 0
            // needs level 0.
            axes.Levels.push_back({i / 2, {{id, 1}}, {{wood, 10.0 * i}}, 0.0f});
        }
        forge.Recipes.push_back(axes);
        ManufactureRecipe bows;
        bows.Id = ItemId::Create("Weapon", "Bow");
        const ItemId bow = ItemId::Create("Weapon", "Bow", "0");
        database->Tools.push_back(MakeTool(bow, EInstrumentType::Bow, EGrade::Common));
        bows.Levels.push_back({0, {{bow, 1}}, {{stone, 5}}, 0.0f});
        forge.Recipes.push_back(bows);
        database->Manufactures.push_back(forge);
        Structure record;
        record.Id = StructureId::Create("Manufacture", "Forge");
        record.Levels = {{"Forge.0", 0, {}}, {"Forge.1", 0, {}}, {"Forge.2", 0, {}}};
        database->Structures.push_back(record);
        // Two blocks for each grade, so the row must choose one of them: 0 and 1 are Common, 2 and
        // 3 Uncommon.
        for (int i = 0; i < 4; ++i) {
            Block block;
            block.Id = BlockId::Create("Block", std::to_string(i));
            block.InstrumentType = EInstrumentType::Axe;
            block.GradeRequired = i < 2 ? EGrade::Common : EGrade::Uncommon;
            database->Blocks.push_back(block);
        }
        // The two levels are separate: Level is the structure's own and decides the upgrade
        // button, ManufactureLevel decides which recipes are unlocked.
        structure = game.Create(forge.Id, record.Id, Level{1}, ManufactureLevel{1});
        SetTool("Tool", "Axe", "6");
        SetTool("Weapon", "Bow", "0");
        texts->Values["Forge.Axe.Common"] = "Axe {0}";
        texts->Values["Forge.Axe.Uncommon"] = "Good axe {0}";
        texts->Values["Window.Forge.NeedUpgradeByLevel"] = "Forge level {0}";
        // Ties the presenter's Redraw signal to the model's own Redraw, so firing it rebuilds the
        // rows. The purchase test reads the rows right after a click and relies on them being
        // current.
        kept.push_back(
            presenter->Redraw.Subscribe(Tolvar::Quendle::Callback<void()>::Bind<&ForgeModel::Redraw>(&model)));
    }
    // The subscription holds a plain pointer to the model, which is the first member to be
    // destroyed. The destructor body runs before any member goes, so the presenter is disposed
    // while that pointer is still good.
    ~ForgeWindowTest() override { presenter->Dispose(); }
    std::vector<Platform::Subscription> kept;

    void SetTool(const char* a, const char* b, const char* c) { SetTool(ItemId::Create(a, b, c)); }
    void SetTool(const ItemId& id) {
        PlayerCharacteristicsInitializer initializer{*sheet, *database};
        // The tool is looked up in the database, so it must be listed there before this call. The
        // sheet holds one tool for each instrument, so a new one takes the place of the old.
        initializer.AddTool(database->GetTool(id));
    }
    ForgeModel::Services Services() {
        ForgeModel::Services s;
        s.Presenter = presenter;
        s.Database = database;
        s.Characteristics = sheet;
        s.Shop = shop;
        s.Input = &input;
        s.Game = &game;
        s.Statistics = statistics;
        s.Localization = texts;
        return s;
    }
    const std::vector<ForgeRecipe>& Rows() const { return presenter->Recipes.Value(); }

    Ecs::Entity structure;
    std::shared_ptr<ForgePresenter> presenter = std::make_shared<ForgePresenter>();
    // Declared after the presenter, which Services() hands to it. The structure is passed later,
    // through Open.
    ForgeModel model{Services()};
};

TEST_F(ForgeWindowTest, TheLevelTextWrapsEveryFiveLevelsAndTheNextLevelIsOffered) {
    model.Open(structure);
    ASSERT_EQ(Rows().size(), 1u) << "the bow line has no level after the player's bow";
    const ForgeRecipe& axe = Rows()[0];
    EXPECT_EQ(axe.ItemName, "Good axe 2") << "level index 6 shows 6 % 5 + 1";
    EXPECT_EQ(axe.Recipe.Result[0].Id, ItemId::Create("Tool", "Axe", "7"));
    EXPECT_EQ(axe.Tool, ItemId::Create("Tool", "Axe", "6"));
    EXPECT_FALSE(axe.IsEnabled) << "level 7 needs manufacture level 3";
    // The required level is 7 / 2 = 3 counted from zero, and the text shows it counted from one,
    // as 4. The structure stands at manufacture level 1, so the row is locked.
    EXPECT_EQ(axe.Blocked, "Forge level 4");
    ASSERT_EQ(axe.Blocks.size(), 2u);
    EXPECT_EQ(axe.Blocks[0].first, EGrade::Common);
    EXPECT_EQ(axe.Blocks[0].second->Id, BlockId::Create("Block", "0")) << "the first block of a grade";
    EXPECT_EQ(axe.Blocks[1].first, EGrade::Uncommon);
}

TEST_F(ForgeWindowTest, AToolOutsideTheLineShowsLevelZeroAndOffersTheFirstLevel) {
    // The tool shares the axe's instrument but is no level of the axe line. It goes into the
    // database first because SetTool looks it up there.
    database->Tools.push_back(MakeTool(ItemId::Create("Tool", "Pickaxe"), EInstrumentType::Axe, EGrade::Common));
    SetTool(ItemId::Create("Tool", "Pickaxe"));
    model.Open(structure);
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].ItemName, "Axe 0");
    EXPECT_EQ(Rows()[0].Recipe.Result[0].Id, ItemId::Create("Tool", "Axe", "0"));
    // Axe 0 needs manufacture level 0 / 2 = 0, so it is open at level 1, unlike axe 7 in the test
    // above.
    EXPECT_TRUE(Rows()[0].IsEnabled);
}

TEST_F(ForgeWindowTest, ALockedRowOpensTheUpgradePopUpInsteadOfBuying) {
    // Far more than the 70 wood needed, so only the missing manufacture level can stop the
    // purchase.
    PutInBase(0, wood, 1000);
    model.Open(structure);
    presenter->OnClicked.Fire(0);
    EXPECT_EQ(InBase(wood), 1000);
    EXPECT_EQ(sheet->Characteristics.Tools.at(EInstrumentType::Axe).Id, ItemId::Create("Tool", "Axe", "6"));
    // The query asks for all three components, so a found request names both the manufacture and
    // the structure to upgrade. The pooled list is given back by Dispose once it has been read.
    Ecs::EntityPooledList& popups =
        GameExtensions::GetEntitiesWith<Ecs::Input::PopUpWindow, ManufactureId, Ecs::EntityReference>(input);
    ASSERT_EQ(popups.List().size(), 1u);
    EXPECT_EQ(input.Get<Ecs::Input::PopUpWindow>(popups.List()[0]).Name, "UpgradeStructure");
    EXPECT_EQ(input.Get<Ecs::EntityReference>(popups.List()[0]).Entity, structure);
    popups.Dispose();
}

TEST_F(ForgeWindowTest, BuyingTheLastLevelPaysSetsTheToolCountsAndRemovesTheRow) {
    game.Get<ManufactureLevel>(structure).Value = 3;
    // Neither cell covers the price of 70 alone, so the payment must draw on both: 60 + 40 - 70 =
    // 30.
    PutInBase(0, wood, 60);
    PutInBase(2, wood, 40);
    model.Open(structure);
    model.Redraw();
    EXPECT_EQ(presenter->Currency.Value(), (std::vector<Price>{{wood, 100}})) << "every cell counts";
    presenter->OnClicked.Fire(0);
    EXPECT_EQ(InBase(wood), 30);
    EXPECT_EQ(sheet->Characteristics.Tools.at(EInstrumentType::Axe).Id, ItemId::Create("Tool", "Axe", "7"));
    // One purchase is counted three ways: for the tool line, for the exact tool and for the
    // manufacture that made it.
    EXPECT_EQ(statistics->Totals["Tool.Axe.Produced"], 1.0);
    EXPECT_EQ(statistics->Totals["Tool.Axe.7.Produced"], 1.0);
    EXPECT_EQ(statistics->Totals["Manufacture.Forge.Used"], 1.0);
    EXPECT_TRUE(Rows().empty()) << "the line is complete";
    EXPECT_TRUE(presenter->Currency.Value().empty()) << "no row, no counts";
}

TEST_F(ForgeWindowTest, ShortResourcesPayNothingAndListWhatIsMissing) {
    game.Get<ManufactureLevel>(structure).Value = 3;
    PutInBase(0, wood, 50);
    model.Open(structure);
    presenter->OnClicked.Fire(0);
    // A short payment takes nothing, not even the 50 wood that is there. The pop-up then asks for
    // the remaining 70 - 50 = 20.
    EXPECT_EQ(InBase(wood), 50);
    const auto [name, bag] = PopUp();
    EXPECT_EQ(name, "NotEnoughResources");
    EXPECT_EQ(bag, (std::vector<BagItem>{{wood, 20.0}}));
}

TEST_F(ForgeWindowTest, TheUpgradeButtonHidesAtTheLastStructureLevel) {
    model.Open(structure);
    model.RedrawHeader();
    EXPECT_FALSE(presenter->MaxLevel.Value());
    // The structure has three levels numbered from 0, so 2 is the last. The header reads the level
    // anew at each redraw, and no second Open is needed.
    game.Get<Level>(structure).Value = 2;
    model.RedrawHeader();
    EXPECT_TRUE(presenter->MaxLevel.Value());
}

}  // namespace
