// Gathering in a headless run on the shipped data: the player strikes a rock beside it with the
// starting pickaxe until it is spent, its drops fly into the bag (experience straight into the
// storage), and standing at the village chest delivers the stones into the base storage.
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "combat/DamageContracts.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PickUpMoveFeature.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameRecords.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/core/Random.hpp"
#include "platform/di/Scope.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;
using namespace Ecs::Game;

// A new game, run until its walkable area is built.
bool StartedWithItsWalkableArea(Application& app) {
    app.Start(InputScript::Parse("", "script"));
    for (int i = 0; i < 120 && !app.GameInitialized(); ++i) app.RunFrame();
    if (!app.GameInitialized()) return false;
    for (int i = 0; i < 600 && Platform::Nav::NavMesh::Current()->PendingTiles() > 0; ++i) app.RunFrame();
    return true;
}

TEST(GatheringRun, AStruckRocksStonesFlyIntoTheBagAndAreDeliveredAtTheChest) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start(InputScript::Parse("", "script"));
    for (int i = 0; i < 120 && !app.GameInitialized(); ++i) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    for (int i = 0; i < 240; ++i) app.RunFrame();  // the quarry fills itself

    Platform::Di::Scope& scope = *app.GameScope();
    Ecs::World& game = scope.Resolve<GameContext>()->World;
    auto stacks = scope.Resolve<Tolvar::Hoardwell::IStackManipulator>();
    auto damage = scope.Resolve<IDamageFactory>();
    const Ecs::Entity player = GameExtensions::GetPlayer(game);
    ASSERT_NE(player, Ecs::Entity::Null);

    // A rock made as data beside the player: the instance factory gives it its template and stages.
    const Platform::Vector3 start = game.Get<Position>(player).Vector;
    const Ecs::Entity rock =
        game.Create(Prefab("Resource.Rock"), Position(start + Platform::Vector3{2.0f, 0.0f, 0.0f}), Angle(0.0f));
    const Ecs::EntityReference target = game.Reference(rock);
    for (int i = 0; i < 30 && !game.Has<BlockId>(rock); ++i) app.RunFrame();
    ASSERT_TRUE(game.Has<StaticResource>(rock) && game.Has<BlockId>(rock)) << "the rock's instance is made";

    const ItemId stone = ItemId::Create("Resource", "Stone", "Block");
    const ItemId experience = ItemId::Create("Resource", "Experience");
    InventoryContainer& bag = GameResources::GetContainer(game, player);
    const int experienceBefore = stacks->Count(GameResources::BaseContainer()->View(), experience);
    int strikes = 0;
    for (; strikes < 40 && game.IsAlive(target) && !game.Has<Dead>(rock); ++strikes) {
        damage->Deal(player, rock, EInstrumentType::Pickaxe);
        app.RunFrame();
    }
    ASSERT_TRUE(!game.IsAlive(target) || game.Has<Dead>(rock)) << "a rock is spent by " << strikes << " strikes";
    // The delay, then a flight of PickUpSpeed seconds; the items are stored at the run after arrival.
    Ecs::QueryDescription pickups;
    pickups.WithAll<Bag>();
    std::vector<Ecs::Entity> flying;
    for (int i = 0; i < 60 * 8; ++i) {
        flying.clear();
        game.GetEntities(pickups, flying);
        if (flying.empty()) break;
        app.RunFrame();
    }
    ASSERT_TRUE(flying.empty()) << flying.size() << " pickups never arrived";
    app.RunFrame();
    const int carried = stacks->Count(bag.View(), stone);
    EXPECT_GE(carried, 3) << "two stages of 1-2 and 2-3 stones";
    EXPECT_GT(stacks->Count(GameResources::BaseContainer()->View(), experience), experienceBefore);

    const int stoneBefore = stacks->Count(GameResources::BaseContainer()->View(), stone);
    GameExtensions::TeleportPlayer(game, player, Platform::Vector3{58.0f, 4.0f, 52.0f});  // the village chest
    for (int i = 0; i < 30; ++i) app.RunFrame();
    EXPECT_EQ(stacks->Count(bag.View(), stone), 0);
    EXPECT_EQ(stacks->Count(GameResources::BaseContainer()->View(), stone), stoneBefore + carried);
    auto statistics = scope.Resolve<Tolvar::Statistics::IStatistics>();
    const auto delivered =
        Tolvar::Identifier::StatisticsId::Create(Convert<Tolvar::Identifier::StatisticsId>(stone), "Delivered");
    EXPECT_DOUBLE_EQ(statistics->Get(delivered).Total, carried);

    // A mined resource is counted under its scene id, a number beyond the word list (as is a number
    // a damaged save brings): the report still names every counter.
    statistics->Increment(Tolvar::Identifier::StatisticsIdForms::Create("Start", "Resource", 180), 1);
    nlohmann::json report;
    ASSERT_NO_THROW(report = nlohmann::json::parse(BuildRunReport(app, app.Recorder(), 0)));
    const auto& counters = report["statistics"];
    EXPECT_TRUE(std::any_of(counters.items().begin(), counters.items().end(), [](const auto& counter) {
        return counter.key().starts_with("Start.Resource.#180.");
    })) << counters.dump();
}

