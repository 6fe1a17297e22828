// The spawners in a headless run on the shipped data: a new game gives each of the village's four
// spawners its full queue, and those the camera sees fill their areas with their templates.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "app/game/GameContext.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameRecords.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/di/Scope.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Tolvar::Composition;
using namespace Ecs::Game;

int Quantity(const Spawner& spawner) {
    int total = 0;
    for (const SpawnRecord& record : spawner.Entries) total += record.Quantity;
    return total;
}

TEST(SpawnerRun, ANewGameFillsTheSpawnersInViewWithTheirTemplates) {
    TempFolder dataDir;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start(InputScript::Parse("", "script"));
    int frames = 0;
    while (!app.GameInitialized() && frames < 120) {
        app.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(app.GameInitialized());
    // Long enough for a countdown of 0 and a look every 1-2 s to serve every spawner in view.
    for (int i = 0; i < 240; ++i) app.RunFrame();

    Ecs::World& game = app.GameScope()->Resolve<GameContext>()->World;
    Ecs::QueryDescription spawners;
    spawners.WithAll<Spawner, SpawnQueue, Platform::Bounds>();
    std::vector<Ecs::Entity> found;
    game.GetEntities(spawners, found);
    ASSERT_EQ(found.size(), 4u);

    Ecs::QueryDescription children;
    children.WithAll<Prefab, Ecs::EntityReference, SceneUid>();
    std::vector<Ecs::Entity> spawned;
    game.GetEntities(children, spawned);
    std::map<std::int16_t, int> perSpawner;
    for (Ecs::Entity child : spawned) {
        const Ecs::EntityReference parent = game.Get<Ecs::EntityReference>(child);
        ASSERT_TRUE(game.IsAlive(parent));
        const Spawner& spawner = game.Get<Spawner>(parent.Entity);
        const SceneUid uid = game.Get<SceneUid>(child);
        EXPECT_EQ(uid._value, game.Get<SceneUid>(parent.Entity)._value);
        EXPECT_GE(uid._index, 1);
        EXPECT_NO_THROW(spawner.Get(game.Get<Prefab>(child)));
        ++perSpawner[uid._value];
    }

    int inView = 0;
    for (Ecs::Entity spawner : found) {
        const int total = Quantity(game.Get<Spawner>(spawner));
        const int made = perSpawner[game.Get<SceneUid>(spawner)._value];
        // Every child is either in the world or still queued, never both.
        EXPECT_EQ(made + static_cast<int>(game.Get<SpawnQueue>(spawner).Reference->size()), total);
        const Platform::Bounds& camera = Tolvar::Cameras::CameraGeometry::Bounds;
        const Platform::Bounds& box = game.Get<Platform::Bounds>(spawner);
        const bool seen = camera.Min().x <= box.Max().x && camera.Max().x >= box.Min().x &&
                          camera.Min().z <= box.Max().z && camera.Max().z >= box.Min().z;
        if (seen) {
            ++inView;
            EXPECT_EQ(made, total) << "spawner " << game.Get<SceneUid>(spawner)._value;
        }
    }
    EXPECT_GE(inView, 1);
    EXPECT_FALSE(spawned.empty());
}

}  // namespace
