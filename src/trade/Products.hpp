#pragma once
// Products as the purchase path buys them: an id, a price that knows its purchase method and the items
// the product gives; the factories that build them from catalogue entries or for a bought quantity, and
// the product database the catalogue fills when the project scope is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/database/ADatabase.hpp"
#include "platform/di/EntryPoints.hpp"
#include "trade/TradeDatabase.hpp"

namespace Tolvar::Trade {

enum class EPurchaseMethod : std::int32_t { Currency = 0, Advertise = 1, Free = 3 };

// Amounts are whole numbers made from 32-bit integers; 64 bits keep every product of two of them exact.
using Amount = std::int64_t;

class IPrice {
public:
    virtual ~IPrice() = default;
    virtual EPurchaseMethod PurchaseMethod() const = 0;
    virtual Amount GetAmount() const = 0;
    // Plain decimal digits, whatever the device's locale.
    std::string Text() const { return std::to_string(GetAmount()); }
};

class CurrencyPrice final : public IPrice {
public:
    CurrencyPrice(ItemId itemId, ECurrencyType currencyType, std::int32_t amount)
        : _itemId(itemId), _currencyType(currencyType), _amount(amount) {}
    EPurchaseMethod PurchaseMethod() const override { return EPurchaseMethod::Currency; }
    Amount GetAmount() const override { return _amount; }
    const ItemId& GetItemId() const { return _itemId; }
    ECurrencyType CurrencyType() const { return _currencyType; }

private:
    ItemId _itemId;
    ECurrencyType _currencyType;
    Amount _amount;
};

// The item counts watched advertisements; the amount is how many must be watched.
class AdvertisePrice final : public IPrice {
public:
    AdvertisePrice(ItemId itemId, std::int32_t amount) : _itemId(itemId), _amount(amount) {}
    EPurchaseMethod PurchaseMethod() const override { return EPurchaseMethod::Advertise; }
    Amount GetAmount() const override { return _amount; }
    const ItemId& GetItemId() const { return _itemId; }

private:
    ItemId _itemId;
    Amount _amount;
};

class FreePrice final : public IPrice {
public:
    explicit FreePrice(std::int32_t amount) : _amount(amount) {}
    EPurchaseMethod PurchaseMethod() const override { return EPurchaseMethod::Free; }
    Amount GetAmount() const override { return _amount; }

private:
    Amount _amount;
};

struct Outcome {
    std::vector<ProductRecord> List;

    explicit Outcome(std::vector<ProductRecord> list) : List(std::move(list)) {}
    explicit Outcome(ProductRecord record) : List{record} {}
};

class IProduct {
public:
    virtual ~IProduct() = default;
    virtual const ProductId& Id() const = 0;
    virtual const IPrice& Price() const = 0;
    virtual const Trade::Outcome& GetOutcome() const = 0;
    // 1 for a catalogue product, the bought quantity for a derived one.
    virtual std::int32_t MultipliedBy() const = 0;
};

class Product final : public IProduct {
public:
    Product(ProductId id, std::shared_ptr<const IPrice> price, Trade::Outcome outcome, std::int32_t multipliedBy)
        : _id(std::move(id)), _price(std::move(price)), _outcome(std::move(outcome)), _multipliedBy(multipliedBy) {}
    const ProductId& Id() const override { return _id; }
    const IPrice& Price() const override { return *_price; }
    const std::shared_ptr<const IPrice>& SharedPrice() const { return _price; }
    const Trade::Outcome& GetOutcome() const override { return _outcome; }
    std::int32_t MultipliedBy() const override { return _multipliedBy; }

private:
    ProductId _id;
    std::shared_ptr<const IPrice> _price;
    Trade::Outcome _outcome;
    std::int32_t _multipliedBy;
};

// Nothing in the game makes one; kept beside the prices it pairs with.
struct Currency {
    Identifier::ItemId ItemId{};
    std::int32_t Quantity = 0;
};

using IProductDatabase = Database::IDatabase<ProductId, std::shared_ptr<const IProduct>>;

class ProductDatabase final : public Database::ADatabase<ProductId, std::shared_ptr<const IProduct>> {};

class IPriceFactory {
public:
    virtual ~IPriceFactory() = default;
    // The catalogue price bought `quantity` times (the id plays no part).
    virtual std::shared_ptr<const IPrice> Create(const ProductId& id, const PriceEntry& entry,
                                                 std::int32_t quantity) const = 0;
    // The same kind of price, `quantity` times the given one.
    virtual std::shared_ptr<const IPrice> Create(const ProductId& id, const IPrice& price,
                                                 std::int32_t quantity) const = 0;
};

class PriceFactory final : public IPriceFactory {
public:
    std::shared_ptr<const IPrice> Create(const ProductId& id, const PriceEntry& entry,
                                         std::int32_t quantity) const override;
    std::shared_ptr<const IPrice> Create(const ProductId& id, const IPrice& price,
                                         std::int32_t quantity) const override;
};

class IProductFactory {
public:
    virtual ~IProductFactory() = default;
    virtual std::shared_ptr<const IProduct> Create(const ProductEntry& entry, std::int32_t quantity) const = 0;
    // A product for a bought quantity (2 or more) of a catalogue product.
    virtual std::shared_ptr<const IProduct> Create(const IProduct& product, std::int32_t quantity) const = 0;
};

class ProductFactory final : public IProductFactory {
public:
    explicit ProductFactory(std::shared_ptr<const IPriceFactory> prices) : _prices(std::move(prices)) {}
    std::shared_ptr<const IProduct> Create(const ProductEntry& entry, std::int32_t quantity) const override;
    std::shared_ptr<const IProduct> Create(const IProduct& product, std::int32_t quantity) const override;

    // "{0}.{1}": the id of `quantity` times the product.
    static ProductId MultipliedId(const ProductId& id, std::int32_t quantity);

private:
    std::shared_ptr<const IPriceFactory> _prices;
};

// Fills the product database with one product per catalogue entry as it is constructed.
class ProductDatabaseFiller final : public Platform::Di::IInitializable {
public:
    ProductDatabaseFiller(const ITradeDatabase& trade, IProductDatabase& products, const IProductFactory& factory);
    void Initialize() override {}
};

class IProductPurchasedListener {
public:
    virtual ~IProductPurchasedListener() = default;
    virtual void OnProductPurchased(const ProductId& id) = 0;
};

class IProductPurchasedHandler {
public:
    virtual ~IProductPurchasedHandler() = default;
    virtual void Raise(const ProductId& id) = 0;
};

class ProductPurchasedHandler final : public IProductPurchasedHandler {
public:
    explicit ProductPurchasedHandler(std::vector<std::shared_ptr<IProductPurchasedListener>> listeners)
        : _listeners(std::move(listeners)) {}
    void Raise(const ProductId& id) override {
        for (const auto& listener : _listeners) listener->OnProductPurchased(id);
    }

private:
    std::vector<std::shared_ptr<IProductPurchasedListener>> _listeners;
};

}  // namespace Tolvar::Trade
