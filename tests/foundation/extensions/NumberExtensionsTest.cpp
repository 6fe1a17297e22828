/*
 * Fixes the numeric conventions of the float, double and long helpers: strict tolerances, rounding
 * of halves to even, range clamping and angle wrapping. It also follows a ring-buffer average
 * through filling, wrapping and resetting, and creates real directories under the system's
 * temporary folder. Tables of cases print the failing value, so a broken row can be found from the
 * output.
 */
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/extensions/DirectoryExtensions.hpp"
#include "foundation/extensions/DoubleExtension.hpp"
#include "foundation/extensions/FloatExtension.hpp"
#include "foundation/extensions/LongExtension.hpp"
#include "foundation/extensions/SmoothedValue.hpp"

using namespace Tolvar::Extensions;

TEST(FloatExtensionTolerance, StrictComparisonsAtTheDefaultEpsilon) {
    struct Case {
        float value;
        bool isZero, notZero;
    };
    // Both comparisons are strict, so 0.01, exactly the default epsilon, is neither zero nor
    // non-zero. Code must not treat NotZero as the negation of IsZero.
    const Case cases[] = {{0.01f, false, false},
                          {0.0099f, true, false},
                          {-0.0099f, true, false},
                          {0.0101f, false, true},
                          {0.0f, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(FloatExtension::IsZero(c.value), c.isZero) << c.value;
        EXPECT_EQ(FloatExtension::NotZero(c.value), c.notZero) << c.value;
    }
    EXPECT_TRUE(FloatExtension::Equal(1.0f, 1.005f));
    EXPECT_FALSE(FloatExtension::Equal(1.0f, 1.02f));
    EXPECT_TRUE(FloatExtension::NotEqual(1.0f, 1.02f));
    EXPECT_TRUE(FloatExtension::IsZero(0.5f, 1.0f));
}

TEST(FloatExtensionSigns, ZeroAndNanAreNegative) {
    EXPECT_EQ(FloatExtension::Sign(0.0f), -1.0f);
    // NaN fails every ordered comparison, so it ends up on the negative side together with 0.
    EXPECT_EQ(FloatExtension::Sign(NAN), -1.0f);
    EXPECT_EQ(FloatExtension::Sign(0.1f), 1.0f);
    // SignZero applies the tolerance: 0.005 lies within 0.01 and counts as zero.
    EXPECT_EQ(FloatExtension::SignZero(0.005f), 0.0f);
    EXPECT_EQ(FloatExtension::SignZero(-0.5f), -1.0f);
    EXPECT_TRUE(FloatExtension::IsNan(NAN));
}

TEST(FloatExtensionRounding, HalvesGoToEven) {
    struct Case {
        float value, expected;
    };
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f}, {2.5f, 2.0f},  {3.5f, 4.0f},
                          {-2.5f, -2.0f}, {2.4f, 2.0f}, {-2.6f, -3.0f}};
    for (const auto& c : cases) EXPECT_EQ(FloatExtension::Round(c.value), c.expected) << c.value;
    float negativeZero = FloatExtension::Round(-0.5f);
    // -0.0 compares equal to 0.0, so the sign bit needs its own check below.
    EXPECT_EQ(negativeZero, 0.0f);
    EXPECT_TRUE(std::signbit(negativeZero));
    EXPECT_EQ(FloatExtension::RoundInt(-1.5f), -2);
    // 1e10 does not fit in an int and saturates at the maximum.
    EXPECT_EQ(FloatExtension::RoundInt(1e10f), 2147483647);
    // Flooring goes down, not toward zero; a plain cast would give 0.
    EXPECT_EQ(FloatExtension::FloorInt(-0.1f), -1);
    EXPECT_EQ(FloatExtension::CeilInt(0.1f), 1);
    EXPECT_EQ(DoubleExtension::Round(2.5), 2.0);
    EXPECT_EQ(DoubleExtension::Round(-3.5), -4.0);
}

TEST(FloatExtensionRounding, DecimalDigitsAndTheirRange) {
    EXPECT_FLOAT_EQ(FloatExtension::Round(1.23456f, 2), 1.23f);
    EXPECT_FLOAT_EQ(FloatExtension::Round(0.125f, 2), 0.12f);  // exact half in binary: to even
    // 0.375 is also exact in binary: 37.5 hundredths round to the even 38.
    EXPECT_FLOAT_EQ(FloatExtension::Round(0.375f, 2), 0.38f);
    EXPECT_FLOAT_EQ(FloatExtension::Round(7.5f, 0), 8.0f);
    EXPECT_FLOAT_EQ(FloatExtension::Round(3e30f, 15), 3e30f);
    try {
        // The digit count must lie in 0 to 15. The exception carries the parameter's name and the
        // rejected value as text.
        FloatExtension::Round(1.0f, 16);
        FAIL();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "eps");
        EXPECT_EQ(e.ActualValue(), "16");
    }
    EXPECT_THROW(FloatExtension::Round(1.0f, -1), ArgumentOutOfRangeException);
}

