// The premium pack: bought through the store it switches premium on for good and gives the one-time
// gift once; the premium offer's show counter.

#include "StoreFixture.hpp"
#include "platform/core/Log.hpp"

namespace {

using namespace TradeTests;
using Tolvar::Statistics::StatisticsIdConstants;

// Runs the outcome step and whole purchases in the fixture's scope, then reads the effects back
// from the statistics, the in-memory inventory and the premium storage. A purchase goes from the
// store to the currency payment and, once that succeeds, to the outcome step, which counts the
// pack and hands out the gift. The last test leaves the store out and drives the premium storage's
// offer counter directly. State builds up within a test, so the order of its purchases matters.
TEST_F(StoreFixture, OnlyThePremiumPackChangesAnything) {
    const auto filler = scope->Resolve<IOutcomeFiller>();
    filler->Finalize(*products->Get(ProductId("Product.Diamond.15")));
    filler->Finalize(*products->Get(ProductIdConstants::PremiumCrystals()));
    EXPECT_FALSE(statistics->Has(StatisticsIdConstants::PremiumPurchased()));
    EXPECT_FALSE(statistics->Has(StatisticsIdConstants::PremiumOneTimeProductsReceived()));
    EXPECT_EQ(inventory->Count(diamond), 0);
}

TEST_F(StoreFixture, ThePremiumPackSwitchesPremiumOnAndGivesItsGiftOnce) {
    const auto premium = scope->Resolve<IPremiumStorage>();
    EXPECT_FALSE(premium->GetPremiumState());
    inventory->Slot(crystal) = 300;
    store->Buy(ProductIdConstants::Premium(), Record());
    EXPECT_EQ(purchases.back(), (Purchase{ProductIdConstants::Premium(), EPurchaseResult::Success}));
    EXPECT_EQ(inventory->Count(crystal), 0);
    EXPECT_EQ(inventory->Count(diamond), 25);
    EXPECT_DOUBLE_EQ(statistics->Get(StatisticsIdConstants::PremiumPurchased()).Total, 1.0);
    EXPECT_TRUE(premium->OneTimeProductsReceived());
    EXPECT_TRUE(premium->GetPremiumState());

    inventory->Slot(crystal) = 300;
    store->Buy(ProductIdConstants::Premium(), Record());
    // The purchase is counted again, from 1 to 2, but the diamonds stay at 25 because the gift is
    // already marked as received.
    EXPECT_DOUBLE_EQ(statistics->Get(StatisticsIdConstants::PremiumPurchased()).Total, 2.0);
    EXPECT_EQ(inventory->Count(diamond), 25);

    // Too few crystals: nothing paid and the outcome step does not run.
    inventory->Slot(crystal) = 299;
    store->Buy(ProductIdConstants::Premium(), Record());
    EXPECT_EQ(purchases.back().Result, EPurchaseResult::NotEnoughCurrency);
    EXPECT_EQ(inventory->Count(crystal), 299);
    EXPECT_DOUBLE_EQ(statistics->Get(StatisticsIdConstants::PremiumPurchased()).Total, 2.0);
}

TEST_F(StoreFixture, WithoutTheGiftProductPremiumIsOnAndTheGiftStaysDue) {
    TradeDatabaseAsset trade = data.Read(data.Trade);
    std::erase_if(trade.ProductEntries,
                  [](const ProductEntry& entry) { return entry.Id == ProductIdConstants::PremiumCrystals(); });
    // Build replaces the scope, so the premium storage has to be resolved after it; the inventory
    // object stays the same.
    Build(std::move(trade));
    Platform::TestLogSink log;
    Platform::ScopedLogSink scoped(log);
    inventory->Slot(crystal) = 300;
    store->Buy(ProductIdConstants::Premium(), Record());
    EXPECT_EQ(purchases.back().Result, EPurchaseResult::Success);
    const auto premium = scope->Resolve<IPremiumStorage>();
    EXPECT_TRUE(premium->GetPremiumState());
    // The gift stays unmarked when its product is missing, although the pack is paid for and
    // premium is on.
    EXPECT_FALSE(premium->OneTimeProductsReceived());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "one-time gift"));
}

TEST_F(StoreFixture, ThePremiumOfferIsDueEveryThirdCountSixTimes) {
    const auto premium = scope->Resolve<IPremiumStorage>();
    EXPECT_FALSE(premium->CanShowPremiumOffer());
    std::vector<int> shown;
    for (int call = 1; call <= 18; ++call) {
        // Call 1 makes the offer due, calls 2 and 3 do not, call 4 does again: the counts 3n + 1,
        // six of them up to 18. CanShowPremiumOffer reads the state the last call left and does
        // not advance it.
        if (premium->IncrementTryShow()) shown.push_back(call);
        if (call == 1) {
            EXPECT_TRUE(premium->CanShowPremiumOffer());
        } else if (call == 2) {
            EXPECT_FALSE(premium->CanShowPremiumOffer());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 4, 7, 10, 13, 16}));
}

}  // namespace
