/*
 * Tells the dependency container how to build the debug panels, the cheats and the hotkey that
 * opens them. Apart from the view addresses, which are read from the installer at once, the
 * lambdas do the work later: each one resolves its dependencies when the container needs the
 * object. The cheats meet in the panel's model, which collects them through their common ICheat
 * interface, so a cheat takes part by being registered under it. The hotkey reaches that model
 * through the scope that owns it.
 */
#include "debug/DebugRegistrations.hpp"

#include "debug/cheats/CheatsInstaller.hpp"
#include "debug/cheats/CheatsPanel.hpp"
#include "debug/cheats/GameCheats.hpp"
#include "debug/hud/DebugItemsPanel.hpp"
#include "ui/framework/UiInstaller.hpp"

namespace Ui::Cheats {

using Ecs::Quendle::ContainerUiExtensions;
using Platform::Di::Keeping;
using Platform::Di::Resolver;
using Tolvar::Cheats::ICheat;

// The loader for the panel's view is handed in by RegisterPanel and moved into the panel; the
// other dependencies come from the resolver.
void RegisterDebugItemsPanel(Platform::Di::ContainerBuilder& builder, const ::Ui::UiInstaller& ui) {
    ContainerUiExtensions::RegisterPanel<::Ui::HudWindow::DebugItemsPanel>(
        builder, ui.Address(::Ui::EHudView::DebugItems),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<::Ui::HudWindow::DebugItemsPanel>> loader, Resolver& r) {
            return std::make_shared<::Ui::HudWindow::DebugItemsPanel>(
                r.Resolve<Ecs::Quendle::QuendleContext>(), std::move(loader), r.Resolve<Ecs::Game::GameContext>(),
                r.Resolve<Ecs::Game::IIconsDatabase>());
        });
}

// Registration order matters here, as the cheats are listed in the order they are added. Insert a
// new cheat where its section should appear.
void RegisterCheats(Platform::Di::ContainerBuilder& builder, const ::Ui::UiInstaller& ui, HotkeyPressed hotkey) {
    Tolvar::Cheats::CheatsInstaller::Install(builder);
    builder
        .Register<LocalizationCheat>([](Resolver& r) {
            return std::make_shared<LocalizationCheat>(
                r.Resolve<Tolvar::Localization::ILocalizationLanguageSettings>());
        })
        .AsSelfAnd<ICheat>();
    // Registered as a button factory and not as an ICheat, so it takes no place in the cheats list
    // although it stands between two cheats.
    builder
        .Register<CheatButtonFactory>(
            [](Resolver& r) { return std::make_shared<CheatButtonFactory>(r.Resolve<Ecs::Game::IInstancePool>()); })
        .AsSelfAnd<Tolvar::Cheats::ICheatButtonFactory>();
    builder
        .Register<ImmortalityCheat>([](Resolver& r) {
            return std::make_shared<ImmortalityCheat>(
                r.Resolve<Ecs::Game::GameContext>(), r.Resolve<Ecs::Notifications::IGameNotifications>(),
                r.Resolve<Ecs::Game::PlayerCharacteristics>(), r.Resolve<Tolvar::ITime>());
        })
        .AsSelfAnd<ICheat>();
    builder
        .Register<DamageCheat>(
            [](Resolver& r) { return std::make_shared<DamageCheat>(r.Resolve<Ecs::Game::PlayerCharacteristics>()); })
        .AsSelfAnd<ICheat>();
    builder
        .Register<ResourceCheat>([](Resolver& r) {
            return std::make_shared<ResourceCheat>(
                r.Resolve<Tolvar::Hoardwell::IItemsDatabase>(), r.Resolve<Ecs::Game::IIconsDatabase>(),
                r.Resolve<Tolvar::Hoardwell::IStackManipulator>(), r.Resolve<Ecs::Game::GameContext>(),
                r.Resolve<Ecs::Game::MiningHelper>());
        })
        .AsSelfAnd<ICheat>();
    builder
        .Register<TeleportationCheat>(
            [](Resolver& r) { return std::make_shared<TeleportationCheat>(r.Resolve<Ecs::Game::GameContext>()); })
        .AsSelfAnd<ICheat>();
    builder
        .Register<SaveCheat>(
            [](Resolver& r) { return std::make_shared<SaveCheat>(r.Resolve<Ecs::Game::Save::ISaveInternal>()); })
        .AsSelfAnd<ICheat>();
    builder
        .Register<WindowTestCheat>([](Resolver& r) {
            return std::make_shared<WindowTestCheat>(r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                                                     r.Resolve<Ecs::Input::InputContext>());
        })
        .AsSelfAnd<ICheat>();
    // The first lambda builds the panel, the second its model. ResolveAll gathers what is
    // registered as ICheat, so a new cheat needs no change here.
    ContainerUiExtensions::RegisterPanel<CheatsPanel, CheatsPanelModel>(
        builder, ui.Address(::Ui::EHudView::Cheats),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<CheatsPanel>> loader, Resolver& r) {
            return std::make_shared<CheatsPanel>(std::move(loader), r.Resolve<CheatsPanelModel>());
        },
        [](Resolver& r) {
            return std::make_shared<CheatsPanelModel>(r.ResolveAll<ICheat>(),
                                                      r.Resolve<Tolvar::Cheats::CheatPanelDrawer>());
        });
    // The developer's way to the panel: a window of its own, which the game's window names leave out.
    ContainerUiExtensions::RegisterWindow<CheatsWindow>(builder, "");
    builder.RegisterEntryPoint<CheatsHotkey>([hotkey = std::move(hotkey)](Resolver& r) {
        // A plain pointer to the owning scope is kept for later presses, so the hotkey must not be
        // used after that scope is gone.
        Platform::Di::Scope* scope = &r.Owner();
        // The model (and with it the cheats and the button factory) is made at the first press only.
        return std::make_shared<CheatsHotkey>(r.Resolve<Ecs::Input::InputContext>(), hotkey,
                                              [scope] { return scope->Resolve<CheatsPanelModel>(); });
    });
}

}  // namespace Ui::Cheats
