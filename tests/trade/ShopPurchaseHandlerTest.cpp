// The shop's purchase of a catalogue product from the base storage: exact balance, one short, a
// product without items, goods without room, listeners after the completion, and the premium pack switching premium on.
#include <limits>

#include <gtest/gtest.h>

#include "StoreFixture.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "trade/ShopPurchaseHandler.hpp"

namespace TradeTests {
namespace {

using Ecs::Game::Bag;
using Ecs::Game::BagItem;
using Ecs::Game::GameResources;
using Ecs::Game::InventoryContainer;
using Ecs::Game::InventoryShop;
using Ecs::Game::ShopPurchaseHandler;

class Popups final : public Ecs::Game::INotEnoughCurrencyPresenter {
public:
    void Open(Bag bag, bool isFromShop) override {
        Opened.emplace_back(std::vector<BagItem>(bag.Items().begin(), bag.Items().end()), isFromShop);
        bag.Dispose();
    }
    std::vector<std::pair<std::vector<BagItem>, bool>> Opened;
};

// Records each purchase with the base storage's crystals at the moment it hears of it.
class Listener final : public IPurchaseSuccessListener {
public:
    explicit Listener(std::vector<std::string>& journal, InventoryShop& shop) : _journal(journal), _shop(shop) {}
    void OnPurchase(const ProductEntry& entry) override {
        _journal.push_back("listener " + std::string(entry.Id.Text()) + " " +
                           std::to_string(_shop.Count(Tolvar::Hoardwell::ItemIdConstants::Crystal())));
    }

private:
    std::vector<std::string>& _journal;
    InventoryShop& _shop;
};

class ShopPurchaseHandlerTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 16; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
        handler = std::make_unique<ShopPurchaseHandler>(
            scope->Resolve<ITradeDatabase>(), shop,
            std::vector<std::shared_ptr<IPurchaseSuccessListener>>{std::make_shared<Listener>(journal, *shop)},
            scope->Resolve<IOutcomeFiller>(), products, [this] { journal.push_back("no room"); });
    }

    void Buy(const char* id) {
        handler->Purchase(ProductId(id), [this] { journal.push_back("complete"); });
    }

    ItemId crystal = Tolvar::Hoardwell::ItemIdConstants::Crystal();
    ItemId diamond = Tolvar::Hoardwell::ItemIdConstants::Diamond();
    ItemId wood = Item("Resource.Wood.Block");
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{*data.Game.Database, instances};
    Popups popups;
    std::shared_ptr<InventoryShop> shop = std::make_shared<InventoryShop>(stacks, popups);
    std::vector<std::string> journal;
    std::unique_ptr<ShopPurchaseHandler> handler;
};

TEST_F(ShopPurchaseHandlerTest, TheExactPriceIsPaidTheItemsGivenThenTheCompletionAndTheListenersRun) {
    shop->Add(crystal, 10);
    Buy("Product.Wood.50");
    EXPECT_EQ(shop->Count(crystal), 0);
    EXPECT_EQ(shop->Count(wood), 50);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "listener Product.Wood.50 0"}));
    EXPECT_TRUE(popups.Opened.empty());
}

TEST_F(ShopPurchaseHandlerTest, OneShortOpensThePopUpFromTheShopAndTakesNothing) {
    shop->Add(crystal, 9);
    Buy("Product.Wood.50");
    EXPECT_EQ(shop->Count(crystal), 9);
    EXPECT_EQ(shop->Count(wood), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
    ASSERT_EQ(popups.Opened.size(), 1u);
    EXPECT_EQ(popups.Opened[0].first, (std::vector<BagItem>{{crystal, 1}}));
    EXPECT_TRUE(popups.Opened[0].second);
}

// Three purchases into a storage that cannot take the goods once cost 30 crystals for nothing.
TEST_F(ShopPurchaseHandlerTest, GoodsThatDoNotFitAreRefusedWithTheNoRoomMessageAndThePriceKept) {
    struct Case {
        const char* name;
        std::size_t cellCount;
        std::int32_t maximumWeight;
    };
    for (const Case& c :
         {Case{"every cell taken", 1, std::numeric_limits<std::int32_t>::max()}, Case{"at the weight cap", 16, 0}}) {
        SCOPED_TRACE(c.name);
        GameResources::BaseContainer()->Cells.clear();
        for (std::size_t i = 0; i < c.cellCount; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
        GameResources::BaseContainer()->MaximumWeight = c.maximumWeight;
        // One crystal stays after paying, so the crystals' cell is not freed for the goods.
        shop->Add(crystal, 31);
        for (int i = 0; i < 3; ++i) Buy("Product.Wood.50");
        EXPECT_EQ(shop->Count(crystal), 31);
        EXPECT_EQ(shop->Count(wood), 0);
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"no room", "complete", "no room", "complete", "no room", "complete"}));
        EXPECT_TRUE(popups.Opened.empty());
        journal.clear();
    }
}

// The payment itself can free the cell the goods need: that purchase goes through.
TEST_F(ShopPurchaseHandlerTest, GoodsFitTheCellThePaymentFreed) {
    GameResources::BaseContainer()->Cells.resize(1);
    shop->Add(crystal, 10);
    Buy("Product.Wood.50");
    EXPECT_EQ(shop->Count(crystal), 0);
    EXPECT_EQ(shop->Count(wood), 50);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "listener Product.Wood.50 0"}));
}

TEST_F(ShopPurchaseHandlerTest, AnUnknownProductFailsBeforeAnythingIsPaid) {
    shop->Add(crystal, 10);
    EXPECT_THROW(Buy("Product.Missing"), TradeLookupException);
    EXPECT_EQ(shop->Count(crystal), 10);
    EXPECT_TRUE(journal.empty());
}

// The pack has no catalogue items: bought in the shop it still switches premium on and gives the
// one-time diamonds once.
TEST_F(ShopPurchaseHandlerTest, ThePremiumPackBoughtInTheShopSwitchesPremiumOn) {
    shop->Add(crystal, 600);
    Buy("Product.Premium.Pack");
    EXPECT_TRUE(scope->Resolve<IPremiumStorage>()->GetPremiumState());
    EXPECT_EQ(shop->Count(crystal), 300);
    // The one-time gift goes through the trade library's port to the storage.
    EXPECT_EQ(inventory->Count(diamond), 25);
    EXPECT_EQ(journal, (std::vector<std::string>{"complete", "listener Product.Premium.Pack 300"}));
    Buy("Product.Premium.Pack");
    EXPECT_EQ(inventory->Count(diamond), 25);
    EXPECT_EQ(shop->Count(crystal), 0);
}

}  // namespace
}  // namespace TradeTests
