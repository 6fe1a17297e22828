#pragma once
// Short text of a big number given as a mantissa and a power of ten: four significant digits and a
// thousands suffix ("5.12K", "10M", "-2.5aa"; after "T" come two lowercase letters, "aa" to "zz").
//
// Every input is safe: NaN and infinities have fixed texts; a mantissa outside [1, 10) is normalised
// first; a number beyond "zz" is written as "9.99e2100"; one below 1 (negative exponent) is written as
// a plain decimal with at most three decimals ("0.512"). The text always fits the 16-character
// buffer. The buffer is shared: the result is valid until the next call. Main thread only.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Ecs::Game {

struct BigNumber {
    // Magnitude in [1, 10) for a normalised number, or 0.
    double Mantissa = 0.0;
    // Power of ten.
    std::int32_t Exponent = 0;
};

class BigDoubleFormatter {
public:
    static constexpr std::size_t BufferSize = 16;
    static constexpr std::string_view NaNChars = "NaN";
    static constexpr std::string_view InifinityChars = "+Infinity";
    static constexpr std::string_view MinusInfinityChars = "-Infinity";
    static constexpr std::string_view ZeroChars = "0";
    static constexpr int DigitsAfterZero = 2;

    // The text's characters; the first `length` of them are the text.
    static std::span<const char> ToChars(const BigNumber& number, int& length);
    // The digits and suffix of a finite, non-zero number into the shared buffer.
    static std::span<const char> Append(const BigNumber& number, int& length);
    // ToChars as a string view (valid until the next call).
    static std::string_view ToText(const BigNumber& number);

private:
    inline static std::array<char, BufferSize> _buffer{};
};

}  // namespace Ecs::Game