// What an oak drops falls from its crown: from whichever side the player stands at the oak, every
// drop comes within reach and flies into the bag.
TEST(GatheringRun, EveryDropOfAnOakReachesThePlayerStandingAtItFromEverySide) {
    Platform::Random::Shared().SetSeed(5);
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    ASSERT_TRUE(StartedWithItsWalkableArea(app));

    Platform::Di::Scope& scope = *app.GameScope();
    Ecs::World& game = scope.Resolve<GameContext>()->World;
    auto mining = scope.Resolve<MiningHelper>();
    const Ecs::Entity player = GameExtensions::GetPlayer(game);
    Platform::Vector3 oak{};
    bool found = false;
    game.ForEach<StaticResource, Position>(Ecs::QueryDescription(), [&](Ecs::Entity e, StaticResource&, Position& at) {
        AArchBehaviour* behaviour = nullptr;
        if (!found && GameResources::TryGetArchBehaviour(game, e, behaviour) && behaviour &&
            behaviour->GetGameObject().GetName().starts_with("Oak"))
            oak = at.Vector, found = true;
    });
    ASSERT_TRUE(found) << "the level has an oak";

    Ecs::QueryDescription pickups;
    pickups.WithAll<Bag>();
    for (const Platform::Vector3 side : {Platform::Vector3{1.6f, 0, 0}, Platform::Vector3{-1.6f, 0, 0},
                                         Platform::Vector3{0, 0, 1.6f}, Platform::Vector3{0, 0, -1.6f}}) {
        for (int i = 0; i < 30; ++i) {
            GameExtensions::TeleportPlayer(game, player, oak + side);
            app.RunFrame();
        }
        const Platform::Vector3 stands = game.Get<Position>(player).Vector;
        ASSERT_LT(Platform::Vector3::Distance(stands, oak), 2.5f) << "the player stands at the oak";
        // As the crown's stage drops them: a little above the top of the trunk.
        for (int i = 0; i < 8; ++i) mining->CreateExperience(1.0, oak + Platform::Vector3{0, 2.5f, 0});
        std::size_t left = 0;
        for (int i = 0; i < 60 * 8; ++i) {
            app.RunFrame();
            if ((left = game.CountEntities(pickups)) == 0) break;
        }
        EXPECT_EQ(left, 0u) << "pickups left lying with the player at " << stands.x << ", " << stands.z;
        EXPECT_LT(Platform::Vector3::Distance(game.Get<Position>(player).Vector, stands), 0.1f) << "nobody walked";
    }
}

// A spent resource of a spawner (an oak of the forest felled, a rock of the quarry mined) leaves its
// remains where it stood, made from their own template and out of the walkable area's way, until the
// spawner brings the resource back; then the remains go.
struct SpentResource {
    const char* Name;
    const char* Prefab;
    const char* Remains;
    EInstrumentType Instrument;
    int CooldownSeconds;  // the spawner's
};

