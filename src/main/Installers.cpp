/*
 * Wires the whole program together by telling dependency-injection builders which factory makes
 * which service, for three scopes: project, splash and game. Splash and game factories resolve
 * objects that the project scope registered, such as SceneContext, AssetSystem and GameConstants.
 * Most registrations are lambdas that run only when a scope builds or resolves something, so a
 * factory may depend on a type registered further down. What the sequence of calls does decide is
 * the order of the lists gathered with ResolveAll, so moving a call changes run order even where
 * everything still resolves.
 */
#include "main/Installers.hpp"

#include "app/camera/CameraConversion.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameSceneLifecycle.hpp"
#include "app/game/TimeImplementation.hpp"
#include "app/input/InputExtensions.hpp"
#include "app/input/UiInputSystem.hpp"
#include "audio/SoundContext.hpp"
#include "audio/SoundRegistrations.hpp"
#include "combat/CombatRegistrations.hpp"
#include "combat/CombatTypes.hpp"
#include "debug/DebugRegistrations.hpp"
#include "debug/gizmos/GizmoFeature.hpp"
#include "foundation/analytics/AnalyticsInstaller.hpp"
#include "foundation/identifier/Path.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/StatisticsInstaller.hpp"
#include "fsm/AgentBrains.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/FsmInstaller.hpp"
#include "game/player/CharacterPresentation.hpp"
#include "game/player/GatheringRegistrations.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/player/PlayerRegistrations.hpp"
#include "game/player/SpawnerRegistrations.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameDataRegistrations.hpp"
#include "game/world/GameWorldRegistrations.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/PoolRegistrations.hpp"
#include "game/world/VoxelFeature.hpp"
#include "game/world/VoxelNavigation.hpp"
#include "game/world/WindowPreloading.hpp"
#include "inventory/InventoryRegistrations.hpp"
#include "persistence/SaveContracts.hpp"
#include "persistence/SaveRegistrations.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenRunner.hpp"
#include "telemetry/TelemetryRegistrations.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/ShopPurchaseHandler.hpp"
#include "trade/TradeDatabaseReader.hpp"
#include "trade/TradeInstaller.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/QuendleFeatures.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/framework/widgets/WindowOpener.hpp"
#include "ui/hud/HudInstaller.hpp"
#include "ui/hud/HudWorldRegistrations.hpp"
#include "ui/hud/SmallWindows.hpp"
#include "ui/offers/AdvertiseOfferWindow.hpp"
#include "ui/offers/BundleOfferWindow.hpp"
#include "ui/offers/OffersInstaller.hpp"
#include "ui/offers/PopUpWindows.hpp"
#include "ui/offers/PremiumOfferWindow.hpp"
#include "ui/offers/SmallOffers.hpp"
#include "ui/windows/WindowsInstaller.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Tolvar::Composition {

using Platform::Di::Resolver;
using namespace Ecs::Scenes;
using namespace Ecs::Game;

// ---------------------------------------------------------------- identifier factories

struct IdFactories::Holder {
    // Only the game factories need the word database; the localization factory is
    // default-constructed after them, since members are built in declaration order and destroyed
    // in reverse.
    explicit Holder(const Identifier::IIdDatabase& db) : Game(db) {}
    Ecs::Game::GameIdFactories Game;
    Identifier::LocalizationIdFactory Localization;
};

// The header declares just the name, so code outside this source can refer to the type but not
// create one or reach its factory. The project scope holds the instance, which ties the factory's
// life to that container.
struct LocalizationIds {
    Identifier::LocalizationIdFactory Factory;
};

IdFactories::IdFactories(const Identifier::IIdDatabase& database) : _holder(std::make_unique<Holder>(database)) {}
// Defaulted here and not in the header because destroying a unique_ptr to Holder needs the
// complete type, which is defined only above.
IdFactories::~IdFactories() = default;

// Nothing is registered with a container here: the caller owns the result and must keep it, since
// discarding it destroys the factories at once.
std::unique_ptr<IdFactories> ProjectInstaller::CreateIdFactories(const Identifier::IIdDatabase& database) {
    return std::make_unique<IdFactories>(database);
}

