#include "debug/graffen/Noise.hpp"

namespace Tolvar::Extensions::Graffen {

namespace {
constexpr std::uint8_t Reference[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr std::array<std::uint8_t, 512> Twice() {
    std::array<std::uint8_t, 512> table{};
    for (int i = 0; i < 512; ++i) table[static_cast<std::size_t>(i)] = Reference[i & 255];
    return table;
}

// Truncation for positive values, truncation minus one otherwise (0 gives -1).
int FastFloor(float v) { return v > 0 ? static_cast<int>(v) : static_cast<int>(v) - 1; }

int Mod(int x, int m) {
    const int a = x % m;
    return a < 0 ? a + m : a;
}

float Grad(int hash, float x, float y) {
    const int h = hash & 7;
    const float u = h < 4 ? x : y;
    const float v = h < 4 ? y : x;
    return ((h & 1) != 0 ? -u : u) + ((h & 2) != 0 ? -2.0f * v : 2.0f * v);
}

float Corner(float x, float y, int hash) {
    float t = 0.5f - x * x - y * y;
    if (t < 0) return 0;
    t *= t;
    return t * t * Grad(hash, x, y);
}
}  // namespace

const std::array<std::uint8_t, 512> Noise::PermOriginal = Twice();
int Noise::_seed = 0;
std::array<std::uint8_t, 512> Noise::_perm = Twice();

float Noise::Generate(float x, float y) {
    constexpr float F2 = 0.366025403f;
    constexpr float G2 = 0.211324865f;
    const float s = (x + y) * F2;
    const int i = FastFloor(x + s);
    const int j = FastFloor(y + s);
    const float t = static_cast<float>(i + j) * G2;
    const float x0 = x - (static_cast<float>(i) - t);
    const float y0 = y - (static_cast<float>(j) - t);
    const int i1 = x0 > y0 ? 1 : 0;
    const int j1 = x0 > y0 ? 0 : 1;
    const float x1 = x0 - static_cast<float>(i1) + G2;
    const float y1 = y0 - static_cast<float>(j1) + G2;
    const float x2 = x0 - 1.0f + 0.4226497f;
    const float y2 = y0 - 1.0f + 0.4226497f;
    const int ii = Mod(i, 256);
    const int jj = Mod(j, 256);
    auto p = [](int index) { return static_cast<int>(_perm[static_cast<std::size_t>(index)]); };
    const float n0 = Corner(x0, y0, p(ii + p(jj)));
    const float n1 = Corner(x1, y1, p(ii + i1 + p(jj + j1)));
    const float n2 = Corner(x2, y2, p(ii + 1 + p(jj + 1)));
    return 40.0f * (n0 + n1 + n2);
}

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
