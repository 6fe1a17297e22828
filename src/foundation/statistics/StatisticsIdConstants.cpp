/*
 * Keeps sixteen ids in one process-wide slot and hands out references into it. The accessors go
 * through At, which builds the whole set when the slot is empty or the factory's generation has
 * changed, while Rebuild replaces the set without that check. The numbers passed to At are
 * positions in the list inside Build, so the list and the accessors must change together.
 */
#include "foundation/statistics/StatisticsIdConstants.hpp"

#include <array>
#include <optional>

namespace Tolvar::Statistics {
namespace {

struct Constants {
    std::array<StatisticsId, 16> Ids;
    // Generation of the factory the ids were built from; it is what lets At notice a stale set.
    std::uint64_t Generation = 0;
};

// A function-local static is constructed on the first call, so the slot is usable even while other
// static objects are still being initialised. It starts empty.
std::optional<Constants>& Stored() {
    static std::optional<Constants> constants;
    return constants;
}

Constants Build() {
    StatisticsId::Factory::Require();
    // Read before the ids are created: if the generation moved during the build, the older stamp
    // would make the next At build again.
    const std::uint64_t generation = StatisticsId::Factory::InstanceGeneration();
    return Constants{{
                         StatisticsId::Create("Crystal", "Balance"),
                         StatisticsId::Create("Diamond", "Balance"),
                         StatisticsId::Create("All", "Crystal", "Buy"),
                         StatisticsId::Create("All", "Diamond", "Buy"),
                         StatisticsId::Create("Shop", "Crystal", "Spent"),
                         StatisticsId::Create("Offer", "Crystal", "Spent"),
                         StatisticsId::Create("All", "Crystal", "Spent"),
                         StatisticsId::Create("All", "Diamond", "Spent"),
                         StatisticsId::Create("All", "Free", "Crystal"),
                         StatisticsId::Create("All", "Free", "Diamond"),
                         StatisticsId::Create("Craft", "Boost", "Spent"),
                         StatisticsId::Create("Craft", "Diamond", "Spent"),
                         StatisticsId::Create("Player", "Death"),
                         StatisticsId::Create("Premium", "Purchased"),
                         StatisticsId::Create("Premium", "Show", "Count"),
                         StatisticsId::Create("Premium", "One", "Time", "Products", "Received"),
                     },
                     generation};
}

// The index is not checked and must be below 16. A later build assigns into the same array, so a
// reference kept by a caller stays valid but then reads the new id.
const StatisticsId& At(std::size_t index) {
    auto& stored = Stored();
    // A constant built from an earlier factory's list would name other words.
    if (!stored || stored->Generation != StatisticsId::Factory::InstanceGeneration()) stored = Build();
    return stored->Ids[index];
}

}  // namespace

const StatisticsId& StatisticsIdConstants::CrystalBalance() { return At(0); }
const StatisticsId& StatisticsIdConstants::DiamondBalance() { return At(1); }
const StatisticsId& StatisticsIdConstants::AllCrystalBuy() { return At(2); }
const StatisticsId& StatisticsIdConstants::AllDiamondBuy() { return At(3); }
const StatisticsId& StatisticsIdConstants::ShopCrystalSpent() { return At(4); }
const StatisticsId& StatisticsIdConstants::OfferCrystalSpent() { return At(5); }
const StatisticsId& StatisticsIdConstants::AllCrystalSpent() { return At(6); }
const StatisticsId& StatisticsIdConstants::AllDiamondSpent() { return At(7); }
const StatisticsId& StatisticsIdConstants::AllFreeCrystal() { return At(8); }
const StatisticsId& StatisticsIdConstants::AllFreeDiamond() { return At(9); }
const StatisticsId& StatisticsIdConstants::CraftBoostSpent() { return At(10); }
const StatisticsId& StatisticsIdConstants::CraftDiamondSpent() { return At(11); }
const StatisticsId& StatisticsIdConstants::PlayerDeath() { return At(12); }
const StatisticsId& StatisticsIdConstants::PremiumPurchased() { return At(13); }
const StatisticsId& StatisticsIdConstants::PremiumShowCount() { return At(14); }
const StatisticsId& StatisticsIdConstants::PremiumOneTimeProductsReceived() { return At(15); }

void StatisticsIdConstants::Rebuild() { Stored() = Build(); }

}  // namespace Tolvar::Statistics
