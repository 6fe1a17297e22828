// One game scope's lifetime: the game scene reloads in one process, the first scope ends with a wait
// and an advertisement's callback still pending, and neither reaches into it afterwards; the second
// scope starts from tables the size of the first's. Meant for the sanitizers as much as for its checks.

#include <sstream>

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "app/game/GameState.hpp"
#include "app/game/UiButtons.hpp"
#include "app/scenes/SceneComponents.hpp"
#include "app/scenes/ScenesDatabase.hpp"
#include "combat/CombatContext.hpp"
#include "combat/PositionForEnemyFeature.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmResources.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/quests/QuestValues.hpp"
#include "game/quests/Tutorial.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "main/Application.hpp"
#include "main/SceneInstallers.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/di/Scope.hpp"
#include "platform/services/AdService.hpp"
#include "support/TempFolder.hpp"
#include "trade/AdServiceAdvertise.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/QuestInfoPanel.hpp"

namespace {

using namespace Tolvar::Composition;
using namespace Ecs::Game;

// What one game scope filled in the process-wide tables once it has played a while.
struct Tables {
    int ArchBehaviours, Transforms, Containers, BlockAnimations, Obstacles, AnimationEvents;
    std::size_t Brains, Spawners, WindowNames, InterfaceEntities;
    friend bool operator==(const Tables&, const Tables&) = default;
};

Tables Measure() {
    return {GameResources::ArchBehaviours().Count(),    GameResources::Transforms().Count(),
            GameResources::Containers().Count(),        GameResources::BlockAnimations().Count(),
            GameResources::NavMeshObstacles().Count(),  GameResources::AnimationEvents().Count(),
            Ecs::Fsm::FsmResources::Brains().size(),    SpawnerFeature::Spawners().Size(),
            Tolvar::Quendle::WindowTypes::All().size(), Ecs::Quendle::QuendleContext::Static()->Size()};
}

std::ostream& operator<<(std::ostream& out, const Tables& t) {
    return out << "behaviours " << t.ArchBehaviours << ", transforms " << t.Transforms << ", containers "
               << t.Containers << ", block animations " << t.BlockAnimations << ", obstacles " << t.Obstacles
               << ", animation events " << t.AnimationEvents << ", brains " << t.Brains << ", spawners " << t.Spawners
               << ", window names " << t.WindowNames << ", interface entities " << t.InterfaceEntities;
}

// Every table and field of the running game scope's state that its static names reach, as sizes and
// values (entries of scene objects as counts: their addresses differ between scopes).
struct StateSnapshot {
    std::vector<int> HandleTables;
    std::vector<std::size_t> Sizes;
    std::vector<bool> Present;
    std::vector<std::string> QuestLines;
    std::vector<std::string> Blocked;
    int Visible = 0;
    bool TooMuchToHandle = false, TooMuchToHandleDispose = false, LinesChanged = false;
    friend bool operator==(const StateSnapshot&, const StateSnapshot&) = default;
};

StateSnapshot Snapshot() {
    using Ecs::Combat::CombatResources;
    using Ecs::Fsm::FsmResources;
    StateSnapshot s;
    s.HandleTables = {GameResources::ArchBehaviours().Count(),     GameResources::BlockAnimations().Count(),
                      GameResources::Transforms().Count(),         GameResources::Animators().Count(),
                      GameResources::Components().Count(),         GameResources::NavMeshObstacles().Count(),
                      GameResources::AnimationEvents().Count(),    GameResources::Containers().Count(),
                      GameResources::AnimationCurves().Count(),    GameResources::RecipeTimestamps().Count(),
                      CombatResources::Behaviours().Count(),       CombatResources::BboxColliders().Count(),
                      FsmResources::StateBlueprints().Count(),     FsmResources::Blackboards().Count(),
                      FsmResources::VariablesToRemember().Count(), FsmResources::TransitionTriggers().Count(),
                      FsmResources::Transitions().Count(),         FsmResources::TransitionsWithTrigger().Count()};
    s.Sizes = std::vector<std::size_t>{GameResources::EnemiesCache().List.size(),
               GameResources::ResourcesCache().List.size(),
               GameResources::BaseContainer() ? GameResources::BaseContainer()->Cells.size() : 0,
               CombatResources::Projectiles().size(),
               CombatResources::Targets().size(),
               PositionForEnemyFeature::Offsets().size(),
               PositionForEnemyFeature::Positions().size(),
               FsmResources::Brains().size(),
               DebugFsmBehaviour::Collisions().size(),
               DebugFsmBehaviour::References().size()};
    s.Present = {GameResources::CameraInstance().Get() != nullptr,
                 GameResources::VirtualCamera().Get() != nullptr,
                 GameResources::Camera().Get() != nullptr,
                 GameContext::Static() != nullptr,
                 GameDependencies::QuestHub() != nullptr,
                 GameDependencies::Database() != nullptr,
                 GameDependencies::Characteristics() != nullptr,
                 GameDependencies::CharacterAnimation() != nullptr,
                 GameDependencies::Icons() != nullptr,
                 GameDependencies::Mining() != nullptr,
                 GameDependencies::Localization() != nullptr,
                 GameDependencies::Time() != nullptr,
                 GameDependencies::GameConstants() != nullptr,
                 GameDependencies::Lifetime() != nullptr,
                 Ecs::Combat::CombatContext::Static() != nullptr,
                 Ecs::Combat::CombatDependencies::Characteristics() != nullptr,
                 Ecs::Combat::CombatDependencies::Database() != nullptr,
                 Ecs::Combat::CombatDependencies::Time() != nullptr,
                 Ecs::Fsm::FsmContext::Static() != nullptr,
                 Ecs::Fsm::FsmDependencies::Statistics() != nullptr,
                 Ecs::Fsm::FsmDependencies::StackManipulator() != nullptr,
                 Ecs::Fsm::FsmDependencies::Analytics() != nullptr,
                 Ecs::Fsm::FsmDependencies::Time() != nullptr,
                 Ecs::Fsm::FsmDependencies::Database() != nullptr,
                 Ecs::Fsm::FsmDependencies::Characteristics() != nullptr,
                 DebugFsmBehaviour::Reference() != Ecs::EntityReference::Null};
    for (const QuestInfoEntry& e : QuestInfoEntry::Entries())
        s.QuestLines.push_back(e.Parent.ToString() + "/" + std::to_string(e.Id) + " " +
                               Tolvar::Localization::LocalizationIds::ToString(e.Label) + " " + std::to_string(e.Value) +
                               "/" + std::to_string(e.Demand) + (e.Complete ? " done" : ""));
    for (const StructureId& id : TutorialVariables::BlockedStructures()) s.Blocked.push_back(id.ToString());
    s.Visible = static_cast<int>(Tolvar::UiButtons::Visible());
    s.TooMuchToHandle = Tolvar::UiButtons::TooMuchToHandle();
    s.TooMuchToHandleDispose = Tolvar::UiButtons::TooMuchToHandleDispose();
    s.LinesChanged = QuestInfoEntry::Changed();
    return s;
}

template <class T>
std::string Join(const std::vector<T>& values) {
    std::string out;
    for (const T& v : values) {
        std::ostringstream one;
        one << v;
        out += (out.empty() ? "" : ",") + one.str();
    }
    return out;
}

std::ostream& operator<<(std::ostream& out, const StateSnapshot& s) {
    return out << "tables [" << Join(s.HandleTables) << "] sizes [" << Join(s.Sizes) << "] present [" << Join(s.Present)
               << "] quest lines [" << Join(s.QuestLines) << "] blocked [" << Join(s.Blocked) << "] visible "
               << s.Visible << ", too much " << s.TooMuchToHandle << s.TooMuchToHandleDispose << ", lines changed "
               << s.LinesChanged;
}

// The quest lines the HUD's quest panel shows, as text, after the quest graphs have run a while.
std::vector<std::string> HudQuestLines(Platform::Di::Scope& game) {
    std::vector<std::string> lines;
    for (const std::vector<char>& line : *game.Resolve<Ui::HudWindow::QuestInfoPresenter>()->QuestLabel.Value())
        lines.emplace_back(line.begin(), line.end());
    return lines;
}

// Waits long after the scope's end, then reads the quest hub it was given.
Platform::Task<> ReadLater(QuestHub* hub, bool& resumed) {
    co_await Platform::Frames(600);
    resumed = true;
    (void)hub->Active.size();
}

class GameScopeLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        app->Start({});
    }
    // Until a game scene has started.
    void Play() {
        for (int i = 0; i < 2000 && !app->GameInitialized(); ++i) app->RunFrame();
        ASSERT_TRUE(app->GameInitialized());
    }
    // Until the running game scope has ended (the new one may come at the same address).
    void Unload() {
        for (int i = 0; i < 2000 && app->GameScope() != nullptr; ++i) app->RunFrame();
        ASSERT_EQ(app->GameScope(), nullptr);
    }
    void ReloadTheGameScene() {
        Ecs::World& scenes = app->ProjectScope().Resolve<Ecs::Scenes::SceneContext>()->World;
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Scenes::SceneEntry>();
        scenes.ForEach<Ecs::Scenes::SceneEntry>(query, [&](Ecs::Entity e, Ecs::Scenes::SceneEntry& entry) {
            if (entry.Scene.ToString() == "Game") scenes.Add<Ecs::Scenes::MarkToLoad>(e);
        });
    }

    TempFolder dataDir;
    std::unique_ptr<Application> app;
};

