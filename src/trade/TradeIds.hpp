#pragma once
// Text identifiers of the trade library: products, offers (bundles, shop shelves and rows) and product
// aliases. Each wraps one text that may be null; equality is ordinal text equality, a null and an
// empty text differ. An id whose text is null is never used as a key.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace Tolvar::Trade {

template <class Tag>
class TextId {
public:
    TextId() = default;  // the null text
    explicit TextId(std::string value) : _value(std::move(value)) {}
    explicit TextId(const char* value) : _value(value ? std::optional<std::string>(value) : std::nullopt) {}
    explicit TextId(std::optional<std::string> value) : _value(std::move(value)) {}

    // The stored text, null included.
    const std::optional<std::string>& Value() const { return _value; }
    bool HasText() const { return _value.has_value(); }
    // The text, with the empty text for a null one (what a text format writes for it).
    std::string_view Text() const { return _value ? std::string_view(*_value) : std::string_view(); }
    operator std::string_view() const { return Text(); }

    friend bool operator==(const TextId&, const TextId&) = default;

private:
    std::optional<std::string> _value;
};

struct ProductIdTag {};
struct OfferIdTag {};
struct ProductAliasIdTag {};

class ProductId : public TextId<ProductIdTag> {
public:
    using TextId::TextId;
    static ProductId None() { return ProductId(std::string()); }
    // Null or empty: a catalogue reference left blank.
    bool IsNull() const { return Text().empty(); }
    // The text as stored: a null text stays null.
    const std::optional<std::string>& ToString() const { return Value(); }
};

class OfferId : public TextId<OfferIdTag> {
public:
    using TextId::TextId;
    static OfferId None() { return OfferId(std::string()); }
    const std::optional<std::string>& ToString() const { return Value(); }
};

// Named like the others; nothing in the game uses it.
class ProductAliasId : public TextId<ProductAliasIdTag> {
public:
    using TextId::TextId;
    // The empty text for a null text.
    std::string ToString() const { return std::string(Text()); }
};

struct ProductIdConstants {
    static const ProductId& Premium();          // "Product.Premium.Pack"
    static const ProductId& PremiumCrystals();  // "Product.Premium.Crystals"
};

}  // namespace Tolvar::Trade

template <class Tag>
struct std::hash<Tolvar::Trade::TextId<Tag>> {
    std::size_t operator()(const Tolvar::Trade::TextId<Tag>& id) const noexcept {
        return std::hash<std::string_view>()(id.Text());
    }
};
template <>
struct std::hash<Tolvar::Trade::ProductId> : std::hash<Tolvar::Trade::TextId<Tolvar::Trade::ProductIdTag>> {};
template <>
struct std::hash<Tolvar::Trade::OfferId> : std::hash<Tolvar::Trade::TextId<Tolvar::Trade::OfferIdTag>> {};

template <class T>
requires std::is_base_of_v<Tolvar::Trade::TextId<Tolvar::Trade::ProductIdTag>, T> ||
    std::is_base_of_v<Tolvar::Trade::TextId<Tolvar::Trade::OfferIdTag>, T> ||
    std::is_base_of_v<Tolvar::Trade::TextId<Tolvar::Trade::ProductAliasIdTag>, T>
struct fmt::formatter<T> : fmt::formatter<std::string_view> {
    auto format(const T& id, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(id.Text(), context);
    }
};
