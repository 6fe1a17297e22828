// What each scope of the running game registers, list by list, in run order, as the composition's
// tables give them: the game scope's entry points, per-frame and subscribe-once features, scene-load
// handlers, scene-initialized hooks, context and scene-state listeners, save, load and fresh-start
// participants, the listener lists of every subsystem and the window names; then the project and
// splash scopes. An entry a later piece of work builds is marked pending by name: it must be absent
// until that work lands and removes the mark.
#include <map>
#include <regex>
#include <typeinfo>

#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "app/ecs/IContextSubscribeFeature.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/GameContracts.hpp"
#include "app/game/GameSceneLifecycle.hpp"
#include "app/game/UiButtons.hpp"
#include "audio/SoundGeneration.hpp"
#include "combat/DamageContracts.hpp"
#include "debug/cheats/CheatBuilders.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "foundation/localization/LanguageGroups.hpp"
#include "fsm/AgentBrains.hpp"
#include "fsm/FsmFactory.hpp"
#include "game/player/CharacterPresentation.hpp"
#include "game/player/LevelUp.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/QuestListeners.hpp"
#include "main/Application.hpp"
#include "main/Installers.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/di/TypeName.hpp"
#include "support/TempFolder.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/PremiumProvider.hpp"
#include "trade/Products.hpp"
#include "trade/PurchaseSignals.hpp"
#include "trade/ShopPurchaseHandler.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/ViewLoader.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/widgets/QuendleFeatures.hpp"
#include "ui/hud/StructureButtons.hpp"
#include "ui/offers/ResourceRequiredProviders.hpp"
#include "ui/offers/ShopWindow.hpp"
#include "ui/windows/UpgradeStructure.hpp"

namespace {

using namespace Tolvar::Composition;
using Names = std::vector<std::string>;

// "StartWindow<HudWindow>" for "Ecs::Quendle::StartWindow<Ui::HudWindow::HudWindow, World*, Entity>".
std::string ShortName(const std::string& full) {
    // Removes every "word::" qualifier, also inside template arguments, so the example first
    // becomes "StartWindow<HudWindow, World*, Entity>".
    std::string name = std::regex_replace(full, std::regex(R"((\w+|\(anonymous namespace\))::)"), "");
    // Cuts at the first comma and closes the bracket again, which leaves only the first template
    // argument. A name without a comma passes through unchanged.
    if (const auto comma = name.find(','); comma != std::string::npos) name = name.substr(0, comma) + ">";
    return name;
}

template <class T>
std::string NameOf(const T& object) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so an object held
    // through an interface is named by the class that implements it.
    return ShortName(Platform::Di::DemangledName(std::type_index(typeid(object))));
}

// The scope's own members of the list of I, in run order (its ancestors' members come first).
template <class I>
Names Own(Platform::Di::Scope& scope) {
    // ResolveAll also returns what the ancestors registered, placed ahead of this scope's own
    // members.
    std::vector<std::shared_ptr<I>> all = scope.ResolveAll<I>();
    // The parent's own ResolveAll already includes its ancestors, so one call counts everything
    // inherited. With 1 member in the parent and 2 in the full list, the loop below starts at
    // index 1 and names just the second. A scope without a parent skips nothing.
    const std::size_t inherited = scope.Parent() ? scope.Parent()->ResolveAll<I>().size() : 0;
    Names names;
    for (std::size_t i = inherited; i < all.size(); ++i) names.push_back(NameOf(*all[i]));
    return names;
}

// One entry of a list as the tables name it; `Type` is the class that implements it here when that
// differs from the table's name (the subsystem's layering puts it elsewhere). An extra entry is one the
// tables do not list, in the place it runs, with the reason it is there.
struct Entry {
    // The name as the tables give it. It is also what gets compared, unless Type is set.
    std::string Name;
    // True turns the check round: the class must be missing from the list.
    bool Pending = false;
    std::string Type = {};
    // Filled for extra entries only. ExpectRow does not read it, but the window-name test counts
    // the entries where it is empty to find those the tables list.
    std::string Why = {};
    // The class name looked for in the scope's list: "PremiumBuffProcessorSave" for the entry made
    // with Via below, and the plain Name for the others.
    std::string Implemented() const { return Type.empty() ? Name : Type; }
};
[[maybe_unused]] Entry Pending(std::string name) { return {std::move(name), true}; }
Entry Via(std::string name, std::string type) { return {std::move(name), false, std::move(type)}; }
// The empty third field leaves Type unset, so an extra entry is compared by its Name, at the place
// where it stands in the list.
Entry Extra(std::string name, std::string why) { return {std::move(name), false, {}, std::move(why)}; }

