#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/WorkerPool.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Nav {
namespace {

// A floor at y = 0 from (0, 0) to (24, 24), a wall along x = 12 with a gap at z 20..23, and a separate
// island from x = 30 to 34.
struct Village final : Physics::ITerrain {
    std::set<std::tuple<int, int, int>> cells;
    Village() {
        for (int x = 0; x < 24; ++x)
            for (int z = 0; z < 24; ++z) cells.insert({x, 0, z});
        for (int z = 0; z < 20; ++z)
            for (int y = 1; y <= 3; ++y) cells.insert({12, y, z});
        for (int x = 30; x < 35; ++x)
            for (int z = 0; z < 5; ++z) cells.insert({x, 0, z});
    }
    bool IsSolid(int3 c) const override { return cells.count({c.x, c.y, c.z}) != 0; }
};

NavSettings SmallWorld() {
    NavSettings s;
    s.worldMin = {-8, -2, -8};
    s.worldMax = {40, 8, 40};
    return s;
}

// Updates until the workers have handed every tile in (or two seconds have gone).
void Settle(NavMesh& mesh) {
    for (int i = 0; i < 2000 && mesh.PendingTiles() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        mesh.Update();
    }
}

float Length(const NavMeshPath& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.corners.size(); ++i) length += Vector3::Distance(path.corners[i - 1], path.corners[i]);
    return length;
}

class NavMeshTest : public ::testing::Test {
protected:
    NavMeshTest() : mesh(village, SmallWorld()) {
        mesh.RebuildAll();
        mesh.BuildNow();
    }
    Village village;
    NavMesh mesh;
};

TEST_F(NavMeshTest, PathGoesAroundTheWall) {
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // Around the wall's end at z = 20: far longer than the straight 12.
    EXPECT_GT(Length(path), 30.0f);
    bool throughGap = false;
    for (const auto& c : path.corners) throughGap |= c.z > 19.5f;
    EXPECT_TRUE(throughGap);
    EXPECT_NEAR(path.corners.front().y, 1.0f, 0.2f);  // on top of the floor cells
}

TEST_F(NavMeshTest, NoPathToTheIsland) {
    NavMeshPath path;
    mesh.CalculatePath({6.5f, 1, 2.5f}, {32.5f, 1, 2.5f}, path);
    EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);
    if (!path.corners.empty()) {
        EXPECT_LT(path.corners.back().x, 24.0f);
    }
}

