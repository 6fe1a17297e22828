/*
 * Pins down edge results of integer arithmetic, bit operations, JSON filling, type naming and
 * strict checks. Values at the limits of int show which helpers saturate and which throw, so
 * callers can rely on the difference. The JSON cases reach the local settings type through its own
 * conversion function, and the naming cases use a local four-parameter template. No state is
 * shared between the tests.
 */
#include <limits>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/extensions/Check.hpp"
#include "foundation/extensions/IntExtension.hpp"
#include "foundation/extensions/ObjectExtensions.hpp"
#include "foundation/extensions/TypeExtensions.hpp"

using namespace Tolvar::Extensions;

TEST(IntExtension, SignsWrapsAndCheckedArithmetic) {
    // Sign has no zero result and counts 0 as negative; SignZero is the one that returns 0.
    EXPECT_EQ(IntExtension::Sign(0), -1);
    EXPECT_EQ(IntExtension::SignZero(0), 0);
    EXPECT_EQ(IntExtension::SignZero(-5), -1);
    // The result stays in 0 to length - 1 even for negatives: -1 % 5 is -1, plus 5 gives 4. For -5
    // the remainder is already 0, and adding 5 without wrapping again would give 5.
    EXPECT_EQ(IntExtension::Repeat(-1, 5), 4);
    EXPECT_EQ(IntExtension::Repeat(7, 5), 2);
    EXPECT_EQ(IntExtension::Repeat(-5, 5), 0);
    EXPECT_THROW(IntExtension::Repeat(1, 0), std::invalid_argument);
    // Adding the two maxima in int would overflow before the halving.
    EXPECT_EQ(IntExtension::Average(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()),
              std::numeric_limits<int>::max());
    EXPECT_EQ(IntExtension::DayToSeconds(2), 172800);
    // 30000 * 86400 is 2,592,000,000, above the int maximum of 2,147,483,647.
    EXPECT_THROW(IntExtension::DayToSeconds(30000), std::overflow_error);
    EXPECT_THROW(IntExtension::Abs(std::numeric_limits<int>::min()), std::overflow_error);
    EXPECT_FLOAT_EQ(IntExtension::Lerp(10, 20, 1.5f), 20.0f);
    EXPECT_FLOAT_EQ(IntExtension::Pow(2, 10), 1024.0f);
    EXPECT_EQ(IntExtension::Clamp(9, 0, 5), 5);
    EXPECT_TRUE(IntExtension::IsBetweenInclude(5, 0, 5));
    EXPECT_FALSE(IntExtension::IsBetween(5, 0, 5));
}

TEST(IntExtension, BitsUseTheBitNumberModulo32) {
    std::uint32_t value = 0;
    // Bit 33 wraps to bit 1, giving 2. SetBit also writes back to its argument, whereas ClearBit
    // and ToggleBit below only return the new value.
    EXPECT_EQ(IntExtension::SetBit(value, 33), 2u);
    EXPECT_EQ(value, 2u);
    EXPECT_TRUE(IntExtension::GetBit(value, 1));
    std::uint32_t three = 3;
    EXPECT_EQ(IntExtension::ClearBit(three, 0), 2u);
    EXPECT_EQ(three, 3u);
    EXPECT_EQ(IntExtension::ToggleBit(three, 2), 7u);
    EXPECT_EQ(three, 3u);
    // The low byte comes first, so 0x34 0x12 reads as 0x1234. One byte is then left, too few for a
    // second read.
    std::istringstream stream(std::string("\x34\x12\x01", 3));
    EXPECT_EQ(IntExtension::ReadUShort(stream), 0x1234);
    EXPECT_THROW(IntExtension::ReadUShort(stream), std::runtime_error);
}

namespace {
struct Settings {
    int Count = 5;
    std::string Name = "default";
};
// The JSON library finds this by argument-dependent lookup, so it must stay in the namespace of
// Settings. A missing key falls back to the same defaults as the members.
void from_json(const nlohmann::json& json, Settings& settings) {
    settings.Count = json.value("Count", 5);
    settings.Name = json.value("Name", std::string("default"));
}
template <class A, class B, class C, class D>
struct Four {};
}  // namespace

TEST(ObjectExtensions, ConversionsSaturateAndJsonFills) {
    EXPECT_EQ(ObjectExtensions::ToInt(-2.9), -2);
    // Out-of-range values saturate and NaN becomes 0, since a plain cast of either to int is
    // undefined behaviour.
    EXPECT_EQ(ObjectExtensions::ToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(ObjectExtensions::ToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ObjectExtensions::ToMilliseconds(1.5f), 1500);
    EXPECT_EQ(ObjectExtensions::FromJson<Settings>(R"({"Count": 2})").Count, 2);
    EXPECT_EQ(ObjectExtensions::FromJsonNew<Settings>("{}").Name, "default");
    // Empty text yields a default object here, while the truncated "{" below throws from the
    // parser.
    EXPECT_EQ(ObjectExtensions::FromJsonNew<Settings>("").Count, 5);
    EXPECT_EQ(ObjectExtensions::FromJsonNew<Settings>(R"({"Name":"x"})").Name, "x");
    EXPECT_THROW(ObjectExtensions::FromJson<Settings>("{"), nlohmann::json::exception);
}

TEST(TypeExtensions, ReadableNames) {
    EXPECT_EQ(TypeExtensions::CreateNiceName<int>(), "int");
    EXPECT_EQ(TypeExtensions::CreateNiceName<std::uint8_t>(), "byte");
    EXPECT_EQ(TypeExtensions::CreateNiceName<std::int64_t>(), "long");
    EXPECT_EQ(TypeExtensions::CreateNiceName<std::string>(), "string");
    EXPECT_EQ(TypeExtensions::CreateNiceName<Settings>(), "Settings");
    EXPECT_EQ(TypeExtensions::CreateNiceName<std::vector<float>>(), "vector<float>");
    // The extra parentheses keep the commas of the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((TypeExtensions::CreateNiceName<std::map<std::string, double>>()), "map<string, double>");
    // After two arguments the rest collapse into "... ", including the space before the closing
    // bracket.
    EXPECT_EQ((TypeExtensions::CreateNiceName<Four<int, bool, short, double>>()), "Four<int, bool, ... >");
    EXPECT_EQ(TypeExtensions::CreateNiceName<int[4]>(), "int[]");
    EXPECT_EQ(TypeExtensions::Name(typeid(std::vector<int>)), "vector");
}

TEST(Check, FailsOnlyWhenStrict) {
    // The condition fails here, but the last argument switches strictness off, so nothing is
    // thrown.
    EXPECT_NO_THROW(Check::IsFalse(true, "ignored", false));
    EXPECT_NO_THROW(Check::IsTrue(true, "fine", true));
    try {
        Check::IsFalse(true, "bag", true);
        // Reached only if nothing was thrown; without it a silent check would pass the test.
        ADD_FAILURE();
    } catch (const CheckException& error) {
        EXPECT_STREQ(error.what(), "Checked value are True! bag");
    }
    try {
        Check::IsTrue(false, "bag", true);
        ADD_FAILURE();
    } catch (const CheckException& error) {
        EXPECT_STREQ(error.what(), "Checked value are False! bag");
    }
}
