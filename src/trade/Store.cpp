/*
 * Carries a purchase from a product id to its result. The store looks the product up, asks the
 * affordance checkers, and hands it to the first purchaser that can take it; that one settles the
 * price, runs the outcome step and answers. Bought quantities become products of their own in the
 * product database and then follow the same path. Currency and free purchases answer before the
 * call returns, whereas an advertisement answers when its showing ends.
 */
#include "trade/Store.hpp"

#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Log.hpp"

namespace Tolvar::Trade {

const char* ToString(EPurchaseResult result) {
    switch (result) {
        case EPurchaseResult::Success:
            return "Success";
        case EPurchaseResult::Failure:
            return "Failure";
        case EPurchaseResult::NotEnoughCurrency:
            return "NotEnoughCurrency";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "?";
}

namespace {
// Amounts are 64-bit while the inventory counts in 32 bits. A price of 50,000 bought 50,000 times
// is 2,500,000,000, above the limit of 2,147,483,647, so it throws instead of wrapping to a
// negative amount.
std::int32_t AmountToInt32(Amount amount) {
    if (amount < std::numeric_limits<std::int32_t>::min() || amount > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error(fmt::format("Value was either too large or too small for an Int32: {}", amount));
    return static_cast<std::int32_t>(amount);
}

// The reference points into the price, so the price must outlive it. A free price holds no item
// and throws, hence callers settle the purchase method first.
const ItemId& PriceItem(const IPrice& price) {
    if (const auto* currency = dynamic_cast<const CurrencyPrice*>(&price)) return currency->GetItemId();
    if (const auto* advertise = dynamic_cast<const AdvertisePrice*>(&price)) return advertise->GetItemId();
    throw Platform::InvalidCastException("The price names no item.");
}

// What did not fit the base storage is gone; say so rather than lose it silently.
void AddToStorage(IInventory& inventory, const ItemId& item, std::int32_t quantity, std::string_view what) {
    if (const std::int32_t left = inventory.Add(item, quantity); left > 0)
        Platform::Log::Warning(
            fmt::format("Trade: {} of {} did not fit the base storage ({})", left, item.ToString(), what));
}
}  // namespace

// ---------------------------------------------------------------- inventory

IInventory* InventoryFacade::Instance() { return Ecs::Game::InventoryShop::Instance(); }

// Looks the shop up afresh on each call and keeps no pointer, so the facade can exist before a
// game scene does; using it without one throws.
IInventory& InventoryFacade::Require() {
    IInventory* shop = Instance();
    if (!shop) throw std::logic_error("The base storage is not there: no game scene holds an inventory shop.");
    return *shop;
}

std::int32_t InventoryFacade::Add(const ItemId& id, std::int32_t quantity) { return Require().Add(id, quantity); }
void InventoryFacade::Remove(const ItemId& id, std::int32_t quantity) { Require().Remove(id, quantity); }
std::int32_t InventoryFacade::Count(const ItemId& id) { return Require().Count(id); }
bool InventoryFacade::Has(const ItemId& id) { return Require().Has(id); }

// ---------------------------------------------------------------- advertising

void RewardedAdvertiseProvider::Show(Advertising::ShowCallback callback) {
    // With no advertisement ready the callback runs at once, inside Show, so callers must cope
    // with both an immediate and a late answer.
    if (_ads->IsReadyRewarded())
        _ads->ShowRewarded(std::move(callback));
    else
        callback(Advertising::EShowResult::Failed);
}

// ---------------------------------------------------------------- affordance

bool CurrencyAffordanceChecker::IsAffordable(const IProduct& product) {
    const IPrice& price = product.Price();
    // Must come before PriceItem, which throws for a free price.
    if (price.PurchaseMethod() != EPurchaseMethod::Currency) return false;
    return _inventory->Count(PriceItem(price)) >= AmountToInt32(price.GetAmount());
}

bool AdvertiseAffordanceChecker::IsAffordable(const IProduct& product) {
    // Tests the price first, so the advertising side is not asked about products sold another way.
    return product.Price().PurchaseMethod() == EPurchaseMethod::Advertise && _advertise->IsAvailable() &&
           _advertise->IsReady();
}

bool AffordanceCheckerFacade::IsAffordable(const IProduct& product) {
    // One yes is enough; with no inspectors nothing is affordable.
    for (const auto& inspector : _inspectors)
        if (inspector->IsAffordable(product)) return true;
    return false;
}

// ---------------------------------------------------------------- purchasers

void PurchasersFacade::Purchase(const ProductPtr& product, PurchaseCallback callback) {
    // The order of the list decides when several purchasers could take a product. `callback` is
    // moved only on the path that returns, so it is still whole for the Failure below.
    for (const auto& purchaser : _purchasers)
        if (purchaser->CanBuy(*product)) return purchaser->Buy(product, std::move(callback));
    callback(product->Id(), EPurchaseResult::Failure);
}

void CurrencyPurchaser::Buy(const ProductPtr& product, PurchaseCallback callback) {
    const IPrice& price = product->Price();
    const ItemId& item = PriceItem(price);
    const std::int32_t amount = AmountToInt32(price.GetAmount());
    // Counted again here because the facade can be called without the store's affordance check.
    // Nothing has been taken at this point, and holding exactly the amount is enough.
    if (_inventory->Count(item) < amount) return callback(product->Id(), EPurchaseResult::NotEnoughCurrency);
    // Payment, outcome step, answer: in this order the callback finds the whole purchase done.
    _inventory->Remove(item, amount);
    _outcomeFiller->Finalize(*product);
    callback(product->Id(), EPurchaseResult::Success);
}

void AdvertisePurchaser::Buy(const ProductPtr& product, PurchaseCallback callback) {
    if (!_advertise->IsAvailable() || !_advertise->IsReady()) return callback(product->Id(), EPurchaseResult::Failure);
    // Holds what it needs, not this: the answer comes from a later frame's tick.
    _advertise->Show([product, callback = std::move(callback), inventory = _inventory,
                      filler = _outcomeFiller](Advertising::EShowResult result) {
        // Any other ending leaves the counter untouched.
        if (result != Advertising::EShowResult::Finished) return callback(product->Id(), EPurchaseResult::Failure);
        const IPrice& price = product->Price();
        const ItemId& counter = PriceItem(price);
        AddToStorage(*inventory, counter, 1, "a watched advertisement");
        // Each finished showing adds 1 to the counter. With a price of 3 and a counter at 0, the
        // first two answer NotEnoughCurrency at 1 and 2, and the third reaches 3 and completes the
        // purchase. That result therefore means more to watch, not a lost view.
        if (inventory->Count(counter) < AmountToInt32(price.GetAmount()))
            return callback(product->Id(), EPurchaseResult::NotEnoughCurrency);
        filler->Finalize(*product);
        callback(product->Id(), EPurchaseResult::Success);
    });
}

void FreePurchaser::Buy(const ProductPtr& product, PurchaseCallback callback) {
    // A free price's amount is not looked at, and nothing is taken from the inventory.
    _outcomeFiller->Finalize(*product);
    callback(product->Id(), EPurchaseResult::Success);
}

// ---------------------------------------------------------------- store

bool StoreController::IsAffordable(const ProductId& id) {
    const ProductPtr product = _products->Get(id);
    // An unknown id counts as not affordable and, unlike in Buy, logs nothing.
    return product && _affordance->IsAffordable(*product);
}

void StoreController::Buy(const ProductId& id, PurchaseCallback callback) {
    const ProductPtr product = _products->Get(id);
    if (!product) {
        Platform::Log::Error(fmt::format("Store: no product '{}' to buy", id));
        return callback(id, EPurchaseResult::Failure);
    }
    if (_affordance->IsAffordable(*product)) return _purchasers->Purchase(product, std::move(callback));
    // Stands for every refusal by the checkers, including an advertisement that is not ready, not
    // just a lack of currency.
    callback(product->Id(), EPurchaseResult::NotEnoughCurrency);
}

void StoreController::Buy(const ProductId& id, std::int32_t quantity, PurchaseCallback callback) {
    // Zero and negative quantities buy one.
    if (quantity <= 1) return Buy(id, std::move(callback));
    // Buying 3 of "pack" gives the id "pack.3".
    const ProductId derived = ProductFactory::MultipliedId(id, quantity);
    // A multiplied product is made on the first purchase of that quantity and found again
    // afterwards. Keeping it in the database also lets callbacks look it up by the id they are
    // given.
    if (!_products->Has(derived)) {
        const ProductPtr product = _products->Get(id);
        if (!product) {
            Platform::Log::Error(fmt::format("Store: no product '{}' to buy {} of", id, quantity));
            // Answers with the derived id although no such product was made, so a lookup by the
            // caller finds none.
            return callback(derived, EPurchaseResult::Failure);
        }
        ProductPtr made = _productFactory->Create(*product, quantity);
        // Stored under the product's own id, which must equal `derived` for the lookup in the next
        // Buy to succeed.
        _products->Add(made->Id(), made);
    }
    // The plain purchase checks affordability against the multiplied price: 3 at 200 each need
    // 600.
    Buy(derived, std::move(callback));
}

}  // namespace Tolvar::Trade
