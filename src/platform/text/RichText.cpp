/*
 * Turns text with inline tags into a flat list of items (characters, blanks, line breaks and
 * sprites), then measures that list or places it in a box. Parse runs the markup once and gives
 * each item its face, size, colour and metrics. Measure and Arrange read those items through one
 * line breaker, so they agree for the same width. A style sheet supplies named opening and closing
 * markup, which the parser appends to its own copy of the source and runs. Items and issues point
 * into that copy by byte offset, so they belong to the latest Parse.
 */
#include "platform/text/RichText.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/text/Font.hpp"

namespace Platform::Text {

// ---------------------------------------------------------------- style sheet

void RichTextStyles::Set(std::string name, std::string open, std::string close) {
    _styles[std::move(name)] = Style{std::move(open), std::move(close)};
    ++_version;
}

const RichTextStyles::Style* RichTextStyles::Find(std::string_view name) const {
    auto it = _styles.find(name);
    return it != _styles.end() ? &it->second : nullptr;
}

void RichTextStyles::Clear() {
    _styles.clear();
    ++_version;
}

void RichTextStyles::Load(std::string_view document) {
    constexpr std::size_t MaxDocument = 64 * 1024, MaxStyles = 256, MaxName = 64, MaxMarkup = 256;
    if (document.size() > MaxDocument) throw RichTextStyleError("the style document is larger than 64 KiB");
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(document);
    } catch (const nlohmann::json::exception& e) {
        throw RichTextStyleError(std::string("the style document is not JSON: ") + e.what());
    }
    if (!json.is_object() || json.value("format", "") != "vv-text-styles")
        throw RichTextStyleError("the style document's \"format\" is not \"vv-text-styles\"");
    if (!json.contains("version") || !json["version"].is_number_integer() || json["version"].get<int>() != 1)
        throw RichTextStyleError("the style document's \"version\" is not 1");
    const auto styles = json.find("styles");
    if (styles == json.end() || !styles->is_object()) throw RichTextStyleError("\"styles\" is not an object");
    if (styles->size() > MaxStyles) throw RichTextStyleError("more than 256 styles");
    // Entries are gathered apart and moved in at the end, so a document that fails at some style
    // leaves the current sheet and version as they were. A good one replaces the whole sheet,
    // including styles added by Set.
    std::map<std::string, Style, std::less<>> read;
    for (const auto& [name, style] : styles->items()) {
        if (name.empty() || name.size() > MaxName)
            throw RichTextStyleError("the style name \"" + name.substr(0, MaxName) + "\" is not 1 to 64 characters");
        if (!style.is_object()) throw RichTextStyleError("style \"" + name + "\" is not an object");
        Style entry;
        // Both fields go through the same checks and both are required; a style with nothing to
        // close still needs an empty "close".
        for (const auto& [field, target] :
             {std::pair<const char*, std::string*>{"open", &entry.open}, {"close", &entry.close}}) {
            const auto it = style.find(field);
            if (it == style.end() || !it->is_string() || it->get<std::string>().size() > MaxMarkup)
                throw RichTextStyleError("style \"" + name + "\": \"" + field +
                                         "\" is not a text of at most 256 bytes");
            *target = it->get<std::string>();
        }
        read.emplace(name, std::move(entry));
    }
    _styles = std::move(read);
    ++_version;
}

RichTextStyles& RichTextStyles::Shared() {
    static RichTextStyles styles;
    return styles;
}

// ---------------------------------------------------------------- parsing

