// Prices and products built from catalogue entries and for bought quantities, and the product database
// the catalogue fills.

#include <gmock/gmock.h>

#include "TradeFixture.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "trade/Products.hpp"

namespace {

using namespace Tolvar::Trade;
using TradeTests::Item;

// Builds products straight through ProductFactory and PriceFactory, with no store or scope. The
// factory takes either a catalogue entry or an existing product, together with a quantity; both
// ways scale the price and the outcome items, and a quantity above 1 is appended to the id. A
// product records its factor so that it is not multiplied twice. The filler does its work in its
// constructor, which puts the catalogue's products into a ProductDatabase.
class Products : public ::testing::Test {
protected:
    TradeTests::ShippedData data;
    std::shared_ptr<PriceFactory> prices = std::make_shared<PriceFactory>();
    ProductFactory factory{prices};
    ItemId crystal = Item("Currency.Crystal");
    ItemId wood = Item("Resource.Wood.Block");

    ProductEntry Entry(const char* id, ECurrencyType type, std::int32_t quantity) {
        // Each entry is priced in crystals and holds 50 wood and 2 crystals. The scaled quantities
        // below come from these: 2 times 2 gives 4, 3 times 50 gives 150.
        return {ProductId(id), {crystal, type, quantity}, {{wood, 50}, {crystal, 2}}};
    }
};

TEST_F(Products, CatalogueEntriesGiveTheirPriceKind) {
    // A free entry drops its quantity: 5 in the entry, 0 as the amount.
    const auto free = factory.Create(Entry("F", ECurrencyType::Free, 5), 1);
    EXPECT_EQ(free->Price().PurchaseMethod(), EPurchaseMethod::Free);
    EXPECT_EQ(free->Price().GetAmount(), 0);
    EXPECT_EQ(free->Price().Text(), "0");

    const auto paid = factory.Create(Entry("C", ECurrencyType::Currency, 150), 1);
    // The item and the currency type are read through the concrete price, so the cast has to
    // succeed before the lines below use the pointer.
    const auto* price = dynamic_cast<const CurrencyPrice*>(&paid->Price());
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetItemId(), crystal);
    EXPECT_EQ(price->CurrencyType(), ECurrencyType::Currency);
    EXPECT_EQ(price->Text(), "150");
    EXPECT_EQ(paid->Id(), ProductId("C"));
    EXPECT_EQ(paid->MultipliedBy(), 1);
    ASSERT_EQ(paid->GetOutcome().List.size(), 2u);
    EXPECT_EQ(paid->GetOutcome().List[0].Quantity, 50);

    // Bought twice from the entry: the id, the price and every item scale.
    const auto twice = factory.Create(Entry("C", ECurrencyType::Currency, 150), 2);
    EXPECT_EQ(twice->Id(), ProductId("C.2"));
    EXPECT_EQ(twice->Price().GetAmount(), 300);
    EXPECT_EQ(twice->GetOutcome().List[1].Quantity, 4);

    EXPECT_THROW(factory.Create(Entry("A", ECurrencyType::Ads, 1), 1), Tolvar::TweenEditor::NotImplementedException);
    try {
        // The value 7 has no price kind; the factory must refuse it and report the parameter's
        // name and the value as text.
        factory.Create(Entry("X", static_cast<ECurrencyType>(7), 1), 1);
        ADD_FAILURE();
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "currencyType");
        EXPECT_EQ(error.ActualValue(), "7");
    }
}

TEST_F(Products, DerivedProductsMultiplyOnceAndRefuseSmallQuantities) {
    const auto product = factory.Create(Entry("P", ECurrencyType::Currency, 20), 1);
    const auto triple = factory.Create(*product, 3);
    EXPECT_EQ(triple->Id(), ProductId("P.3"));
    EXPECT_EQ(triple->Price().GetAmount(), 60);
    EXPECT_EQ(triple->Price().PurchaseMethod(), EPurchaseMethod::Currency);
    EXPECT_EQ(triple->GetOutcome().List[0].Quantity, 150);
    EXPECT_EQ(triple->MultipliedBy(), 3);

    // The message ends with the id, the quantity asked for and the factor the product already has:
    // P.3, 2 and 3.
    EXPECT_THAT([&] { factory.Create(*triple, 2); },
                ::testing::ThrowsMessage<std::invalid_argument>(
                    "You can't create new product from other product that already multiplied! P.3 2 3"));
    // An entry may be built with quantity 1, but deriving from a product starts at 2.
    EXPECT_THAT([&] { factory.Create(*product, 1); },
                ::testing::ThrowsMessage<std::invalid_argument>("Quantity must be larger than 1! P 1"));

    const AdvertisePrice watched(Item("Resource.Diamond"), 2);
    const auto more = prices->Create(ProductId("W"), watched, 4);
    EXPECT_EQ(more->PurchaseMethod(), EPurchaseMethod::Advertise);
    EXPECT_EQ(more->GetAmount(), 8);
    EXPECT_EQ(prices->Create(ProductId("F"), FreePrice(9), 4)->GetAmount(), 0);
}

TEST_F(Products, AmountsThatLeaveThe32BitRangeFail) {
    const auto big = factory.Create(Entry("B", ECurrencyType::Currency, 1 << 20), 1);
    // 2^20 times 2^12 is 2^32, which would wrap to 0 in 32 bits and make the product cost nothing,
    // so both ways of multiplying throw instead.
    EXPECT_THROW(factory.Create(*big, 1 << 12), std::overflow_error);
    EXPECT_THROW(factory.Create(Entry("B", ECurrencyType::Currency, 1 << 20), 1 << 12), std::overflow_error);
}

TEST_F(Products, TheFillerAddsOneProductPerEntryUnderItsId) {
    const TradeDatabaseAsset trade = data.Read(data.Trade);
    ProductDatabase products;
    ProductDatabaseFiller filler(trade, products, factory);
    EXPECT_EQ(products.All().size(), trade.Products().size());
    const auto pack = products.Get(ProductIdConstants::Premium());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->Price().GetAmount(), 300);
    EXPECT_EQ(pack->MultipliedBy(), 1);
    // A missing id gives a null pointer and no exception, so a caller of Get has to check the
    // result.
    EXPECT_EQ(products.Get(ProductId("Product.Nothing")), nullptr);
    EXPECT_FALSE(products.Has(ProductId("Product.Nothing")));

    // A second entry with the same id fails the filler.
    TradeDatabaseAsset twice;
    // The asset itself takes the repeated id; the refusal comes when the filler adds the second
    // product.
    twice.ProductEntries = {Entry("D", ECurrencyType::Free, 0), Entry("D", ECurrencyType::Free, 0)};
    ProductDatabase again;
    EXPECT_THROW(ProductDatabaseFiller(twice, again, factory), Tolvar::Database::DuplicateKeyException);
}

}  // namespace
