/*
 * Evaluates 2D simplex noise and samples it into a rectangular field. Generate finds the triangle
 * around a point and sums what its three corners contribute; Calc2DZeroOne calls it per cell and
 * shifts the result around 0.5. The one shared state is a constant table filled during static
 * initialisation, so static initialisers in other files must not depend on it.
 */
#include "debug/graffen/Noise.hpp"

#include "platform/spatial/Noise.hpp"

namespace Tolvar::Extensions::Graffen {

namespace {
// The 256 entries are stored twice so that sums need no wrapping: the largest index in Generate is
// 255 + 1 + 255 = 511.
std::array<std::uint8_t, 512> Twice() {
    const auto& reference = Platform::Spatial::ReferencePermutation();
    std::array<std::uint8_t, 512> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = reference[i & 255];
    return table;
}

// Truncation for positive values, truncation minus one otherwise (0 gives -1).
int FastFloor(float v) { return v > 0 ? static_cast<int>(v) : static_cast<int>(v) - 1; }

// The remainder takes the sign of x in C++, so -1 % 256 is -1 and becomes 255 here. Cells left of
// or below the origin thus get a valid table index.
int Mod(int x, int m) {
    const int a = x % m;
    return a < 0 ? a + m : a;
}

// The low three bits pick one of eight gradients. Hash 5 swaps the axes and negates the first
// term, giving 2x - y.
float Grad(int hash, float x, float y) {
    const int h = hash & 7;
    const float u = h < 4 ? x : y;
    const float v = h < 4 ? y : x;
    return ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -2.0f * v : 2.0f * v);
}

// The weight falls to 0 at a squared distance of 0.5, so a corner fades out without a visible
// edge.
float Corner(float x, float y, int hash) {
    float t = 0.5f - x * x - y * y;
    if (t < 0) return 0;
    t *= t;
    return t * t * Grad(hash, x, y);
}
}  // namespace

const std::array<std::uint8_t, 512> Noise::PermOriginal = Twice();

float Noise::Generate(float x, float y) {
    constexpr float F2 = 0.366025403f;
    constexpr float G2 = 0.211324865f;
    const float s = (x + y) * F2;
    const int i = FastFloor(x + s);
    const int j = FastFloor(y + s);
    const float t = static_cast<float>(i + j) * G2;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    // Picks the middle corner of the triangle. For (0.5, 0.2) the cell is (0, 0), and 0.5 > 0.2
    // steps along x first, to corner (1, 0).
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - static_cast<float>(i1) + G2;
    const float y1 = y0 - static_cast<float>(j1) + G2;
    const float x2 = x0 - 1.0f + 0.4226497f;
    const float y2 = y0 - 1.0f + 0.4226497f;
    const int ii = Mod(i, 256);
    const int jj = Mod(j, 256);
    auto p = [](int index) { return static_cast<int>(PermOriginal[static_cast<std::size_t>(index)]); };
    const float n0 = Corner(x0, y0, p(ii + p(jj)));
    const float n1 = Corner(x1, y1, p(ii + i1 + p(jj + j1)));
    const float n2 = Corner(x2, y2, p(ii + 1 + p(jj + 1)));
    return 40.0f * (n0 + n1 + n2);
}

// A width or height of 0 or less gives an empty field. The offset moves the samples along the
// second axis only.
NoiseField Noise::Calc2DZeroOne(float offset, int width, int height, float scale) {
    NoiseField field;
    field.Width = width > 0 ? width : 0;
    field.Height = height > 0 ? height : 0;
    field.Values.resize(static_cast<std::size_t>(field.Width) * static_cast<std::size_t>(field.Height));
    for (int i = 0; i < field.Width; ++i)
        for (int j = 0; j < field.Height; ++j)
            field.Values[static_cast<std::size_t>(i * field.Height + j)] =
                0.5f + 0.5f * Generate(static_cast<float>(i) * scale, offset + static_cast<float>(j) * scale);
    return field;
}

}  // namespace Tolvar::Extensions::Graffen
