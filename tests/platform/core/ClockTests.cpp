/*
 * Tests the manual and system clocks and the DateTime arithmetic built on ticks. Conversions to
 * local time depend on the process-wide TZ variable, so those tests pin it through a scoped helper
 * that restores it afterwards.
 */
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Clock.hpp"
#include "platform/core/DateTime.hpp"

using namespace Platform;

namespace {

// Pins the C library's zone for one test, then restores it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The old value is copied before setenv runs, because the pointer from getenv may not
        // survive the change.
        if (const char* old = std::getenv("TZ")) _old = old, _had = true;
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again; setting the variable alone need not change its zone.
        tzset();
    }
    ~ScopedTimeZone() {
        if (_had)
            setenv("TZ", _old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string _old;
    // Tells a TZ that was unset from one that was set but empty, so the destructor restores the
    // right state.
    bool _had = false;
};

}  // namespace

TEST(ManualClockTest, AdvancesBothReadingsAndKeepsSubMilliseconds) {
    ManualClock clock(1000);
    // Each step is 333.33 ms. Dropping the fraction every time would end at 1999, so reaching 2000
    // shows that it is carried over.
    for (int i = 0; i < 3; ++i) clock.Advance(1.0 / 3.0);
    EXPECT_NEAR(clock.MonotonicSeconds(), 1.0, 1e-9);
    EXPECT_EQ(clock.UtcNowMilliseconds(), 2000);
    // A negative step does not move the monotonic reading back, while the UTC time may be set to
    // an earlier value.
    clock.Advance(-5);
    EXPECT_NEAR(clock.MonotonicSeconds(), 1.0, 1e-9);
    clock.SetUtcNowMilliseconds(5);
    EXPECT_EQ(clock.UtcNowMilliseconds(), 5);
}

TEST(SystemClockTest, IsMonotonicAndNearNow) {
    SystemClock clock;
    double a = clock.MonotonicSeconds();
    double b = clock.MonotonicSeconds();
    EXPECT_LE(a, b);
    // std::time counts whole seconds, so the two readings can differ by nearly a second even when
    // taken together.
    EXPECT_NEAR(double(clock.UtcNowMilliseconds()) / 1000.0, double(std::time(nullptr)), 2.0);
}

TEST(DateTimeTest, TicksSinceYearOne) {
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    DateTime t(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Millisecond(), 250);
    EXPECT_EQ(t.DayOfWeek(), 4);  // Thursday
    EXPECT_EQ(t.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(t.AddDays(1).Month(), 3);
    // 13:45 plus 11 hours is 00:45 on the next day, which after 29 February is 1 March.
    EXPECT_EQ(t.AddHours(11).Day(), 1);
    EXPECT_EQ(t.AddDays(1).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.ToString(), "2024-02-29 13:45:30");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(t.ToUnixMilliseconds()), t);
}

TEST(DateTimeTest, RejectsImpossibleDates) {
    EXPECT_THROW(DateTime(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(DateTime(2023, 13, 1), std::invalid_argument);
    EXPECT_THROW(DateTime(0, 1, 1), std::invalid_argument);
    // Impossible parts given to the constructor are invalid arguments; arithmetic that leaves the
    // years 1 to 9999 is out of range.
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime(1, 1, 1).AddTicks(-1), std::out_of_range);
}

TEST(DateTimeTest, LocalConversionFollowsTheZoneAndDaylightSaving) {
    // POSIX rule string: needs no zone database.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    DateTime winter(2026, 1, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    DateTime summer(2026, 7, 15, 12, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(winter.ToLocalTime().Hour(), 13);
    EXPECT_EQ(summer.ToLocalTime().Hour(), 14);
    EXPECT_EQ(summer.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summer.ToLocalTime().ToUniversalTime(), summer);
    // The night the clocks go forward: 01:30 UTC is 03:30 local.
    DateTime spring(2026, 3, 29, 1, 30, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(spring.ToLocalTime().Hour(), 3);
    EXPECT_EQ(DateTime(2026, 3, 29, 3, 30, 0, 0, DateTimeKind::Local).ToUniversalTime(), spring);
}

TEST(DateTimeTest, UtcZoneIsIdentity) {
    ScopedTimeZone zone("UTC0");
    DateTime t(2026, 5, 1, 8, 59, 59, 999, DateTimeKind::Utc);
    EXPECT_EQ(t.ToLocalTime().Ticks(), t.Ticks());
    // The C library's broken-down time holds whole seconds only, so the milliseconds have to
    // survive the conversion separately.
    EXPECT_EQ(t.ToLocalTime().Millisecond(), 999);
    ManualClock clock(t.ToUnixMilliseconds());
    clock.Advance(0.5);
    // Half a second after 08:59:59.999 is 09:00:00.499, so the sum carries through to the hour.
    EXPECT_EQ(DateTime::UtcNow(clock), t.AddSeconds(0.5));
    EXPECT_EQ(DateTime::Now(clock).Kind(), DateTimeKind::Local);
}
