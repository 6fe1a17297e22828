// The "Inventory", "BaseInventory" and "Statistics" records: their bytes, version errors, and what
// loading them does to the game (containers made, quantities placed, nothing lost when a container is
// full, the statistics replaced).

#include <gtest/gtest.h>

#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/InventorySave.hpp"
#include "persistence/StatisticsSave.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "support/FreshGameState.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Identifier::ItemId;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Tests the inventory and statistics records from their exact bytes up to what a load does to live
// containers and counters. The fixture shares one item database, one stack manipulator and one
// in-memory data helper between the tests. Items go in and are counted through the stack
// manipulator, so the expected numbers follow from cells, stack size and weight. Containers exist
// only after Start or Load has run on an inventory save, and loads are driven by the player loop.
// The base container is reached through GameResources, outside the fixture.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Item", "Wood", "Stone", "Gold", "Delivered", "Killed"};
};

// Takes the record through its interface, so one helper can serve different record types. Bytes
// past Length() are left out.
std::vector<std::uint8_t> BytesOf(Tolvar::Serialization::IBinarySerializableObject& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

class RecordsTest : public ::testing::Test {
protected:
    RecordsTest() {
        // The order matters: stone becomes Items[1], which the weight test changes by index. The
        // stack size of 10 is behind the cell sums in these tests, and no weight is set, so weight
        // limits nothing unless a test sets one.
        for (const ItemId& id : {wood, stone, gold}) {
            Tolvar::Hoardwell::Item item;
            item.Id = id;
            item.StackSize = 10;
            database.Items.push_back(item);
        }
    }
    ~RecordsTest() override {}
    // Puts `quantity` of `id` into `container` through the stack arithmetic.
    void Put(InventoryContainer& container, const ItemId& id, int quantity) {
        // A failed ASSERT leaves this helper but not the calling test, which goes on and reports
        // its own mismatches too.
        ASSERT_TRUE(stacks->Put(container.View(), id, quantity));
    }
    int Count(InventoryContainer& container, const ItemId& id) { return stacks->Count(container.View(), id); }

    // Must stay first: the factories refer to it, and the ids created further down as member
    // initializers need the factories in place.
    Words words;
    GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    GameContext context{std::vector<std::shared_ptr<GameContext::Listener>>{}};
    // The manipulator and the inventory save are built before the constructor fills this, and a
    // test edits a weight later still. They work with this same object, so those changes reach
    // them.
    GameDatabase database;
    ItemId wood = ItemId::Create("Item", "Wood");
    ItemId stone = ItemId::Create("Item", "Stone");
    ItemId gold = ItemId::Create("Item", "Gold");
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory items{instances};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    std::shared_ptr<Tolvar::Hoardwell::CellsFactory> cells =
        std::make_shared<Tolvar::Hoardwell::CellsFactory>(cellRegistry, items);
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(database, items);
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    DataHelper data{stream};
    InventorySave inventory{context, database, stacks, nullptr, cells};
};

TEST_F(RecordsTest, AnInventoryRecordSumsAnItemOverItsCellsAndSkipsEmptyCells) {
    inventory.Start();
    InventoryContainer* bag = inventory.Bag();
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->Cells.size(), 64u);
    EXPECT_EQ(bag->MaximumWeight, 100);
    // The base has 19 cells, which at a stack size of 10 hold 190 items. The overflow test counts
    // on that.
    EXPECT_EQ(GameResources::BaseContainer()->Cells.size(), 3u + 16u);
    EXPECT_EQ(GameResources::BaseContainer()->MaximumWeight, 100000000);
    Put(*bag, wood, 25);  // three cells of 10, 10 and 5
    InventorySave::Data record;
    record.Fill(bag->View());
    ASSERT_EQ(record.Items.size(), 1u);
    // The three cells are summed to 10 + 10 + 5 = 25 in one entry, and the 61 empty cells add
    // none.
    EXPECT_EQ(record.Items[0].second, 25.0);
    // u8 version 0, u16 count, per entry the id (count byte, part 0, one u16 more part) and f64 25.
    const std::vector<std::uint8_t> expected{0, 1, 0, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0x39, 0x40};
    // As a double, 25 is 0x4039000000000000. Written low byte first, its two non-zero bytes come
    // last, as 0x39 and 0x40.
    EXPECT_EQ(BytesOf(record), expected);
}

TEST_F(RecordsTest, AnInventoryRecordOfAnotherVersionOrCutShortFailsAndChangesNothing) {
    InventorySave::Data record;
    record.Items = {{wood, 3.0}};
    // Just a version byte and an empty count: the version alone must be enough to refuse it.
    std::vector<std::uint8_t> other{1, 0, 0};
    NetDataReader reader(other);
    try {
        record.Deserialize(reader);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unsupported InventorySave version: 1, but 0 are expected.");
    }
    // Announces two entries but ends two bytes into the first quantity, after a complete id.
    std::vector<std::uint8_t> cut{0, 2, 0, 2, 1, 2, 0, 0, 0};
    NetDataReader short_(cut);
    EXPECT_THROW(record.Deserialize(short_), Tolvar::Serialization::NetDataReaderException);
    // Still the entry set at the top after two failed reads, so what was read before a failure
    // must not reach the record.
    EXPECT_EQ(record.Items, (std::vector<std::pair<ItemId, double>>{{wood, 3.0}}));
}

