// 2D simplex noise over the reference permutation of improved noise, scaled into [0, 1].
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Tolvar::Extensions::Graffen {

// width × height values; (i, j) at i × height + j.
struct NoiseField {
    int Width = 0;
    int Height = 0;
    std::vector<float> Values;
    float At(int i, int j) const { return Values[static_cast<std::size_t>(i * Height + j)]; }
};

class Noise {
public:
    Noise() = delete;
    // result(i, j) = 0.5 + 0.5 × n(i × scale, offset + j × scale).
    static NoiseField Calc2DZeroOne(float offset, int width, int height, float scale);
    // Simplex noise at (x, y), within [-1, 1].
    static float Generate(float x, float y);

    static const std::array<std::uint8_t, 512> PermOriginal;
};

}  // namespace Tolvar::Extensions::Graffen
