/*
 * Limits incoming values, stores them, refreshes the linked visual and raises the change event, in
 * that order, so a listener reading the widget already sees the new value. Setters compare the
 * limited value with the stored one, so input that limits to the current value does nothing.
 */
#include "platform/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform::Ui {

float Slider::Clamp(float value) const {
    // std::clamp needs its low bound first, so reversed limits are sorted: minValue 10 and
    // maxValue 0 still clamp to 0..10.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float value) {
    const float v = Clamp(value);
    if (v == _value) return;
    _value = v;
    UpdateFill();
    onValueChanged.Invoke(_value);
}

void Slider::UpdateFill() {
    RectTransform* fill = fillRect.Get();
    if (fill == nullptr) return;
    fill->SetAnchorMin({0.0f, fill->GetAnchorMin().y});
    fill->SetAnchorMax({GetNormalizedValue(), fill->GetAnchorMax().y});
}

void Slider::RemapClonedReferences(const CloneMap& map) { RemapReference(fillRect, map); }

float Slider::GetNormalizedValue() const {
    // Equal limits would divide by zero. Reversed limits still work: from 10 to 0, value 4 gives
    // -6 / -10 = 0.6.
    return maxValue == minValue ? 0.0f : (_value - minValue) / (maxValue - minValue);
}

void Slider::SetValueFromScreenPoint(Vector2 screenPoint) {
    const auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const Rect area = rect->GetRect();
    if (area.width <= 0.0f) return;
    const float t = std::clamp((rect->ScreenPointToLocalPoint(screenPoint).x - area.x) / area.width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

std::string InputField::Limit(const std::string& text) const {
    if (characterLimit <= 0 || text.size() <= static_cast<size_t>(characterLimit)) return text;
    // text[cut] is the first byte dropped; a continuation byte there means the character began
    // earlier. With limit 2, "aé" (three bytes) steps back to 1 and keeps "a".
    size_t cut = static_cast<size_t>(characterLimit);
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

void InputField::SetText(const std::string& text) {
    const std::string limited = Limit(text);
    if (limited == _text) return;
    _text = limited;
    Show();
    onValueChanged.Invoke(_text);
}

void InputField::Show() {
    if (Label* label = textComponent.Get()) label->SetText(_text);
}

void InputField::RemapClonedReferences(const CloneMap& map) { RemapReference(textComponent, map); }

void InputField::Submit() {
    onSubmit.Invoke(_text);
    onEndEdit.Invoke(_text);
}

int Dropdown::Clamp(int value) const {
    // Without options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (options.empty()) return 0;
    return std::clamp(value, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int value) {
    const int v = Clamp(value);
    if (v == _value) return;
    _value = v;
    Show();
    onValueChanged.Invoke(_value);
}

// options is public and may shrink after the value was stored, so the index is checked again; out
// of range clears the caption.
void Dropdown::Show() {
    if (Label* label = captionText.Get())
        label->SetText(_value >= 0 && static_cast<size_t>(_value) < options.size()
                           ? options[static_cast<size_t>(_value)]
                           : std::string());
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || options.empty()) return;
    SetValue((_value + 1) % static_cast<int>(options.size()));
}

void Dropdown::RemapClonedReferences(const CloneMap& map) { RemapReference(captionText, map); }

}  // namespace Platform::Ui
