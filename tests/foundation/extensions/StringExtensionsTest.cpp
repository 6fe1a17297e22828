/*
 * Checks text helpers that cut, reformat and parse strings, and the enum lookups built on a name
 * table specialised for a local enum. Much of it concerns odd input: missing separators, blank
 * entries, bad numbers and unknown names. Failures are told apart by exception type, and by exact
 * message where callers may see it. Each test works on literals alone.
 */
#include <array>

#include <gtest/gtest.h>

#include "foundation/extensions/StringExtensions.hpp"

using Tolvar::Extensions::StringComparison;
using Tolvar::Extensions::StringExtensions;

namespace {
enum class Fruit { None = 0, A = 1, Apple = 2, Pear = 3 };
}

// The specialisation must come before the first use of the enum in a lookup. Names are matched
// against Entries, and TypeName appears in error messages, so a new enumerator needs its entry and
// a larger array size.
template <>
struct Tolvar::Extensions::EnumNames<Fruit> {
    static constexpr std::string_view TypeName = "Fruit";
    static constexpr std::array<EnumName<Fruit>, 4> Entries{
        {{"None", Fruit::None}, {"A", Fruit::A}, {"Apple", Fruit::Apple}, {"Pear", Fruit::Pear}}};
};

TEST(StringExtensions, SequenceOperationsCutAtFirstOrLastOccurrence) {
    struct Case {
        std::string (*Operation)(std::string_view, std::string_view, bool);
        bool Include;
        const char* Expected;
    };
    // Include means opposite things in the two families. When trimming, true removes the sequence
    // along with the cut part; when taking a substring, true keeps the sequence in the result.
    const Case cases[] = {
        {&StringExtensions::TrimStartWithSequence, true, "def"},
        {&StringExtensions::TrimStartWithSequence, false, "--def"},
        {&StringExtensions::TrimEndWithSequence, true, "abc"},
        {&StringExtensions::TrimEndWithSequence, false, "abc--"},
        {&StringExtensions::SubstringFromStartToSequence, true, "abc--"},
        {&StringExtensions::SubstringFromStartToSequence, false, "abc"},
        {&StringExtensions::SubstringFromSequenceToEnd, true, "--def"},
        {&StringExtensions::SubstringFromSequenceToEnd, false, "def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Operation("abc--def", "--", c.Include), c.Expected);
        try {
            c.Operation("abc", "--", c.Include);
            ADD_FAILURE() << "missing sequence accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "No such sequence in string");
        }
    }
    // With several matches these two use the last one, leaving "a.b" and "c".
    EXPECT_EQ(StringExtensions::TrimEndWithSequence("a.b.c", ".", true), "a.b");
    EXPECT_EQ(StringExtensions::SubstringFromSequenceToEnd("a.b.c", ".", false), "c");
}

TEST(StringExtensions, CamelCaseAndCsvTexts) {
    EXPECT_EQ(StringExtensions::ToSpacedCamelCase("HealthMaximum"), "Health Maximum");
    // A word that already follows a space gets no second one, and the first letter is raised.
    EXPECT_EQ(StringExtensions::ToSpacedCamelCase("already Spaced"), "Already Spaced");
    EXPECT_THROW(StringExtensions::ToSpacedCamelCase(""), std::invalid_argument);
    // A run of capitals stays together up to the one that starts a new word, so HTTP and Server
    // separate, and the digit forms its own piece.
    EXPECT_EQ(StringExtensions::ToReadableCamelCase("HTTPServerError2", " "), "HTTP Server Error 2");
    EXPECT_EQ(StringExtensions::ToReadableCamelCase("myValue", "_"), "my_Value");
    // Empty entries are dropped before trimming, so "  " survives as an empty last entry and
    // leaves the trailing ", ". ArrayFromCsv below follows the same order.
    EXPECT_EQ(StringExtensions::ToCsv({" a ", "", "b", "  "}), "a, b, ");
    EXPECT_EQ(StringExtensions::ArrayFromCsv(" a ,,b, "), (std::vector<std::string>{"a", "b", ""}));
    // "\r\n" must become a single "\n"; replacing lone "\r" first would double the line break.
    EXPECT_EQ(StringExtensions::ToUnixLineEndings("a\r\nb\rc\n"), "a\nb\nc\n");
    EXPECT_EQ(StringExtensions::UppercaseFirst("wood"), "Wood");
    EXPECT_EQ(StringExtensions::LowercaseFirst("Wood"), "wood");
    EXPECT_EQ(StringExtensions::UppercaseFirst(""), "");
    EXPECT_EQ(StringExtensions::TrimWhitespaces(" \t\rx y "), "x y ");
    // Only leading whitespace is removed, and text made of nothing else comes back unchanged.
    EXPECT_EQ(StringExtensions::TrimWhitespaces(" \t "), " \t ");
    EXPECT_EQ(StringExtensions::FileName("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(StringExtensions::FileName("a/b//"), "b");
    EXPECT_EQ(StringExtensions::AddPath("Resources", "Localization"), "Resources/Localization");
    EXPECT_TRUE(StringExtensions::ExcelToBool("YES"));
    EXPECT_FALSE(StringExtensions::ExcelToBool("yes"));
    EXPECT_EQ(StringExtensions::ToYesNo(false), "No");
    EXPECT_TRUE(StringExtensions::Contains("Wood.Block", "BLOCK", StringComparison::OrdinalIgnoreCase));
    EXPECT_FALSE(StringExtensions::Contains("Wood.Block", "BLOCK", StringComparison::Ordinal));
    // Doubled braces stand for literal ones. An index past the arguments and a malformed
    // placeholder raise different exceptions.
    EXPECT_EQ(StringExtensions::FormatFrom("{0}/{1} {{x}}", {"a", "b"}), "a/b {x}");
    EXPECT_THROW(StringExtensions::FormatFrom("{2}", {"a"}), std::out_of_range);
    EXPECT_THROW(StringExtensions::FormatFrom("{x", {"a"}), std::invalid_argument);
    // The added text depends on the clock, so only the final character of the message is compared.
    EXPECT_EQ(StringExtensions::AddDateTime("msg").back(), 'g');
}

TEST(StringExtensions, NumberParsing) {
    EXPECT_EQ(StringExtensions::ToInt(" -42 "), -42);
    EXPECT_EQ(StringExtensions::ToInt("+7"), 7);
    // The whole text must be a number; a valid prefix is not enough.
    EXPECT_THROW(StringExtensions::ToInt("4x"), std::invalid_argument);
    EXPECT_THROW(StringExtensions::ToInt(""), std::invalid_argument);
    // Well formed but above 2,147,483,647, hence a range error rather than a format error.
    EXPECT_THROW(StringExtensions::ToInt("3000000000"), std::out_of_range);
    EXPECT_FLOAT_EQ(StringExtensions::ToFloat("0.25"), 0.25f);
    EXPECT_THROW(StringExtensions::ToFloat("0,25"), std::invalid_argument);
}

TEST(StringExtensions, EnumParsingByNameTable) {
    // ToEnum turns this one-letter name into None although the table has an entry for it. ToEnumT
    // finds A, so the two are not interchangeable.
    EXPECT_EQ(StringExtensions::ToEnum<Fruit>("A"), Fruit::None);
    EXPECT_EQ(StringExtensions::ToEnum<Fruit>(""), Fruit::None);
    EXPECT_EQ(StringExtensions::ToEnum<Fruit>("Pear"), Fruit::Pear);
    EXPECT_THROW(StringExtensions::ToEnum<Fruit>("pear"), std::invalid_argument);
    EXPECT_EQ(StringExtensions::ToEnumT<Fruit>("A"), Fruit::A);
    try {
        StringExtensions::ToEnumT<Fruit>("Plum");
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No such value 'Plum' in enum Fruit");
    }
    // Starting from Pear shows that a failed parse leaves the output alone instead of resetting it
    // to None.
    Fruit fruit = Fruit::Pear;
    EXPECT_FALSE(StringExtensions::TryParseToEnum<Fruit>("Plum", fruit));
    EXPECT_EQ(fruit, Fruit::Pear);
    EXPECT_TRUE(StringExtensions::TryParseToEnum<Fruit>("Apple", fruit));
    EXPECT_EQ(fruit, Fruit::Apple);
    EXPECT_EQ(Tolvar::Extensions::EnumToString(Fruit::Apple), "Apple");
    // A value without a table entry is printed as its number.
    EXPECT_EQ(Tolvar::Extensions::EnumToString(static_cast<Fruit>(9)), "9");
}
