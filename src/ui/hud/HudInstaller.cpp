/*
 * Wires the HUD into the dependency container: the panels with their view addresses, the models
 * and presenters behind them, the button visibility feature and the start window that gets the
 * table of panels. The constructor fills that table with defaults; Install copies it, passes the
 * copy to the optional hooks and then gives it to the window. Set stores a configured installer in
 * the UI installer as the callback for the HUD group. Factories resolve their dependencies when
 * they run, so a type may be registered after the one that needs it.
 */
#include "ui/hud/HudInstaller.hpp"

#include "app/game/GameContext.hpp"
#include "game/world/GameDatabase.hpp"
#include "ui/hud/HudButtons.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/hud/QuestInfoPanel.hpp"
#include "ui/hud/TopPanel.hpp"
#include "ui/hud/TutorialArrowOverlay.hpp"

namespace Ui::HudWindow {

using Ecs::Quendle::ContainerUiExtensions;
using Platform::Di::Resolver;
using Tolvar::Quendle::ViewLoader;

// The table holds panel types, not instances. Install registers each type named here; a slot
// switched to another type needs its own registration, for example from one of the hooks.
HudInstaller::HudInstaller() {
    Panels.Set(EHudPanel::Controls, PanelType::Of<ControlsPanel>());
    Panels.Set(EHudPanel::QuestInfo, PanelType::Of<QuestInfoPanel>());
    Panels.Set(EHudPanel::HudButtons, PanelType::Of<HudButtonsPanel>());
    Panels.Set(EHudPanel::Message, PanelType::Of<MessagePanel>());
    Panels.Set(EHudPanel::Top, PanelType::Of<TopPanel>());
}

void HudInstaller::Install(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) const {
    // Install is const, so the hooks work with a local copy and the installer's own table stays
    // unchanged.
    HudPanels panels = Panels;
    ContainerUiExtensions::RegisterPanel<ControlsPanel>(
        builder, ui.Address(EUiGroup::Hud), [](std::shared_ptr<ViewLoader<ControlsPanel>> loader, Resolver&) {
            return std::make_shared<ControlsPanel>(std::move(loader));
        });
    if (DebugItems) DebugItems(builder, ui, panels);
    ContainerUiExtensions::RegisterPanel<TopPanel>(
        builder, ui.Address(EHudView::Top), [](std::shared_ptr<ViewLoader<TopPanel>> loader, Resolver& r) {
            return std::make_shared<TopPanel>(
                std::move(loader), r.Resolve<Ecs::Game::GameContext>(), r.Resolve<Ecs::Game::IIconsDatabase>(),
                r.Resolve<Ecs::Game::GameConstants>(), r.Resolve<Tolvar::Hoardwell::IStackManipulator>(),
                r.Resolve<Ecs::Game::IGameDatabase>(), r.Resolve<Ecs::Game::PlayerCharacteristics>(),
                r.Resolve<TopPanelModel>(), r.Resolve<TopPanelPresenter>(), r.Resolve<Tolvar::ITime>());
        });
    // AsSelf matters here: the TopPanel factory above resolves the model by its own type.
    builder
        .RegisterEntryPoint<TopPanelModel>([](Resolver& r) {
            return std::make_shared<TopPanelModel>(
                r.Resolve<Ecs::Input::InputContext>(), r.Resolve<Ecs::Game::PlayerCharacteristics>(),
                r.Resolve<Ecs::Game::BuffTimerProvider>(), r.Resolve<TopPanelPresenter>());
        })
        .AsSelf();
    builder.Register<TopPanelPresenter>([](Resolver&) { return std::make_shared<TopPanelPresenter>(); }).AsSelf();
    // The model publishes button data through this presenter and the panel reads it there, so both
    // must be given the same instance for updates to reach the screen.
    builder.Register<HudButtonsPresenter>([](Resolver&) { return std::make_shared<HudButtonsPresenter>(); }).AsSelf();
    ContainerUiExtensions::RegisterPanel<HudButtonsPanel, HudButtonsModel>(
        builder, ui.Address(EHudView::HudButtons),
        [](std::shared_ptr<ViewLoader<HudButtonsPanel>> loader, Resolver& r) {
            return std::make_shared<HudButtonsPanel>(std::move(loader), r.Resolve<HudButtonsModel>(),
                                                     r.Resolve<HudButtonsPresenter>(),
                                                     r.Owner().TryResolve<Tolvar::Localization::ILocalization>());
        },
        [](Resolver& r) {
            // Dependencies fetched with TryResolve may be missing from the scope, and the model
            // then gets a null pointer for them. The input context and the presenter go through
            // Resolve because the model is not meant to exist without them.
            Platform::Di::Scope& scope = r.Owner();
            return std::make_shared<HudButtonsModel>(
                r.Resolve<Ecs::Input::InputContext>(), scope.TryResolve<Tolvar::ITime>(),
                scope.TryResolve<Tolvar::Trade::ISmallOfferModel>(),
                scope.TryResolve<Tolvar::Trade::BundleOfferProcessor>(), r.Resolve<HudButtonsPresenter>(),
                scope.TryResolve<Tolvar::Trade::ITradeDatabase>(), scope.TryResolve<Ecs::Sounds::SoundContext>(),
                scope.TryResolve<Ecs::Game::Analytics::IFunnelAnalytics>(),
                scope.TryResolve<Ecs::Game::PremiumBuffProcessor>(), scope.TryResolve<Ui::PremiumProvider>());
        });
    // These hooks are optional, and each is skipped when unset. One that changes the table has to
    // run before the start window is registered below.
    if (Cheats) Cheats(builder, ui, panels);
    if (Overlays) Overlays(builder, ui, panels);
    builder.Register<QuestInfoPresenter>([](Resolver&) { return std::make_shared<QuestInfoPresenter>(); }).AsSelf();
    ContainerUiExtensions::RegisterPanel<QuestInfoPanel, QuestInfoModel>(
        builder, ui.Address(EHudView::QuestInfo),
        [](std::shared_ptr<ViewLoader<QuestInfoPanel>> loader, Resolver& r) {
            return std::make_shared<QuestInfoPanel>(std::move(loader), r.Resolve<QuestInfoModel>(),
                                                    r.Resolve<QuestInfoPresenter>());
        },
        [](Resolver& r) {
            // Localization is required here, unlike in the buttons panel; the sound context may be
            // absent.
            return std::make_shared<QuestInfoModel>(r.Resolve<QuestInfoPresenter>(),
                                                    r.Resolve<Tolvar::Localization::ILocalization>(),
                                                    r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        });
    // First of the game feature loop: the HUD's installer runs before the game's features register.
    builder
        .Register<ButtonVisibilitySystem>([](Resolver& r) {
            // The system keeps a plain pointer to this world, so the world must outlive it. It is
            // registered under its own type as well as the feature interface, so that other code
            // can reach ToggleButtons.
            return std::make_shared<ButtonVisibilitySystem>(*r.Resolve<Ecs::Game::GameConstants>(),
                                                            r.Resolve<Ecs::Quendle::QuendleContext>()->World());
        })
        .AsSelfAnd<Ecs::Game::IGameExecuteFeature>();
    if (StructureButtonDrawers) StructureButtonDrawers(builder, ui, panels);
    // The lambda copies the table at this point, so later changes to the local one would not reach
    // the window.
    ContainerUiExtensions::RegisterStartWindow<HudWindow>(
        builder, "Hud", [panels](Resolver&) { return std::make_shared<HudWindow>(panels); });
    ContainerUiExtensions::RegisterPanel<MessagePanel>(builder, ui.Address(EHudView::Message),
                                                       [](std::shared_ptr<ViewLoader<MessagePanel>> loader, Resolver&) {
                                                           return std::make_shared<MessagePanel>(std::move(loader));
                                                       });
}

// The installer is taken by value and moved into the callback, so changes the caller makes to its
// own copy afterwards have no effect on the HUD.
void HudInstaller::Set(UiInstaller& ui, HudInstaller hud) {
    ui.Set(EUiGroup::Hud, [hud = std::move(hud)](Platform::Di::ContainerBuilder& builder,
                                                 const UiInstaller& installer) { hud.Install(builder, installer); });
    // The tutorial arrow overlay has a group of its own and uses nothing from the HUD installer,
    // so its callback captures nothing.
    ui.Set(EUiGroup::TutorialArrowOverlay, [](Platform::Di::ContainerBuilder& builder, const UiInstaller&) {
        TutorialArrow::RegisterTutorialArrowOverlay(builder);
    });
}

}  // namespace Ui::HudWindow
