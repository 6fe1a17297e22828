#include "game/world/BigDoubleFormatter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Ecs::Game {

namespace {

// Suffix groups 5 and above take two letters: 'a'..'z' twice gives 676 of them.
constexpr std::int64_t LastLetterGroup = 5 + 26 * 26 - 1;

std::span<const char> Fixed(std::string_view text, int& length) {
    length = static_cast<int>(text.size());
    return {text.data(), text.size()};
}

// The digits of a normalised mantissa (1 <= m < 10, non-negative) times 10^(exponent mod 3), with at
// most four significant digits, into out; returns the count written.
int WriteDigits(double mantissa, std::int64_t exponent, char* out) {
    const auto a = static_cast<int>(exponent % 3);
    for (int i = 0; i < a; ++i) mantissa *= 10.0;
    int f = 0;
    if (mantissa < 100000.0) {
        do {
            mantissa *= 10.0;
            ++f;
        } while (f != 3 - a && mantissa < 100000.0);
    }
    // Below 10^5 by construction, so the conversion is exact in range.
    auto n = static_cast<std::int64_t>(mantissa);
    int count = 0;
    bool skipping = true;
    while (true) {
        const auto d = static_cast<int>(n % 10);
        if (d == 0 && f > 0 && skipping) {
            // Trailing zeros of the fraction are dropped.
        } else {
            skipping = false;
            out[count++] = static_cast<char>('0' + d);
            if (f == 1) out[count++] = '.';
        }
        --f;
        if (f < 0 && n > -10 && n < 10) break;
        n /= 10;
    }
    std::reverse(out, out + count);
    return count;
}

}  // namespace

std::span<const char> BigDoubleFormatter::ToChars(const BigNumber& number, int& length) {
    const double m = number.Mantissa;
    if (std::isnan(m)) return Fixed(NaNChars, length);
    if (m == std::numeric_limits<double>::infinity()) return Fixed(InifinityChars, length);
    if (m == -std::numeric_limits<double>::infinity()) return Fixed(MinusInfinityChars, length);
    if (std::abs(m) < std::numeric_limits<double>::denorm_min()) return Fixed(ZeroChars, length);
    return Append(number, length);
}

std::span<const char> BigDoubleFormatter::Append(const BigNumber& number, int& length) {
    double mantissa = number.Mantissa;
    std::int64_t exponent = number.Exponent;
    if (!std::isfinite(mantissa) || mantissa == 0.0) return ToChars(number, length);
    std::size_t s = 0;
    if (mantissa < 0.0) {
        _buffer[s++] = '-';
        mantissa = -mantissa;
    }
    // Bring the mantissa into [1, 10); a double's own exponent bounds the steps.
    while (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++exponent;
    }
    while (mantissa < 1.0) {
        mantissa *= 10.0;
        --exponent;
    }
    char* out = _buffer.data() + s;
    const std::size_t room = BufferSize - s;
    std::size_t written = 0;
    if (exponent < 0) {
        // Below one: a plain decimal ("0.512"); what rounds to nothing shows as 0.
        const double value = mantissa * std::pow(10.0, static_cast<double>(exponent));
        auto text = fmt::format("{:.3f}", value);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        if (text == "0") s = 0;  // no "-0"
        out = _buffer.data() + s;
        written = std::min(text.size(), BufferSize - s);
        std::copy_n(text.data(), written, out);
    } else if (exponent / 3 > LastLetterGroup) {
        // Beyond "zz": three significant digits and the exponent ("-9.99e2147483647" is 16 characters).
        const auto text = fmt::format("{:.2f}", std::floor(mantissa * 100.0) / 100.0);
        std::string trimmed = text;
        while (trimmed.back() == '0') trimmed.pop_back();
        if (trimmed.back() == '.') trimmed.pop_back();
        const auto full = fmt::format("{}e{}", trimmed, exponent);
        written = std::min(full.size(), room);
        std::copy_n(full.data(), written, out);
    } else {
        written = static_cast<std::size_t>(WriteDigits(mantissa, exponent, out));
        const std::int64_t g = exponent / 3;
        if (g >= 1 && g <= 4) {
            out[written++] = "KMBT"[g - 1];
        } else if (g >= 5) {
            out[written++] = static_cast<char>('a' + (g - 5) / 26);
            out[written++] = static_cast<char>('a' + (g - 5) % 26);
        }
    }
    length = static_cast<int>(s + written);
    return {_buffer.data(), BufferSize};
}

std::string_view BigDoubleFormatter::ToText(const BigNumber& number) {
    int length = 0;
    const auto chars = ToChars(number, length);
    return {chars.data(), static_cast<std::size_t>(length)};
}

}  // namespace Ecs::Game
