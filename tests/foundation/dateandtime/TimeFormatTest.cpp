/*
 * Checks how second counts and counters become text, and how times in the night move to nine in
 * the morning. Formatting calls return a span of characters, which the tests copy into a string
 * before they compare it. Time formatting works with a static builder that has to be empty again
 * afterwards, also when the call fails. A table drives the time formats, and single tests cover
 * errors, pieces and counter texts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/dateandtime/TimeExtensions.hpp"
#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"

using namespace Tolvar::DateAndTime;
using Platform::DateTime;
using Platform::DateTimeKind;

namespace {

// Copies by pointer and length, so the span needs no terminating zero.
std::string Text(std::span<char> chars) { return std::string(chars.data(), chars.size()); }

struct FormatCase {
    int seconds;
    ETimeFormat format;
    const char* text;
};

class TimeFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimeFormats, ExampleTexts) {
    const auto& c = GetParam();
    // No text has a length of -1, so a call that never writes the output is caught.
    int length = -1;
    std::span<char> chars = TimeFormatExtensions::AsTime(c.seconds, c.format, length);
    EXPECT_EQ(Text(chars), c.text);
    EXPECT_EQ(length, static_cast<int>(std::string(c.text).size()));
    EXPECT_EQ(TimeFormatExtensions::AsTimeString(c.seconds, c.format), c.text);
    EXPECT_TRUE(TimeFormatExtensions::Builder().IsEmpty());
}

std::string CaseName(const ::testing::TestParamInfo<FormatCase>& info) {
    // Indexed by the numeric value of the format, so the order here has to follow the enum and the
    // value has to be 0 to 5. The names hold only letters because the test framework accepts just
    // letters, digits and underscores.
    static const char* names[] = {"Digital", "FullDigital", "MinutesRequired", "Text", "NoSeconds", "Smart"};
    // The pair of format and seconds has to be unique in the table, since the framework refuses
    // duplicate test names. Digital with 3725 gives Digital_3725.
    return std::string(names[static_cast<int>(info.param.format)]) + "_" + std::to_string(info.param.seconds);
}

// 3725 seconds are 1 h 2 min 5 s and fill every unit, while 65 and 7 leave the larger ones at
// zero. Smart changes its units at 60 and 3600: 59 gives 59s, 60 gives 1:00 in minutes and
// seconds, 3599 gives 59:59, and 3600 gives 1:00 again, now in hours and minutes. Hours do not
// wrap after a day, so 90000 gives 25:00:00.
INSTANTIATE_TEST_SUITE_P(
    Examples, TimeFormats,
    ::testing::Values(
        FormatCase{3725, ETimeFormat::Digital, "1:02:05"}, FormatCase{3725, ETimeFormat::FullDigital, "01:02:05"},
        FormatCase{3725, ETimeFormat::DigitalMinutesRequired, "1:02:05"},
        FormatCase{3725, ETimeFormat::Text, "1h 2m 5s"}, FormatCase{3725, ETimeFormat::FullDigitalNoSeconds, "1:02"},
        FormatCase{3725, ETimeFormat::Smart, "1:02"}, FormatCase{65, ETimeFormat::Digital, "1:05"},
        FormatCase{65, ETimeFormat::FullDigital, "00:01:05"},
        FormatCase{65, ETimeFormat::DigitalMinutesRequired, "1:05"}, FormatCase{65, ETimeFormat::Text, "1m 5s"},
        FormatCase{65, ETimeFormat::FullDigitalNoSeconds, "0:01"}, FormatCase{65, ETimeFormat::Smart, "1:05"},
        FormatCase{7, ETimeFormat::Digital, "7"}, FormatCase{7, ETimeFormat::DigitalMinutesRequired, "0:07"},
        FormatCase{7, ETimeFormat::Text, "7s"}, FormatCase{7, ETimeFormat::Smart, "7s"},
        FormatCase{0, ETimeFormat::Digital, "0"}, FormatCase{0, ETimeFormat::FullDigital, "00:00:00"},
        FormatCase{0, ETimeFormat::DigitalMinutesRequired, "0:00"}, FormatCase{0, ETimeFormat::Text, "0s"},
        FormatCase{0, ETimeFormat::FullDigitalNoSeconds, "0:00"}, FormatCase{0, ETimeFormat::Smart, "0s"},
        FormatCase{3600, ETimeFormat::Smart, "1:00"}, FormatCase{3599, ETimeFormat::Smart, "59:59"},
        FormatCase{60, ETimeFormat::Smart, "1:00"}, FormatCase{59, ETimeFormat::Smart, "59s"},
        FormatCase{90000, ETimeFormat::Digital, "25:00:00"}, FormatCase{3600, ETimeFormat::Text, "1h 0m 0s"},
        FormatCase{725, ETimeFormat::Digital, "12:05"}, FormatCase{3900, ETimeFormat::FullDigitalNoSeconds, "1:05"}),
    CaseName);

TEST(TimeFormatErrors, UnknownFormatNamesItAndLeavesTheBuilderEmpty) {
    int length = 0;
    try {
        // The cast makes a value just past the six named formats.
        TimeFormatExtensions::AsTime(10, static_cast<ETimeFormat>(6), length);
        FAIL();
    } catch (const Tolvar::Extensions::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "format");
        EXPECT_EQ(e.ActualValue(), "6");
    }
    EXPECT_TRUE(TimeFormatExtensions::Builder().IsEmpty());
    // A valid call after the failure shows only its own text, with nothing left over from the
    // failed one.
    EXPECT_EQ(TimeFormatExtensions::AsTimeString(5, ETimeFormat::Text), "5s");
}

TEST(TimeFormatPieces, DigitsAndLeadZero) {
    // 3725 = 1 * 3600 + 2 * 60 + 5.
    EXPECT_EQ(TimeFormatExtensions::Digits3(3725), std::make_tuple(1, 2, 5));
    Tolvar::Text::StringFast b(8);
    TimeFormatExtensions::AppendWithLeadZero(b, 9);
    TimeFormatExtensions::AppendWithLeadZero(b, 10);
    // 9 gets a zero in front and 10 does not, so the texts 09 and 10 run together.
    EXPECT_EQ(b.ToString(), "0910");
}

TEST(CounterTexts, Compositions) {
    using T = TimeFormatExtensions;
    EXPECT_EQ(Text(T::AsValueMax(3, 10)), "3/10");
    EXPECT_EQ(Text(T::AsRange(3, 10)), "3-10");
    // Only the second number is capped, and only above 99: 100 becomes 99+, while 99 stays.
    EXPECT_EQ(Text(T::AsValueMaxNinetyNine(5, 100)), "5/99+");
    EXPECT_EQ(Text(T::AsValueMaxNinetyNine(5, 99)), "5/99");
    EXPECT_EQ(Text(T::AsValueNinetyNine(100)), "99+");
    EXPECT_EQ(Text(T::AsValueNinetyNine(42)), "42");
    // Here the limit is an argument, and a value equal to it still counts as inside.
    EXPECT_EQ(Text(T::AsMaxValue(120, 99)), "99+");
    EXPECT_EQ(Text(T::AsMaxValue(99, 99)), "99");
    const int values[] = {1, 2, 3};
    EXPECT_EQ(Text(T::AsSeparatedValues(", ", values)), "1, 2, 3");
    EXPECT_THROW(T::AsSeparatedValues(", ", {}), std::invalid_argument);
    EXPECT_EQ(Text(T::AsParamInBrackets("Hp", 5, "/", 10, ":", "[", "]")), "[Hp: 5/10]");
    EXPECT_EQ(Text(T::AsValueInBrackets("/", 5, 10, "(", ")")), "(5/10)");
    EXPECT_EQ(Text(T::ToCharArray(2.5f)), "2.5");
    // At most two decimals remain, rounded, and trailing zeros go: 1.256 gives 1.26 and 3.0 gives
    // 3.
    EXPECT_EQ(Text(T::ToCharArray(1.256f, "x")), "1.26x");
    EXPECT_EQ(Text(T::ToCharArray("x", 0.5f)), "x0.5");
    EXPECT_EQ(Text(T::ToCharArray(3.0f, '%')), "3%");
    EXPECT_EQ(Text(T::ToCharArray(-7)), "-7");
    EXPECT_EQ(Text(T::ToCharArray(7, 'k')), "7k");
    EXPECT_EQ(Text(T::ToCharBracket(7, '(', ')')), "(7)");
    EXPECT_EQ(Text(T::ToCharArray(7, "<", ">")), "<7>");
    EXPECT_EQ(Text(T::ToCharArray(7, " pcs")), "7 pcs");
    EXPECT_EQ(Text(T::ToCharArray("Lv ", 7)), "Lv 7");
    // No terminating zero follows these two characters, so the length of the span has to bound the
    // copy.
    const char tail[] = {'a', 'b'};
    EXPECT_EQ(Text(T::ToCharArray("x", std::span<const char>(tail))), "xab");
}

TEST(SkipNightTest, MovesNightTimesToNineAndKeepsTheKind) {
    struct Case {
        int hour, minute;
        int expectedDay, expectedHour, expectedMinute;
    };
    // Hours 9 to 22 pass unchanged. From 23:00 the result is nine o'clock on the next day, 11, and
    // before 9:00 it is nine on the same day. Midnight already belongs to the new day, so 0:00
    // stays on day 10.
    const Case cases[] = {{22, 59, 10, 22, 59}, {23, 0, 11, 9, 0}, {8, 59, 10, 9, 0},
                          {0, 0, 10, 9, 0},     {9, 0, 10, 9, 0},  {23, 59, 11, 9, 0}};
    for (const auto& c : cases) {
        // The 30 seconds show that a moved time is cut to the full hour while an unmoved one keeps
        // them.
        DateTime t(2026, 6, 10, c.hour, c.minute, 30, 0, DateTimeKind::Local);
        DateTime r = TimeExtensions::SkipNight(t);
        EXPECT_EQ(r.Day(), c.expectedDay) << c.hour << ":" << c.minute;
        EXPECT_EQ(r.Hour(), c.expectedHour);
        EXPECT_EQ(r.Minute(), c.expectedMinute);
        EXPECT_EQ(r.Kind(), DateTimeKind::Local);
        if (c.hour >= 9 && c.hour <= 22)
            EXPECT_EQ(r, t);
        else
            EXPECT_EQ(r.Second(), 0);
    }
    // The step to the next day has to carry through month and year as well.
    DateTime newYear = TimeExtensions::SkipNight(DateTime(2026, 12, 31, 23, 30, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(newYear.Year(), 2027);
    EXPECT_EQ(newYear.Kind(), DateTimeKind::Utc);
}

}  // namespace
