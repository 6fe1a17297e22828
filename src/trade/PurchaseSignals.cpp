/*
 * Each layer here wraps the caller's callback before passing the purchase on, so its own work runs
 * between the store's answer and the caller's. The wrappers hold shared pointers rather than
 * `this`, because an advertisement purchase answers in a later frame, when the purchaser may be
 * gone.
 */
#include "trade/PurchaseSignals.hpp"

namespace Tolvar::Trade {

void SignalPurchasersProxyFacade::Purchase(const ProductPtr& product, PurchaseCallback callback) {
    // Sent before any purchaser is tried, so a listener hears it for purchases that then fail too.
    _onPurchaseEventHandler->OnBeforePurchase(product->Id());
    _facade->Purchase(product, [events = _onPurchaseEventHandler, callback = std::move(callback)](
                                   const ProductId& id, EPurchaseResult result) {
        // Listeners run before the caller's callback, which is called untested and so must not be
        // empty.
        events->OnPurchase(id, result);
        callback(id, result);
    });
}

namespace {
void OpenShopWhenShort(IShopOpener* opener, const ProductPtr& product, EPurchaseResult result) {
    // The store also answers NotEnoughCurrency for an advertisement price still short of views, so
    // the price's method is tested as well; coins would not help there.
    if (opener && product && result == EPurchaseResult::NotEnoughCurrency &&
        product->Price().PurchaseMethod() == EPurchaseMethod::Currency)
        opener->Open(nullptr, EProductCategory::Coins);
}
}  // namespace

PurchaseCallback ProductPurchaser::Answer(PurchaseResultEvent onResult) {
    return [opener = _shopOpener, products = _products, onResult = std::move(onResult)](const ProductId& id,
                                                                                        EPurchaseResult result) {
        // The id is the one the store answered with: after buying 3 of "pack" it is "pack.3", and
        // the product is the multiplied one. An id the database lacks gives null, which `onResult`
        // receives as it is.
        const ProductPtr product = products->Get(id);
        OpenShopWhenShort(opener.get(), product, result);
        if (onResult) onResult(product, result);
    };
}

void ProductPurchaser::Buy(const ProductId& id, PurchaseResultEvent onResult) {
    _store->Buy(id, Answer(std::move(onResult)));
}

void ProductPurchaser::Buy(const ProductId& id, std::int32_t count, PurchaseResultEvent onResult) {
    _store->Buy(id, count, Answer(std::move(onResult)));
}

PurchaseCallback ProductPurchaserWithRemoveItems::Answer(PurchaseResultEvent onResult, RemoveItemEvent onRemove) {
    return [opener = _shopOpener, products = _products, inventory = _inventory, onResult = std::move(onResult),
            onRemove = std::move(onRemove)](const ProductId& id, EPurchaseResult result) {
        const ProductPtr product = products->Get(id);
        // Removal waits for Success and precedes `onResult`, so the caller's result event already
        // sees the inventory without these items.
        if (result == EPurchaseResult::Success && product)
            for (const ProductRecord& record : product->GetOutcome().List) {
                inventory->Remove(record.Item, record.Quantity);
                if (onRemove) onRemove(record.Item, record.Quantity);
            }
        OpenShopWhenShort(opener.get(), product, result);
        if (onResult) onResult(product, result);
    };
}

void ProductPurchaserWithRemoveItems::Buy(const ProductId& id, PurchaseResultEvent onResult, RemoveItemEvent onRemove) {
    _store->Buy(id, Answer(std::move(onResult), std::move(onRemove)));
}

void ProductPurchaserWithRemoveItems::Buy(const ProductId& id, std::int32_t count, PurchaseResultEvent onResult,
                                          RemoveItemEvent onRemove) {
    _store->Buy(id, count, Answer(std::move(onResult), std::move(onRemove)));
}

}  // namespace Tolvar::Trade
