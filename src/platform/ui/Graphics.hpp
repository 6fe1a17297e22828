// Drawable UI elements: images and labels. Headless they are models: tests read what was set.
//
// A graphic takes part in hit tests while it is active and enabled, `raycastTarget` is set and no canvas
// group above it lets taps through. Labels keep their text as markup (rich-text tags are not parsed) and
// measure it with their font as the desktop renderer draws it: from the top-left corner of their
// rectangle, lines broken within its width; headless alike, so layouts need no window.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Bounds.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/scene/Component.hpp"

namespace Platform::Text {
class Font;
}

namespace Platform::Ui {

class Graphic : public Behaviour {
public:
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
    std::string TypeName() const override { return "RawImage"; }
    // Texture by id; 0 means none.
    int texture = 0;
};

class Label : public Graphic {
public:
    std::string TypeName() const override { return "Label"; }
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    // The first `length` bytes of `chars` (UTF-8), copied: the caller may reuse its buffer.
    void SetCharArray(const char* chars, int length);
    float fontSize = 36.0f;
    bool richText = true;
    // Null: the default font (DejaVu Sans).
    std::shared_ptr<const Text::Font> font;
    // Lines also break within the label's width; off, only at line feeds.
    bool wordWrap = true;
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

private:
    std::string _text;
};

}  // namespace Platform::Ui
