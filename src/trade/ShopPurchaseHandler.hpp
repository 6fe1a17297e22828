#pragma once
// The shop's purchase of one catalogue product: its authored price is paid out of the base storage,
// its items go into it, then the row's completion runs and every purchase listener hears of it. Short
// of resources, the "NotEnoughResources" pop-up opens (from the shop) and nothing is taken; when the
// items would not all fit the base storage, the "Message.Shop.NoRoom" message shows and nothing is taken
// or given either. The store's
// outcome step runs after a purchase too, so the premium pack bought here switches premium on.
// The inventory shop answers at once: everything is done before Purchase returns. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <span>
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
    // `onComplete` is called exactly once, on success, for want of resources or for want of room.
    virtual void Purchase(const Tolvar::Trade::ProductId& id, std::function<void()> onComplete) = 0;
};

class ShopPurchaseHandler final : public IShopPurchaseHandler {
public:
    // `outcome` and `products` may be null: then no outcome step runs. `showNoRoom` tells the player a
    // purchase did not fit; null shows the message on the HUD's message label.
    ShopPurchaseHandler(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade, std::shared_ptr<InventoryShop> shop,
                        std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>> listeners,
                        std::shared_ptr<Tolvar::Trade::IOutcomeFiller> outcome = nullptr,
                        std::shared_ptr<Tolvar::Trade::IProductDatabase> products = nullptr,
                        std::function<void()> showNoRoom = nullptr);

    // A product the catalogue lacks fails (TradeLookupException) before anything is paid.
    void Purchase(const Tolvar::Trade::ProductId& id, std::function<void()> onComplete) override;

private:
    void Complete(const Tolvar::Trade::ProductId& id, EPurchaseState state, Bag bag);
    void CallComplete();
    // Takes back what Give placed and returns the price: the storage is as it was before the purchase.
    void Undo(std::span<const Price> price);

    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<InventoryShop> _shop;
    std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>> _listeners;
    std::shared_ptr<Tolvar::Trade::IOutcomeFiller> _outcome;
    std::shared_ptr<Tolvar::Trade::IProductDatabase> _products;
    std::function<void()> _onComplete;
    std::function<void()> _showNoRoom;
    // Reused for the items given, so a purchase allocates no list once warmed.
    std::vector<Price> _given;
    std::vector<Price> _rest;
    std::array<Price, 1> _price{};
};

// "Message.Shop.NoRoom" on the HUD's message label, when there is one.
void ShowNoRoomOnHud();

// Right after the inventory shop in the game scope, as itself and IShopPurchaseHandler.
void RegisterShopPurchaseHandler(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Game
