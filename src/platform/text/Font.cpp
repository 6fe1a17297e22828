/*
 * Wraps FreeType faces so that text can be decoded, measured, broken into lines and turned into
 * coverage bitmaps packed in an atlas. Measuring runs from the UTF-8 decoder through a per-size
 * cache of advances, and the face is asked only on a miss. A face has one current size at a time,
 * so code that loads a glyph selects its size first. Layout and Measure share one line breaker and
 * therefore agree. The atlas rasterizes a glyph on its first request and keeps it until the atlas
 * fills up.
 */
#include "platform/text/Font.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Platform::Text {
namespace {

// The initialiser runs on first use; when it throws, the static stays unset and the next call
// tries again.
FT_Library Library() {
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw FontError("FreeType could not start");
        return l;
    }();
    return library;
}

// Halves round away from zero, so 12.5 becomes 13. Zero and negative sizes become 1, which leaves
// 0 free to mean that Face has no size selected yet.
int PixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1024); }

}  // namespace

// Closes the FreeType face together with the font; the null check covers a Load that could not
// open one.
struct Font::Face {
    FT_Face face = nullptr;
    mutable int selected = 0;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    // The lead byte gives the length: 0xE2 starts a three-byte sequence. A stray continuation byte
    // such as 0x80 matches no pattern and gives 0.
    int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size()) {
        ++at;
        return U'\uFFFD';
    }
    char32_t c = length == 1 ? b0 : b0 & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[at + i]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so a valid character that cuts a sequence short is
            // still read: the bytes E2 82 41 give U+FFFD twice, then A.
            ++at;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    static std::uint32_t nextId = 0;
    std::shared_ptr<Font> font(new Font());
    font->_id = ++nextId;
    font->_face = std::make_unique<Face>();
    if (FT_New_Face(Library(), path.c_str(), 0, &font->_face->face) != 0)
        throw FontError("Cannot read the font " + path.string());
    if (!FT_IS_SCALABLE(font->_face->face)) throw FontError("The font " + path.string() + " is not scalable");
    font->_family = font->_face->face->family_name ? font->_face->face->family_name : "";
    return font;
}

std::filesystem::path Font::DefaultPath() {
    const char* chosen = std::getenv("VV_FONT");
    return chosen != nullptr && *chosen != '\0' ? chosen : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font = Load(DefaultPath());
    return font;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
    static std::shared_ptr<Font> faces[4];
    const auto index = static_cast<std::size_t>(style);
    if (index == 0) return Default();
    if (faces[index]) return faces[index];
    std::shared_ptr<Font> face = Default();
    const std::filesystem::path regular = DefaultPath();
    // Only the file name is compared, so a DejaVuSans.ttf in another directory takes its styles
    // from that directory.
    if (regular.filename() == "DejaVuSans.ttf") {
        static const char* const files[4] = {"", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                             "DejaVuSans-BoldOblique.ttf"};
        try {
            face = Load(regular.parent_path() / files[index]);
        } catch (const FontError&) {  // a style without its file is drawn regular
        }
    }
    // The fallback is cached too, so a missing style file is not tried again on later calls.
    faces[index] = face;
    return face;
}

std::array<const Font*, 4> Font::Faces(const Font& regular) {
    const auto standard = Default();
    // Identity decides, not the path: a second Load of the default file is used for all four
    // styles. The statics in Default hold the default faces, so the raw pointers to them stay
    // valid.
    if (&regular != standard.get()) return {&regular, &regular, &regular, &regular};
    return {standard.get(), Default(FontStyle::Bold).get(), Default(FontStyle::Italic).get(),
            Default(FontStyle::BoldItalic).get()};
}

// Defined here, where Face is complete, as its unique_ptr needs.
Font::~Font() = default;

void Font::SelectSize(int pixels) const {
    if (_face->selected == pixels) return;
    FT_Set_Pixel_Sizes(_face->face, 0, static_cast<FT_UInt>(pixels));
    _face->selected = pixels;
}

