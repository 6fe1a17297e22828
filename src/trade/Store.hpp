#pragma once
// The purchase path: the store buys a product by id (once or in a quantity) when an affordance checker
// says the player can pay, through the purchaser of the price's purchase method, which pays, runs the
// outcome filler and calls back. Currency is taken from the base storage, rewarded advertisements are
// counted there, free products cost nothing. The store does not give a product's items.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/world/InventoryContainer.hpp"
#include "trade/Ads.hpp"
#include "trade/Products.hpp"

namespace Tolvar::Trade {

enum class EPurchaseResult : std::int32_t { Success = 0, Failure = 1, NotEnoughCurrency = 2 };

const char* ToString(EPurchaseResult result);

// The id of the product bought (a quantity purchase's derived product) and how it went.
using PurchaseCallback = std::function<void(const ProductId&, EPurchaseResult)>;
using ProductPtr = std::shared_ptr<const IProduct>;

class IStore {
public:
    virtual ~IStore() = default;
    virtual bool IsAffordable(const ProductId& id) = 0;
    // The callback is called exactly once, at once or when the purchaser finishes.
    virtual void Buy(const ProductId& id, PurchaseCallback callback) = 0;
    // Quantity times the product as one derived product; 1 or less buys the product itself.
    virtual void Buy(const ProductId& id, std::int32_t quantity, PurchaseCallback callback) = 0;
};

class IAffordanceChecker {
public:
    virtual ~IAffordanceChecker() = default;
    virtual bool IsAffordable(const IProduct& product) = 0;
};

class IAffordanceCheckerFacade {
public:
    virtual ~IAffordanceCheckerFacade() = default;
    virtual bool IsAffordable(const IProduct& product) = 0;
};

class IPurchaser {
public:
    virtual ~IPurchaser() = default;
    virtual bool CanBuy(const IProduct& product) = 0;
    virtual void Buy(const ProductPtr& product, PurchaseCallback callback) = 0;
};

class IPurchasersFacade {
public:
    virtual ~IPurchasersFacade() = default;
    virtual void Purchase(const ProductPtr& product, PurchaseCallback callback) = 0;
};

// Every successful purchase through the store ends with Finalize, before the buyer's callback.
class IOutcomeFiller {
public:
    virtual ~IOutcomeFiller() = default;
    virtual void Finalize(const IProduct& product) = 0;
};

// The base storage of the village as the trade library sees it.
using IInventory = Ecs::Game::IInventory;

// Forwards to the game scope's inventory shop over the base storage; purchases run only while the game
// scene lives, and one made without it fails with a clear error instead of touching nothing.
class InventoryFacade final : public IInventory {
public:
    static IInventory* Instance();
    std::int32_t Add(const ItemId& id, std::int32_t quantity) override;
    void Remove(const ItemId& id, std::int32_t quantity) override;
    std::int32_t Count(const ItemId& id) override;
    bool Has(const ItemId& id) override;

private:
    static IInventory& Require();
};

class IRewardedAdvertiseProvider {
public:
    virtual ~IRewardedAdvertiseProvider() = default;
    virtual bool IsReady() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual bool Enable() const = 0;
    virtual void SetEnable(bool enable) = 0;
    virtual void Show(Advertising::ShowCallback callback) = 0;
};

class RewardedAdvertiseProvider final : public IRewardedAdvertiseProvider {
public:
    explicit RewardedAdvertiseProvider(std::shared_ptr<Advertising::IAds> ads) : _ads(std::move(ads)) {}
    bool IsReady() const override { return _ads->IsReadyRewarded() && _enable; }
    bool IsAvailable() const override { return _ads->IsAvailableRewarded(); }
    bool Enable() const override { return _enable; }
    void SetEnable(bool enable) override { _enable = enable; }
    void Show(Advertising::ShowCallback callback) override;

private:
    bool _enable = true;
    std::shared_ptr<Advertising::IAds> _ads;
};

class CurrencyAffordanceChecker final : public IAffordanceChecker {
public:
    explicit CurrencyAffordanceChecker(std::shared_ptr<IInventory> inventory) : _inventory(std::move(inventory)) {}
    bool IsAffordable(const IProduct& product) override;

private:
    std::shared_ptr<IInventory> _inventory;
};

class AdvertiseAffordanceChecker final : public IAffordanceChecker {
public:
    explicit AdvertiseAffordanceChecker(std::shared_ptr<IRewardedAdvertiseProvider> advertise)
        : _advertise(std::move(advertise)) {}
    bool IsAffordable(const IProduct& product) override;

private:
    std::shared_ptr<IRewardedAdvertiseProvider> _advertise;
};

class FreeAffordanceChecker final : public IAffordanceChecker {
public:
    bool IsAffordable(const IProduct& product) override {
        return product.Price().PurchaseMethod() == EPurchaseMethod::Free;
    }
};

// Asks the checkers in registration order; the first yes wins.
class AffordanceCheckerFacade final : public IAffordanceCheckerFacade {
public:
    explicit AffordanceCheckerFacade(std::vector<std::shared_ptr<IAffordanceChecker>> inspectors)
        : _inspectors(std::move(inspectors)) {}
    bool IsAffordable(const IProduct& product) override;

private:
    std::vector<std::shared_ptr<IAffordanceChecker>> _inspectors;
};

// The first purchaser, in registration order, that can buy the product gets it; none: Failure.
class PurchasersFacade final : public IPurchasersFacade {
public:
    explicit PurchasersFacade(std::vector<std::shared_ptr<IPurchaser>> purchasers)
        : _purchasers(std::move(purchasers)) {}
    void Purchase(const ProductPtr& product, PurchaseCallback callback) override;

private:
    std::vector<std::shared_ptr<IPurchaser>> _purchasers;
};

class CurrencyPurchaser final : public IPurchaser {
public:
    CurrencyPurchaser(std::shared_ptr<IInventory> inventory, std::shared_ptr<IOutcomeFiller> outcomeFiller)
        : _inventory(std::move(inventory)), _outcomeFiller(std::move(outcomeFiller)) {}
    bool CanBuy(const IProduct& product) override {
        return product.Price().PurchaseMethod() == EPurchaseMethod::Currency;
    }
    void Buy(const ProductPtr& product, PurchaseCallback callback) override;

private:
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IOutcomeFiller> _outcomeFiller;
};

// Each finished rewarded advertisement adds one counter item to the base storage; the product is bought
// once the counter reaches the price's amount, and the counter stays (it is saved with the storage).
class AdvertisePurchaser final : public IPurchaser {
public:
    AdvertisePurchaser(std::shared_ptr<IRewardedAdvertiseProvider> advertise, std::shared_ptr<IInventory> inventory,
                       std::shared_ptr<IOutcomeFiller> outcomeFiller)
        : _advertise(std::move(advertise)),
          _inventory(std::move(inventory)),
          _outcomeFiller(std::move(outcomeFiller)) {}
    bool CanBuy(const IProduct& product) override {
        return product.Price().PurchaseMethod() == EPurchaseMethod::Advertise;
    }
    void Buy(const ProductPtr& product, PurchaseCallback callback) override;

private:
    std::shared_ptr<IRewardedAdvertiseProvider> _advertise;
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IOutcomeFiller> _outcomeFiller;
};

class FreePurchaser final : public IPurchaser {
public:
    explicit FreePurchaser(std::shared_ptr<IOutcomeFiller> outcomeFiller) : _outcomeFiller(std::move(outcomeFiller)) {}
    bool CanBuy(const IProduct& product) override { return product.Price().PurchaseMethod() == EPurchaseMethod::Free; }
    void Buy(const ProductPtr& product, PurchaseCallback callback) override;

private:
    std::shared_ptr<IOutcomeFiller> _outcomeFiller;
};

class StoreController final : public IStore {
public:
    StoreController(std::shared_ptr<IAffordanceCheckerFacade> affordance, std::shared_ptr<IPurchasersFacade> purchasers,
                    std::shared_ptr<IProductDatabase> products, std::shared_ptr<const IProductFactory> productFactory)
        : _affordance(std::move(affordance)),
          _purchasers(std::move(purchasers)),
          _products(std::move(products)),
          _productFactory(std::move(productFactory)) {}

    // An id the product database does not hold is not affordable, and buying it fails (logged).
    bool IsAffordable(const ProductId& id) override;
    void Buy(const ProductId& id, PurchaseCallback callback) override;
    void Buy(const ProductId& id, std::int32_t quantity, PurchaseCallback callback) override;

private:
    std::shared_ptr<IAffordanceCheckerFacade> _affordance;
    std::shared_ptr<IPurchasersFacade> _purchasers;
    std::shared_ptr<IProductDatabase> _products;
    std::shared_ptr<const IProductFactory> _productFactory;
};

}  // namespace Tolvar::Trade