// One list to check. Actual is resolved while the row is being built, so a test that fills an
// array of rows has resolved all of its lists before the first comparison runs.
struct Row {
    const char* List;
    Names Actual;
    std::vector<Entry> Expected;
};

// Splits the expected entries in two: pending ones must be absent, and the rest must equal the
// scope's list exactly. It works on a copy of Actual because pending names that do turn up are
// taken out of it.
void ExpectRow(const Row& row) {
    Names actual = row.Actual;
    Names built;
    for (const Entry& entry : row.Expected) {
        if (!entry.Pending) {
            // Kept in table order, since the final comparison is by position.
            built.push_back(entry.Implemented());
            continue;
        }
        // Not fatal, so the remaining entries and rows are still checked and one run shows every
        // difference.
        EXPECT_EQ(std::count(actual.begin(), actual.end(), entry.Implemented()), 0)
            << row.List << ": " << entry.Name << " is built now; remove its pending mark";
        // Removes the name after reporting it, so that a pending class which now exists gives one
        // clear message and does not also break the comparison of the whole list.
        std::erase(actual, entry.Implemented());
    }
    // Vector equality is strict: a missing entry, an unexpected one, a duplicate or two entries
    // swapped all fail the row.
    EXPECT_EQ(actual, built) << row.List;
}

// Starts a whole application for each test and runs it until the game is initialized, so the lists
// are read from live scopes and not from the tables' source.
class ScopeOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data folder is a temporary one, so saved files from earlier runs cannot change what
        // the game starts with.
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start({});
        // Frames are run by hand because the game scope comes up over several of them. The loop
        // stops as soon as the game is initialized; the limit of 120 turns a start that never
        // finishes into a failure instead of a hang.
        for (int i = 0; i < 120 && !app->GameInitialized(); ++i) app->RunFrame();
        // The tests dereference GameScope() without a check of their own. A fatal failure in SetUp
        // keeps the test body from running, so this line covers them.
        ASSERT_NE(app->GameScope(), nullptr);
        ASSERT_TRUE(app->GameInitialized());
    }
    // Declared before app on purpose: members are destroyed in reverse order, so the folder
    // outlives the application that was given its path.
    TempFolder dataDir;
    std::unique_ptr<Application> app;
};

// Each interface has its own list, so one class may stand in several: TopPanelModel,
// VoxelNavigation and PlaySoundFeature are both initialized and ticked, and TutorialArrowOverlay
// is initialized and late-ticked. Adding an interface to a class means adding it to every list it
// joins.
TEST_F(ScopeOrderTest, GameScopeEntryPointsRunInTheirOrder) {
    Platform::Di::Scope& game = *app->GameScope();
    const Row rows[] = {
        {"initialize entry points",
         Own<Platform::Di::IInitializable>(game),
         {{"OpenWindowSystem"},
          {"TopPanelModel"},
          {"StartWindow<HudWindow>"},
          {"TutorialArrowOverlay"},
          Extra("SimulatedAdvertisementPlaceholder",
                "stands in for the advertising network's own screen while the service only pretends"),
          {"GameNotificationsFacade"},
          {"AbsenceNotificationSystem"},
          {"LocalSceneStateChangedContainer"},
          {"GameDependencies"},
          {"VirtualCameraUpdateHandler"},
          {"GizmoFeature"},
          {"AdServiceInitializer"},
          Extra("VoxelTerrainBinding", "the voxel world as the physics ground: engine work the tables leave out"),
          Extra("VoxelNavigation", "the walkable area built as chunks stream in: engine work as well"),
          {"SoundsPool"},
          {"MusicPool"},
          {"AdAudioMixerController"},
          {"PlaySoundFeature"},
          {"FsmDependencies"}}},
        {"start entry points", Own<Platform::Di::IStartable>(game), {{"SetFrameRateHandler"}}},
        {"tick entry points",
         Own<Platform::Di::ITickable>(game),
         {{"TopPanelModel"},
          Extra("CheatsHotkey", "the desktop's F1 for the cheats, a key no phone has"),
          {"GameExecuteFeatureHandler"},
          {"InventoryFullAnalytics"},
          Extra("VoxelNavigation", "takes the walkable area's finished chunks each frame"),
          {"PlaySoundFeature"},
          {"QuendleExecuteFeatureHandler"}}},
        {"late-tick entry points", Own<Platform::Di::ILateTickable>(game), {{"TutorialArrowOverlay"}}},
    };
    for (const Row& row : rows) ExpectRow(row);
}

