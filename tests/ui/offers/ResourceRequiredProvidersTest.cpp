// What the player's next purchases ask for: building upgrades the player's level allows, the forge's
// next tool after the one held, and the player upgrades the house unlocks.
#include <limits>

#include <gtest/gtest.h>

#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "ui/offers/ResourceRequiredProviders.hpp"

namespace {

using namespace Ecs::Game;
using Tolvar::Trade::AdvertiseOffer;

// The words that the ids in these tests are put together from. A test that needs an id with a new
// part has to add the word here.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None",     "Manufacture", "House", "Forge",   "Mill",  "Kiln",   "Statue",
                                    "Resource", "Wood",        "Stone", "Iron",    "Tool",  "Axe",    "Pickaxe",
                                    "0",        "1",           "2",     "Upgrade", "Speed", "Health", "Golden"};
};

class ProvidersTest : public ::testing::Test {
protected:
    ProvidersTest() : game(Ecs::World::Create()) {}
    ~ProvidersTest() override { Ecs::World::Destroy(game); }

    static Price P(const ItemId& id, double quantity) { return {id, quantity}; }
    // The level the player needs comes first, then the price. The prefab name plays no part in
    // these tests.
    static StructureLevel L(int playerLevel, std::vector<Price> price) { return {"Prefab", playerLevel, price}; }
    // Only the item is filled in, as that is what the providers are asked about.
    AdvertiseOffer OfferFor(const ItemId& item) const {
        AdvertiseOffer offer;
        offer.ItemId = item;
        return offer;
    }
    // A structure has two halves: the record in the database with its levels, and an entity in the
    // world that carries its current level. The providers need both, and the last test leaves the
    // entity out on purpose.
    void AddStructure(const char* name, EStructureType type, int level, std::vector<StructureLevel> levels) {
        const StructureId id = StructureId::Create("Manufacture", name);
        database.Structures.push_back({id, type, true, "", std::move(levels)});
        game.Create(id, Level{level}, ManufactureId::Create("Manufacture", name));
    }

    Words words;
    // Declared before the ids at the end of this class, because members are initialised in order
    // and those ids are created from the words given here.
    GameIdFactories factories{words};
    Ecs::World& game;
    GameDatabase database;
    PlayerCharacteristics sheet{game, database};
    ItemId wood = ItemId::Create("Resource", "Wood");
    ItemId stone = ItemId::Create("Resource", "Stone");
    ItemId iron = ItemId::Create("Resource", "Iron");
};

TEST_F(ProvidersTest, BuildingsAskForTheirNextUpgradeWithinThePlayersLevel) {
    sheet.SetLevel(3);
    // The entry at the current level holds the price of the next upgrade, so a mill at level 0
    // asks for 300 wood.
    AddStructure("Mill", EStructureType::Manufacture, 0, {L(1, {P(wood, 300)}), L(1, {})});
    // At level 1 the second entry counts. It requires player level 3, which is just met, and asks
    // for 20 stone and 800 wood.
    AddStructure("Kiln", EStructureType::Manufacture, 1, {L(0, {}), L(3, {P(stone, 20), P(wood, 800)}), L(0, {})});
    // At its last level, above the player's level, or no manufacture: nothing.
    AddStructure("Forge", EStructureType::Manufacture, 1, {L(0, {P(iron, 5)}), L(0, {P(iron, 9000)})});
    AddStructure("House", EStructureType::Manufacture, 0, {L(4, {P(iron, 7000)}), L(0, {})});
    AddStructure("Statue", EStructureType::Landmark, 0, {L(0, {P(iron, 6000)}), L(0, {})});
    Ui::HudWindow::BuildResourceRequiredProvider build(game, database, sheet);

    EXPECT_TRUE(build.Accepts(OfferFor(wood)));
    // The largest single demand wins and demands are not added up: the mill wants 300 and the kiln
    // 800, which gives 800 and not 1100.
    EXPECT_EQ(build.HowManyResourcePlayerRequired(OfferFor(wood)), 800.0);
    EXPECT_TRUE(build.Accepts(OfferFor(stone)));
    EXPECT_FALSE(build.Accepts(OfferFor(iron)));
    // The answer when nobody asks for the item. It lies below any real amount, so it cannot be
    // taken for a demand of zero; min() would be a tiny positive number for a double.
    EXPECT_EQ(build.HowManyResourcePlayerRequired(OfferFor(iron)), std::numeric_limits<double>::lowest());
}

