/*
 * A purchase started through the purchasers declared here goes to the store with a wrapped
 * callback, and the answer comes back by product id, is turned into a product through the product
 * database and then reaches the caller. The signalling facade works one level lower, around
 * another purchasers facade, and passes the product through unchanged. Collaborators are shared
 * pointers, since a pending answer keeps its own copies of those it needs.
 */
#pragma once
// Layers around the store that the trade installer composes but does not put in the purchase chain: a
// purchasers facade that tells purchase listeners before and after each purchase, and purchasers for
// callers that want the product object back and the shop opened when currency runs short.

#include <functional>
#include <memory>
#include <vector>

#include "trade/Store.hpp"

namespace Tolvar::Trade {

// Hears of purchases by id: once before the attempt, then again with the result when the answer
// arrives, which for an advertisement can be frames later.
class IPurchaseListener {
public:
    virtual ~IPurchaseListener() = default;
    virtual void OnBeforePurchase(const ProductId& id) = 0;
    virtual void OnPurchase(const ProductId& id, EPurchaseResult result) = 0;
};

// Calls its listeners one after another in the order given, on the caller's stack; a listener that
// throws keeps the later ones from hearing.
class OnPurchaseEventHandler {
public:
    explicit OnPurchaseEventHandler(std::vector<std::shared_ptr<IPurchaseListener>> listeners)
        : _listeners(std::move(listeners)) {}
    void OnBeforePurchase(const ProductId& id) {
        for (const auto& listener : _listeners) listener->OnBeforePurchase(id);
    }
    void OnPurchase(const ProductId& id, EPurchaseResult result) {
        for (const auto& listener : _listeners) listener->OnPurchase(id, result);
    }

private:
    std::vector<std::shared_ptr<IPurchaseListener>> _listeners;
};

// Has the same interface as the facade it wraps, so it can stand wherever an IPurchasersFacade is
// expected.
class SignalPurchasersProxyFacade final : public IPurchasersFacade {
public:
    SignalPurchasersProxyFacade(std::shared_ptr<IPurchasersFacade> facade,
                                std::shared_ptr<OnPurchaseEventHandler> onPurchaseEventHandler)
        : _facade(std::move(facade)), _onPurchaseEventHandler(std::move(onPurchaseEventHandler)) {}
    void Purchase(const ProductPtr& product, PurchaseCallback callback) override;

private:
    std::shared_ptr<IPurchasersFacade> _facade;
    // Shared with each pending answer, which may outlive this facade.
    std::shared_ptr<OnPurchaseEventHandler> _onPurchaseEventHandler;
};

using PurchaseResultEvent = std::function<void(const ProductPtr&, EPurchaseResult)>;
using RemoveItemEvent = std::function<void(const ItemId&, std::int32_t)>;

enum class EProductCategory : std::int32_t { Coins = 0 };

// Opens the shop on a category; the game has no implementation.
class IShopOpener {
public:
    virtual ~IShopOpener() = default;
    // `onReturn` may be null: the purchasers pass nullptr when they open the shop for want of
    // coins.
    virtual void Open(std::function<void()> onReturn, EProductCategory category) = 0;
    virtual void OpenQueued(std::function<void()> onReturn, EProductCategory category) = 0;
    virtual void Back() = 0;
};

class IProductPurchaser {
public:
    virtual ~IProductPurchaser() = default;
    // `onResult` may be empty. Its product is null when the id is not in the product database, so
    // test it before use.
    virtual void Buy(const ProductId& id, PurchaseResultEvent onResult) = 0;
    // A count of 1 or less buys the plain product. From 2 on, the result carries the multiplied
    // product, whose id differs from the one passed in.
    virtual void Buy(const ProductId& id, std::int32_t count, PurchaseResultEvent onResult) = 0;
};

// For purchases whose goods are to leave the inventory again at once: after a success the
// product's items are removed, and `onRemove` is told of each record before `onResult` runs.
class IProductPurchaserWithRemoveItems {
public:
    virtual ~IProductPurchaserWithRemoveItems() = default;
    virtual void Buy(const ProductId& id, PurchaseResultEvent onResult, RemoveItemEvent onRemove) = 0;
    virtual void Buy(const ProductId& id, std::int32_t count, PurchaseResultEvent onResult,
                     RemoveItemEvent onRemove) = 0;
};

class ProductPurchaser final : public IProductPurchaser {
public:
    ProductPurchaser(std::shared_ptr<IShopOpener> shopOpener, std::shared_ptr<IProductDatabase> products,
                     std::shared_ptr<IStore> store)
        : _shopOpener(std::move(shopOpener)), _products(std::move(products)), _store(std::move(store)) {}
    void Buy(const ProductId& id, PurchaseResultEvent onResult) override;
    void Buy(const ProductId& id, std::int32_t count, PurchaseResultEvent onResult) override;

private:
    // Wraps the caller's event for the store. The returned callback copies the shared pointers, so
    // it stays valid after this purchaser is destroyed.
    PurchaseCallback Answer(PurchaseResultEvent onResult);

    // May be null; then a shortage is reported through `onResult` and no shop opens.
    std::shared_ptr<IShopOpener> _shopOpener;
    std::shared_ptr<IProductDatabase> _products;
    std::shared_ptr<IStore> _store;
};

class ProductPurchaserWithRemoveItems final : public IProductPurchaserWithRemoveItems {
public:
    ProductPurchaserWithRemoveItems(std::shared_ptr<IShopOpener> shopOpener, std::shared_ptr<IProductDatabase> products,
                                    std::shared_ptr<IInventory> inventory, std::shared_ptr<IStore> store)
        : _shopOpener(std::move(shopOpener)),
          _products(std::move(products)),
          _inventory(std::move(inventory)),
          _store(std::move(store)) {}
    void Buy(const ProductId& id, PurchaseResultEvent onResult, RemoveItemEvent onRemove) override;
    void Buy(const ProductId& id, std::int32_t count, PurchaseResultEvent onResult, RemoveItemEvent onRemove) override;

private:
    // As in ProductPurchaser, but the callback also holds the inventory and takes the outcome's
    // items out of it on success.
    PurchaseCallback Answer(PurchaseResultEvent onResult, RemoveItemEvent onRemove);

    std::shared_ptr<IShopOpener> _shopOpener;
    std::shared_ptr<IProductDatabase> _products;
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IStore> _store;
};

}  // namespace Tolvar::Trade