// Covers the path from scene load to the running loop. DamageFeature and BangFeature appear both
// as subscribe-once and as per-frame features, while GameExecuteFeatureHandler is a
// scene-initialized hook here and a tick entry point in the test above.
TEST_F(ScopeOrderTest, GameSceneStartAndFeatureLoopRunInTheirOrder) {
    Platform::Di::Scope& game = *app->GameScope();
    const Row rows[] = {
        {"scene-load handlers",
         Own<Ecs::Game::IOnGameSceneLoaded>(game),
         {{"GameSceneHandler"}, {"InitializeGameHandler"}, {"PrewarmPrefabPool"}, {"LoadGameHandler"}}},
        {"scene-initialized hooks",
         Own<Ecs::Game::IOnGameSceneInitialized>(game),
         {{"StructureButtonModel"},
          {"TimeImplementation"},
          {"CreateQuestFeature"},
          {"CreateScriptFeature"},
          {"GameExecuteFeatureHandler"},
          {"PlayMusicOnGameSceneInitialized"},
          {"SaveGameWhenWindowsIsChangedFeature"},
          {"SceneLoadedAnalytics"}}},
        {"subscribe-once features", Own<Ecs::Game::IGameSubscribeFeature>(game), {{"DamageFeature"}, {"BangFeature"}}},
        {"per-frame features",
         Own<Ecs::Game::IGameExecuteFeature>(game),
         {{"ButtonVisibilitySystem"},
          {"UiInputSystem"},
          {"InitializeTriggersSystem"},
          {"GameLocalizationFeature"},
          {"ControlPlayerEntityFeature"},
          {"MoveEntityFeature"},
          {"PlayerStepSoundFeature"},
          {"SpawnerFeature"},
          {"InstanceFactoryFeature"},
          {"PickUpMoveFeature"},
          {"UpgradePlayerFeature"},
          {"PlayerLevelUpModel"},
          {"CreateInventorySystem"},
          {"FsmGameFeature"},
          {"ResourceDisposalPointFeature"},
          {"StructureCoordinateReactive"},
          {"StructurePointReactive"},
          {"RefreshEnemyCacheFeature"},
          {"VisibilityForCatchableEntityFeature"},
          {"VoxelFeature"},
          {"AddStaticResourceToMapCacheFeature"},
          {"RefreshStaticResourcesCacheFeature"},
          {"PositionForEnemyFeature"},
          {"SignalObjectFeature"},
          {"SetHealthForStaticResourcesFeature"},
          {"PlayerHealthRegenerationFeature"},
          {"AgentPassAnimationExecuteEventToStateSystem"},
          {"DamageFeature"},
          {"MineResourceFeature"},
          {"BangFeature"},
          {"CompassFeature"},
          {"SaveFeature"},
          {"PremiumBuffProcessor"},
          {"RuntimeBuffs"}}},
        {"scene-state listeners", Own<Ecs::Scenes::IOnSceneStateChangedListener>(game), {{"LocalSceneHandler"}}},
        {"context listeners of the game world",
         Own<Ecs::IContextSubscribeFeature<Ecs::Game::GameContext>>(game),
         {{"InitializeTriggersSystem"},
          {"GameLocalizationFeature"},
          {"FsmGameFeature"},
          {"StructureCoordinateReactive"},
          {"StructurePointReactive"},
          {"AddStaticResourceToMapCacheFeature"},
          {"SignalObjectFeature"},
          {"SetHealthForStaticResourcesFeature"}}},
    };
    // Every row is checked even after one has failed, and the list name in the message tells which
    // one it was.
    for (const Row& row : rows) ExpectRow(row);
}

