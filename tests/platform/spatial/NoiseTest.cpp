/*
 * Checks the seeded noise generator for each noise type and the separate PerlinNoise function.
 * Both are sampled along fixed steps and tested for properties such as range, repeatability and
 * smoothness, not for stored values.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/spatial/Noise.hpp"

namespace Platform::Spatial {
namespace {

class NoiseTypes : public ::testing::TestWithParam<NoiseType> {};

TEST_P(NoiseTypes, RepeatsBySeedStaysInRangeAndVaries) {
    NoiseGenerator a(1337, GetParam(), 0.05f);
    NoiseGenerator b(1337, GetParam(), 0.05f);
    NoiseGenerator other(42, GetParam(), 0.05f);
    int differs = 0;
    // The extremes start at the wrong ends of the range, so the first sample sets both.
    float min = 1, max = -1;
    for (int x = 0; x < 64; ++x) {
        for (int y = 0; y < 64; ++y) {
            const float v = a.GetNoise(x * 1.3f, y * 0.7f);
            EXPECT_EQ(v, b.GetNoise(x * 1.3f, y * 0.7f));
            ASSERT_GE(v, -1.0f);
            ASSERT_LE(v, 1.0f);
            differs += v != other.GetNoise(x * 1.3f, y * 0.7f);
            min = std::min(min, v);
            max = std::max(max, v);
        }
    }
    // The grid gives 64 x 64 = 4096 samples, and over 1000 must change with the seed.
    EXPECT_GT(differs, 1000);
    EXPECT_GT(max - min, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(All, NoiseTypes,
                         ::testing::Values(NoiseType::Perlin, NoiseType::Billow, NoiseType::RidgedMulti,
                                           NoiseType::Voronoi, NoiseType::Value));

TEST(PerlinNoise, SmoothInZeroToOneAndHalfAtLatticePoints) {
    for (int x = -5; x <= 5; ++x)
        for (int y = -5; y <= 5; ++y) EXPECT_FLOAT_EQ(PerlinNoise(x, y), 0.5f);
    float previous = PerlinNoise(0.1f, 0.2f);
    for (int i = 1; i < 1000; ++i) {
        const float v = PerlinNoise(0.1f + i * 0.01f, 0.2f + i * 0.003f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        EXPECT_LT(std::fabs(v - previous), 0.05f);  // continuous
        previous = v;
    }
    // The pattern repeats after 256 units in x; the tolerance absorbs float rounding at the larger
    // coordinate.
    EXPECT_NEAR(PerlinNoise(3.3f, 4.4f), PerlinNoise(3.3f + 256.0f, 4.4f), 1e-3f);
    // A NaN coordinate must give the middle value and not spread into the result.
    EXPECT_FLOAT_EQ(PerlinNoise(NAN, 1.0f), 0.5f);
}

}  // namespace
}  // namespace Platform::Spatial
