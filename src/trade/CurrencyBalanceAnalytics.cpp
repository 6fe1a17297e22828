/*
 * Adds currency gains and spendings to statistics counters and sends each new total as an
 * analytics event. A shop purchase is routed by its price type to handler tables built in the
 * constructor, which pick the counters by item id; the other public entry points reach the
 * counters directly. The buy point and product type must be stored before the purchase is
 * reported, since a crystal purchase takes them out again to choose its counters.
 */
#include "trade/CurrencyBalanceAnalytics.hpp"

#include <fmt/format.h>

#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "inventory/ItemIdConstants.hpp"

namespace Tolvar::Trade::Analytics {

using Identifier::StatisticsId;
using Statistics::StatisticsExtensions;
using Statistics::StatisticsIdConstants;

namespace {
// Several counters share one sub-event; the parameter name, usually the statistic's id, tells
// their totals apart.
const char* const CrystalGet = "crystal_get";
const char* const DiamondGet = "diamond_get";
const char* const CrystalSpentEvent = "crystal_spent";
const char* const DiamondSpentEvent = "diamond_spent";

// The general number form: the totals are sums of whole numbers and read as plain integers.
std::string Total(double total) { return fmt::format("{}", total); }
}  // namespace

CurrencyBalanceAnalytics::CurrencyBalanceAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                                                   std::shared_ptr<Statistics::IStatistics> statistics)
    : _analytics(std::move(analytics)), _statistics(std::move(statistics)) {
    const ItemId crystal = Hoardwell::ItemIdConstants::Crystal();
    const ItemId diamond = Hoardwell::ItemIdConstants::Diamond();
    // The handlers capture this, so a copy of the object would still report through the original
    // one.
    _currencyOutcomes = {
        {crystal,
         [this](const ProductRecord& record) {
             // The first counter holds bought crystals alone; the balance counter also grows with
             // free ones.
             InscrementAndSend(CrystalGet, StatisticsIdConstants::AllCrystalBuy(), record.Quantity);
             InscrementAndSend(CrystalGet, StatisticsIdConstants::CrystalBalance(), record.Quantity);
         }},
        {diamond,
         [this](const ProductRecord& record) {
             InscrementAndSend(DiamondGet, StatisticsIdConstants::AllDiamondBuy(), record.Quantity);
             InscrementAndSend(DiamondGet, StatisticsIdConstants::DiamondBalance(), record.Quantity);
         }},
    };
    // Items paid for by watching an advertisement count as free currency, through the same methods
    // as TryAddFreeCurrency.
    _adsOutcomes = {
        {crystal, [this](const ProductRecord& record) { InternalAllFreeCrystal(record.Quantity); }},
        {diamond, [this](const ProductRecord& record) { InternalAllFreeDiamond(record.Quantity); }},
    };
    // These handlers take the whole entry, not one record, because the amount is in its price and
    // the crystal handler also reports the product id.
    _prices = {
        {crystal, [this](const ProductEntry& entry) { CrystalSpent(entry); }},
        {diamond,
         [this](const ProductEntry& entry) {
             InscrementAndSend(DiamondSpentEvent, StatisticsIdConstants::AllDiamondSpent(), entry.Price.Quantity);
         }},
    };
}

template <class Argument>
void CurrencyBalanceAnalytics::Run(const Handlers<Argument>& handlers, const ItemId& item, const Argument& argument) {
    // The first match ends the search, and an item without a handler is passed over silently. That
    // is how purchases may contain other items without being filtered first.
    for (const auto& [id, handler] : handlers)
        if (id == item) {
            handler(argument);
            return;
        }
}

void CurrencyBalanceAnalytics::OnPurchase(const ProductEntry& entry) {
    switch (entry.Price.Type) {
        case ECurrencyType::Currency:
            // The price is counted before the goods. A product that costs 50 crystals and gives 2
            // diamonds adds 50 to the crystal spending, then 2 to both the bought diamonds and the
            // diamond balance.
            Run(_prices, entry.Price.Currency, entry);
            for (const ProductRecord& record : entry.Items) Run(_currencyOutcomes, record.Item, record);
            return;
        case ECurrencyType::Ads:
            for (const ProductRecord& record : entry.Items) Run(_adsOutcomes, record.Item, record);
            return;
        case ECurrencyType::Free:
            return;
    }
}

void CurrencyBalanceAnalytics::StoreValue(const std::string& key, const std::string& value) {
    // Replacing in place keeps each key at most once, so taking out the first match removes the
    // key entirely.
    for (auto& [stored, held] : _stored)
        if (stored == key) {
            held = value;
            return;
        }
    _stored.emplace_back(key, value);
}

// On a miss the output string is left as the caller set it.
bool CurrencyBalanceAnalytics::TryGetAndRemoveValue(const char* key, std::string& value) {
    for (auto it = _stored.begin(); it != _stored.end(); ++it)
        if (it->first == key) {
            // The value is moved out before the erase, which destroys the pair and invalidates the
            // iterator; the loop must therefore end here.
            value = std::move(it->second);
            _stored.erase(it);
            return true;
        }
    return false;
}

