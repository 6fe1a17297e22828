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
#include "game/player/GatheringRegistrations.hpp"
#include "game/player/PlayerRegistrations.hpp"
#include "game/player/SpawnerRegistrations.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameDataRegistrations.hpp"
#include "game/world/GameWorldRegistrations.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/PoolRegistrations.hpp"
#include "game/world/VoxelFeature.hpp"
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
    explicit Holder(const Identifier::IIdDatabase& db) : Game(db) {}
    Ecs::Game::GameIdFactories Game;
    Identifier::LocalizationIdFactory Localization;
};

struct LocalizationIds {
    Identifier::LocalizationIdFactory Factory;
};

IdFactories::IdFactories(const Identifier::IIdDatabase& database) : _holder(std::make_unique<Holder>(database)) {}
IdFactories::~IdFactories() = default;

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

void ProjectInstaller::Configure(Platform::Di::ContainerBuilder& builder, const ProjectServices& services) {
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
    builder.RegisterInstance(std::make_shared<Ecs::Input::InputContext>()).AsSelf();
    builder.RegisterInstance(std::make_shared<Ecs::Quendle::QuendleContext>()).AsSelf();
    // The engine objects and the UI world's parts the shell writes to.
    builder.RegisterInstance(services.Assets).AsSelf();
    builder.RegisterInstance(services.SceneManager).AsSelf();
    builder.RegisterInstance(services.Bar).AsSelf();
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
    if (services.Game)
        Ecs::Game::RegisterGameData(builder, *services.Game);
    else
        builder.RegisterInstance(std::make_shared<GameConstants>()).AsSelf();
    builder
        .Register<ScenesDatabase>(
            [](Resolver& r) { return std::make_shared<ScenesDatabase>(*r.Resolve<ScenesDatabaseAsset>()); })
        .AsSelf()
        .As<Tolvar::Database::IDatabase<std::string, SceneEntry>>();
    // The trade catalogue, read as the scope is built (its localization ids need the texts' words).
    builder
        .Register<Tolvar::Trade::TradeDatabaseAsset>(
            [text = services.TradeCatalogue, icons = services.Game ? services.Game->Icons : nullptr](Resolver& r) {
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
    builder
        .Register<AsyncSceneWithProgressLoader>([](Resolver& r) {
            return std::make_shared<AsyncSceneWithProgressLoader>(*r.Resolve<Platform::Assets::AssetSystem>(),
                                                                  r.Resolve<ISceneProgressListener>());
        })
        .AsSelf();
    builder
        .RegisterEntryPoint<GlobalSceneStateChangedSystem>([](Resolver& r) {
            return std::make_shared<GlobalSceneStateChangedSystem>(*r.Resolve<SceneContext>(),
                                                                   r.ResolveAll<IOnSceneStateChangedListener>());
        })
        .AsSelf();
    builder.RegisterInstance(std::make_shared<PathFactoryHolder>());
}

// ---------------------------------------------------------------- game scope

// The "NotEnoughResources" pop-up as the shop opens it: a window request of the input world carrying
// the missing items and whether the shop asked.
class NotEnoughCurrencyPopUp final : public INotEnoughCurrencyPresenter {
public:
    explicit NotEnoughCurrencyPopUp(std::shared_ptr<Ecs::Input::InputContext> input) : _input(std::move(input)) {}
    void Open(Bag bag, bool isFromShop) override {
        Ecs::World& input = _input->World;
        const Ecs::Entity request = Ecs::Input::InputExtensions::OpenPopUpWindow(input, "NotEnoughResources");
        input.Add(request, bag);
        input.Add(request, IsFromShop{isFromShop});
    }

private:
    std::shared_ptr<Ecs::Input::InputContext> _input;
};

// The voxel world's cells as physics sees the ground: a cell is solid when its chunk is alive and holds a
// block there. Without a started voxel world nothing is solid.
class VoxelTerrain final : public Platform::Physics::ITerrain {
public:
    bool IsSolid(Platform::int3 cell) const override {
        Voxels::VoxelWorldBehaviour* behaviour = Voxels::VoxelWorldBehaviour::Instance();
        Voxels::VoxelWorld* world = behaviour ? behaviour->World() : nullptr;
        Voxels::Voxel voxel;
        Voxels::Chunk* chunk = nullptr;
        return world && world->TryGetVoxel(cell, voxel, chunk) && voxel.Id != 0;
    }
};

// Hands physics the voxel terrain for the life of the game scope (a scope without physics has none).
class VoxelTerrainBinding final : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    explicit VoxelTerrainBinding(std::shared_ptr<Platform::Physics::PhysicsWorld> physics)
        : _physics(std::move(physics)) {}
    void Initialize() override {
        if (_physics) _physics->SetTerrain(&_terrain);
    }
    void Dispose() override {
        if (_physics) _physics->SetTerrain(nullptr);
    }

private:
    std::shared_ptr<Platform::Physics::PhysicsWorld> _physics;
    VoxelTerrain _terrain;
};

// The walkable area over the voxel terrain for the life of the game scope. Made as the scope is built,
// before the scene's objects, because navigation agents join the current mesh when they are enabled.
// Each frame, after the game features, the tiles under voxel chunks that came or went since the last
// frame are rebuilt (on the mesh's own workers) and the agents move by the velocity the game gave them.
class VoxelNavigation final : public Platform::Di::IInitializable,
                              public Platform::Di::ITickable,
                              public Platform::Di::IDisposable {
public:
    static constexpr int ChunkSize = Ecs::Game::VoxelFeature::CellSize;

    VoxelNavigation(std::shared_ptr<ITime> time, std::shared_ptr<Ecs::Game::VoxelFeature> chunks)
        : _time(std::move(time)), _chunks(std::move(chunks)) {}
    ~VoxelNavigation() override { Dispose(); }

    void Initialize() override {
        _workers = std::make_unique<Platform::WorkerPool>(2, "Navigation");
        // The level lies in the chunks from y = 0 up; two chunks' height leaves room above it.
        Platform::Nav::NavSettings settings;
        settings.worldMin.y = 0;
        settings.worldMax.y = 2 * ChunkSize;
        // A chunk row streaming in marks tens of tiles; their cells are read over a few frames.
        settings.tilesPerUpdate = 6;
        _mesh = std::make_unique<Platform::Nav::NavMesh>(_terrain, settings, _workers.get());
    }
    void Tick() override {
        if (!_mesh) return;
        if (_chunks) Follow(_chunks->AliveChunks());
        FollowEdits();
        if (const auto focus = Focus()) _mesh->SetFocus(*focus);
        _mesh->Update(_time->Delta());
    }
    void Dispose() override {
        _mesh.reset();
        _workers.reset();
    }

private:
    // What the view follows (the player), else the camera itself.
    static std::optional<Platform::Vector3> Focus() {
        Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
        if (camera == nullptr) return std::nullopt;
        if (auto* rig = camera->GetComponent<Platform::Render::CameraRig>())
            if (auto* active = rig->GetActiveVirtualCamera())
                if (auto* target = active->follow.Get()) return target->GetPosition();
        return camera->GetTransform().GetPosition();
    }
    void Follow(const Voxels::ChunkCoordinates& alive) {
        bool changed = false;
        for (const Voxels::int3 chunk : alive)
            if (!_known.contains(chunk)) changed |= Rebuild(chunk);
        for (const Voxels::int3 chunk : _known)
            if (!alive.contains(chunk)) changed |= Rebuild(chunk);
        // Copied only when the set changed: a still camera costs lookups, no allocation.
        if (changed) _known = alive;
    }
    // Chunks whose voxels were written (buildings stamped, rolled back) walk as they now stand.
    void FollowEdits() {
        Voxels::VoxelWorldBehaviour* behaviour = Voxels::VoxelWorldBehaviour::Instance();
        Voxels::VoxelWorld* world = behaviour ? behaviour->World() : nullptr;
        if (world == nullptr || world->Queue().Changed.empty()) return;
        for (const Voxels::int3 chunk : world->Queue().Changed) Rebuild(chunk);
        world->Queue().Changed.clear();
    }
    // Marks the chunk's tiles; always a change.
    bool Rebuild(Voxels::int3 chunk) {
        const Platform::int3 min{chunk.x * ChunkSize, chunk.y * ChunkSize, chunk.z * ChunkSize};
        _mesh->Rebuild(min, {min.x + ChunkSize - 1, min.y + ChunkSize - 1, min.z + ChunkSize - 1});
        return true;
    }

    std::shared_ptr<ITime> _time;
    std::shared_ptr<Ecs::Game::VoxelFeature> _chunks;
    VoxelTerrain _terrain;
    std::unique_ptr<Platform::WorkerPool> _workers;
    std::unique_ptr<Platform::Nav::NavMesh> _mesh;
    Voxels::ChunkCoordinates _known;
};

// The state-machine system as the game feature loop steps it, after every per-frame feature.
class FsmFeatureStep final : public IStateMachineStep {
public:
    explicit FsmFeatureStep(std::shared_ptr<Ecs::Fsm::FsmFeature> feature) : _feature(std::move(feature)) {}
    void Execute() override { _feature->Execute(); }

private:
    std::shared_ptr<Ecs::Fsm::FsmFeature> _feature;
};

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
            if (roots.empty()) return std::make_shared<LocalizationDataManipulator>();
            return std::make_shared<LocalizationDataManipulator>(
                Platform::Files::ResourceStore(roots),
                Platform::Files::DataFolders::Application() / "Resources" / "Localization");
        })
        .As<ILocalizationDataManipulator>();
    builder
        .Register<LocalizationDataProvider>([](Resolver& r) {
            return std::make_shared<LocalizationDataProvider>(r.Resolve<ILocalizationDataManipulator>());
        })
        .As<ILocalizationDataProvider, IOnLanguageChangedListener>();
    builder.Register<LocalizationAliasProvider>([](Resolver&) { return std::make_shared<LocalizationAliasProvider>(); })
        .As<ILocalizationAliasProvider>();
}

