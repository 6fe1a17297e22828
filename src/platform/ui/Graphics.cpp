#include "platform/ui/Graphics.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/text/Font.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::Ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Label::SetText(std::string_view text) {
    _text.assign(text);
    SetVerticesDirty();
}

void Label::SetCharArray(const char* chars, int length) {
    if (length < 0 || (chars == nullptr && length > 0)) throw std::invalid_argument("length");
    _text.assign(chars != nullptr ? chars : "", static_cast<size_t>(length));
    SetVerticesDirty();
}

int Label::GetLineCount() const {
    if (_text.empty()) return 0;
    return 1 + static_cast<int>(std::count(_text.begin(), _text.end(), '\n'));
}

const Text::Font& Label::GetFont() const { return font ? *font : *Text::Font::Default(); }

Vector2 Label::MeasureText(float maxWidth) const { return GetFont().Measure(_text, fontSize, maxWidth); }

namespace {
float WrapWidth(const Label& label) {
    if (!label.wordWrap) return 0.0f;
    const auto* rect = label.GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->GetSize().x : 0.0f;
}
}  // namespace

Vector2 Label::GetPreferredSize() const { return {MeasureText(0.0f).x, MeasureText(WrapWidth(*this)).y}; }

Bounds Label::GetTextBounds() const {
    const Vector2 size = MeasureText(WrapWidth(*this));
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    const Rect area = rect ? rect->GetRect() : Rect{};
    const Vector3 topLeft{area.xMin(), area.yMax(), 0.0f};
    return Bounds({topLeft.x + size.x * 0.5f, topLeft.y - size.y * 0.5f, 0.0f}, {size.x, size.y, 0.0f});
}

}  // namespace Platform::Ui