TEST_F(ScopeOrderTest, SaveLoadAndFreshStartParticipantsRunInTheirOrder) {
    Platform::Di::Scope& game = *app->GameScope();
    // The potion's save side sits in persistence, above the player's subsystem that owns the potion.
    const std::vector<Entry> records = {{"OfferSave"},
                                        {"StatisticsSave"},
                                        {"InventorySave"},
                                        {"QuestSave"},
                                        {"SpawnerSave"},
                                        {"SpentResourceSave"},
                                        {"StructuresSave"},
                                        {"PlayerSave"},
                                        {"SettignsSave"},
                                        {"DailyRewardSave"},
                                        {"OtherStateSave"},
                                        {"CharacterSave"},
                                        Via("PremiumBuffProcessor", "PremiumBuffProcessorSave")};
    // The pickups in flight land before the bag and the storage are written.
    std::vector<Entry> saved = records;
    // Position 2 is counted from the front of records, so the landing step goes between
    // StatisticsSave and InventorySave. If an entry is added or removed ahead of InventorySave,
    // this offset must move with it, or the step ends up in the wrong place.
    saved.insert(saved.begin() + 2, Entry{"PickUpLandingSave"});
    // Loading has no landing step, so its row uses records unchanged. The fresh-start row is a
    // shorter list, with its members in the same relative order as in records.
    const Row rows[] = {
        {"save participants", Own<Ecs::Game::Save::ISaveHandler>(game), saved},
        {"load participants", Own<Ecs::Game::Save::ILoadHandler>(game), records},
        {"fresh-start participants",
         Own<Ecs::Game::Save::IFreshHandler>(game),
         {{"OfferSave"}, {"InventorySave"}, {"QuestSave"}, {"SpawnerSave"}, {"DailyRewardSave"}}},
    };
    for (const Row& row : rows) ExpectRow(row);
}

// Lists with a single member are pinned as well: a second listener registered by accident fails
// its row just as a missing one does.
TEST_F(ScopeOrderTest, ListenerAndProviderListsRunInTheirOrder) {
    Platform::Di::Scope& game = *app->GameScope();
    const Row rows[] = {
        {"language listeners",
         Own<Tolvar::Localization::IOnLanguageChangedListener>(game),
         {{"LocalizationDataProvider"}, {"GameLocalizationFeature"}, {"OnLanguageChangedFeature"}}},
        {"quest listeners",
         Own<Ecs::Game::IOnQuestChangeStateListener>(game),
         {{"ProgressAnalytics"}, {"CurrencyOnQuestStateListener"}}},
        {"death listeners", Own<Ecs::Game::IOnDeathListener>(game), {{"ProgressAnalytics"}, {"LocationAnalytics"}}},
        {"level listeners", Own<Ecs::Game::IPlayerLevelListener>(game), {{"ProgressAnalytics"}}},
        {"spawner post-steps",
         Own<Ecs::Game::ISpawnerPostFactory>(game),
         {{"AgentSpawnerPostFactory"}, {"ResourceSpawnerPostFactory"}}},
        {"animation-event processors",
         Own<Ecs::Game::IAnimationExecuteEventProcessor>(game),
         {{"PassAnimationEventToFsmTriggersExecuteEventProcessor"}}},
        {"camera-updated listeners",
         Own<Tolvar::Cameras::ICameraUpdatedListener>(game),
         {{"RuntimeCameraUpdateHandler"}}},
        {"user-interface features", Own<Ecs::Quendle::IQuendleExecuteFeature>(game), {{"LocalizationFeature"}}},
        {"structure-button drawers",
         Own<Ui::HudWindow::IStructureButtonDrawer>(game),
         {{"CustomButtonDrawer"}, {"QuestButtonDrawer"}, {"StructureButtonDrawer"}}},
        {"cheats",
         Own<Tolvar::Cheats::ICheat>(game),
         {{"LocalizationCheat"},
          {"ImmortalityCheat"},
          {"DamageCheat"},
          {"ResourceCheat"},
          {"TeleportationCheat"},
          {"SaveCheat"},
          {"WindowTestCheat"}}},
        // The shop's row processors have no interface yet: the shop window brings it with them.
        {"shop row processors",
         Own<Ui::ShopWindow::IShopRowProcessor>(game),
         {{"OfferPremiumShopRowProcessor"},
          {"OfferBundleShopRowProcessor"},
          {"HeaderShopRowProcessor"},
          {"RowShopRowProcessor"}}},
        {"next-level recipe icons",
         Own<Ui::UpgradeStructureWindow::INextLevelRecipeIconsSubProvider>(game),
         {{"UpgradeRecipeIconsSubProvider"}, {"ForgeRecipeIconsSubProvider"}, {"ManufactureRecipeIconsSubProvider"}}},
        {"resource-required providers",
         Own<Tolvar::Trade::IPlayerResourceRequiredProvider>(game),
         {{"PlayerResourceRequiredProvider"}, {"ForgeResourceRequiredProvider"}, {"BuildResourceRequiredProvider"}}},
        {"sound generators",
         Own<Ecs::Sounds::ISoundGenerator>(game),
         {{"AudioClipSoundGenerator"}, {"RandomAudioClipSoundGenerator"}, {"SequenceAudioClipSoundGenerator"}}},
        {"sound modificators",
         Own<Ecs::Sounds::ISoundModificator>(game),
         {{"VolumeSoundModificator"},
          {"PitchSoundModificator"},
          {"DelaySoundModificator"},
          {"DistanceSoundModificator"}}},
        {"state kinds",
         Own<Ecs::Fsm::IFsmState>(game),
         {{"EndQuestState"}, {"IdleState"}, {"EndState"}, {"ActionsState"}}},
    };
    // The rows do not depend on each other, so their order in the array has no effect on the
    // result; only the order inside each row counts.
    for (const Row& row : rows) ExpectRow(row);
}

