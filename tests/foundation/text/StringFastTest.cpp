/*
 * Checks the text builder's number formats, buffer growth, reused character arrays and in-place
 * edits. Tables of cases drive the parameterised tests for reals, prices and replacements, while
 * single tests cover state that lasts across calls. Many builders start with a tiny capacity, so
 * formatting and growth are exercised together. What the builder hands out can be shared storage,
 * and several tests therefore compare addresses as well as text.
 */
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/text/StringFast.hpp"

using Tolvar::Text::StringFast;

namespace {

std::string Text(std::span<char> chars) { return std::string(chars.data(), chars.size()); }

struct RealCase {
    double value;
    int decimals;
    const char* text;
};

// GoogleTest finds this overload by the argument's type and uses it to print the case in its
// messages.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.value << " with " << c.decimals; }

// Exact ties go to the even digit: 0.125 gives 0.12 and 0.375 gives 0.38. 2.345 is no tie, since
// the nearest double lies slightly above it, so it becomes 2.35. A negative value that rounds to
// zero keeps its sign.
const RealCase kReals[] = {
    {1.5, 2, "1.5"},    {1, 2, "1"},       {0.05, 2, "0.05"},  {0.125, 2, "0.12"},
    {0.375, 2, "0.38"}, {2.5, 0, "2"},     {3.5, 0, "4"},      {123456.7, 2, "123456.7"},
    {0.001, 2, "0"},    {-0.001, 2, "-0"}, {2.345, 2, "2.35"}, {0, 3, "0"},
    {-1.25, 1, "-1.2"}, {10.5, 3, "10.5"}, {100, 2, "100"},    {1e-6, 9, "0.000001"},
};

class RealTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealTest, RoundsHalfToEvenAndDropsTrailingZeros) {
    StringFast builder(8);
    builder.Append(GetParam().value, GetParam().decimals);
    EXPECT_EQ(builder.ToString(), GetParam().text) << GetParam().value << " with " << GetParam().decimals;
}

INSTANTIATE_TEST_SUITE_P(Examples, RealTest, testing::ValuesIn(kReals));

struct PriceCase {
    double value;
    const char* text;
};

void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.value; }

// The range is picked before rounding: 999999 is divided by a thousand and 999.999 rounds to 1000,
// hence 1000k and not 1M. Negative values are not abbreviated.
const PriceCase kPrices[] = {{999, "999"},      {1000, "1k"},       {1500, "1.5k"},    {12345, "12.35k"},
                             {2500000, "2.5M"}, {5000000000, "5B"}, {999999, "1000k"}, {-5000, "-5000"},
                             {0, "0"},          {3e12, "3T"}};

class PriceTest : public testing::TestWithParam<PriceCase> {};