class SpentResourceRun : public ::testing::TestWithParam<SpentResource> {};

TEST_P(SpentResourceRun, LeavesItsRemainsUntilItsSpawnerBringsItBack) {
    const SpentResource& spent = GetParam();
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    ASSERT_TRUE(StartedWithItsWalkableArea(app));

    Platform::Di::Scope& scope = *app.GameScope();
    Ecs::World& game = scope.Resolve<GameContext>()->World;
    auto damage = scope.Resolve<IDamageFactory>();
    const Ecs::Entity player = GameExtensions::GetPlayer(game);
    // The camera on the spawner's ground, so it fills it.
    game.ForEach<Spawner, Position>(Ecs::QueryDescription(), [&](Ecs::Entity, Spawner& spawner, Position& at) {
        for (const SpawnRecord& record : spawner.Entries)
            if (record.Prefab.Id == spent.Prefab) GameExtensions::TeleportPlayer(game, player, at.Vector);
    });
    Ecs::Entity resource = Ecs::Entity::Null;
    for (int i = 0; i < 600 && resource.IsNull(); ++i) {
        app.RunFrame();
        game.ForEach<StaticResource, Prefab>(Ecs::QueryDescription(),
                                             [&](Ecs::Entity e, StaticResource&, Prefab& prefab) {
                                                 if (resource.IsNull() && prefab.Id == spent.Prefab &&
                                                     game.Has<Ecs::EntityReference>(e) && game.Has<BlockId>(e))
                                                     resource = e;
                                             });
    }
    ASSERT_FALSE(resource.IsNull()) << "the spawner made a " << spent.Prefab;
    const Platform::Vector3 stood = game.Get<Position>(resource).Vector;
    const SceneUid uid = game.Get<SceneUid>(resource);
    const Ecs::Entity spawner = game.Get<Ecs::EntityReference>(resource).Entity;
    const Ecs::EntityReference spentResource = game.Reference(resource);
    // The camera looks at the resource, so its spawner can bring it back.
    GameExtensions::TeleportPlayer(game, player, stood + Platform::Vector3{1.6f, 0.0f, 0.0f});
    for (int i = 0; i < 30; ++i) app.RunFrame();

    Ecs::QueryDescription remainsQuery;
    remainsQuery.WithAll<Remains, Prefab, Position>();
    const auto remains = [&] {
        Ecs::Entity found = Ecs::Entity::Null;
        game.ForEach<Remains, Prefab>(remainsQuery, [&](Ecs::Entity e, Remains& of, Prefab& prefab) {
            if (of.Uid == uid && !game.Has<Dead>(e)) {
                EXPECT_EQ(prefab.Id, spent.Remains);
                found = e;
            }
        });
        return found;
    };
    EXPECT_TRUE(remains().IsNull()) << "a standing resource leaves nothing";
    for (int strikes = 0; strikes < 60 && game.IsAlive(spentResource) && !game.Has<Dead>(resource); ++strikes) {
        damage->Deal(player, resource, spent.Instrument);
        app.RunFrame();
    }
    ASSERT_TRUE(!game.IsAlive(spentResource) || game.Has<Dead>(resource)) << "the resource is spent";
    for (int i = 0; i < 600 && game.IsAlive(spentResource); ++i) app.RunFrame();
    ASSERT_FALSE(game.IsAlive(spentResource)) << "the spent resource's object goes";

    for (int i = 0; i < 30; ++i) app.RunFrame();
    const Ecs::Entity left = remains();
    ASSERT_FALSE(left.IsNull()) << "the spent resource leaves " << spent.Remains;
    const Ecs::EntityReference leftReference = game.Reference(left);
    EXPECT_LT(Platform::Vector3::Distance(game.Get<Position>(left).Vector, stood), 0.01f) << "where it stood";
    AArchBehaviour* behaviour = nullptr;
    ASSERT_TRUE(GameResources::TryGetArchBehaviour(game, left, behaviour) && behaviour) << "the remains are drawn";
    EXPECT_TRUE(behaviour->GetGameObject().IsActiveInHierarchy());
    EXPECT_FALSE(game.Has<StaticResource>(left)) << "nothing to strike";

    // The cooldown runs out with the camera on the spawner: the resource is back and its remains gone.
    bool back = false;
    int waited = 0;
    for (; waited < 60 * (spent.CooldownSeconds + 15) && !back; ++waited) {
        if (remains().IsNull()) {
            ADD_FAILURE() << "the remains went before the respawn, " << waited << " frames after";
            break;
        }
        app.RunFrame();
        game.ForEach<StaticResource, SceneUid>(Ecs::QueryDescription(),
                                               [&](Ecs::Entity e, StaticResource&, SceneUid& at) {
                                                   if (at == uid && game.Get<Ecs::EntityReference>(e).Entity == spawner)
                                                       back = true;
                                               });
    }
    ASSERT_TRUE(back) << spent.Prefab << " respawns";
    EXPECT_GT(waited, 60 * (spent.CooldownSeconds - 5)) << "the spawner's cooldown ran before it came back";
    for (int i = 0; i < 5; ++i) app.RunFrame();
    EXPECT_TRUE(remains().IsNull()) << "the remains go when the resource is back";
    EXPECT_FALSE(game.IsAlive(leftReference)) << "its object was given back";
}

