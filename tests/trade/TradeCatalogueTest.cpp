// The trade catalogue: its ids, its lookups and their messages, the shipped document read field by field
// into its records, and documents with faults, each refused with a line naming the place.

#include <nlohmann/json.hpp>

#include "TradeFixture.hpp"
#include "trade/TradeDatabase.hpp"

namespace {

using namespace Tolvar::Trade;
using TradeTests::Item;
using Json = nlohmann::json;

// Covers the id types, the lookups of TradeDatabaseAsset, and the reading and checking of the JSON
// document. The reading test parses the shipped document a second time as plain JSON and compares
// it with the records. The fault tests change a copy of that document, run CheckTradeDatabase for
// the list of problems and then Read, which must throw a TradeDataError carrying the same list.
// Messages are compared word for word, so rewording one fails here.
TEST(TradeIds, CompareTheirTextsAndTellNullFromEmpty) {
    EXPECT_TRUE(ProductId::None().IsNull());
    EXPECT_TRUE(ProductId().IsNull());
    EXPECT_FALSE(ProductId("P").IsNull());
    EXPECT_EQ(ProductId("P"), ProductId(std::string("P")));
    EXPECT_NE(ProductId("P"), ProductId("p"));
    EXPECT_EQ(ProductId(), ProductId());
    // IsNull is true for both, while equality keeps them apart: ProductId() holds no text and
    // ProductId::None() an empty one. To ask whether there is a product, use IsNull; comparing
    // with None misses the default id.
    EXPECT_NE(ProductId(), ProductId::None()) << "a null and an empty text differ";
    EXPECT_EQ(OfferId::None(), OfferId(""));

    // A default alias id prints as an empty text, whereas a default product id prints as no value
    // at all, so the two types cannot be handled alike.
    EXPECT_EQ(ProductAliasId().ToString(), "");
    EXPECT_FALSE(ProductId().ToString().has_value()) << "a null product id prints as null";
    EXPECT_EQ(ProductId("P").ToString(), std::optional<std::string>("P"));
    EXPECT_EQ(std::hash<ProductId>()(ProductId("A.B")), std::hash<ProductId>()(ProductId("A.B")));
    EXPECT_EQ(ProductIdConstants::Premium(), ProductId("Product.Premium.Pack"));
    EXPECT_EQ(ProductIdConstants::PremiumCrystals(), ProductId("Product.Premium.Crystals"));
}

TEST(TradeDatabase, LookupsTakeTheFirstRecordAndNameTheMissingId) {
    TradeDatabaseAsset trade;
    trade.ProductEntries.push_back({ProductId("P"), {{}, ECurrencyType::Free, 1}, {}});
    trade.ProductEntries.push_back({ProductId("P"), {{}, ECurrencyType::Free, 2}, {}});
    // The two records differ in quantity, 1 and 2, so the result tells which of them was found.
    EXPECT_EQ(trade.GetProduct(ProductId("P")).Price.Quantity, 1);

    // Pairs a lookup with the whole message it must throw. The asset holds nothing but the two
    // products, so the other lookups search empty lists.
    const std::pair<std::function<void()>, std::string> missing[] = {
        {[&] { trade.GetProduct(ProductId("X")); }, "Product with id 'X' not found."},
        {[&] { trade.GetShopShelf(OfferId("S")); }, "ShopRow with id 'S' not found."},
        {[&] { trade.GetAdvertiseOffer(ProductId("A")); }, "AdvertiseOffer with id 'A' not found."},
        {[&] { trade.GetAdvertiseOfferQueue(ProductId("Q")); }, "AdvertiseOfferQueue with id 'Q' not found."},
        {[&] { trade.GetDailyReward(""); }, "DailyReward with id '' not found."},
    };
    for (const auto& [lookup, message] : missing) {
        try {
            lookup();
            ADD_FAILURE() << "no error for: " << message;
        } catch (const TradeLookupException& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
    // The pointer starts out non-null, and is not dereferenced, so that the check below proves
    // that a miss clears it. Starting from nullptr, the test would pass even if the lookup left
    // the pointer alone.
    const BundleOffer* offer = reinterpret_cast<const BundleOffer*>(&trade);
    EXPECT_FALSE(trade.TryGetBundleOffer(OfferId("B"), offer));
    EXPECT_EQ(offer, nullptr);
    // Unlike TryGetBundleOffer, which returns false, this lookup throws when there is no offer.
    EXPECT_THROW(trade.GetFirstBundleOffer(), TradeLookupException);
}

class ShippedCatalogue : public ::testing::Test {
protected:
    TradeTests::ShippedData data;
};

TEST_F(ShippedCatalogue, ReadsEveryRecordOfTheDocument) {
    const TradeDatabaseAsset trade = data.Read(data.Trade);
    // Parsed apart from the reader, so a field that the reader drops or mixes up shows as a
    // difference.
    const Json json = Json::parse(data.Trade);
    EXPECT_EQ(trade.DatabaseName, "TradeDatabase");
    ASSERT_EQ(trade.Products().size(), json["ProductEntries"].size());
    for (const Json& entry : json["ProductEntries"]) {
        // Looking up by id reaches the right record because a document with a repeated id is
        // refused.
        const ProductEntry product = trade.GetProduct(ProductId(entry["Id"].get<std::string>()));
        EXPECT_EQ(product.Price.Quantity, entry["Price"]["Quantity"].get<int>());
        const std::string currency = entry["Price"]["Currency"];
        // An empty currency text must read as a default ItemId, not as a fault.
        EXPECT_EQ(product.Price.Currency, currency.empty() ? ItemId{} : Item(currency.c_str()));
        // This stops the test on a different length, since the loop below would otherwise index
        // past the end of the JSON array.
        ASSERT_EQ(product.Items.size(), entry["Items"].size());
        for (std::size_t i = 0; i < product.Items.size(); ++i) {
            EXPECT_EQ(product.Items[i].Item.ToString(), entry["Items"][i]["Item"].get<std::string>());
            EXPECT_EQ(product.Items[i].Quantity, entry["Items"][i]["Quantity"].get<int>());
        }
    }
    for (const Json& entry : json["ShopShelves"]) {
        const ShopShelf shelf = trade.GetShopShelf(OfferId(entry["Id"].get<std::string>()));
        ASSERT_EQ(shelf.Entries.size(), entry["Entries"].size());
        for (std::size_t i = 0; i < shelf.Entries.size(); ++i) {
            EXPECT_EQ(shelf.Entries[i].Product, ProductId(entry["Entries"][i]["Product"].get<std::string>()));
            EXPECT_EQ(shelf.Entries[i].LocalizationId.ToString(), entry["Entries"][i]["LocalizationId"]);
        }
    }
    ASSERT_EQ(trade.ShopRows().size(), json["ShopRowsArray"].size());
    // From here on the expected values are written out and must change together with the shipped
    // catalogue. Rows are picked by position, so inserting one above them shifts these checks.
    EXPECT_EQ(trade.ShopRows()[0].Type, EShopRowType::Header);
    EXPECT_EQ(trade.ShopRows()[0].Header.ToString(), "Shop.Header.Offers");
    EXPECT_EQ(trade.ShopRows()[4].Type, EShopRowType::PremiumBundle);

    const BundleOffer& first = trade.GetFirstBundleOffer();
    EXPECT_EQ(first.Id, OfferId("Offer.Starter"));
    EXPECT_EQ(first.Flag, EOfferFlag::Sale);
    EXPECT_FLOAT_EQ(first.Duration, 172800.0f);
    EXPECT_EQ(first.PriceWithOutDiscount, ProductId("Product.Bundle.Starter.Full"));
    EXPECT_EQ(first.NotificationBody.ToString(), "Offer.Starter.Push");
    const BundleOffer* hunter = nullptr;
    ASSERT_TRUE(trade.TryGetBundleOffer(OfferId("Offer.Hunter"), hunter));
    // An offer may have no follower and no price before discount; the first reads as an empty
    // text, the second as a null id.
    EXPECT_TRUE(hunter->Next.Text().empty());
    EXPECT_TRUE(hunter->PriceWithOutDiscount.IsNull());

    const AdvertiseOffer& stone = trade.GetAdvertiseOffer(ProductId("Offer.Ads.Stone"));
    EXPECT_EQ(stone.Type, ERewardQuantityType::Percentage);
    EXPECT_DOUBLE_EQ(stone.Quantity, 0.4);
    EXPECT_EQ(stone.Loop, EAdsOfferLoopType::Time);
    EXPECT_EQ(stone.Cooldown, 600);
    const AdvertiseOfferQueue& queue = trade.GetAdvertiseOfferQueue(ProductId("Offer.Ads"));
    ASSERT_EQ(queue.Cycle.size(), 3u);
    EXPECT_EQ(queue.Cycle[1].Type, EAdsOfferQueueType::Loop);
    EXPECT_EQ(queue.Cycle[1].Offers.size(), 2u);
    EXPECT_FLOAT_EQ(queue.Cycle[2].PauseAfterWatch, 600.0f);

    const DailyReward& daily = trade.GetDailyReward("Daily.Reward");
    // The check demands an even number of days, which 14 meets. Days[5] counts from 0 and is the
    // sixth day.
    EXPECT_EQ(daily.Days.size(), 14u);
    EXPECT_EQ(daily.Days[5].ItemId, Item("Currency.Crystal"));
    EXPECT_DOUBLE_EQ(daily.Days[5].Quantity, 20.0);
}

TEST_F(ShippedCatalogue, PassesTheShippedDataCheck) {
    EXPECT_TRUE(CheckTradeDatabase(data.Trade, data.Context()).empty());
}

// One fault each: the document is changed at one place and must be refused with that place named.
TEST_F(ShippedCatalogue, RefusesFaultsWithALineNamingThePlace) {
    const Json shipped = Json::parse(data.Trade);
    // The changes pick records by position, so they depend on the order of the shipped document:
    // product 0 is the premium pack, product 2 is Product.Wood.50, and product 3 is given that
    // same id to make a duplicate. Two item faults look alike but differ: Resource.Stone.Wood
    // consists of known words and names no item, while Resource.Gold already fails on the word
    // Gold. Erasing one of the 14 reward days leaves 13, an odd number.
    const std::pair<std::function<void(Json&)>, std::string> faults[] = {
        {[](Json& j) { j["ProductEntries"][2].erase("Price"); },
         "TradeDatabase: ProductEntries \"Product.Wood.50\": Price: missing"},
        {[](Json& j) { j["ProductEntries"][2]["Price"]["Quantity"] = "ten"; },
         "TradeDatabase: ProductEntries \"Product.Wood.50\": Price.Quantity: expected a whole number, found a text"},
        {[](Json& j) { j["ProductEntries"][2]["Items"][0]["Item"] = "Resource.Stone.Wood"; },
         "TradeDatabase: ProductEntries \"Product.Wood.50\": Items[0].Item: no item 'Resource.Stone.Wood' in the "
         "game database"},
        {[](Json& j) { j["ProductEntries"][2]["Items"][0]["Item"] = "Resource.Gold"; },
         "TradeDatabase: ProductEntries \"Product.Wood.50\": Items[0].Item: the word 'Gold' of 'Resource.Gold' is "
         "not in the word list"},
        {[](Json& j) { j["ProductEntries"][2]["Price"]["Type"] = "Ads"; },
         "TradeDatabase: ProductEntries \"Product.Wood.50\": Price.Type: advertisement prices are never sold from "
         "the catalogue"},
        {[](Json& j) { j["ProductEntries"][3]["Id"] = "Product.Wood.50"; },
         "TradeDatabase: ProductEntries \"Product.Wood.50\": Id: a second record with this id"},
        {[](Json& j) { j["ProductEntries"].erase(0); },
         "TradeDatabase: ProductEntries: the product 'Product.Premium.Pack' is missing"},
        {[](Json& j) { j["BundleOffers"][0]["Product"] = "Product.Gold"; },
         "TradeDatabase: BundleOffers \"Offer.Starter\": Product: no product 'Product.Gold' in the catalogue"},
        {[](Json& j) { j["BundleOffers"][1]["Next"] = "Offer.Nobody"; },
         "TradeDatabase: BundleOffers \"Offer.Builder\": Next: no bundle offer 'Offer.Nobody' in the catalogue"},
        {[](Json& j) { j["BundleOffers"][0]["Icon"] = "Resource.Iron.Ore.Block"; },
         "TradeDatabase: BundleOffers \"Offer.Starter\": Icon: no icon 'Resource.Iron.Ore.Block' in the icons "
         "database"},
        {[](Json& j) { j["ShopRowsArray"][6]["Id"] = "Shelf.Nothing"; },
         "TradeDatabase: ShopRowsArray[6]: Id: no shop shelf 'Shelf.Nothing' in the catalogue"},
        {[](Json& j) { j["AdvertiseOffersQueues"][0]["Cycle"][0]["Offers"][0] = "Offer.Ads.Gold"; },
         "TradeDatabase: AdvertiseOffersQueues \"Offer.Ads\": Cycle[0].Offers[0]: no advertise offer "
         "'Offer.Ads.Gold' in the catalogue"},
        {[](Json& j) { j["AdvertiseOffers"][0]["Loop"] = "Forever"; },
         "TradeDatabase: AdvertiseOffers \"Offer.Ads.Wood\": Loop: 'Forever' is not one of None, Time, DayCycle"},
        {[](Json& j) { j["DailyRewards"][0]["Days"].erase(0); },
         "TradeDatabase: DailyRewards \"Daily.Reward\": Days: an even number of days, at most 64"},
        {[](Json& j) { j["ShopShelves"][0]["Entries"][0]["Price"] = 3; },
         "TradeDatabase: ShopShelves \"Shelf.Resources\": Entries[0].Price: unknown field"},
        {[](Json& j) { j["BundleOffers"] = Json::array(); },
         "TradeDatabase: BundleOffers: at least one bundle offer starts the chain"},
        {[](Json& j) { j["format"] = "vv-game-database"; }, "TradeDatabase: format: expected \"vv-trade-catalogue\""},
        {[](Json& j) { j["version"] = 2; }, "TradeDatabase: version: expected 1"},
    };
    for (const auto& [change, line] : faults) {
        // A fresh copy for each row keeps the faults from piling up.
        Json document = shipped;
        change(document);
        const auto problems = CheckTradeDatabase(document.dump(), data.Context());
        // The expected line may stand anywhere in the list, which leaves room for a change that
        // breaks more than one rule.
        EXPECT_NE(std::find(problems.begin(), problems.end(), line), problems.end())
            << "expected: " << line << "\nfound: " << (problems.empty() ? "nothing" : problems.front());
        try {
            data.Read(document.dump());
            ADD_FAILURE() << "read despite: " << line;
        } catch (const TradeDataError& error) {
            // Read must refuse with the same lines in the same order as the check, so the two
            // cannot drift apart.
            EXPECT_EQ(error.Problems(), problems);
        }
    }
}

TEST_F(ShippedCatalogue, RefusesTextThatIsNoDocument) {
    // Half of the text ends before the closing brace of the document, as a file cut off while
    // being written would.
    const std::string cut = data.Trade.substr(0, data.Trade.size() / 2);
    // The text [] is valid JSON but no object, and the last one is 65536 opening braces: long
    // malformed input has to end in a problem line, not in a crash.
    for (const std::string& text : {cut, std::string(), std::string("[]"), std::string(1 << 16, '{')}) {
        const auto problems = CheckTradeDatabase(text, data.Context());
        // One line and no more: with no document to look into, complaints about missing fields
        // must not follow.
        ASSERT_EQ(problems.size(), 1u);
        // Searching backwards from position 0 can match at the start alone, so this tests the
        // prefix and leaves the rest of the wording open.
        EXPECT_EQ(problems.front().rfind("TradeDatabase: ", 0), 0u) << problems.front();
        EXPECT_THROW(data.Read(text), TradeDataError);
    }
}

}  // namespace
