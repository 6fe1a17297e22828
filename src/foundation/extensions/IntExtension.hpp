// 32-bit integer and bit utilities. Arithmetic that could overflow is checked (std::overflow_error).
#pragma once

#include <cstdint>
#include <istream>

namespace Tolvar::Extensions {

struct IntExtension {
    static int Abs(int value);
    // 1 for 1 or more, otherwise -1: Sign(0) is -1 on purpose.
    static int Sign(int value) { return value >= 1 ? 1 : -1; }
    static int SignZero(int value) { return value == 0 ? 0 : Sign(value); }
    static int Max(int a, int b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Pow(int value, int power);
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Lerp(int value, int to, float time);
    static int DayToSeconds(int value);
    static int HoursToSeconds(int value);
    static int Average(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }
    static bool IsBetweenInclude(int value, int min, int max) { return min <= value && value <= max; }
    static bool IsBetween(int value, int min, int max) { return min < value && value < max; }
    // `value` wrapped into [0, max); `max` must be positive.
    static int Repeat(int value, int max);
    static std::uint32_t SetBit(std::uint32_t& value, int bit);
    static bool GetBit(std::uint32_t value, int bit) { return (value & Mask(bit)) != 0; }
    static std::uint32_t ClearBit(const std::uint32_t& value, int bit) { return value & ~Mask(bit); }
    static std::uint32_t ToggleBit(const std::uint32_t& value, int bit) { return value ^ Mask(bit); }
    // Low byte first; fails with std::runtime_error when the stream ends early.
    static std::uint16_t ReadUShort(std::istream& stream);

private:
    static std::uint32_t Mask(int bit) { return 1u << (static_cast<unsigned>(bit) & 31u); }
};

}  // namespace Tolvar::Extensions
