/*
 * Follows rich text from markup to placed glyphs. Parse turns markup into a flat list of items
 * (glyphs, spaces, sprites, line breaks), each with its own size, face and tint, and records
 * problems as issues instead of failing. Measure and Arrange then work from those items, and
 * Arrange fills a layout the caller passes in. Plain text must come out as Font::Layout has it,
 * which ties the two layout paths together. The last tests feed random markup and load style
 * sheets from JSON.
 */
#include <random>

#include <gtest/gtest.h>

#include "platform/text/Font.hpp"
#include "platform/text/RichText.hpp"

namespace Platform::Text {
namespace {

constexpr float Size = 20.0f;

// The sheet is passed as a plain pointer, so it must live at least through the Parse call. Without
// one, a style tag names an unknown style.
RichTextSettings Settings(float size = Size, bool rich = true, const RichTextStyles* styles = nullptr) {
    RichTextSettings s;
    s.faces = Font::Faces(*Font::Default());
    s.size = size;
    s.rich = rich;
    s.styles = styles;
    return s;
}

// The characters that show (glyphs and spaces; a sprite as '#'), in order.
std::string Visible(const RichText& text) {
    std::string out;
    for (const RichItem& item : text.Items()) {
        if (item.kind == RichItem::Kind::Sprite)
            out += '#';
        else if (item.kind != RichItem::Kind::LineBreak)
            out += std::string(text.ItemText(item));
        else
            out += '\n';
    }
    return out;
}

// Other kinds of issue, such as a missing glyph, are left out, so the count speaks for markup
// alone.
int UnknownTags(const RichText& text) {
    int n = 0;
    for (const auto& issue : text.Issues()) n += issue.kind == RichTextIssue::Kind::UnknownTag;
    return n;
}

// Shown uses the notation of Visible, with # for a sprite. Unknown is the expected number of tags
// left as text.
struct MarkupCase {
    const char* Name;
    const char* Markup;
    const char* Shown;
    int Unknown;
};

// The framework finds this by argument lookup and prints the case name in failures in place of the
// raw bytes of the struct.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.Name; }

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, ShowsItsTextAndCountsTheTagsItDoesNotKnow) {
    RichText text;
    text.Parse(GetParam().Markup, Settings());
    EXPECT_EQ(Visible(text), GetParam().Shown);
    EXPECT_EQ(UnknownTags(text), GetParam().Unknown);
}

// A tag that is unknown or has a bad value stays as text and counts once. A closing tag of a known
// kind vanishes without a count, even when nothing is open, so <style=Nowhere>x</style> keeps its
// opening tag and loses its closing one. In "a < b > c <" the bracketed pair counts as one unknown
// tag, while the last bracket has no partner and is plain text. The carriage return in Lines is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, Markup,
    ::testing::Values(MarkupCase{"QuestHeader", "<color=#ECC57E><size=32>First steps</color></size>", "First steps", 0},
                      MarkupCase{"StrayClosingTags", " <sprite name=\"BulletinEmpty\"> </color>Reach</color>\t",
                                 " # Reach\t", 0},
                      MarkupCase{"CaseDoesNotMatter", "<B>REAL DAMAGE</B> <Color=White>x</COLOR>", "REAL DAMAGE x", 0},
                      MarkupCase{"UnquotedSpriteName", "1 <sprite name=ArrowRightGreen> 2", "1 # 2", 0},
                      MarkupCase{"SheetAndTint", "<sprite=\"Hud\" name='Yellow' tint=1>", "#", 0},
                      MarkupCase{"UnknownTagIsText", "a<u>b</u>", "a<u>b</u>", 2},
                      MarkupCase{"BadValuesAreText", "<color=#GG0000>x<size=-40>y<size=abc>",
                                 "<color=#GG0000>x<size=-40>y<size=abc>", 3},
                      MarkupCase{"SpriteWithoutName", "<sprite><sprite=3><sprite name=\"\">",
                                 "<sprite><sprite=3><sprite name=\"\">", 3},
                      MarkupCase{"NotATag", "a < b > c <", "a < b > c <", 1},
                      MarkupCase{"LoneBracket", "3 < 4 and 5 <", "3 < 4 and 5 <", 0},
                      MarkupCase{"UnknownStyle", "<style=Nowhere>x</style>", "<style=Nowhere>x", 1},
                      MarkupCase{"Lines", "one\ntwo\r\n", "one\ntwo\n", 0}));