// ---------------------------------------------------------------- project scope

namespace {
template <class T>
std::shared_ptr<T> Unowned(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}
}  // namespace

// Some services are optional. Without Splash the Bar serves as the view, without Game a default
// GameConstants is registered, and without Ads a SimulatedAdService steps in, so those keys can be
// resolved in either case. Audio and Combat get no substitute: when they are null their types stay
// unregistered, and a consumer has to allow for that. The remaining pointers are registered as
// they are given.
void ProjectInstaller::Configure(Platform::Di::ContainerBuilder& builder, const ProjectServices& services) {
    // SetDiagnostics is a static call and does not touch the builder, so these switches apply to
    // tweens everywhere and not just to objects of this scope.
    Platform::Tweening::TweenDiagnostics quiet;
    quiet.asyncBoxingWarnings = false;
    quiet.disabledTargetWarnings = false;
    quiet.zeroDurationWarnings = false;
    quiet.benchmarkAssertionWarnings = false;
    quiet.sameEndValueWarnings = false;
    quiet.curveValidation = false;
    Platform::Tweening::TweenRunner::SetDiagnostics(quiet);

    // The entity worlds' owners.
    builder.RegisterInstance(std::make_shared<SceneContext>()).AsSelf();
    // Contexts registered at project level are shared by the scopes below it, so what they hold
    // outlasts a single game scope. GameContext is different: the game scope registers its own.
    builder.RegisterInstance(std::make_shared<Ecs::Input::InputContext>()).AsSelf();
    builder.RegisterInstance(std::make_shared<Ecs::Quendle::QuendleContext>()).AsSelf();
    // The engine objects and the UI world's parts the shell writes to.
    builder.RegisterInstance(services.Assets).AsSelf();
    builder.RegisterInstance(services.SceneManager).AsSelf();
    builder.RegisterInstance(services.Bar).AsSelf();
    // Both keys can lead to the same object. With a recorder in Splash, code resolving
    // ISplashScreenView writes to the recorder while code resolving SplashScreenBar still gets the
    // bar itself; with Splash null, both resolve to the bar.
    builder.RegisterInstance(services.Splash ? services.Splash : services.Bar).As<ISplashScreenView>();
    builder.RegisterInstance(services.Controls).As<Ecs::Input::IJoystickWidgets>();
    builder.RegisterInstance(services.Timings).AsSelf();
    builder.RegisterInstance(services.Analytics).As<Platform::Services::IAnalyticsService>();
    if (services.Audio) builder.RegisterInstance(services.Audio).AsSelf();
    builder.RegisterValue(services.NotificationEnvironment).AsSelf();
    // Authored data: the scenes, the game database (with its identifier factories) and constants.
    builder.RegisterValue(services.Scenes).AsSelf();
    builder.RegisterValue(services.AnalyticsSettings).AsSelf();
    builder.RegisterValue(services.Notifications).AsSelf();
    // The fallback registers constants only and no GameDatabase, so a factory that resolves the
    // database must first make sure that game data was given, as the trade catalogue below does.
    if (services.Game)
        Ecs::Game::RegisterGameData(builder, *services.Game);
    else
        builder.RegisterInstance(std::make_shared<GameConstants>()).AsSelf();
    // Built from the ScenesDatabaseAsset value registered above. The concrete key serves
    // ScenesInitializeSystem in the splash scope, and the interface key serves lookups by scene
    // name.
    builder
        .Register<ScenesDatabase>(
            [](Resolver& r) { return std::make_shared<ScenesDatabase>(*r.Resolve<ScenesDatabaseAsset>()); })
        .AsSelf()
        .As<Tolvar::Database::IDatabase<std::string, SceneEntry>>();
    // The trade catalogue, read as the scope is built (its localization ids need the texts' words).
    builder
        .Register<Tolvar::Trade::TradeDatabaseAsset>(
            [text = services.TradeCatalogue, icons = services.Game ? services.Game->Icons : nullptr](Resolver& r) {
                // The catalogue text and the icons are captured by value because this runs when
                // the scope is built, when the `services` reference may no longer be valid. Icons
                // are null whenever no game data was given, and this early return then also avoids
                // resolving a GameDatabase that was not registered. For example, a non-empty text
                // without game data still yields an empty catalogue.
                if (text.empty() || !icons) return std::make_shared<Tolvar::Trade::TradeDatabaseAsset>();
                return std::make_shared<Tolvar::Trade::TradeDatabaseAsset>(
                    Tolvar::Trade::ReadTradeDatabase(text, {*r.Resolve<GameDatabase>(), *icons}));
            })
        .As<Tolvar::Trade::ITradeDatabase>();
    services.AdSettings.Validate();
    if (services.Combat) builder.RegisterInstance(services.Combat).AsSelf();
    builder.RegisterValue(services.AdSettings).AsSelf();
    builder.RegisterInstance(services.Ads ? services.Ads : std::make_shared<Platform::Services::SimulatedAdService>())
        .As<Platform::Services::IAdService>();
    // Module installers.
    Statistics::StatisticsInstaller::InstallBindings(builder);
    Tolvar::Trade::TradeInstaller::Install(builder);
    Tolvar::Advertising::AdService::AdServiceInstaller::Install(builder);
    Analytics::AnalyticsInstaller::Install(builder);
    Ecs::Game::Save::RegisterDataService(builder);
    // The other fourteen factories came with the game data, made from its word list.
    builder.RegisterInstance(std::make_shared<LocalizationIds>());
}

