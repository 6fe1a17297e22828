// The bundle-offer chain over a clock the test sets: the time left, the start of a new game and of a
// loaded one, timing out and buying along the chain, and when the expiry reminder is scheduled.
#include <limits>

#include <gtest/gtest.h>

#include "trade/BundleOffers.hpp"
#include "trade/OfferFakes.hpp"

namespace TradeTests {
namespace {

using Platform::DateTime;
using Platform::DateTimeKind;
using Tolvar::Trade::BundleOfferProcessor;
using Tolvar::Trade::OfferId;

// A saved game reduced to the two values Load() is given. Current() returns a reference into this
// object, so it must stay alive during the call.
class Saved final : public Tolvar::Trade::IBundleOfferSave {
public:
    Saved(const char* id, double timestamp) : _id(id), _timestamp(timestamp) {}
    const OfferId& Current() const override { return _id; }
    double Timestamp() const override { return _timestamp; }

private:
    OfferId _id;
    double _timestamp;
};

constexpr float Day = 86400.0f;

class BundleOffersTest : public ::testing::Test {
protected:
    // The processor is built from the three members above it, so they must stay declared before
    // it. The chain runs A for three days, B for 100 s and C for one day, where it ends.
    std::shared_ptr<SetTime> time = std::make_shared<SetTime>();
    std::shared_ptr<RecordedNotifications> notifications = std::make_shared<RecordedNotifications>();
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> db =
        BundleCatalogue({{"Offer.A", 3 * Day, "Offer.B"}, {"Offer.B", 100.0f, "Offer.C"}, {"Offer.C", Day, ""}});
    BundleOfferProcessor processor{db, time, notifications};

