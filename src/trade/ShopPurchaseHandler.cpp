#include "trade/ShopPurchaseHandler.hpp"

#include <array>
#include <stdexcept>
#include <utility>

namespace Ecs::Game {

using Tolvar::Trade::ProductEntry;
using Tolvar::Trade::ProductId;
using Tolvar::Trade::ProductRecord;

ShopPurchaseHandler::ShopPurchaseHandler(
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade, std::shared_ptr<InventoryShop> shop,
    std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>> listeners,
    std::shared_ptr<Tolvar::Trade::IOutcomeFiller> outcome, std::shared_ptr<Tolvar::Trade::IProductDatabase> products)
    : _trade(std::move(trade)),
      _shop(std::move(shop)),
      _listeners(std::move(listeners)),
      _outcome(std::move(outcome)),
      _products(std::move(products)) {}

void ShopPurchaseHandler::Purchase(const ProductId& id, std::function<void()> onComplete) {
    if (!onComplete) throw std::invalid_argument("onComplete");
    const ProductEntry entry = _trade->GetProduct(id);
    _onComplete = std::move(onComplete);
    // The authored item and quantity are charged as they stand, whatever the price's type.
    const std::array<Price, 1> price{Price{entry.Price.Currency, static_cast<double>(entry.Price.Quantity)}};
    _shop->Purchase<ProductId>(
        price, id, [this](const ProductId& product, EPurchaseState state, Bag bag) { Complete(product, state, bag); });
}

void ShopPurchaseHandler::Complete(const ProductId& id, EPurchaseState state, Bag bag) {
    if (state == EPurchaseState::NotEnoughCurrency) {
        _shop->ShowNotEnoughCurrency(bag, true);
        CallComplete();
        return;
    }
    const ProductEntry entry = _trade->GetProduct(id);
    _given.clear();
    for (const ProductRecord& record : entry.Items)
        _given.push_back({record.Item, static_cast<double>(record.Quantity)});
    _shop->Give(_given);
    _given.clear();
    if (_outcome && _products)
        if (const auto product = _products->Get(id)) _outcome->Finalize(*product);
    CallComplete();
    for (const auto& listener : _listeners) listener->OnPurchase(entry);
}

void ShopPurchaseHandler::CallComplete() {
    std::function<void()> complete = std::exchange(_onComplete, nullptr);
    complete();
}

void RegisterShopPurchaseHandler(Platform::Di::ContainerBuilder& builder) {
    using Platform::Di::Resolver;
    builder
        .Register<ShopPurchaseHandler>([](Resolver& r) {
            return std::make_shared<ShopPurchaseHandler>(
                r.Resolve<Tolvar::Trade::ITradeDatabase>(), r.Resolve<InventoryShop>(),
                r.ResolveAll<Tolvar::Trade::IPurchaseSuccessListener>(), r.Resolve<Tolvar::Trade::IOutcomeFiller>(),
                r.Resolve<Tolvar::Trade::IProductDatabase>());
        })
        .AsSelfAnd<IShopPurchaseHandler>();
}

}  // namespace Ecs::Game
