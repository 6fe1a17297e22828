/*
 * Carries out the integer helpers that can overflow, reject input or touch a stream. Checked
 * operations compute in 64 bits and pass through one range test, so a result that does not fit
 * raises an error instead of wrapping.
 */
#include "foundation/extensions/IntExtension.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Tolvar::Extensions {
namespace {
int Checked(std::int64_t value, const char* what) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::overflow_error(std::string(what) + " overflows a 32-bit integer");
    return static_cast<int>(value);
}
}  // namespace

// Widening comes before negation because -2147483648 has no positive 32-bit counterpart; that
// input throws.
int IntExtension::Abs(int value) { return Checked(value < 0 ? -static_cast<std::int64_t>(value) : value, "Abs"); }

float IntExtension::Pow(int value, int power) {
    return static_cast<float>(std::pow(static_cast<float>(value), static_cast<float>(power)));
}

float IntExtension::Lerp(int value, int to, float time) {
    float t = time < 0.0f ? 0.0f : (time > 1.0f ? 1.0f : time);
    // Subtracting in 64 bits keeps far-apart endpoints from overflowing.
    return static_cast<float>(value) + static_cast<float>(static_cast<std::int64_t>(to) - value) * t;
}

// 24855 days give 2147472000 and fit; 24856 days throw.
int IntExtension::DayToSeconds(int value) { return Checked(static_cast<std::int64_t>(value) * 86400, "DayToSeconds"); }
int IntExtension::HoursToSeconds(int value) {
    return Checked(static_cast<std::int64_t>(value) * 3600, "HoursToSeconds");
}

int IntExtension::Repeat(int value, int max) {
    if (max <= 0) throw std::invalid_argument("Repeat needs a positive max");
    int remainder = value % max;
    // The % operator keeps the sign of value: -7 with max 5 leaves -2, which becomes 3.
    return remainder < 0 ? remainder + max : remainder;
}

// Changes the caller's variable as well as returning it.
std::uint32_t IntExtension::SetBit(std::uint32_t& value, int bit) {
    value |= Mask(bit);
    return value;
}

std::uint16_t IntExtension::ReadUShort(std::istream& stream) {
    int low = stream.get();
    int high = stream.get();
    if (low == std::char_traits<char>::eof() || high == std::char_traits<char>::eof())
        throw std::runtime_error("ReadUShort: the stream ended before two bytes were read");
    // Bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>((high << 8) | low);
}

}  // namespace Tolvar::Extensions
