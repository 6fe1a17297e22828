// The shipped level as a player walks it: the walkable area built over "Level.vox" with the gate's
// closed leaves and the barricade cut out as the scene places them, and the ways between the village,
// the meadow, the forest and the shaman's camp.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/nav/NavMesh.hpp"
#include "support/TempFolder.hpp"
#include "support/ShippedBlocks.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace {

using Platform::Vector3;
using Voxels::int3;

// The level read back with the game's reader into a world of the shipped blocks, as physics and the
// walkable area see it: every block is solid.
struct ShippedLevel final : Platform::Physics::ITerrain {
    ShippedLevel()
        : Database(ShippedShapes()),
          Pallete(std::make_shared<Voxels::Pallete>(Database, ShippedBlocks())),
          World(Database, {16, 16, 16}, Pallete, std::make_shared<Voxels::VoxelRenderingQueue>()) {
        const auto bytes = *Platform::Files::ResourceStore::Default().Load("Voxels/Level.vox");
        std::vector<std::string> names;
        const auto records = Voxels::VoxelSaveController::Load(World, std::span<const uint8_t>(bytes), names);
        for (const auto& [coordinate, record] : records)
            Voxels::LoadChunkGeneratorBehaviour::Fill(*World.CreateChunkAt(coordinate), record, names, *Pallete);
    }
    bool IsSolid(Platform::int3 cell) const override {
        if (cell.y < 0 || cell.y >= 16) return false;
        uint8_t id = 0, variant = 0;
        return const_cast<Voxels::VoxelWorld&>(World).TryGetVoxelBlock(int3{cell.x, cell.y, cell.z}, id, variant) &&
               id != 0;
    }
    std::string NameAt(int3 cell) {
        uint8_t id = 0, variant = 0;
        if (!World.TryGetVoxelBlock(cell, id, variant) || id == 0) return {};
        return Pallete->GetBlock(id, variant).Name;
    }
    std::shared_ptr<Voxels::BlocksDatabase> Database;
    std::shared_ptr<Voxels::Pallete> Pallete;
    Voxels::VoxelWorld World;
};

Vector3 Json3(const nlohmann::json& v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

// The obstacle boxes of the scene's objects named so (their parents are only moved, never turned).
std::map<std::string, Platform::Nav::NavObstacle> SceneObstacles() {
    const auto bytes = *Platform::Files::ResourceStore::Default().Load("scenes/Game.json");
    const auto scene = nlohmann::json::parse(bytes.begin(), bytes.end());
    std::map<std::string, Platform::Nav::NavObstacle> found;
    std::function<void(const nlohmann::json&, Vector3)> walk = [&](const nlohmann::json& object, Vector3 at) {
        if (object.contains("transform") && object["transform"].contains("position"))
            at = at + Json3(object["transform"]["position"]);
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "NavMeshObstacle") {
                const auto fields = component.value("fields", nlohmann::json::object());
                Platform::Nav::NavObstacle box;
                box.center = at + (fields.contains("center") ? Json3(fields["center"]) : Vector3{});
                if (fields.contains("size")) box.size = Json3(fields["size"]);
                found[object.value("name", "")] = box;
            }
        for (const auto& child : object.value("children", nlohmann::json::array())) walk(child, at);
    };
    for (const auto& object : scene["objects"]) walk(object, {});
    return found;
}

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class ShippedLevelWalk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        level = new ShippedLevel();
        Platform::Nav::NavSettings settings;
        settings.worldMin = {0, 0, 0};
        settings.worldMax = {96, 16, 96};
        mesh = new Platform::Nav::NavMesh(*level, settings);
        const auto obstacles = SceneObstacles();
        ASSERT_TRUE(obstacles.contains("Barricade"));
        ASSERT_TRUE(obstacles.contains("ClosedGateLeaves"));
        barricade = mesh->AddObstacle(obstacles.at("Barricade"));
        barricadeBox = obstacles.at("Barricade");
        gate = mesh->AddObstacle(obstacles.at("ClosedGateLeaves"));
        gateBox = obstacles.at("ClosedGateLeaves");
        mesh->RebuildAll();
        mesh->BuildNow();
    }
    static void TearDownTestSuite() {
        delete mesh;
        delete level;
    }
    static void Set(bool gateOpen, bool barricadeOpen) {
        auto g = gateBox, b = barricadeBox;
        g.enabled = !gateOpen;
        b.enabled = !barricadeOpen;
        mesh->SetObstacle(gate, g);
        mesh->SetObstacle(barricade, b);
        mesh->BuildNow();
    }
    // Whether a player standing at `from` can walk to within `reach` of `to` on the level's ground.
    static bool Walks(Vector3 from, Vector3 to, float reach = 0.75f) {
        Platform::Nav::NavMeshPath path;
        if (!mesh->CalculatePath(from, to, path) || path.corners.empty()) return false;
        const Vector3 end = path.corners.back();
        return path.status == Platform::Nav::NavMeshPathStatus::PathComplete && Flat(end, to) < reach &&
               std::fabs(end.y - to.y) < 0.5f;
    }

    static inline ShippedLevel* level = nullptr;
    static inline Platform::Nav::NavMesh* mesh = nullptr;
    static inline Platform::Nav::NavMesh::ObstacleId barricade = -1, gate = -1;
    static inline Platform::Nav::NavObstacle barricadeBox, gateBox;
};

