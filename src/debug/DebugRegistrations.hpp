// What the game scope registers of the debug tools, inside the HUD's registrations:
//   RegisterDebugItemsPanel   right after the controls panel (the HUD installer's `DebugItems` step): the
//                    panel "DebugItems" over the view at the installer's debug-items address
//                    ("DebugItems" by default); the HUD window does not list it, the developer window does
//   RegisterCheats   right after the HUD buttons panel (the HUD installer's `Cheats` step):   the panel's builders (CheatsInstaller), then in this order LocalizationCheat, the
//                    button factory, ImmortalityCheat, DamageCheat, ResourceCheat, TeleportationCheat,
//                    SaveCheat and WindowTestCheat (so the cheats list runs Localization, Immortality,
//                    Damage, Resource, Teleportation, Save, WindowTest), then the panel "Cheats" with its
//                    model over the view at the installer's cheats-panel address ("Cheats" by default);
//                    then the developer window that lists the panel (opened by type, no window name) and
//                    the F1 key that opens and closes it.
// Needs the game world, the characteristic sheet, the mining helper, the stack manipulator, the game
// data's items and icons, the language settings, the notifications, the save feature, the window stack,
// the input world and the instance pool.
#pragma once

#include <functional>

namespace Platform::Di {
class ContainerBuilder;
}
namespace Ui {
class UiInstaller;
}

namespace Ui::Cheats {

// Whether the key that opens the cheats went down this frame.
using HotkeyPressed = std::function<bool()>;

void RegisterDebugItemsPanel(Platform::Di::ContainerBuilder& builder, const ::Ui::UiInstaller& ui);
void RegisterCheats(Platform::Di::ContainerBuilder& builder, const ::Ui::UiInstaller& ui, HotkeyPressed hotkey);

}  // namespace Ui::Cheats