TEST_F(ProvidersTest, TheForgeAsksForTheToolAfterTheOneHeldAndNothingPastTheLine) {
    const ItemId axe0 = ItemId::Create("Tool", "Axe", "0"), axe1 = ItemId::Create("Tool", "Axe", "1"),
                 axe2 = ItemId::Create("Tool", "Axe", "2"), golden = ItemId::Create("Tool", "Axe", "Golden");
    for (const ItemId& id : {axe0, axe1, axe2, golden}) {
        Tool tool;
        tool.Id = id;
        tool.Type = EInstrumentType::Axe;
        database.Tools.push_back(tool);
    }
    // Each level of the recipe names the player level it requires, the tool it makes and what that
    // tool costs. The order of the levels is the order in which the forge offers the tools.
    ManufactureRecipe axes;
    axes.Id = axe0;
    axes.Levels = {{0, {P(axe0, 1)}, {}, 1.0f},
                   {0, {P(axe1, 1)}, {P(iron, 200)}, 1.0f},
                   {5, {P(axe2, 1)}, {P(iron, 500), P(wood, 40)}, 1.0f}};
    database.Manufactures.push_back({ManufactureId::Create("Manufacture", "Forge"), {axes}});
    AddStructure("Forge", EStructureType::Manufacture, 1, {L(0, {}), L(0, {})});
    Ui::HudWindow::ForgeResourceRequiredProvider forge(game, database, sheet);

    // Current is the index of the level to craft next, which is one past the level that makes the
    // held tool, or -1 when there is none. With axe0 held, made at index 0, it is 1, and that
    // level costs 200 iron.
    struct Case {
        ItemId Held;
        int Current;
        double Iron;
    };
    const Case cases[] = {
        {axe0, 1, 200},  // the next level's requirements, whatever its required level
        {axe1, 2, 500},
        {axe2, -1, std::numeric_limits<double>::lowest()},    // the line's last tool
        {golden, -1, std::numeric_limits<double>::lowest()},  // a tool the recipe does not craft
    };
    for (const Case& c : cases) {
        // The forge reads the held tool from the sheet at each question, so the one provider can
        // be used for all the cases.
        sheet.Characteristics.Tools[EInstrumentType::Axe].Id = c.Held;
        EXPECT_EQ(forge.GetCurrentLevel(axes), c.Current) << c.Held.ToString();
        EXPECT_EQ(forge.Accepts(OfferFor(iron)), c.Current >= 0) << c.Held.ToString();
        EXPECT_EQ(forge.HowManyResourcePlayerRequired(OfferFor(iron)), c.Iron) << c.Held.ToString();
    }
    sheet.Characteristics.Tools.clear();
    // With no axe on the sheet there is no tool to start from, and the question fails instead of
    // answering no. The kind of exception is left open.
    EXPECT_ANY_THROW(forge.Accepts(OfferFor(iron))) << "the sheet holds no axe";
}

TEST_F(ProvidersTest, TheHouseUnlocksUpgradesAndEachAsksForThePriceOfItsNextLevel) {
    // With the house at level 2, an upgrade record marked 1 is open and one marked 2 is still
    // locked.
    AddStructure("House", EStructureType::Manufacture, 2, {L(0, {}), L(0, {}), L(0, {})});
    // Level 0 is owned from the start and costs nothing; the upgrade window charges the next record.
    Upgrade speed{UpgradeId::Create("Upgrade", "Speed"),
                  {{1, {}, {}}, {1, {P(wood, 100)}, {}}, {1, {P(wood, 250), P(stone, 5)}, {}}}};
    Upgrade health{UpgradeId::Create("Upgrade", "Health"), {{2, {}, {}}, {2, {P(stone, 900)}, {}}}};  // house 3
    database.Upgrades = {speed, health};
    Ui::HudWindow::PlayerResourceRequiredProvider player(game, database, sheet);

    EXPECT_TRUE(player.Accepts(OfferFor(wood))) << "not bought yet: the first level's price";
    // Speed stands at level 0, so the record at index 1 is charged: 100 wood.
    EXPECT_EQ(player.HowManyResourcePlayerRequired(OfferFor(wood)), 100.0);
    sheet.SetUpgradeLevel(speed.Id, 1);
    // At level 1 the record at index 2 is next, with 250 wood and 5 stone, so stone is now asked
    // for as well.
    EXPECT_EQ(player.HowManyResourcePlayerRequired(OfferFor(wood)), 250.0);
    EXPECT_TRUE(player.Accepts(OfferFor(stone)));
    // Speed has three records, so 2 is its last level and 7 lies past the end. Both must count as
    // finished, without reading a record that does not exist.
    for (int bought : {2, 7}) {
        sheet.SetUpgradeLevel(speed.Id, bought);
        EXPECT_FALSE(player.Accepts(OfferFor(wood))) << "a finished upgrade asks for nothing";
        EXPECT_EQ(player.HowManyResourcePlayerRequired(OfferFor(wood)), std::numeric_limits<double>::lowest());
    }
    // Speed is finished and no longer wants its 5 stone, so only the 900 of the health upgrade
    // could make this true.
    EXPECT_FALSE(player.Accepts(OfferFor(stone))) << "the health upgrade is locked by the house's level";
}

TEST_F(ProvidersTest, AStructureWithoutItsEntityFailsTheQuestion) {
    // Pushed into the database directly and not through AddStructure, so no entity holds the
    // mill's level.
    database.Structures.push_back({StructureId::Create("Manufacture", "Mill"),
                                   EStructureType::Manufacture,
                                   true,
                                   "",
                                   {L(0, {P(wood, 1)}), L(0, {})}});
    Ui::HudWindow::BuildResourceRequiredProvider build(game, database, sheet);
    EXPECT_THROW(build.Accepts(OfferFor(wood)), std::out_of_range);
    Ui::HudWindow::PlayerResourceRequiredProvider player(game, database, sheet);
    // There is no house entity either, and the question fails although the list of upgrades is
    // empty.
    EXPECT_THROW(player.Accepts(OfferFor(wood)), std::out_of_range);
}

}  // namespace
