// The well-known counters. Built on first use (all sixteen at once, in this order) through the
// StatisticsId factory, so missing words are appended in a fixed order.
#pragma once

#include "foundation/statistics/StatisticsId.hpp"

namespace Tolvar::Statistics {

using Identifier::StatisticsId;

struct StatisticsIdConstants {
    static const StatisticsId& CrystalBalance();
    static const StatisticsId& DiamondBalance();
    static const StatisticsId& AllCrystalBuy();
    static const StatisticsId& AllDiamondBuy();
    static const StatisticsId& ShopCrystalSpent();
    static const StatisticsId& OfferCrystalSpent();
    static const StatisticsId& AllCrystalSpent();
    static const StatisticsId& AllDiamondSpent();
    static const StatisticsId& AllFreeCrystal();
    static const StatisticsId& AllFreeDiamond();
    static const StatisticsId& CraftBoostSpent();
    static const StatisticsId& CraftDiamondSpent();
    static const StatisticsId& PlayerDeath();
    static const StatisticsId& PremiumPurchased();
    static const StatisticsId& PremiumShowCount();
    static const StatisticsId& PremiumOneTimeProductsReceived();
    // Builds the constants again from the current factory (a new factory, a new word list).
    static void Rebuild();
};

}  // namespace Tolvar::Statistics