const Vector3 Start{48, 4, 42}, Meadow{48, 4, 14}, Forest{20, 4, 76}, Camp{86, 4, 14}, CampCheat{80, 4, 20};

// With the barricade closed no way leads into the camp from anywhere outside it, even with the gate
// open; opened, the camp is reached from the village, the meadow and the forest.
TEST_F(ShippedLevelWalk, OnlyTheOpenedBarricadeLetsThePlayerIntoTheShamansCamp) {
    for (const bool barricadeOpen : {false, true}) {
        Set(true, barricadeOpen);
        for (const auto& [name, from] : std::vector<std::pair<const char*, Vector3>>{
                 {"the start", Start}, {"the meadow", Meadow}, {"the forest", Forest}}) {
            for (const Vector3 to : {Camp, CampCheat, Vector3{70, 4, 28}, Vector3{90, 4, 6}}) {
                EXPECT_EQ(Walks(from, to), barricadeOpen)
                    << "from " << name << " to (" << to.x << ", " << to.z << "), barricade "
                    << (barricadeOpen ? "open" : "closed");
            }
        }
        // In front of the barricade the road is always walked to, over the bridge.
        EXPECT_TRUE(Walks(Start, {80, 4, 35}));
    }
}

// The gate's closed leaves shut the meadow off from the village; opened, it is walked through. The
// gate's trigger is reached from both sides while it is closed, so a player on either side opens it.
TEST_F(ShippedLevelWalk, TheGateOpensTheWayBetweenTheVillageAndTheMeadow) {
    Set(false, false);
    EXPECT_FALSE(Walks(Start, Meadow));
    EXPECT_FALSE(Walks(Meadow, Start));
    // The trigger's box: 4 x 3 x 3 round (48, 30).
    for (const Vector3 side : {Start, Meadow}) {
        Platform::Nav::NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath(side, {48, 4, 30}, path));
        const Vector3 end = path.corners.back();
        EXPECT_LT(std::fabs(end.x - 48.0f), 2.0f);
        EXPECT_LT(std::fabs(end.z - 30.0f) - 0.4f, 1.5f) << "the player stops at z " << end.z;
    }
    Set(true, false);
    EXPECT_TRUE(Walks(Start, Meadow));
    EXPECT_TRUE(Walks(Meadow, Start));
}

// The pond, the stream and the fences are never stood on; the stream is crossed at the bridge alone,
// and the meadow's boars cannot wade round the fence's ends.
TEST_F(ShippedLevelWalk, WaterAndFencesAreNotWalkableButTheBridgeAndTheGateAre) {
    Set(true, true);
    struct Case {
        const char* what;
        Vector3 at;
        bool walkable;
    };
    const std::vector<Case> cases = {
        {"the pond's middle", {20.5f, 4, 29.5f}, false},
        {"the pond's edge", {14.5f, 4, 28.5f}, false},
        {"the stream in the meadow", {60.5f, 4, 14.5f}, false},
        {"the stream by the village", {61.5f, 4, 37.5f}, false},
        {"the fence by the gate", {40.5f, 4, 29.5f}, false},
        {"the fence round the pond", {12.5f, 4, 36.5f}, false},
        {"the fence east of the stream", {70.5f, 4, 39.5f}, false},
        {"the camp's palisade", {70.5f, 4, 32.5f}, false},
        {"the world's border hills", {2.5f, 4, 50.5f}, false},
        {"the bridge", {60.5f, 4, 32.5f}, true},
        {"the open gate", {48, 4, 29.5f}, true},
        {"the road to the barricade", {72, 4, 35}, true},
        {"the pond's shore", {20.5f, 4, 22.5f}, true},
    };
    for (const Case& c : cases) {
        const bool fromVillage = Walks(Start, c.at, 0.3f), fromMeadow = Walks(Meadow, c.at, 0.3f);
        EXPECT_EQ(fromVillage || fromMeadow, c.walkable) << c.what;
        EXPECT_EQ(level->NameAt(int3{static_cast<int>(c.at.x), 3, static_cast<int>(c.at.z)}) == "Water.Block", false)
            << c.what << ": water lies a block below the ground";
    }
    EXPECT_EQ(level->NameAt({20, 2, 29}), "Water.Block");
    EXPECT_EQ(level->NameAt({60, 2, 14}), "Water.Block");
    // The stream is crossed only on the bridge's planks.
    Platform::Nav::NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({56, 4, 36}, {66, 4, 36}, path));
    ASSERT_EQ(path.status, Platform::Nav::NavMeshPathStatus::PathComplete);
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.x - 60.0f) * (b.x - 60.0f) <= 0.0f || (a.x - 62.0f) * (b.x - 62.0f) <= 0.0f) {
            EXPECT_GE(std::min(a.z, b.z), 30.9f);
            EXPECT_LE(std::max(a.z, b.z), 34.1f);
        }
    }
}

