/*
 * Turns tick counts into calendar fields and back, and moves times between UTC and local time.
 * Dates pass through a day number relative to 1970-01-01: the constructor uses DaysFromCivil,
 * while the getters, ToString and ToUniversalTime go through Civil. Local offsets come from the C
 * library and so depend on the process's time zone setting. The constructor and AddTicks throw on
 * results outside the calendar, whereas the two conversions clamp to its ends.
 */
#include "platform/core/DateTime.hpp"

#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Clock.hpp"

namespace Platform {

namespace {

constexpr std::int64_t MaxTicks = DateTime::MaxTicks;
// Days from 0001-01-01, where ticks start, to 1970-01-01; times TicksPerDay it equals
// UnixEpochTicks, and the two must stay in step.
constexpr std::int64_t DaysTo1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts January and February to the year before, so years start in March and the leap day
    // falls at the end. For 1970-01-01 this gives y = 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = unsigned(y - era * 400);
    unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    // C++ division truncates toward zero, so negative day numbers are shifted first to get a
    // floor.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = unsigned(z - era * 146097);
    // Takes out the leap days before dividing by 365; without the corrections the last days of
    // some years would land in the next one.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = std::int64_t(yoe) + era * 400;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(y + (month <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

void Civil(std::int64_t ticks, int& year, int& month, int& day) {
    CivilFromDays(ticks / DateTime::TicksPerDay - DaysTo1970, year, month, day);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _kind(kind) {
    // The month is checked before DaysInMonth runs, because that function indexes its table with m
    // - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999)
        throw std::invalid_argument("Year, Month, and Day parameters describe an un-representable DateTime.");
    std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + DaysTo1970;
    _ticks = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
             millisecond * TicksPerMillisecond;
}

DateTime DateTime::UtcNow(const IClock& clock) { return FromUnixMilliseconds(clock.UtcNowMilliseconds()); }

int DateTime::Year() const {
    int y, m, d;
    Civil(_ticks, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    Civil(_ticks, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    Civil(_ticks, y, m, d);
    return d;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left before adding, so a large positive step throws instead of
    // overflowing the sum. From tick 5, adding -5 gives 0 and adding -6 throws.
    if ((ticks > 0 && _ticks > MaxTicks - ticks) || (ticks < 0 && _ticks < -ticks))
        throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
    return {_ticks + ticks, _kind};
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    std::int64_t subSecond = (_ticks - UnixEpochTicks) % TicksPerSecond;
    std::int64_t unixTicks = _ticks - UnixEpochTicks;
    std::int64_t seconds = unixTicks / TicksPerSecond;
    // Rounds seconds down for times before 1970: one tick before the epoch belongs to second -1,
    // not 0.
    if (subSecond < 0) {
        subSecond += TicksPerSecond;
        --seconds;
    }
    std::time_t t = std::time_t(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {_ticks, DateTimeKind::Local};
    // The offset in force at this very instant, daylight saving included, in seconds east of UTC.
    // It is added to the full tick count, so the fraction of a second survives.
    std::int64_t offsetSeconds = local.tm_gmtoff;
    std::int64_t result = _ticks + offsetSeconds * TicksPerSecond;
    if (result < 0) result = 0;
    if (result > MaxTicks) result = MaxTicks;
    return {result, DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    int y, mo, d;
    Civil(_ticks, y, mo, d);
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    // A negative value lets mktime decide whether daylight saving applies to this date.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == std::time_t(-1)) return {_ticks, DateTimeKind::Utc};
    // mktime works in whole seconds, so the fraction is carried over separately.
    std::int64_t subSecond = _ticks % TicksPerSecond;
    std::int64_t result = UnixEpochTicks + std::int64_t(t) * TicksPerSecond + subSecond;
    if (result < 0) result = 0;
    if (result > MaxTicks) result = MaxTicks;
    return {result, DateTimeKind::Utc};
}

std::string DateTime::ToString() const {
    int y, m, d;
    Civil(_ticks, y, m, d);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
}

}  // namespace Platform
