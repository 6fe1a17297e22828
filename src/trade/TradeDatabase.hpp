#pragma once
// The authored trade catalogue: the products with their prices and items, the small rewarded offers and
// their queues, the time-limited bundle offers, the shop's shelves and rows and the daily-reward
// calendars. Read once at start (TradeDatabaseReader.hpp) and never changed afterwards; every lookup is a
// scan in authored order where the first record with the id wins.

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/identifier/IconId.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "trade/TradeIds.hpp"

namespace Tolvar::Trade {

using Identifier::IconId;
using Identifier::ItemId;
using Identifier::LocalizationId;

enum class ECurrencyType : std::int32_t { Ads = 1, Currency = 2, Free = 3 };
enum class ERewardQuantityType : std::int32_t { Flat = 0, Percentage = 1 };
enum class EAdsOfferLoopType : std::int32_t { None = 0, Time = 1, DayCycle = 2 };
enum class EAdsOfferQueueType : std::int32_t { Single = 0, Loop = 1 };
enum class EOfferFlag : std::int32_t { None = 0, Sale = 1 };
enum class EShopRowType : std::int32_t { Header = 0, OfferBundle = 1, Row = 2, PremiumBundle = 3 };

// One item a product gives.
struct ProductRecord {
    ItemId Item{};
    std::int32_t Quantity = 0;

    ProductRecord() = default;
    ProductRecord(ItemId item, std::int32_t quantity) : Item(item), Quantity(quantity) {}
};

// The authored price: Quantity of the Currency item, nothing (Free) or watched advertisements (Ads).
struct PriceEntry {
    ItemId Currency{};
    ECurrencyType Type = ECurrencyType::Currency;
    std::int32_t Quantity = 0;
};

struct ProductEntry {
    ProductId Id;
    PriceEntry Price;
    std::vector<ProductRecord> Items;
};

struct AdvertiseOffer {
    ProductId Id;
    Identifier::LocalizationId LocalizationId{};
    std::string Prefab;
    ERewardQuantityType Type = ERewardQuantityType::Flat;
    Identifier::ItemId ItemId{};
    double Quantity = 0.0;
    EAdsOfferLoopType Loop = EAdsOfferLoopType::None;
    std::int32_t Maximum = 0;
    std::int32_t Cooldown = 0;
    std::int32_t SkipCooldown = 0;
};

struct AdvertiseOfferQueue {
    struct Value {
        float Duration = 0.0f;
        float Pause = 0.0f;
        float PauseAfterWatch = 0.0f;
        EAdsOfferQueueType Type = EAdsOfferQueueType::Single;
        std::vector<ProductId> Offers;
    };

    ProductId QueueId;
    std::vector<Value> Cycle;
};

struct BundleOffer {
    OfferId Id;
    EOfferFlag Flag = EOfferFlag::None;
    IconId Icon{};
    LocalizationId Name{};
    LocalizationId Description{};
    LocalizationId NotificationHeader{};
    LocalizationId NotificationBody{};
    float Duration = 0.0f;
    bool TimeLimited = false;
    ProductId Product;
    ProductId PriceWithOutDiscount;  // may be blank
    double Discount = 0.0;
    OfferId Next;
};

struct ShopShelfRecord {
    IconId Icon{};
    Identifier::LocalizationId LocalizationId{};
    EOfferFlag Flag = EOfferFlag::None;
    ProductId Product;
    ProductId PriceWithOutDiscount;  // may be blank
    double Discount = 0.0;
};

struct ShopShelf {
    OfferId Id;
    std::vector<ShopShelfRecord> Entries;
};

struct ShopRow {
    // A Row names its shelf, the two bundle kinds their bundle offer.
    OfferId Id;
    EShopRowType Type = EShopRowType::Header;
    LocalizationId Header{};
};

struct DailyReward {
    struct Day {
        Identifier::IconId IconId{};
        Identifier::ItemId ItemId{};
        double Quantity = 0.0;
    };

    std::string Id;
    float ExtraTime = 0.0f;
    std::vector<Day> Days;
};

class ITradeDatabase {
public:
    virtual ~ITradeDatabase() = default;
    virtual const AdvertiseOffer& GetAdvertiseOffer(const ProductId& id) const = 0;
    virtual const AdvertiseOfferQueue& GetAdvertiseOfferQueue(const ProductId& id) const = 0;
    virtual const BundleOffer& GetFirstBundleOffer() const = 0;
    // Null when no bundle has the id.
    virtual bool TryGetBundleOffer(const OfferId& id, const BundleOffer*& offer) const = 0;
    virtual ProductEntry GetProduct(const ProductId& id) const = 0;
    virtual ShopShelf GetShopShelf(const OfferId& id) const = 0;
    virtual std::span<const ShopRow> ShopRows() const = 0;
    virtual std::span<const ProductEntry> Products() const = 0;
    virtual const DailyReward& GetDailyReward(const std::string& id) const = 0;
    // The daily-reward calendars in authored order; the first starts a new game.
    virtual std::span<const std::shared_ptr<const DailyReward>> DailyRewardSets() const = 0;
};

// A lookup of a missing id.
class TradeLookupException : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class TradeDatabaseAsset final : public ITradeDatabase {
public:
    // The spreadsheet asset's name and version.
    std::string DatabaseName;
    std::string Version;

    std::vector<ProductEntry> ProductEntries;
    std::vector<std::shared_ptr<const AdvertiseOffer>> AdvertiseOffers;
    std::vector<std::shared_ptr<const AdvertiseOfferQueue>> AdvertiseOffersQueues;
    std::vector<std::shared_ptr<const BundleOffer>> BundleOffers;
    std::vector<ShopShelf> ShopShelves;
    std::vector<ShopRow> ShopRowsArray;
    std::vector<std::shared_ptr<const DailyReward>> DailyRewards;

    const AdvertiseOffer& GetAdvertiseOffer(const ProductId& id) const override;
    const AdvertiseOfferQueue& GetAdvertiseOfferQueue(const ProductId& id) const override;
    // A catalogue without bundle offers fails with a clear error (the shipped one holds four).
    const BundleOffer& GetFirstBundleOffer() const override;
    bool TryGetBundleOffer(const OfferId& id, const BundleOffer*& offer) const override;
    ProductEntry GetProduct(const ProductId& id) const override;
    ShopShelf GetShopShelf(const OfferId& id) const override;
    std::span<const ShopRow> ShopRows() const override { return ShopRowsArray; }
    std::span<const ProductEntry> Products() const override { return ProductEntries; }
    const DailyReward& GetDailyReward(const std::string& id) const override;
    std::span<const std::shared_ptr<const DailyReward>> DailyRewardSets() const override { return DailyRewards; }
};

}  // namespace Tolvar::Trade