TEST_F(NavMeshTest, SamplePositionWithinItsRadiusOnly) {
    NavMeshHit hit;
    ASSERT_TRUE(mesh.SamplePosition({5.5f, 2.5f, 5.5f}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 1.0f, 0.2f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.25f);
    EXPECT_FALSE(mesh.SamplePosition({5.5f, 6.0f, 5.5f}, hit, 2.0f));
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(mesh.SamplePosition({-5.0f, 1.0f, -5.0f}, hit, 2.0f));
}

TEST_F(NavMeshTest, AnEditChangesThePathOnceRebuilt) {
    // Close the gap: the east side can no longer be reached.
    for (int z = 20; z < 24; ++z)
        for (int y = 1; y <= 3; ++y) village.cells.insert({12, y, z});
    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);  // not rebuilt yet
    mesh.Rebuild({12, 1, 20}, {12, 3, 23});
    mesh.BuildNow();
    mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
    EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, AnObstacleBlocksUntilDisabled) {
    NavObstacle gate{{12.5f, 1.5f, 21.5f}, {3.0f, 3.0f, 6.0f}, true};
    const auto id = mesh.AddObstacle(gate);
    mesh.BuildNow();
    NavMeshPath path;
    mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
    EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);
    gate.enabled = false;
    mesh.SetObstacle(id, gate);
    mesh.BuildNow();
    mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshTest, ATrackedObstacleComponentFollowsItsEnabledFlag) {
    SceneManager scenes;
    GameObject& gate = scenes.CreateGameObject("Gate");
    gate.GetTransform().SetPosition({12.5f, 1.5f, 21.5f});
    auto& obstacle = gate.AddComponent<Render::NavMeshObstacle>();
    obstacle.size = {3.0f, 3.0f, 6.0f};
    mesh.Track(obstacle);
    mesh.Update();
    mesh.BuildNow();
    NavMeshPath path;
    mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
    EXPECT_NE(path.status, NavMeshPathStatus::PathComplete);
    obstacle.SetEnabled(false);
    mesh.Update();
    mesh.BuildNow();
    mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    obstacle.SetEnabled(true);
    scenes.Destroy(gate);  // a destroyed obstacle's box goes too
    mesh.Update();
    mesh.BuildNow();
    mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

// Scene and template obstacles are not wired to a mesh: enabling one announces it to the current mesh,
// and a mesh made after that one went takes it over.
TEST(NavMeshObstacles, AnEnabledObstacleIsFollowedByTheCurrentMeshAndOutlivesIt) {
    Village village;
    SceneManager scenes;
    GameObject& gate = scenes.CreateGameObject("Gate");
    gate.GetTransform().SetPosition({12.5f, 1.5f, 21.5f});
    auto& obstacle = gate.AddComponent<Render::NavMeshObstacle>();
    obstacle.size = {3.0f, 3.0f, 6.0f};
    obstacle.SetEnabled(false);
    obstacle.SetEnabled(true);  // enabled twice, followed once
    const auto gapClosed = [](NavMesh& mesh) {
        mesh.Update();
        mesh.BuildNow();
        NavMeshPath path;
        mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
        return path.status != NavMeshPathStatus::PathComplete;
    };
    {
        auto first = std::make_unique<NavMesh>(village, SmallWorld());
        first->RebuildAll();
        ASSERT_EQ(NavMesh::Current(), first.get());
        EXPECT_TRUE(gapClosed(*first));
        EXPECT_TRUE(obstacle.followed);
        EXPECT_TRUE(Render::NavMeshObstacle::Announced().empty());
    }
    EXPECT_FALSE(obstacle.followed);
    NavMesh second(village, SmallWorld());
    second.RebuildAll();
    EXPECT_TRUE(gapClosed(second)) << "the next mesh follows the obstacle too";
    obstacle.SetEnabled(false);
    EXPECT_FALSE(gapClosed(second));
}

TEST_F(NavMeshTest, AgentStopsAtTheWallAndAtTheEdge) {
    SceneManager scenes;
    GameObject& player = scenes.CreateGameObject("Player");
    player.GetTransform().SetPosition({8.5f, 1, 4.5f});
    auto& agent = player.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.IsOnNavMesh());
    agent.velocity = {4, 0, 0};
    for (int i = 0; i < 120; ++i) mesh.Update(1.0f / 60.0f);
    EXPECT_LT(agent.GetNextPosition().x, 12.0f);  // the wall
    EXPECT_GT(agent.GetNextPosition().x, 10.5f);
    agent.velocity = {0, 0, -4};
    for (int i = 0; i < 120; ++i) mesh.Update(1.0f / 60.0f);
    EXPECT_GE(agent.GetNextPosition().z, 0.0f);  // the floor's edge
    EXPECT_NEAR(agent.GetNextPosition().y, 1.0f, 0.2f);
    ASSERT_TRUE(agent.Warp({20.5f, 1, 10.5f}));
    EXPECT_NEAR(agent.GetNextPosition().x, 20.5f, 0.01f);
    EXPECT_FALSE(agent.Warp({100, 1, 100}));
    EXPECT_NEAR(agent.GetNextPosition().x, 20.5f, 0.01f);
}

// A route asked for a goal off the ground ends on the walkable ground nearest it, and a goal whose
// nearest ground is cut off (the island) is walked to the nearest ground that is reached instead.
TEST_F(NavMeshTest, ARouteToAGoalOffTheGroundEndsOnTheGroundBesideIt) {
    struct Case {
        const char* what;
        Vector3 goal;
        float endX;
    };
    for (const Case& c : std::vector<Case>{{"three units past the floor's edge", {27.0f, 1, 10.5f}, 23.4f},
                                           {"inside the wall", {12.5f, 2, 5.5f}, 11.6f},
                                           {"beside the island, nearer the floor", {26.5f, 1, 2.5f}, 23.4f}}) {
        NavMeshPath path;
        ASSERT_TRUE(mesh.CalculatePath({6.5f, 1, 4.5f}, c.goal, path)) << c.what;
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << c.what;
        EXPECT_NEAR(path.corners.back().x, c.endX, 0.35f) << c.what;
        EXPECT_NEAR(path.corners.back().z, c.goal.z, 0.35f) << c.what;
    }
}

