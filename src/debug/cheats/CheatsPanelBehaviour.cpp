/*
 * Hooks the open button's click at start and finds icon sprites by a linear, case-sensitive scan
 * in table order.
 */
#include "debug/cheats/CheatsPanelBehaviour.hpp"

namespace Tolvar::Cheats {

void CheatsPanelBehaviour::Start() {
    if (auto* button = _openButton.Get()) button->onClick.AddListener([this] { Open(); });
}

std::string CheatsPanelBehaviour::Find(const std::string& name) {
    for (const Icon& icon : _icons)
        if (icon.Name == name) return icon.Sprite;
    return {};
}

}  // namespace Tolvar::Cheats
