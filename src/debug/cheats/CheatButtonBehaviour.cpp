/*
 * Passes captions, sprites and colours on to the parts of one cheat button. A part is looked up
 * through its weak handle at the time of the call and skipped when absent, so a template may lack
 * one.
 */
#include "debug/cheats/CheatButtonBehaviour.hpp"

#include "platform/scene/Clone.hpp"

namespace Tolvar::Cheats {

void CheatButtonBehaviour::SetLabel(std::string_view text) {
    if (auto* label = _label.Get()) label->SetText(text);
}

void CheatButtonBehaviour::SetFontSize(float size) {
    if (auto* label = _label.Get()) label->fontSize = size;
}

void CheatButtonBehaviour::SetIcon(const std::string& sprite) {
    if (auto* icon = _icon.Get()) icon->SetSprite(sprite);
}

void CheatButtonBehaviour::SetCounter(std::string_view text) {
    if (auto* counter = _counterLabel.Get()) counter->SetText(text);
}

void CheatButtonBehaviour::RemoveIcon() {
    if (auto* icon = _icon.Get()) {
        // Hides the icon's whole object; SetIcon changes only the sprite and does not activate it
        // again.
        icon->GetGameObject().SetActive(false);
        icon->SetSprite("");
    }
}

void CheatButtonBehaviour::SetBorderColor(Platform::Color color) {
    for (const auto& piece : _outline)
        if (auto* image = piece.Get()) image->SetColor(color);
}

void CheatButtonBehaviour::SetBackgroundColor(Platform::Color color) {
    if (auto* background = _background.Get()) background->SetColor(color);
}

// Points a copied button's handles at the copy's own parts; otherwise they would still name the
// template's.
void CheatButtonBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_counterLabel, map);
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_background, map);
    for (auto& piece : _outline) Platform::RemapReference(piece, map);
    Platform::RemapReference(Button, map);
}

}  // namespace Tolvar::Cheats
