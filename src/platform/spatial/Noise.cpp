/*
 * Produces two kinds of 2D noise. NoiseGenerator scales the coordinates by its frequency and
 * samples libnoise in the plane where the middle coordinate is 0, using the seed given at
 * construction. PerlinNoise needs no object: it hashes the four corners of the unit cell around
 * the point through a fixed permutation, takes a gradient value at each and blends them smoothly.
 * Both clamp their results, the first to -1..1 and the second to 0..1.
 */
#include "platform/spatial/Noise.hpp"

#include <algorithm>
#include <cmath>

#include <libnoise/noise.h>

namespace Platform::Spatial {

// Defined here so that the header does not need libnoise. The constructor sets up the four modules
// whatever the type; GetNoise then reads at most one of them.
struct NoiseGenerator::Modules {
    noise::module::Perlin perlin;
    noise::module::Billow billow;
    noise::module::RidgedMulti ridged;
    noise::module::Voronoi voronoi;
};

NoiseGenerator::NoiseGenerator(int seed, NoiseType type, float frequency)
    : _seed(seed), _type(type), _frequency(frequency), _modules(std::make_unique<Modules>()) {
    // The generator's frequency scales the coordinates; the modules run at their own frequency 1.
    _modules->perlin.SetSeed(seed);
    // Three octaves add two layers of finer detail to the base layer. Changing the count changes
    // the values a given seed produces.
    _modules->perlin.SetOctaveCount(3);
    _modules->billow.SetSeed(seed);
    _modules->billow.SetOctaveCount(3);
    _modules->ridged.SetSeed(seed);
    _modules->ridged.SetOctaveCount(3);
    _modules->voronoi.SetSeed(seed);
    _modules->voronoi.SetFrequency(1.0);
    // With distance off, the value depends only on the nearest seed point, so cells are flat
    // patches instead of slopes.
    _modules->voronoi.EnableDistance(false);
}

NoiseGenerator::~NoiseGenerator() = default;

float NoiseGenerator::GetNoise(float x, float y) const {
    // At the default frequency 0.01, x = 150 samples the module at about 1.5, so one noise cell
    // spans 100 units.
    const double sx = static_cast<double>(x) * _frequency;
    const double sz = static_cast<double>(y) * _frequency;
    double value = 0.0;
    switch (_type) {
        case NoiseType::Perlin:
            value = _modules->perlin.GetValue(sx, 0.0, sz);
            break;
        case NoiseType::Billow:
            value = _modules->billow.GetValue(sx, 0.0, sz);
            break;
        case NoiseType::RidgedMulti:
            value = _modules->ridged.GetValue(sx, 0.0, sz);
            break;
        case NoiseType::Voronoi:
            value = _modules->voronoi.GetValue(sx, 0.0, sz);
            break;
        case NoiseType::Value:
            // A plain function and not a module, so the seed is passed with the call and there is
            // a single layer without octaves.
            value = noise::ValueCoherentNoise3D(sx, 0.0, sz, _seed, noise::QUALITY_STD);
            break;
    }
    // The modules can overshoot slightly; callers rely on -1..1.
    return static_cast<float>(std::clamp(value, -1.0, 1.0));
}

namespace {

// Ken Perlin's reference permutation, doubled to skip the wrap.
constexpr std::array<std::uint8_t, 256> Permutation = {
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

// The mask keeps the index in 0..255, so sums may run past the table: 255 + 255 + 1 = 511 reads
// entry 255.
int P(int i) { return Permutation[static_cast<std::size_t>(i & 255)]; }
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The low three bits of the hash pick one of eight directions, four diagonal and four along the
// axes; the result is the dot product with the offset from the corner.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

const std::array<std::uint8_t, 256>& ReferencePermutation() { return Permutation; }

float PerlinNoise(float x, float y) {
    // Infinity and NaN have no cell to look up, so they get the middle of the range.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The remainder is taken before the cast because a large float would not fit an int. Adding
    // 256 makes negatives positive: cell -3 becomes 253, and cell 300 becomes 44.
    const int xi = static_cast<int>(std::fmod(fx, 256.0f) + 256.0f) & 255;
    const int yi = static_cast<int>(std::fmod(fy, 256.0f) + 256.0f) & 255;
    // Measured from the floor, so it is never negative: -2.25 lies in cell -3 at 0.75.
    const float xf = x - fx;
    const float yf = y - fy;
    const float u = Fade(xf);
    const float v = Fade(yf);
    // The first letter stands for the x side and the second for the y side, b being the farther
    // one. Past cell 255 the mask in P leads back to corner 0, so the pattern repeats without a
    // seam.
    const int aa = P(P(xi) + yi);
    const int ab = P(P(xi) + yi + 1);
    const int ba = P(P(xi + 1) + yi);
    const int bb = P(P(xi + 1) + yi + 1);
    // Offsets are relative to the corner concerned, hence the -1 for the far sides. The blend runs
    // along x first, then y. At whole coordinates the near offset is zero, so the final result is
    // 0.5.
    const float value = Lerp(Lerp(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                             Lerp(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), v);
    // Two-dimensional gradient noise stays within about +-1; map it to 0..1.
    return std::clamp(value * 0.5f + 0.5f, 0.0f, 1.0f);
}

}  // namespace Platform::Spatial
