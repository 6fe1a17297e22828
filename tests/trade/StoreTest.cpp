// The store: affordability, the purchaser of each price kind, quantity purchases and the composition's
// order of checkers and purchasers.

#include "StoreFixture.hpp"

namespace {

using namespace TradeTests;

// Buys through IStore and checks the reported result, the balance and the product database. A
// currency price is paid from the inventory at once, a free one succeeds without payment, and an
// advertisement price waits until the show is answered. A quantity above 1 goes through a derived
// product that stays in the product database for the next purchase. The last test stands apart and
// uses InventoryFacade without the fixture.
const ProductId Wood("Product.Wood.50");  // 10 crystals

TEST_F(StoreFixture, TheCompositionAsksCurrencyAdvertisementFreeAndBuysThroughThePurchasersFacade) {
    const auto checkers = scope->ResolveAll<IAffordanceChecker>();
    // The indices below pin the order in which the checkers come out of the scope, so the count
    // has to be right before they are used.
    ASSERT_EQ(checkers.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<CurrencyAffordanceChecker>(checkers[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AdvertiseAffordanceChecker>(checkers[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<FreeAffordanceChecker>(checkers[2]), nullptr);
    const auto purchasers = scope->ResolveAll<IPurchaser>();
    ASSERT_EQ(purchasers.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<AdvertisePurchaser>(purchasers[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<CurrencyPurchaser>(purchasers[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<PurchasersFacade>(scope->Resolve<IPurchasersFacade>()), nullptr);
    EXPECT_EQ(products->All().size(), data.Read(data.Trade).Products().size());
}

TEST_F(StoreFixture, ACurrencyPriceIsPaidFromTheBaseStorageWhenItHoldsEnough) {
    inventory->Slot(crystal) = 10;
    EXPECT_TRUE(store->IsAffordable(Wood));
    store->Buy(Wood, Record());
    EXPECT_EQ(purchases, (std::vector<Purchase>{{Wood, EPurchaseResult::Success}}));
    EXPECT_EQ(inventory->Count(crystal), 0);
    EXPECT_EQ(inventory->Count(wood), 0) << "the store does not give the product's items";

    inventory->Slot(crystal) = 9;
    EXPECT_FALSE(store->IsAffordable(Wood));
    store->Buy(Wood, Record());
    EXPECT_EQ(purchases.back(), (Purchase{Wood, EPurchaseResult::NotEnoughCurrency}));
    EXPECT_EQ(inventory->Count(crystal), 9);
}

TEST_F(StoreFixture, AFreeProductIsAlwaysBought) {
    const ProductId gift = ProductIdConstants::PremiumCrystals();
    EXPECT_TRUE(store->IsAffordable(gift));
    store->Buy(gift, Record());
    EXPECT_EQ(purchases, (std::vector<Purchase>{{gift, EPurchaseResult::Success}}));
    // The diamonds stay at 0 because the outcome step gives the gift for the premium pack and not
    // for the gift product bought directly.
    EXPECT_EQ(inventory->Count(diamond), 0);
    EXPECT_FALSE(statistics->Has(Tolvar::Statistics::StatisticsIdConstants::PremiumPurchased()));
}

TEST_F(StoreFixture, AQuantityIsBoughtAsOneDerivedProductMadeOnce) {
    // Two purchases of 3 at 10 crystals each take 60 of the 65 and leave 5.
    inventory->Slot(crystal) = 65;
    store->Buy(Wood, 3, Record());
    const auto derived = products->Get(ProductId("Product.Wood.50.3"));
    ASSERT_NE(derived, nullptr);
    store->Buy(Wood, 3, Record());
    // The pointers are compared: the second purchase must reuse the product that the first one
    // stored, not build a new one.
    EXPECT_EQ(products->Get(ProductId("Product.Wood.50.3")), derived);
    const Purchase bought{ProductId("Product.Wood.50.3"), EPurchaseResult::Success};
    EXPECT_EQ(purchases, (std::vector<Purchase>{bought, bought}));
    EXPECT_EQ(inventory->Count(crystal), 5);

    // Quantities below 2 buy the base product under its own id. The 5 crystals left are short of
    // the price of 10, so these three are refused and the 2 earlier results grow to 5.
    for (const int quantity : {1, 0, -4}) store->Buy(Wood, quantity, Record());
    EXPECT_EQ(purchases.back(), (Purchase{Wood, EPurchaseResult::NotEnoughCurrency}));
    EXPECT_EQ(purchases.size(), 5u);
    EXPECT_FALSE(products->Has(ProductId("Product.Wood.50.1")));
}

TEST_F(StoreFixture, AnAdvertisementPriceCountsWatchedAdvertisementsInTheStorage) {
    const ItemId counter = Item("Resource.Experience");
    const ProductId id("Product.Watched");
    products->Add(id, std::make_shared<Product>(id, std::make_shared<AdvertisePrice>(counter, 2),
                                                Outcome(std::vector<ProductRecord>{}), 1));
    EXPECT_TRUE(store->IsAffordable(id));

    // A finished show adds 1 to the counter, which is then compared with the price of 2: 1 is too
    // few, 2 and 3 are enough. Success does not spend the counter, so the third purchase succeeds
    // as well.
    const EPurchaseResult expected[] = {EPurchaseResult::NotEnoughCurrency, EPurchaseResult::Success,
                                        EPurchaseResult::Success};
    for (int i = 0; i < 3; ++i) {
        store->Buy(id, Record());
        EXPECT_TRUE(purchases.size() == static_cast<std::size_t>(i)) << "the answer waits for the advertisement";
        ads->Answer(EShowResult::Finished);
        EXPECT_EQ(purchases.back(), (Purchase{id, expected[i]}));
        EXPECT_EQ(inventory->Count(counter), i + 1);
    }

    // Skipped or failed: nothing counted; not ready: not affordable and no advertisement shown.
    for (const EShowResult result : {EShowResult::Skipped, EShowResult::Failed}) {
        store->Buy(id, Record());
        ads->Answer(result);
        EXPECT_EQ(purchases.back(), (Purchase{id, EPurchaseResult::Failure}));
    }
    EXPECT_EQ(inventory->Count(counter), 3);
    ads->Ready = false;
    EXPECT_FALSE(store->IsAffordable(id));
    // With no advertisement ready the store refuses at once with NotEnoughCurrency; Failure is
    // kept for a show that was started but not finished.
    store->Buy(id, Record());
    EXPECT_EQ(purchases.back(), (Purchase{id, EPurchaseResult::NotEnoughCurrency}));
    EXPECT_TRUE(ads->Shows.empty());
}

TEST_F(StoreFixture, AnUnknownProductIsNotAffordableAndItsPurchaseFails) {
    EXPECT_FALSE(store->IsAffordable(ProductId("Product.Nothing")));
    store->Buy(ProductId("Product.Nothing"), Record());
    // The reported id carries the quantity although no such product exists, so the caller gets
    // Product.Nothing.2 back and not the id it passed.
    store->Buy(ProductId("Product.Nothing"), 2, Record());
    EXPECT_EQ(purchases, (std::vector<Purchase>{{ProductId("Product.Nothing"), EPurchaseResult::Failure},
                                                {ProductId("Product.Nothing.2"), EPurchaseResult::Failure}}));
}

TEST(InventoryFacade, FailsClearlyWithoutAGameScene) {
    // This holds as long as nothing in the process has set the instance. Constructing a facade is
    // allowed; the error comes when it is used.
    ASSERT_EQ(InventoryFacade::Instance(), nullptr);
    InventoryFacade inventory;
    EXPECT_THROW(inventory.Count(Tolvar::Identifier::ItemId{}), std::logic_error);
}

}  // namespace
