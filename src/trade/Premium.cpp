/*
 * Stores the premium state as statistics counters and carries out the purchase of the premium
 * pack. The yes-or-no states ask only whether a counter is present, while the offer's count goes
 * through ShowRule. The purchase handler switches premium on first and then uses the received
 * marker to give the gift once.
 */
#include "trade/Premium.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "foundation/statistics/StatisticsIdConstants.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "platform/core/Log.hpp"

namespace Tolvar::Trade {

using Statistics::StatisticsIdConstants;

namespace {
// A counter's total as a whole count, clamped to the 32-bit range.
int ToCount(double total) {
    // The negation sends NaN to the minimum as well. ShowRule refuses both ends of the range: the
    // minimum leaves remainder -2, and the maximum is far above 16.
    if (!(total > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (total >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(total);
}
}  // namespace

bool StatisticsPremiumStorage::GetPremiumState() { return _statistics->Has(StatisticsIdConstants::PremiumPurchased()); }

bool StatisticsPremiumStorage::CanShowPremiumOffer() {
    return ShowRule(ToCount(_statistics->Get(StatisticsIdConstants::PremiumShowCount()).Total));
}

bool StatisticsPremiumStorage::OneTimeProductsReceived() {
    return _statistics->Has(StatisticsIdConstants::PremiumOneTimeProductsReceived());
}

void StatisticsPremiumStorage::EnablePremium() { _statistics->Increment(StatisticsIdConstants::PremiumPurchased(), 1); }

bool StatisticsPremiumStorage::IncrementTryShow() {
    // Counts first and tests the new total: from zero, the first call sees 1 and answers yes, the
    // second sees 2 and answers no.
    const auto entry =
        Statistics::StatisticsExtensions::IncrementAndGet(*_statistics, StatisticsIdConstants::PremiumShowCount());
    return ShowRule(ToCount(entry.Total));
}

void StatisticsPremiumStorage::OnPremiumProductsReceived() {
    _statistics->Increment(StatisticsIdConstants::PremiumOneTimeProductsReceived(), 1);
}

void PremiumPurchaseHandler::OnPremiumPurchase(const IProduct& product) {
    if (!(product.Id() == ProductIdConstants::Premium())) return;
    // Done before the gift checks, so a repeated purchase or a missing gift still leaves premium
    // on.
    _premium->EnablePremium();
    if (_premium->OneTimeProductsReceived()) return;
    const auto gift = _product->Get(ProductIdConstants::PremiumCrystals());
    if (!gift) {
        // Not marked as given, so a catalogue that gains the product gives it at the next purchase.
        Platform::Log::Error(fmt::format("Premium: the product '{}' of the one-time gift is missing",
                                         ProductIdConstants::PremiumCrystals()));
        return;
    }
    // Whatever does not fit is only logged; the gift still counts as received afterwards.
    for (const ProductRecord& record : gift->GetOutcome().List)
        if (const std::int32_t left = _inventory->Add(record.Item, record.Quantity); left > 0)
            Platform::Log::Warning(
                fmt::format("Premium: {} of {} did not fit the base storage", left, record.Item.ToString()));
    _premium->OnPremiumProductsReceived();
}

}  // namespace Tolvar::Trade