// The purchase listeners: the project scope's lists, which the purchase path and the shop's handler
// resolve, and the game scope's own addition to the shop's.
TEST_F(ScopeOrderTest, ThePurchaseListenerListsOfTheProjectAndTheGameScope) {
    Platform::Di::Scope& project = app->ProjectScope();
    Platform::Di::Scope& game = *app->GameScope();
    // An empty expected list is a real check: the scope must register nothing of its own for that
    // interface. In the game's row the project's CurrencyBalanceAnalytics does not appear, because
    // Own drops inherited members, although resolving the full list from the game scope returns it
    // too.
    const Row rows[] = {
        {"project purchase-success listeners",
         Own<Tolvar::Trade::IPurchaseSuccessListener>(project),
         {{"CurrencyBalanceAnalytics"}}},
        {"project purchase listeners", Own<Tolvar::Trade::IPurchaseListener>(project), {}},
        {"project product-purchased listeners", Own<Tolvar::Trade::IProductPurchasedListener>(project), {}},
        {"game purchase-success listeners",
         Own<Tolvar::Trade::IPurchaseSuccessListener>(game),
         {Extra("BundleOfferProcessor",
                "the shop's purchase of the running bundle moves the chain on, as the bundle window's does")}},
    };
    for (const Row& row : rows) ExpectRow(row);
}

// Unlike the scope lists, the window names are compared without regard to their order: both sides
// are sorted first.
TEST_F(ScopeOrderTest, TheWindowNamesAreThoseOfTheWindowRegistry) {
    Names registered;
    // Only the name is kept from each registered pair; the window's type plays no part here.
    for (const auto& [name, type] : Tolvar::Quendle::WindowTypes::All()) registered.push_back(name);
    std::sort(registered.begin(), registered.end());
    // Written in the tables' order to be easy to compare with them; a sorted copy is made further
    // down for the check itself.
    const std::vector<Entry> names = {{"Hud"},
                                      {"Profile"},
                                      {"Inventory"},
                                      {"Upgrade"},
                                      {"Manufacture"},
                                      {"Forge"},
                                      {"UpgradeStructure"},
                                      {"NotEnoughResources"},
                                      {"QuestPrompt"},
                                      {"Dialog"},
                                      {"Storage"},
                                      {"Fade"},
                                      {"Camera"},
                                      {"Death"},
                                      {"AdvertiseOffer"},
                                      {"BundleOffer"},
                                      {"Wait"},
                                      {"Shop"},
                                      {"Settings"},
                                      {"Characteristics"},
                                      {"DailyReward"},
                                      {"NoAds"},
                                      {"PremiumOffer"},
                                      Extra("SimulatedAdvertisement",
                                            "covers a simulated advertisement's show, saying none is shown, where "
                                            "a network would show its own screen")};
    // Counts the entries without a reason, which are the ones the tables list: 23 of the 24 here,
    // since SimulatedAdvertisement is an extra.
    const auto listed = std::count_if(names.begin(), names.end(), [](const Entry& e) { return e.Why.empty(); });
    // Compares sizes only; the names themselves are checked by ExpectRow against the registry. The
    // cast is there because count_if returns a signed number and size() an unsigned one.
    ASSERT_EQ(static_cast<std::size_t>(listed), Ui::UiInstaller::WindowNames().size());
    std::vector<Entry> sorted = names;
    // Compares with the same string order as the sort of the registered names. With any other
    // order the two lists could hold the same names and still differ by position.
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
    // The row is built in place and goes through ExpectRow, so a pending window would be handled
    // here as in the scope lists.
    ExpectRow({"window names", registered, sorted});
}

