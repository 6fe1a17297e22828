/*
 * Does arithmetic, ordering and hashing on numbers stored as a double and a power of ten. Addition
 * and subtraction first bring both operands to the larger scale, while multiplication and division
 * combine the scales directly. Results go back through the constructor, which restores the normal
 * form that the comparisons rely on.
 */
#include "game/world/Quantity.hpp"

#include <bit>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace Ecs::Game {

namespace {

double PowerOfTen(std::int64_t exponent) { return std::pow(10.0, static_cast<double>(exponent)); }

// The larger scale, and both numbers brought to it.
struct Aligned {
    double A;
    double B;
    std::int32_t Scale;
};

// For example, 2e18x3 and 5e18x1 become 2e18 and 5e16 at scale 3. The exponent is widened to 64
// bits so the difference cannot overflow; past 308 the power is infinite and a finite smaller
// operand becomes 0.
Aligned Align(const Quantity& a, const Quantity& b) {
    if (a.Scale >= b.Scale) return {a.Number, b.Number / PowerOfTen(std::int64_t{a.Scale} - b.Scale), a.Scale};
    return {a.Number / PowerOfTen(std::int64_t{b.Scale} - a.Scale), b.Number, b.Scale};
}

std::int32_t AddScales(std::int64_t a, std::int64_t b) {
    // Saturates instead of wrapping: a wrapped scale would turn a huge quantity into a tiny one.
    const std::int64_t sum = a + b;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

}  // namespace

// (5, 3) becomes 5000x0 and (5, 20) becomes 5e18x2. Zero and negative numbers never reach the
// limit, so they run down to scale 0. The scale is never raised.
Quantity::Quantity(double startingValue, std::int32_t startingScale) {
    while (startingScale > 0 && startingValue < DataResolutionPower) {
        startingValue *= 10.0;
        --startingScale;
    }
    Number = startingValue;
    Scale = startingScale;
}

Quantity operator+(const Quantity& a, const Quantity& b) {
    const Aligned v = Align(a, b);
    return {v.A + v.B, v.Scale};
}

Quantity operator-(const Quantity& a, const Quantity& b) {
    const Aligned v = Align(a, b);
    return {v.A - v.B, v.Scale};
}

Quantity operator*(const Quantity& a, const Quantity& b) { return {a.Number * b.Number, AddScales(a.Scale, b.Scale)}; }

Quantity operator/(const Quantity& a, const Quantity& b) {
    // The scale is widened before the minus sign because the smallest 32-bit value has no positive
    // counterpart.
    return {(1.0 / b.Number) * a.Number, AddScales(a.Scale, -std::int64_t{b.Scale})};
}

// Small additions can vanish: 500 added to 1e18x2 is 5 at that scale, while neighbouring doubles
// there lie 128 apart.
Quantity operator+(const Quantity& a, double x) { return {x / PowerOfTen(a.Scale) + a.Number, a.Scale}; }

Quantity operator-(const Quantity& a, double x) { return {a.Number - x / PowerOfTen(a.Scale), a.Scale}; }

Quantity operator*(const Quantity& a, double x) { return {x * a.Number, a.Scale}; }

Quantity operator/(const Quantity& a, double x) { return a * (1.0 / x); }

// The scale decides first: 1e18x1 is greater than 5e18x0 without a look at the numbers.
bool operator>(const Quantity& a, const Quantity& b) {
    if (a.Scale < b.Scale) return false;
    if (a.Scale > b.Scale) return true;
    return a.Number > b.Number;
}

bool operator<(const Quantity& a, const Quantity& b) {
    if (a.Scale > b.Scale) return false;
    if (a.Scale < b.Scale) return true;
    return a.Number < b.Number;
}

bool operator>=(const Quantity& a, const Quantity& b) {
    if (a.Scale > b.Scale) return true;
    if (a.Scale == b.Scale) return !(a.Number < b.Number);
    return false;
}

bool operator<=(const Quantity& a, const Quantity& b) {
    if (a.Scale < b.Scale) return true;
    if (a.Scale == b.Scale) return !(a.Number > b.Number);
    return false;
}

bool operator==(const Quantity& a, const Quantity& b) {
    return a.Scale == b.Scale && std::abs(a.Number - b.Number) < Quantity::Epsilon;
}

bool Quantity::Equals(const Quantity& other) const {
    // No nonzero difference is below the smallest denormal, so this holds for a zero difference
    // alone. NaN and infinity do not equal even themselves.
    return Scale == other.Scale && std::abs(Number - other.Number) < std::numeric_limits<double>::denorm_min();
}

std::int32_t Quantity::GetHashCode() const {
    // A double hashes as the exclusive or of its two 32-bit halves, with both zeros and every NaN alike.
    double number = Number;
    // Turns -0.0 into +0.0, which Equals treats as the same number, so their hashes must match.
    if (number == 0.0) number = 0.0;
    if (std::isnan(number)) number = std::numeric_limits<double>::quiet_NaN();
    const auto bits = std::bit_cast<std::uint64_t>(number);
    const auto numberHash = static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
    // Unsigned arithmetic makes the wrap well defined. 0x0 hashes to 22103 and a zero number with
    // scale 1 to 22134.
    const std::uint32_t hash = 31u * static_cast<std::uint32_t>(Scale) + numberHash + 22103u;
    return static_cast<std::int32_t>(hash);
}

std::string Quantity::ToString() const { return fmt::format("{}x{}", Number, Scale); }

}  // namespace Ecs::Game