// Serves as the default member initializer of ProjectServices::Notifications, so a ProjectServices
// filled in without notification settings carries these three strings. Assigning the member before
// ProjectInstaller::Configure replaces them.
Ecs::Notifications::NotificationSettings ProjectServices::DefaultNotificationSettings() {
    return {"village", "Voxel Village", "Reminders from your village"};
}

// ---------------------------------------------------------------- splash scope

namespace {
// The window-path factory lives as long as the splash scope (the whole run).
struct PathFactoryHolder {
    Identifier::PathFactory Factory;
};
}  // namespace

// Progress runs from SceneLoaderSystem through AsyncSceneWithProgressLoader to the
// ISceneProgressListener, which is the SplashScreenWindow, and from there to the project scope's
// ISplashScreenView. The entry points start in the order written: window, scene initialization,
// scene loading, then state-change reporting. Keep that order when adding one.
void SplashInstaller::Configure(Platform::Di::ContainerBuilder& builder) {
    builder
        .RegisterEntryPoint<SplashScreenWindow>(
            [](Resolver& r) { return std::make_shared<SplashScreenWindow>(r.Resolve<ISplashScreenView>()); })
        .AsSelf()
        .As<ISceneProgressListener>();
    builder.RegisterEntryPoint<ScenesInitializeSystem>([](Resolver& r) {
        return std::make_shared<ScenesInitializeSystem>(*r.Resolve<SceneContext>(), *r.Resolve<ScenesDatabase>());
    });
    builder.RegisterEntryPoint<SceneLoaderSystem>([](Resolver& r) {
        return std::make_shared<SceneLoaderSystem>(
            *r.Resolve<SceneContext>(), r.Resolve<AsyncSceneWithProgressLoader>(),
            *r.Resolve<Platform::Assets::AssetSystem>(), *r.Resolve<Platform::SceneManager>());
    });
    // Registered after the SceneLoaderSystem that resolves it, which works because the factories
    // run only once all registrations of the scope are in.
    builder
        .Register<AsyncSceneWithProgressLoader>([](Resolver& r) {
            return std::make_shared<AsyncSceneWithProgressLoader>(*r.Resolve<Platform::Assets::AssetSystem>(),
                                                                  r.Resolve<ISceneProgressListener>());
        })
        .AsSelf();
    // Takes its listeners as one list when it is built, and shares the project-wide SceneContext
    // with the two scene systems above.
    builder
        .RegisterEntryPoint<GlobalSceneStateChangedSystem>([](Resolver& r) {
            return std::make_shared<GlobalSceneStateChangedSystem>(*r.Resolve<SceneContext>(),
                                                                   r.ResolveAll<IOnSceneStateChangedListener>());
        })
        .AsSelf();
    // Created while Configure runs and not on first resolve, so the path factory already exists
    // when the scope's entry points are constructed.
    builder.RegisterInstance(std::make_shared<PathFactoryHolder>());
}

