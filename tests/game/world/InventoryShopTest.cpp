// Containers on entities, the shop over the base storage, and the currency counts of the queries.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "InventorySupport.hpp"
#include "SceneFixture.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;

// Stands in for the shortage window and takes over the bag it is given.
class Popups final : public INotEnoughCurrencyPresenter {
public:
    void Open(Bag bag, bool isFromShop) override {
        // The items are copied out before Dispose, because the bag's array belongs to a pool and
        // must not be read after it is given back.
        opened.emplace_back(std::vector<BagItem>(bag.Items().begin(), bag.Items().end()), isFromShop);
        bag.Dispose();
    }
    std::vector<std::pair<std::vector<BagItem>, bool>> opened;
};

// Gives each test a base storage of four empty cells and a shop over it. The storage is reached
// through GameResources, not passed to the shop, so it can be filled, replaced or removed behind
// the shop's back.
class InventoryShopTest : public SceneFixture {
protected:
    InventoryShopTest() {
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 4; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
    }
    // Fills base cell `index` with `quantity` of `id`.
    void Put(int index, const ItemId& id, int quantity) {
        GameResources::BaseContainer()->Cells[static_cast<std::size_t>(index)]->Set(instances.Create(id, quantity));
    }
    int Count(const ItemId& id) { return shop.Count(id); }

    // Declaration order matters from here on: items copies the ids above it, each factory takes
    // the registry declared before it, and shop comes last because it needs stacks and popups.
    ItemId wood = ItemId::Create("Item", "Wood");
    ItemId oak = ItemId::Create("Block", "Oak");
    ItemId axe = ItemId::Create("Tool", "Axe");
    ItemId boar = ItemId::Create("Agent", "Boar");
    ItemId walk = ItemId::Create("Quest", "Walk");
    Items items{{wood, oak, axe, boar, walk}};
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{items, instances};
    Popups popups;
    InventoryShop shop{stacks, popups};
};

TEST_F(InventoryShopTest, AShortPurchaseReportsEveryShortfallAndRemovesNothing) {
    Put(0, wood, 100);
    Put(1, oak, 20);
    // Wood is covered, 100 against 60. Oak is short by 50 - 20 = 30 and axe by 1 - 0 = 1, so the
    // bag holds the missing amounts, not the prices, in price order.
    const std::vector<Price> prices{{wood, 60}, {oak, 50}, {axe, 1}};
    int calls = 0;
    shop.Purchase<int>(prices, 7, [&](const int& data, EPurchaseState state, Bag bag) {
        ++calls;
        EXPECT_EQ(data, 7);
        EXPECT_EQ(state, EPurchaseState::NotEnoughCurrency);
        EXPECT_EQ(std::vector<BagItem>(bag.Items().begin(), bag.Items().end()),
                  (std::vector<BagItem>{{oak, 30}, {axe, 1}}));
        // Comes after the checks on the bag, since Popups disposes of it.
        shop.ShowNotEnoughCurrency(bag, true);
    });
    EXPECT_EQ(calls, 1);
    // Wood was covered, yet it is untouched: one shortfall stops the removal of all prices.
    EXPECT_EQ(Count(wood), 100);
    EXPECT_EQ(Count(oak), 20);
    ASSERT_EQ(popups.opened.size(), 1u);
    EXPECT_TRUE(popups.opened[0].second);
}

TEST_F(InventoryShopTest, ACoveredPurchaseRemovesThePricesBeforeCallingBack) {
    Put(0, wood, 100);
    Put(2, oak, 40);
    // 60.9 is compared in full but removed as 60, so 100 leaves 40; 40 oak against 40 leaves 0.
    // The counts are read inside the callback to show that removal comes first.
    const std::vector<Price> prices{{wood, 60.9}, {oak, 40}};
    EXPECT_TRUE(shop.HasEnoughCurrency(prices)) << "a price equal to the count is covered";
    shop.Purchase<int>(prices, 0, [&](const int&, EPurchaseState state, Bag bag) {
        EXPECT_EQ(state, EPurchaseState::Success);
        EXPECT_EQ(bag, Bag());
        EXPECT_EQ(Count(wood), 40) << "a fractional price is removed truncated";
        EXPECT_EQ(Count(oak), 0);
    });
    EXPECT_FALSE(shop.HasEnoughCurrency(std::vector<Price>{{oak, 1}}));
}

TEST_F(InventoryShopTest, AnEmptyPurchaseSucceedsAndPoolsStayBalanced) {
    const std::size_t free = BagItemArrayPool::FreeCount();
    // Starts at the opposite outcome, so the check below also proves that the callback ran.
    EPurchaseState seen = EPurchaseState::NotEnoughCurrency;
    shop.Purchase<int>({}, 0, [&](const int&, EPurchaseState state, Bag bag) {
        seen = state;
        EXPECT_EQ(bag.ArrayLength, 0);
    });
    EXPECT_EQ(seen, EPurchaseState::Success);
    EXPECT_GE(BagItemArrayPool::FreeCount(), free);
    EXPECT_TRUE(shop.HasEnoughCurrency({}));
}

