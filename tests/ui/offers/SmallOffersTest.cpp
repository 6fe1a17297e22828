// The walk of the "Offer.Ads" queue over a clock the test sets: which entry and offer come next, the
// repeat rules (cooldown, day cycle, maximum), the rotation entries, and the reward quantity.
#include <limits>

#include <gtest/gtest.h>

#include "foundation/localization/LocalizationId.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/Errors.hpp"
#include "trade/OfferFakes.hpp"
#include "ui/offers/SmallOffers.hpp"

namespace {

using namespace Tolvar::Trade;
using Tolvar::Identifier::ItemId;

// Holds the words that the fixture's item ids are made of. A test with a new resource needs its
// word added here.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Resource", "Wood", "Stone", "Iron", "Diamond"};
};

// Needs the items it is given, in the amounts given; counts the questions.
class Needs final : public IPlayerResourceRequiredProvider {
public:
    std::vector<std::pair<ItemId, double>> Items;
    int Questions = 0;
    // Only this method raises Questions; asking for an amount does not. The rotation test relies
    // on that for its exact count.
    bool Accepts(const AdvertiseOffer& offer) override {
        ++Questions;
        for (const auto& [item, amount] : Items)
            if (item == offer.ItemId) return true;
        return false;
    }
    double HowManyResourcePlayerRequired(const AdvertiseOffer& offer) override {
        for (const auto& [item, amount] : Items)
            if (item == offer.ItemId) return amount;
        // For an item that is not listed this is the most negative double. It is not min(), which
        // for a double is the smallest positive normal value.
        return std::numeric_limits<double>::lowest();
    }
};

class PlayerLevel final : public IPlayerLevelProvider {
public:
    // The default lies above the level at which the fixed factor of 1.5 applies, so a percentage
    // offer uses its own factor unless a test lowers this.
    int Value = 5;
    int Level() const override { return Value; }
};

// Filled by position, so a test names only the leading fields it needs and the rest keep their
// defaults. Reordering the fields would silently change what the short forms mean.
struct OfferShape {
    const char* Id;
    ItemId Item;
    EAdsOfferLoopType Loop = EAdsOfferLoopType::None;
    // Zero stands for no maximum, and such an offer repeats without regard to Loop and Cooldown.
    int Maximum = 0;
    // In seconds; two days are written as 2 * 86400.
    int Cooldown = 0;
    ERewardQuantityType Type = ERewardQuantityType::Flat;
    double Quantity = 10.0;
};

class SmallOffersTest : public ::testing::Test {
protected:
    // Appends to the list that the model reads through the shared db, so offers can be added after
    // the model is built. Repeated calls add up, and tests that replace an offer clear the list
    // first.
    void Offer(const OfferShape& shape) {
        auto offer = std::make_shared<AdvertiseOffer>();
        offer->Id = ProductId(shape.Id);
        offer->ItemId = shape.Item;
        offer->Loop = shape.Loop;
        offer->Maximum = shape.Maximum;
        offer->Cooldown = shape.Cooldown;
        offer->Type = shape.Type;
        offer->Quantity = shape.Quantity;
        db->AdvertiseOffers.push_back(offer);
    }
    // One cycle entry: show for duration (pause 10 + index, after a watch 100 + index).
    void Entry(EAdsOfferQueueType type, std::vector<const char*> offers, float duration = 30.0f) {
        AdvertiseOfferQueue::Value entry;
        entry.Duration = duration;
        // The size is read before the entry is pushed, so it equals the new entry's index. The
        // third entry gets 10 + 2 = 12 here and 100 + 2 = 102 below, and no two entries share a
        // value.
        entry.Pause = 10.0f + static_cast<float>(queue->Cycle.size());
        entry.PauseAfterWatch = 100.0f + static_cast<float>(queue->Cycle.size());
        entry.Type = type;
        for (const char* id : offers) entry.Offers.emplace_back(id);
        queue->Cycle.push_back(entry);
    }
    std::string Shown(const SmallOffer& offer) const { return std::string(offer.OfferId.Text()); }