TEST(RichText, TagsSetColourSizeAndFacesAndClosePerKind) {
    RichText text;
    text.Parse("<color=#ECC57E><size=32>AB</color>C</size>D<b>E<i>F</b>G</i><color=#FF000080>H</color>I", Settings());
    const auto& items = text.Items();
    ASSERT_EQ(items.size(), 9u);
    const Color gold{0xEC / 255.0f, 0xC5 / 255.0f, 0x7E / 255.0f, 1};
    EXPECT_TRUE(items[0].tinted);
    EXPECT_EQ(items[0].color, gold);
    EXPECT_EQ(items[0].size, 32.0f);
    EXPECT_FALSE(items[2].tinted) << "the colour closed before the size";
    EXPECT_EQ(items[2].size, 32.0f);
    EXPECT_EQ(items[3].size, Size);
    EXPECT_EQ(items[4].face, FontStyle::Bold);
    EXPECT_EQ(items[5].face, FontStyle::BoldItalic);
    EXPECT_EQ(items[6].face, FontStyle::Italic);
    // Eight hex digits carry alpha last: 80 is 128, so the alpha is 128/255.
    EXPECT_FLOAT_EQ(items[7].color.a, 128.0f / 255.0f);
    EXPECT_EQ(items[8].face, FontStyle::Regular);
    EXPECT_FALSE(items[8].tinted);
    // Bold glyphs are wider than regular ones in the default family.
    EXPECT_GT(items[4].advance, Font::Default()->Advance(U'E', Size));
}

TEST(RichText, RelativeSizesFollowTheLabelsSize) {
    struct Case {
        const char* Tag;
        float Expected;
    };
    // With a label size of 20, 50% gives 10, +4 gives 24, -5 gives 15 and 1.5em gives 30, while
    // 12px and a bare 18 are absolute. A sign makes the value relative; the -40 among the cases
    // above would lead to -20 and is refused.
    for (const Case c : {Case{"<size=50%>", 10.0f}, Case{"<size=+4>", 24.0f}, Case{"<size=-5>", 15.0f},
                         Case{"<size=1.5em>", 30.0f}, Case{"<size=12px>", 12.0f}, Case{"<size=\"18\">", 18.0f}}) {
        RichText text;
        text.Parse(std::string(c.Tag) + "x", Settings());
        ASSERT_EQ(text.Items().size(), 1u) << c.Tag;
        EXPECT_FLOAT_EQ(text.Items()[0].size, c.Expected) << c.Tag;
    }
}

TEST(RichText, WithoutRichTextTagsAreCharacters) {
    RichText text;
    text.Parse("<b>x</b>", Settings(Size, false));
    EXPECT_EQ(Visible(text), "<b>x</b>");
    EXPECT_TRUE(text.Issues().empty());
}

TEST(RichText, StylesExpandTheirMarkupAndStopAtASheetThatNamesItself) {
    RichTextStyles sheet;
    sheet.Set("UpgradeGreen", "<color=#02F202>", "</color>");
    sheet.Set("Rare", "<b><sprite name=\"Star\">", "</b>");
    // The style opens itself, so expansion has to stop on its own or Parse would never return.
    sheet.Set("Loop", "<style=Loop>", "</style>");
    RichText text;
    text.Parse("a<style=UpgradeGreen>5</style>b<style=Rare>c</style>d", Settings(Size, true, &sheet));
    // The six characters are a, 5, b, # for the sprite, c and d, which are items 0 to 5 below.
    EXPECT_EQ(Visible(text).size(), 6u);
    const auto& items = text.Items();
    EXPECT_TRUE(items[1].tinted);
    EXPECT_FALSE(items[2].tinted);
    ASSERT_EQ(items[3].kind, RichItem::Kind::Sprite);
    // The sprite's name comes from the sheet and appears nowhere in the source markup, so it
    // cannot be looked up there.
    EXPECT_EQ(text.SpriteName(items[3]), "Star");
    EXPECT_EQ(items[4].face, FontStyle::Bold);
    EXPECT_EQ(items[5].face, FontStyle::Regular);
    EXPECT_EQ(text.Source(), "a<style=UpgradeGreen>5</style>b<style=Rare>c</style>d");
    // Parsing again with the same object replaces the earlier items; otherwise more than x would
    // show.
    text.Parse("<style=Loop>x</style>", Settings(Size, true, &sheet));
    EXPECT_EQ(Visible(text), "x");
}

TEST(RichText, GlyphsTheFontLacksAreRecorded) {
    RichText text;
    // The three bytes encode U+E000, a private use character. A single issue also proves that the
    // Cyrillic letters and the exclamation mark have glyphs.
    text.Parse("Привет \xEE\x80\x80!", Settings());
    ASSERT_EQ(text.Issues().size(), 1u);
    EXPECT_EQ(text.Issues()[0].kind, RichTextIssue::Kind::MissingGlyph);
    EXPECT_EQ(DescribeIssue(text, text.Issues()[0]), "U+E000");
}