// The live scopes the run reads every frame: the earliest of a kind answers, an ended one is gone at
// once, and a new one never takes an ended one's id, so a cache of the old one is known stale.
TEST(LiveSceneScopes, TheEarliestLiveScopeOfAKindAnswersUntilItsTokenEnds) {
    const std::unique_ptr<Platform::Di::Scope> first = Platform::Di::ContainerBuilder().Build();
    const std::unique_ptr<Platform::Di::Scope> second = Platform::Di::ContainerBuilder().Build();
    const std::unique_ptr<Platform::Di::Scope> splash = Platform::Di::ContainerBuilder().Build();
    Platform::Subscription kept;
    {
        LiveSceneScopes live;
        EXPECT_EQ(live.First(SceneScopeKind::Game), nullptr);
        Platform::Subscription one = live.Add(SceneScopeKind::Game, *first);
        Platform::Subscription other = live.Add(SceneScopeKind::Splash, *splash);
        const std::uint64_t firstId = live.First(SceneScopeKind::Game)->Id;
        EXPECT_EQ(live.First(SceneScopeKind::Game)->Scope, first.get());
        Platform::Subscription two = live.Add(SceneScopeKind::Game, *second);
        EXPECT_EQ(live.First(SceneScopeKind::Game)->Scope, first.get()) << "the earlier one answers";
        one.Reset();
        ASSERT_NE(live.First(SceneScopeKind::Game), nullptr);
        EXPECT_EQ(live.First(SceneScopeKind::Game)->Scope, second.get());
        two.Reset();
        EXPECT_EQ(live.First(SceneScopeKind::Game), nullptr);
        EXPECT_EQ(live.First(SceneScopeKind::Splash)->Scope, splash.get()) << "another kind stays";
        // The same scope added again is a new entry.
        Platform::Subscription again = live.Add(SceneScopeKind::Game, *first);
        EXPECT_NE(live.First(SceneScopeKind::Game)->Id, firstId);
        kept = std::move(again);
    }
    kept.Reset();  // a token that outlives the list does nothing
    EXPECT_FALSE(kept.Active());
}

