#pragma once
// The document components of the overlays over the world, so HUD views can carry them and their
// widgets can be copied: "DamageDrawerBehaviour", "LootDrawerBehaviour", "HealthBarBehaviour" and
// "StructureButtonBehaviour". Fields are listed in docs/formats/hud-overlays.md.

#include "platform/scene/ComponentRegistry.hpp"

namespace Ui::HudWindow {

void RegisterHudWorldComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

}  // namespace Ui::HudWindow