    std::string CurrentId() const { return std::string(processor.Current->Id.Text()); }
};

TEST_F(BundleOffersTest, ANewGameStartsTheFirstOfferNowAndItsTimeLeftNeverGoesBelowZero) {
    processor.Load(nullptr);
    EXPECT_EQ(CurrentId(), "Offer.A");
    EXPECT_EQ(processor.Timestamp, time->Now);
    EXPECT_FLOAT_EQ(processor.Cooldown(), 3 * Day);
    // The time left is start plus duration minus now: 259200 - 1000 = 258200 s. Ten more days
    // would make it negative, and it is held at zero.
    time->Now += 1000.0;
    EXPECT_FLOAT_EQ(processor.Cooldown(), 3 * Day - 1000.0f);
    time->Now += 10 * Day;
    EXPECT_EQ(processor.Cooldown(), 0.0f);
    EXPECT_EQ(CurrentId(), "Offer.A") << "only the HUD's time-out moves the chain";
}

TEST_F(BundleOffersTest, TimingOutAndBuyingWalkTheChainAndTheLastOfferStartsOver) {
    processor.Load(nullptr);
    time->Now += 5.0;
    processor.Timeout();
    EXPECT_EQ(CurrentId(), "Offer.B");
    EXPECT_EQ(processor.Timestamp, time->Now);
    time->Now += 7.0;
    // NextOffer() moves the chain and returns the offer it moved to, which starts at the current
    // time.
    EXPECT_EQ(processor.NextOffer().Id, OfferId("Offer.C"));
    time->Now += 9.0;
    processor.NextOffer();
    EXPECT_EQ(CurrentId(), "Offer.C") << "no next offer: the same one again";
    EXPECT_EQ(processor.Timestamp, time->Now);
    EXPECT_FLOAT_EQ(processor.Cooldown(), Day);
}

TEST_F(BundleOffersTest, ALoadedGameKeepsItsOfferUntilOneSecondOrLessIsLeft) {
    struct Case {
        const char* Saved;
        double Left;  // seconds of Offer.B left at load
        const char* Current;
        bool StartedNow;
    };
    const Case cases[] = {
        {"Offer.B", 1.5, "Offer.B", false},
        {"Offer.B", 0.5, "Offer.C", true},
        {"Offer.B", -5000.0, "Offer.C", true},  // ran out while the game was closed: one step only
        {"Offer.Gone", 1.5, "Offer.A", false},  // unknown id: the first offer, saved start kept
    };
    for (const Case& c : cases) {
        // Places the start so that Left seconds of the 100 remain: 1.5 gives a start 98.5 s ago,
        // and -5000 gives one 5100 s ago.
        const double start = time->Now - (100.0 - c.Left);
        Saved save(c.Saved, start);
        // The same processor is loaded for each case, so Load() has to replace all state of the
        // case before.
        processor.Load(&save);
        EXPECT_EQ(CurrentId(), c.Current) << c.Saved << " " << c.Left;
        EXPECT_EQ(processor.Timestamp, c.StartedNow ? time->Now : start) << c.Saved << " " << c.Left;
    }
    // The one-second limit belongs to loading and is not taken off the time left: 1.5 - 1.4 leaves
    // about 0.1 s, still above zero.
    Saved save("Offer.B", time->Now - 98.5);
    processor.Load(&save);
    time->Now += 1.4;
    EXPECT_LE(processor.Cooldown(), 0.1f) << "the HUD times it out 1.4 s later";
    EXPECT_GT(processor.Cooldown(), 0.0f);
}

TEST_F(BundleOffersTest, TheReminderComesOneDayBeforeTheEndOutOfTheNight) {
    // Inside this struct the member Day hides the constant of the same name; the durations in the
    // table below use the constant.
    struct Case {
        float Duration;
        int StartHour, StartMinute;
        bool Sent;
        int Day, Hour, Minute;  // local time of the reminder, days after the start
    };
    // The reminder is due at the end minus one day. Three days from 10 July 10:00 end on 13 July,
    // so it falls on 12 July 10:00. With a duration one second short of a day it would fall before
    // the start, and none is sent.
    const Case cases[] = {
        {3 * Day, 10, 0, true, 2, 10, 0},  // 10:00 on D + 2
        {3 * Day, 23, 30, true, 3, 9, 0},  // 23:30 on D + 2 is night: 09:00 on D + 3
        {Day, 12, 0, true, 0, 12, 0},      // one day: at the start
        {Day, 3, 0, true, 0, 9, 0},        // at the start, out of the night
        {Day - 1.0f, 12, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        db->BundleOffers.clear();
        *db = *BundleCatalogue({{"Offer.A", c.Duration, ""}});
        notifications->Pending.clear();
        time->SetLocal(2026, 7, 10, c.StartHour, c.StartMinute);
        processor.Load(nullptr);
        ASSERT_EQ(notifications->Pending.size(), c.Sent ? 1u : 0u) << c.Duration;
        if (!c.Sent) continue;
        EXPECT_EQ(notifications->Pending[0].Group, RecordedNotifications::EGroup::Offers);
        EXPECT_EQ(notifications->Pending[0].Time,
                  DateTime(2026, 7, 10 + c.Day, c.Hour, c.Minute, 0, 0, DateTimeKind::Local))
            << c.Duration << " " << c.StartHour;
    }
}

TEST_F(BundleOffersTest, MovingToAShortOfferCancelsTheReminderOfTheOneBefore) {
    time->SetLocal(2026, 7, 10, 10);
    processor.Load(nullptr);
    ASSERT_EQ(notifications->Pending.size(), 1u);
    // The reminder of Offer.A must go as soon as the chain leaves it, or the player would be
    // reminded of an offer that is no longer running.
    processor.NextOffer();  // Offer.B runs 100 s: no reminder of its own
    EXPECT_TRUE(notifications->Pending.empty());
    processor.NextOffer();  // Offer.C runs a day
    ASSERT_EQ(notifications->Pending.size(), 1u);
    // The clock has not moved, so one day of duration minus one day of notice gives the present
    // moment.
    EXPECT_EQ(notifications->Pending[0].Time, DateTime(2026, 7, 10, 10, 0, 0, 0, DateTimeKind::Local));
}

TEST_F(BundleOffersTest, ALoadedOfferReschedulesItsReminderFromTheTimeLeft) {
    time->SetLocal(2026, 7, 10, 10);
    const double now = time->Now;
    // The end is 12 July 10:00, so the reminder falls on 11 July. Counting a full three days from
    // the load would give 12 July instead.
    Saved save("Offer.A", now - Day);  // two days left
    processor.Load(&save);
    ASSERT_EQ(notifications->Pending.size(), 1u);
    EXPECT_EQ(notifications->Pending[0].Time, DateTime(2026, 7, 11, 10, 0, 0, 0, DateTimeKind::Local));
}

TEST_F(BundleOffersTest, ASavedStartThatIsNoNumberRunsOutInsteadOfNeverEnding) {
    // Ordered comparisons with a NaN are false, so a plain test for too little time left would
    // never succeed. The load has to treat such a start as run out and take one step, from A to B.
    Saved save("Offer.A", std::numeric_limits<double>::quiet_NaN());
    processor.Load(&save);
    EXPECT_EQ(CurrentId(), "Offer.B");
    EXPECT_EQ(processor.Timestamp, time->Now);
}

TEST_F(BundleOffersTest, ACatalogueWithoutBundleOffersFailsClearly) {
    db->BundleOffers.clear();
    EXPECT_THROW(processor.Load(nullptr), Tolvar::Trade::TradeLookupException);
}

}  // namespace
}  // namespace TradeTests
