// Rich text: the markup the game's labels carry, parsed once per text change into styled items and laid
// out into lines of placed glyphs and inline sprites. The headless game and the desktop renderer use the
// same layout, so measured sizes and drawn positions agree.
//
// Tags (names case-insensitive; closing tags pop their own kind, in any order, and a closing tag with
// nothing open does nothing):
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name> ... </color>   names: black blue green orange purple red
//                                                             white yellow; the label's alpha multiplies
//                                                             (items without one take the label's colour)
//   <size=N> (pixels) <size=N%> <size=Nem> <size=+N> <size=-N> (the last four relative to the label's
//                                                             size) ... </size>
//   <b> ... </b>   <i> ... </i>                                the family's bold and oblique faces
//   <sprite name="Name">                                       an inline sprite from the UI sprite sheet
//   <style=Name> ... </style>                                  markup pairs of the style sheet
// A tag that is none of these, or has a value they do not take, is text: its characters are drawn and
// an issue is recorded. A glyph the face lacks is drawn as the face's missing-glyph box and recorded too.
//
// Layout rules: lines end at line feeds and, within a width, at spaces or tabs (the breaking one is
// dropped; a word longer than the line breaks between items). A tab moves to the next stop, every ten
// spaces of its size. A line is as tall as its tallest item's line height, its baseline an ascender
// below its top. An inline sprite is a square of its size, from 0.2 of the size below the baseline,
// advancing by its size. Positions are from the top-left corner of the text's box, y up.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/text/Font.hpp"

namespace Platform::Text {

enum class HorizontalAlignment : std::uint8_t { Left, Center, Right };
enum class VerticalAlignment : std::uint8_t { Top, Middle, Bottom };

class RichTextStyleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named markup pairs for <style=Name>: the opening markup replaces the tag, the closing markup the
// matching </style>. Names are exact. `Version` changes with every change, so laid-out texts know to
// parse again.
class RichTextStyles {
public:
    // Replaces the sheet with the styles of a style document (docs/formats/text-styles.md); a broken
    // document fails with RichTextStyleError saying what is wrong, and the sheet stays as it was.
    void Load(std::string_view document);
    struct Style {
        std::string open;
        std::string close;
    };
    void Set(std::string name, std::string open, std::string close);
    const Style* Find(std::string_view name) const;
    void Clear();
    std::uint64_t Version() const { return _version; }
    // The game's style sheet.
    static RichTextStyles& Shared();

private:
    std::map<std::string, Style, std::less<>> _styles;
    std::uint64_t _version = 1;
};

struct RichTextSettings {
    // Regular, bold, italic and bold italic faces; a missing one is the regular face, which is required.
    std::array<const Font*, 4> faces{};
    float size = 36.0f;
    // Off: the text is shown as written, tags included.
    bool rich = true;
    // Null: the shared style sheet.
    const RichTextStyles* styles = nullptr;
};

struct RichItem {
    enum class Kind : std::uint8_t { Glyph, Space, Tab, LineBreak, Sprite };
    Kind kind = Kind::Glyph;
    FontStyle face = FontStyle::Regular;
    // A colour tag's colour applies (else the label's colour).
    bool tinted = false;
    char32_t codepoint = 0;
    float size = 0.0f;
    // Glyphs, spaces and sprites: the advance; tabs: the distance between stops.
    float advance = 0.0f;
    float lineHeight = 0.0f;
    float ascender = 0.0f;
    Color color = Color::White();
    // Byte range in the text: the character, or a sprite's name.
    std::uint32_t begin = 0;
    std::uint32_t length = 0;
};

struct RichTextIssue {
    enum class Kind : std::uint8_t { UnknownTag, MissingGlyph };
    Kind kind = Kind::UnknownTag;
    std::uint32_t begin = 0;  // byte range of the tag, or of the character
    std::uint32_t length = 0;
    char32_t codepoint = 0;
};

struct RichLine {
    float top = 0.0f;  // below the box's top edge (positive down)
    float height = 0.0f;
    float baseline = 0.0f;  // below the box's top edge
    float x = 0.0f;         // left edge after alignment
    float width = 0.0f;
    std::uint32_t firstItem = 0;
    std::uint32_t endItem = 0;
};

struct PlacedGlyph {
    Vector2 pen;  // on the baseline, from the box's top-left corner (y up)
    std::uint32_t item = 0;
};

struct PlacedSprite {
    Rect rect;  // from the box's top-left corner (y up)
    std::uint32_t item = 0;
};

struct RichTextLayout {
    std::vector<RichLine> lines;
    std::vector<PlacedGlyph> glyphs;  // drawn characters only (no spaces, tabs or breaks)
    std::vector<PlacedSprite> sprites;
    Vector2 size;    // widest line by the lines' total height
    Vector2 offset;  // the text block's top-left corner after alignment, from the box's top-left (y up)
};

// One text: parsed once, then measured and arranged as often as asked without parsing again. Buffers
// are kept, so parsing and arranging again allocate nothing once they hold enough room.
class RichText {
public:
    void Parse(std::string_view text, const RichTextSettings& settings);
    std::string_view Source() const { return std::string_view(_text).substr(0, _sourceLength); }
    const std::vector<RichItem>& Items() const { return _items; }
    const std::vector<RichTextIssue>& Issues() const { return _issues; }
    // An item's bytes: its character, or a sprite's name (which may come from a style's markup).
    std::string_view ItemText(const RichItem& item) const {
        return std::string_view(_text).substr(item.begin, item.length);
    }
    std::string_view SpriteName(const RichItem& item) const { return ItemText(item); }
    // The text's size with lines broken within maxWidth (<= 0: at line feeds only).
    Vector2 Measure(float maxWidth) const;
    // Lays the text out in a box of `box` size, lines broken within maxWidth.
    void Arrange(float maxWidth, Vector2 box, HorizontalAlignment horizontal, VerticalAlignment vertical,
                 RichTextLayout& out) const;

private:
    // The source, then the markup of the styles it opened (sprite names may lie there).
    std::string _text;
    std::size_t _sourceLength = 0;
    std::vector<RichItem> _items;
    std::vector<RichTextIssue> _issues;
    // Metrics of the style in force at the end: the height of a last, empty line.
    float _endLineHeight = 0.0f;
    float _endAscender = 0.0f;

public:
    // A colour tag in force while parsing (untinted: the label's colour).
    struct Tint {
        Color color;
        bool tinted = false;
    };

private:
    // The parser's stacks, kept so that parsing again allocates nothing.
    std::vector<Tint> _colorStack;
    std::vector<float> _sizeStack;
    std::vector<const RichTextStyles::Style*> _styleStack;
};

// "U+XXXX" or an unknown tag's text, for messages.
std::string DescribeIssue(const RichText& text, const RichTextIssue& issue);

}  // namespace Platform::Text
