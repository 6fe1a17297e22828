/*
 * Checks the button's own state and the canvas groups above it afresh at each click, so disabling
 * either takes effect without any notification.
 */
#include "platform/ui/Button.hpp"

#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace Platform::Ui {

bool Button::CanClick() const {
    return _interactable && IsActiveAndEnabled() && GroupsAllowInteraction(GetGameObject());
}

void Button::OnPointerClick(const PointerEventData&) {
    if (CanClick()) onClick.Invoke();
}

void Button::RemapClonedReferences(const CloneMap& map) { RemapReference(targetGraphic, map); }

}  // namespace Platform::Ui
