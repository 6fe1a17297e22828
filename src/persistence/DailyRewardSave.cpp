/*
 * Runs the daily-reward calendar and stores it as a small record. Id, StartDate and the two
 * claimed masks are saved, while Available is worked out anew by Refresh from the start date and
 * the local clock. Reset begins a round, and Refresh calls it when a round is over or its calendar
 * is gone. Both take the time from Now, whose clamping keeps a new start within the years the
 * record can hold.
 */
#include "persistence/DailyRewardSave.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Game::Save {

using Platform::DateTime;

namespace {
class DailyRewardSaveException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int MaskBits = 32;
constexpr double SecondsPerDay = 86400.0;

// The offset from FirstYear has to fit one byte, so the range is 2024 to 2279.
bool FitsYearByte(int year) { return year >= DailyRewardSave::FirstYear && year <= DailyRewardSave::FirstYear + 255; }

// Bits 0 to count - 1.
std::uint32_t LowBits(int count) {
    // A count of 3 gives binary 111. Counts of 32 and more are answered separately, because
    // shifting a 32-bit value by 32 is undefined in C++.
    if (count <= 0) return 0;
    if (count >= MaskBits) return 0xFFFFFFFFu;
    return (1u << count) - 1u;
}

// The calendar's day count: its rewards come in pairs (regular, patron).
int DaysOf(const Tolvar::Trade::DailyReward& calendar) {
    // Fourteen rewards make 7 days. The cap matches the width of the masks, so a longer calendar
    // counts as 32 days.
    return std::min(static_cast<int>(calendar.Days.size() / 2), MaskBits);
}
}  // namespace

void DailyRewardSave::Data::Serialize(Tolvar::Serialization::NetDataWriter& writer) {
    const int year = Start.Year();
    if (!FitsYearByte(year))
        throw DailyRewardSaveException(fmt::format(
            "DailyRewardSave: a start in the year {0} cannot be saved ({1} to {2})", year, FirstYear, FirstYear + 255));
    if (Id.size() > 255)
        throw DailyRewardSaveException(fmt::format("DailyRewardSave: the id '{0}' is longer than 255 bytes", Id));
    writer.Put(Version);
    writer.PutStringByte(Id);
    // The year goes in as an offset, 2025 as 1, and Deserialize adds FirstYear back. The check
    // above keeps the cast from wrapping.
    writer.Put(static_cast<std::uint8_t>(year - FirstYear));
    writer.Put(static_cast<std::uint8_t>(Start.Month()));
    writer.Put(static_cast<std::uint8_t>(Start.Day()));
    writer.Put(Days);
    writer.Put(Vips);
}

void DailyRewardSave::Data::Deserialize(Tolvar::Serialization::NetDataReader& reader) {
    const std::uint8_t version = reader.GetByte();
    if (version != Version)
        throw DailyRewardSaveException(fmt::format("DailyRewardSave: Unsupported version: {0}", version));
    std::string id = reader.GetStringByte();
    const int year = FirstYear + reader.GetByte();
    const int month = reader.GetByte();
    const int day = reader.GetByte();
    const std::uint32_t days = reader.GetUInt();
    const std::uint32_t vips = reader.GetUInt();
    DateTime start;
    try {
        // The stored bytes can name a day such as 31 February; DateTime's exception is turned into
        // one that shows the date that was read.
        start = DateTime(year, month, day, 0, 0, 0, 0, Platform::DateTimeKind::Local);
    } catch (const std::invalid_argument&) {
        throw DailyRewardSaveException(
            fmt::format("DailyRewardSave: the start {0}-{1:02}-{2:02} is no date", year, month, day));
    }
    // The members change only from here on, after the last step that can reject the input.
    Id = std::move(id);
    Start = start;
    Days = days;
    Vips = vips;
}

DailyRewardSave::DailyRewardSave(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                                 std::shared_ptr<const Tolvar::ITime> time)
    : _trade(std::move(trade)), _time(std::move(time)) {}

void DailyRewardSave::Save(IData& data) {
    const int year = StartDate.Year();
    if (!FitsYearByte(year)) {
        // Remembers the refused year, so repeated saves log once and a different bad year is
        // logged again.
        if (std::exchange(_unsavedYear, year) != year)
            Platform::Log::Warning(
                fmt::format("The daily rewards started in {0} are not saved: the record holds the years {1} to {2}",
                            year, FirstYear, FirstYear + 255));
        // Removes an earlier record too, so the next load finds none and starts a new round
        // instead of going back to an outdated one.
        data.Delete(Key);
        return;
    }
    SaveImplementation(data);
}

Platform::Task<> DailyRewardSave::Load(IData& data) {
    LoadImplementation(data);
    return Platform::CompletedTask();
}

void DailyRewardSave::SaveImplementation(IData& data) {
    Data record;
    record.Id = Id;
    record.Start = StartDate;
    record.Days = Days;
    record.Vips = Vips;
    data.Set(Key, record);
}

