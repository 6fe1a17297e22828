// What each scope registers, in run order: the lists the frame, the game scene's start and the
// scene states go through. Later subsystems add their entries to these tables.
#include <typeinfo>

#include <gtest/gtest.h>

#include "app/game/GameContracts.hpp"
#include "app/game/GameSceneLifecycle.hpp"
#include "audio/SoundGeneration.hpp"
#include "combat/DamageContracts.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "game/player/LevelUp.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/QuestListeners.hpp"
#include "main/Application.hpp"
#include "main/Installers.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/di/TypeName.hpp"
#include "support/TempFolder.hpp"
#include "trade/PremiumProvider.hpp"
#include "trade/ShopPurchaseHandler.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/offers/ResourceRequiredProviders.hpp"

namespace {

using namespace Tolvar::Composition;

std::string ShortName(const std::string& full) {
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

// The names of the scope's own members of the list of I (its ancestors' members come first).
template <class I>
std::vector<std::string> Own(Platform::Di::Scope& scope) {
    std::vector<std::shared_ptr<I>> all = scope.ResolveAll<I>();
    const std::size_t inherited = scope.Parent() ? scope.Parent()->ResolveAll<I>().size() : 0;
    std::vector<std::string> names;
    for (std::size_t i = inherited; i < all.size(); ++i)
        names.push_back(ShortName(Platform::Di::DemangledName(std::type_index(typeid(*all[i])))));
    return names;
}

using Names = std::vector<std::string>;

class ScopeOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start({});
        for (int i = 0; i < 60 && !app->GameInitialized(); ++i) app->RunFrame();
        ASSERT_NE(app->GameScope(), nullptr);
    }
    TempFolder dataDir;
    std::unique_ptr<Application> app;
};

TEST_F(ScopeOrderTest, GameScopeListsRunInRegistrationOrder) {
    Platform::Di::Scope& game = *app->GameScope();
    struct Row {
        const char* List;
        Names Actual;
        Names Expected;
    };
    const Row rows[] = {
        {"per-frame features",
         Own<Ecs::Game::IGameExecuteFeature>(game),
         {"ButtonVisibilitySystem",
          "UiInputSystem",
          "InitializeTriggersSystem",
          "GameLocalizationFeature",
          "ControlPlayerEntityFeature",
          "MoveEntityFeature",
          "PlayerStepSoundFeature",
          "SpawnerFeature",
          "SignalObjectFeature",
          "InstanceFactoryFeature",
          "PickUpMoveFeature",
          "UpgradePlayerFeature",
          "PlayerLevelUpModel",
          "CreateInventorySystem",
          "ResourceDisposalPointFeature",
          "FsmGameFeature",
          "StructureCoordinateReactive",
          "StructurePointReactive",
          "RefreshEnemyCacheFeature",
          "VisibilityForCatchableEntityFeature",
          "VoxelFeature",
          "AddStaticResourceToMapCacheFeature",
          "RefreshStaticResourcesCacheFeature",
          "PositionForEnemyFeature",
          "SetHealthForStaticResourcesFeature",
          "PlayerHealthRegenerationFeature",
          "AgentPassAnimationExecuteEventToStateSystem",
          "DamageFeature",
          "MineResourceFeature",
          "BangFeature",
          "CompassFeature",
          "SaveFeature",
          "PremiumBuffProcessor",
          "RuntimeBuffs"}},
        {"subscribe-once features", Own<Ecs::Game::IGameSubscribeFeature>(game), {"DamageFeature", "BangFeature"}},
        {"scene-load handlers",
         Own<Ecs::Game::IOnGameSceneLoaded>(game),
         {"GameSceneHandler", "InitializeGameHandler", "LoadGameHandler"}},
        {"scene-initialized hooks",
         Own<Ecs::Game::IOnGameSceneInitialized>(game),
         {"StructureButtonModel", "TimeImplementation", "CreateQuestFeature", "CreateScriptFeature",
          "GameExecuteFeatureHandler", "PlayMusicOnGameSceneInitialized", "SaveGameWhenWindowsIsChangedFeature",
          "SceneLoadedAnalytics"}},
        {"save participants",
         Own<Ecs::Game::Save::ISaveHandler>(game),
         {"OfferSave", "StatisticsSave", "InventorySave", "QuestSave", "SpawnerSave", "StructuresSave", "PlayerSave",
          "SettignsSave", "OtherStateSave", "CharacterSave", "PremiumBuffProcessorSave"}},
        {"load participants",
         Own<Ecs::Game::Save::ILoadHandler>(game),
         {"OfferSave", "StatisticsSave", "InventorySave", "QuestSave", "SpawnerSave", "StructuresSave", "PlayerSave",
          "SettignsSave", "OtherStateSave", "CharacterSave", "PremiumBuffProcessorSave"}},
        {"spawner post-steps",
         Own<Ecs::Game::ISpawnerPostFactory>(game),
         {"AgentSpawnerPostFactory", "ResourceSpawnerPostFactory"}},
        {"fresh-start participants",
         Own<Ecs::Game::Save::IFreshHandler>(game),
         {"OfferSave", "InventorySave", "QuestSave", "SpawnerSave"}},
        {"scene-state listeners", Own<Ecs::Scenes::IOnSceneStateChangedListener>(game), {"LocalSceneHandler"}},
        {"initialize entry points",
         Own<Platform::Di::IInitializable>(game),
         {"OpenWindowSystem",
          "AuthoredIconsBinding",
          "TopPanelModel",
          "Entity>",
          "GameNotificationsFacade",
          "AbsenceNotificationSystem",
          "LocalSceneStateChangedContainer",
          "GameDependencies",
          "VirtualCameraUpdateHandler",
          "GizmoFeature",
          "AdServiceInitializer",
          "VoxelTerrainBinding",
          "VoxelNavigation",
          "PlayerDependencies",
          "QuestHub",
          "SoundsPool",
          "MusicPool",
          "AdAudioMixerController",
          "PlaySoundFeature",
          "FsmDependencies"}},
        {"start entry points", Own<Platform::Di::IStartable>(game), {"SetFrameRateHandler"}},
        {"tick entry points",
         Own<Platform::Di::ITickable>(game),
         {"TopPanelModel", "CheatsHotkey", "GameExecuteFeatureHandler", "InventoryFullAnalytics", "VoxelNavigation",
          "PlaySoundFeature", "QuendleExecuteFeatureHandler"}},
        {"late-tick entry points", Own<Platform::Di::ILateTickable>(game), {}},
        {"sound generators",
         Own<Ecs::Sounds::ISoundGenerator>(game),
         {"AudioClipSoundGenerator", "RandomAudioClipSoundGenerator", "SequenceAudioClipSoundGenerator"}},
        {"sound modificators",
         Own<Ecs::Sounds::ISoundModificator>(game),
         {"VolumeSoundModificator", "PitchSoundModificator", "DelaySoundModificator", "DistanceSoundModificator"}},
        {"resource-required providers",
         Own<Tolvar::Trade::IPlayerResourceRequiredProvider>(game),
         {"PlayerResourceRequiredProvider", "ForgeResourceRequiredProvider", "BuildResourceRequiredProvider"}},
        {"quest listeners",
         Own<Ecs::Game::IOnQuestChangeStateListener>(game),
         {"ProgressAnalytics", "CurrencyOnQuestStateListener"}},
        {"death listeners", Own<Ecs::Game::IOnDeathListener>(game), {"ProgressAnalytics", "LocationAnalytics"}},
        {"level listeners", Own<Ecs::Game::IPlayerLevelListener>(game), {"ProgressAnalytics"}},
        {"language listeners",
         Own<Tolvar::Localization::IOnLanguageChangedListener>(game),
         {"LocalizationDataProvider", "GameLocalizationFeature", "OnLanguageChangedFeature"}},
    };
    for (const Row& row : rows) EXPECT_EQ(row.Actual, row.Expected) << row.List;
}