// Every place the quests send the player to is reached from the start once the gate and the
// barricade are open, and the village's places with both closed.
TEST_F(ShippedLevelWalk, EveryMarkerThePlayerIsSentToIsReached) {
    struct Place {
        const char* what;
        Vector3 at;
        bool insideTheRing;
    };
    const std::vector<Place> places = {
        {"Elder.Home", {48, 4, 66}, true},       {"Elder.Square", {52, 4, 50}, true},
        {"Trigger.Forest", {26, 4, 66}, true},  {"Chest.Village", {58, 4, 52}, true},
        {"Chest.Quarry", {70, 4, 68}, true},    {"Spawner.Forest", {20, 4, 76}, true},
        {"Spawner.Quarry", {78, 4, 76}, true},  {"Sign.Welcome", {48, 4, 36}, true},
        {"TutorialStart", {48, 4, 44}, true},   {"Spawner.Meadow", {48, 4, 14}, false},
        {"Spawner.Camp", {86, 4, 14}, false},   {"Cheat.Camp", {80, 4, 20}, false},
    };
    for (const bool open : {false, true}) {
        Set(open, open);
        for (const Place& p : places)
            if (open || p.insideTheRing) {
                EXPECT_TRUE(Walks(Start, p.at, 1.0f)) << p.what << (open ? " (open)" : "");
            }
    }
    for (const Vector3 route : {Vector3{82, 4, 10}, Vector3{90, 4, 10}, Vector3{90, 4, 18}, Vector3{82, 4, 18}})
        EXPECT_TRUE(Walks(Camp, route)) << "the shaman's patrol point (" << route.x << ", " << route.z << ")";
}

// Every structure point's ring is entered by a player pushing the stick straight at the point from
// wherever round it the ground is walked to (the forge's ring was once met only from the south-west),
// and a route asked for the point itself ends inside the ring.
TEST_F(ShippedLevelWalk, EveryStructurePointsRingIsEnteredFromEverySide) {
    Set(true, true);
    struct Point {
        std::string name;
        Vector3 at;
        float radius;
    };
    std::vector<Point> points;
    const auto bytes = *Platform::Files::ResourceStore::Default().Load("scenes/Game.json");
    const auto scene = nlohmann::json::parse(bytes.begin(), bytes.end());
    std::function<void(const nlohmann::json&, Vector3)> walk = [&](const nlohmann::json& object, Vector3 at) {
        if (object.contains("transform") && object["transform"].contains("position"))
            at = at + Json3(object["transform"]["position"]);
        for (const auto& component : object.value("components", nlohmann::json::array()))
            for (const auto& sub :
                 component.value("fields", nlohmann::json::object()).value("subs", nlohmann::json::array()))
                if (sub.value("type", "") == "StructurePointSub")
                    points.push_back({object.value("name", ""), at, sub["fields"].value("radius", 3.0f)});
        for (const auto& child : object.value("children", nlohmann::json::array())) walk(child, at);
    };
    for (const auto& object : scene["objects"]) walk(object, {});
    for (const auto& [name, point, radius] : points) {
        Platform::Nav::NavMeshPath path;
        ASSERT_TRUE(mesh->CalculatePath(Start, point, path)) << name;
        EXPECT_LT(Flat(path.corners.back(), point), radius) << name << ": the route ends outside the ring";
        for (int side = 0; side < 8; ++side) {
            const float angle = side * 3.14159265f / 4.0f;
            const Vector3 from = point + Vector3{std::cos(angle), 0, std::sin(angle)} * (radius + 2.0f);
            Platform::Nav::NavMeshHit hit;
            if (!mesh->SamplePosition(from, hit, 0.3f) || !Walks(Start, hit.position, 0.3f)) continue;
            // A player's walk: 5 units a second for 4 seconds, sliding along what is in the way.
            Vector3 at = hit.position;
            for (int frame = 0; frame < 240 && Flat(at, point) > 0.3f; ++frame) {
                const Vector3 towards = Vector3{point.x - at.x, 0, point.z - at.z}.Normalized() * (5.0f / 60.0f);
                Vector3 moved;
                if (!mesh->MoveAlongSurface(at, at + towards, moved)) break;
                at = moved;
            }
            EXPECT_LT(Flat(at, point), radius) << name << " from the side at " << side * 45
                                               << " degrees: the player stops at (" << at.x << ", " << at.z << ")";
        }
    }
    EXPECT_GE(points.size(), 5u) << "the structure points found";
}

