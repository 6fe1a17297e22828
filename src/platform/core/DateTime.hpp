// Calendar time: ticks of 100 ns since 0001-01-01 00:00:00 with a kind (UTC, local or unspecified).
//
// Local time comes from the C library (localtime_r / mktime, TZ environment variable), since the
// compiler's library has no time-zone database; tests fix TZ. Arithmetic keeps the kind; conversions
// between UTC and local honour daylight-saving time at the instant converted. Value type, no allocation.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Platform {

class IClock;

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // Ticks at 9999-12-31 23:59:59.9999999, the last instant of the calendar.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    // Throws std::invalid_argument for a date or time outside the calendar.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime FromUnixMilliseconds(std::int64_t ms, DateTimeKind kind = DateTimeKind::Utc) {
        return {UnixEpochTicks + ms * TicksPerMillisecond, kind};
    }

    // The clock's wall time (whole milliseconds) as UTC, and as local time.
    static DateTime UtcNow(const IClock& clock);
    static DateTime Now(const IClock& clock) { return UtcNow(clock).ToLocalTime(); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    // Milliseconds since the Unix epoch of these ticks read as UTC.
    constexpr std::int64_t ToUnixMilliseconds() const {
        std::int64_t d = _ticks - UnixEpochTicks;
        return d >= 0 ? d / TicksPerMillisecond : -((-d + TicksPerMillisecond - 1) / TicksPerMillisecond);
    }

    int Year() const;
    int Month() const;
    int Day() const;
    // 0 = Sunday.
    int DayOfWeek() const { return int((_ticks / TicksPerDay + 1) % 7); }
    constexpr int Hour() const { return int((_ticks / TicksPerHour) % 24); }
    constexpr int Minute() const { return int((_ticks / TicksPerMinute) % 60); }
    constexpr int Second() const { return int((_ticks / TicksPerSecond) % 60); }
    constexpr int Millisecond() const { return int((_ticks / TicksPerMillisecond) % 1000); }
    // Midnight of the same date, same kind.
    constexpr DateTime Date() const { return {_ticks - _ticks % TicksPerDay, _kind}; }
    constexpr std::int64_t TimeOfDayTicks() const { return _ticks % TicksPerDay; }

    DateTime AddDays(double days) const { return AddTicks(std::int64_t(days * double(TicksPerDay))); }
    DateTime AddHours(double hours) const { return AddTicks(std::int64_t(hours * double(TicksPerHour))); }
    DateTime AddMinutes(double minutes) const { return AddTicks(std::int64_t(minutes * double(TicksPerMinute))); }
    DateTime AddSeconds(double seconds) const { return AddTicks(std::int64_t(seconds * double(TicksPerSecond))); }
    // Throws std::out_of_range when the result leaves years 1..9999.
    DateTime AddTicks(std::int64_t ticks) const;

    // A local time read as local; an unspecified time is taken as UTC.
    DateTime ToLocalTime() const;
    // A UTC time stays; an unspecified time is taken as local.
    DateTime ToUniversalTime() const;

    // "2026-01-02 03:04:05" (24-hour clock; for logs and the notification log). Allocates the string.
    std::string ToString() const;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a._ticks <=> b._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

// The kind stays; only ticks are compared.
constexpr std::int64_t operator-(DateTime a, DateTime b) { return a.Ticks() - b.Ticks(); }

}  // namespace Platform