Font::SizeCache& Font::CacheFor(float size) const {
    const int pixels = PixelSize(size);
    // A new size reads its line metrics once. FreeType gives them in 1/64 pixel, so a height of
    // 1216 is 19 pixels. References into the map survive later insertions.
    auto [it, added] = _sizes.try_emplace(pixels);
    if (added) {
        SelectSize(pixels);
        const FT_Size_Metrics& m = _face->face->size->metrics;
        it->second.lineHeight = static_cast<float>(m.height) / 64.0f;
        it->second.ascender = static_cast<float>(m.ascender) / 64.0f;
    }
    return it->second;
}

float Font::LineHeight(float size) const { return CacheFor(size).lineHeight; }
float Font::Ascender(float size) const { return CacheFor(size).ascender; }

bool Font::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(_face->face, codepoint) != 0; }

float Font::Advance(char32_t codepoint, float size) const {
    bool present = false;
    return Advance(codepoint, size, present);
}

float Font::Advance(char32_t codepoint, float size, bool& present) const {
    SizeCache& cache = CacheFor(size);
    if (auto it = cache.advances.find(codepoint); it != cache.advances.end()) {
        present = it->second.present;
        return it->second.advance;
    }
    // CacheFor selects the size only when it is new, and another size may have been selected
    // since, so it is set again before the glyph is loaded.
    SelectSize(PixelSize(size));
    GlyphMetrics metrics;
    if (FT_Load_Char(_face->face, codepoint, FT_LOAD_DEFAULT) == 0)
        metrics.advance = static_cast<float>(_face->face->glyph->advance.x) / 64.0f;
    // For a character the font lacks, FreeType loads glyph 0 and its advance is used; present
    // tells the two cases apart. A glyph that fails to load is cached with advance 0.
    metrics.present = HasGlyph(codepoint);
    cache.advances.emplace(codepoint, metrics);
    present = metrics.present;
    return metrics.advance;
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    float width = 0.0f, line = 0.0f;
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = NextCodepoint(utf8, at);
        if (c == U'\n') {
            width = std::max(width, line);
            line = 0.0f;
            continue;
        }
        line += Advance(c, size);
    }
    return std::max(width, line);
}

namespace {

// The one line breaker behind Layout and Measure: calls line(begin, end, width) per line, in order.
template <class OnLine>
void BreakLines(const Font& font, std::string_view text, float size, float maxWidth, OnLine&& line) {
    std::size_t lineBegin = 0, at = 0;
    float width = 0.0f;
    std::size_t lastSpace = std::string_view::npos;  // byte offset of the last space on the line
    float widthAtSpace = 0.0f;
    auto finish = [&](std::size_t end, float w, std::size_t next) {
        line(lineBegin, end, w);
        lineBegin = next;
        lastSpace = std::string_view::npos;
    };
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = NextCodepoint(text, at);
        if (c == U'\n') {
            finish(start, width, at);
            width = 0.0f;
            continue;
        }
        const float advance = font.Advance(c, size);
        // The test start > lineBegin keeps the first character of a line there even when it is too
        // wide, so the loop moves on.
        if (maxWidth > 0.0f && width + advance > maxWidth && start > lineBegin) {
            if (c == U' ') {  // the space ends the line and is dropped
                finish(start, width, at);
                width = 0.0f;
                continue;
            }
            if (lastSpace != std::string_view::npos) {
                // With advances of 10 and a limit of 40, "ab cd" overflows at d: the line ends at
                // byte 2 with width 20 and the next starts at byte 3. The carried text "cd"
                // includes the current character, so it is measured whole, giving 20.
                finish(lastSpace, widthAtSpace, lastSpace + 1);
                width = font.MeasureWidth(text.substr(lineBegin, at - lineBegin), size);
                continue;
            }
            finish(start, width, start);
            width = advance;
            continue;
        }
        if (c == U' ') {
            lastSpace = start;
            widthAtSpace = width;
        }
        width += advance;
    }
    // Empty text has no line, while text that ends in a line feed gets an empty last one.
    if (!text.empty()) finish(text.size(), width, text.size());
}

}  // namespace

