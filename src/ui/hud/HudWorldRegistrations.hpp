// The registrations of the overlays over the world, as the HUD installer's two steps run them:
//
//   InstallOverlays                 the health bars, damage numbers, loot labels and structure
//                                   buttons, each its panel with its model, in this order, and their
//                                   slots of the HUD window. The damage numbers' model is the game's
//                                   IDamageDrawer, the loot labels' its ILootDrawer, the structure
//                                   buttons' a scene-initialized hook.
//   InstallStructureButtonDrawers   the drawers CustomButtonDrawer, QuestButtonDrawer and
//                                   StructureButtonDrawer, in this order (the order the model asks
//                                   them in).
//
// The structure drawer asks the quests through an IStructureButtonQuests of the scope, else through the
// scope's QuestHub; without either nothing is withheld and no agent has a quest to give.
#pragma once

#include "ui/framework/UiInstaller.hpp"
#include "ui/hud/HudWindow.hpp"

namespace Ui::HudWindow {

void InstallOverlays(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui, HudPanels& panels);
void InstallStructureButtonDrawers(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui, HudPanels& panels);

}  // namespace Ui::HudWindow