TEST_F(InventoryShopTest, GiveAndTheTradeInterfaceWorkOnTheBaseStorage) {
    // 12.7 is given as 12, and the empty result means that everything found a place.
    EXPECT_TRUE(shop.Give(std::vector<Price>{{wood, 12.7}, {oak, 3}}).empty());
    EXPECT_EQ(Count(wood), 12);
    EXPECT_TRUE(shop.Has(oak));
    shop.Remove(oak, 10);  // removing more than held empties it without error
    EXPECT_FALSE(shop.Has(oak));
    EXPECT_EQ(InventoryShop::Instance(), &shop);
}

// A full storage keeps what it has and hands back what found no cell.
TEST_F(InventoryShopTest, WhatDoesNotFitIsReportedNotLost) {
    // Four different items take up all four cells, so a new kind has no room while a kind already
    // held can still grow its stack.
    Put(0, wood, 1);
    Put(1, oak, 1);
    Put(2, axe, 1);
    Put(3, boar, 1);
    // Walk is truncated from 5.9 to 5 before it is handed back; wood joins its stack, 1 + 2 = 3.
    // Add follows the same rule and returns the amount left over: 3 for walk, 0 for oak.
    EXPECT_EQ(shop.Give(std::vector<Price>{{walk, 5.9}, {wood, 2}}), (std::vector<Price>{{walk, 5}}));
    EXPECT_EQ(Count(wood), 3);
    EXPECT_EQ(shop.Add(walk, 3), 3);
    EXPECT_EQ(shop.Add(oak, 4), 0);
    EXPECT_EQ(Count(oak), 5);
    EXPECT_FALSE(shop.Has(walk));
}

// Wood lies in cells 0 and 2, yet the result is 40, not 100. Old content of the output, here axe,
// is dropped, and a currency that is not held gets an entry of 0.
TEST_F(InventoryShopTest, CurrencyCountsReadOnlyTheFirstCellOfEachItem) {
    Put(0, wood, 40);
    Put(2, wood, 60);
    std::vector<Price> prices{{axe, 99}};
    const std::vector<ItemId> currencies{wood, oak};
    GameExtensions::CountCurrencyInBase(prices, currencies);
    EXPECT_EQ(prices, (std::vector<Price>{{wood, 40}, {oak, 0}}));
    std::unordered_map<ItemId, double> amounts{{axe, 5}};
    GameExtensions::CountCurrencyInBase(amounts, currencies);
    EXPECT_EQ(amounts, (std::unordered_map<ItemId, double>{{wood, 40}, {oak, 0}}));
}

TEST_F(InventoryShopTest, ContainersAreMadeForRequestsAndTheirSlotsReused) {
    CreateInventorySystem system(cells);
    const Ecs::Entity chest = game.Create(CreateInventoryContainer{50, 10});
    system.Execute(game);
    EXPECT_FALSE(game.Has<CreateInventoryContainer>(chest));
    InventoryContainer& container = GameResources::GetContainer(game, chest);
    EXPECT_EQ(container.MaximumWeight, 50);
    EXPECT_EQ(container.Cells.size(), 10u);
    // A copy of the handle, kept to test it after the container is gone.
    const ContainerHandle slot = game.Get<ContainerHandle>(chest);

    const Ecs::Entity bare = game.Create(Position());
    InventoryContainer::Destroy(game, bare);  // nothing to destroy
    InventoryContainer::Destroy(game, chest);
    EXPECT_FALSE(game.Has<ContainerHandle>(chest));
    EXPECT_EQ(GameResources::Containers().Count(), 0);
    // The freed slot's Id is used again, so an Id alone does not identify a container; lookups
    // need the whole handle. The -3 yields a container without cells.
    const ContainerHandle reused = InventoryContainer::Create(-3, 1, cells);
    EXPECT_EQ(reused.Id, slot.Id);
    EXPECT_FALSE(GameResources::Containers().Contains(slot)) << "the old handle does not reach the new container";
    EXPECT_TRUE(GameResources::Containers().Get(reused).Value->Cells.empty());
}

TEST_F(InventoryShopTest, WithoutABaseStorageTheShopFailsClearly) {
    // The shop looks the storage up when it is used, so removing it after construction is enough
    // to make Count throw.
    GameResources::BaseContainer().reset();
    EXPECT_THROW(shop.Count(wood), Platform::MissingReferenceError);
}

}  // namespace
}  // namespace WorldTest
