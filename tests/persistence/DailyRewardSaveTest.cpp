// The daily-reward calendar and its "DailyReward" record: the bytes, a save and load through the store,
// broken records that change nothing, which days are open as the local calendar moves on, and a device
// clock far off or behind the start.

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "persistence/DailyRewardSave.hpp"
#include "persistence/DataHelper.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "trade/OfferFakes.hpp"

namespace PersistenceTest {
namespace {

using Ecs::Game::Save::DailyRewardSave;
using Platform::DateTime;
using Platform::DateTimeKind;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;
using Bytes = std::vector<std::uint8_t>;

// A zone with daylight saving, so that calendar days and 24-hour spans differ twice a year.
class Zone {
public:
    // The setting belongs to the whole process, so the former value is kept for the destructor to
    // put back. The rule puts local time one hour ahead of UTC and moves the clock on the last
    // Sundays of March and October.
    Zone() {
        // Copied into a string because the pointer from getenv may no longer hold once setenv
        // runs.
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library keeps the zone it has already worked out; without this call the new TZ
        // might not take effect.
        tzset();
    }
    ~Zone() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty means TZ was not set at all, in which case the destructor removes the variable instead
    // of setting it.
    std::optional<std::string> _old;
};

// Cuts the buffer at Length(), so spare room behind the written bytes cannot enter a comparison.
Bytes BytesOf(Tolvar::Serialization::IBinarySerializableObject& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return Bytes(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

DateTime Local(int year, int month, int day) { return DateTime(year, month, day, 0, 0, 0, 0, DateTimeKind::Local); }

// Seven days of pairs with a day of extra time, as the shipped calendar, and a second calendar.
std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> Catalogue() {
    // Both calendars hold default entries, since the tests look at ids, day counts and timing and
    // not at the rewards.
    auto db = std::make_shared<Tolvar::Trade::TradeDatabaseAsset>();
    auto week = std::make_shared<Tolvar::Trade::DailyReward>();
    week->Id = "Daily.Reward";
    week->ExtraTime = 86400.0f;
    // Two entries make one day, so 14 entries give the seven days that DayCount() reports.
    week->Days.resize(14);
    auto other = std::make_shared<Tolvar::Trade::DailyReward>();
    other->Id = "Daily.Other";
    other->Days.resize(4);
    // The order matters: a new round takes the first calendar, which is why the tests expect
    // "Daily.Reward".
    db->DailyRewards = {week, other};
    return db;
}

class DailyRewardSaveTest : public ::testing::Test {
protected:
    // Members are built in order of declaration, so the zone is in force before any date is worked
    // out and is restored after the others are gone.
    Zone zone;
    // Shared with `save`, so moving this clock is seen at the next Start, Load or Refresh.
    std::shared_ptr<TradeTests::SetTime> time = std::make_shared<TradeTests::SetTime>();
    DailyRewardSave save{Catalogue(), time};
    DataHelper data{std::make_shared<SharedDataStream>()};
};

TEST_F(DailyRewardSaveTest, TheRecordHasItsBytesFromTheYear2024On) {
    DailyRewardSave::Data record;
    record.Id = "Daily";
    record.Start = Local(2025, 3, 7);
    record.Days = 0x05;
    record.Vips = 0x0100;
    // In order: version 0, the id's length and text, the year less 2024, month, day, then both
    // masks as four bytes, lowest first. Days 0x05 gives 5 0 0 0 and Vips 0x0100 gives 0 1 0 0.
    EXPECT_EQ(BytesOf(record), (Bytes{0, 5, 'D', 'a', 'i', 'l', 'y', 1, 3, 7, 5, 0, 0, 0, 0, 1, 0, 0}));
    record.Start = Local(2024, 12, 31);
    EXPECT_EQ(BytesOf(record)[7], 0) << "2024 is stored as 0";
    // 2279 - 2024 = 255, the largest value the year byte can hold.
    record.Start = Local(2279, 1, 1);
    EXPECT_EQ(BytesOf(record)[7], 255);
}

TEST_F(DailyRewardSaveTest, AStartTheYearByteCannotHoldOrALongIdFailsTheWriterBeforeAnyByte) {
    // 2023 would need -1 and 2280 would need 256, which a byte would wrap round to 255 and 0, both
    // valid but wrong years.
    for (const DateTime start : {Local(2023, 12, 31), Local(2280, 1, 1), DateTime()}) {
        DailyRewardSave::Data record;
        record.Start = start;
        NetDataWriter writer;
        EXPECT_THROW(record.Serialize(writer), std::runtime_error) << start.ToString();
        // The range has to be checked before the first write, or half a record would be left in
        // the writer.
        EXPECT_EQ(writer.Length(), 0);
    }
    DailyRewardSave::Data record;
    record.Start = Local(2026, 1, 1);
    // The length prefix is one byte, so 255 characters is the limit. The start is valid here,
    // which leaves the id as the cause of the error.
    record.Id.assign(256, 'x');
    NetDataWriter writer;
    EXPECT_THROW(record.Serialize(writer), std::runtime_error);
    EXPECT_EQ(writer.Length(), 0);
}

struct BrokenRecord {
    const char* Name;
    Bytes Record;
    const char* Message;  // null: any short-read error of the reader
};

class DailyRewardBrokenRecord : public ::testing::TestWithParam<BrokenRecord> {
protected:
    Zone zone;
};

TEST_P(DailyRewardBrokenRecord, FailsWithItsMessageAndLeavesTheRecord) {
    const BrokenRecord& c = GetParam();
    DailyRewardSave::Data record;
    // These values stand for a record already in use; a failed read must not replace them even in
    // part.
    record.Id = "Kept";
    record.Days = 9;
    NetDataReader reader(c.Record);
    try {
        record.Deserialize(reader);
        FAIL() << "read";
    } catch (const Tolvar::Serialization::NetDataReaderException& e) {
        EXPECT_EQ(c.Message, nullptr) << e.what();
    } catch (const std::runtime_error& e) {
        // Stops here when a short read was expected, since EXPECT_STREQ below needs a text to
        // compare with.
        ASSERT_NE(c.Message, nullptr) << e.what();
        EXPECT_STREQ(e.what(), c.Message);
    }
    // Holds only if every field is decoded before any is assigned. In "MasksCut" the Days mask is
    // complete with the value 1 and the cut comes inside Vips, yet Days must still be 9.
    EXPECT_EQ(record.Id, "Kept");
    EXPECT_EQ(record.Days, 9u);
}

// A whole record with an empty id takes 13 bytes: version, id length, three for the date and eight
// for the masks. The date cases have all 13, so it is the date check and not a short read that
// fails; year byte 1 reads as 2025.
INSTANTIATE_TEST_SUITE_P(
    Records, DailyRewardBrokenRecord,
    ::testing::Values(
        BrokenRecord{
            "OtherVersion", {1, 0, 1, 3, 7, 0, 0, 0, 0, 0, 0, 0, 0}, "DailyRewardSave: Unsupported version: 1"},
        BrokenRecord{"Empty", {}, nullptr}, BrokenRecord{"IdCut", {0, 5, 'D', 'a'}, nullptr},
        BrokenRecord{"NoDate", {0, 0, 1}, nullptr}, BrokenRecord{"MasksCut", {0, 0, 1, 3, 7, 1, 0, 0, 0, 2}, nullptr},
        BrokenRecord{
            "Month13", {0, 0, 1, 13, 7, 0, 0, 0, 0, 0, 0, 0, 0}, "DailyRewardSave: the start 2025-13-07 is no date"},
        BrokenRecord{
            "February30", {0, 0, 1, 2, 30, 0, 0, 0, 0, 0, 0, 0, 0}, "DailyRewardSave: the start 2025-02-30 is no date"},
        BrokenRecord{
            "DayZero", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "DailyRewardSave: the start 2024-01-00 is no date"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DailyRewardSaveTest, ANewGameStartsTheFirstCalendarTodayWithDayOneOpen) {
    time->SetLocal(2026, 5, 4, 15, 30);
    save.Start();
    EXPECT_EQ(save.Id, "Daily.Reward");
    // The start is the bare date; the 15:30 of the clock is dropped.
    EXPECT_EQ(save.StartDate, Local(2026, 5, 4));
    // Bit 0 stands for day 1, bit 1 for day 2 and so on, in Available as in Days.
    EXPECT_EQ(save.Available, 1u);
    EXPECT_EQ(save.Days | save.Vips, 0u);
    EXPECT_EQ(save.DayCount(), 7);
}

TEST_F(DailyRewardSaveTest, ClaimsComeBackFromTheStoreAndTheNextDayOpensOnlyOnTheNextDate) {
    time->SetLocal(2026, 5, 4, 23, 50);
    save.Start();
    save.Days = 0x01;
    // The top bit shows that the mask comes back as a full unsigned 32-bit value.
    save.Vips = 0x80000000u;
    save.Save(data);

    // A fresh object, so whatever it holds after Load came from the store. Available is not part
    // of the record and has to be worked out again from the start and the clock.
    DailyRewardSave again{Catalogue(), time};
    time->SetLocal(2026, 5, 4, 23, 59);
    // Everything is read before the task is even awaited.
    Platform::Task<> load = again.Load(data);
    EXPECT_EQ(again.Id, "Daily.Reward");
    EXPECT_EQ(again.StartDate, Local(2026, 5, 4));
    EXPECT_EQ(again.Days, 0x01u);
    EXPECT_EQ(again.Vips, 0x80000000u);
    EXPECT_EQ(again.Available, 0x01u) << "day 2 waits for the next date";

    // Eleven minutes after the round began, but on the next date: days are counted by calendar
    // date, not by 24 hours passed.
    time->SetLocal(2026, 5, 5, 0, 1);
    again.Refresh();
    EXPECT_EQ(again.Available, 0x03u);
}

TEST_F(DailyRewardSaveTest, NoRecordOrACalendarTheCatalogueLacksStartsANewRound) {
    time->SetLocal(2026, 7, 1, 12);
    // Left over from an earlier round; Load has to clear these even though the store has no record
    // to put in their place.
    save.Id = "Old";
    save.Days = 3;
    save.Available = 3;
    Platform::Task<> none = save.Load(data);
    EXPECT_EQ(save.Id, "Daily.Reward");
    EXPECT_EQ(save.Days, 0u);
    EXPECT_EQ(save.Available, 1u);

    DailyRewardSave::Data gone;
    gone.Id = "Daily.Gone";
    // Yesterday's start with day 1 claimed. Were this record kept, Days would be 1 and Available
    // 3, so the checks below tell a new round from a resumed one.
    gone.Start = Local(2026, 6, 30);
    gone.Days = 1;
    data.Set(DailyRewardSave::Key, gone);
    Platform::Task<> load = save.Load(data);
    EXPECT_EQ(save.Id, "Daily.Reward");
    EXPECT_EQ(save.StartDate, Local(2026, 7, 1));
    EXPECT_EQ(save.Days, 0u);
    EXPECT_EQ(save.Available, 1u);
}

TEST_F(DailyRewardSaveTest, AnOddClockSkipsTheRecordInsteadOfFailingTheSave) {
    save.Id = "Daily.Reward";
    // Set directly, without Start(), to get a date that the record cannot hold and that makes its
    // Serialize throw.
    save.StartDate = Local(2001, 1, 1);
    DailyRewardSave::Data stale;
    stale.Start = Local(2026, 1, 1);
    data.Set(DailyRewardSave::Key, stale);
    EXPECT_NO_THROW(save.Save(data));
    EXPECT_FALSE(data.Has(DailyRewardSave::Key)) << "a stale record would bring back other claims";
}

// A dead clock battery (1970) or a clock far ahead once dropped the record at every save, so day 1
// could be claimed again at every start.
TEST_F(DailyRewardSaveTest, AClockOutsideTheRecordsYearsKeepsWhatWasClaimed) {
    struct Case {
        int Year;
        // The start expected in the record: the end of the range nearest to the clock's year.
        DateTime Stands;
    };
    for (const Case& c : {Case{1970, Local(2024, 1, 1)}, Case{2300, Local(2279, 12, 31)}}) {
        SCOPED_TRACE(c.Year);
        DailyRewardSave first{Catalogue(), time};
        time->SetLocal(c.Year, 6, 1, 12);
        Platform::TestLogSink log;
        {
            Platform::ScopedLogSink scoped(log);
            first.Start();
            first.Days = 0x01;
            first.Save(data);
        }
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "is outside 2024 to 2279")) << "nothing logged";
        // Without a record the Load below would begin a new round and hide the real cause.
        ASSERT_TRUE(data.Has(DailyRewardSave::Key));

        // The next start, a day later on the same far-off clock: day 1 stays claimed, nothing else opens.
        DailyRewardSave again{Catalogue(), time};
        time->SetLocal(c.Year, 6, 2, 12);
        Platform::Task<> load = again.Load(data);
        // Measured plainly, 2300 lies some twenty years past the stored start and would end the
        // round, while 1970 lies before it. Both must leave the round as it was, with the claim of
        // day 1 kept.
        EXPECT_EQ(again.StartDate, c.Stands);
        EXPECT_EQ(again.Days, 0x01u);
        EXPECT_EQ(again.Available, 0x01u);
        // Otherwise the record of the first case would satisfy the Has check of the second, even
        // if its Save stored nothing.
        data.Delete(DailyRewardSave::Key);
    }
}

// A calendar started while the clock ran ahead: said in the log, day 1 only until the clock passes the
// start, then the days open as ever.
TEST_F(DailyRewardSaveTest, AStartAheadOfTheClockIsLoggedAndOpensTheNextDayAfterIt) {
    DailyRewardSave::Data ahead;
    ahead.Id = "Daily.Reward";
    ahead.Start = Local(2027, 3, 10);
    ahead.Days = 0x01;
    data.Set(DailyRewardSave::Key, ahead);
    time->SetLocal(2026, 3, 10, 12);
    Platform::TestLogSink log;
    {
        Platform::ScopedLogSink scoped(log);
        Platform::Task<> load = save.Load(data);
        // A second look at the same start ahead of the clock, so that the count below proves the
        // warning is not repeated.
        save.Refresh();
    }
    EXPECT_EQ(save.Available, 0x01u);
    EXPECT_EQ(save.Days, 0x01u);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning).size(), 1u) << "said once";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "2027-03-10, ahead of the device clock"));
    // On the start date itself the round stands at day 1; day 2 needs the date after it.
    time->SetLocal(2027, 3, 10, 12);
    save.Refresh();
    EXPECT_EQ(save.Available, 0x01u);
    time->SetLocal(2027, 3, 11, 0, 5);
    save.Refresh();
    EXPECT_EQ(save.Available, 0x03u);
    EXPECT_EQ(save.StartDate, Local(2027, 3, 10));
}