INSTANTIATE_TEST_SUITE_P(Gathering, SpentResourceRun,
                         ::testing::Values(SpentResource{"AFelledOakLeavesAStump", "Resource.Oak", "Remains.Stump",
                                                         EInstrumentType::Axe, 60},
                                           SpentResource{"AMinedRockLeavesRubble", "Resource.Rock", "Remains.Rubble",
                                                         EInstrumentType::Pickaxe, 90}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A placed oak (one of the level's own, not a spawner's) felled before the game closes stays felled at
// every later start: it is not there to be chopped again.
namespace {
// The level's first placed oak, or Null.
Ecs::Entity PlacedOak(Ecs::World& game) {
    Ecs::Entity oak = Ecs::Entity::Null;
    game.ForEach<StaticResource, SceneUid>(Ecs::QueryDescription(), [&](Ecs::Entity e, StaticResource&, SceneUid& uid) {
        AArchBehaviour* behaviour = nullptr;
        if (oak == Ecs::Entity::Null && uid._index == 0 && !game.Has<Ecs::EntityReference>(e) &&
            GameResources::TryGetArchBehaviour(game, e, behaviour) && behaviour &&
            behaviour->GetGameObject().GetName().starts_with("Oak"))
            oak = e;
    });
    return oak;
}

// Starts the game in dataDir and hands its world to `play`, then quits (which saves).
template <class Play>
void PlayInFolder(const std::filesystem::path& dataDir, Play play) {
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir, false);
    app.Start(InputScript::Parse("", "script"));
    for (int i = 0; i < 120 && !app.GameInitialized(); ++i) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    play(app, app.GameScope()->Resolve<GameContext>()->World);
    app.Quit();
}
}  // namespace

TEST(GatheringRun, AFelledPlacedOakIsStillFelledAfterEveryRestart) {
    TempFolder dataDir;
    std::int16_t felled = 0;
    PlayInFolder(dataDir.Path, [&](Application& app, Ecs::World& game) {
        const Ecs::Entity oak = PlacedOak(game);
        ASSERT_NE(oak, Ecs::Entity::Null) << "the level places an oak";
        felled = game.Get<SceneUid>(oak)._value;
        // Each stage spent in turn, as strikes would; the last leaves it dead.
        for (int i = 0; i < 20 && !game.Has<Dead>(oak); ++i) {
            game.Set(oak, Alive{false});
            app.RunFrame();
        }
        ASSERT_TRUE(game.Has<Dead>(oak)) << "the oak is felled";
        for (int i = 0; i < 240; ++i) app.RunFrame();  // well past the dead's removal time
        EXPECT_TRUE(game.Has<Dead>(oak)) << "a felled placed oak stays felled within the run";
    });
    for (int start = 0; start < 2; ++start)
        PlayInFolder(dataDir.Path, [&](Application& app, Ecs::World& game) {
            for (int i = 0; i < 60; ++i) app.RunFrame();
            Ecs::Entity oak = Ecs::Entity::Null;
            int placed = 0, standing = 0;
            game.ForEach<StaticResource, SceneUid>(Ecs::QueryDescription(),
                                                   [&](Ecs::Entity e, StaticResource&, SceneUid& uid) {
                                                       if (uid._index != 0 || game.Has<Ecs::EntityReference>(e)) return;
                                                       ++placed;
                                                       if (!game.Has<Dead>(e)) ++standing;
                                                       if (uid._value == felled) oak = e;
                                                   });
            ASSERT_NE(oak, Ecs::Entity::Null) << "start " << start;
            EXPECT_TRUE(game.Has<Dead>(oak)) << "start " << start << ": the felled oak stands again";
            EXPECT_FALSE(game.Get<Alive>(oak).IsYes);
            EXPECT_EQ(standing, placed - 1) << "only the felled resource is spent";
            Ecs::QueryDescription pickups;
            pickups.WithAll<Bag>();
            std::vector<Ecs::Entity> flying;
            game.GetEntities(pickups, flying);
            EXPECT_TRUE(flying.empty()) << "a spent oak drops nothing at the start";
        });
}

// Stones flying to the player when the game closes are in the bag at the next start, not lost.
TEST(GatheringRun, PickupsInFlightWhenTheGameClosesAreInTheBagAfterTheRestart) {
    TempFolder dataDir;
    ItemId stone;
    int expected = 0;
    PlayInFolder(dataDir.Path, [&](Application& app, Ecs::World& game) {
        stone = ItemId::Create("Resource", "Stone", "Block");
        for (int i = 0; i < 240; ++i) app.RunFrame();
        Platform::Di::Scope& scope = *app.GameScope();
        auto stacks = scope.Resolve<Tolvar::Hoardwell::IStackManipulator>();
        auto pickUps = scope.Resolve<PickUpMoveFeature>();
        const Ecs::Entity player = GameExtensions::GetPlayer(game);
        const Ecs::Entity rock =
            game.Create(Prefab("Resource.Rock"),
                        Position(game.Get<Position>(player).Vector + Platform::Vector3{2, 0, 0}), Angle(0.0f));
        for (int i = 0; i < 30 && !game.Has<BlockId>(rock); ++i) app.RunFrame();
        ASSERT_TRUE(game.Has<StaticResource>(rock));
        for (int i = 0; i < 20 && !game.Has<Dead>(rock); ++i) {
            game.Set(rock, Alive{false});
            app.RunFrame();
        }
        for (int i = 0; i < 60 * 4 && pickUps->Flying() == 0; ++i) app.RunFrame();
        ASSERT_GT(pickUps->Flying(), 0) << "the stones take off";
        double flying = 0;
        Ecs::QueryDescription flights;
        flights.WithAll<Bag, PickUpTween>();
        game.ForEach<Bag>(flights, [&](Ecs::Entity, Bag& bag) {
            for (const BagItem& entry : bag.Items())
                if (entry.Id == stone) flying += entry.Quantity;
        });
        ASSERT_GT(flying, 0.0) << "stones are in flight at the save";
        expected = stacks->Count(GameResources::GetContainer(game, player).View(), stone) +
                   stacks->Count(GameResources::BaseContainer()->View(), stone) + static_cast<int>(flying);
    });
    PlayInFolder(dataDir.Path, [&](Application& app, Ecs::World& game) {
        app.RunFrame();
        auto stacks = app.GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        const Ecs::Entity player = GameExtensions::GetPlayer(game);
        EXPECT_EQ(stacks->Count(GameResources::GetContainer(game, player).View(), stone) +
                      stacks->Count(GameResources::BaseContainer()->View(), stone),
                  expected);
    });
}

}  // namespace
