/*
 * Connects user-interface groups to the static registration functions of the window classes, and
 * gathers the windows' component registrations behind one call. The two lists are separate: the
 * death, quest prompt and storage windows appear only in the first.
 */
#include "ui/windows/WindowsInstaller.hpp"

#include "ui/windows/CharacteristicsWindow.hpp"
#include "ui/windows/DeathWindow.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/InventoryWindow.hpp"
#include "ui/windows/ManufactureWindow.hpp"
#include "ui/windows/QuestPromptWindow.hpp"
#include "ui/windows/SettingsWindow.hpp"
#include "ui/windows/StorageWindow.hpp"
#include "ui/windows/UpgradeStructure.hpp"
#include "ui/windows/UpgradeWindow.hpp"

namespace Ui {

// Passes the addresses of the functions; none of them is called here. A new window needs a line
// for its group, and one in RegisterGameWindowComponents if it has components to register.
void InstallGameWindows(UiInstaller& ui) {
    ui.Set(EUiGroup::Inventory, &InventoryWindow::Register);
    ui.Set(EUiGroup::Upgrade, &UpgradeWindow::Register);
    ui.Set(EUiGroup::Manufacture, &ManufactureWindow::Register);
    ui.Set(EUiGroup::Forge, &ForgeWindow::Register);
    ui.Set(EUiGroup::Settings, &SettingsWindow::Register);
    ui.Set(EUiGroup::Characteristics, &CharacteristicsWindow::Register);
    ui.Set(EUiGroup::UpgradeStructure, &UpgradeStructureWindow::Register);
    // StorageWindow serves two groups, Profile and Storage, through two different functions.
    ui.Set(EUiGroup::Profile, &StorageWindow::RegisterProfile);
    ui.Set(EUiGroup::QuestPrompt, &QuestPromptWindow::Register);
    ui.Set(EUiGroup::Storage, &StorageWindow::RegisterStorage);
    ui.Set(EUiGroup::Death, &DeathWindow::Register);
}

void RegisterGameWindowComponents(Platform::ComponentRegistry& registry) {
    CharacteristicsWindow::RegisterComponents(registry);
    ForgeWindow::RegisterComponents(registry);
    ManufactureWindow::RegisterComponents(registry);
    InventoryWindow::RegisterComponents(registry);
    UpgradeWindow::RegisterComponents(registry);
    SettingsWindow::RegisterComponents(registry);
    UpgradeStructureWindow::RegisterComponents(registry);
}

}  // namespace Ui
