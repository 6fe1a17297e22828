#pragma once
// The shop's purchase of one catalogue product: its authored price is paid out of the base storage,
// its items go into it, then the row's completion runs and every purchase listener hears of it. Short
// of resources, the "NotEnoughResources" pop-up opens (from the shop) and nothing is taken. The store's
// outcome step runs after a purchase too, so the premium pack bought here switches premium on.
// The inventory shop answers at once: everything is done before Purchase returns. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "game/world/InventoryContainer.hpp"
#include "platform/di/Scope.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/Products.hpp"
#include "trade/Store.hpp"
#include "trade/TradeDatabase.hpp"

namespace Ecs::Game {

class IShopPurchaseHandler {
public:
    virtual ~IShopPurchaseHandler() = default;
    // `onComplete` is called exactly once, on success or for want of resources.
    virtual void Purchase(const Tolvar::Trade::ProductId& id, std::function<void()> onComplete) = 0;
};

class ShopPurchaseHandler final : public IShopPurchaseHandler {
public:
    // `outcome` and `products` may be null: then no outcome step runs.
    ShopPurchaseHandler(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade, std::shared_ptr<InventoryShop> shop,
                        std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>> listeners,
                        std::shared_ptr<Tolvar::Trade::IOutcomeFiller> outcome = nullptr,
                        std::shared_ptr<Tolvar::Trade::IProductDatabase> products = nullptr);

    // A product the catalogue lacks fails (TradeLookupException) before anything is paid.
    void Purchase(const Tolvar::Trade::ProductId& id, std::function<void()> onComplete) override;

private:
    void Complete(const Tolvar::Trade::ProductId& id, EPurchaseState state, Bag bag);
    void CallComplete();

    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<InventoryShop> _shop;
    std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>> _listeners;
    std::shared_ptr<Tolvar::Trade::IOutcomeFiller> _outcome;
    std::shared_ptr<Tolvar::Trade::IProductDatabase> _products;
    std::function<void()> _onComplete;
    // Reused for the items given, so a purchase allocates no list once warmed.
    std::vector<Price> _given;
};

// Right after the inventory shop in the game scope, as itself and IShopPurchaseHandler.
void RegisterShopPurchaseHandler(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Game
