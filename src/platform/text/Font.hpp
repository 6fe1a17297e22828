// Fonts, text measuring and the glyph atlas, over FreeType.
//
// Sizes are pixel heights (the em size), rounded to whole pixels; each size keeps its own cache of glyph
// advances, so measuring a warm text allocates nothing but the result. `Layout` breaks at line feeds and,
// with a width limit, at spaces (a word longer than the line is broken between characters). Text is
// UTF-8; an invalid byte measures as U+FFFD. The headless game and the desktop window measure alike, so
// layouts do not depend on a display. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Vector2.hpp"

namespace Platform::Text {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FontStyle : std::uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;  // pen to the bitmap's left edge
    int top = 0;   // baseline to the bitmap's top edge (up is positive)
    float advance = 0.0f;
    std::vector<std::uint8_t> coverage;  // width x height, row by row from the top
};

struct TextLine {
    std::size_t begin = 0;  // byte offsets into the text
    std::size_t end = 0;
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextLine> lines;
    Vector2 size;  // widest line by the lines' total height
};

class Font {
public:
    // A font file; fails with FontError naming it.
    static std::shared_ptr<Font> Load(const std::filesystem::path& path);
    // The game's font, loaded once: DejaVu Sans from fonts-dejavu-core, or the file the VV_FONT
    // environment variable names. Fails with FontError when it cannot be read (a later call tries again).
    static std::shared_ptr<Font> Default();
    static std::filesystem::path DefaultPath();
    // The game's font in a style: DejaVu Sans's bold, oblique and bold oblique files beside the regular
    // one. Where VV_FONT names another font, or a style's file cannot be read, the regular face.
    static std::shared_ptr<Font> Default(FontStyle style);
    // The faces a rich text of `regular` uses, by style: the default family's for the default font, else
    // `regular` for every style.
    static std::array<const Font*, 4> Faces(const Font& regular);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& FamilyName() const { return _family; }
    // Distinct per loaded font for the life of the process.
    std::uint32_t Id() const { return _id; }
    float LineHeight(float size) const;
    float Ascender(float size) const;
    float Advance(char32_t codepoint, float size) const;
    bool HasGlyph(char32_t codepoint) const;
    // The advance, and whether the face has the glyph, from one look-up once cached.
    float Advance(char32_t codepoint, float size, bool& present) const;
    float MeasureWidth(std::string_view utf8, float size) const;
    // maxWidth <= 0: no wrapping.
    TextLayout Layout(std::string_view utf8, float size, float maxWidth = 0.0f) const;
    // The size `Layout` gives, without keeping the lines: allocates nothing once the advances are cached.
    Vector2 Measure(std::string_view utf8, float size, float maxWidth = 0.0f) const;
    GlyphBitmap Rasterize(char32_t codepoint, float size) const;

private:
    Font() = default;
    struct Face;
    struct GlyphMetrics {
        float advance = 0.0f;
        bool present = false;
    };
    struct SizeCache {
        float lineHeight = 0.0f;
        float ascender = 0.0f;
        std::unordered_map<char32_t, GlyphMetrics> advances;
    };
    SizeCache& CacheFor(float size) const;
    void SelectSize(int pixels) const;
    std::unique_ptr<Face> _face;
    std::string _family;
    std::uint32_t _id = 0;
    mutable std::unordered_map<int, SizeCache> _sizes;
};

// Decodes one UTF-8 code point at `at` and moves past it; U+FFFD for an invalid sequence.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

// Glyph bitmaps packed on demand into one coverage texture (rows of glyphs); `Version` changes whenever
// pixels were added, so a renderer knows when to upload again. A full atlas is cleared and refilled.
class GlyphAtlas {
public:
    struct Entry {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0;
        float advance = 0.0f;
    };
    explicit GlyphAtlas(std::shared_ptr<const Font> font, int size = 1024);
    const Entry& Get(char32_t codepoint, float fontSize) { return Get(*_font, codepoint, fontSize); }
    // A glyph of any font (the faces of a rich text); the font must outlive its entries.
    const Entry& Get(const Font& font, char32_t codepoint, float fontSize);
    int Size() const { return _size; }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    std::uint64_t Version() const { return _version; }
    // Changes each time a full atlas starts again: entries got before then are gone.
    std::uint64_t Generation() const { return _generation; }

private:
    std::shared_ptr<const Font> _font;
    int _size;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<std::uint64_t, Entry> _entries;
    int _penX = 1, _penY = 1, _rowHeight = 0;
    std::uint64_t _version = 0;
    std::uint64_t _generation = 0;
};

}  // namespace Platform::Text
