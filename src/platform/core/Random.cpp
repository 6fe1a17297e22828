/*
 * Draws uniform numbers and builds points, rotations and colours from them. Each draw ends in
 * NextUInt, which advances the instance's four state words, so results depend on the seed and on
 * the order and number of earlier calls. The rejection loops use a varying number of draws, so one
 * added or reordered call shifts what later calls on that instance return.
 */
#include "platform/core/Random.hpp"

#include <cmath>

namespace Platform {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::SetSeed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = SplitMix(x), b = SplitMix(x);
    _state[0] = std::uint32_t(a);
    _state[1] = std::uint32_t(a >> 32);
    _state[2] = std::uint32_t(b);
    _state[3] = std::uint32_t(b >> 32);
    // An all-zero state would never change under the shifts, xors and rotation in NextUInt, which
    // would then return 0 forever.
    if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t result = Rotl(_state[1] * 5u, 7) * 9u;
    // Taken before the xors below overwrite _state[1]; their order is part of the sequence.
    std::uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the state does not advance.
    if (max <= min) return min;
    // Widened before subtracting, because the full int range spans 4294967295, which overflows
    // int.
    std::uint64_t span = std::uint64_t(std::int64_t(max) - std::int64_t(min));
    // Lemire's multiply-shift with rejection of the biased low part.
    std::uint64_t m = std::uint64_t(NextUInt()) * span;
    std::uint32_t low = std::uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span: for span 10 it is 6, so low values 0 to 5 are redrawn. It is
        // below span, so the outer test can skip the division.
        std::uint32_t threshold = std::uint32_t((0x100000000ull - span) % span);
        while (low < threshold) {
            m = std::uint64_t(NextUInt()) * span;
            low = std::uint32_t(m);
        }
    }
    return int(std::int64_t(min) + std::int64_t(m >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return float(NextUInt() >> 8) / 16777215.0f;
}

float Random::ValueExclusive() { return float(NextUInt() >> 8) / 16777216.0f; }

float Random::Range(float min, float max) {
    float r = min + (max - min) * Value();
    // Rounding in the multiply must not step past the upper bound.
    float hi = min > max ? min : max, lo = min > max ? max : min;
    return r > hi ? hi : (r < lo ? lo : r);
}

std::uint8_t Random::Byte(std::uint8_t maxInclusive) { return std::uint8_t(Range(0, int(maxInclusive) + 1)); }

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        // Braces evaluate left to right, so x is drawn before y on every compiler.
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p = InsideUnitSphere();
        float sqr = p.SqrMagnitude();
        // Near-centre points are redrawn, as dividing by a zero or tiny length gives no reliable
        // direction.
        if (sqr > 1e-6f) return p / std::sqrt(sqr);
    }
}

Quaternion Random::Rotation() {
    // Shoemake's uniform rotation from three uniform numbers.
    float u1 = Value(), u2 = ValueExclusive() * 2.0f * Mathf::PI, u3 = ValueExclusive() * 2.0f * Mathf::PI;
    // The squares of a and b sum to 1, so the quaternion is already unit length apart from
    // rounding.
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.Normalized();
}

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
    float h = Range(hueMin, hueMax), s = Range(saturationMin, saturationMax), v = Range(valueMin, valueMax);
    Color c = Color::HSVToRGB(h, s, v);
    c.a = Range(alphaMin, alphaMax);
    return c;
}

}  // namespace Platform