// A player put where no one walks (off the floor's edge, on the wall's top) is moved to the nearest
// walkable point once the ground round it is built, and walks from there.
TEST_F(NavMeshTest, AnAgentOnUnwalkableGroundIsMovedToTheNearestWalkablePoint) {
    SceneManager scenes;
    GameObject& player = scenes.CreateGameObject("Player");
    player.GetTransform().SetPosition({6.5f, 1, 4.5f});
    auto& agent = player.AddComponent<NavMeshAgent>();
    for (const Vector3 stuck : {Vector3{27.0f, 1, 10.5f}, Vector3{12.5f, 4, 8.5f}}) {
        EXPECT_FALSE(agent.Warp(stuck));
        agent.Place(stuck);
        mesh.Update(1.0f / 60.0f);
        ASSERT_TRUE(agent.IsOnNavMesh()) << stuck.x;
        NavMeshHit ground;
        EXPECT_TRUE(mesh.SamplePosition(agent.GetNextPosition(), ground, 0.05f));
        EXPECT_LT(std::fabs(agent.GetNextPosition().z - stuck.z), 0.35f);
        EXPECT_LT(std::fabs(agent.GetNextPosition().x - stuck.x), 3.8f);
    }
    const Vector3 before = agent.GetNextPosition();
    agent.velocity = {0, 0, 4};
    for (int i = 0; i < 30; ++i) mesh.Update(1.0f / 60.0f);
    EXPECT_GT(agent.GetNextPosition().z, before.z + 1.5f);
}

// An agent put where the ground is not built yet waits there, and stands on it once it is.
TEST(NavMeshAgentPlace, AnAgentPlacedBeforeItsGroundIsBuiltJoinsItThere) {
    Village village;
    NavMesh mesh(village, SmallWorld());
    SceneManager scenes;
    GameObject& player = scenes.CreateGameObject("Player");
    player.GetTransform().SetPosition({2.5f, 1, 2.5f});
    auto& agent = player.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.Warp({20.5f, 1, 10.5f})) << "no tile yet";
    agent.Place({20.5f, 1, 10.5f});
    agent.velocity = {4, 0, 0};
    mesh.Update(1.0f / 60.0f);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.GetNextPosition().x, 20.5f, 0.01f) << "it waits where it was put";
    mesh.RebuildAll();
    mesh.BuildNow();
    mesh.Update(1.0f / 60.0f);
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_NEAR(agent.GetNextPosition().x, 20.5f, 0.1f);
    EXPECT_NEAR(agent.GetNextPosition().z, 10.5f, 0.01f);
}

TEST(NavMeshWorkers, TilesBuildOffTheMainThread) {
    Village village;
    WorkerPool workers(2, "nav");
    NavMesh mesh(village, SmallWorld(), &workers);
    mesh.RebuildAll();
    mesh.Update();
    EXPECT_GT(mesh.PendingTiles(), 0);
    Settle(mesh);
    EXPECT_EQ(mesh.PendingTiles(), 0);
    EXPECT_GT(mesh.TileCount(), 0);
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({5.5f, 1.5f, 5.5f}, hit, 2.0f));
}

// Ground under every tile of SmallWorld's bounds, so every tile marked is built.
struct Meadow final : Physics::ITerrain {
    bool IsSolid(int3 c) const override { return c.y == 0 && c.x >= -8 && c.x < 40 && c.z >= -8 && c.z < 40; }
};

