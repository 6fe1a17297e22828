/*
 * Registers the four overlays over the world and the drawers behind the structure buttons with the
 * dependency container. InstallOverlays registers a panel and a model for each overlay and then
 * fills the overlay's slot in HudPanels, from which the window is built.
 * InstallStructureButtonDrawers registers three drawers under one interface, and the structure
 * button model collects them through that interface. The factories run when something is resolved,
 * not when it is registered, so a factory may ask for a type that is registered further down or in
 * a later step.
 */
#include "ui/hud/HudWorldRegistrations.hpp"

#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "fsm/FsmContext.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/world/GameDatabase.hpp"
#include "ui/hud/DamageNumbers.hpp"
#include "ui/hud/HealthBars.hpp"
#include "ui/hud/LootLabels.hpp"
#include "ui/hud/QuestButtons.hpp"
#include "ui/hud/StructureButtons.hpp"
#include "ui/hud/TopPanel.hpp"

namespace Ui::HudWindow {

using Ecs::Game::GameContext;
using Ecs::Quendle::ContainerUiExtensions;
using Platform::Di::Keeping;
using Platform::Di::Resolver;
using Tolvar::Cameras::IRuntimeCameraUpdateHandler;
using Tolvar::Quendle::ViewLoader;

namespace {

// Without quests to ask: nothing is withheld and no agent has a quest to give.
class NoQuests final : public IStructureButtonQuests {
public:
    bool IsBlocked(const Ecs::Game::StructureId&) const override { return false; }
    bool HasQuestFor(const Tolvar::Identifier::QuestQueueId&) const override { return false; }
};

// The quest hub's answers: a queue has a quest to give when it has an active one or a next to start.
// Nothing is withheld: the game keeps no list of structures the tutorial holds back.
class HubQuests final : public IStructureButtonQuests {
public:
    explicit HubQuests(std::shared_ptr<const Ecs::Game::QuestHub> hub) : _hub(std::move(hub)) {}
    bool IsBlocked(const Ecs::Game::StructureId&) const override { return false; }
    bool HasQuestFor(const Tolvar::Identifier::QuestQueueId& queue) const override {
        // No null check on the hub: this class is created only after a hub has been found.
        return _hub->GetQuestFor(queue) != nullptr;
    }

private:
    std::shared_ptr<const Ecs::Game::QuestHub> _hub;
};

// Shared by the four overlay panels, which each take the camera update handler as their last
// argument.
std::shared_ptr<IRuntimeCameraUpdateHandler> CameraHandler(Resolver& r) {
    return r.Resolve<IRuntimeCameraUpdateHandler>();
}

}  // namespace

// The order of the blocks does not set the order in the window: StructureButton comes last here
// but its slot precedes HealthBars. A new overlay needs its slot set as well, since a registered
// panel without one is left out of the window.
void InstallOverlays(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui, HudPanels& panels) {
    ContainerUiExtensions::RegisterPanel<HealthBarsPanel>(
        builder, ui.Address(EHudView::HealthBars),
        [](std::shared_ptr<ViewLoader<HealthBarsPanel>> loader, Resolver& r) {
            return std::make_shared<HealthBarsPanel>(std::move(loader), r.Resolve<HealthBarsModel>(), CameraHandler(r));
        });
    builder
        .Register<HealthBarsModel>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            // The model works on the game context's World, so the context is passed to Keeping
            // along with it. The other factories that use that World do the same.
            return Keeping(std::make_shared<HealthBarsModel>(game->World, r.Resolve<Ecs::Game::IGameDatabase>(),
                                                             r.Resolve<Ecs::Game::PlayerCharacteristics>()),
                           game);
        })
        .AsSelf();
    panels.Set(EHudPanel::HealthBars, PanelType::Of<HealthBarsPanel>());

    ContainerUiExtensions::RegisterPanel<DamageIndicatorPanel>(
        builder, ui.Address(EHudView::DamageIndicator),
        [](std::shared_ptr<ViewLoader<DamageIndicatorPanel>> loader, Resolver& r) {
            return std::make_shared<DamageIndicatorPanel>(std::move(loader), r.Resolve<DamageIndicatorModel>(),
                                                          CameraHandler(r));
        });
    builder.Register<DamageIndicatorModel>([](Resolver&) { return std::make_shared<DamageIndicatorModel>(); })
        .AsSelfAnd<Ecs::Game::IDamageDrawer>();
    panels.Set(EHudPanel::DamageIndicator, PanelType::Of<DamageIndicatorPanel>());

    ContainerUiExtensions::RegisterPanel<LootLabelPanel>(
        builder, ui.Address(EHudView::LootLabel), [](std::shared_ptr<ViewLoader<LootLabelPanel>> loader, Resolver& r) {
            return std::make_shared<LootLabelPanel>(std::move(loader), r.Resolve<LootLabelModel>(), CameraHandler(r));
        });
    builder
        .Register<LootLabelModel>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            return Keeping(std::make_shared<LootLabelModel>(game->World, TopPanel::PunchItems()), game);
        })
        .AsSelfAnd<Ecs::Game::ILootDrawer>();
    panels.Set(EHudPanel::LootLabel, PanelType::Of<LootLabelPanel>());

    ContainerUiExtensions::RegisterPanel<StructureButtonPanel>(
        builder, ui.Address(EHudView::StructureButton),
        [](std::shared_ptr<ViewLoader<StructureButtonPanel>> loader, Resolver& r) {
            return std::make_shared<StructureButtonPanel>(std::move(loader), r.Resolve<StructureButtonModel>(),
                                                          CameraHandler(r));
        });
    builder
        .Register<StructureButtonModel>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            // ResolveAll gathers what is registered as IStructureButtonDrawer, so a new kind of
            // drawer needs only its own registration and no change here.
            return Keeping(std::make_shared<StructureButtonModel>(game->World, r.Resolve<Ecs::Game::GameConstants>(),
                                                                  r.ResolveAll<IStructureButtonDrawer>()),
                           game);
        })
        .AsSelfAnd<Ecs::Game::IOnGameSceneInitialized>();
    panels.Set(EHudPanel::StructureButton, PanelType::Of<StructureButtonPanel>());
}

