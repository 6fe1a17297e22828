/*
 * Covers font measuring, UTF-8 decoding, line layout, the glyph atlas and the choice of font file.
 * Most checks compare results with each other, such as a line's width with the measured width of
 * its text, so they depend little on exact glyph metrics. The remaining tests cover files that
 * cannot be loaded and an environment variable that overrides the default path.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text/Font.hpp"
#include "support/TempFolder.hpp"

#include <fstream>

namespace Platform::Text {
namespace {

TEST(Font, MeasuresLatinAndCyrillicAndScalesWithSize) {
    const auto font = Font::Default();
    EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
    const float hello = font->MeasureWidth("Hello", 20);
    EXPECT_GT(hello, 30.0f);
    EXPECT_LT(hello, 80.0f);
    EXPECT_NEAR(font->MeasureWidth("Hello", 40), hello * 2, 3.0f);
    EXPECT_TRUE(font->HasGlyph(U'Ж'));
    EXPECT_GT(font->MeasureWidth("Привет", 20), 40.0f);
    EXPECT_EQ(font->MeasureWidth("", 20), 0.0f);
    EXPECT_GT(font->LineHeight(20), 20.0f);
    // Two lines measure as the wider one.
    EXPECT_FLOAT_EQ(font->MeasureWidth("Hi\nHello", 20), hello);
}

TEST(Font, InvalidUtf8MeasuresAsReplacementCharacters) {
    const auto font = Font::Default();
    std::size_t at = 0;
    const std::string bad = "\xC3";  // a lead byte without its continuation
    // The broken sequence yields one replacement character and moves the position by one byte, so
    // decoding goes on instead of stalling.
    EXPECT_EQ(NextCodepoint(bad, at), U'\uFFFD');
    EXPECT_EQ(at, 1u);
    at = 0;
    EXPECT_EQ(NextCodepoint("\xD0\x96", at), U'Ж');
    EXPECT_GT(font->MeasureWidth("\xFF\xFE", 20), 0.0f);
}

TEST(Font, LayoutWrapsAtSpacesAndBreaksLongWords) {
    const auto font = Font::Default();
    const float size = 20;
    const std::string text = "Build the workshop to turn logs into planks.";
    const float full = font->MeasureWidth(text, size);
    const auto one = font->Layout(text, size);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_FLOAT_EQ(one.size.x, full);
    // At 1/2.5 of the full width the text cannot fit on two lines, hence at least three.
    const auto wrapped = font->Layout(text, size, full / 2.5f);
    ASSERT_GE(wrapped.lines.size(), 3u);
    for (const auto& line : wrapped.lines) {
        EXPECT_LE(line.width, full / 2.5f + 0.01f);
        // Line begin and end are byte offsets into the text. The space at a break belongs to
        // neither line start, or the next line would look indented.
        const std::string_view piece = std::string_view(text).substr(line.begin, line.end - line.begin);
        EXPECT_NE(piece.front(), ' ');
        EXPECT_FLOAT_EQ(line.width, font->MeasureWidth(piece, size));
    }
    EXPECT_FLOAT_EQ(wrapped.size.y, wrapped.lines.size() * font->LineHeight(size));
    // One long word in a narrow box breaks between characters; every character lands on some line.
    const auto narrow = font->Layout("Supercalifragilistic", size, 40);
    EXPECT_GT(narrow.lines.size(), 3u);
    EXPECT_EQ(narrow.lines.back().end, std::string("Supercalifragilistic").size());
    EXPECT_TRUE(font->Layout("", size, 40).lines.empty());
}

TEST(Font, AtlasPacksGlyphsOnceAndChangesVersion) {
    GlyphAtlas atlas(Font::Default(), 64);
    const auto& a = atlas.Get(U'A', 16);
    const auto version = atlas.Version();
    EXPECT_GT(a.width, 0);
    // A repeated request returns the same stored glyph and leaves the version alone; packing a new
    // one changes it.
    EXPECT_EQ(&atlas.Get(U'A', 16), &a);
    EXPECT_EQ(atlas.Version(), version);
    int lit = 0;
    // The pixels must be read before the alphabet loop below, because that loop makes the atlas
    // start again and a refers to an entry inside it. Rows are 64 pixels apart, the atlas side.
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) lit += atlas.Pixels()[y * 64 + x] > 0;
    EXPECT_GT(lit, 5);
    for (char32_t c = U'a'; c <= U'z'; ++c) atlas.Get(c, 16);  // more than 64 x 64 holds: it starts again
    EXPECT_GT(atlas.Version(), version);
    // A glyph larger than the whole atlas cannot fit even after a fresh start, so it must throw
    // and not retry forever.
    EXPECT_THROW(GlyphAtlas(Font::Default(), 8).Get(U'W', 64), FontError);
}

TEST(Font, ABrokenFontFileIsAClearError) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream(folder.Path / "broken.ttf") << "not a font";
    EXPECT_THROW(Font::Load(folder.Path / "broken.ttf"), FontError);
    EXPECT_THROW(Font::Load(folder.Path / "missing.ttf"), FontError);
}

TEST(Font, TheGameFontCanBeChosenByEnvironment) {
    const char* before = std::getenv("VV_FONT");
    // The value is copied because the pointer from getenv may not stay valid once setenv changes
    // the variable.
    const std::string saved = before ? before : "";
    setenv("VV_FONT", "/no/such/font.ttf", 1);
    EXPECT_EQ(Font::DefaultPath(), "/no/such/font.ttf");
    unsetenv("VV_FONT");
    EXPECT_EQ(Font::DefaultPath().filename(), "DejaVuSans.ttf");
    if (before) setenv("VV_FONT", saved.c_str(), 1);
}

}  // namespace
}  // namespace Platform::Text
