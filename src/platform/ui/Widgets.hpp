// Tool widgets: slider, text input and dropdown. Headless they are models driven by code and tests
// (typing is `SetText`, picking is `SetValue`); a slider also follows the pointer pressed or dragged on
// it. Setting a value raises the widget's value-changed event
// only when the value changes; the WithoutNotify forms raise nothing. A text field shows its text in its
// `textComponent` label and a dropdown its chosen option in its `captionText` label, whichever way the
// value was set; a click on a dropdown chooses its next option (after the last, the first), the
// window's stand-in for the list of options.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/ui/Graphics.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiEvent.hpp"

namespace Platform::Ui {

class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
public:
    std::string TypeName() const override { return "Slider"; }
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    // Stretched from the left edge to the value: its right anchor is the normalized value.
    Weak<RectTransform> fillRect;
    UiEvent<float> onValueChanged;

    float GetValue() const { return _value; }
    // Clamped to [minValue, maxValue], rounded when wholeNumbers.
    void SetValue(float value);
    void SetValueWithoutNotify(float value) {
        _value = Clamp(value);
        UpdateFill();
    }
    float GetNormalizedValue() const;
    // The value under a screen point across the slider's rectangle: its left edge is minValue, its right
    // edge maxValue. Nothing without a RectTransform.
    void SetValueFromScreenPoint(Vector2 screenPoint);
    void OnPointerDown(const PointerEventData& event) override { SetValueFromScreenPoint(event.position); }
    void OnDrag(const PointerEventData& event) override { SetValueFromScreenPoint(event.position); }

    void OnEnable() override { UpdateFill(); }
    void RemapClonedReferences(const CloneMap& map) override;

private:
    float Clamp(float value) const;
    void UpdateFill();
    float _value = 0.0f;
};

class InputField : public Behaviour {
public:
    std::string TypeName() const override { return "InputField"; }
    bool interactable = true;
    int characterLimit = 0;  // 0: none; counts bytes of UTF-8 text
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    Weak<Label> textComponent;

    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text) {
        _text = Limit(text);
        Show();
    }
    // The player finished editing (focus lost), or pressed enter (submit, then end edit).
    void EndEdit() { onEndEdit.Invoke(_text); }
    void Submit();

    void RemapClonedReferences(const CloneMap& map) override;

private:
    std::string Limit(const std::string& text) const;
    void Show();
    std::string _text;
};

class Dropdown : public Behaviour, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Dropdown"; }
    std::vector<std::string> options;
    UiEvent<int> onValueChanged;
    Weak<Label> captionText;

    int GetValue() const { return _value; }
    // Clamped to the options (0 when there are none).
    void SetValue(int value);
    void SetValueWithoutNotify(int value) {
        _value = Clamp(value);
        Show();
    }
    void OnPointerClick(const PointerEventData& event) override;
    void RemapClonedReferences(const CloneMap& map) override;

private:
    int Clamp(int value) const;
    void Show();
    int _value = 0;
};

}  // namespace Platform::Ui