TEST_F(GameScopeLifetime, ASecondGameScopeFindsNothingOfTheFirstAndItsPendingWorkNeverRuns) {
    // Measured as each scope's game scene has started: what spawns later follows the walkable area's
    // build on the workers, so its timing is the machine's.
    Play();
    const Tables first = Measure();
    for (int i = 0; i < 120; ++i) app->RunFrame();
    Platform::Di::Scope* firstScope = app->GameScope();
    const std::vector<std::string> firstLines = HudQuestLines(*firstScope);
    const std::size_t firstEntries = QuestInfoEntry::Entries().size();
    ASSERT_FALSE(firstLines.empty()) << "the village starts with a quest on the HUD";
    ASSERT_NE(GameDependencies::Lifetime(), nullptr);

    // A wait started on behalf of the scope, and a rewarded advertisement whose answer comes later.
    bool resumed = false;
    GameScope::Run(ReadLater(firstScope->Resolve<QuestHub>().get(), resumed));
    Platform::Di::Scope& project = app->ProjectScope();
    const auto settings = project.Resolve<Tolvar::Advertising::AdService::AdServiceSettings>();
    app->Ads().SetReady(Platform::Services::AdKind::Rewarded, settings->RewardKey, true);
    bool answered = false;
    QuestHub* hub = firstScope->Resolve<QuestHub>().get();
    project.Resolve<Tolvar::Advertising::IAds>()->ShowRewarded(
        GameScope::Guard([hub, &answered](Tolvar::Advertising::EShowResult) {
            answered = true;
            (void)hub->Active.size();
        }));
    EXPECT_FALSE(answered) << "the answer comes at a later frame";
    // The simulated show starts, and its placeholder window with it, while the first scope runs; the
    // answer is still to come.
    for (int i = 0; i < 5; ++i) app->RunFrame();
    EXPECT_FALSE(answered) << "the show lasts longer";

    ReloadTheGameScene();
    Unload();
    EXPECT_FALSE(app->GameStartStopped());
    EXPECT_FALSE(app->GameInitialized()) << "nothing of the ended scope is read";
    Play();
    EXPECT_NE(app->GameScope(), nullptr);
    EXPECT_FALSE(app->GameStartStopped());
    const Tables second = Measure();
    // The simulated show outlasts the first scope, and the second scope's interface reflects it (its
    // placeholder's view comes up); every other table starts as the first scope's did.
    Tables withoutInterface = second;
    withoutInterface.InterfaceEntities = first.InterfaceEntities;
    EXPECT_EQ(first, withoutInterface) << "first: " << first << "\nsecond: " << second;
    EXPECT_GE(second.InterfaceEntities, first.InterfaceEntities);
    EXPECT_EQ(GameDependencies::QuestHub(), app->GameScope()->Resolve<QuestHub>());
    // The quest graphs of the new scope rebuild the same lines, and the HUD shows them again.
    for (int i = 0; i < 120; ++i) app->RunFrame();
    EXPECT_EQ(QuestInfoEntry::Entries().size(), firstEntries);
    EXPECT_EQ(HudQuestLines(*app->GameScope()), firstLines);
    // Past the advertisement's end and the wait's.
    for (int i = 0; i < 600; ++i) app->RunFrame();
    EXPECT_FALSE(resumed) << "the wait ended with its scope";
    EXPECT_FALSE(answered) << "the advertisement's answer found no scope to answer";
}

// The first game scope of the process starts from a fresh process's state; the second, started after
// the first played the shipped village a while, must start from the same: compared at the same point
// of its start, every table and field is the first's, and the first left nothing in the state around it.
TEST_F(GameScopeLifetime, TheSecondGameScopeStartsWithTheStateOfAFreshProcess) {
    Ecs::Game::GameState& outside = Ecs::Game::GameState::Current();
    const std::size_t outsideParts = outside.PartCount();
    Play();
    ASSERT_NE(&Ecs::Game::GameState::Current(), &outside) << "the game scope plays in a state of its own";
    const StateSnapshot fresh = Snapshot();
    for (int i = 0; i < 300; ++i) app->RunFrame();
    const StateSnapshot played = Snapshot();
    EXPECT_NE(played, fresh) << "the first scope's play fills its state";

    ReloadTheGameScene();
    Unload();
    EXPECT_EQ(&Ecs::Game::GameState::Current(), &outside);
    EXPECT_EQ(outside.PartCount(), outsideParts) << "the ended scope kept nothing in the state around it";
    Play();
    const StateSnapshot second = Snapshot();
    EXPECT_EQ(second, fresh) << "fresh: " << fresh << "\nsecond: " << second;
}

}  // namespace
