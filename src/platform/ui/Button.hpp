// A clickable button: a tap that goes down and up on it (or a child without a handler of its own)
// invokes `onClick` while the button is interactable and no canvas group above forbids interaction.
#pragma once

#include "platform/ui/Graphics.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/UiEvent.hpp"

namespace Platform::Ui {

class Button : public Behaviour, public IPointerClickHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    std::string TypeName() const override { return "Button"; }

    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable, active and enabled, and allowed by the canvas groups above it.
    bool CanClick() const;
    State GetState() const { return CanClick() ? State::Normal : State::Disabled; }
    Weak<Graphic> targetGraphic;
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
    void RemapClonedReferences(const CloneMap& map) override;

private:
    bool _interactable = true;
};

}  // namespace Platform::Ui
