#include "trade/ShopPurchaseHandler.hpp"

#include <array>
#include <stdexcept>
#include <utility>

#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

using Tolvar::Trade::ProductEntry;
using Tolvar::Trade::ProductId;
using Tolvar::Trade::ProductRecord;

ShopPurchaseHandler::ShopPurchaseHandler(
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade, std::shared_ptr<InventoryShop> shop,
    std::vector<std::shared_ptr<Tolvar::Trade::IPurchaseSuccessListener>> listeners,
    std::shared_ptr<Tolvar::Trade::IOutcomeFiller> outcome, std::shared_ptr<Tolvar::Trade::IProductDatabase> products,
    std::function<void()> showNoRoom)
    : _trade(std::move(trade)),
      _shop(std::move(shop)),
      _listeners(std::move(listeners)),
      _outcome(std::move(outcome)),
      _products(std::move(products)),
      _showNoRoom(showNoRoom ? std::move(showNoRoom) : std::function<void()>(ShowNoRoomOnHud)) {}

void ShopPurchaseHandler::Purchase(const ProductId& id, std::function<void()> onComplete) {
    if (!onComplete) throw std::invalid_argument("onComplete");
    const ProductEntry entry = _trade->GetProduct(id);
    _onComplete = std::move(onComplete);
    // The authored item and quantity are charged as they stand, whatever the price's type.
    _price = {Price{entry.Price.Currency, static_cast<double>(entry.Price.Quantity)}};
    _shop->Purchase<ProductId>(
        _price, id, [this](const ProductId& product, EPurchaseState state, Bag bag) { Complete(product, state, bag); });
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
    // Paying may free the very cell the goods need, so giving after the payment is the exact test of
    // room; what does not fit is taken back with the price returned, before anyone hears of a purchase.
    _rest = _shop->Give(_given);
    if (!_rest.empty()) {
        Undo(_price);
        _given.clear();
        _rest.clear();
        _showNoRoom();
        CallComplete();
        return;
    }
    _given.clear();
    if (_outcome && _products)
        if (const auto product = _products->Get(id)) _outcome->Finalize(*product);
    CallComplete();
    for (const auto& listener : _listeners) listener->OnPurchase(entry);
}

void ShopPurchaseHandler::Undo(std::span<const Price> price) {
    // Give lists the short items in the order given, so each short one meets its rest in turn.
    std::size_t next = 0;
    for (const Price& given : _given) {
        double placed = given.Quantity;
        if (next < _rest.size() && _rest[next].Id == given.Id) placed -= _rest[next++].Quantity;
        if (placed > 0.0) _shop->Remove(given.Id, static_cast<std::int32_t>(placed));
    }
    for (const Price& paid : price) (void)_shop->Add(paid.Id, static_cast<std::int32_t>(paid.Quantity));
}

void ShopPurchaseHandler::CallComplete() {
    std::function<void()> complete = std::exchange(_onComplete, nullptr);
    complete();
}

void ShowNoRoomOnHud() {
    using Ecs::Quendle::QuendleExtensions;
    World* ui = Ecs::Quendle::QuendleContext::Static();
    // Without a HUD there is no label to show it on; the storage's warning is in the log all the same.
    if (!ui ||
        QuendleExtensions::FindSingleEntityWithPath(*ui, Tolvar::Identifier::Path::Parse("Hud.Message.Label")).IsNull())
        return;
    QuendleExtensions::ShowMessage(*ui, Ecs::Quendle::LocalizationId::Create("Message", "Shop", "NoRoom"));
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