TEST_F(RecordsTest, BagAndBaseRoundTripThroughTheStoreAndTheBagBecomesThePlayers) {
    inventory.Start();
    Put(*inventory.Bag(), wood, 12);
    Put(*GameResources::BaseContainer(), stone, 40);
    Put(*GameResources::BaseContainer(), gold, 7);
    inventory.Save(data);
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"Inventory", "BaseInventory"}));

    FreshGameState next;
    // The player exists before the load, so the load can give it the bag's handle.
    const Ecs::Entity player = context.World.Create(ControlledByPlayer{});
    // Start is not called on this second save object, so its bag has to be made by Load.
    InventorySave loaded{context, database, stacks, nullptr, cells};
    auto load = loaded.Load(data);
    loop.RunUntilComplete(load, 10);
    ASSERT_TRUE(context.World.Has<ContainerHandle>(player));
    InventoryContainer& bag = GameResources::GetContainer(context.World, player);
    // Compares addresses: the player's handle leads to the bag itself and not to a copy with the
    // same contents.
    EXPECT_EQ(&bag, loaded.Bag());
    EXPECT_EQ(Count(bag, wood), 12);
    EXPECT_EQ(Count(*GameResources::BaseContainer(), stone), 40);
    EXPECT_EQ(Count(*GameResources::BaseContainer(), gold), 7);
}

TEST_F(RecordsTest, WhatTheBagCannotHoldGoesToTheBaseAndWhatNeitherHoldsIsLogged) {
    // 64 bag cells of 10 and 19 base cells of 10.
    InventorySave::Data bag;
    // The fraction is cut off, so 700 wood are placed: 640 fill the 64 bag cells and 60 are left
    // for the base. The negative quantity places nothing.
    bag.Items = {{wood, 700.9}, {stone, -3.0}};
    InventorySave::Data base;
    base.Items = {{gold, 150.0}};
    data.Set(InventorySave::BagKey, bag);
    data.Set(InventorySave::BaseKey, base);
    Platform::TestLogSink log;
    {
        Platform::ScopedLogSink scoped(log);
        auto load = inventory.Load(data);
        loop.RunUntilComplete(load, 10);
    }
    EXPECT_EQ(Count(*inventory.Bag(), wood), 640);
    // The base's own 150 gold go in whole, ahead of the bag's overflow. Were the 60 wood placed
    // first, they would take 6 cells and leave room for just 130 gold.
    EXPECT_EQ(Count(*GameResources::BaseContainer(), gold), 150);
    EXPECT_EQ(Count(*GameResources::BaseContainer(), wood), 40);  // 19 cells: 15 of gold, 4 of wood
    EXPECT_EQ(Count(*inventory.Bag(), stone), 0);
    // Of the 60 wood left over, 40 fit into the last 4 base cells, so the warning has to name the
    // remaining 20.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "20 of Item.Wood")) << "nothing logged";
}

// The bag's maximum weight holds on load as it does in play: what would weigh it past 100 waits in
// the base storage instead.
TEST_F(RecordsTest, ASavedBagHeavierThanTheBagsMaximumWeightKeepsTheRestInTheBase) {
    // At a weight of 2 each, 50 stones reach the maximum of 100 and the other 10 go to the base.
    // There is no base record here, so the load also has to make a base without one.
    database.Items[1].Weight = 2.0f;  // stone
    InventorySave::Data bag;
    bag.Items = {{stone, 60.0}, {gold, 5.0}};
    data.Set(InventorySave::BagKey, bag);
    auto load = inventory.Load(data);
    loop.RunUntilComplete(load, 10);
    EXPECT_EQ(Count(*inventory.Bag(), stone), 50);
    EXPECT_EQ(Count(*GameResources::BaseContainer(), stone), 10);
    EXPECT_EQ(Count(*inventory.Bag(), gold), 5) << "weightless, so it always fits";
}

TEST_F(RecordsTest, SavingWithoutContainersFailsClearly) {
    // Neither Start nor Load has run, so there are no containers. The save must throw before it
    // sets a record; an empty one would later load as a player who owns nothing.
    EXPECT_THROW(inventory.Save(data), std::runtime_error);
    EXPECT_EQ(data.Count(), 0u);
}

TEST_F(RecordsTest, TheStatisticsRecordReplacesTheLiveCountersAndNoRecordKeepsThem) {
    using Tolvar::Identifier::StatisticsId;
    auto live = std::make_shared<Tolvar::Statistics::StatisticsDictionary>();
    const StatisticsId delivered = StatisticsId::Create("Delivered", "Wood");
    const StatisticsId killed = StatisticsId::Create("Killed");
    Tolvar::Statistics::StatisticsEntry entry;
    entry.Total = 30;
    entry.Count = 3;
    live->Set(delivered, entry);
    StatisticsSave statistics(live);
    auto none = statistics.Load(data);
    loop.RunUntilComplete(none, 1);
    // With no record in the store, the counters gathered so far stay.
    EXPECT_EQ(live->Count(), 1u);
    statistics.Save(data);

    live->Clear();
    // A different key from the saved one, so that merging would leave two entries. The count of 1
    // and the missing "Killed" prove that the load replaces the whole dictionary.
    live->Set(killed, entry);
    auto load = statistics.Load(data);
    loop.RunUntilComplete(load, 1);
    ASSERT_EQ(live->Count(), 1u);
    ASSERT_NE(live->Find(delivered), nullptr);
    EXPECT_EQ(live->Find(delivered)->Total, 30);
    EXPECT_EQ(live->Find(killed), nullptr);
}

}  // namespace
}  // namespace PersistenceTest