// The follow camera (pitch 50, yaw 45, 31 back, 40 degrees high) never sees past the level: from
// every place a player walks to, every ray of its view (a wide desktop, a phone on its side and upright)
// hits a block. Beyond the border hills the sea runs on under the whole view.
TEST_F(ShippedLevelWalk, TheFollowCameraSeesTheLevelAndNeverTheVoidFromAnywhereThePlayerStands) {
    Set(true, true);
    const Platform::Quaternion view = Platform::Quaternion::Euler(50.0f, 45.0f, 0.0f);
    const Vector3 forward = view * Vector3{0, 0, 1}, right = view * Vector3{1, 0, 0}, up = view * Vector3{0, 1, 0};
    const float tall = std::tan(20.0f * 3.14159265f / 180.0f);
    int places = 0;
    std::vector<std::string> misses;
    for (int x = 2; x < 96; x += 3)
        for (int z = 2; z < 96; z += 3) {
            const Vector3 at{x + 0.5f, 4, z + 0.5f};
            Platform::Nav::NavMeshHit hit;
            if (!mesh->SamplePosition(at, hit, 0.3f) || !Walks(Start, hit.position, 0.3f)) continue;
            ++places;
            const Vector3 camera = hit.position - forward * 31.0f;
            for (const float aspect : {1920.0f / 1080.0f, 2400.0f / 1080.0f, 1080.0f / 2400.0f})
                for (const float u : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
                    for (const float v : {-1.0f, 0.0f, 1.0f}) {
                        const Vector3 ray = (forward + right * (u * tall * aspect) + up * (v * tall)).Normalized();
                        bool seen = false;
                        for (float t = 0.0f; t < 240.0f && !seen; t += 0.4f) {
                            const Vector3 p = camera + ray * t;
                            seen = level->IsSolid({static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                                                   static_cast<int>(std::floor(p.z))});
                        }
                        if (!seen && misses.size() < 10)
                            misses.push_back("(" + std::to_string(x) + ", " + std::to_string(z) + ") sees the void");
                    }
        }
    EXPECT_GT(places, 500) << "the walkable places looked from";
    EXPECT_TRUE(misses.empty()) << misses.front();
}

}  // namespace