void DailyRewardSave::LoadImplementation(IData& data) {
    Data record;
    if (!data.TryGet(Key, record)) {
        Reset(1);
        return;
    }
    Id = std::move(record.Id);
    StartDate = record.Start;
    Days = record.Days;
    Vips = record.Vips;
    // The open days are not part of the record. Refresh needs Id and StartDate, so it comes after
    // they are set.
    Available = 0;
    Refresh();
}

// With an empty catalogue Id becomes empty too, and the next Refresh then opens no day.
void DailyRewardSave::Reset(std::uint32_t available) {
    const auto sets = _trade->DailyRewardSets();
    Id = sets.empty() ? std::string() : sets.front()->Id;
    StartDate = Now().Date();
    Days = 0;
    Vips = 0;
    Available = available;
}

DateTime DailyRewardSave::Now() {
    // Clamping is done on local time, since the days are local dates. A clock in 1970 yields 1
    // January 2024 and one past the range yields midnight of 31 December 2279.
    const DateTime now = _time->DateTime().ToLocalTime();
    const DateTime first(FirstYear, 1, 1, 0, 0, 0, 0, Platform::DateTimeKind::Local);
    const DateTime last(FirstYear + 255, 12, 31, 0, 0, 0, 0, Platform::DateTimeKind::Local);
    const DateTime clamped = std::clamp(now, first, last);
    if (clamped != now && !std::exchange(_clockLogged, true))
        Platform::Log::Warning(
            fmt::format("The device clock ({0}) is outside {1} to {2}: the daily rewards stand on "
                        "{3} until it is set right",
                        now.Year(), FirstYear, FirstYear + 255, clamped.Year()));
    return clamped;
}

int DailyRewardSave::SecondsToNextDay() {
    const DateTime now = Now();
    // Counts to the next local midnight, dropping the fraction: half a second before it gives 0.
    // Exactly at midnight the difference is 86400, which the clamp brings to 86399.
    const std::int64_t left = static_cast<std::int64_t>(now.Date().AddDays(1) - now) / DateTime::TicksPerSecond;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, 86399));
}

const Tolvar::Trade::DailyReward* DailyRewardSave::Calendar() const {
    for (const auto& set : _trade->DailyRewardSets())
        if (set->Id == Id) return set.get();
    return nullptr;
}

int DailyRewardSave::DayCount() const {
    const Tolvar::Trade::DailyReward* calendar = Calendar();
    return calendar ? DaysOf(*calendar) : 0;
}

// Sets Available in every case, either directly or through Reset. The claimed masks change only
// when a new round starts.
void DailyRewardSave::Refresh() {
    const Tolvar::Trade::DailyReward* calendar = Calendar();
    if (calendar == nullptr) {
        // With no calendar at all there is nothing to start, so the days close while Id, the start
        // and the claims stay as they are.
        if (_trade->DailyRewardSets().empty()) {
            Available = 0;
            return;
        }
        // An empty Id means no calendar was running, so none was lost and nothing is logged.
        if (!Id.empty())
            Platform::Log::Warning(
                fmt::format("The daily rewards '{0}' are gone from the catalogue; a new round starts", Id));
        Reset(1);
        return;
    }
    const int count = DaysOf(*calendar);
    const DateTime now = Now();
    // Calendar days, not 24-hour spans: a day opens at local midnight whatever the clock change.
    const auto today = static_cast<int>((now.Date().Ticks() - StartDate.Date().Ticks()) / DateTime::TicksPerDay);
    // Both dates are at midnight, so today is a whole number: 0 on the start date and negative
    // when the start lies ahead.
    if (today < 0) {
        // A calendar started while the clock ran ahead keeps its first day (claimed or not) until the
        // clock gets there; starting it again would give its rewards twice to a clock set back and forth.
        if (!std::exchange(_aheadLogged, true))
            Platform::Log::Warning(
                fmt::format("The daily rewards started on {0:04}-{1:02}-{2:02}, ahead of the device clock: day 2 "
                            "opens the day after that date",
                            StartDate.Year(), StartDate.Month(), StartDate.Day()));
        Available = LowBits(1);
        return;
    }
    if (today < count) {
        // On the third day today is 2 and the mask is binary 111: earlier days stay open next to
        // the new one.
        Available = LowBits(today + 1);
        return;
    }
    const double elapsed = static_cast<double>(now - StartDate) / static_cast<double>(DateTime::TicksPerSecond);
    // ExtraTime is in seconds. A 7-day calendar with 86400 of it stays open through exactly 8
    // times 86400 seconds after the start's midnight.
    if (elapsed <= count * SecondsPerDay + static_cast<double>(calendar->ExtraTime)) {
        // The extra time: every day of the round stays open until it is claimed; a round claimed to the
        // end starts again, its first day opening at the next look.
        if ((Days & LowBits(count)) == LowBits(count))
            Reset(0);
        else
            Available = LowBits(count);
        return;
    }
    // The extra time has run out, so what was left unclaimed lapses and a new round starts today
    // with day 0 open.
    Reset(1);
}

}  // namespace Ecs::Game::Save