namespace {

// Counted from the opening bracket to the closing one, so the content may be 127 bytes at most. It
// also bounds the scan after a lone bracket in a long text.
constexpr std::size_t MaxTagLength = 128;
// Styles may open styles; deeper than this their markup is not run (a sheet that names itself).
constexpr int MaxStyleDepth = 4;
// The part of a sprite's size that hangs below the baseline: a 20 pixel sprite reaches 4 pixels
// down.
constexpr float SpriteDrop = 0.2f;
constexpr float SpacesPerTab = 10.0f;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Removes one matching pair; a lone quote or a mismatched pair is left in place, and blanks inside
// the quotes are kept.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool ParseColor(std::string_view value, Color& out) {
    value = Unquote(Trim(value));
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        const std::size_t n = value.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        const bool shortForm = n <= 4;
        float channels[4] = {1, 1, 1, 1};
        const std::size_t count = shortForm ? n : n / 2;
        for (std::size_t k = 0; k < count; ++k) {
            int v = 0;
            if (shortForm) {
                const int h = Hex(value[k]);
                if (h < 0) return false;
                // Multiplying by 17 repeats the digit: f gives 255 and 8 gives 136, so #f80 equals
                // #ff8800.
                v = h * 17;
            } else {
                const int hi = Hex(value[2 * k]), lo = Hex(value[2 * k + 1]);
                if (hi < 0 || lo < 0) return false;
                v = hi * 16 + lo;
            }
            channels[k] = static_cast<float>(v) / 255.0f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static constexpr Named names[] = {
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"orange", {1, 0.5f, 0, 1}},
        {"purple", {0.63f, 0.13f, 0.94f, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    for (const auto& n : names)
        if (EqualsNoCase(value, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

// A size tag's value against the label's size `base`; false when it is not a positive size.
bool ParseSize(std::string_view value, float base, float& out) {
    // For a base of 20, "150%" and "1.5em" both give 30, "+4" gives 24, "-4" gives 16, and "4" or
    // "4px" gives 4.
    value = Unquote(Trim(value));
    if (value.empty()) return false;
    const char sign = value.front();
    // The sign makes a size relative only in pixels: "+50%" of 20 is 10, not 30.
    const bool relative = sign == '+' || sign == '-';
    std::string number(value);
    enum class Unit { Pixels, Percent, Em } unit = Unit::Pixels;
    if (number.size() > 1 && number.back() == '%') {
        unit = Unit::Percent;
        number.pop_back();
    } else if (number.size() > 2 && EqualsNoCase(std::string_view(number).substr(number.size() - 2), "em")) {
        unit = Unit::Em;
        number.resize(number.size() - 2);
    } else if (number.size() > 2 && EqualsNoCase(std::string_view(number).substr(number.size() - 2), "px")) {
        number.resize(number.size() - 2);
    }
    if (number.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(number.c_str(), &end);
    // The whole number must be used up, so "12x" fails; isfinite turns away "inf" and "nan", which
    // strtof accepts.
    if (end != number.c_str() + number.size() || !std::isfinite(v)) return false;
    float size = v;
    if (unit == Unit::Percent)
        size = base * v / 100.0f;
    else if (unit == Unit::Em)
        size = base * v;
    else if (relative)
        size = base + v;
    if (!(size > 0.0f)) return false;
    out = std::min(size, 1024.0f);
    return true;
}

}  // namespace

// Walks the markup and appends items as it goes. Its buffers belong to the RichText and are passed
// by reference, so their capacity carries over between parses. The state in force is the top of
// colors and sizes plus the bold and italic counts.
struct RichParser {
    RichParser(std::string& source, std::vector<RichItem>& items, std::vector<RichTextIssue>& issues,
               const RichTextSettings& settings, const RichTextStyles& styles, std::vector<RichText::Tint>& colors,
               std::vector<float>& sizes, std::vector<const RichTextStyles::Style*>& openStyles)
        : source(source),
          items(items),
          issues(issues),
          settings(settings),
          styles(styles),
          colors(colors),
          sizes(sizes),
          openStyles(openStyles) {
        // Base reads the tops of colors and sizes, so the caller must push a starting entry on
        // both before Run. Clearing openStyles also drops pointers kept from the last parse.
        colors.clear();
        sizes.clear();
        openStyles.clear();
    }
    std::string& source;
    std::vector<RichItem>& items;
    std::vector<RichTextIssue>& issues;
    const RichTextSettings& settings;
    const RichTextStyles& styles;
    std::vector<RichText::Tint>& colors;
    std::vector<float>& sizes;
    std::vector<const RichTextStyles::Style*>& openStyles;
    // Counts rather than flags, so text inside two nested bold tags stays bold after the first
    // closing one.
    int bold = 0;
    int italic = 0;

    const Font& Face(FontStyle style) const {
        const Font* f = settings.faces[static_cast<std::size_t>(style)];
        return f != nullptr ? *f : *settings.faces[0];
    }
    FontStyle CurrentStyle() const { return static_cast<FontStyle>((bold > 0 ? 1 : 0) | (italic > 0 ? 2 : 0)); }

    // The metrics of the last face and size asked: runs of one style ask once.
    const Font* metricsFont = nullptr;
    float metricsSize = 0.0f, lineHeight = 0.0f, ascender = 0.0f;

    RichItem Base(RichItem::Kind kind) {
        RichItem item;
        item.kind = kind;
        item.face = CurrentStyle();
        item.size = sizes.back();
        item.color = colors.back().color;
        item.tinted = colors.back().tinted;
        const Font& font = Face(item.face);
        if (&font != metricsFont || item.size != metricsSize) {
            metricsFont = &font;
            metricsSize = item.size;
            lineHeight = font.LineHeight(item.size);
            ascender = font.Ascender(item.size);
        }
        item.lineHeight = lineHeight;
        item.ascender = ascender;
        return item;
    }

    void AddCharacter(char32_t c, std::size_t begin, std::size_t length, bool fromSource) {
        // Dropping the carriage return makes a CR LF pair one line break; the other control
        // characters have nothing to draw.
        if (c == U'\r' || (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F) return;
        RichItem item = Base(c == U'\n'   ? RichItem::Kind::LineBreak
                             : c == U'\t' ? RichItem::Kind::Tab
                             : c == U' '  ? RichItem::Kind::Space
                                          : RichItem::Kind::Glyph);
        item.codepoint = c;
        item.begin = static_cast<std::uint32_t>(begin);
        item.length = static_cast<std::uint32_t>(length);
        const Font& font = Face(item.face);
        switch (item.kind) {
            case RichItem::Kind::Tab:
                // For a tab, advance holds the distance between stops, not a width; AdvanceAt
                // turns it into one once the position on the line is known.
                item.advance = SpacesPerTab * font.Advance(U' ', item.size);
                break;
            case RichItem::Kind::LineBreak:
                break;
            default: {
                bool present = false;
                item.advance = font.Advance(c, item.size, present);
                // Reported for each occurrence, and only in the label's own text, since the markup
                // of a style lies past the end of that text.
                if (item.kind == RichItem::Kind::Glyph && !present && fromSource)
                    issues.push_back({RichTextIssue::Kind::MissingGlyph, item.begin, item.length, c});
                break;
            }
        }
        items.push_back(item);
    }

    // Runs the markup of [begin, end) of the source; expansions of styles are appended to it.
    void Run(std::size_t begin, std::size_t end, int depth) {
        const bool fromSource = depth == 0;
        std::size_t at = begin;
        while (at < end) {
            // When Tag refuses, the bracket falls through and is added as a plain character, and
            // the rest of the would-be tag follows it.
            if (settings.rich && source[at] == '<') {
                std::size_t next = at;
                if (Tag(at, end, depth, next)) {
                    at = next;
                    continue;
                }
            }
            const std::size_t start = at;
            // The view is rebuilt for each character because a tag can make source grow and move.
            // Stopping it at end keeps a cut-off sequence from taking bytes of markup appended
            // behind it.
            const char32_t c = NextCodepoint(std::string_view(source.data(), end), at);
            AddCharacter(c, start, at - start, fromSource);
        }
    }

    void Expand(const std::string& markup, int depth) {
        // The markup stays in source afterwards, as its items refer to it by offset. The end is
        // fixed before the run starts, so text appended by nested styles is run by their own
        // Expand and not again here.
        const std::size_t begin = source.size();
        source += markup;
        Run(begin, source.size(), depth + 1);
    }

    // Applies the tag at `at` and sets `next` past it; false when it is not a tag this text knows.
    bool Tag(std::size_t at, std::size_t end, int depth, std::size_t& next) {
        std::size_t close = at + 1;
        while (close < end && close - at <= MaxTagLength && source[close] != '>' && source[close] != '<') ++close;
        // A second opening bracket ends the scan, so a plain "less than" sign before a real tag
        // stays text and the tag still works.
        if (close >= end || source[close] != '>' || close - at > MaxTagLength) return false;
        // A view into the source: an expansion appends to it, so nothing reads the content after one.
        if (!Apply(std::string_view(source).substr(at + 1, close - at - 1), at + 1, depth)) {
            if (depth == 0)
                issues.push_back({RichTextIssue::Kind::UnknownTag, static_cast<std::uint32_t>(at),
                                  static_cast<std::uint32_t>(close - at + 1), 0});
            return false;
        }
        next = close + 1;
        return true;
    }

    // Runs the content between the brackets. The checks come before the changes they guard, so
    // false means that no state, item or expansion was left behind and Tag can hand the text back
    // as characters.
    bool Apply(std::string_view content, std::size_t contentBegin, int depth) {
        if (content.empty()) return false;
        if (content.front() == '/') {
            const std::string_view name = Trim(content.substr(1));
            if (EqualsNoCase(name, "color")) {
                // Colour, size, bold, italic and style are tracked apart, so closing tags need not
                // nest across kinds. The bottom entry is the label's own and stays; a surplus
                // closing tag is accepted and changes nothing.
                if (colors.size() > 1) colors.pop_back();
            } else if (EqualsNoCase(name, "size")) {
                if (sizes.size() > 1) sizes.pop_back();
            } else if (EqualsNoCase(name, "b")) {
                bold = std::max(0, bold - 1);
            } else if (EqualsNoCase(name, "i")) {
                italic = std::max(0, italic - 1);
            } else if (EqualsNoCase(name, "style")) {
                if (openStyles.empty()) return true;
                const RichTextStyles::Style* style = openStyles.back();
                // Popped before its closing markup runs, so a style end inside that markup closes
                // the next outer style and not this one again.
                openStyles.pop_back();
                if (depth < MaxStyleDepth) Expand(style->close, depth);
            } else {
                return false;
            }
            return true;
        }
        std::size_t nameEnd = 0;
        while (nameEnd < content.size() && content[nameEnd] != '=' && !IsBlank(content[nameEnd])) ++nameEnd;
        const std::string_view name = content.substr(0, nameEnd);
        std::string_view rest = content.substr(nameEnd);
        if (EqualsNoCase(name, "b") || EqualsNoCase(name, "i")) {
            if (!Trim(rest).empty()) return false;
            ++(Lower(name[0]) == 'b' ? bold : italic);
            return true;
        }
        if (EqualsNoCase(name, "sprite")) return Sprite(rest, contentBegin + nameEnd);
        // The '=' must follow the name directly; a blank between them makes the tag unknown.
        if (rest.empty() || rest.front() != '=') return false;
        const std::string_view value = rest.substr(1);
        if (EqualsNoCase(name, "color")) {
            Color c;
            if (!ParseColor(value, c)) return false;
            colors.push_back({c, true});
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            float size = 0;
            // The base is the label's size and not the enclosing tag's, so nested tags do not
            // multiply: 50% inside 50% of a 20 pixel label is 10, not 5.
            if (!ParseSize(value, settings.size, size)) return false;
            sizes.push_back(size);
            return true;
        }
        if (EqualsNoCase(name, "style")) {
            const RichTextStyles::Style* style = styles.Find(Unquote(Trim(value)));
            if (style == nullptr) return false;
            // Pushed even when the depth limit stops the expansion, so that the matching end tag
            // finds its own entry. A style that opens itself runs at depths 1 to 4; the tag met at
            // depth 4 adds no more text.
            openStyles.push_back(style);
            if (depth < MaxStyleDepth) Expand(style->open, depth);
            return true;
        }
        return false;
    }

    // <sprite name="X">, optionally <sprite="Sheet" name="X"> and tint=0|1; `restBegin` is where `rest`
    // starts in the source.
    bool Sprite(std::string_view rest, std::size_t restBegin) {
        std::size_t at = 0;
        if (at < rest.size() && rest[at] == '=') {  // the sheet's name: there is one sheet
            ++at;
            while (at < rest.size() && !IsBlank(rest[at])) ++at;
        }
        std::size_t nameBegin = 0, nameLength = 0;
        bool named = false, tint = false;
        while (at < rest.size()) {
            while (at < rest.size() && IsBlank(rest[at])) ++at;
            if (at >= rest.size()) break;
            std::size_t keyEnd = at;
            while (keyEnd < rest.size() && rest[keyEnd] != '=' && !IsBlank(rest[keyEnd])) ++keyEnd;
            if (keyEnd >= rest.size() || rest[keyEnd] != '=') return false;
            const std::string_view key = rest.substr(at, keyEnd - at);
            std::size_t valueBegin = keyEnd + 1, valueEnd = valueBegin;
            if (valueBegin < rest.size() && (rest[valueBegin] == '"' || rest[valueBegin] == '\'')) {
                const char quote = rest[valueBegin];
                valueEnd = rest.find(quote, valueBegin + 1);
                if (valueEnd == std::string_view::npos) return false;
                ++valueBegin;
                at = valueEnd + 1;
            } else {
                while (valueEnd < rest.size() && !IsBlank(rest[valueEnd])) ++valueEnd;
                at = valueEnd;
            }
            const std::string_view value = rest.substr(valueBegin, valueEnd - valueBegin);
            if (EqualsNoCase(key, "name")) {
                if (value.empty()) return false;
                named = true;
                // Stored as an offset into the source: for a tag at 0 whose content is sprite
                // name="hp", restBegin is 7 and valueBegin is 7, so the name is at 14 with length
                // 2.
                nameBegin = restBegin + valueBegin;
                nameLength = value.size();
            } else if (EqualsNoCase(key, "tint")) {
                if (value != "0" && value != "1") return false;
                tint = value == "1";
            } else {
                return false;
            }
        }
        if (!named) return false;
        RichItem item = Base(RichItem::Kind::Sprite);
        item.advance = item.size;
        item.begin = static_cast<std::uint32_t>(nameBegin);
        item.length = static_cast<std::uint32_t>(nameLength);
        // Sprites keep their own colours unless tinted; the label's alpha still fades them.
        if (!tint) {
            // With tinted set, white counts as the item's own colour and the label's does not
            // replace it. With tint=1 the colour in force, taken from Base, stays.
            item.color = Color::White();
            item.tinted = true;
        }
        items.push_back(item);
        return true;
    }
};

void RichText::Parse(std::string_view text, const RichTextSettings& settings) {
    if (settings.faces[0] == nullptr) throw FontError("Rich text needs a regular face");
    _text.assign(text);
    // Expansions grow _text during Run, so the label's own length is kept now; it bounds the
    // outermost run.
    _sourceLength = text.size();
    _items.clear();
    _issues.clear();
    RichParser parser(_text, _items, _issues, settings, settings.styles ? *settings.styles : RichTextStyles::Shared(),
                      _colorStack, _sizeStack, _styleStack);
    // Untinted items take the label's colour when drawn.
    parser.colors.push_back({Color::White(), false});
    parser.sizes.push_back(std::clamp(settings.size, 1.0f, 1024.0f));
    parser.Run(0, _sourceLength, 0);
    // The state left at the end of the text gives the height of lines that hold no item, such as
    // the one after a final line feed.
    const Font& font = parser.Face(parser.CurrentStyle());
    _endLineHeight = font.LineHeight(parser.sizes.back());
    _endAscender = font.Ascender(parser.sizes.back());
}

// ---------------------------------------------------------------- line breaking

namespace {

bool IsBreak(const RichItem& item) { return item.kind == RichItem::Kind::Space || item.kind == RichItem::Kind::Tab; }

float TabAdvance(float x, float stop) {
    if (!(stop > 0.0f)) return 0.0f;
    const float next = std::ceil(x / stop) * stop;
    // When x is on a stop, ceil gives x itself and the following stop is taken: with stops every
    // 40, x 35 advances by 5 and x 40 by 40.
    return (next > x ? next : x + stop) - x;
}

// Breaking and placing must both pass x measured from the line's start, or tabs would come out
// with different widths.
float AdvanceAt(const RichItem& item, float x) {
    return item.kind == RichItem::Kind::Tab ? TabAdvance(x, item.advance) : item.advance;
}

// Calls line(begin, end, breakItem, width) for each line: items [begin, end) are placed on it, breakItem
// is the line feed that ends it (or SIZE_MAX). The rule of the header: breaks at line feeds and, within
// maxWidth, at the last space or tab, else before the item that does not fit.
template <class OnLine>
void BreakLines(const std::vector<RichItem>& items, float maxWidth, OnLine&& line) {
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    const std::size_t n = items.size();
    std::size_t lineStart = 0, i = 0, lastBreak = None;
    float x = 0.0f, widthAtBreak = 0.0f;
    while (i < n) {
        const RichItem& item = items[i];
        if (item.kind == RichItem::Kind::LineBreak) {
            line(lineStart, i, i, x);
            lineStart = ++i;
            x = 0.0f;
            lastBreak = None;
            continue;
        }
        const float advance = AdvanceAt(item, x);
        // The test i > lineStart keeps an item wider than maxWidth on a line of its own instead of
        // looping on it forever.
        if (maxWidth > 0.0f && x + advance > maxWidth && i > lineStart) {
            if (IsBreak(item)) {  // the space ends the line and is dropped
                line(lineStart, i, None, x);
                lineStart = ++i;
            } else if (lastBreak != None) {
                line(lineStart, lastBreak, None, widthAtBreak);
                // Goes back to the item after the break and measures again, since a tab's width
                // depends on where the line starts. With items of 10 and a limit of 40, "ab cd"
                // overflows at item 4 and restarts at item 3.
                lineStart = i = lastBreak + 1;
            } else {
                line(lineStart, i, None, x);
                lineStart = i;
            }
            x = 0.0f;
            lastBreak = None;
            continue;
        }
        if (IsBreak(item)) {
            lastBreak = i;
            widthAtBreak = x;
        }
        x += advance;
        ++i;
    }
    // No items give no line; a final line feed is followed by an empty one.
    if (n > 0) line(lineStart, n, None, x);
}

}  // namespace

Vector2 RichText::Measure(float maxWidth) const {
    Vector2 size;
    BreakLines(_items, maxWidth, [&](std::size_t begin, std::size_t end, std::size_t breakItem, float width) {
        float height = 0.0f;
        for (std::size_t k = begin; k < end; ++k) height = std::max(height, _items[k].lineHeight);
        // None is the largest size_t, so this test fails for lines without a line feed. Counting
        // the feed makes a blank line as tall as the size in force there.
        if (breakItem < _items.size()) height = std::max(height, _items[breakItem].lineHeight);
        if (height == 0.0f) height = _endLineHeight;
        size.x = std::max(size.x, width);
        size.y += height;
    });
    return size;
}

// Works in two passes, lines and their heights first and positions second, because vertical
// alignment needs the total height. Line tops count downwards, while glyph and sprite positions
// have y pointing up, hence the minus signs.
void RichText::Arrange(float maxWidth, Vector2 box, HorizontalAlignment horizontal, VerticalAlignment vertical,
                       RichTextLayout& out) const {
    out.lines.clear();
    out.glyphs.clear();
    out.sprites.clear();
    out.size = {};
    float top = 0.0f;
    BreakLines(_items, maxWidth, [&](std::size_t begin, std::size_t end, std::size_t breakItem, float width) {
        RichLine line;
        line.firstItem = static_cast<std::uint32_t>(begin);
        line.endItem = static_cast<std::uint32_t>(end);
        line.width = width;
        line.top = top;
        for (std::size_t k = begin; k < end; ++k) {
            line.height = std::max(line.height, _items[k].lineHeight);
            // Height and baseline are maxima taken separately, so mixed sizes on a line share one
            // baseline.
            line.baseline = std::max(line.baseline, _items[k].ascender);
        }
        if (breakItem < _items.size()) {
            line.height = std::max(line.height, _items[breakItem].lineHeight);
            line.baseline = std::max(line.baseline, _items[breakItem].ascender);
        }
        if (line.height == 0.0f) {
            line.height = _endLineHeight;
            line.baseline = _endAscender;
        }
        top += line.height;
        out.size.x = std::max(out.size.x, width);
        out.lines.push_back(line);
    });
    out.size.y = top;
    const float ky = vertical == VerticalAlignment::Top ? 0.0f : vertical == VerticalAlignment::Middle ? 0.5f : 1.0f;
    const float kx = horizontal == HorizontalAlignment::Left     ? 0.0f
                     : horizontal == HorizontalAlignment::Center ? 0.5f
                                                                 : 1.0f;
    // A box 100 high with 40 of text in the middle gives 30; text of 120 gives -10 and sticks out
    // equally at both ends.
    const float down = (box.y - out.size.y) * ky;
    float left = out.lines.empty() ? 0.0f : box.x;
    for (RichLine& line : out.lines) {
        line.x = (box.x - line.width) * kx;
        left = std::min(left, line.x);
        const float baseline = -(down + line.top + line.baseline);
        float x = 0.0f;
        for (std::uint32_t k = line.firstItem; k < line.endItem; ++k) {
            const RichItem& item = _items[k];
            // x starts at 0 and not at line.x, so tab stops count from the line's start as they
            // did when breaking.
            const float advance = AdvanceAt(item, x);
            if (item.kind == RichItem::Kind::Glyph)
                out.glyphs.push_back({{line.x + x, baseline}, k});
            else if (item.kind == RichItem::Kind::Sprite)
                out.sprites.push_back({Rect(line.x + x, baseline - SpriteDrop * item.size, item.size, item.size), k});
            x += advance;
        }
        // Moved only after the baseline was taken from it; done earlier, down would count twice.
        line.top += down;
    }
    // The top left corner of the text block with y up: the smallest line.x and the vertical shift.
    out.offset = {left, -down};
}

// Must be given the text that raised the issue, before it is parsed again, since begin and length
// point into its source.
std::string DescribeIssue(const RichText& text, const RichTextIssue& issue) {
    if (issue.kind == RichTextIssue::Kind::MissingGlyph) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(issue.codepoint));
        return buffer;
    }
    return std::string(text.Source().substr(issue.begin, issue.length));
}

}  // namespace Platform::Text