namespace {

using namespace Tolvar::Composition;

// The stick pushed straight from `at` at `goal`. The follow camera looks along the diagonal: the
// stick's up is the world's +x +z.
Platform::Vector2 StickTowards(Vector3 at, Vector3 goal) {
    const float left = Flat(at, goal), dx = (goal.x - at.x) / left, dz = (goal.z - at.z) / left;
    return {(dx - dz) * 0.70710678f, (dx + dz) * 0.70710678f};
}

// A player at level 0 walks from the start over the bridge to the barricade and then tries every way
// round it into the camp: along the palisade east to the hills, back west to the stream, down the
// stream's bank and straight at the barricade. The stick points straight at each goal, as a player
// would push it; no frame finds the player inside the camp.
TEST(ShippedLevelRun, APlayerWalkingRoundTheClosedBarricadeNeverReachesTheCamp) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start(InputScript::Parse("", "script"));
    int frames = 0;
    for (; !app.GameInitialized() && frames < 120; ++frames) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    Ecs::World& game = app.GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(game);
    auto where = [&] { return game.Get<Ecs::Game::Position>(player).Vector; };
    auto inCamp = [](Vector3 p) { return (p.x > 64.0f && p.z < 30.0f) || (p.x > 66.0f && p.z < 32.0f); };
    Platform::Vector2 stick;
    app.Input()->SetLiveStick([&] { return stick; });
    // The ground under the start is walkable before the walk begins.
    Platform::Nav::NavMeshHit ground;
    for (int i = 0; i < 600 && !Platform::Nav::NavMesh::Current()->SamplePosition(where(), ground, 1.0f); ++i)
        app.RunFrame();
    Vector3 closest{1e9f, 0, 1e9f};
    float nearest = 1e9f;
    // Holds the stick towards `goal` for at most `seconds` (at 60 frames a second), stopping within
    // half a unit of it; true when it got there.
    auto push = [&](Vector3 goal, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            const Vector3 at = where();
            const float left = Flat(at, goal);
            if (left < 0.5f) break;
            stick = StickTowards(at, goal);
            app.RunFrame();
            ++frames;
            const Vector3 now = where();
            EXPECT_FALSE(inCamp(now)) << "in the camp at (" << now.x << ", " << now.z << "), frame " << frames;
            if (inCamp(now)) return false;
            if (Flat(now, {86, 4, 14}) < nearest) nearest = Flat(now, {86, 4, 14}), closest = now;
        }
        stick = {};
        return Flat(where(), goal) < 0.75f;
    };
    // The way there: the gate path south, east to the bridge and over it to the road.
    ASSERT_TRUE(push({48, 4, 32}, 6));
    ASSERT_TRUE(push({57, 4, 32}, 6));
    ASSERT_TRUE(push({64, 4, 33.5f}, 6)) << "over the bridge";
    ASSERT_TRUE(push({80, 4, 35}, 8)) << "on the road in front of the barricade";
    // Every way round it.
    push({80, 4, 20}, 4);   // straight through the barricade
    push({88, 4, 35}, 6);   // east along the palisade
    push({86, 4, 14}, 4);   // at the shaman from the hills' side
    push({90, 4, 30}, 4);
    push({64, 4, 34}, 8);   // back west
    push({62.5f, 4, 10}, 10);  // down the stream's east bank
    push({75, 4, 10}, 4);   // and across into the camp's west side
    push({56, 4, 31}, 6);   // over the bridge again and south along the west bank
    push({59, 4, 10}, 10);
    push({86, 4, 14}, 4);
    EXPECT_GT(nearest, 16.0f) << "the nearest the player came to the shaman: (" << closest.x << ", " << closest.z << ")";
}

// A level-0 player with the starting sword, put in the shaman's camp, walks at him and strikes until he
// falls: every hit's jolt keeps him on the ground the player walks, so the fight ends well inside a minute.
TEST(ShippedLevelRun, ALevelZeroPlayerWithTheStartingSwordKillsTheShamanWellInsideAMinute) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start(InputScript::Parse("", "script"));
    for (int i = 0; !app.GameInitialized() && i < 120; ++i) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    Ecs::World& game = app.GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    const Ecs::Entity player = Ecs::Game::GameExtensions::GetPlayer(game);
    for (int i = 0; i < 300 && Platform::Nav::NavMesh::Current()->PendingTiles() != 0; ++i) app.RunFrame();
    Ecs::Game::GameExtensions::TeleportPlayer(game, player, {84, 4, 16});
    Platform::Vector2 stick;
    app.Input()->SetLiveStick([&] { return stick; });
    bool seen = false, killed = false;
    float farthest = 0.0f;
    int frame = 0;
    for (; frame < 60 * 60 && !killed; ++frame) {
        bool alive = false;
        Vector3 at;
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Game::AgentId, Ecs::Game::Position, Ecs::Game::Health>();
        game.ForEach<Ecs::Game::AgentId, Ecs::Game::Position, Ecs::Game::Health>(
            query, [&](Ecs::Entity, Ecs::Game::AgentId& id, Ecs::Game::Position& p, Ecs::Game::Health& h) {
                if (id.ToString() == "Agent.Shaman" && h.Amount > 0) alive = true, at = p.Vector;
            });
        if (seen && !alive) killed = true;
        seen |= alive;
        stick = {};
        if (alive) {
            const Vector3 me = game.Get<Ecs::Game::Position>(player).Vector;
            const float left = Flat(me, at);
            if (frame > 600) farthest = std::max(farthest, left);
            if (left > 1.0f) stick = StickTowards(me, at);
        }
        app.RunFrame();
    }
    ASSERT_TRUE(seen) << "the shaman stands in his camp";
    EXPECT_TRUE(killed) << "the shaman still stands after a minute; he was up to " << farthest << " away";
    EXPECT_LT(frame, 60 * 40) << "the fight took " << frame / 60 << " s";
}

}  // namespace
