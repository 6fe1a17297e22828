// Short number text: the examples, the fixed texts, and inputs that must never write past the
// shared 16-character buffer.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/world/BigDoubleFormatter.hpp"

using namespace Ecs::Game;

namespace {

// The number meant is Mantissa times ten to the power Exponent, so {5.12, 3} is 5120.
struct TextCase {
    double Mantissa;
    std::int32_t Exponent;
    const char* Expected;
};

class ShortText : public testing::TestWithParam<TextCase> {};

TEST_P(ShortText, Writes) {
    const auto& c = GetParam();
    // The text is copied into a string at once, because the formatter's buffer is shared and a
    // later call may overwrite it.
    EXPECT_EQ(std::string(BigDoubleFormatter::ToText({c.Mantissa, c.Exponent})), c.Expected);
}

constexpr double Inf = std::numeric_limits<double>::infinity();

// Suffixes go up every three powers of ten: K, M, B, T, then "aa" at 15. The pair counts like
// letters: 90 is 25 steps past 15, giving "az", and 93 is one more, giving "ba". The remainder
// moves the point, so {1.0, 7} is ten at M.
INSTANTIATE_TEST_SUITE_P(Examples, ShortText,
                         testing::Values(TextCase{5.125, 0, "5.125"}, TextCase{5.12, 3, "5.12K"},
                                         TextCase{1.0, 7, "10M"}, TextCase{-2.5, 15, "-2.5aa"},
                                         TextCase{2.5, 15, "2.5aa"}, TextCase{1.5, 2, "150"}, TextCase{1.0, 0, "1"},
                                         TextCase{5.12, 5, "512K"}, TextCase{1.0, 9, "1B"}, TextCase{3.0, 12, "3T"},
                                         TextCase{1.0, 90, "1az"}, TextCase{1.0, 93, "1ba"}, TextCase{0.0, 50, "0"},
                                         TextCase{std::nan(""), 0, "NaN"}, TextCase{Inf, 3, "+Infinity"},
                                         TextCase{-Inf, 3, "-Infinity"}));

// With a suffix or an exponent, digits are cut off and not rounded: -9.999 gives -9.99. That text,
// "-9.99e2147483647", is exactly 16 characters. Small plain decimals are rounded to three places
// instead: -0.0005 gives "-0.001" and 0.00004 gives "0".
INSTANTIATE_TEST_SUITE_P(UnsafeInput, ShortText,
                         testing::Values(TextCase{51.2, 2, "5.12K"},       // normalised first
                                         TextCase{0.05, 5, "5K"},          // normalised up
                                         TextCase{1e300, 2000, "1e2300"},  // beyond "zz"
                                         TextCase{-9.999, 2147483647, "-9.99e2147483647"},
                                         TextCase{1.0e308, 2147483647, "1e2147483955"},  // the exponent grows past int
                                         TextCase{5.12, -1, "0.512"},                    // below one: a plain decimal
                                         TextCase{-5.0, -4, "-0.001"}, TextCase{4.0, -5, "0"},
                                         TextCase{std::numeric_limits<double>::denorm_min(), 0, "0"}));

TEST(BigDoubleFormatter, EveryTextFitsTheBuffer) {
    // The mantissas include values that are not normalised and would move the exponent by
    // hundreds.
    const double mantissas[] = {1.0, -1.0, 9.99999999, -9.99999999, 1e308, -1e308, 1e-300, 123456.0};
    // The limits of the type test overflow both ways. The values around 2042 straddle the last
    // suffix: "zz" is 675 steps after "aa", so it covers 2040 to 2042.
    const std::int32_t exponents[] = {
        std::numeric_limits<std::int32_t>::min(), -400, -3, 0, 2, 14, 2041, 2042, 2044, 1000000,
        std::numeric_limits<std::int32_t>::max()};
    for (double m : mantissas) {
        for (std::int32_t e : exponents) {
            // Starting at -1 makes the check fail if the call leaves the length unset.
            int length = -1;
            const auto chars = BigDoubleFormatter::ToChars({m, e}, length);
            EXPECT_GT(length, 0);
            EXPECT_LE(static_cast<std::size_t>(length), BigDoubleFormatter::BufferSize) << m << "e" << e;
            EXPECT_LE(static_cast<std::size_t>(length), chars.size());
        }
    }
}

}  // namespace
