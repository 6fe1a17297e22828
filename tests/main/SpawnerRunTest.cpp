// The spawners in a headless run on the shipped data: a new game gives each of the village's four
// spawners its full queue, and those the camera sees fill their areas with their templates.
#include <algorithm>
#include <map>

#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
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

// Adds up the quantities of a spawner's entries, so entries of 3 and 2 give 5 and no entries give
// 0. The tests take this sum as the number of children a spawner owns, whether they stand in the
// world or wait in the queue.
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
    // Initialization is spread over frames. The cap of 120 turns a start that never finishes into
    // a failed assertion instead of an endless loop.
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
    // A spawned child is recognised by its components: the reference leads back to its spawner,
    // and the prefab names the template it was made from.
    children.WithAll<Prefab, Ecs::EntityReference, SceneUid>();
    std::vector<Ecs::Entity> spawned;
    game.GetEntities(children, spawned);
    std::map<std::int16_t, int> perSpawner;
    for (Ecs::Entity child : spawned) {
        const Ecs::EntityReference parent = game.Get<Ecs::EntityReference>(child);
        // Checked before the reference is followed, since the next line reads a component from the
        // parent.
        ASSERT_TRUE(game.IsAlive(parent));
        const Spawner& spawner = game.Get<Spawner>(parent.Entity);
        const SceneUid uid = game.Get<SceneUid>(child);
        // A child carries its spawner's _value, which is what lets the map below count children
        // per spawner. The _index, from 1 up, belongs to the child.
        EXPECT_EQ(uid._value, game.Get<SceneUid>(parent.Entity)._value);
        EXPECT_GE(uid._index, 1);
        EXPECT_NO_THROW(spawner.Get(game.Get<Prefab>(child)));
        ++perSpawner[uid._value];
    }

    int inView = 0;
    for (Ecs::Entity spawner : found) {
        const int total = Quantity(game.Get<Spawner>(spawner));
        // A spawner without children has no key yet, and operator[] then gives 0, so its whole
        // total must still be in the queue.
        const int made = perSpawner[game.Get<SceneUid>(spawner)._value];
        // Every child is either in the world or still queued, never both.
        EXPECT_EQ(made + static_cast<int>(game.Get<SpawnQueue>(spawner).Reference->size()), total);
        const Platform::Bounds& camera = Tolvar::Cameras::CameraGeometry::Bounds();
        const Platform::Bounds& box = game.Get<Platform::Bounds>(spawner);
        // Overlap is tested on x and z only, so height plays no part, and touching edges count. A
        // camera spanning x from -10 to 10 meets a box from 10 to 14 but not one from 11 to 14.
        const bool seen = camera.Min().x <= box.Max().x && camera.Max().x >= box.Min().x &&
                          camera.Min().z <= box.Max().z && camera.Max().z >= box.Min().z;
        if (seen) {
            ++inView;
            // Together with the sum checked above, this means the queue of a spawner in view has
            // run empty.
            EXPECT_EQ(made, total) << "spawner " << game.Get<SceneUid>(spawner)._value;
        }
    }
    // Without a spawner in view the stricter check in the loop would never run, and the test would
    // pass without proving anything.
    EXPECT_GE(inView, 1);
    EXPECT_FALSE(spawned.empty());
}

// A spawner's child killed just before the game is saved and closed (its body not yet gone, so it is
// in no queue) still waits its whole cooldown after the restart instead of standing there again.
TEST(SpawnerRun, AChildKilledJustBeforeTheSaveStillWaitsAfterTheRestart) {
    // Declared outside the block because both runs use the same folder: the second application
    // loads what the first one saved there.
    TempFolder dataDir;
    SceneUid killed{};
    float cooldown = 0.0f;
    {
        // The block's end destroys this application before the second one is built on the same
        // folder.
        Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
        app.Start(InputScript::Parse("", "script"));
        for (int i = 0; i < 120 && !app.GameInitialized(); ++i) app.RunFrame();
        ASSERT_TRUE(app.GameInitialized());
        for (int i = 0; i < 240; ++i) app.RunFrame();
        Ecs::World& game = app.GameScope()->Resolve<GameContext>()->World;
        Ecs::QueryDescription children;
        children.WithAll<Prefab, Ecs::EntityReference, SceneUid, Alive>();
        std::vector<Ecs::Entity> spawned;
        game.GetEntities(children, spawned);
        Ecs::Entity victim = Ecs::Entity::Null;
        for (Ecs::Entity child : spawned) {
            const Ecs::EntityReference parent = game.Get<Ecs::EntityReference>(child);
            if (!game.IsAlive(parent) || !game.Has<Spawner>(parent.Entity)) continue;
            const SpawnRecord& record = game.Get<Spawner>(parent.Entity).Get(game.Get<Prefab>(child));
            // A short cooldown could run out during the frames after the restart, and the child
            // would then rightly be back.
            if (record.Cooldown < 10.0f) continue;
            victim = child;
            killed = game.Get<SceneUid>(child);
            cooldown = record.Cooldown;
            break;
        }
        ASSERT_NE(victim, Ecs::Entity::Null) << "no spawned child with a cooldown";
        // Killed as the game kills: not alive, and dead with a body that stays (here until the quit).
        game.Set(victim, Alive{false});
        const double now = app.GameScope()->Resolve<Tolvar::ITime>()->Timestamp();
        if (!game.Has<Dead>(victim)) game.Add(victim, Dead{now, 3.0f, 1 << 30, 60});
        // One frame lets the game work on the dead child, and the assertions after it confirm that
        // the body remains, so the save is made in exactly that state.
        app.RunFrame();
        ASSERT_TRUE(game.IsAlive(victim)) << "the body is still there when the game closes";
        ASSERT_TRUE(game.Has<Dead>(victim));
        app.Quit();
    }
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path, false);
    app.Start(InputScript::Parse("", "script"));
    for (int i = 0; i < 120 && !app.GameInitialized(); ++i) app.RunFrame();
    ASSERT_TRUE(app.GameInitialized());
    ASSERT_EQ(app.SaveLoadFailure(), "");
    for (int i = 0; i < 240; ++i) app.RunFrame();
    Ecs::World& game = app.GameScope()->Resolve<GameContext>()->World;
    Ecs::QueryDescription children;
    // Prefab and Alive are left out here, so a killed child that came back as a body would be
    // found as well.
    children.WithAll<SceneUid, Ecs::EntityReference>();
    std::vector<Ecs::Entity> spawned;
    game.GetEntities(children, spawned);
    for (Ecs::Entity child : spawned) EXPECT_NE(game.Get<SceneUid>(child), killed) << "the killed child is back";
    // Queue entries are compared with the time since startup, a different clock from the
    // Timestamp() stored in Dead.
    const float now = app.GameScope()->Resolve<Tolvar::ITime>()->RealtimeSinceStartup();
    Ecs::QueryDescription spawners;
    spawners.WithAll<Spawner, SpawnQueue>();
    std::vector<Ecs::Entity> found;
    game.GetEntities(spawners, found);
    // The loops check nothing when no entry matches, so this flag makes a missing queue entry fail
    // the test.
    bool waiting = false;
    for (Ecs::Entity spawner : found)
        for (const SpawnEntry& entry : *game.Get<SpawnQueue>(spawner).Reference)
            if (entry.Uid == killed) {
                waiting = true;
                // The margin of 15 covers time that has passed since the kill: a cooldown of 60
                // must still have more than 45 left.
                EXPECT_GT(entry.Timestamp - now, cooldown - 15.0f) << "waits about its cooldown";
            }
    EXPECT_TRUE(waiting);
}

}  // namespace