void GameSceneInstaller::Configure(Platform::Di::ContainerBuilder& builder, GameSceneData* data) {
    using Tolvar::Cameras::CameraGeometry;
    using Tolvar::Cameras::ICameraUpdatedListener;
    using Tolvar::Cameras::IRuntimeCameraUpdateHandler;
    using Tolvar::Cameras::RuntimeCameraUpdateHandler;
    using Tolvar::Cameras::VirtualCameraUpdateHandler;
    const Ecs::Sounds::SoundData* sound = data ? data->Sound.get() : nullptr;

    // Authored instances.
    if (data && data->Game) Ecs::Game::RegisterGameSceneData(builder, *data->Game);
    if (sound) Ecs::Sounds::RegisterSoundAsset(builder, *sound);
    ::Ui::UiInstaller ui;
    ui.Set(::Ui::EUiGroup::WindowOpener,
           [](Platform::Di::ContainerBuilder& b, const ::Ui::UiInstaller&) { Ecs::Quendle::RegisterWindowOpener(b); });
    ui.Set(::Ui::EUiGroup::AdvertiseOffer, [](Platform::Di::ContainerBuilder& b, const ::Ui::UiInstaller& u) {
        ::Ui::RegisterSmallOffers(b);
        // The window reads the base storage and reports to analytics, which come with the game data.
        if (!u._advertiseOffer.empty()) ::Ui::RegisterAdvertiseOfferWindow(b, u);
    });
    // The HUD reads the game data (its character, icons and constants), so it comes with them.
    if (data && data->Game) {
        ui._constrolsPanel = "Hud.Controls";
        ui._topPanel = "Hud.Top";
        ui._messagePanel = "Hud.Message";
        ui._questInfoPanel = "Hud.QuestInfo";
        ui._hudButtonsPanel = "Hud.HudButtons";
        ui._fadePanel = "Fade";
        ui._wait = "Wait";
        ui.Set(::Ui::EUiGroup::Fade, &::Ui::FadeWindow::RegisterFadeWindow);
        ui.Set(::Ui::EUiGroup::Wait, &::Ui::WaitWindow::RegisterWaitWindow);
        ui._dialogPanel = "Dialog";
        ui._cameraPanel = "Camera";
        ui.Set(::Ui::EUiGroup::Dialog, &::Ui::DialogWindow::RegisterDialogWindow);
        ui.Set(::Ui::EUiGroup::Camera, &::Ui::CameraWindow::RegisterCameraWindow);
        ui._structureButtonPanel = "Hud.StructureButton";
        ui._healthBarsPanel = "Hud.HealthBars";
        ui._damageIndicatorPanel = "Hud.DamageIndicator";
        ui._lootLabelPanel = "Hud.LootLabel";
        ::Ui::HudWindow::HudInstaller hud;
        hud.Overlays = &::Ui::HudWindow::InstallOverlays;
        hud.StructureButtonDrawers = &::Ui::HudWindow::InstallStructureButtonDrawers;
        ui._debugItemsPanel = "DebugItems";
        ui._cheatsPanel = "Cheats";
        hud.DebugItems = [](Platform::Di::ContainerBuilder& b, const ::Ui::UiInstaller& u,
                            ::Ui::HudWindow::HudPanels&) { ::Ui::Cheats::RegisterDebugItemsPanel(b, u); };
        hud.Cheats = [](Platform::Di::ContainerBuilder& b, const ::Ui::UiInstaller& u, ::Ui::HudWindow::HudPanels&) {
            ::Ui::Cheats::RegisterCheats(
                b, u, [] { return Platform::InputState::Current().GetKeyDown(Platform::KeyCode::F1); });
        };
        ::Ui::HudWindow::HudInstaller::Set(ui, std::move(hud));
    }
    ::Ui::InstallGameWindows(ui);
    ui.Set(::Ui::EUiGroup::BundleOffer, [](Platform::Di::ContainerBuilder& b, const ::Ui::UiInstaller& u) {
        Tolvar::Trade::RegisterBundleOfferProcessor(b);
        if (!u._bundleOffer.empty()) ::Ui::RegisterBundleOfferWindow(b, u);
    });
    // The pop-ups play the interface sounds, which come with the game data.
    if (data && data->Game) {
        ui._noAdsPanel = "Window.NoAds";
        ui._advertiseOffer = "Window.AdvertiseOffer";
        ui._bundleOffer = "Window.BundleOffer";
        ui._notEnoughResourcesOffer = "Window.NotEnoughResources";
        ui.Set(::Ui::EUiGroup::NotEnoughResourcesOffer, &::Ui::RegisterNotEnoughResourcesWindow);
        ui.Set(::Ui::EUiGroup::NoAds, &::Ui::RegisterNoAdsWindow);
        ui._premiumOffer = "Window.PremiumOffer";
        ui.Set(::Ui::EUiGroup::PremiumProvider, &::Ui::RegisterPremiumProvider);
        ui.Set(::Ui::EUiGroup::PremiumOffer, &::Ui::RegisterPremiumOfferWindow);
    }
    ui.Install(builder);

    Ecs::Notifications::NotificationsInstaller::Install(builder);

    // Scene states of this scope, and the game scene's start.
    builder
        .RegisterEntryPoint<LocalSceneStateChangedContainer>([](Resolver& r) {
            return std::make_shared<LocalSceneStateChangedContainer>(r.ResolveAll<IOnSceneStateChangedListener>());
        })
        .AsSelf();
    builder
        .Register<LocalSceneHandler>([](Resolver& r) {
            return std::make_shared<LocalSceneHandler>(
                r.ResolveAll<IOnGameSceneLoaded>(), r.ResolveAll<IOnGameSceneInitialized>(),
                r.Resolve<ISplashScreenView>(), *r.Resolve<SceneContext>(), r.Owner().TryResolve<FeatureTimings>());
        })
        .AsSelfAnd<IOnSceneStateChangedListener>();
    builder
        .Register<Ecs::Notifications::Notifications>([](Resolver& r) {
            return std::make_shared<Ecs::Notifications::Notifications>(
                *r.Resolve<Ecs::Notifications::GameNotificationsFacade>());
        })
        .AsSelf();

    if (data) RegisterLocalization(builder, data->Languages, data->Roots);

    // The game's services, features, handlers and hooks: this order is the run order of every list.
    builder.RegisterEntryPoint<GameDependencies>([](Resolver& r) {
        return std::make_shared<GameDependencies>(r.Owner().TryResolve<Localization::ILocalization>(),
                                                  r.Resolve<ITime>(), r.Resolve<GameConstants>());
    });
    builder
        .Register<TimeImplementation>(
            [](Resolver& r) { return std::make_shared<TimeImplementation>(r.Resolve<GameConstants>()); })
        .As<ITime, IOnGameSceneInitialized>();
    if (data && data->Game) {
        Ecs::Game::RegisterQuestStart(builder);
        Ecs::Fsm::RegisterScripts(builder);
    }
    const Ecs::Game::GameWorldOf gameWorld = [](Resolver& r) -> Ecs::World& { return r.Resolve<GameContext>()->World; };
    Ecs::Game::RegisterGameSceneHandler(builder, gameWorld);
    if (data && data->Game) {
        Ecs::Game::RegisterObjectTemplatePools(builder);
        Ecs::Game::RegisterParticlesContext(builder);
        Ecs::Game::RegisterPlayerCharacteristics(builder);
        Ecs::Game::RegisterPlayerStart(builder);
    }
    builder
        .Register<CameraGeometry>(
            [](Resolver&) { return std::make_shared<CameraGeometry>(Platform::Render::Camera::GetMain()); })
        .AsSelf();
    builder
        .Register<GameContext>([](Resolver& r) {
            return std::make_shared<GameContext>(r.ResolveAll<Ecs::IContextSubscribeFeature<GameContext>>());
        })
        .AsSelf();
    builder.RegisterEntryPoint<VirtualCameraUpdateHandler>([](Resolver& r) {
        return std::make_shared<VirtualCameraUpdateHandler>(r.ResolveAll<ICameraUpdatedListener>());
    });
    builder
        .Register<RuntimeCameraUpdateHandler>(
            [](Resolver& r) { return std::make_shared<RuntimeCameraUpdateHandler>(r.Resolve<GameConstants>()); })
        .As<ICameraUpdatedListener, IRuntimeCameraUpdateHandler>();
    builder
        .Register<Ecs::Input::UiInputSystem>([](Resolver& r) {
            // The desktop build: the developer's W A S D drive the joystick too.
            return std::make_shared<Ecs::Input::UiInputSystem>(r.Resolve<Ecs::Input::IJoystickWidgets>(),
                                                               *r.Resolve<Ecs::Input::InputContext>(),
                                                               r.Resolve<ITime>(), &Platform::InputState::Current());
        })
        .As<IGameExecuteFeature>();
    builder
        .RegisterEntryPoint<GameExecuteFeatureHandler>([](Resolver& r) {
            return std::make_shared<GameExecuteFeatureHandler>(
                r.ResolveAll<IGameExecuteFeature>(), r.ResolveAll<IGameSubscribeFeature>(),
                r.Owner().TryResolve<IStateMachineStep>(), *r.Resolve<GameContext>(),
                r.Owner().TryResolve<FeatureTimings>());
        })
        .As<IOnGameSceneInitialized>();
    // The game world's features need the texts and the inventory, which come with the game data.
    const bool world = data && data->Game;
    if (world) {
        Ecs::Game::RegisterTriggerInitialization(builder);
        Ecs::Game::RegisterGameLocalization(builder);
        Ecs::Game::RegisterPlayerControl(builder);
        Ecs::Game::RegisterEntityMovement(builder);
        Ecs::Game::RegisterStepSounds(builder);
        Ecs::Game::RegisterSpawners(builder);
    }
    Ecs::Game::RegisterGizmoFeature(builder);
    if (sound)
        builder
            .Register<Ecs::Sounds::PlayMusicOnGameSceneInitialized>([](Resolver& r) {
                return std::make_shared<Ecs::Sounds::PlayMusicOnGameSceneInitialized>(
                    *r.Resolve<Ecs::Sounds::SoundContext>());
            })
            .As<IOnGameSceneInitialized>();
    if (world) Ecs::Game::Save::RegisterSaveWindowTrigger(builder);
    // After the save-on-window-change hook: the visit is reported once the scene is ready.
    if (world) Ecs::Game::Analytics::RegisterGameAnalytics(builder);
    builder.RegisterEntryPoint<SetFrameRateHandler>([](Resolver&) { return std::make_shared<SetFrameRateHandler>(); });
    // Starts the advertising service of the project scope, before the inventory and the sound.
    Ecs::Game::RegisterAdServiceInitializer(builder);
    if (world) {
        Ecs::Game::RegisterSignalObjects(builder);
        Ecs::Game::RegisterInstanceFactory(builder);
        Ecs::Game::RegisterPickUpMovement(builder);
        Ecs::Game::RegisterLevelUp(builder);
        Ecs::Game::RegisterInventoryCreation(builder);
        Ecs::Game::RegisterDisposalPoints(builder, [](Resolver& r) -> std::function<void(bool)> {
            auto save = r.Resolve<Ecs::Game::Save::ISave>();
            return [save](bool force) { save->Save(force); };
        });
        Ecs::Fsm::RegisterAgentBrains(builder);
        Ecs::Game::RegisterStructures(builder);
        Ecs::Game::RegisterEnemyCache(builder);
        Ecs::Game::RegisterCatchableVisibility(builder);
        builder
            .Register<Ecs::Game::VoxelFeature>(
                [](Resolver& r) { return std::make_shared<Ecs::Game::VoxelFeature>(r.Resolve<CameraGeometry>()); })
            .AsSelfAnd<IGameExecuteFeature>();
        Ecs::Game::RegisterStaticResourceMap(builder);
        Ecs::Game::RegisterStaticResourceCache(builder);
        Ecs::Game::RegisterEnemyPositions(builder);
        Ecs::Game::RegisterStaticResourceHealth(builder);
        builder.RegisterEntryPoint<VoxelTerrainBinding>([](Resolver& r) {
            return std::make_shared<VoxelTerrainBinding>(r.Owner().TryResolve<Platform::Physics::PhysicsWorld>());
        });
        builder.RegisterEntryPoint<VoxelNavigation>([](Resolver& r) {
            return std::make_shared<VoxelNavigation>(r.Resolve<ITime>(), r.Resolve<Ecs::Game::VoxelFeature>());
        });
        Ecs::Game::RegisterHealthRegeneration(builder);
        Ecs::Fsm::RegisterAnimationEvents(builder);
        Ecs::Game::RegisterDamage(builder);
        Ecs::Game::RegisterMining(builder);
        Ecs::Game::RegisterBangs(builder);
        Ecs::Game::RegisterCompass(builder);
        builder
            .Register<NotEnoughCurrencyPopUp>([](Resolver& r) {
                return std::make_shared<NotEnoughCurrencyPopUp>(r.Resolve<Ecs::Input::InputContext>());
            })
            .As<INotEnoughCurrencyPresenter>();
        Ecs::Game::RegisterInventoryShop(builder);
        Ecs::Game::RegisterShopPurchaseHandler(builder);
        Tolvar::Hoardwell::RegisterInventory(builder);
        // Quest rewards ask for a save through the scope's save service, found when first asked.
        Ecs::Game::RegisterQuestHub(builder, [](Resolver& r) -> Ecs::Game::QuestHub::SaveRequest {
            Platform::Di::Scope& scope = r.Owner();
            return [&scope](bool force) {
                if (auto save = scope.TryResolve<Ecs::Game::Save::ISave>()) save->Save(force);
            };
        });
        // At the save feature's place in the feature loop; its load step follows every earlier one.
        Ecs::Game::Save::RegisterSave(builder);
        // The last two game features; the potion's record is the last save participant.
        Ecs::Game::RegisterBuffs(builder);
        Ecs::Game::Save::RegisterPremiumBuffSave(builder);
    }

    if (sound) Ecs::Sounds::RegisterSound(builder, *sound);
    if (data) Ecs::Quendle::InstallQuendleFeatures(builder);

    Ecs::Game::RegisterEndQuestState(builder);
    Ecs::Fsm::FsmInstaller::DoInstall(builder);
    builder
        .Register<FsmFeatureStep>(
            [](Resolver& r) { return std::make_shared<FsmFeatureStep>(r.Resolve<Ecs::Fsm::FsmFeature>()); })
        .As<IStateMachineStep>();
}

}  // namespace Tolvar::Composition
