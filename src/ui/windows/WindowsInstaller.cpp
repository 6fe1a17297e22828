#include "ui/windows/WindowsInstaller.hpp"

#include "ui/windows/CharacteristicsWindow.hpp"
#include "ui/windows/DeathWindow.hpp"
#include "ui/windows/ForgeWindow.hpp"
#include "ui/windows/InventoryWindow.hpp"
#include "ui/windows/ManufactureWindow.hpp"
#include "ui/windows/SettingsWindow.hpp"
#include "ui/windows/StorageWindow.hpp"
#include "ui/windows/UpgradeStructure.hpp"
#include "ui/windows/UpgradeWindow.hpp"

namespace Ui {

namespace {
std::string Address(const std::string& authored, const char* window) {
    return authored.empty() ? std::string("Window.") + window : authored;
}
}  // namespace

void InstallGameWindows(UiInstaller& ui) {
    ui.Set(EUiGroup::Inventory, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        InventoryWindow::Register(builder, Address(installer._inventoryPanel, "Inventory"));
    });
    ui.Set(EUiGroup::Upgrade, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        UpgradeWindow::Register(builder, Address(installer._upgradePanel, "Upgrade"));
    });
    ui.Set(EUiGroup::Manufacture, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        ManufactureWindow::Register(builder, Address(installer._manufacturePanel, "Manufacture"));
    });
    ui.Set(EUiGroup::Forge, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        ForgeWindow::Register(builder, Address(installer._forgePanel, "Forge"));
    });
    ui.Set(EUiGroup::Settings, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        SettingsWindow::Register(builder, Address(installer._settingsPanel, "Settings"));
    });
    ui.Set(EUiGroup::Characteristics, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        CharacteristicsWindow::Register(builder, Address(installer._characteristicsPanel, "Characteristics"));
    });
    ui.Set(EUiGroup::UpgradeStructure, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        UpgradeStructureWindow::Register(builder, Address(installer._upgradeStructure, "UpgradeStructure"));
    });
    ui.Set(EUiGroup::Profile, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        StorageWindow::RegisterProfile(builder, Address(installer._profilePanel, "Profile"));
    });
    ui.Set(EUiGroup::Storage, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        StorageWindow::RegisterStorage(builder, Address(installer._storagePanel, "Storage"));
    });
    ui.Set(EUiGroup::Death, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        DeathWindow::Register(builder, Address(installer._deathPanel, "Death"));
    });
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