// Every panel of the running game loads its view from the address the game's views ship under.
TEST_F(ScopeOrderTest, EveryPanelLoadsTheViewAtItsAddress) {
    using Panel = Tolvar::Quendle::IPanel<Ecs::Quendle::UiContext>;
    // Keyed by the short class name, so the order in which panels are resolved does not matter.
    // Two panels with the same short name would share one key, and the later would replace the
    // earlier.
    std::map<std::string, std::string> addresses;
    // Uses ResolveAll directly and not Own, so panels registered in an ancestor scope are included
    // too.
    for (const auto& panel : app->GameScope()->ResolveAll<Panel>()) {
        // The address can only be read from a BasicViewLoader. A panel with another kind of loader
        // gives null here, and the fatal check that follows names the panel and ends the test
        // before the pointer is used.
        const auto* loader = dynamic_cast<const Tolvar::Quendle::BasicViewLoader*>(&panel->ViewLoader());
        ASSERT_NE(loader, nullptr) << NameOf(*panel);
        addresses[NameOf(*panel)] = loader->Reference();
    }
    // The complete set, not a sample: a new panel fails the comparison until its address is added
    // here, and so does a panel that no longer resolves.
    const std::map<std::string, std::string> expected = {
        {"AdvertiseOfferPanel", "Window.AdvertiseOffer"},
        {"BundleOfferPanel", "Window.BundleOffer"},
        {"CameraPanel", "Camera"},
        {"CharacteristicsPanel", "Window.Characteristics"},
        {"CheatsPanel", "Cheats"},
        {"ControlsPanel", "Hud.Controls"},
        {"DailyRewardPanel", "Window.DailyReward"},
        {"DamageIndicatorPanel", "Hud.DamageIndicator"},
        {"DeathPanel", "Window.Death"},
        {"DebugItemsPanel", "DebugItems"},
        {"DialogPanel", "Dialog"},
        {"FadePanel", "Fade"},
        {"ForgePanel", "Window.Forge"},
        {"HealthBarsPanel", "Hud.HealthBars"},
        {"HudButtonsPanel", "Hud.HudButtons"},
        {"InventoryPanel", "Window.Inventory"},
        {"LootLabelPanel", "Hud.LootLabel"},
        {"ManufacturePanel", "Window.Manufacture"},
        {"MessagePanel", "Hud.Message"},
        {"NoAdsPanel", "Window.NoAds"},
        {"NotEnoughResourcesOfferPanel", "Window.NotEnoughResources"},
        {"PremiumOfferPanel", "Window.PremiumOffer"},
        {"ProfilePanel", "Window.Profile"},
        {"QuestInfoPanel", "Hud.QuestInfo"},
        {"QuestPromptPanel", "Window.QuestPrompt"},
        {"SettingsPanel", "Window.Settings"},
        {"ShopPanel", "Window.Shop"},
        {"SimulatedAdvertisementPanel", "Window.SimulatedAdvertisement"},
        {"StoragePanel", "Window.Storage"},
        {"StructureButtonPanel", "Hud.StructureButton"},
        {"TopPanel", "Hud.Top"},
        {"UpgradePanel", "Window.Upgrade"},
        {"UpgradeStructurePanel", "Window.UpgradeStructure"},
        {"WaitPanel", "Wait"},
    };
    // Comparing the two maps in one step catches a missing panel, an unknown one and a changed
    // address alike.
    EXPECT_EQ(addresses, expected);
}

