// The currency totals and their "currency.balance" events, in the order they go out: shop purchases by
// price and buy point, free currency, revives and the two crafting reports.
#include <gtest/gtest.h>

#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/TradeFixture.hpp"

namespace TradeTests {
namespace {

using Tolvar::Hoardwell::ItemIdConstants;
using Tolvar::Trade::ECurrencyType;
using Tolvar::Trade::ProductEntry;
using Tolvar::Trade::ProductId;
using Tolvar::Trade::ProductRecord;
using Tolvar::Trade::Analytics::CurrencyBalanceAnalytics;
using Names = std::vector<std::string>;

// Records each event as its name and compact JSON in one string, so the tests check wording,
// nesting and order together. Both kinds of revenue are ignored because the balance reports go out
// as plain events.
class Events final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    Names Sent;
    void Log(const std::string& name) override { Sent.push_back(name); }
    void Log(const std::string& name, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        Sent.push_back(name + " " + parameters.dump());
    }
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
};

class CurrencyBalanceTest : public ::testing::Test {
protected:
    // Builds a product from the parts these tests vary: identity, kind of price, currency, amount
    // and the items it grants.
    static ProductEntry Product(const char* id, ECurrencyType type, const ItemId& currency, int price,
                                std::vector<ProductRecord> items) {
        ProductEntry entry;
        entry.Id = ProductId(id);
        entry.Price.Type = type;
        entry.Price.Currency = currency;
        entry.Price.Quantity = price;
        entry.Items = std::move(items);
        return entry;
    }
    // Returns the events since the last call and leaves the list empty, so each expectation covers
    // just the steps before it.
    Names Take() { return std::exchange(events->Sent, {}); }