TEST(FloatExtensionRanges, ClampLerpAndBetween) {
    // With reversed bounds the first one wins: 5 is below 10, so 10 comes back.
    EXPECT_EQ(FloatExtension::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(FloatExtension::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(FloatExtension::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // Negative input scales the first limit by its magnitude, 0.5 * 4 = 2, and positive input
    // scales the second, 0.5 * 8 = 4.
    EXPECT_EQ(FloatExtension::ToRangeClamp(-0.5f, 4.0f, 8.0f), 2.0f);
    EXPECT_EQ(FloatExtension::ToRangeClamp(0.5f, 4.0f, 8.0f), 4.0f);
    EXPECT_EQ(FloatExtension::ToRangeClamp(-1.0f, 4.0f, 8.0f), 4.0f);
    EXPECT_FALSE(FloatExtension::IsBetween(1.0f, 1.0f, 3.0f));
    // The bounds may come in either order, but both ends are excluded.
    EXPECT_TRUE(FloatExtension::IsBetween(2.0f, 3.0f, 1.0f));
    EXPECT_FALSE(FloatExtension::IsBetween(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(FloatExtension::IsBetweenOrEqual(1.0f, 3.0f, 1.0f));
    EXPECT_TRUE(FloatExtension::IsBetweenOrEqual(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(FloatExtension::IsBetweenOrEqual(1.1f, 1.0f, 1.0f));
    EXPECT_EQ(FloatExtension::Max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(DoubleExtension::Min(3.0, -1.0), -1.0);
    EXPECT_EQ(DoubleExtension::Clamp(5.0, 10.0, 0.0), 10.0);
    EXPECT_EQ(DoubleExtension::Lerp(0.0, 4.0, -1.0), 0.0);
    EXPECT_EQ(LongExtension::Max(5, 7), 7);
    EXPECT_EQ(LongExtension::ToMegabytes(1048576), 1.0f);
    EXPECT_EQ(LongExtension::ToMegabytes(0), 0.0f);
}

TEST(FloatExtensionAngles, AngleClampWrapsBeforeClamping) {
    // 350 wraps to -10, which is already in range. Clamping first would have given 90.
    EXPECT_FLOAT_EQ(FloatExtension::AngleClamp(350.0f, -90.0f, 90.0f), -10.0f);
    EXPECT_FLOAT_EQ(FloatExtension::AngleClamp(-190.0f, -180.0f, 180.0f), 170.0f);
    EXPECT_FLOAT_EQ(FloatExtension::AngleClamp(720.0f, -45.0f, 45.0f), 0.0f);
    EXPECT_FLOAT_EQ(FloatExtension::AngleClamp(100.0f, -45.0f, 45.0f), 45.0f);
}

TEST(FloatExtensionAngles, LerpAngleTakesTheShortTurn) {
    const float pi = 3.1415927f;
    // Angles are in radians. From 0 to 1.5 pi the short way is -pi/2, and half of that is -pi/4.
    EXPECT_NEAR(FloatExtension::LerpAngle(0.0f, 1.5f * pi, 0.5f), -pi / 4.0f, 1e-5f);
    // An exact half turn keeps its positive direction.
    EXPECT_NEAR(FloatExtension::LerpAngle(0.0f, pi, 1.0f), pi, 1e-6f);
    EXPECT_NEAR(FloatExtension::LerpAngle(1.0f, 2.0f, 2.0f), 2.0f, 1e-6f);
}

TEST(SmoothedValueTest, RingAverageCountsUnwrittenSlotsAsZero) {
    SmoothedValue value(5);
    value.Add(10.0f);
    // One sample of 10 over five slots gives 10 / 5 = 2, so the average starts low until the ring
    // is full.
    EXPECT_FLOAT_EQ(value, 2.0f);
    for (int i = 0; i < 4; ++i) value.Add(10.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // The sixth sample overwrites the oldest: (0 + 4 * 10) / 5 = 8.
    value.Add(0.0f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    // Set fills all the slots, so the next Add gives (8 + 4 * 3) / 5 = 4.
    value.Set(3.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    value.Add(8.0f);  // slot 0 again after Set
    EXPECT_FLOAT_EQ(value, 4.0f);
    // With no slots, Add has no effect and the value is 0 instead of a division by zero.
    SmoothedValue empty(0);
    empty.Add(1.0f);
    EXPECT_EQ(empty.Value(), 0.0f);
}

TEST(DirectoryExtensionsTest, CreatesEachPieceAndSkipsEmptyOnes) {
    // The process id keeps parallel runs apart, and removing the folder first stops leftovers from
    // satisfying the checks.
    auto root = std::filesystem::temp_directory_path() / ("vv-createpath-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directory(root);
    DirectoryExtensions::CreatePath(root.string(), "a//b/");
    EXPECT_TRUE(std::filesystem::is_directory(root / "a"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b"));
    DirectoryExtensions::CreatePath(root.string(), "a/b");  // existing: nothing to do
    std::filesystem::remove_all(root);
    // Only the pieces of the second argument are created. The first must already exist, otherwise
    // the filesystem error reaches the caller.
    EXPECT_THROW(DirectoryExtensions::CreatePath((root / "missing-parent").string() + "/x/y", "z"),
                 std::filesystem::filesystem_error);
}