TEST_P(PriceTest, AbbreviatesByRange) {
    StringFast builder(8);
    builder.Price(GetParam().value);
    EXPECT_EQ(builder.ToString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Examples, PriceTest, testing::ValuesIn(kPrices));

TEST(StringFast, IntegersWithoutGrouping) {
    StringFast builder(4);
    // INT_MIN has no positive counterpart in int, so formatting by plain negation would overflow.
    builder.Append(-42).A(' ').Append(0).A(' ').Append(INT_MAX).A(' ').Append(INT_MIN);
    EXPECT_EQ(builder.ToString(), "-42 0 2147483647 -2147483648");
}

TEST(StringFast, NewBuilderIsEmpty) {
    StringFast builder(16);
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(builder.ToString(), "");
    // Asking for the text or the array must not change the state, so the builder is checked for
    // emptiness again afterwards.
    EXPECT_TRUE(builder.ToCharArray().empty());
    EXPECT_TRUE(builder.IsEmpty());
}

TEST(StringFast, GrowsToTheLargerOfNeedAndDouble) {
    StringFast big(256);
    big.Append(std::string(300, 'x'));
    // The need is the old capacity plus the added length, 256 + 300 = 556, which beats the double
    // of 512. For one more character on a full buffer the need is 257, so doubling wins.
    EXPECT_EQ(big.Capacity(), 556);
    StringFast full(256);
    full.Append(std::string(256, 'x'));
    EXPECT_EQ(full.Capacity(), 256);
    full.Append('y');
    EXPECT_EQ(full.Capacity(), 512);
}

TEST(StringFast, CharArraysRotateThroughFourPerLength) {
    // A short count and a long text: their arrays are kept apart.
    for (const std::string& stem : {std::string("1"), std::string(45, 'a')}) {
        StringFast builder(16);
        std::vector<std::span<char>> arrays;
        for (char last : {'1', '2', '3', '4', '5'}) {
            int length = 0;
            arrays.push_back(builder.Set(stem + last).ToCharArrayAndClear(length));
            EXPECT_EQ(length, static_cast<int>(stem.size()) + 1);
            EXPECT_EQ(arrays.back().size(), stem.size() + 1);
        }
        // The fifth array of a length is the first one again. A caller may keep a span until four
        // more arrays of that length have been requested, and must copy the text to hold it
        // longer.
        EXPECT_EQ(arrays[4].data(), arrays[0].data());
        EXPECT_NE(arrays[1].data(), arrays[0].data());
        EXPECT_EQ(Text(arrays[0]).back(), '5') << "the fifth text overwrote the first array";
        EXPECT_EQ(Text(arrays[1]).back(), '2');
    }
}

TEST(StringFast, SetKeepsTheGivenTextUntilTheNextChange) {
    StringFast builder(4);
    std::string given = "given text";
    const char* storage = nullptr;
    builder.Set(std::move(given));
    // The address is taken after the move because a short string can keep its characters inside
    // the object, where moving it changes their address.
    storage = builder.ToString().data();
    EXPECT_EQ(builder.ToString().data(), storage) << "no new text is built";
    // Dropping the last character makes the kept text outdated, so the next ToString has to give
    // the shortened one.
    builder.Back(1);
    EXPECT_EQ(builder.ToString(), "given tex");
}

TEST(StringFast, SetWithValuesAppendsTheirTextForms) {
    StringFast builder(4);
    EXPECT_EQ(builder.Set("a", 5, '!').ToString(), "a5!");
    // Set discards the earlier text before appending. A bool is written as True with a capital,
    // and the elements of a vector follow one another without a separator.
    EXPECT_EQ(builder.Set(std::string("x"), 1.5, true, -3LL).ToString(), "x1.5True-3");
    const std::vector<int> values{1, 2, 3};
    EXPECT_EQ(builder.Set(values).ToString(), "123");
}

struct ReplaceCase {
    const char* text;
    const char* oldStr;
    const char* newStr;
    const char* result;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << '"' << c.text << "\" " << c.oldStr; }

// Scanning goes on behind each match: aaa holds one match at 0 and a leftover a, which gives ba.
// Inserted text is not searched again, or replacing - by -- would never end.
const ReplaceCase kReplaces[] = {{"aaa", "aa", "b", "ba"},
                                 {"a-b-c", "-", "--", "a--b--c"},
                                 {"abc", "abcd", "x", "abc"},
                                 {"xax", "a", "", "xx"},
                                 {"", "a", "b", ""}};

class ReplaceTest : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceTest, ReplacesNonOverlappingMatches) {
    StringFast builder(2);
    builder.Append(GetParam().text).Replace(GetParam().oldStr, GetParam().newStr);
    EXPECT_EQ(builder.ToString(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTest, testing::ValuesIn(kReplaces));

TEST(StringFast, IsModifiedRemembersTheLastValue) {
    StringFast builder(4);
    // A new builder already remembers INT_MIN, so a first value equal to it counts as unchanged.
    EXPECT_FALSE(builder.IsModified(INT_MIN));
    EXPECT_TRUE(builder.IsModified(5));
    EXPECT_FALSE(builder.IsModified(5));
    EXPECT_TRUE(builder.IsModified(std::string("a")));
    EXPECT_FALSE(builder.IsModified(std::string("a")));
    EXPECT_TRUE(builder.IsModified(2.5)) << "another type is not equal";
}

TEST(StringFast, ClearKeepsTheBufferAndAppendsChain) {
    StringFast builder(4);
    // The second argument limits the append to the first two characters of the span.
    builder.A("line").Eol().Append(std::span<const char>("xyz", 3), 2);
    EXPECT_EQ(builder.ToString(), "line\nxy");
    const int capacity = builder.Capacity();
    EXPECT_EQ(builder.ToStringAndClear(), "line\nxy");
    EXPECT_TRUE(builder.IsEmpty());
    EXPECT_EQ(builder.Capacity(), capacity);
}

TEST(StringFast, SharedBuildersExist) {
    EXPECT_NE(&StringFast::Shared(), &StringFast::Id());
    // The shared builder may have grown through earlier use in the same process, so just a lower
    // bound holds.
    EXPECT_GE(StringFast::Shared().Capacity(), 256);
}

}  // namespace
