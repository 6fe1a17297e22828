#pragma once
// The store's outcome step and the premium pack: buying "Product.Premium.Pack" switches premium on for
// good and, the first time, gives the items of "Product.Premium.Crystals" into the base storage. The
// premium state and the count of due premium offers are statistics counters, saved with the game.

#include <memory>

#include "foundation/statistics/IStatistics.hpp"
#include "trade/Store.hpp"

namespace Tolvar::Trade {

class IPremiumStorage {
public:
    virtual ~IPremiumStorage() = default;
    virtual bool GetPremiumState() = 0;
    // Whether the offer may show at the current count, without counting.
    virtual bool CanShowPremiumOffer() = 0;
    virtual bool OneTimeProductsReceived() = 0;
    virtual void EnablePremium() = 0;
    // Counts one more due showing and answers whether to show it.
    virtual bool IncrementTryShow() = 0;
    virtual void OnPremiumProductsReceived() = 0;
};

class StatisticsPremiumStorage final : public IPremiumStorage {
public:
    static constexpr int MaxShowCount = 5;
    static constexpr int ShowAfterInterstitial = 3;

    explicit StatisticsPremiumStorage(std::shared_ptr<Statistics::IStatistics> statistics)
        : _statistics(std::move(statistics)) {}

    bool GetPremiumState() override;
    bool CanShowPremiumOffer() override;
    bool OneTimeProductsReceived() override;
    void EnablePremium() override;
    bool IncrementTryShow() override;
    void OnPremiumProductsReceived() override;

    // Every third count from the first, up to 3 x 5 + 1: counts 1, 4, 7, 10, 13 and 16.
    static bool ShowRule(int count) {
        return count <= ShowAfterInterstitial * MaxShowCount + 1 && count % ShowAfterInterstitial == 1;
    }

private:
    std::shared_ptr<Statistics::IStatistics> _statistics;
};

class PremiumPurchaseHandler {
public:
    PremiumPurchaseHandler(std::shared_ptr<IPremiumStorage> premium, std::shared_ptr<IInventory> inventory,
                           std::shared_ptr<IProductDatabase> products)
        : _premium(std::move(premium)), _inventory(std::move(inventory)), _product(std::move(products)) {}

    // Anything but the premium pack is left alone.
    void OnPremiumPurchase(const IProduct& product);

private:
    std::shared_ptr<IPremiumStorage> _premium;
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IProductDatabase> _product;
};

// Does not give a product's own items: the shop gives those through its own path.
class SplitOutcomeFiller final : public IOutcomeFiller {
public:
    SplitOutcomeFiller(std::shared_ptr<IInventory> inventory, std::shared_ptr<PremiumPurchaseHandler> premium)
        : _inventory(std::move(inventory)), _premium(std::move(premium)) {}
    void Finalize(const IProduct& product) override { _premium->OnPremiumPurchase(product); }

private:
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<PremiumPurchaseHandler> _premium;
};

}  // namespace Tolvar::Trade