// DaysLater and Hour place the clock relative to the date the round started, Claimed is put in
// Days before the refresh, and Available is the mask expected after it.
struct CalendarCase {
    const char* Name;
    int DaysLater;
    int Hour;
    std::uint32_t Claimed;
    std::uint32_t Available;
    bool NewRound;
};

class DailyRewardCalendar : public ::testing::TestWithParam<CalendarCase> {
protected:
    Zone zone;
};

TEST_P(DailyRewardCalendar, OpensTheDaysThatHaveComeAndStartsAgainAfterTheExtraTime) {
    const CalendarCase& c = GetParam();
    auto time = std::make_shared<TradeTests::SetTime>();
    DailyRewardSave save{Catalogue(), time};
    // Across the spring clock change: 23-hour days must not open a day early or late.
    time->SetLocal(2026, 3, 25, 9);
    save.Start();
    save.Days = c.Claimed;
    const DateTime start = save.StartDate;
    // The clocks go forward on 29 March 2026, so five dates after the start at midnight only 119
    // hours have passed. Dividing by 24 would give 4 and the mask 0x1F; counting dates gives 5 and
    // 0x3F.
    const DateTime now = start.AddDays(c.DaysLater).AddHours(c.Hour);
    time->SetLocal(now.Year(), now.Month(), now.Day(), c.Hour);
    save.Refresh();
    EXPECT_EQ(save.Available, c.Available);
    // A new round moves the start to the current date and drops the claims; otherwise neither may
    // change, even with the clock behind the start.
    if (c.NewRound) {
        EXPECT_EQ(save.StartDate, now.Date());
        EXPECT_EQ(save.Days, 0u);
    } else {
        EXPECT_EQ(save.StartDate, start);
        EXPECT_EQ(save.Days, c.Claimed);
    }
}

// The last of seven days falls at +6 and the extra day at +7, so an unfinished round ends at +8
// and day 1 opens at once. A fully claimed round ends already at +7, but its successor has nothing
// open on that date.
INSTANTIATE_TEST_SUITE_P(Days, DailyRewardCalendar,
                         ::testing::Values(CalendarCase{"SameDay", 0, 23, 0, 0x01, false},
                                           CalendarCase{"NextDayJustAfterMidnight", 1, 0, 0x01, 0x03, false},
                                           CalendarCase{"AfterTheClockChange", 5, 0, 0x01, 0x3F, false},
                                           CalendarCase{"LastDay", 6, 12, 0x3F, 0x7F, false},
                                           CalendarCase{"ExtraTimeLeavesEveryDayOpen", 7, 12, 0x3F, 0x7F, false},
                                           CalendarCase{"ARoundClaimedToTheEndStartsAgainClosed", 7, 12, 0x7F, 0x00,
                                                        true},
                                           CalendarCase{"PastTheExtraTime", 8, 12, 0x03, 0x01, true},
                                           CalendarCase{"ClockTurnedBack", -3, 12, 0x00, 0x01, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace PersistenceTest
