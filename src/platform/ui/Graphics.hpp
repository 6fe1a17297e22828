// Drawable UI elements: images and labels. Headless they are models: tests read what was set.
//
// A graphic takes part in hit tests while it is active and enabled, `raycastTarget` is set and no canvas
// group above it lets taps through. Labels keep their text as given (markup included: tests read it) and
// lay it out as rich text (platform/text/RichText.hpp) once per change of the text, its size, font or
// the style sheet: lines broken within the rectangle's width, aligned in the rectangle. The desktop
// renderer draws that layout, so headless measuring and drawing agree and layouts need no window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Bounds.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/scene/Component.hpp"
#include "platform/text/RichText.hpp"

namespace Platform::Ui {

class Graphic : public Behaviour {
public:
    Graphic() { SetDrawRole(DrawRole::UiGraphic); }
    std::string TypeName() const override { return "Graphic"; }
    Color color = Color::White();
    bool raycastTarget = true;
    // Set whenever a change needs a redraw (text, sprite, colour through the setters, vertices).
    void SetVerticesDirty() { ++_dirtyCount; }
    int GetDirtyCount() const { return _dirtyCount; }
    void SetColor(Color c) {
        color = c;
        SetVerticesDirty();
    }

private:
    int _dirtyCount = 0;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    Image() { SetDrawRole(DrawRole::UiImage); }
    std::string TypeName() const override { return "Image"; }
    // Sprite by name; empty means none.
    const std::string& GetSprite() const { return _sprite; }
    // Reuses the name's storage: a list that swaps sprites on its rows allocates nothing once warm.
    void SetSprite(std::string_view sprite) {
        _sprite.assign(sprite);
        SetVerticesDirty();
    }
    float GetFillAmount() const { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);
    Type type = Type::Simple;

private:
    std::string _sprite;
    float _fillAmount = 1.0f;
};

class RawImage : public Graphic {
public:
    RawImage() { SetDrawRole(DrawRole::UiRawImage); }
    std::string TypeName() const override { return "RawImage"; }
    // Set in code; none draws the plain colour. The renderer shows the texture's applied pixels.
    std::shared_ptr<const Texture2D> texture;
};

// Recolours the vertices of the graphic on its object (a gradient over an image), where the renderer
// draws them. Implemented through VertexColorModifier below: the renderer finds only those.
class IVertexColorModifier {
public:
    virtual ~IVertexColorModifier() = default;
    // Whether it applies now (an engine behaviour: while enabled).
    virtual bool ModifiesVertices() const = 0;
    // The colour of the vertex at `point` (local units) of a quad over `rect` whose own colour is `color`.
    virtual Color VertexColor(const Rect& rect, Vector2 point, Color color) const = 0;
};

// The behaviour a modifier derives from: its role lets the renderer find it without a lookup by type.
class VertexColorModifier : public Behaviour, public IVertexColorModifier {
protected:
    VertexColorModifier() { SetDrawRole(DrawRole::UiVertexColors); }
};

class Label : public Graphic {
public:
    Label() { SetDrawRole(DrawRole::UiLabel); }
    std::string TypeName() const override { return "Label"; }
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    // The first `length` bytes of `chars` (UTF-8), copied: the caller may reuse its buffer.
    void SetCharArray(const char* chars, int length);
    float fontSize = 36.0f;
    // Off: tags are text like any other.
    bool richText = true;
    // Null: the default font (DejaVu Sans, with its bold and oblique faces for <b> and <i>).
    std::shared_ptr<const Text::Font> font;
    // Lines also break within the label's width; off, only at line feeds.
    bool wordWrap = true;
    Text::HorizontalAlignment horizontalAlignment = Text::HorizontalAlignment::Left;
    Text::VerticalAlignment verticalAlignment = Text::VerticalAlignment::Top;
    // Lines of text (line feeds + 1), for layout; empty text has 0.
    int GetLineCount() const;

    const Text::Font& GetFont() const;
    // The text's size with lines broken within `maxWidth` (<= 0: at line feeds only).
    Vector2 MeasureText(float maxWidth) const;
    // What a layout asks of the label: the widest line unbroken, and the height of the text as broken
    // within the label's current width.
    Vector2 GetPreferredSize() const;
    // The drawn text in the label's local coordinates; empty text gives zero extents at the top-left
    // corner.
    Bounds GetTextBounds() const;

    // The text parsed: its items (glyphs, sprites) with their faces, sizes and colours.
    const Text::RichText& GetRichText() const;
    // The text laid out in the label's rectangle: positions from the rectangle's top-left corner, in
    // the label's local units (y up).
    const Text::RichTextLayout& GetLayout() const;
    // Unknown tags and glyphs the font lacks in the current text (each text with any is also logged once).
    const std::vector<Text::RichTextIssue>& GetTextIssues() const { return GetRichText().Issues(); }
    // The face of a rich-text item's style.
    const Text::Font& GetFace(Text::FontStyle style) const;

private:
    float WrapWidth() const;
    std::string _text;
    std::uint64_t _textVersion = 0;
    mutable Text::RichText _rich;
    mutable Text::RichTextLayout _layout;
    struct ParseKey {
        std::uint64_t text = ~std::uint64_t{0};
        const Text::Font* font = nullptr;
        float size = 0.0f;
        bool rich = false;
        std::uint64_t styles = 0;
        bool operator==(const ParseKey&) const = default;
    };
    struct ArrangeKey {
        std::uint64_t parses = ~std::uint64_t{0};
        float maxWidth = 0.0f;
        Vector2 box;
        Text::HorizontalAlignment horizontal = Text::HorizontalAlignment::Left;
        Text::VerticalAlignment vertical = Text::VerticalAlignment::Top;
        bool operator==(const ArrangeKey&) const = default;
    };
    mutable ParseKey _parsed;
    mutable ArrangeKey _arranged;
    mutable std::uint64_t _parses = 0;
    mutable std::array<const Text::Font*, 4> _faces{};
};

}  // namespace Platform::Ui