void CurrencyBalanceAnalytics::TryAddFreeCurrency(const ItemId& item, std::int32_t quantity) {
    if (item == Hoardwell::ItemIdConstants::Crystal())
        InternalAllFreeCrystal(quantity);
    else if (item == Hoardwell::ItemIdConstants::Diamond())
        InternalAllFreeDiamond(quantity);
}

void CurrencyBalanceAnalytics::DeathBuy(std::int32_t price) {
    // Made on the spot: a new word list (a new game data) gives the words new numbers.
    const StatisticsId count = StatisticsId::Create("Death", "Revives", "Count");
    const StatisticsId spent = StatisticsId::Create("Death", "Revives", "Spent");
    // One revive moves two counters. Starting from zero, two revives at 10 crystals each leave
    // "death.buy" at 2 and "death.spent" at 20.
    Send(CrystalSpentEvent, "death.buy", Total(StatisticsExtensions::IncrementAndGet(*_statistics, count, 1).Total));
    Send(CrystalSpentEvent, "death.spent",
         Total(StatisticsExtensions::IncrementAndGet(*_statistics, spent, price).Total));
}

void CurrencyBalanceAnalytics::CraftBoost(const std::string& station, const std::string& recipe, std::int32_t price) {
    // The recipe is both the parameter's name and its value. This event says what was boosted and
    // carries no price; the amounts follow as totals in the next two events.
    _analytics->Create(EventName)
        .SubEvent(CrystalSpentEvent)
        .SubEvent("craft.boost")
        .SubEvent(station)
        .SetParameter(recipe, recipe)
        .Flush();
    InscrementAndSend(CrystalSpentEvent, StatisticsIdConstants::CraftBoostSpent(), price);
    InscrementAndSend(CrystalSpentEvent, StatisticsIdConstants::AllCrystalSpent(), price);
}

void CurrencyBalanceAnalytics::CraftTool(const std::string& station, const std::string& recipe, std::int32_t price) {
    // The same pattern as for a boost, but counted as diamonds: one event names the station and
    // recipe, then the crafting total and the overall total are raised by the price.
    _analytics->Create(EventName)
        .SubEvent(DiamondSpentEvent)
        .SubEvent("craft")
        .SubEvent(station)
        .SetParameter(recipe, recipe)
        .Flush();
    InscrementAndSend(DiamondSpentEvent, StatisticsIdConstants::CraftDiamondSpent(), price);
    InscrementAndSend(DiamondSpentEvent, StatisticsIdConstants::AllDiamondSpent(), price);
}

void CurrencyBalanceAnalytics::InscrementAndSend(const char* subEvent, const StatisticsId& id, std::int32_t count) {
    // The total sent is the one returned by the increment, so it already includes this change.
    const auto entry = StatisticsExtensions::IncrementAndGet(*_statistics, id, count);
    Send(subEvent, id.ToString(), Total(entry.Total));
}

void CurrencyBalanceAnalytics::Send(const char* subEvent, const std::string& parameter, const std::string& value) {
    _analytics->Create(EventName).SubEvent(subEvent).SetParameter(parameter, value).Flush();
}

void CurrencyBalanceAnalytics::InternalAllFreeCrystal(std::int32_t quantity) {
    InscrementAndSend(CrystalGet, StatisticsIdConstants::AllFreeCrystal(), quantity);
    InscrementAndSend(CrystalGet, StatisticsIdConstants::CrystalBalance(), quantity);
}

void CurrencyBalanceAnalytics::InternalAllFreeDiamond(std::int32_t quantity) {
    InscrementAndSend(DiamondGet, StatisticsIdConstants::AllFreeDiamond(), quantity);
    InscrementAndSend(DiamondGet, StatisticsIdConstants::DiamondBalance(), quantity);
}

void CurrencyBalanceAnalytics::CrystalSpent(const ProductEntry& entry) {
    std::string point, type;
    // Both values are removed before any check, even if neither is used, so they cannot be
    // credited to a later purchase. A missing type stays empty and matches neither Item nor Offer.
    const bool hasPoint = TryGetAndRemoveValue(PointKey, point);
    TryGetAndRemoveValue(ProductType, type);
    const std::string product(entry.Id.Text());
    // This test and the offer test below are independent. An offer bought at the Shop point for 30
    // crystals adds 30 to the shop, offer and overall counters, so the partial totals may add up
    // to more than the overall one.
    if (hasPoint && point == Shop) {
        if (type == Item) Send(CrystalSpentEvent, "shop.item", product);
        InscrementAndSend(CrystalSpentEvent, StatisticsIdConstants::ShopCrystalSpent(), entry.Price.Quantity);
    }
    if (type == Offer) {
        Send(CrystalSpentEvent, "offer.buy", product);
        InscrementAndSend(CrystalSpentEvent, StatisticsIdConstants::OfferCrystalSpent(), entry.Price.Quantity);
    }
    // Counted whatever the buy point, so a purchase with nothing stored still reaches the overall
    // total.
    InscrementAndSend(CrystalSpentEvent, StatisticsIdConstants::AllCrystalSpent(), entry.Price.Quantity);
}

}  // namespace Tolvar::Trade::Analytics
