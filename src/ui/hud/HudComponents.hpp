// Registers the HUD's view components so authored views can carry them: the price and currency
// drawers, the caption/value lines, and the HUD panels' own parts.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Ui::HudWindow {

void RegisterHudComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

}  // namespace Ui::HudWindow