// In lockstep the tiles one Update hands to the workers are all in at the next, however slow they are.
TEST(NavMeshWorkers, InLockstepTheTilesOfOneUpdateAreInAtTheNext) {
    struct Lockstep {
        Lockstep() { SetWorkerLockstep(true); }
        ~Lockstep() { SetWorkerLockstep(false); }
    } lockstep;
    Meadow village;
    WorkerPool workers(1, "nav");
    NavSettings settings = SmallWorld();
    settings.tilesPerUpdate = 3;
    NavMesh mesh(village, settings, &workers);
    mesh.RebuildAll();
    int pending = mesh.PendingTiles();
    for (int update = 0; pending > 0 && update < 20; ++update) {
        mesh.Update();
        // What is pending now is what waits for a later Update plus the three handed out just now.
        const int expected = std::max(0, pending - 3);
        EXPECT_EQ(mesh.PendingTiles() - std::min(pending, 3), expected) << update;
        // Another thread holds the workers' only thread a while: the next Update still takes all three.
        workers.Submit([](std::stop_token) { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
        pending = expected;
    }
    mesh.Update();
    EXPECT_EQ(mesh.PendingTiles(), 0);
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({32.5f, 1.5f, 34.5f}, hit, 1.0f));
}

// Marking is cheap to overdo (a chunk marks its neighbours' tiles too): a tile whose cells and obstacles
// read as they were built stands as it is, one that reads as a tile built a while ago comes back without
// a build, one whose reading changed anywhere is built again, and the walkable area is right each time.
TEST(NavMeshWorkers, OnlyTilesWhoseCellsOrObstaclesChangedAreBuiltAgain) {
    Village village;
    WorkerPool workers(2, "nav");
    NavMesh mesh(village, SmallWorld(), &workers);
    mesh.RebuildAll();
    mesh.BuildNow();
    const auto gapOpen = [&] {
        NavMeshPath path;
        mesh.CalculatePath({6.5f, 1, 4.5f}, {18.5f, 1, 4.5f}, path);
        return path.status == NavMeshPathStatus::PathComplete;
    };
    // Nothing changed (the empty tiles of the bounds included): no build is handed out.
    mesh.RebuildAll();
    mesh.Update();
    EXPECT_EQ(mesh.PendingTiles(), 0);

    // The gap closed by cells: rebuilt, and the far side is cut off.
    for (int z = 20; z < 24; ++z)
        for (int y = 1; y <= 3; ++y) village.cells.insert({12, y, z});
    mesh.RebuildAll();
    mesh.Update();
    EXPECT_GT(mesh.PendingTiles(), 0);
    Settle(mesh);
    EXPECT_FALSE(gapOpen());

    // Opened again: the cells read as when first built, and those tiles were kept, so they come back
    // at the next Update with both workers held up elsewhere.
    std::atomic<bool> release = false;
    for (int i = 0; i < 2; ++i)
        workers.Submit([&](std::stop_token) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    for (int z = 20; z < 24; ++z)
        for (int y = 1; y <= 3; ++y) village.cells.erase({12, y, z});
    mesh.Rebuild({12, 1, 20}, {12, 3, 23});
    mesh.Update();
    mesh.Update();
    EXPECT_EQ(mesh.PendingTiles(), 0);
    EXPECT_TRUE(gapOpen());
    release = true;

    // An obstacle is part of what a tile reads: added, moved and removed, each time rebuilt.
    const auto id = mesh.AddObstacle({{12.5f, 1.5f, 21.5f}, {3.0f, 3.0f, 6.0f}, true});
    mesh.Update();
    EXPECT_GT(mesh.PendingTiles(), 0);
    Settle(mesh);
    EXPECT_FALSE(gapOpen());
    mesh.SetObstacle(id, {{12.5f, 1.5f, 10.5f}, {3.0f, 3.0f, 6.0f}, true});
    mesh.Update();
    EXPECT_GT(mesh.PendingTiles(), 0);
    Settle(mesh);
    EXPECT_TRUE(gapOpen());
    mesh.RemoveObstacle(id);
    mesh.Update();
    EXPECT_GT(mesh.PendingTiles(), 0);
    Settle(mesh);
    EXPECT_TRUE(gapOpen());
    workers.Stop();
}

TEST(NavMeshBudget, AnUpdateTakesAtMostItsTilesAndBuildNowTakesAll) {
    Village village;
    NavSettings settings = SmallWorld();
    settings.tilesPerUpdate = 2;
    NavMesh mesh(village, settings);
    mesh.RebuildAll();
    const int all = mesh.PendingTiles();
    ASSERT_GT(all, 4);
    mesh.Update();
    EXPECT_EQ(mesh.PendingTiles(), all - 2);
    mesh.Update();
    EXPECT_EQ(mesh.PendingTiles(), all - 4);
    mesh.BuildNow();
    EXPECT_EQ(mesh.PendingTiles(), 0);
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({5.5f, 1.5f, 5.5f}, hit, 2.0f));
}

TEST(NavMeshBudget, TilesNearestTheFocusAreBuiltFirst) {
    Village village;
    NavSettings settings = SmallWorld();
    settings.tilesPerUpdate = 1;
    NavMesh mesh(village, settings);
    mesh.RebuildAll();
    // Unfocused, the first tile marked (the village's corner) would be built first; focused, the far
    // platform's tile is.
    mesh.SetFocus({32.0f, 1.0f, 2.0f});
    mesh.Update();
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({32.5f, 1.5f, 2.5f}, hit, 1.0f));
    EXPECT_FALSE(mesh.SamplePosition({5.5f, 1.5f, 5.5f}, hit, 1.0f));
    // Moved, the focus takes the village corner next.
    mesh.SetFocus({5.0f, 1.0f, 5.0f});
    mesh.Update();
    EXPECT_TRUE(mesh.SamplePosition({5.5f, 1.5f, 5.5f}, hit, 1.0f));
}