// The game scope's services for code the container does not make: all nine, from the running scope.
TEST_F(ScopeOrderTest, GameDependenciesPublishTheRunningScopesServices) {
    using Ecs::Game::GameDependencies;
    // Both sides of each comparison come from this same scope: the static accessor on the left,
    // the container's own answer on the right. They are compared as pointers, so a second instance
    // of the same class would not pass.
    Platform::Di::Scope& game = *app->GameScope();
    EXPECT_EQ(GameDependencies::QuestHub(), game.Resolve<Ecs::Game::QuestHub>());
    EXPECT_EQ(GameDependencies::Database(), game.Resolve<Ecs::Game::IGameDatabase>());
    EXPECT_EQ(GameDependencies::Characteristics(), game.Resolve<Ecs::Game::PlayerCharacteristics>());
    EXPECT_EQ(GameDependencies::CharacterAnimation(), game.Resolve<Ecs::Game::CharacterAnimation>());
    EXPECT_EQ(GameDependencies::Icons(), game.Resolve<Ecs::Game::IconsDatabase>());
    EXPECT_EQ(GameDependencies::Mining(), game.Resolve<Ecs::Game::MiningHelper>());
    EXPECT_EQ(GameDependencies::Localization(), game.Resolve<Tolvar::Localization::ILocalization>());
    EXPECT_EQ(GameDependencies::Time(), game.Resolve<Tolvar::ITime>());
    EXPECT_EQ(GameDependencies::GameConstants(), game.Resolve<Ecs::Game::GameConstants>());
}

TEST_F(ScopeOrderTest, SplashScopeInitializesTheWindowThenTheSceneEntitiesAndTicksTheLoader) {
    Platform::Di::Scope& project = app->ProjectScope();
    // The fatal checks go one level at a time, because each following line calls Parent() on the
    // pointer just tested.
    ASSERT_NE(app->GameScope()->Parent(), nullptr);
    // The game scope sits in its scene's interface scope, which sits in the project scope.
    ASSERT_NE(app->GameScope()->Parent()->Parent(), nullptr);
    // Because of this chain, Own on the game scope leaves out what the interface scope registers
    // as well as what the project scope registers.
    EXPECT_EQ(app->GameScope()->Parent()->Parent(), &project);
    // The splash scope is still alive once the game is initialized, so its lists can be read in
    // the same test.
    Platform::Di::Scope* splash = app->SplashScope();
    ASSERT_NE(splash, nullptr);
    // Compared directly as names and not through ExpectRow, as nothing in these lists is pending
    // or known under a second name.
    EXPECT_EQ(Own<Platform::Di::IInitializable>(*splash),
              (Names{"SplashScreenWindow", "ScenesInitializeSystem", "GlobalSceneStateChangedSystem"}));
    EXPECT_EQ(Own<Platform::Di::ITickable>(*splash), (Names{"SceneLoaderSystem"}));
    // The splash scope must add no scene-state listener of its own; the game scope's list for the
    // same interface has LocalSceneHandler.
    EXPECT_EQ(Own<Ecs::Scenes::IOnSceneStateChangedListener>(*splash), Names{});
    // The advertising wrappers tick in the project scope from the start of the run.
    EXPECT_EQ(Own<Platform::Di::ITickable>(project), (Names{"AdServiceRewarded", "AdServiceInterstitial"}));
    // These two stay out of the splash and game lists checked with Own, because each of those
    // subtracts what it inherits.
    EXPECT_EQ(Own<Platform::Di::IInitializable>(project), (Names{"ProductDatabaseFiller", "AnalyticsServiceWrapper"}));
}