// ---------------------------------------------------------------- game scope

namespace {

using Platform::Di::ContainerBuilder;

// The user-interface installer of the game scope, its views at their shipped addresses, with the groups
// other subsystems provide.
::Ui::UiInstaller GameUi() {
    ::Ui::UiInstaller ui;
    // No builder exists in this function, so each Set only hands a callback to the installer. The
    // registrations happen later, when GameSceneInstaller::Configure calls Install on the returned
    // object.
    ui.Set(::Ui::EUiGroup::PremiumProvider, &::Ui::RegisterPremiumProvider);
    // The lambda adapts the signature: a group callback also receives the installer, which
    // RegisterWindowOpener does not take.
    ui.Set(::Ui::EUiGroup::WindowOpener,
           [](ContainerBuilder& b, const ::Ui::UiInstaller&) { Ecs::Quendle::RegisterWindowOpener(b); });
    ::Ui::HudWindow::HudInstaller hud;
    // The slots of `hud` must be filled before HudInstaller::Set below, which takes the object by
    // move; a slot assigned after that would not reach `ui`.
    hud.Overlays = &::Ui::HudWindow::InstallOverlays;
    hud.StructureButtonDrawers = &::Ui::HudWindow::InstallStructureButtonDrawers;
    hud.DebugItems = [](ContainerBuilder& b, const ::Ui::UiInstaller& u, ::Ui::HudWindow::HudPanels&) {
        ::Ui::Cheats::RegisterDebugItemsPanel(b, u);
    };
    // The key test is passed as a function and asks for the current input state on each call, so
    // it sees the keyboard at the moment of polling and not at registration.
    hud.Cheats = [](ContainerBuilder& b, const ::Ui::UiInstaller& u, ::Ui::HudWindow::HudPanels&) {
        ::Ui::Cheats::RegisterCheats(b, u,
                                     [] { return Platform::InputState::Current().GetKeyDown(Platform::KeyCode::F1); });
    };
    ::Ui::HudWindow::HudInstaller::Set(ui, std::move(hud));
    // Profile, inventory, forge, manufacture, structure upgrade, storage, death, characteristics...
    ::Ui::InstallGameWindows(ui);
    // Shop, daily rewards and the simulated advertisement's placeholder.
    ::Ui::InstallOfferWindows(ui);
    ui.Set(::Ui::EUiGroup::NotEnoughResourcesOffer, &::Ui::RegisterNotEnoughResourcesWindow);
    ui.Set(::Ui::EUiGroup::Dialog, &::Ui::DialogWindow::RegisterDialogWindow);
    ui.Set(::Ui::EUiGroup::Fade, &::Ui::FadeWindow::RegisterFadeWindow);
    ui.Set(::Ui::EUiGroup::Camera, &::Ui::CameraWindow::RegisterCameraWindow);
    ui.Set(::Ui::EUiGroup::AdvertiseOffer, [](ContainerBuilder& b, const ::Ui::UiInstaller& u) {
        ::Ui::RegisterSmallOffers(b);
        ::Ui::RegisterAdvertiseOfferWindow(b, u);
    });
    // One group callback installs both halves of the feature, the trade-side processor and its
    // window, so leaving the group out drops both together.
    ui.Set(::Ui::EUiGroup::BundleOffer, [](ContainerBuilder& b, const ::Ui::UiInstaller& u) {
        Tolvar::Trade::RegisterBundleOfferProcessor(b);
        ::Ui::RegisterBundleOfferWindow(b, u);
    });
    ui.Set(::Ui::EUiGroup::Wait, &::Ui::WaitWindow::RegisterWaitWindow);
    ui.Set(::Ui::EUiGroup::NoAds, &::Ui::RegisterNoAdsWindow);
    ui.Set(::Ui::EUiGroup::PremiumOffer, &::Ui::RegisterPremiumOfferWindow);
    return ui;
}

// The game scene's start: this scope's scene states and the local notifications' manufacture reminder.
void RegisterSceneStates(ContainerBuilder& builder) {
    // Scene events pass through two levels. This entry point gathers the
    // IOnSceneStateChangedListener list; LocalSceneHandler below is a member of it and in turn
    // holds the IOnGameSceneLoaded and IOnGameSceneInitialized lists. A new start-up hook
    // therefore registers under one of the latter two interfaces and needs no change here.
    builder
        .RegisterEntryPoint<LocalSceneStateChangedContainer>([](Resolver& r) {
            return std::make_shared<LocalSceneStateChangedContainer>(r.ResolveAll<IOnSceneStateChangedListener>());
        })
        .AsSelf();
    builder
        .Register<LocalSceneHandler>([](Resolver& r) {
            // The two hook lists are collected when the handler is built, so they include hooks
            // that RegisterPrototype and later installers register after this call. FeatureTimings
            // is fetched with TryResolve, which lets the handler be built without it.
            return std::make_shared<LocalSceneHandler>(
                r.ResolveAll<IOnGameSceneLoaded>(), r.ResolveAll<IOnGameSceneInitialized>(),
                r.Resolve<ISplashScreenView>(), *r.Resolve<SceneContext>(), r.Owner().TryResolve<FeatureTimings>());
        })
        .As<IOnSceneStateChangedListener>();
    builder
        .Register<Ecs::Notifications::Notifications>([](Resolver& r) {
            return std::make_shared<Ecs::Notifications::Notifications>(
                *r.Resolve<Ecs::Notifications::GameNotificationsFacade>());
        })
        .AsSelf();
}

// GameDependencies gathers services from many subsystems, and as an entry point it is built with
// the scope even if nothing asks for it. The last argument is a raw address inside the owning
// scope, so the object must not use it after the scope is gone.
void RegisterGameDependencies(ContainerBuilder& builder) {
    builder.RegisterEntryPoint<GameDependencies>([](Resolver& r) {
        return std::make_shared<GameDependencies>(r.Resolve<QuestHub>(), r.Resolve<IGameDatabase>(),
                                                  r.Resolve<PlayerCharacteristics>(), r.Resolve<CharacterAnimation>(),
                                                  r.Resolve<IconsDatabase>(), r.Resolve<MiningHelper>(),
                                                  r.Resolve<Localization::ILocalization>(), r.Resolve<ITime>(),
                                                  r.Resolve<Ecs::Game::GameConstants>(), &r.Owner().Lifetime());
    });
    // The second interface puts the clock into the scene-initialized list. As this function is the
    // first call of RegisterPrototype, its hook runs before those of GameExecuteFeatureHandler and
    // the music start.
    builder
        .Register<TimeImplementation>(
            [](Resolver& r) { return std::make_shared<TimeImplementation>(r.Resolve<GameConstants>()); })
        .As<ITime, IOnGameSceneInitialized>();
}

// The camera, the game world's context and the game feature loop with its first feature.
void RegisterGameWorld(ContainerBuilder& builder) {
    using namespace Tolvar::Cameras;
    // GetMain is asked when the factory runs and not during registration, so the geometry receives
    // whichever camera is the main one at that moment.
    builder
        .Register<CameraGeometry>(
            [](Resolver&) { return std::make_shared<CameraGeometry>(Platform::Render::Camera::GetMain()); })
        .AsSelf();
    // Building the context resolves every subscribe feature first. Such a feature must not resolve
    // GameContext in its own factory, because the two would then wait on each other in a cycle.
    builder
        .Register<GameContext>([](Resolver& r) {
            return std::make_shared<GameContext>(r.ResolveAll<Ecs::IContextSubscribeFeature<GameContext>>());
        })
        .AsSelf();
    builder.RegisterEntryPoint<VirtualCameraUpdateHandler>([](Resolver& r) {
        return std::make_shared<VirtualCameraUpdateHandler>(r.ResolveAll<ICameraUpdatedListener>());
    });
    // One handler under two interfaces: the first places it in the list that
    // VirtualCameraUpdateHandler notifies, the second lets other code reach it directly.
    builder
        .Register<RuntimeCameraUpdateHandler>(
            [](Resolver& r) { return std::make_shared<RuntimeCameraUpdateHandler>(r.Resolve<GameConstants>()); })
        .As<ICameraUpdatedListener, IRuntimeCameraUpdateHandler>();
    // Joins the per-frame list ahead of features added by later calls of RegisterPrototype,
    // VoxelFeature among them, and so runs before them in each pass.
    builder
        .Register<Ecs::Input::UiInputSystem>([](Resolver& r) {
            // The desktop build: the developer's W A S D drive the joystick too.
            return std::make_shared<Ecs::Input::UiInputSystem>(r.Resolve<Ecs::Input::IJoystickWidgets>(),
                                                               *r.Resolve<Ecs::Input::InputContext>(),
                                                               r.Resolve<ITime>(), &Platform::InputState::Current());
        })
        .As<IGameExecuteFeature>();
    // Drives the per-frame features in list order. The state machine step and the timings come
    // from TryResolve, so the loop can be built when either is absent. Its scene-initialized hook
    // falls between the clock's and the music's, because RegisterGameWorld is called between the
    // functions that register those two.
    builder
        .RegisterEntryPoint<GameExecuteFeatureHandler>([](Resolver& r) {
            return std::make_shared<GameExecuteFeatureHandler>(
                r.ResolveAll<IGameExecuteFeature>(), r.ResolveAll<IGameSubscribeFeature>(),
                r.Owner().TryResolve<IStateMachineStep>(), *r.Resolve<GameContext>(),
                r.Owner().TryResolve<FeatureTimings>());
        })
        .As<IOnGameSceneInitialized>();
}

void RegisterMusicAndFrameRate(ContainerBuilder& builder) {
    builder
        .Register<Ecs::Sounds::PlayMusicOnGameSceneInitialized>([](Resolver& r) {
            return std::make_shared<Ecs::Sounds::PlayMusicOnGameSceneInitialized>(
                *r.Resolve<Ecs::Sounds::SoundContext>());
        })
        .As<IOnGameSceneInitialized>();
    // Nothing in this source resolves the handler; registering it as an entry point is what gets
    // it created.
    builder.RegisterEntryPoint<SetFrameRateHandler>([](Resolver&) { return std::make_shared<SetFrameRateHandler>(); });
}

// AsSelfAnd gives the feature two keys, its own type for direct lookups and the per-frame list.
void RegisterVoxelChunks(ContainerBuilder& builder) {
    builder
        .Register<VoxelFeature>(
            [](Resolver& r) { return std::make_shared<VoxelFeature>(r.Resolve<Tolvar::Cameras::CameraGeometry>()); })
        .AsSelfAnd<IGameExecuteFeature>();
}

// A save request of the scope: the save service, found when the request is made.
std::function<void(bool)> SaveRequest(Resolver& r) {
    // The closure keeps the scope and not the resolver, which is only the argument of the factory
    // call in progress. The scope is held by reference, so the returned function must not be
    // called after the scope is destroyed.
    Platform::Di::Scope& scope = r.Owner();
    return [&scope](bool force) {
        // Looking the service up this late lets an object hold a save request without depending on
        // ISave when it is built, which avoids a construction cycle. A request of true ends in
        // Save(true); if no ISave is registered, the request does nothing.
        if (auto save = scope.TryResolve<Ecs::Game::Save::ISave>()) save->Save(force);
    };
}

// The game's services, features, handlers, hooks, listeners and save records. Every list of the scope
// runs in this order, so each call stands at its place in the lists it joins.
void RegisterPrototype(ContainerBuilder& builder) {
    RegisterGameDependencies(builder);
    // The lambda resolves GameContext although RegisterGameWorld registers it a few calls later,
    // since it runs only after registration is complete. It returns a reference into the context
    // while the pointer from Resolve is a temporary, so the reference is good only as long as the
    // scope itself keeps the context alive.
    RegisterGameSceneHandler(builder, [](Resolver& r) -> Ecs::World& { return r.Resolve<GameContext>()->World; });
    RegisterPlayerStart(builder);
    RegisterQuestStart(builder);
    Ecs::Fsm::RegisterScriptStart(builder);
    RegisterObjectTemplatePools(builder);
    RegisterGameWorld(builder);
    RegisterTriggerInitialization(builder);
    RegisterGameLocalization(builder);
    RegisterGizmoFeature(builder);
    RegisterPlayerControl(builder);
    RegisterEntityMovement(builder);
    RegisterStepSounds(builder);
    RegisterSpawners(builder);
    RegisterInstanceFactory(builder);
    RegisterPrewarm(builder);
    RegisterWindowPreloader<Ecs::Quendle::UiContext, Ecs::Entity>(builder);
    RegisterPickUpMovement(builder);
    RegisterLevelUp(builder);
    RegisterInventoryCreation(builder);
    Ecs::Fsm::RegisterAgentBrains(builder);
    RegisterDisposalPoints(builder, [](Resolver& r) { return SaveRequest(r); });
    RegisterStructures(builder);
    RegisterMusicAndFrameRate(builder);
    RegisterEnemyCache(builder);
    RegisterCatchableVisibility(builder);
    RegisterVoxelChunks(builder);
    RegisterStaticResourceMap(builder);
    RegisterStaticResourceCache(builder);
    RegisterEnemyPositions(builder);
    RegisterSignalObjects(builder);
    RegisterStaticResourceHealth(builder);
    RegisterHealthRegeneration(builder);
    Ecs::Game::Save::RegisterSaveWindowTrigger(builder);
    Ecs::Fsm::RegisterAnimationEvents(builder);
    RegisterPlayerCharacteristics(builder);
    RegisterDamage(builder);
    RegisterMining(builder);
    RegisterNotEnoughCurrencyPopUp(builder);
    RegisterInventoryShop(builder);
    RegisterShopPurchaseHandler(builder);
    RegisterBangs(builder);
    RegisterCompass(builder);
    // The explicit return type converts the std::function from SaveRequest into the hub's own
    // SaveRequest type.
    RegisterQuestHub(builder, [](Resolver& r) -> QuestHub::SaveRequest { return SaveRequest(r); });
    Ecs::Game::Analytics::RegisterGameAnalytics(builder);
    // The save feature, the request flags, the save handler and the records (the daily reward's among
    // them, ninth, once the daily rewards are built), then the potion's record after the buffs.
    Ecs::Game::Save::RegisterSave(builder);
    RegisterBuffs(builder);
    Ecs::Game::Save::RegisterPremiumBuffSave(builder);
    RegisterAdServiceInitializer(builder);
    // The engine's side of the voxel world (physics ground and the walkable area), after the game features.
    RegisterVoxelNavigation(builder);
}

}  // namespace