TEST(NavMeshWorkers, AMeshDestroyedWhileBuildingLeavesNothingBehind) {
    Village village;
    WorkerPool workers(2, "nav");
    {
        NavMesh mesh(village, SmallWorld(), &workers);
        mesh.RebuildAll();
        mesh.Update();
    }
    workers.Stop();  // jobs that finish later write into their own outbox only
}

// A 32 x 32 floor that moves along x, as the level streams around a walking player.
struct Window final : Physics::ITerrain {
    int x0 = 0;
    bool IsSolid(int3 c) const override { return c.y == 0 && c.x >= x0 && c.x < x0 + 32 && c.z >= 0 && c.z < 32; }
};

// Over wide bounds the walkable area costs what is alive: with room for only 16 tiles, a floor walked
// a thousand cells along stays walkable under the walker, its path right, and nothing is left behind.
TEST(NavMeshStreaming, TheWalkableAreaFollowsAFloorAcrossWideBounds) {
    for (const bool threaded : {false, true}) {
        Window floor;
        WorkerPool workers(2, "nav");
        NavSettings s;
        s.worldMin = {-16384, -2, -16384};
        s.worldMax = {16384, 8, 16384};
        s.maxTiles = 16;
        NavMesh mesh(floor, s, threaded ? &workers : nullptr);
        const auto settle = [&] {
            if (!threaded) return mesh.BuildNow();
            Settle(mesh);
        };
        for (floor.x0 = 0; floor.x0 <= 1024; floor.x0 += 16) {
            mesh.Rebuild({floor.x0 - 16, 0, 0}, {floor.x0 - 1, 0, 31});  // where the floor was
            mesh.Rebuild({floor.x0, 0, 0}, {floor.x0 + 31, 0, 31});
            settle();
            ASSERT_EQ(mesh.PendingTiles(), 0) << floor.x0;
            ASSERT_LE(mesh.TileCount(), 9) << floor.x0;
            NavMeshHit hit;
            ASSERT_TRUE(mesh.SamplePosition({floor.x0 + 16.5f, 1.0f, 16.5f}, hit, 1.0f)) << floor.x0;
            if (floor.x0 >= 48) {
                EXPECT_FALSE(mesh.SamplePosition({floor.x0 - 16.5f, 1.0f, 16.5f}, hit, 1.0f));
            }
        }
        floor.x0 -= 16;
        NavMeshPath path;
        ASSERT_TRUE(mesh.CalculatePath({floor.x0 + 2.5f, 1, 16.5f}, {floor.x0 + 29.5f, 1, 16.5f}, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        EXPECT_NEAR(Length(path), 27.0f, 0.5f);
        workers.Stop();
    }
}

TEST(NavSettingsCheck, BadBoundsAreRefused) {
    Village village;
    NavSettings s = SmallWorld();
    s.tileSize = 0;
    EXPECT_THROW(NavMesh(village, s), std::invalid_argument);
}

}  // namespace
}  // namespace Platform::Nav
