/*
 * Finds records of the trade catalogue by walking its lists from the front and comparing ids. A
 * missing id raises TradeLookupException, except in TryGetBundleOffer, which answers false
 * instead. Offers, queues and rewards come back as references to the records the asset holds,
 * while products and shelves are copied out.
 */
#include "trade/TradeDatabase.hpp"

#include <fmt/format.h>

namespace Tolvar::Trade {

// Built on the first call and kept until the program ends, so callers may hold the reference or
// its address, as the reader's check of required products does.
const ProductId& ProductIdConstants::Premium() {
    static const ProductId id("Product.Premium.Pack");
    return id;
}

const ProductId& ProductIdConstants::PremiumCrystals() {
    static const ProductId id("Product.Premium.Crystals");
    return id;
}

const AdvertiseOffer& TradeDatabaseAsset::GetAdvertiseOffer(const ProductId& id) const {
    for (const auto& offer : AdvertiseOffers)
        if (offer->Id == id) return *offer;
    throw TradeLookupException(fmt::format("AdvertiseOffer with id '{0}' not found.", id));
}

const AdvertiseOfferQueue& TradeDatabaseAsset::GetAdvertiseOfferQueue(const ProductId& id) const {
    for (const auto& queue : AdvertiseOffersQueues)
        if (queue->QueueId == id) return *queue;
    throw TradeLookupException(fmt::format("AdvertiseOfferQueue with id '{0}' not found.", id));
}

const BundleOffer& TradeDatabaseAsset::GetFirstBundleOffer() const {
    if (BundleOffers.empty()) throw TradeLookupException("The trade catalogue holds no bundle offer.");
    return *BundleOffers.front();
}

// On success the pointer leads to the asset's own record and is valid only as long as that record
// is held.
bool TradeDatabaseAsset::TryGetBundleOffer(const OfferId& id, const BundleOffer*& offer) const {
    for (const auto& bundle : BundleOffers)
        if (bundle->Id == id) {
            offer = bundle.get();
            return true;
        }
    offer = nullptr;
    return false;
}

// The copy includes the item list, so a caller can change it without touching the catalogue.
ProductEntry TradeDatabaseAsset::GetProduct(const ProductId& id) const {
    for (const auto& entry : ProductEntries)
        if (entry.Id == id) return entry;
    throw TradeLookupException(fmt::format("Product with id '{0}' not found.", id));
}

ShopShelf TradeDatabaseAsset::GetShopShelf(const OfferId& id) const {
    for (const auto& shelf : ShopShelves)
        if (shelf.Id == id) return shelf;
    // The row's wording: the shop window reports the row that named the shelf.
    throw TradeLookupException(fmt::format("ShopRow with id '{0}' not found.", id));
}

const DailyReward& TradeDatabaseAsset::GetDailyReward(const std::string& id) const {
    for (const auto& reward : DailyRewards)
        if (reward->Id == id) return *reward;
    throw TradeLookupException("DailyReward with id '" + id + "' not found.");
}

}  // namespace Tolvar::Trade
