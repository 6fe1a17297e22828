/*
 * Checks the random source for repeatable sequences, the ends of its ranges and the shape of its
 * geometric draws. Fixed seeds make the sampling loops give the same result on every run.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Random.hpp"

using namespace Platform;

TEST(RandomSource, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<std::uint32_t> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.NextUInt());
        sb.push_back(b.NextUInt());
        sc.push_back(c.NextUInt());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.SetSeed(42);
    EXPECT_EQ(a.NextUInt(), sa[0]);
}

TEST(RandomSource, IntRangeExcludesTheUpperBound) {
    Random r(1);
    bool seen[4] = {};
    // Four values over 2000 draws: each should turn up about 500 times, so a missing one means a
    // wrong range.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5);
        seen[v - 1] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
    // An empty or reversed int range returns its first argument.
    EXPECT_EQ(r.Range(3, 3), 3);
    EXPECT_EQ(r.Range(5, 2), 5);
    // The span of this range is 2^32 - 1, which does not fit in an int, so the width cannot be
    // computed in int.
    int wide = r.Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(wide, 2147483647);
}

TEST(RandomSource, FloatRangesIncludeBothEnds) {
    Random r(7);
    // Each starts at the opposite end, so the draws pull them apart. About 10 of 100000 values
    // should fall within 1e-4 of either end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(2.0f, 3.0f);
        ASSERT_GE(v, 2.0f);
        ASSERT_LE(v, 3.0f);
        float u = r.Value();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
    // Reversed float bounds still give a value between them, unlike the int version.
    float reversed = r.Range(3.0f, 2.0f);
    EXPECT_GE(reversed, 2.0f);
    EXPECT_LE(reversed, 3.0f);
}

TEST(RandomSource, GeometricDraws) {
    Random r(9);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
        Quaternion q = r.Rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Saturation and value are fixed at 1 and just the hue varies, so the largest channel must
        // be 1.
        Color c = r.ColorHSV(0, 1, 1, 1, 1, 1);
        ASSERT_FLOAT_EQ(std::max(c.r, std::max(c.g, c.b)), 1.0f);
    }
}

TEST(RandomSource, SharedSourceIsReseedable) {
    Random::Shared().SetSeed(5);
    int first = Random::Shared().Range(0, 1000000);
    Random::Shared().SetSeed(5);
    EXPECT_EQ(Random::Shared().Range(0, 1000000), first);
}
