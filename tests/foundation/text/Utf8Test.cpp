#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "foundation/text/Utf8.hpp"

namespace Utf8 = Tolvar::Text::Utf8;

namespace {

struct Utf8Case {
    const char* name;
    std::string input;
    std::string sanitized;
    int utf16;
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

const Utf8Case kCases[] = {
    {"ascii", "abc", "abc", 3},
    {"two byte", "\xC3\xA9", "\xC3\xA9", 1},
    {"astral", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", 2},
    {"lone continuation",
     "a\x80"
     "b",
     "a\xEF\xBF\xBD"
     "b",
     3},
    {"truncated three byte", "\xE2\x82", "\xEF\xBF\xBD", 1},
    {"encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},
    {"overlong", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},
    {"above U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 4},
    // Past the first eight-byte word of ASCII: the word scan must hand over at the right byte.
    {"long ascii", "Record.Block.Stone.Name", "Record.Block.Stone.Name", 23},
    {"broken byte after two words",
     "0123456789abcdef\x80"
     "xyz",
     "0123456789abcdef\xEF\xBF\xBD"
     "xyz",
     20},
    {"two byte inside the second word",
     "01234567ab\xC3\xA9"
     "cd",
     "01234567ab\xC3\xA9"
     "cd",
     13},
    {"truncated at the end of a word", "0123456\xE2", "0123456\xEF\xBF\xBD", 8},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, ReplacesEachMaximalIllFormedSubpart) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(Utf8::Sanitize(c.input), c.sanitized);
    EXPECT_EQ(Utf8::SanitizedSize(c.input), c.sanitized.size());
    EXPECT_EQ(Utf8::IsValid(c.input), c.input == c.sanitized);
    EXPECT_EQ(Utf8::Utf16Length(c.input), c.utf16);
}

// Every length up to three words, with a byte of 0x80 or above at each place in turn: the word reads
// and the overlapping last word must see it wherever it lies, and never look outside the text.
TEST(Utf8Ascii, SeesAHighByteAtEveryPlaceOfEveryLength) {
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string plain(length, 'a');
        EXPECT_TRUE(Utf8::IsAscii(plain)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string text = plain;
            text[at] = '\x80';
            EXPECT_FALSE(Utf8::IsAscii(text)) << length << " at " << at;
            // A high byte just past the end is not part of the text.
            EXPECT_TRUE(Utf8::IsAscii(std::string_view(text).substr(0, at))) << length << " before " << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
