/*
 * Replaces a colour's alpha while keeping its other channels, and measures brightness as a square
 * root of weighted channels.
 */
#include <gtest/gtest.h>

#include "foundation/extensions/ColorExtensions.hpp"

using Tolvar::Extensions::ColorExtensions;

TEST(ColorExtensions, AlphaAndPerceivedBrightness) {
    Platform::Color colour = ColorExtensions::SetAlpha(Platform::Color(0.2f, 0.4f, 0.6f, 1.0f), 0.5f);
    EXPECT_EQ(colour, Platform::Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_NEAR(ColorExtensions::WeightedDistance(Platform::Color::White()), 1.0f, 1e-6f);
    // Pure red leaves the root of its weight, about 0.491.
    EXPECT_NEAR(ColorExtensions::WeightedDistance(Platform::Color(1, 0, 0, 0)), std::sqrt(0.241f), 1e-6f);
    EXPECT_EQ(ColorExtensions::WeightedDistance(Platform::Color::Black()), 0.0f);
}
