#pragma once
// Timer texts ("1:02:05", "1h 2m 5s") and counter texts ("3/10", "99+") without platform formatting.
//
// Every operation builds on one shared StringFast (`Builder`, capacity 64) and hands out a cached character
// array of exactly the text's length (StringFast::ToCharArray: overwritten by later requests of the same
// length, so keep a copy if the text must last). No allocation once the builder and the arrays of the
// needed lengths exist, except AsMaxValue's "{0}+" text. Times are whole seconds split into hours (not
// limited to 24), minutes and seconds. Main thread only.

#include <span>
#include <string>
#include <string_view>
#include <tuple>

#include "foundation/dateandtime/ETimeFormat.hpp"
#include "foundation/text/StringFast.hpp"

namespace Tolvar::DateAndTime {

class TimeFormatExtensions {
public:
    static Text::StringFast& Builder();

    // Throws Extensions::ArgumentOutOfRangeException ("format") for a value outside ETimeFormat; the
    // builder is left empty.
    static std::span<char> AsTime(int timestamp, ETimeFormat format, int& length);
    static std::string AsTimeString(int timestamp, ETimeFormat format);
    // Appends to Builder without taking the text.
    static void AsTimeFormat(int timestamp, ETimeFormat format);
    // (hours, minutes, seconds).
    static std::tuple<int, int, int> Digits3(int time);
    static Text::StringFast& AppendWithLeadZero(Text::StringFast& builder, int value);

    // Real values are written with at most 2 decimals.
    static std::span<char> ToCharArray(float value);
    static std::span<char> ToCharArray(float value, std::string_view additional);
    static std::span<char> ToCharArray(std::string_view value, float additional);
    static std::span<char> ToCharArray(float value, char additional);
    static std::span<char> ToCharArray(int value);
    static std::span<char> ToCharArray(int value, char additional);
    static std::span<char> ToCharBracket(int value, char left, char right);
    static std::span<char> ToCharArray(int value, std::string_view left, std::string_view right);
    static std::span<char> ToCharArray(int value, std::string_view additional);
    static std::span<char> ToCharArray(std::string_view value, int additional);
    static std::span<char> ToCharArray(std::string_view value, std::span<const char> additional);

    static std::span<char> AsValueMax(int value, int maximum);
    static std::span<char> AsRange(int value, int maximum);
    static std::span<char> AsValueMaxNinetyNine(int value, int maximum);
    static std::span<char> AsValueNinetyNine(int value);
    static std::span<char> AsMaxValue(int value, int max);
    // Throws std::invalid_argument for an empty list.
    static std::span<char> AsSeparatedValues(std::string_view separator, std::span<const int> values);
    static std::span<char> AsParamInBrackets(std::string_view p, int v, std::string_view s, int m, std::string_view eC,
                                             std::string_view oB, std::string_view cB);
    static std::span<char> AsValueInBrackets(std::string_view s, int v, int m, std::string_view oB,
                                             std::string_view cB);
};

}  // namespace Tolvar::DateAndTime
