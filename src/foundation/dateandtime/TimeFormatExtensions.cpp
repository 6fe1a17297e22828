/*
 * Turns whole seconds and counters into short display texts by appending pieces to one shared
 * builder and then taking the result out of it. Time texts go through AsTimeFormat, which splits
 * the seconds and picks a layout helper; AsTime and AsTimeString then empty the builder as
 * characters or as a string. Counter texts append directly and finish with Take. Because the
 * builder is shared, a text must be taken before the next one starts, or the two run together.
 * SkipNight stands apart and does not touch the builder.
 */
#include "foundation/dateandtime/TimeFormatExtensions.hpp"

#include <stdexcept>

#include "foundation/dateandtime/TimeExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"

namespace Tolvar::DateAndTime {

using Text::StringFast;

StringFast& TimeFormatExtensions::Builder() {
    static StringFast builder(64);
    return builder;
}

// 3725 gives 3725 / 3600 = 1, then 125 / 60 = 2, then 5. Hours take the whole quotient, so 90000
// gives 25, 0, 0.
std::tuple<int, int, int> TimeFormatExtensions::Digits3(int time) {
    return {time / 3600, (time % 3600) / 60, time % 60};
}

// Pads but never cuts: 5 becomes "05", 12 stays "12", 100 stays "100".
StringFast& TimeFormatExtensions::AppendWithLeadZero(StringFast& builder, int value) {
    if (value <= 9) builder.Append('0');
    return builder.Append(value);
}

namespace {

// The leading unit is unpadded and the units after it are padded: 3605 gives "1:00:05", 65 gives
// "1:05". Below a minute, 45 gives "45", or "0:45" with minutesRequired.
void Digital(StringFast& b, int h, int m, int s, bool minutesRequired) {
    if (h >= 1) {
        b.Append(h).Append(':');
        TimeFormatExtensions::AppendWithLeadZero(b, m).Append(':');
        TimeFormatExtensions::AppendWithLeadZero(b, s);
    } else if (m >= 1 || minutesRequired) {
        b.Append(m).Append(':');
        TimeFormatExtensions::AppendWithLeadZero(b, s);
    } else {
        b.Append(s);
    }
}

void TextForm(StringFast& b, int h, int m, int s) {
    if (h >= 1) b.Append(h).Append("h ");
    // Zero minutes are still written once there are hours, so 3605 reads "1h 0m 5s" and not "1h
    // 5s".
    if (h >= 1 || m >= 1) b.Append(m).Append("m ");
    b.Append(s).Append('s');
}

void NoSeconds(StringFast& b, int h, int m) {
    b.Append(h).Append(':');
    TimeFormatExtensions::AppendWithLeadZero(b, m);
}

}  // namespace

void TimeFormatExtensions::AsTimeFormat(int timestamp, ETimeFormat format) {
    StringFast& b = Builder();
    auto [h, m, s] = Digits3(timestamp);
    switch (format) {
        case ETimeFormat::Digital:
            Digital(b, h, m, s, false);
            return;
        case ETimeFormat::FullDigital:
            AppendWithLeadZero(b, h).Append(':');
            AppendWithLeadZero(b, m).Append(':');
            AppendWithLeadZero(b, s);
            return;
        case ETimeFormat::DigitalMinutesRequired:
            Digital(b, h, m, s, true);
            return;
        case ETimeFormat::Text:
            TextForm(b, h, m, s);
            return;
        case ETimeFormat::FullDigitalNoSeconds:
            NoSeconds(b, h, m);
            return;
        // The layout follows the size of the time: 45 gives "45s", 125 gives "2:05", and from 3600
        // on the seconds are dropped, so 3725 gives "1:02".
        case ETimeFormat::Smart:
            if (timestamp >= 3600)
                NoSeconds(b, h, m);
            else if (timestamp >= 60)
                Digital(b, h, m, s, false);
            else
                TextForm(b, h, m, s);
            return;
    }
    // Reached when no case matched. Clearing also drops text the caller had appended earlier, so
    // it cannot lead the next text.
    b.Clear();
    throw Extensions::ArgumentOutOfRangeException("format", std::to_string(static_cast<std::int32_t>(format)));
}

std::span<char> TimeFormatExtensions::AsTime(int timestamp, ETimeFormat format, int& length) {
    AsTimeFormat(timestamp, format);
    return Builder().ToCharArrayAndClear(length);
}

std::string TimeFormatExtensions::AsTimeString(int timestamp, ETimeFormat format) {
    AsTimeFormat(timestamp, format);
    return Builder().ToStringAndClear();
}

namespace {
std::span<char> Take() { return TimeFormatExtensions::Builder().ToCharArrayAndClear(); }
StringFast& B() { return TimeFormatExtensions::Builder(); }
}  // namespace

std::span<char> TimeFormatExtensions::ToCharArray(float value) {
    B().Append(value, 2);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(float value, std::string_view additional) {
    B().Append(value, 2).Append(additional);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(std::string_view value, float additional) {
    B().Append(value).Append(additional, 2);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(float value, char additional) {
    B().Append(value, 2).Append(additional);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(int value) {
    B().Append(value);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(int value, char additional) {
    B().Append(value).Append(additional);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharBracket(int value, char left, char right) {
    B().Append(left).Append(value).Append(right);
    return Take();
}
// The number comes first in the arguments but lands between the two texts: (5, "<", ">") gives
// "<5>".
std::span<char> TimeFormatExtensions::ToCharArray(int value, std::string_view left, std::string_view right) {
    B().Append(left).Append(value).Append(right);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(int value, std::string_view additional) {
    B().Append(value).Append(additional);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(std::string_view value, int additional) {
    B().Append(value).Append(additional);
    return Take();
}
std::span<char> TimeFormatExtensions::ToCharArray(std::string_view value, std::span<const char> additional) {
    B().Append(value).Append(additional);
    return Take();
}

std::span<char> TimeFormatExtensions::AsValueMax(int value, int maximum) {
    B().Append(value).Append('/').Append(maximum);
    return Take();
}
std::span<char> TimeFormatExtensions::AsRange(int value, int maximum) {
    B().Append(value).Append('-').Append(maximum);
    return Take();
}
// The cap applies to the maximum alone: (120, 150) gives "120/99+", while (3, 99) gives "3/99".
std::span<char> TimeFormatExtensions::AsValueMaxNinetyNine(int value, int maximum) {
    B().Append(value).Append('/');
    if (maximum < 100)
        B().Append(maximum);
    else
        B().Append("99+");
    return Take();
}
std::span<char> TimeFormatExtensions::AsValueNinetyNine(int value) {
    if (value < 100)
        B().Append(value);
    else
        B().Append("99+");
    return Take();
}
// A value equal to max is written plainly: with max 10, 10 gives "10" and 11 gives "10+".
std::span<char> TimeFormatExtensions::AsMaxValue(int value, int max) {
    if (value > max)
        B().Append(std::to_string(max) + "+");
    else
        B().Append(value);
    return Take();
}
std::span<char> TimeFormatExtensions::AsSeparatedValues(std::string_view separator, std::span<const int> values) {
    // Checked before anything is appended, so the failure leaves the shared builder as it was.
    if (values.empty()) throw std::invalid_argument("AsSeparatedValues needs at least one value.");
    // The first value goes in ahead of the loop so that separators stand between values: ", " with
    // 1, 2, 3 gives "1, 2, 3".
    B().Append(values[0]);
    for (std::size_t i = 1; i < values.size(); ++i) B().Append(separator).Append(values[i]);
    return Take();
}
// With p "HP", v 3, s "/", m 10, eC ":" and round brackets the text is "(HP: 3/10)"; the space
// after eC is fixed.
std::span<char> TimeFormatExtensions::AsParamInBrackets(std::string_view p, int v, std::string_view s, int m,
                                                        std::string_view eC, std::string_view oB, std::string_view cB) {
    B().Append(oB).Append(p).Append(eC).Append(' ').Append(v).Append(s).Append(m).Append(cB);
    return Take();
}
std::span<char> TimeFormatExtensions::AsValueInBrackets(std::string_view s, int v, int m, std::string_view oB,
                                                        std::string_view cB) {
    B().Append(oB).Append(v).Append(s).Append(m).Append(cB);
    return Take();
}

// Hour 22 still passes, so 22:59 comes back with its minutes intact. Otherwise nine o'clock is
// counted from the start of the date, which discards the minutes. Hours 0 to 8 already lie on the
// morning's date; hour 23 needs one day more.
Platform::DateTime TimeExtensions::SkipNight(Platform::DateTime time) {
    int hour = time.Hour();
    if (hour >= 9 && hour <= 22) return time;
    Platform::DateTime nine = time.Date().AddHours(9);
    return hour == 23 ? nine.AddDays(1) : nine;
}

}  // namespace Tolvar::DateAndTime