TEST(RichText, PlainTextMeasuresAndBreaksAsThePlainLayout) {
    const Font& font = *Font::Default();
    const std::string sentence = "Build the workshop to turn logs into planks.";
    const float full = font.MeasureWidth(sentence, Size);
    // A width of 0 means no wrapping. The list adds the awkward cases: a word longer than the
    // line, a trailing line break, double spaces and empty text.
    for (const auto& [piece, width] : {std::pair<std::string, float>{sentence, 0},
                                       {sentence, full / 2.5f},
                                       {sentence, full / 4},
                                       {"Supercalifragilistic", 40},
                                       {"a\nb\n", 0},
                                       {"two  spaces  here", 60},
                                       {"", 40}}) {
        RichText text;
        text.Parse(piece, Settings());
        const TextLayout plain = font.Layout(piece, Size, width);
        EXPECT_EQ(text.Measure(width), plain.size) << piece << " in " << width;
        RichTextLayout layout;
        text.Arrange(width, {}, HorizontalAlignment::Left, VerticalAlignment::Top, layout);
        ASSERT_EQ(layout.lines.size(), plain.lines.size()) << piece;
        for (std::size_t i = 0; i < plain.lines.size(); ++i)
            EXPECT_FLOAT_EQ(layout.lines[i].width, plain.lines[i].width);
    }
}

TEST(RichText, TabsMoveToStopsOfTenSpaces) {
    const float space = Font::Default()->Advance(U' ', Size);
    const float a = Font::Default()->Advance(U'a', Size);
    RichText text;
    // Stops lie 10 spaces apart. The first tab takes b to 10; after b the next tab goes to 20 and
    // the last one to 30, where c starts. Tabs add no glyphs, so c is glyph 2.
    text.Parse("a\tb\t\tc", Settings());
    RichTextLayout layout;
    text.Arrange(0, {}, HorizontalAlignment::Left, VerticalAlignment::Top, layout);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(layout.glyphs[1].pen.x, 10 * space);
    // A tab that starts on a stop moves a whole stop.
    EXPECT_FLOAT_EQ(layout.glyphs[2].pen.x, 30 * space);
    // The stops above assume that a letter is narrower than one stop, or the first tab would land
    // further on.
    EXPECT_LT(a, 10 * space);
}

TEST(RichText, ALineIsAsTallAsItsTallestItemAndSpritesSitOnTheBaseline) {
    const Font& font = *Font::Default();
    RichText text;
    text.Parse("<size=32>Head</size>\nline <sprite name=\"CheckMark\">", Settings());
    RichTextLayout layout;
    text.Arrange(0, {}, HorizontalAlignment::Left, VerticalAlignment::Top, layout);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].height, font.LineHeight(32));
    EXPECT_FLOAT_EQ(layout.lines[1].top, font.LineHeight(32));
    EXPECT_FLOAT_EQ(layout.size.y, font.LineHeight(32) + font.LineHeight(Size));
    ASSERT_EQ(layout.sprites.size(), 1u);
    const Rect sprite = layout.sprites[0].rect;
    // Positions grow upwards from the top of the block, so the baseline is negative: the first
    // line's height plus the second line's ascender, below zero. A line's top is instead a
    // positive distance downwards.
    const float baseline = -(font.LineHeight(32) + font.Ascender(Size));
    EXPECT_FLOAT_EQ(sprite.width, Size);
    EXPECT_FLOAT_EQ(sprite.height, Size);
    // The sprite is a square of the text size, lowered by a fifth of it. At size 20 it reaches
    // from 4 below the baseline to 16 above it.
    EXPECT_FLOAT_EQ(sprite.y, baseline - 0.2f * Size);
    EXPECT_FLOAT_EQ(sprite.x, font.MeasureWidth("line ", Size));
    EXPECT_FLOAT_EQ(layout.size.x, std::max(font.MeasureWidth("Head", 32), sprite.x + Size));
    // A placed sprite holds an index into Items, so the layout must be used with the text it was
    // arranged from, before another Parse.
    EXPECT_EQ(text.SpriteName(text.Items()[layout.sprites[0].item]), "CheckMark");
}

