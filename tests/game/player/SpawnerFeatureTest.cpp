/*
 * Checks which spawners are served, when their queued entries appear and where. A test creates a
 * spawner with its queue and lets BuildSpawners give it a footprint in the index and a box;
 * Execute then turns due entries into entities and sets the next countdown. A spawner is served
 * when its countdown is complete and its box touches the camera's. The camera box and the random
 * generator are shared by the whole program, so the fixture sets both again before each test.
 * Times are seconds on a clock that starts at 100 and moves when a test moves it.
 */
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "game/player/MoveEntityFeature.hpp"
#include "game/player/SpawnerFeature.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameRecords.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/SceneSubs.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/Random.hpp"
#include "platform/core/Rect.hpp"

namespace {

using namespace Ecs::Game;
using Platform::Vector3;

// Both realtime clocks return the same value, so it makes no difference to a test which one the
// code reads.
class ManualTime final : public Tolvar::ITime {
public:
    float Delta() const override { return DeltaTime; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    float DeltaTime = 0.1f;
    // Starting well above zero lets a test write entries that are already due, such as 50 or 99,
    // next to pending ones such as 105.
    float Now = 100.0f;
};

// The default spawner number matches the one Circle gives its entity; entries for a Points spawner
// pass 123 themselves.
SpawnEntry Entry(const char* prefab, std::uint16_t child, float timestamp, std::int16_t spawner = 120) {
    return SpawnEntry{Prefab(prefab), SceneUid{spawner, child}, timestamp};
}

class SpawnerTest : public ::testing::Test {
protected:
    SpawnerTest() : game(Ecs::World::Create()) {
        // A camera box over the whole test area.
        Tolvar::Cameras::CameraGeometry::Bounds() = Platform::Bounds({0, 0, 0}, {1000, 1000, 1000});
        // Fixes the sequence of random places, turns and pauses, so a test gives the same result
        // on each run.
        Platform::Random::Shared().SetSeed(7);
    }
    ~SpawnerTest() override { Ecs::World::Destroy(game); }

    // A complete circle spawner with the given queue, registered by BuildSpawners.
    Ecs::Entity Circle(Vector3 position, float radius, std::vector<SpawnEntry> entries) {
        SpawnQueue queue;
        *queue.Reference = std::move(entries);
        // The countdown starts out complete, so the next Execute serves the spawner without
        // waiting.
        const Ecs::Entity e =
            game.Create(Position(position), SpawnerId{}, SceneUid{120, 0}, Spawner{}, Shape(EShape::Circle, true),
                        Radius(radius), queue, Countdown{}, CountdownComplete{});
        // Needed before Execute: this gives the spawner its box, and one without a box is not
        // served.
        SpawnerFeature::BuildSpawners(game);
        return e;
    }

    Ecs::Entity Points(Vector3 position, std::vector<Vector3> points, bool random, std::vector<SpawnEntry> entries) {
        SpawnQueue queue;
        *queue.Reference = std::move(entries);
        const Ecs::Entity e =
            game.Create(Position(position), SpawnerId{}, SceneUid{123, 0}, Spawner{}, Shape(EShape::Points, random),
                        ShapePoints{std::move(points)}, queue, Countdown{}, CountdownComplete{});
        SpawnerFeature::BuildSpawners(game);
        return e;
    }

    // The entities the spawners made, in the order made.
    std::vector<Ecs::Entity> Spawned() {
        Ecs::QueryDescription query;
        // Spawners carry neither of these components, so the query finds their children and not
        // the spawners themselves.
        query.WithAll<Prefab, Ecs::EntityReference>();
        std::vector<Ecs::Entity> found;
        game.GetEntities(query, found);
        // Sorts by child index, whatever order the queue had: for a queue listing children 3 and
        // 1, child 1 comes first, and the test of fixed points relies on that.
        std::sort(found.begin(), found.end(), [&](Ecs::Entity a, Ecs::Entity b) {
            return game.Get<SceneUid>(a)._index < game.Get<SceneUid>(b)._index;
        });
        return found;
    }

