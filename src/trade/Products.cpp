/*
 * Builds products with their prices and items, either from catalogue entries or by multiplying an
 * existing product. The product factory scales the items itself and leaves the price to the price
 * factory; both narrow their results through the same checked conversion. At start-up the filler
 * runs every catalogue entry through the factory at quantity 1 and adds the result to the product
 * database.
 */
#include "trade/Products.hpp"

#include <limits>
#include <stdexcept>
#include <typeinfo>

#include <fmt/format.h>

#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "platform/core/Errors.hpp"

namespace Tolvar::Trade {

namespace {
// Throws instead of wrapping, so an oversized quantity never turns into a small or negative price.
std::int32_t ToInt32(Amount value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::overflow_error(fmt::format("Value was either too large or too small for an Int32: {}", value));
    return static_cast<std::int32_t>(value);
}

// The operands are converted to Amount before multiplying. 100000 times 30000 is 3000000000, above
// the limit of 2147483647, so it throws.
std::int32_t Multiply(std::int32_t a, std::int32_t b) { return ToInt32(Amount(a) * Amount(b)); }
}  // namespace

std::shared_ptr<const IPrice> PriceFactory::Create(const ProductId&, const PriceEntry& entry,
                                                   std::int32_t quantity) const {
    // Computed before the type is looked at, so an overflowing quantity throws even for a free
    // entry.
    const std::int32_t amount = Multiply(entry.Quantity, quantity);
    switch (entry.Type) {
        case ECurrencyType::Currency:
            return std::make_shared<CurrencyPrice>(entry.Currency, ECurrencyType::Currency, amount);
        case ECurrencyType::Free:
            return std::make_shared<FreePrice>(0);
        case ECurrencyType::Ads:
            throw TweenEditor::NotImplementedException();
    }
    // Reached only when the type holds a number outside the enum's named values.
    throw Platform::ArgumentOutOfRangeException("currencyType", std::to_string(static_cast<std::int32_t>(entry.Type)));
}

std::shared_ptr<const IPrice> PriceFactory::Create(const ProductId&, const IPrice& price, std::int32_t quantity) const {
    // The price's runtime type decides which kind is rebuilt, so a new kind of price needs its own
    // branch here or it ends in the exception below.
    if (const auto* advertise = dynamic_cast<const AdvertisePrice*>(&price))
        return std::make_shared<AdvertisePrice>(advertise->GetItemId(), ToInt32(advertise->GetAmount() * quantity));
    if (const auto* currency = dynamic_cast<const CurrencyPrice*>(&price))
        return std::make_shared<CurrencyPrice>(currency->GetItemId(), currency->CurrencyType(),
                                               ToInt32(currency->GetAmount() * quantity));
    if (dynamic_cast<const FreePrice*>(&price)) return std::make_shared<FreePrice>(0);
    throw Platform::ArgumentOutOfRangeException("price", typeid(price).name());
}

// The quantity becomes part of the id, so "Product.Premium.Crystals" times 3 is
// "Product.Premium.Crystals.3".
ProductId ProductFactory::MultipliedId(const ProductId& id, std::int32_t quantity) {
    return ProductId(fmt::format("{0}.{1}", id, quantity));
}

std::shared_ptr<const IProduct> ProductFactory::Create(const ProductEntry& entry, std::int32_t quantity) const {
    // A single product keeps its catalogue id, the same one the filler adds it under.
    const ProductId id = quantity == 1 ? entry.Id : MultipliedId(entry.Id, quantity);
    auto price = _prices->Create(id, entry.Price, quantity);
    std::vector<ProductRecord> records;
    records.reserve(entry.Items.size());
    for (const ProductRecord& item : entry.Items) records.emplace_back(item.Item, Multiply(item.Quantity, quantity));
    return std::make_shared<Product>(id, std::move(price), Outcome(std::move(records)), quantity);
}

std::shared_ptr<const IProduct> ProductFactory::Create(const IProduct& product, std::int32_t quantity) const {
    if (quantity < 2)
        throw std::invalid_argument(fmt::format("Quantity must be larger than 1! {0} {1}", product.Id(), quantity));
    // Multiplying twice would mislabel the product: a double pack tripled would hold six times the
    // items but record a multiplier of 3.
    if (product.MultipliedBy() >= 2)
        throw std::invalid_argument(
            fmt::format("You can't create new product from other product that already multiplied! {0} {1} {2}",
                        product.Id(), quantity, product.MultipliedBy()));
    const ProductId id = MultipliedId(product.Id(), quantity);
    auto price = _prices->Create(id, product.Price(), quantity);
    std::vector<ProductRecord> records;
    records.reserve(product.GetOutcome().List.size());
    for (const ProductRecord& item : product.GetOutcome().List)
        records.emplace_back(item.Item, Multiply(item.Quantity, quantity));
    return std::make_shared<Product>(id, std::move(price), Outcome(std::move(records)), quantity);
}

ProductDatabaseFiller::ProductDatabaseFiller(const ITradeDatabase& trade, IProductDatabase& products,
                                             const IProductFactory& factory) {
    // An exception from the factory leaves the constructor at once; the products added before it
    // stay in the database.
    for (const ProductEntry& entry : trade.Products()) products.Add(entry.Id, factory.Create(entry, 1));
}

}  // namespace Tolvar::Trade
