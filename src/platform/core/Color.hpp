// Colours: `Color` (RGBA floats, linear 0..1 but not clamped) and `Color32` (RGBA8), with HSV conversion.
//
// Value types, no allocation. Color32 from Color clamps and rounds to nearest.
#pragma once

#include <cstdint>

#include "platform/core/Mathf.hpp"

namespace Platform {

// Default construction gives opaque black, unlike Clear(), whose alpha is 0. Nothing here clamps
// channels, so sums and products may leave 0..1 until Color32::FromColor brings them back.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float _r, float _g, float _b, float _a = 1.0f) : r(_r), g(_g), b(_b), a(_a) {}

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The green and blue parts equal 235/255 and 4/255, so this is not the pure (1, 1, 0).
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }

    // Hue, saturation in [0, 1]; value is not clamped (values above 1 give bright colours). Alpha 1.
    static Color HSVToRGB(float h, float s, float v);
    // Value is the largest channel and may exceed 1. Greys have no hue and report h = 0, and black
    // also reports s = 0, which avoids both divisions by zero.
    static void RGBToHSV(Color c, float& h, float& s, float& v);

    // A t outside 0..1 extrapolates: from 0 to 1 with t = 1.5 a channel reads 1.5. Lerp clamps t
    // first.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    friend constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    friend constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Alpha is scaled too: White() * 0.5f is half transparent as well as grey.
    friend constexpr Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    // Exact float comparison, so colours that differ only by rounding are unequal.
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t _r, std::uint8_t _g, std::uint8_t _b, std::uint8_t _a)
        : r(_r), g(_g), b(_b), a(_a) {}
    static Color32 FromColor(Color c);
    // Dividing by 255 mirrors FromColor, so each byte survives the round trip: 128 becomes about
    // 0.502 and rounds back to 128.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend constexpr bool operator==(Color32 x, Color32 y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
};

}  // namespace Platform