    Words words;
    Tolvar::Identifier::ItemIdFactory items{words};
    ItemId wood = ItemId::Create("Resource", "Wood");
    ItemId stone = ItemId::Create("Resource", "Stone");
    ItemId iron = ItemId::Create("Resource", "Iron");
    ItemId diamond = ItemId::Create("Resource", "Diamond");
    std::shared_ptr<TradeTests::SetTime> time = std::make_shared<TradeTests::SetTime>();
    std::shared_ptr<TradeDatabaseAsset> db = [] {
        auto made = std::make_shared<TradeDatabaseAsset>();
        return made;
    }();
    // The initialiser writes into db, so db has to be declared above it.
    std::shared_ptr<AdvertiseOfferQueue> queue = [this] {
        auto made = std::make_shared<AdvertiseOfferQueue>();
        made->QueueId = ProductId("Offer.Ads");
        db->AdvertiseOffersQueues.push_back(made);
        return made;
    }();
    std::shared_ptr<Needs> upgrades = std::make_shared<Needs>();
    std::shared_ptr<Needs> forge = std::make_shared<Needs>();
    std::shared_ptr<PlayerLevel> level = std::make_shared<PlayerLevel>();
    // The order of the providers counts: upgrades is asked before forge, and the first that
    // accepts an offer also sets a percentage reward.
    SmallOfferModel model{time, db, {upgrades, forge}, level};
};

TEST_F(SmallOffersTest, AnEmptyCycleOrOffersNobodyNeedsGiveAPauseRecord) {
    // -1 means that no entry is current, so the walk begins at entry 0. Here the cycle is still
    // empty and the call must answer without touching an entry.
    SmallOffer pause = model.NextOffer(-1);
    EXPECT_EQ(pause.QueueId, ProductId("Offer.Ads"));
    EXPECT_EQ(pause.State, ESmallOfferState::Pause);
    EXPECT_EQ(pause.Timestamp, time->Now);
    EXPECT_EQ(pause.ShowDuration, 0.0f);
    EXPECT_EQ(pause.Index, 0);

    Offer({"Offer.Wood", wood});
    Entry(EAdsOfferQueueType::Loop, {});
    Entry(EAdsOfferQueueType::Single, {});
    Entry(EAdsOfferQueueType::Single, {"Offer.Wood"});
    EXPECT_EQ(model.NextOffer(-1).State, ESmallOfferState::Pause) << "nobody needs wood";
    // No run exists for an offer that was looked at but not shown.
    EXPECT_EQ(model.Run(ProductId("Offer.Wood")), nullptr);
    // Only the second provider needs wood; one that accepts is enough.
    forge->Items = {{wood, 1}};
    const SmallOffer shown = model.NextOffer(-1);
    EXPECT_EQ(shown.State, ESmallOfferState::Show);
    EXPECT_EQ(shown.Index, 2) << "entries without offers are skipped";
}

TEST_F(SmallOffersTest, TheWalkStartsAfterTheCurrentEntryAndTriesItLast) {
    Offer({"Offer.Wood", wood});
    Offer({"Offer.Stone", stone});
    Offer({"Offer.Iron", iron});
    Entry(EAdsOfferQueueType::Single, {"Offer.Wood"});
    Entry(EAdsOfferQueueType::Single, {"Offer.Stone"});
    Entry(EAdsOfferQueueType::Single, {"Offer.Iron"}, 20.0f);
    upgrades->Items = {{wood, 1}, {stone, 1}, {iron, 1}};
    EXPECT_EQ(model.NextOffer(-1).Index, 0);
    EXPECT_EQ(model.NextOffer(0).Index, 1);
    // The step after 5 is 6, which wraps to 0 in a cycle of three.
    EXPECT_EQ(model.NextOffer(5).Index, 0) << "an index past the cycle wraps";
    const SmallOffer last = model.NextOffer(1);
    EXPECT_EQ(last.Index, 2);
    EXPECT_EQ(Shown(last), "Offer.Iron");
    EXPECT_EQ(last.Reward, iron);
    EXPECT_EQ(last.ShowDuration, 20.0f);
    // The values come from the entry at index 2, which proves that all of them are taken from the
    // entry chosen and not from the current one, index 1.
    EXPECT_EQ(last.PauseDuration, 12.0f);
    EXPECT_EQ(last.PauseAfterWatchDuration, 102.0f);
    EXPECT_FALSE(last.Watched);
    // From entry 1 the walk tries 2, then 0, then 1 itself. Stopping one step earlier would give a
    // pause although stone can be shown.
    upgrades->Items = {{stone, 1}};
    EXPECT_EQ(model.NextOffer(1).Index, 1) << "only the current entry is possible: tried last";
}

