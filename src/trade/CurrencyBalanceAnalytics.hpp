#pragma once
// Running totals of the crystals and diamonds gained and spent, kept in the statistics store and sent as
// "currency.balance" events, one per new total. It hears the shop's purchases (with the buy point the
// shop's rows store just before buying), currency picked up or given by quests, revives, production
// speed-ups and tools crafted with diamonds. Items other than the two currencies are ignored.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/analytics/IAnalytics.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "trade/TradeDatabase.hpp"

namespace Tolvar::Trade {

// Told of every product bought through the shop, after its items were given.
class IPurchaseSuccessListener {
public:
    virtual ~IPurchaseSuccessListener() = default;
    virtual void OnPurchase(const ProductEntry& entry) = 0;
};

}  // namespace Tolvar::Trade

namespace Tolvar::Trade::Analytics {

class CurrencyBalanceAnalytics final : public IPurchaseSuccessListener {
public:
    static constexpr const char* PointKey = "BuyPoint";
    static constexpr const char* Shop = "Shop";
    static constexpr const char* ProductType = "ProductType";
    static constexpr const char* Item = "Item";
    static constexpr const char* Offer = "Offer";
    static constexpr const char* EventName = "currency.balance";

    CurrencyBalanceAnalytics(std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                             std::shared_ptr<Statistics::IStatistics> statistics);

    void OnPurchase(const ProductEntry& entry) override;
    // Replaces the key's value, or adds it.
    void StoreValue(const std::string& key, const std::string& value);
    void TryAddFreeCurrency(const ItemId& item, std::int32_t quantity);
    void DeathBuy(std::int32_t price);
    void CraftBoost(const std::string& station, const std::string& recipe, std::int32_t price);
    void CraftTool(const std::string& station, const std::string& recipe, std::int32_t price);

private:
    template <class Argument>
    using Handlers = std::vector<std::pair<ItemId, std::function<void(const Argument&)>>>;

    void InscrementAndSend(const char* subEvent, const Identifier::StatisticsId& id, std::int32_t count);
    void Send(const char* subEvent, const std::string& parameter, const std::string& value);
    void InternalAllFreeCrystal(std::int32_t quantity);
    void InternalAllFreeDiamond(std::int32_t quantity);
    void CrystalSpent(const ProductEntry& entry);
    bool TryGetAndRemoveValue(const char* key, std::string& value);
    template <class Argument>
    static void Run(const Handlers<Argument>& handlers, const ItemId& item, const Argument& argument);

    std::shared_ptr<Tolvar::Analytics::IAnalytics> _analytics;
    std::shared_ptr<Statistics::IStatistics> _statistics;
    std::vector<std::pair<std::string, std::string>> _stored;
    Handlers<ProductRecord> _currencyOutcomes;
    Handlers<ProductRecord> _adsOutcomes;
    Handlers<ProductEntry> _prices;
};

}  // namespace Tolvar::Trade::Analytics