    ShippedData data;
    ItemId crystal = ItemIdConstants::Crystal();
    ItemId diamond = ItemIdConstants::Diamond();
    ItemId wood = Item("Resource.Wood.Block");
    // The events and statistics objects must be declared before the balance, whose initializer
    // uses both.
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    CurrencyBalanceAnalytics balance{std::make_shared<Tolvar::Analytics::AnalyticsController>(events), statistics};
};

TEST_F(CurrencyBalanceTest, AShelfItemBoughtForCrystalsReportsTheShopSpendingThenTheDiamondsGained) {
    // Stored values describe the purchase that follows and have to be set before OnPurchase(). Buy
    // point Shop with type Item gives the shop.item event and the shop total, ahead of the overall
    // total.
    balance.StoreValue("BuyPoint", "Shop");
    balance.StoreValue("ProductType", "Item");
    balance.OnPurchase(Product("Product.Diamond.500", ECurrencyType::Currency, crystal, 100, {{diamond, 500}}));
    EXPECT_EQ(Take(), (Names{
                          R"(currency.balance {"crystal_spent":{"shop.item":"Product.Diamond.500"}})",
                          R"(currency.balance {"crystal_spent":{"Shop.Crystal.Spent":"100"}})",
                          R"(currency.balance {"crystal_spent":{"All.Crystal.Spent":"100"}})",
                          R"(currency.balance {"diamond_get":{"All.Diamond.Buy":"500"}})",
                          R"(currency.balance {"diamond_get":{"Diamond.Balance":"500"}})",
                      }));
    // The buy point was taken: the next crystal purchase without one reports only the total.
    balance.OnPurchase(Product("Product.Wood", ECurrencyType::Currency, crystal, 5, {{wood, 50}}));
    // Totals accumulate over purchases, so 100 + 5 is sent as 105. The 50 wood granted here
    // produce no event.
    EXPECT_EQ(Take(), (Names{R"(currency.balance {"crystal_spent":{"All.Crystal.Spent":"105"}})"}));
}

TEST_F(CurrencyBalanceTest, ABundleFromTheShopReportsShopAndOfferSpendingThenItsCurrencies) {
    // The two values are stored in the opposite order to the test above; each is found by its key,
    // so the order does not matter.
    balance.StoreValue("ProductType", "Offer");
    balance.StoreValue("BuyPoint", "Shop");
    // Type Offer replaces shop.item with offer.buy and adds a total for offers, so the 300
    // crystals appear in the shop, offer and overall totals. The granted items follow in their
    // order in the product, with wood passed over.
    balance.OnPurchase(
        Product("Product.Bundle", ECurrencyType::Currency, crystal, 300, {{wood, 100}, {crystal, 20}, {diamond, 3}}));
    EXPECT_EQ(Take(), (Names{
                          R"(currency.balance {"crystal_spent":{"Shop.Crystal.Spent":"300"}})",
                          R"(currency.balance {"crystal_spent":{"offer.buy":"Product.Bundle"}})",
                          R"(currency.balance {"crystal_spent":{"Offer.Crystal.Spent":"300"}})",
                          R"(currency.balance {"crystal_spent":{"All.Crystal.Spent":"300"}})",
                          R"(currency.balance {"crystal_get":{"All.Crystal.Buy":"20"}})",
                          R"(currency.balance {"crystal_get":{"Crystal.Balance":"20"}})",
                          R"(currency.balance {"diamond_get":{"All.Diamond.Buy":"3"}})",
                          R"(currency.balance {"diamond_get":{"Diamond.Balance":"3"}})",
                      }));
}

TEST_F(CurrencyBalanceTest, DiamondPricesKeepTheBuyPointAndAdvertisedProductsCountAsFree) {
    balance.StoreValue("BuyPoint", "Shop");
    balance.StoreValue("ProductType", "Item");
    // A diamond price reports just the overall diamond total, although Shop and Item are stored.
    // It leaves both in place for the crystal purchase at the end of this test.
    balance.OnPurchase(Product("Product.Planks", ECurrencyType::Currency, diamond, 4, {{wood, 10}}));
    EXPECT_EQ(Take(), (Names{R"(currency.balance {"diamond_spent":{"All.Diamond.Spent":"4"}})"}));
    // A product of type Free reports nothing, even though it grants 9 crystals. They are not
    // counted silently either: the balance after the next product is 7, not 16.
    balance.OnPurchase(Product("Product.Free", ECurrencyType::Free, ItemId(), 0, {{crystal, 9}}));
    EXPECT_TRUE(Take().empty());
    // Type Ads puts the granted crystals under All.Free.Crystal instead of All.Crystal.Buy, and
    // its price of 1 is not reported as spending.
    balance.OnPurchase(Product("Product.Ads", ECurrencyType::Ads, ItemId(), 1, {{crystal, 7}, {wood, 1}}));
    EXPECT_EQ(Take(), (Names{R"(currency.balance {"crystal_get":{"All.Free.Crystal":"7"}})",
                             R"(currency.balance {"crystal_get":{"Crystal.Balance":"7"}})"}));
    balance.OnPurchase(Product("Product.Crystal", ECurrencyType::Currency, crystal, 2, {}));
    // Only the first event is compared, because shop.item is sent just when the stored buy point
    // is still there.
    EXPECT_EQ(Take().front(), R"(currency.balance {"crystal_spent":{"shop.item":"Product.Crystal"}})")
        << "the buy point waited for the crystal purchase";
}

TEST_F(CurrencyBalanceTest, PickedUpCurrencyOnlyRaisesTheGainsAndOtherItemsReportNothing) {
    // Each call for crystals or diamonds sends two events, the free total and then the balance.
    // Wood sends none.
    balance.TryAddFreeCurrency(crystal, 5);
    balance.TryAddFreeCurrency(wood, 5);
    balance.TryAddFreeCurrency(diamond, 2);
    balance.TryAddFreeCurrency(crystal, 0);  // still counted, the total sent again
    EXPECT_EQ(Take(), (Names{
                          R"(currency.balance {"crystal_get":{"All.Free.Crystal":"5"}})",
                          R"(currency.balance {"crystal_get":{"Crystal.Balance":"5"}})",
                          R"(currency.balance {"diamond_get":{"All.Free.Diamond":"2"}})",
                          R"(currency.balance {"diamond_get":{"Diamond.Balance":"2"}})",
                          R"(currency.balance {"crystal_get":{"All.Free.Crystal":"5"}})",
                          R"(currency.balance {"crystal_get":{"Crystal.Balance":"5"}})",
                      }));
    // Count is the number of additions and not their sum: the calls with 5 and 0 crystals make 2,
    // the call with nothing to add included.
    EXPECT_EQ(statistics->Get(Tolvar::Statistics::StatisticsIdConstants::AllFreeCrystal()).Count, 2);
}

TEST_F(CurrencyBalanceTest, RevivesAreCountedApartFromTheOtherSpending) {
    balance.DeathBuy(50);
    // The number of revives and the crystals spent on them are separate running totals: the second
    // call sends 2 and 50 + 100 = 150.
    balance.DeathBuy(100);
    EXPECT_EQ(Take(), (Names{
                          R"(currency.balance {"crystal_spent":{"death.buy":"1"}})",
                          R"(currency.balance {"crystal_spent":{"death.spent":"50"}})",
                          R"(currency.balance {"crystal_spent":{"death.buy":"2"}})",
                          R"(currency.balance {"crystal_spent":{"death.spent":"150"}})",
                      }));
    // Revives never create the overall crystal total, so that figure cannot be read as including
    // them.
    EXPECT_FALSE(statistics->Has(Tolvar::Statistics::StatisticsIdConstants::AllCrystalSpent()));
}

// Boosts are paid in crystals and tools in diamonds, and each adds to its own craft total and to
// the overall total of its currency. Unlike revives, crafting therefore counts in the general
// spending.
TEST_F(CurrencyBalanceTest, CraftingReportsNestTheStationUnderTheSpending) {
    balance.CraftBoost("Manufacture.Mill", "Resource.Planks", 15);
    balance.CraftTool("Manufacture.Forge", "Tool.Axe.1", 3);
    EXPECT_EQ(
        Take(),
        (Names{
            R"(currency.balance {"crystal_spent":{"craft.boost":{"Manufacture.Mill":{"Resource.Planks":"Resource.Planks"}}}})",
            R"(currency.balance {"crystal_spent":{"Craft.Boost.Spent":"15"}})",
            R"(currency.balance {"crystal_spent":{"All.Crystal.Spent":"15"}})",
            R"(currency.balance {"diamond_spent":{"craft":{"Manufacture.Forge":{"Tool.Axe.1":"Tool.Axe.1"}}}})",
            R"(currency.balance {"diamond_spent":{"Craft.Diamond.Spent":"3"}})",
            R"(currency.balance {"diamond_spent":{"All.Diamond.Spent":"3"}})",
        }));
}

}  // namespace
}  // namespace TradeTests
