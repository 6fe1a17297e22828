#pragma once
// Decimal quantity: Number × 10^Scale for amounts past the range where a double keeps whole units.
//
// Normal form: a positive Scale is moved into Number while Number stays below 10^18, so a quantity
// with Scale above 0 has Number ≥ 10^18; a Scale of 0 or below is left as it is. Comparisons test the
// scale first, so they are meaningful for positive quantities in normal form. Pure value type.

#include <cstdint>
#include <string>

namespace Ecs::Game {

struct Quantity {
    static constexpr double Epsilon = 4.94065645841247e-108;
    static constexpr int DataResolution = 18;
    static constexpr double DataResolutionPower = 1e18;

    double Number = 0.0;
    std::int32_t Scale = 0;

    Quantity() = default;
    Quantity(double startingValue, std::int32_t startingScale);

    friend Quantity operator+(const Quantity& a, const Quantity& b);
    friend Quantity operator-(const Quantity& a, const Quantity& b);
    friend Quantity operator*(const Quantity& a, const Quantity& b);
    friend Quantity operator/(const Quantity& a, const Quantity& b);

    // A plain number counts as scale 0.
    friend Quantity operator+(const Quantity& a, double x);
    friend Quantity operator-(const Quantity& a, double x);
    friend Quantity operator*(const Quantity& a, double x);
    friend Quantity operator/(const Quantity& a, double x);

    friend bool operator>(const Quantity& a, const Quantity& b);
    friend bool operator<(const Quantity& a, const Quantity& b);
    friend bool operator>=(const Quantity& a, const Quantity& b);
    friend bool operator<=(const Quantity& a, const Quantity& b);
    // Equal scales and numbers closer than Epsilon.
    friend bool operator==(const Quantity& a, const Quantity& b);
    friend bool operator!=(const Quantity& a, const Quantity& b) { return !(a == b); }

    friend bool operator>(const Quantity& a, double x) { return a > Quantity(x, 0); }
    friend bool operator<(const Quantity& a, double x) { return a < Quantity(x, 0); }
    friend bool operator>=(const Quantity& a, double x) { return a >= Quantity(x, 0); }
    friend bool operator<=(const Quantity& a, double x) { return a <= Quantity(x, 0); }
    friend bool operator==(const Quantity& a, double x) { return a == Quantity(x, 0); }
    friend bool operator!=(const Quantity& a, double x) { return !(a == Quantity(x, 0)); }

    // Exactly equal: the same scale and the same number.
    bool Equals(const Quantity& other) const;
    // 31 × hash(Scale) + hash(Number) + 22103, wrapping at 32 bits.
    std::int32_t GetHashCode() const;
    // "5000x0"
    std::string ToString() const;
};

}  // namespace Ecs::Game
