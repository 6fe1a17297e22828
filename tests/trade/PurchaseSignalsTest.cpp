// The purchase signals around the purchasers facade, and the purchasers that hand back the product.

#include "StoreFixture.hpp"
#include "trade/PurchaseSignals.hpp"

namespace {

using namespace TradeTests;

// Puts a recording listener and a counting shop around purchases made through the fixture and
// compares what they were told and in which order. The signal facade tells its listeners before
// and after the inner facade's purchase and then calls the caller's own callback. The product
// purchasers buy by id through the store and hand back the product object; one opens the shop when
// currency is short, the other takes the bought items out of the inventory. The listener writes
// into a vector owned by the test, which must outlive it.
class RecordingListener final : public IPurchaseListener {
public:
    explicit RecordingListener(std::vector<std::string>& log) : _log(log) {}
    void OnBeforePurchase(const ProductId& id) override { _log.push_back("before " + std::string(id.Text())); }
    void OnPurchase(const ProductId& id, EPurchaseResult result) override {
        _log.push_back("after " + std::string(id.Text()) + " " + ToString(result));
    }

private:
    std::vector<std::string>& _log;
};

// Counts the openings of the shop; an opening with a category other than Coins fails the running
// test. Queued openings and Back are ignored.
class RecordingShop final : public IShopOpener {
public:
    int Opened = 0;
    void Open(std::function<void()>, EProductCategory category) override {
        EXPECT_EQ(category, EProductCategory::Coins);
        ++Opened;
    }
    void OpenQueued(std::function<void()>, EProductCategory) override {}
    void Back() override {}
};

TEST_F(StoreFixture, TheSignalFacadeTellsListenersAroundThePurchase) {
    std::vector<std::string> log;
    auto facade = std::make_shared<SignalPurchasersProxyFacade>(
        scope->Resolve<IPurchasersFacade>(),
        std::make_shared<OnPurchaseEventHandler>(
            std::vector<std::shared_ptr<IPurchaseListener>>{std::make_shared<RecordingListener>(log)}));
    inventory->Slot(crystal) = 10;
    facade->Purchase(products->Get(ProductId("Product.Wood.50")), [&](const ProductId& id, EPurchaseResult result) {
        // The balance is read inside the callback: 0 of the 10 crystals left shows that the
        // payment is finished before the caller hears of it.
        log.push_back("caller " + std::string(id.Text()) + " " + ToString(result) + " crystals " +
                      std::to_string(inventory->Count(crystal)));
    });
    EXPECT_EQ(log, (std::vector<std::string>{"before Product.Wood.50", "after Product.Wood.50 Success",
                                             "caller Product.Wood.50 Success crystals 0"}));
}

TEST_F(StoreFixture, TheProductPurchaserReportsTheProductAndOpensTheShopOnlyWhenCurrencyIsShort) {
    auto shop = std::make_shared<RecordingShop>();
    ProductPurchaser purchaser(shop, products, store);
    std::vector<std::pair<std::string, EPurchaseResult>> results;
    const PurchaseResultEvent record = [&](const ProductPtr& product, EPurchaseResult result) {
        results.emplace_back(std::string(product->Id().Text()), result);
    };
    inventory->Slot(crystal) = 30;
    // Three at 10 crystals each use up the 30, so the single purchase after it is short and opens
    // the shop.
    purchaser.Buy(ProductId("Product.Wood.50"), 3, record);
    purchaser.Buy(ProductId("Product.Wood.50"), record);
    EXPECT_EQ(shop->Opened, 1);

    const ProductId watched("Product.Watched");
    // Added by hand because the factory makes no advertisement price from a catalogue entry.
    products->Add(watched, std::make_shared<Product>(watched, std::make_shared<AdvertisePrice>(wood, 1),
                                                     Outcome(std::vector<ProductRecord>{}), 1));
    purchaser.Buy(watched, record);
    // A failed advertisement ends in Failure and not in NotEnoughCurrency, so the count of
    // openings stays at 1.
    ads->Answer(EShowResult::Failed);
    EXPECT_EQ(shop->Opened, 1);
    EXPECT_EQ(results, (std::vector<std::pair<std::string, EPurchaseResult>>{
                           {"Product.Wood.50.3", EPurchaseResult::Success},
                           {"Product.Wood.50", EPurchaseResult::NotEnoughCurrency},
                           {"Product.Watched", EPurchaseResult::Failure}}));
}

TEST_F(StoreFixture, TheRemovingPurchaserTakesTheOutcomeItemsInOrderBeforeTheResult) {
    ProductPurchaserWithRemoveItems purchaser(std::make_shared<RecordingShop>(), products, inventory, store);
    std::vector<std::string> log;
    inventory->Slot(crystal) = 120;
    // The store does not give a product's items, so they are put in beforehand. The bundle holds
    // 20 ingots; the 5 left of 25 show that the product's quantity is removed and not the whole
    // slot.
    inventory->Slot(Item("Resource.Planks")) = 60;
    inventory->Slot(Item("Resource.Iron.Ingot")) = 25;
    inventory->Slot(diamond) = 5;
    purchaser.Buy(
        ProductId("Product.Bundle.Builder"),
        [&](const ProductPtr&, EPurchaseResult result) { log.push_back(std::string("result ") + ToString(result)); },
        [&](const ItemId& item, std::int32_t quantity) {
            log.push_back(item.ToString() + " " + std::to_string(quantity));
        });
    EXPECT_EQ(log, (std::vector<std::string>{"Resource.Planks 60", "Resource.Iron.Ingot 20", "Resource.Diamond 5",
                                             "result Success"}));
    EXPECT_EQ(inventory->Count(Item("Resource.Iron.Ingot")), 5);
    EXPECT_EQ(inventory->Count(crystal), 0);
}

}  // namespace