TextLayout Font::Layout(std::string_view text, float size, float maxWidth) const {
    TextLayout layout;
    BreakLines(*this, text, size, maxWidth, [&](std::size_t begin, std::size_t end, float width) {
        layout.lines.push_back({begin, end, width});
        layout.size.x = std::max(layout.size.x, width);
    });
    layout.size.y = static_cast<float>(layout.lines.size()) * LineHeight(size);
    return layout;
}

Vector2 Font::Measure(std::string_view text, float size, float maxWidth) const {
    Vector2 measured;
    int lines = 0;
    BreakLines(*this, text, size, maxWidth, [&](std::size_t, std::size_t, float width) {
        measured.x = std::max(measured.x, width);
        ++lines;
    });
    measured.y = static_cast<float>(lines) * LineHeight(size);
    return measured;
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float size) const {
    SelectSize(PixelSize(size));
    GlyphBitmap out;
    if (FT_Load_Char(_face->face, codepoint, FT_LOAD_RENDER) != 0) return out;
    const FT_GlyphSlot g = _face->face->glyph;
    out.width = static_cast<int>(g->bitmap.width);
    out.height = static_cast<int>(g->bitmap.rows);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.advance = static_cast<float>(g->advance.x) / 64.0f;
    out.coverage.resize(static_cast<std::size_t>(out.width) * out.height);
    // Rows are copied singly because the pitch, FreeType's distance between rows, can be larger
    // than the width.
    for (int row = 0; row < out.height; ++row)
        std::memcpy(out.coverage.data() + static_cast<std::size_t>(row) * out.width,
                    g->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * g->bitmap.pitch,
                    static_cast<std::size_t>(out.width));
    return out;
}

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font, int size)
    : _font(std::move(font)), _size(size), _pixels(static_cast<std::size_t>(size) * size, 0) {}

const GlyphAtlas::Entry& GlyphAtlas::Get(const Font& font, char32_t codepoint, float fontSize) {
    // Code points fit 21 bits, pixel sizes 11 (1..1024); the rest is the font.
    const std::uint64_t key = (static_cast<std::uint64_t>(font.Id()) << 32) |
                              (static_cast<std::uint64_t>(PixelSize(fontSize)) << 21) | (codepoint & 0x1FFFFF);
    if (auto it = _entries.find(key); it != _entries.end()) return it->second;
    const GlyphBitmap g = font.Rasterize(codepoint, fontSize);
    // The 2 is a one-pixel border on either side; a glyph that fails this would not fit even an
    // empty atlas.
    if (g.width + 2 > _size || g.height + 2 > _size) throw FontError("A glyph is larger than the glyph atlas");
    // In a 1024 atlas a glyph 10 wide still fits at x 1013 (1013 + 10 + 1 = 1024); at 1014 it
    // moves to the next row.
    if (_penX + g.width + 1 > _size) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    // Checked after the row change, since that moves the pen down. A glyph taller than its row can
    // also end up here.
    if (_penY + g.height + 1 > _size) {  // full: start again with only what is asked from now on
        _entries.clear();
        std::fill(_pixels.begin(), _pixels.end(), 0);
        _penX = _penY = 1;
        _rowHeight = 0;
        ++_generation;
    }
    Entry e{_penX, _penY, g.width, g.height, g.left, g.top, g.advance};
    for (int row = 0; row < g.height; ++row)
        std::memcpy(_pixels.data() + static_cast<std::size_t>(_penY + row) * _size + _penX,
                    g.coverage.data() + static_cast<std::size_t>(row) * g.width, static_cast<std::size_t>(g.width));
    _penX += g.width + 1;
    _rowHeight = std::max(_rowHeight, g.height);
    ++_version;
    // Adding entries leaves earlier references valid, so only a restart of the atlas invalidates
    // them.
    return _entries.emplace(key, e).first->second;
}

}  // namespace Platform::Text