// LanguageSettingsDetector passes a language change to the IOnLanguageChangedListener list, where
// LocalizationDataProvider is registered; that provider reads through the manipulator, and
// LocalizationProvider answers text lookups from it and the aliases. A listener must not resolve
// ILocalizationLanguageSettings in its factory, because the detector needs the full listener list
// before it exists.
void GameSceneInstaller::RegisterLocalization(Platform::Di::ContainerBuilder& builder,
                                              std::vector<Platform::Language> languages,
                                              std::vector<std::filesystem::path> roots) {
    using namespace Tolvar::Localization;
    // Made as the scope is built, before any lookup: it reads the start language's texts, and the
    // language listeners it tells may themselves hold the text lookup.
    builder
        .RegisterEntryPoint<LanguageSettingsDetector>([](Resolver& r) {
            return std::make_shared<LanguageSettingsDetector>(*r.Resolve<std::vector<Platform::Language>>(),
                                                              r.Resolve<ILanguageGroups>(),
                                                              r.ResolveAll<IOnLanguageChangedListener>());
        })
        .As<ILocalizationLanguageSettings>();
    // The key is the bare vector type, which the detector resolves above. Another vector of
    // Platform::Language registered in this scope would share that key, so wrap any further list
    // in a type of its own.
    builder.RegisterValue(std::move(languages)).AsSelf();
    builder.Register<LanguageGroups>([](Resolver&) { return std::make_shared<LanguageGroups>(); })
        .As<ILanguageGroups>()
        .AsSelf();
    builder
        .Register<LocalizationProvider>([](Resolver& r) {
            return std::make_shared<LocalizationProvider>(r.Resolve<ILocalizationDataProvider>(),
                                                          r.Resolve<ILocalizationAliasProvider>());
        })
        .As<ILocalization>();
    builder
        .Register<LocalizationDataManipulator>([roots = std::move(roots)](Resolver&) {
            // Empty roots select the manipulator's default construction. Otherwise the texts come
            // from a store over the given roots, paired with a folder under the application
            // folder: with the application in /game, that is /game/Resources/Localization. The
            // roots were moved into the lambda so they are still there when it runs.
            if (roots.empty()) return std::make_shared<LocalizationDataManipulator>();
            return std::make_shared<LocalizationDataManipulator>(
                Platform::Files::ResourceStore(roots),
                Platform::Files::DataFolders::Application() / "Resources" / "Localization");
        })
        .As<ILocalizationDataManipulator>();
    // Both keys have to lead to the same object: the one told about a language change must be the
    // one the text lookup reads from.
    builder
        .Register<LocalizationDataProvider>([](Resolver& r) {
            return std::make_shared<LocalizationDataProvider>(r.Resolve<ILocalizationDataManipulator>());
        })
        .As<ILocalizationDataProvider, IOnLanguageChangedListener>();
    builder.Register<LocalizationAliasProvider>([](Resolver&) { return std::make_shared<LocalizationAliasProvider>(); })
        .As<ILocalizationAliasProvider>();
}