TEST_F(ScopeOrderTest, SplashScopeInitializesTheWindowThenTheSceneEntitiesAndTicksTheLoader) {
    Platform::Di::Scope& project = app->ProjectScope();
    ASSERT_NE(app->GameScope()->Parent(), nullptr);
    // The game scope sits in its scene's interface scope, which sits in the project scope.
    ASSERT_NE(app->GameScope()->Parent()->Parent(), nullptr);
    EXPECT_EQ(app->GameScope()->Parent()->Parent(), &project);
    Platform::Di::Scope* splash = app->SplashScope();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(Own<Platform::Di::IInitializable>(*splash),
              (Names{"SplashScreenWindow", "ScenesInitializeSystem", "GlobalSceneStateChangedSystem"}));
    EXPECT_EQ(Own<Platform::Di::ITickable>(*splash), (Names{"SceneLoaderSystem"}));
    EXPECT_EQ(Own<Ecs::Scenes::IOnSceneStateChangedListener>(*splash), Names{});
    // The advertising wrappers tick in the project scope from the start of the run.
    EXPECT_EQ(Own<Platform::Di::ITickable>(project), (Names{"AdServiceRewarded", "AdServiceInterstitial"}));
    EXPECT_EQ(Own<Platform::Di::IInitializable>(project), (Names{"ProductDatabaseFiller", "AnalyticsServiceWrapper"}));
}

// The offer windows are known by name; the shop's purchase and the premium provider find their services.
TEST_F(ScopeOrderTest, TheOfferWindowsAreKnownByNameAndTheShopPurchaseResolves) {
    for (const char* name : {"NoAds", "NotEnoughResources", "AdvertiseOffer", "BundleOffer", "PremiumOffer"})
        EXPECT_TRUE(Tolvar::Quendle::WindowTypes::Find(name).has_value()) << name;
    Platform::Di::Scope& game = *app->GameScope();
    EXPECT_NE(game.Resolve<Ecs::Game::IShopPurchaseHandler>(), nullptr);
    EXPECT_NE(game.Resolve<Ui::PremiumProvider>(), nullptr);
}

TEST_F(ScopeOrderTest, EndingTheGameScopeClearsItsStaticAccessPoints) {
    ASSERT_NE(Ecs::Game::GameContext::Static, nullptr);
    ASSERT_NE(Ecs::Game::GameDependencies::Time, nullptr);
    ASSERT_NE(Ecs::Game::GameDependencies::QuestHub, nullptr);
    app.reset();
    EXPECT_EQ(Ecs::Game::GameContext::Static, nullptr);
    EXPECT_EQ(Ecs::Game::GameDependencies::Time, nullptr);
    EXPECT_EQ(Ecs::Game::GameDependencies::QuestHub, nullptr);
}

struct Words : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> List{"None", "Wood", "Stone"};
    const std::vector<std::string>& IdParts() const override { return List; }
};

TEST(IdFactoriesTest, StartFromTheDatabaseWordsAndAreTheOnlyOnesWhileTheyLive) {
    Words words;
    {
        auto factories = ProjectInstaller::CreateIdFactories(words);
        EXPECT_EQ(Tolvar::Identifier::ItemId::Create("Stone").ToString(), "Stone");
        EXPECT_ANY_THROW(ProjectInstaller::CreateIdFactories(words));
    }
    auto again = ProjectInstaller::CreateIdFactories(words);
    EXPECT_NE(again, nullptr);
}

}  // namespace
