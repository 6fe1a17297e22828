// Quantity: the normal form, the arithmetic that brings results back to it, and the scale-first
// comparisons.

#include <gtest/gtest.h>

#include "game/world/Quantity.hpp"

using namespace Ecs::Game;

namespace {

// The number may differ by a few units in the last place; the scale must match exactly.
void ExpectQuantity(const Quantity& q, double number, int scale) {
    EXPECT_DOUBLE_EQ(q.Number, number);
    EXPECT_EQ(q.Scale, scale);
}

TEST(Quantity, ThePositiveScaleMovesIntoTheNumberBelowTenToTheEighteen) {
    // Each step multiplies the number by ten and lowers the scale by one: 5 at 3, 50 at 2, 500 at
    // 1, 5000 at 0. 5e17 at 2 stops after one step, as 5e18 is past the limit, and a negative
    // scale is left alone.
    ExpectQuantity(Quantity(5, 3), 5000, 0);
    ExpectQuantity(Quantity(2e18, 1), 2e18, 1);
    ExpectQuantity(Quantity(5e17, 2), 5e18, 1);
    ExpectQuantity(Quantity(7, -2), 7, -2);
    ExpectQuantity(Quantity(-3, 2), -300, 0);
}

TEST(Quantity, ArithmeticAlignsScalesAndNormalises) {
    ExpectQuantity(Quantity(2e18, 1) + Quantity(1e18, 1), 3e18, 1);
    // The operand of lower scale is brought up first: 1e18 at scale 0 is 1e17 at scale 1, and 2e18
    // less that is 1.9e18.
    ExpectQuantity(Quantity(2e18, 1) - Quantity(1e18, 0), 1.9e18, 1);
    ExpectQuantity(Quantity(1e18, 0) + Quantity(2e18, 1), 2.1e18, 1);
    ExpectQuantity(Quantity(3, 0) * Quantity(4, 0), 12, 0);
    // Numbers multiply and scales add; 4e36 is beyond the limit, so scale 2 remains.
    ExpectQuantity(Quantity(2e18, 1) * Quantity(2e18, 1), 4e36, 2);
    ExpectQuantity(Quantity(8, 0) / Quantity(2, 0), 4, 0);
    ExpectQuantity(Quantity(2e18, 1) + 1e18, 2.1e18, 1);
    ExpectQuantity(Quantity(2e18, 1) - 1e18, 1.9e18, 1);
    ExpectQuantity(Quantity(5, 0) * 2, 10, 0);
    ExpectQuantity(Quantity(5, 0) / 2.0f, 2.5, 0);
}

TEST(Quantity, ComparisonsTestTheScaleFirst) {
    // 1e18 is not below the limit, so `big` keeps scale 1 and wins on scale alone.
    const Quantity big(1e18, 1), small(9e17, 0);
    EXPECT_TRUE(big > small);
    EXPECT_FALSE(big < small);
    EXPECT_TRUE(big >= small);
    EXPECT_FALSE(big <= small);
    EXPECT_TRUE(small < big);
    EXPECT_TRUE(Quantity(3, 0) >= Quantity(3, 0));
    EXPECT_TRUE(Quantity(3, 0) <= Quantity(3, 0));
    EXPECT_FALSE(Quantity(3, 0) == Quantity(4, 0));
    EXPECT_TRUE(Quantity(3, 0) != Quantity(4, 0));
    EXPECT_FALSE(Quantity(3, 0).Equals(Quantity(4, 0)));
    EXPECT_TRUE(Quantity(3, 0).Equals(Quantity(3, 0)));
    EXPECT_TRUE(Quantity(3, 0) == 3);
    EXPECT_TRUE(Quantity(3, 0) < 3.5);
    EXPECT_TRUE(big > 1e30);  // a plain number is scale 0, however large
}

TEST(Quantity, TextAndHash) {
    EXPECT_EQ(Quantity(5, 3).ToString(), "5000x0");
    // With number and scale both zero only the constant is left.
    EXPECT_EQ(Quantity(0, 0).GetHashCode(), 22103);
    // Negative zero has its sign bit set but equals zero, so both must hash alike.
    EXPECT_EQ(Quantity(-0.0, 0).GetHashCode(), Quantity(0.0, 0).GetHashCode());
    // 1.0 is 0x3FF0000000000000: its halves xor to 0x3FF00000.
    EXPECT_EQ(Quantity(1, -1).GetHashCode(), static_cast<std::int32_t>(31u * 0xFFFFFFFFu + 0x3FF00000u + 22103u));
}

}  // namespace