TEST_F(SmallOffersTest, ASingleOfferWithUsesLeftWaitsForItsCooldownCountedFromTheWholeSecond) {
    Offer({"Offer.Wood", wood, EAdsOfferLoopType::None, 1, 10});
    Offer({"Offer.Stone", stone});  // no maximum: every time
    Entry(EAdsOfferQueueType::Single, {"Offer.Wood"});
    Entry(EAdsOfferQueueType::Single, {"Offer.Stone"});
    upgrades->Items = {{wood, 1}, {stone, 1}};
    // The fraction matters. The wait is counted from second 100, so it ends at 110; counted from
    // 100.9 it would end at 110.9, and the last check at 110.5 would fail.
    time->Now = 1'780'000'100.9;
    EXPECT_EQ(Shown(model.NextOffer(-1)), "Offer.Wood");
    // The run keeps the exact time, .9 included, so the cut to whole seconds belongs to the
    // cooldown check.
    EXPECT_EQ(model.Run(ProductId("Offer.Wood"))->Timestamp, time->Now);
    // At 110.0 exactly ten seconds have passed and the offer still waits: the time must be later
    // than the end, not equal to it. Starting after entry 1 tries wood first and falls through to
    // stone.
    for (double at : {1'780'000'105.0, 1'780'000'110.0}) {
        time->Now = at;
        EXPECT_EQ(Shown(model.NextOffer(1)), "Offer.Stone") << "at " << at - 1'780'000'000.0;
        EXPECT_EQ(Shown(model.NextOffer(0)), "Offer.Stone");
    }
    time->Now = 1'780'000'110.5;
    EXPECT_EQ(Shown(model.NextOffer(1)), "Offer.Wood");
}

TEST_F(SmallOffersTest, ARotationProbesFromItsFirstOfferAndAsksTheFirstTwiceWhenNoneFits) {
    Offer({"Offer.Wood", wood});
    Offer({"Offer.Stone", stone});
    Entry(EAdsOfferQueueType::Loop, {"Offer.Wood", "Offer.Stone"});
    // Wood, the first offer of the rotation, is not needed, so the probe has to go on to the
    // second.
    upgrades->Items = {{stone, 1}};
    EXPECT_EQ(Shown(model.NextOffer(-1)), "Offer.Stone");
    EXPECT_EQ(Shown(model.NextOffer(0)), "Offer.Stone") << "the rotation's start does not move";
    upgrades->Items.clear();
    // Questions from the two walks above must not count towards the three expected below.
    upgrades->Questions = 0;
    EXPECT_EQ(model.NextOffer(0).State, ESmallOfferState::Pause);
    EXPECT_EQ(upgrades->Questions, 3) << "wood, stone, wood";
}

TEST_F(SmallOffersTest, InARotationTimeOffersComeBackWithTheNewDayAndDayCycleOffersOnlyAfterTheirCooldown) {
    // Both with uses left and a cooldown of two days; a plain offer behind them.
    Offer({"Offer.Time", wood, EAdsOfferLoopType::Time, 3, 2 * 86400});
    Offer({"Offer.Day", stone, EAdsOfferLoopType::DayCycle, 3, 2 * 86400});
    Offer({"Offer.Iron", iron});
    // Index 1 as the current entry makes the walk start at this one, and index 0 makes it start at
    // the next. Each call below thus picks which of the two rotations is tried first.
    Entry(EAdsOfferQueueType::Loop, {"Offer.Time", "Offer.Iron"});
    Entry(EAdsOfferQueueType::Loop, {"Offer.Day", "Offer.Iron"});
    upgrades->Items = {{wood, 1}, {stone, 1}, {iron, 1}};
    time->SetLocal(2026, 7, 10, 12);
    // These two showings record the runs that all later times are measured from.
    EXPECT_EQ(Shown(model.NextOffer(1)), "Offer.Time");
    EXPECT_EQ(Shown(model.NextOffer(0)), "Offer.Day");
    time->SetLocal(2026, 7, 10, 23);
    // Eleven hours later it is still the same game day, so neither offer is back and both
    // rotations fall to iron.
    EXPECT_EQ(Shown(model.NextOffer(1)), "Offer.Iron");
    EXPECT_EQ(Shown(model.NextOffer(0)), "Offer.Iron");
    time->SetLocal(2026, 7, 11, 7);  // the game day begins at 6:00
    // Only 19 hours have passed of a two-day cooldown, yet the time offer returns because a new
    // game day has begun. The day cycle offer below still waits.
    EXPECT_EQ(Shown(model.NextOffer(1)), "Offer.Time");
    EXPECT_EQ(Shown(model.NextOffer(0)), "Offer.Iron");
    // 48 hours and one minute after the first showing, just past the cooldown.
    time->SetLocal(2026, 7, 12, 12, 1);
    EXPECT_EQ(Shown(model.NextOffer(0)), "Offer.Day");
}

