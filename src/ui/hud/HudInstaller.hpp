// The HUD's registrations in the game's user-interface installer, in their fixed order, and the start
// window "Hud" over the panel slots.
//
// The overlays over the world register themselves through `Overlays` (their panels, models and their
// slots of `Panels`) and `StructureButtonDrawers`, the developer panels of the debug tools through
// `DebugItems` and `Cheats`; each runs at its place in the order, and the window is made from the slots
// filled by then.
#pragma once

#include <functional>

#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/HudWindow.hpp"

namespace Ui::HudWindow {

class HudInstaller {
public:
    using Step = std::function<void(Platform::Di::ContainerBuilder&, const UiInstaller&, HudPanels&)>;

    HudInstaller();

    // After the controls panel: the debug items panel (in no window of the HUD).
    Step DebugItems;
    // After the HUD buttons: the cheats panel's builders, the cheats and the panel (in no window of the HUD).
    Step Cheats;
    // After the cheats: the health bars, damage numbers, loot labels and structure buttons.
    Step Overlays;
    // After the button visibility system: the structure-button drawers.
    Step StructureButtonDrawers;
    // The slots, with this subsystem's own panels already in.
    HudPanels Panels;

    void Install(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) const;
    // Installs into the installer's Hud group.
    static void Set(UiInstaller& ui, HudInstaller hud);
};

}  // namespace Ui::HudWindow
