/*
 * Holds the state changes of images and labels and the lazy text pipeline of labels. Text is
 * parsed, then arranged in the rectangle, and each stage keeps its result with a key of the inputs
 * it was made from. Getters compare the keys on every call and redo only the stage whose inputs
 * changed, so setters just store values and raise counters.
 */
#include "platform/ui/Graphics.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.hpp"
#include "platform/text/Font.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::Ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Label::SetText(std::string_view text) {
    _text.assign(text);
    ++_textVersion;
    SetVerticesDirty();
}

void Label::SetCharArray(const char* chars, int length) {
    if (length < 0 || (chars == nullptr && length > 0)) throw std::invalid_argument("length");
    // A null pointer gets this far only with length 0, which clears the text.
    _text.assign(chars != nullptr ? chars : "", static_cast<size_t>(length));
    ++_textVersion;
    SetVerticesDirty();
}

int Label::GetLineCount() const {
    if (_text.empty()) return 0;
    return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

const Text::Font& Label::GetFont() const { return font ? *font : *Text::Font::Default(); }

const Text::Font& Label::GetFace(Text::FontStyle style) const {
    // Called for its side effect: it refreshes `_faces` when the font or another input has
    // changed.
    GetRichText();
    const Text::Font* face = _faces[static_cast<std::size_t>(style)];
    return face != nullptr ? *face : GetFont();
}

const Text::RichText& Label::GetRichText() const {
    const Text::Font& regular = GetFont();
    // Font, size and markup switch are public fields without setters, so their values are compared
    // here. The default key's text version is all ones, so the first call parses.
    const ParseKey key{_textVersion, &regular, fontSize, richText, Text::RichTextStyles::Shared().Version()};
    if (key == _parsed) return _rich;
    _faces = Text::Font::Faces(regular);
    Text::RichTextSettings settings;
    settings.faces = _faces;
    settings.size = fontSize;
    settings.rich = richText;
    _rich.Parse(_text, settings);
    // Must be taken before `_parsed` is overwritten. A new size or style sheet parses again
    // without repeating the warning for the same text.
    const bool textChanged = key.text != _parsed.text;
    _parsed = key;
    ++_parses;
    if (textChanged && !_rich.Issues().empty()) {
        std::string message = "Label '" + GetGameObject().GetName() + "':";
        for (const auto& issue : _rich.Issues())
            message += (issue.kind == Text::RichTextIssue::Kind::UnknownTag ? " unknown tag " : " no glyph for ") +
                       Text::DescribeIssue(_rich, issue);
        Log::Warning(message);
    }
    return _rich;
}

Vector2 Label::MeasureText(float maxWidth) const { return GetRichText().Measure(maxWidth); }

float Label::WrapWidth() const {
    if (!wordWrap) return 0.0f;
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->GetSize().x : 0.0f;
}

const Text::RichTextLayout& Label::GetLayout() const {
    const Text::RichText& rich = GetRichText();
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    // The parse count stands for everything the parse depends on, so a new parse also forces a new
    // arrangement.
    const ArrangeKey key{_parses, WrapWidth(), rect ? rect->GetSize() : Vector2{}, horizontalAlignment,
                         verticalAlignment};
    if (key == _arranged) return _layout;
    rich.Arrange(key.maxWidth, key.box, key.horizontal, key.vertical, _layout);
    _arranged = key;
    return _layout;
}

Vector2 Label::GetPreferredSize() const { return {MeasureText(0.0f).x, MeasureText(WrapWidth()).y}; }

Bounds Label::GetTextBounds() const {
    const Text::RichTextLayout& layout = GetLayout();
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Rect area = rect ? rect->GetRect() : Rect{};
    const Vector2 size = layout.size;
    // Empty text sits at the top-left corner whatever the alignment.
    const Vector2 corner = layout.lines.empty() ? Vector2{} : layout.offset;
    // Y points up, so the text hangs down from yMax: a top-left of (-50, 20) with size 40 x 10
    // gives the centre (-30, 15).
    const Vector3 topLeft{area.xMin() + corner.x, area.yMax() + corner.y, 0.0f};
    return Bounds({topLeft.x + size.x * 0.5f, topLeft.y - size.y * 0.5f, 0.0f}, {size.x, size.y, 0.0f});
}

}  // namespace Platform::Ui