// The check comes before the first registration, so a failed call leaves the builder untouched.
// Omitting `data` uses the null default and throws as well.
void GameSceneInstaller::Configure(Platform::Di::ContainerBuilder& builder, GameSceneData* data) {
    if (!data || !data->Game || !data->Sound)
        throw std::logic_error("The game scope needs the game data and the sound data of the project scope.");
    // Authored instances: the templates, prewarm list, icons and particles, and the sound database.
    RegisterGameSceneData(builder, *data->Game);
    RegisterParticlesContext(builder);
    // The sound data is used twice: its asset is registered here with the other authored
    // instances, while RegisterSound adds the rest after the game's own features and the
    // inventory.
    Ecs::Sounds::RegisterSoundAsset(builder, *data->Sound);
    // The window stack, the window opener, every window with its panels, the HUD and the cheats.
    GameUi().Install(builder);
    Ecs::Notifications::NotificationsInstaller::Install(builder);
    RegisterSceneStates(builder);
    // Languages and roots are passed by value, so each call works on copies and `data` stays
    // intact for the next game scope.
    RegisterLocalization(builder, data->Languages, data->Roots);
    RegisterPrototype(builder);
    Tolvar::Hoardwell::RegisterInventory(builder);
    Ecs::Sounds::RegisterSound(builder, *data->Sound);
    Ecs::Quendle::InstallQuendleFeatures(builder);
    RegisterEndQuestState(builder);
    // Coming last, whatever this installer registers stands at the end of the lists it joins. The
    // state machine parts that need an earlier place, such as the script start and the agent
    // brains, are registered inside RegisterPrototype instead.
    Ecs::Fsm::FsmInstaller::DoInstall(builder);
}

}  // namespace Tolvar::Composition