TEST_F(SmallOffersTest, AnOfferWithoutAMaximumRepeatsWhateverItsLoopAndCooldown) {
    for (auto loop : {EAdsOfferLoopType::None, EAdsOfferLoopType::Time, EAdsOfferLoopType::DayCycle}) {
        // Both helpers append, so without clearing, an offer with the previous loop type would
        // remain under the same id.
        db->AdvertiseOffers.clear();
        queue->Cycle.clear();
        Offer({"Offer.Wood", wood, loop, 0, 100000});
        Entry(EAdsOfferQueueType::Single, {"Offer.Wood"});
        Entry(EAdsOfferQueueType::Loop, {"Offer.Wood"});
        upgrades->Items = {{wood, 1}};
        // i % 2 - 1 gives -1, 0, -1, so the single entry, the rotation and the single entry are
        // tried in turn. The clock stands still, so a cooldown of 100000 would block the second
        // showing if it applied.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(model.NextOffer(i % 2 - 1)), "Offer.Wood");
    }
}

TEST_F(SmallOffersTest, APercentageRewardIsAShareOfTheFirstAcceptingProvidersNeedNeverBelowFifty) {
    struct Case {
        double Required;
        int Level;
        double Factor;
        double Quantity;
    };
    // The last two rows differ only in the offer's factor: 300 * 1.5 = 450 both times, so 9.0 is
    // ignored below level 4.
    const Case cases[] = {
        {120, 5, 0.4, 50},   // 48 raised to 50
        {300, 5, 0.4, 120},  //
        {301, 4, 0.4, 120},  // 120.4, cut to whole
        {300, 3, 0.4, 450},  // below level 4 the factor is 1.5
        {300, 3, 9.0, 450},
    };
    // Stays in place for all cases, because the entry refers to the offer by id and finds the new
    // one put under it in each round.
    Entry(EAdsOfferQueueType::Single, {"Offer.Wood"});
    for (const Case& c : cases) {
        db->AdvertiseOffers.clear();
        Offer({"Offer.Wood", wood, EAdsOfferLoopType::None, 0, 0, ERewardQuantityType::Percentage, c.Factor});
        // Left empty so that forge, the second provider, is the one whose need is used.
        upgrades->Items.clear();
        forge->Items = {{wood, c.Required}};
        level->Value = c.Level;
        EXPECT_EQ(model.NextOffer(-1).Quantity, c.Quantity) << c.Required << " at level " << c.Level;
    }
    // The level is still 3 from the last case, so the result is 1000 * 1.5 = 1500. Had forge
    // answered with its 300, it would be 450.
    upgrades->Items = {{wood, 1000}};  // the first in the list answers
    EXPECT_EQ(model.NextOffer(-1).Quantity, 1500);
}

TEST_F(SmallOffersTest, AnUnknownKindOfEntryOrOfferFailsAndLeavesTheRunsAlone) {
    upgrades->Items = {{wood, 1}};
    // The cast gives a value outside the ones the tests use for the loop kind. It is reached only
    // by the second check, since the first already fails on the kind of entry.
    Offer({"Offer.Wood", wood, static_cast<EAdsOfferLoopType>(7)});
    Entry(static_cast<EAdsOfferQueueType>(9), {"Offer.Wood"});
    EXPECT_THROW(model.NextOffer(-1), Platform::ArgumentOutOfRangeException);
    queue->Cycle.clear();
    // A valid rotation, so the walk now gets as far as the offer's own loop kind.
    Entry(EAdsOfferQueueType::Loop, {"Offer.Wood"});
    EXPECT_THROW(model.NextOffer(-1), Platform::ArgumentOutOfRangeException);
    db->AdvertiseOffers.clear();
    // Loop kind and entry are valid here, which leaves the reward type as the cause of the
    // failure.
    Offer({"Offer.Wood", wood, EAdsOfferLoopType::None, 0, 0, static_cast<ERewardQuantityType>(5)});
    EXPECT_THROW(model.NextOffer(-1), Platform::ArgumentOutOfRangeException);
    // After three failed calls there is still no run, so an offer is not recorded as shown until
    // its reward has been worked out.
    EXPECT_EQ(model.Run(ProductId("Offer.Wood")), nullptr);
    // An id missing from the catalogue is reported by a different exception than an unknown kind,
    // and it does not turn into a pause.
    queue->Cycle[0].Offers = {ProductId("Offer.Missing")};
    EXPECT_THROW(model.NextOffer(-1), TradeLookupException);
}

}  // namespace