TEST(RichText, AlignmentPlacesEachLineAndTheBlockInTheBox) {
    const Font& font = *Font::Default();
    RichText text;
    text.Parse("ab\nabcd", Settings());
    const Vector2 box{200, 100};
    RichTextLayout layout;
    // The wrap width is 0, yet the lines still align, because alignment uses the box passed beside
    // it.
    text.Arrange(0, box, HorizontalAlignment::Right, VerticalAlignment::Bottom, layout);
    const float height = 2 * font.LineHeight(Size);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_FLOAT_EQ(layout.lines[0].x, 200 - font.MeasureWidth("ab", Size));
    EXPECT_FLOAT_EQ(layout.lines[1].x, 200 - font.MeasureWidth("abcd", Size));
    // Bottom alignment leaves the spare height above the block, and the offset is negative because
    // y grows upwards.
    EXPECT_FLOAT_EQ(layout.offset.y, -(100 - height));
    // The block starts where its widest line does, and with right alignment that is the line with
    // the smallest x.
    EXPECT_FLOAT_EQ(layout.offset.x, layout.lines[1].x);
    text.Arrange(0, box, HorizontalAlignment::Center, VerticalAlignment::Middle, layout);
    EXPECT_FLOAT_EQ(layout.lines[0].x, (200 - font.MeasureWidth("ab", Size)) / 2);
    // Half of the spare height lies above the block, and the pen sits on the baseline, one
    // ascender below the top of the first line.
    EXPECT_FLOAT_EQ(layout.glyphs[0].pen.y, -((100 - height) / 2 + font.Ascender(Size)));
}

TEST(RichText, AnyBytesParseAndLayOutWithoutFailing) {
    std::mt19937 random(7);
    // The pieces include the two halves of a Cyrillic letter as separate strings and a byte that
    // is never valid in UTF-8, so joins produce both good and broken sequences. The fixed seed
    // repeats the same markup on each run.
    const std::string pieces[] = {"<",     ">",  "/",  "=", "\"", "color", "size", "sprite", " name=", "#", "b", "i",
                                  "style", "\n", "\t", " ", "x",  "\xD0",  "\x96", "\xFF",   "%",      "+", "em"};
    for (int round = 0; round < 2000; ++round) {
        std::string markup;
        const int parts = static_cast<int>(random() % 24);
        for (int p = 0; p < parts; ++p) markup += pieces[random() % std::size(pieces)];
        RichText text;
        text.Parse(markup, Settings());
        RichTextLayout layout;
        // The wrap width runs from 0, meaning no wrapping, to 79, often narrower than the content.
        text.Arrange(static_cast<float>(random() % 80), {100, 40}, HorizontalAlignment::Center,
                     VerticalAlignment::Middle, layout);
        // Issues point into the markup by byte range, and a range past its end would make later
        // text lookups read outside it.
        for (const auto& issue : text.Issues()) ASSERT_LE(issue.begin + issue.length, markup.size()) << markup;
        // This comparison also fails for NaN.
        EXPECT_GE(layout.size.x, 0.0f);
    }
}

}  // namespace
}  // namespace Platform::Text

namespace Platform::Text {
namespace {

TEST(RichTextStyles, ADocumentReplacesTheSheetAndABrokenOneLeavesItAsItWas) {
    RichTextStyles sheet;
    sheet.Load(R"({"format": "vv-text-styles", "version": 1,
                   "styles": {"Rare": {"open": "<color=#4F9BF0>", "close": "</color>"}}})");
    ASSERT_NE(sheet.Find("Rare"), nullptr);
    EXPECT_EQ(sheet.Find("Rare")->open, "<color=#4F9BF0>");
    const auto version = sheet.Version();
    // The documents lack a closing part, carry another version or format name, hold a list where
    // an object belongs, have an empty style name, break off midway, or are 70 KiB of spaces. Load
    // must check the whole document before it changes the sheet, since the old style and the
    // version have to survive each failure.
    for (const std::string& broken :
         {std::string(R"({"format": "vv-text-styles", "version": 1, "styles": {"Epic": {"open": "<b>"}}})"),
          std::string(R"({"format": "vv-text-styles", "version": 2, "styles": {}})"),
          std::string(R"({"format": "vv-styles", "version": 1, "styles": {}})"),
          std::string(R"({"format": "vv-text-styles", "version": 1, "styles": [1]})"),
          std::string(R"({"format": "vv-text-styles", "version": 1, "styles": {"": {"open": "", "close": ""}}})"),
          std::string(R"({"format": "vv-text-styles", "version": 1, "sty)"), std::string(70 * 1024, ' ')}) {
        // The cut keeps the 70 KiB input from flooding a failure message.
        EXPECT_THROW(sheet.Load(broken), RichTextStyleError) << broken.substr(0, 80);
        EXPECT_NE(sheet.Find("Rare"), nullptr);
        EXPECT_EQ(sheet.Version(), version);
    }
}

}  // namespace
}  // namespace Platform::Text