// The offer windows are known by name; the shop's purchase and the premium provider find their services.
TEST_F(ScopeOrderTest, TheOfferWindowsAreKnownByNameAndTheShopPurchaseResolves) {
    // Looks each name up on its own, so a failure names the window that is missing. This goes
    // through Find, whereas the window-name test reads the whole registry through All.
    for (const char* name : {"NoAds", "NotEnoughResources", "AdvertiseOffer", "BundleOffer", "PremiumOffer", "Shop",
                             "DailyReward", "SimulatedAdvertisement"})
        EXPECT_TRUE(Tolvar::Quendle::WindowTypes::Find(name).has_value()) << name;
    Platform::Di::Scope& game = *app->GameScope();
    // Resolving builds on the services these two need, so the check covers their dependencies and
    // not just their registration.
    EXPECT_NE(game.Resolve<Ecs::Game::IShopPurchaseHandler>(), nullptr);
    EXPECT_NE(game.Resolve<Ui::PremiumProvider>(), nullptr);
}

// Static access points can outlast the scope that filled them. The test shows first that they are
// set, then destroys the application and checks that nothing of the old game is left for the next
// one to find.
TEST_F(ScopeOrderTest, EndingTheGameScopeClearsItsStaticAccessPoints) {
    // The checks before the reset are fatal on purpose: if a value were null or empty from the
    // start, finding it so afterwards would prove nothing.
    ASSERT_NE(Ecs::Game::GameContext::Static(), nullptr);
    ASSERT_NE(Ecs::Game::GameDependencies::Time(), nullptr);
    ASSERT_NE(Ecs::Game::GameDependencies::QuestHub(), nullptr);
    // SetUp stops at the first frame in which the game is initialized. These 60 further frames
    // give the quest lines and the HUD buttons time to appear, so there is something to clear.
    for (int i = 0; i < 60; ++i) app->RunFrame();
    ASSERT_FALSE(Ecs::Game::QuestInfoEntry::Entries().empty()) << "the first quest's lines are on the HUD";
    ASSERT_NE(Tolvar::UiButtons::Visible(), Tolvar::EHudButtons::None);
    // Destroys the application inside the test body, so its teardown has finished before the
    // checks below. After this line app is null and must not be used.
    app.reset();
    EXPECT_EQ(Ecs::Game::GameContext::Static(), nullptr);
    EXPECT_EQ(Ecs::Game::GameDependencies::Time(), nullptr);
    EXPECT_EQ(Ecs::Game::GameDependencies::QuestHub(), nullptr);
    EXPECT_EQ(Ecs::Game::GameDependencies::Mining(), nullptr);
    EXPECT_EQ(Ecs::Game::GameDependencies::Icons(), nullptr);
    // Not a service pointer but a shared list and its change flag: both must go back to their
    // starting state, or the next game's HUD would begin with lines of the quest before.
    EXPECT_TRUE(Ecs::Game::QuestInfoEntry::Entries().empty());
    EXPECT_FALSE(Ecs::Game::QuestInfoEntry::Changed());
    // The visible-button state is shared too, and must return to None, the value it was checked to
    // differ from before the reset.
    EXPECT_EQ(Tolvar::UiButtons::Visible(), Tolvar::EHudButtons::None);
}

// A small in-memory word list that takes the place of the game's id database. IdParts returns a
// reference to the member, so the object must outlive whoever keeps that reference.
struct Words : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> List{"None", "Wood", "Stone"};
    const std::vector<std::string>& IdParts() const override { return List; }
};

TEST(IdFactoriesTest, StartFromTheDatabaseWordsAndAreTheOnlyOnesWhileTheyLive) {
    // Declared outside the inner block, so the same words outlive the first factories and serve
    // the second ones too.
    Words words;
    {
        // The returned object must be kept in a variable: its lifetime is what the test is about,
        // and it ends at the close of this block.
        auto factories = ProjectInstaller::CreateIdFactories(words);
        // "Stone" is the third word of the list above. Creating an id from it and turning it back
        // into text must give the same word.
        EXPECT_EQ(Tolvar::Identifier::ItemId::Create("Stone").ToString(), "Stone");
        // While the first factories live, a second set is refused with an exception. The test
        // accepts an exception of any type.
        EXPECT_ANY_THROW(ProjectInstaller::CreateIdFactories(words));
    }
    // The same call that threw inside the block succeeds here, because the first factories were
    // destroyed at its end and gave up their place.
    auto again = ProjectInstaller::CreateIdFactories(words);
    EXPECT_NE(again, nullptr);
}

}  // namespace