void InstallStructureButtonDrawers(Platform::Di::ContainerBuilder& builder, const UiInstaller&, HudPanels&) {
    // Makes the factory for a drawer type D. The type_identity argument carries no data; it only
    // lets the call choose D, because both drawers take the same constructor arguments.
    auto quest = []<class D>(std::type_identity<D>) {
        return [](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            return Keeping(std::make_shared<D>(r.Resolve<Tolvar::Localization::ILocalization>(),
                                               r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                                               r.Owner().TryResolve<Ecs::Fsm::FsmContext>(),
                                               r.Owner().TryResolve<Ecs::Game::InventoryShop>(), game->World),
                           game);
        };
    };
    builder.Register<CustomButtonDrawer>(quest(std::type_identity<CustomButtonDrawer>{})).As<IStructureButtonDrawer>();
    builder.Register<QuestButtonDrawer>(quest(std::type_identity<QuestButtonDrawer>{})).As<IStructureButtonDrawer>();
    builder
        .Register<StructureButtonDrawer>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto input = r.Resolve<Ecs::Input::InputContext>();
            // Three sources in order: a registered IStructureButtonQuests wins, then a quest hub
            // wrapped in HubQuests, then NoQuests. For example, with a hub but no registered
            // answerer, HasQuestFor asks the hub.
            std::shared_ptr<const IStructureButtonQuests> quests = r.Owner().TryResolve<IStructureButtonQuests>();
            if (!quests)
                if (auto hub = r.Owner().TryResolve<Ecs::Game::QuestHub>()) quests = std::make_shared<HubQuests>(hub);
            // The last resort guarantees that the drawer gets an object to ask and never a null
            // pointer.
            if (!quests) quests = std::make_shared<NoQuests>();
            // This drawer uses two worlds, the input's and the game's, so both contexts go to
            // Keeping.
            return Keeping(
                std::make_shared<StructureButtonDrawer>(
                    r.Resolve<Ecs::Game::IGameDatabase>(), r.Owner().TryResolve<Tolvar::Localization::ILocalization>(),
                    r.Owner().TryResolve<Tolvar::Statistics::IStatistics>(),
                    r.Owner().TryResolve<Ecs::Sounds::SoundContext>(), input->World, game->World, quests),
                game, input);
        })
        .As<IStructureButtonDrawer>();
}

}  // namespace Ui::HudWindow
