// One game scope's lifetime: the game scene reloads in one process, the first scope ends with a wait
// and an advertisement's callback still pending, and neither reaches into it afterwards; the second
// scope starts from tables the size of the first's. Meant for the sanitizers as much as for its checks.
#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "app/scenes/SceneComponents.hpp"
#include "app/scenes/ScenesDatabase.hpp"
#include "fsm/FsmResources.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/world/GameResources.hpp"
#include "main/Application.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/di/Scope.hpp"
#include "platform/services/AdService.hpp"
#include "support/TempFolder.hpp"
#include "trade/AdServiceAdvertise.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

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
    return {GameResources::ArchBehaviours.Count(),      GameResources::Transforms.Count(),
            GameResources::Containers.Count(),          GameResources::BlockAnimations.Count(),
            GameResources::NavMeshObstacles.Count(),    GameResources::AnimationEvents.Count(),
            Ecs::Fsm::FsmResources::Brains().size(),    SpawnerFeature::Spawners().Size(),
            Tolvar::Quendle::WindowTypes::All().size(), Ecs::Quendle::QuendleContext::Static()->Size()};
}

std::ostream& operator<<(std::ostream& out, const Tables& t) {
    return out << "behaviours " << t.ArchBehaviours << ", transforms " << t.Transforms << ", containers "
               << t.Containers << ", block animations " << t.BlockAnimations << ", obstacles " << t.Obstacles
               << ", animation events " << t.AnimationEvents << ", brains " << t.Brains << ", spawners " << t.Spawners
               << ", window names " << t.WindowNames << ", interface entities " << t.InterfaceEntities;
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
    // Until the game scene of the scope after `previous` has started and played `frames` frames.
    void Play(Platform::Di::Scope* previous, int frames) {
        for (int i = 0; i < 2000 && !(app->GameInitialized() && app->GameScope() != previous); ++i) app->RunFrame();
        ASSERT_TRUE(app->GameInitialized());
        for (int i = 0; i < frames; ++i) app->RunFrame();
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

TEST_F(GameScopeLifetime, ASecondGameScopeFindsNothingOfTheFirstAndItsPendingWorkNeverRuns) {
    // Measured as each scope's game scene has started: what spawns later follows the walkable area's
    // build on the workers, so its timing is the machine's.
    Play(nullptr, 0);
    const Tables first = Measure();
    for (int i = 0; i < 120; ++i) app->RunFrame();
    Platform::Di::Scope* firstScope = app->GameScope();
    ASSERT_NE(GameDependencies::Lifetime, nullptr);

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

    ReloadTheGameScene();
    Play(firstScope, 0);
    ASSERT_NE(app->GameScope(), firstScope);
    const Tables second = Measure();
    EXPECT_EQ(first, second) << "first: " << first << "\nsecond: " << second;
    EXPECT_EQ(GameDependencies::QuestHub, app->GameScope()->Resolve<QuestHub>());
    // Past the advertisement's end and the wait's.
    for (int i = 0; i < 600; ++i) app->RunFrame();
    EXPECT_FALSE(resumed) << "the wait ended with its scope";
    EXPECT_FALSE(answered) << "the advertisement's answer found no scope to answer";
}

}  // namespace
