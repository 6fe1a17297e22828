#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/identifier/IconId.hpp"
#include "foundation/identifier/Path.hpp"
#include "foundation/identifier/TestWords.hpp"

using namespace Tolvar::Identifier;

namespace {

enum class Failure { None, Identifier, OutOfRange };

struct ParseCase {
    const char* name;
    std::string text;
    Failure failure;
    std::string expected;  // the id's text, or the IdentifierException message
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

const ParseCase kCases[] = {
    {"two words", "Manufacture.House", Failure::None, "Manufacture.House"},
    {"one word", "A", Failure::None, "A"},
    {"eight words", "A.B.C.A.B.C.A.B", Failure::None, "A.B.C.A.B.C.A.B"},
    {"empty text", "", Failure::Identifier, "Key is null or empty!"},
    {"leading delimiter", ".A", Failure::Identifier, "Delimiter is not allowed at the beginning of the string!"},
    {"double delimiter", "A..B", Failure::Identifier, "Delimiter is not allowed at the beginning of the string!"},
    {"trailing delimiter", "A.", Failure::Identifier, "Can't find ''[0]."},
    {"unknown word", "A.Nope", Failure::Identifier, "Can't find 'Nope'[4]."},
    {"length in UTF-16 units", "A.h\xC3\xA9\xF0\x9F\x98\x80", Failure::Identifier,
     "Can't find 'h\xC3\xA9\xF0\x9F\x98\x80'[4]."},
    {"nine words", "A.B.C.A.B.C.A.B.C", Failure::OutOfRange, ""},
    {"word of 65 characters", "A." + std::string(65, 'x'), Failure::OutOfRange, ""},
    {"first word numbered 256 or more", "House.A", Failure::OutOfRange, ""},
};

class IdParseTest : public testing::TestWithParam<ParseCase> {
protected:
    TestWords::Database database;
    IconIdFactory factory{database};
};

TEST_P(IdParseTest, ParsesOrFailsAsItShould) {
    const ParseCase& c = GetParam();
    const auto size = factory.List().size();
    switch (c.failure) {
        case Failure::None:
            EXPECT_EQ(IconId::Parse(c.text).ToString(), c.expected);
            break;
        case Failure::Identifier:
            try {
                IconId::Parse(c.text);
                ADD_FAILURE() << "no error";
            } catch (const IdentifierException& e) {
                EXPECT_EQ(std::string(e.what()), c.expected);
            }
            break;
        case Failure::OutOfRange:
            EXPECT_THROW(IconId::Parse(c.text), std::out_of_range);
            break;
    }
    EXPECT_EQ(factory.List().size(), size) << "parsing without adding never grows the list";
}

INSTANTIATE_TEST_SUITE_P(Texts, IdParseTest, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

class IdParseCacheTest : public testing::Test {
protected:
    TestWords::Database database;
    IconIdFactory factory{database};
};

TEST_F(IdParseCacheTest, WordOfSixtyFourCharactersParses) {
    const std::string word(64, 'x');
    factory.Add(word);
    EXPECT_EQ(factory.Parse("A." + word).ToString(), "A." + word);
}

TEST_F(IdParseCacheTest, SecondParseOfATextComesFromTheCacheWhateverTheDelimiter) {
    const IconId first = factory.Parse("A/B", '/');
    EXPECT_EQ(first.ToString(), "A.B") << "text always joins with a full stop";
    EXPECT_EQ(factory.Parse("A/B"), first) << "the cache is keyed by the text alone";
}

TEST_F(IdParseCacheTest, AddingParseAppendsMissingWordsAndKeepsThemAfterAFailure) {
    const auto size = factory.List().size();
    EXPECT_EQ(factory.Parse("A.New.Word", '.', true).ToString(), "A.New.Word");
    EXPECT_EQ(factory.List().size(), size + 2);
    EXPECT_THROW(factory.Parse("A.Kept..X", '.', true), IdentifierException);
    EXPECT_EQ(factory.List().back(), "Kept");
}

TEST_F(IdParseCacheTest, FailedParseCachesNothing) {
    EXPECT_THROW(factory.Parse("A.Later"), IdentifierException);
    factory.Add("Later");
    EXPECT_EQ(factory.Parse("A.Later").ToString(), "A.Later");
}

TEST(PathParse, AddsUnknownWordsAndStartsItsListWithNone) {
    PathFactory factory;
    EXPECT_EQ(factory.List().front(), "None");
    EXPECT_EQ(factory.ListStartSize(), 256);
    const Path path = Path::Parse("Hud.Controls.MoveJoystick");
    EXPECT_EQ(path.ToString(), "Hud.Controls.MoveJoystick");
    EXPECT_EQ(path.Length(), 3);
    EXPECT_EQ(path.Shrink(1), Path::Create("Hud"));
    EXPECT_THROW(PathFactory second, IdentifierException);
}

}  // namespace
