// The shop's purchase of a catalogue product from the base storage: exact balance, one short, a
// product without items, listeners after the completion, and the premium pack switching premium on.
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
        GameResources::BaseContainer = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 16; ++i) GameResources::BaseContainer->Cells.push_back(cells.Create());
        handler = std::make_unique<ShopPurchaseHandler>(
            scope->Resolve<ITradeDatabase>(), shop,
            std::vector<std::shared_ptr<IPurchaseSuccessListener>>{std::make_shared<Listener>(journal, *shop)},
            scope->Resolve<IOutcomeFiller>(), products);
    }
    void TearDown() override { GameResources::BaseContainer.reset(); }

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