    const std::vector<SpawnEntry>& QueueOf(Ecs::Entity spawner) { return *game.Get<SpawnQueue>(spawner).Reference; }

    std::shared_ptr<ManualTime> time = std::make_shared<ManualTime>();
    SpawnerFeature feature{time};
    Ecs::World& game;
};

// A footprint reads as least x, least z, greatest x, greatest z: radius 4 around (10, 20) gives 6,
// 16, 14, 24. Extents are half sizes, so the circle's 2.5 is half of its radius 4 plus 1.
TEST_F(SpawnerTest, BuildSpawnersIndexesFootprintsAndGivesShapedSpawnersTheirBox) {
    // The new footprint is looked up at the old size, so the check does not need the shared index
    // to be empty.
    const std::size_t before = SpawnerFeature::Spawners().Size();
    const Ecs::Entity circle = Circle({10, 0, 20}, 4, {});
    EXPECT_EQ(SpawnerFeature::Spawners().At(before).Envelope(), (SpawnerPoint::Rectangle{6, 16, 14, 24}));
    const Platform::Bounds& box = game.Get<Platform::Bounds>(circle);
    EXPECT_EQ(box.center, (Vector3{10, 0, 20}));
    // One unit deep: the depth comes from the size's vertical component, as stored spawners expect.
    EXPECT_EQ(box.extents, (Vector3{2.5f, 25, 0.5f}));

    // The width 16 plus 1 gives 17, and half of that is the 8.5 expected below.
    const Ecs::Entity rect = game.Create(Position({0, 0, 0}), SpawnerId{}, SceneUid{121, 0}, Spawner{},
                                         Shape(EShape::Rect, true), Platform::Rect(-8, -6, 16, 12));
    // The points span 4 in x and 4 in height; each plus 1 and halved gives the 2.5 expected in x
    // and in z.
    const Ecs::Entity points =
        game.Create(Position({2, 0, 2}), SpawnerId{}, SceneUid{123, 0}, Spawner{}, Shape(EShape::Points, false),
                    ShapePoints{{Vector3{6, 0, 2}, Vector3{2, 4, -2}}});
    const Ecs::Entity bare = game.Create(Position({5, 0, 5}), SpawnerId{}, SceneUid{124, 0}, Spawner{});
    SpawnerFeature::BuildSpawners(game);

    EXPECT_EQ(game.Get<Platform::Bounds>(rect).extents, (Vector3{8.5f, 25, 0.5f}));
    // Points: the box around the spawner and its points (2..6, 0..4, -2..2), deeper by its height.
    EXPECT_EQ(game.Get<Platform::Bounds>(points).center, (Vector3{4, 2, 0}));
    EXPECT_EQ(game.Get<Platform::Bounds>(points).extents, (Vector3{2.5f, 25, 2.5f}));
    // Without a shape: indexed with a 1 x 1 footprint, no box, so never served.
    EXPECT_FALSE(game.Has<Platform::Bounds>(bare));
    std::vector<const SpawnerPoint*> found;
    // Searches a single spot. The rectangle spawner covers it as well, so the result is scanned
    // for the wanted uid and not compared as a whole.
    SpawnerFeature::Spawners().Search({5, 5, 5, 5}, found);
    const bool listed = std::any_of(found.begin(), found.end(), [](const SpawnerPoint* p) {
        return p->Uid == SceneUid{124, 0} && p->Envelope() == SpawnerPoint::Rectangle{4, 4, 6, 6};
    });
    EXPECT_TRUE(listed);

    // Neither the shape value 7 nor anything like it is known, and building must refuse it. It
    // also shows that a spawner left without a box is looked at again by a later build.
    game.Add(bare, Shape(static_cast<EShape>(7), true));
    EXPECT_THROW(SpawnerFeature::BuildSpawners(game), std::out_of_range);
}

TEST_F(SpawnerTest, NextCheckFollowsWhatIsLeftInTheQueue) {
    // Equal bounds demand an exact pause, different ones allow a random pause between them.
    struct Case {
        const char* name;
        std::vector<SpawnEntry> queue;
        std::size_t spawned;
        float nextMin, nextMax;
    };
    const float never = SpawnEntry::Never;
    // Times are read against a clock at 100: entries at 50, 60 and 99 are due, one at exactly 100
    // is due too, and 104.5 leaves 4.5 s. The queue is walked in order, and a never-entry met
    // first fixes the pause at 3 s even though an entry at 101 is just one second away.
    const std::vector<Case> cases = {
        {"first entry due later: a random 1-2 s", {Entry("Oak", 1, 105)}, 0, 1, 2},
        {"all spawned: exactly 1 s", {Entry("Oak", 1, 0), Entry("Oak", 2, 0.1f)}, 2, 1, 1},
        {"only never-entries: 3 s", {Entry("Oak", 1, never), Entry("Oak", 2, never)}, 0, 3, 3},
        {"two due, one pending: its remaining time",
         {Entry("Oak", 1, 50), Entry("Oak", 2, 99), Entry("Oak", 3, 104.5f)},
         2,
         4.5f,
         4.5f},
        {"due exactly now", {Entry("Oak", 1, 100)}, 1, 1, 1},
        {"never first, then due: 3 s although one is pending",
         {Entry("Oak", 1, never), Entry("Oak", 2, 60), Entry("Oak", 3, 101)},
         1,
         3,
         3},
        {"empty queue: a random 1-2 s", {}, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ecs::Entity spawner = Circle({0, 0, 0}, 4, c.queue);
        const std::size_t before = Spawned().size();
        feature.Execute(game);
        EXPECT_EQ(Spawned().size() - before, c.spawned);
        // Spawned entries leave the queue; pending and never-entries stay in it.
        EXPECT_EQ(QueueOf(spawner).size(), c.queue.size() - c.spawned);
        // Serving takes the mark away and starts a fresh countdown, otherwise the spawner would be
        // served again on the next call.
        EXPECT_FALSE(game.Has<CountdownComplete>(spawner));
        const Countdown& countdown = game.Get<Countdown>(spawner);
        EXPECT_GE(countdown.Duration, c.nextMin);
        EXPECT_LE(countdown.Duration, c.nextMax);
        EXPECT_EQ(countdown.Maximum, countdown.Duration);
        game.Destroy(spawner);
        // Spawned returns its own list, so destroying entities does not disturb the loop. With the
        // spawner gone as well, the next case starts with an empty world.
        for (Ecs::Entity e : Spawned()) game.Destroy(e);
    }
}

// Forty entries, all long overdue, appear in one call. Numbering the children from 1 in queue
// order lets the entity at position i be expected as child i + 1, and forty draws are enough for
// the seeded generator to give all four quarter turns.
TEST_F(SpawnerTest, SpawnedEntitiesCarryTheirSpawnerUidAndAQuarterTurn) {
    std::vector<SpawnEntry> entries;
    for (std::uint16_t k = 1; k <= 40; ++k) entries.push_back(Entry("Resource.Oak", k, 0));
    const Ecs::Entity spawner = Circle({10, 0, 20}, 4, entries);
    feature.Execute(game);

    const std::vector<Ecs::Entity> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 40u);
    std::set<float> yaws;
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        const Ecs::Entity e = spawned[i];
        EXPECT_EQ(game.Get<Prefab>(e).Id, "Resource.Oak");
        EXPECT_EQ(game.Get<SceneUid>(e), (SceneUid{120, static_cast<std::uint16_t>(i + 1)}));
        // The reference leads from a child back to its spawner.
        EXPECT_EQ(game.Get<Ecs::EntityReference>(e), game.Reference(spawner));
        const Vector3 p = game.Get<Position>(e).Vector;
        // No navigation mesh: the raw candidate inside the circle.
        EXPECT_LE(std::hypot(p.x - 10, p.z - 20), 4.0f + 1e-4f);
        EXPECT_EQ(p.y, 0.0f);
        yaws.insert(game.Get<Angle>(e).Value);
    }
    EXPECT_EQ(yaws, (std::set<float>{0, 90, 180, 270}));
}

// Seeds the generator again before both runs and compares positions, turns and the next pause.
// Angles and pauses are packed into vectors so that one comparison covers everything, and each run
// destroys what it made so both start alike.
TEST_F(SpawnerTest, TheSeededRandomGivesTheSamePlaces) {
    auto run = [&] {
        Platform::Random::Shared().SetSeed(42);
        const Ecs::Entity spawner = Circle({0, 0, 0}, 9, {Entry("Boar", 1, 0), Entry("Boar", 2, 0)});
        feature.Execute(game);
        std::vector<Vector3> places;
        for (Ecs::Entity e : Spawned()) {
            places.push_back(game.Get<Position>(e).Vector);
            places.push_back({game.Get<Angle>(e).Value, 0, 0});
            game.Destroy(e);
        }
        places.push_back({game.Get<Countdown>(spawner).Duration, 0, 0});
        game.Destroy(spawner);
        return places;
    };
    const std::vector<Vector3> first = run();
    EXPECT_EQ(first, run());
}

TEST_F(SpawnerTest, FixedPointsGoByChildIndexAndOtherShapesNeedRandom) {
    // The queue lists child 3 before child 1 on purpose: the place follows the child number and
    // not the queue order. Child n takes point n - 1, so child 1 stands at (86, 0, 14) and child 3
    // at (80, 1, 10), keeping that point's height.
    const Ecs::Entity camp = Points({86, 0, 14}, {Vector3{86, 0, 14}, Vector3{90, 0, 14}, Vector3{80, 1, 10}}, false,
                                    {Entry("Agent.Shaman", 3, 0, 123), Entry("Agent.Shaman", 1, 0, 123)});
    feature.Execute(game);
    const std::vector<Ecs::Entity> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(game.Get<Position>(spawned[0]).Vector, (Vector3{86, 0, 14}));
    EXPECT_EQ(game.Get<Position>(spawned[1]).Vector, (Vector3{80, 1, 10}));
    // The last argument counts from zero, so 1 is the second point.
    EXPECT_EQ(SpawnerFeature::GetPoint(game, camp, EShape::Points, false, 1), (Vector3{90, 0, 14}));
    // A child beyond the authored points is an error, not a read past the list.
    EXPECT_THROW(SpawnerFeature::GetPoint(game, camp, EShape::Points, false, 3), std::out_of_range);

    const Ecs::Entity circle = Circle({0, 0, 0}, 4, {});
    // A circle has no fixed points to choose by index, so asking without random is an error.
    EXPECT_THROW(SpawnerFeature::GetPoint(game, circle, EShape::Circle, false, 0), std::logic_error);
    // Random is allowed here, so what is refused is the unknown shape value itself.
    EXPECT_THROW(SpawnerFeature::GetPoint(game, circle, static_cast<EShape>(5), true, 0), std::out_of_range);
    const Vector3 wander = SpawnerFeature::GetRandomPoint(game, circle);
    EXPECT_LE(std::hypot(wander.x, wander.z), 4.0f + 1e-4f);
}

// A spawner out of view keeps its completed countdown and its queue, so it is tried again on every
// call and spawns as soon as the camera reaches it, with no new wait.
TEST_F(SpawnerTest, ASpawnerOutOfViewWaitsUntilItsBoxTouchesTheCamera) {
    const Ecs::Entity spawner = Circle({10, 0, 20}, 4, {Entry("Oak", 1, 0)});
    // The box spans x 7.5..12.5, z 19.5..20.5; the camera ends at z 19.4.
    Tolvar::Cameras::CameraGeometry::Bounds() = Platform::Bounds::FromMinMax({0, -5, 0}, {30, 5, 19.4f});
    feature.Execute(game);
    EXPECT_TRUE(game.Has<CountdownComplete>(spawner));
    EXPECT_TRUE(Spawned().empty());
    feature.Execute(game);
    EXPECT_TRUE(Spawned().empty());

    // The camera now ends exactly where the box begins, and touching counts as being in view.
    Tolvar::Cameras::CameraGeometry::Bounds() = Platform::Bounds::FromMinMax({0, -5, 0}, {30, 5, 19.5f});
    feature.Execute(game);
    EXPECT_FALSE(game.Has<CountdownComplete>(spawner));
    EXPECT_EQ(Spawned().size(), 1u);
}

TEST_F(SpawnerTest, WithEntityMovementAPendingEntryAppearsWhenItsTimeHasCome) {
    MoveEntityFeature movement(time);
    const Ecs::Entity spawner = Circle({0, 0, 0}, 4, {Entry("Oak", 1, 0), Entry("Oak", 2, 101.0f)});
    // Replaces the ready state with a countdown that the movement feature has to finish, so the
    // two features are tested together.
    game.Remove<CountdownComplete>(spawner);
    game.Add(spawner, Countdown{0, 0});
    // The clock moves first, then countdowns, then spawners, so a countdown that completes is
    // acted on in the same frame.
    auto frame = [&] {
        time->Now += time->DeltaTime;
        movement.Execute(game);
        feature.Execute(game);
    };
    frame();  // 100.1: the countdown of 0 completes at once, the first entry appears
    EXPECT_EQ(Spawned().size(), 1u);
    // The second entry is due at 101 and the clock stands at 100.1, which leaves 0.9 s.
    EXPECT_NEAR(game.Get<Countdown>(spawner).Duration, 0.9f, 1e-4f);
    while (Spawned().size() < 2 && time->Now < 103.0f) frame();
    EXPECT_EQ(Spawned().size(), 2u);
    // Countdowns complete one frame early: the look at 100.9 s comes before the entry's time, so it
    // waits out a random 1-2 s more instead of appearing at 101 s.
    EXPECT_GE(time->Now, 101.5f);
    // The longest wait ends near 100.9 + 2 = 102.9 s, just inside the limit that also stops the
    // loop.
    EXPECT_LE(time->Now, 103.0f);
}

// Two entries are equal when template, spawner and child agree. The hash must leave out the time
// as well, since equal entries need equal hashes.
TEST(SpawnEntryTest, EqualityIgnoresTimeAndTextsNameTheEntry) {
    EXPECT_EQ(Entry("Oak", 2, 5), Entry("Oak", 2, 90));
    EXPECT_EQ(Entry("Oak", 2, 5).GetHashCode(), Entry("Oak", 2, 90).GetHashCode());
    EXPECT_NE(Entry("Oak", 2, 5), Entry("Oak", 3, 5));
    EXPECT_NE(Entry("Oak", 2, 5), Entry("Rock", 2, 5));
    EXPECT_NE(Entry("Oak", 2, 5), Entry("Oak", 2, 5, 121));
    EXPECT_EQ(Entry("Resource.Oak", 2, 130).ToString(), "SpawnEntry[Resource.Oak #120:2 130s]");

    SpawnQueue queue;
    *queue.Reference = {Entry("Oak", 1, SpawnEntry::Never), Entry("Oak", 2, 60)};
    // A never-entry and one at 60 s do not count as instant; adding one at 0.1 s is enough for the
    // whole queue to count.
    EXPECT_FALSE(queue.HasInstanst());
    queue.Reference->push_back(Entry("Oak", 3, 0.1f));
    EXPECT_TRUE(queue.HasInstanst());
}

}  // namespace
