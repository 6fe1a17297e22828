/*
 * Runs the instance factory against real template pools and checks which queued entities get an
 * instance, in what order and when. Make puts an entity with a prefab name and a position into the
 * world, Execute queues it and starts a batch, and RunFrame lets loads and held spawns go on.
 * RecordingPost and Brains keep what the factory hands them, so tests can read order and counts
 * afterwards. With a warm pool and no held spawn a batch ends inside Execute; otherwise the test
 * has to run frames as well.
 */
#include <algorithm>
#include <memory>

#include "PoolFixture.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/TimeImplementation.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/InstanceFactory.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"

namespace WorldTest {
namespace {

using Ecs::Entity;
using Ecs::EntityReference;
using namespace Ecs::Game;

// Records the entities it finishes, in order; may hold each spawn for a number of frames.
class RecordingPost final : public ISpawnerPostFactory {
public:
    bool Accepts(Ecs::World&, Entity) override { return true; }
    Platform::Task<> Spawn(Ecs::World& world, Entity entity, AArchBehaviour&) override {
        // Stored before the wait, so an entity counts as spawned while its task is still pending.
        // With frames at 3 the task stays open over the next frames, and the factory's batch with
        // it.
        spawned.push_back(world.Reference(entity));
        if (frames > 0) co_await Platform::Frames(frames);
    }
    void Despawn(Ecs::World& world, Entity entity) override { despawned.push_back(world.Reference(entity)); }
    std::vector<EntityReference> spawned, despawned;
    int frames = 0;
};

class Brains final : public IBrainRelease {
public:
    void MarkDestroyed(const EntityReference& brain) override { marked.push_back(brain); }
    std::vector<EntityReference> marked;
};

class ManualTime final : public Tolvar::ITime {
public:
    float Delta() const override { return 0; }
    float RealtimeSinceStartup() const override { return 0; }
    float RealtimeSinceLoad() const override { return 0; }
    // The one reading that moves, and it does so when a test changes now; the rest stay zero or
    // default.
    double Timestamp() const override { return now; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
    double now = 1000.0;
};

class InstanceFactoryTest : public PoolFixture {
protected:
    InstanceFactoryTest() {
        // post and brains must exist before the factory, which receives them here. The pools and
        // names it also needs come from PoolFixture, whose constructor has already run.
        post = std::make_shared<RecordingPost>();
        brains = std::make_shared<Brains>();
        factory = std::make_unique<InstanceFactoryFeature>(
            *prefabs, std::vector<std::shared_ptr<ISpawnerPostFactory>>{post}, *names, time, brains);
    }
    // The factory goes first, while the clock, the recorders and the pools and world of
    // PoolFixture are still there.
    ~InstanceFactoryTest() override { factory.reset(); }

    Entity Make(const std::string& prefab, Platform::Vector3 at, bool withParent = false) {
        const Entity e = game.Create(Prefab(prefab), Position(at));
        // Parents the entity to anchor, which takes it out of the group that pays NoParentPenalty
        // when a full queue is sorted.
        if (withParent) game.Add(e, Ecs::Parent(game.Reference(anchor)));
        return e;
    }
    // Execute comes before the frame, so work started in a tick already gets that tick's frame to
    // advance.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            factory->Execute(game);
            loop.RunFrame();
        }
    }

    // Has a Position but no Prefab, so the factory has nothing to make for it. It serves as a
    // parent and, in the test of the dead, as a brain.
    Entity anchor = game.Create(Position());
    ManualTime time;
    std::shared_ptr<RecordingPost> post;
    std::shared_ptr<Brains> brains;
    std::unique_ptr<InstanceFactoryFeature> factory;
};

// One entity short of the 256 at which the queue is sorted. The positions repeat seven distances,
// 0 to 60, so a sort by distance would give another order than the query's.
TEST_F(InstanceFactoryTest, FewerThanAFullBatchAreMadeInQueueOrder) {
    Warm("Tree", 255);
    std::vector<Entity> entities;
    for (int i = 0; i < 255; ++i) entities.push_back(Make("Tree", {static_cast<float>(i % 7) * 10.0f, 0, 0}));
    // The queue's order is the query's.
    std::vector<Entity> queued;
    // Read before Execute, while the entities are still as the factory will find them.
    Ecs::QueryDescription query;
    query.WithAll<Prefab, Position>();
    game.GetEntities(query, queued);

    factory->Execute(game);
    ASSERT_EQ(post->spawned.size(), 255u) << "a warm pool makes the whole batch in the tick";
    for (std::size_t i = 0; i < queued.size(); ++i) EXPECT_EQ(post->spawned[i].Entity, queued[i]) << i;
    for (const Entity e : entities) {
        EXPECT_TRUE(game.Has<ArchBehaviourHandle>(e));
        EXPECT_FALSE(game.Has<PrefabCreation>(e));
    }
    EXPECT_FALSE(factory->IsCreating());
}

TEST_F(InstanceFactoryTest, AFullQueueIsSortedAndTheRestWaitsForTheNextBatch) {
    Warm("Tree", 300);
    std::vector<std::pair<float, Entity>> byPriority;
    for (int i = 0; i < 300; ++i) {
        // Distinct distances in a scrambled order.
        const float x = static_cast<float>((i * 37) % 300);
        // 37 and 300 share no factor, so x takes each value from 0 to 299 once: i = 1 gives 37, i
        // = 9 gives 333 % 300 = 33. The key is the squared distance plus a penalty that is the
        // same for all of them, so x alone decides the order and there are no ties.
        byPriority.emplace_back(x * x + Ecs::Game::InstanceFactoryFeature::NoParentPenalty, Make("Tree", {x, 0, 0}));
    }
    std::sort(byPriority.begin(), byPriority.end(), [](auto& a, auto& b) { return a.first < b.first; });

    factory->Execute(game);
    ASSERT_EQ(post->spawned.size(), 256u);
    for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(post->spawned[i].Entity, byPriority[i].second) << i;
    // 300 queued less a batch of 256 leaves 44, the farthest ones, still marked with
    // PrefabCreation.
    EXPECT_EQ(factory->Queue().size(), 44u);
    for (std::size_t i = 256; i < 300; ++i) EXPECT_TRUE(game.Has<PrefabCreation>(byPriority[i].second));

    factory->Execute(game);
    EXPECT_EQ(post->spawned.size(), 300u);
    EXPECT_TRUE(factory->Queue().empty());
}

// 254 + 44 + 2 entities make 300, enough for sorting. The 254 parented ones reach at most 253 *
// 253 = 64009, then comes the parented one at 400 * 400 = 160000. The near one without a parent
// has just 100 but pays the penalty, so it takes the last place, 255, and the 44 at 1000 wait.
// This holds only while the penalty is above 159900.
TEST_F(InstanceFactoryTest, AParentWeighsMoreThanDistance) {
    Warm("Tree", 300);
    for (int i = 0; i < 254; ++i) Make("Tree", {static_cast<float>(i), 0, 0}, true);
    for (int i = 0; i < 44; ++i) Make("Tree", {1000, 0, 0});
    const Entity farWithParent = Make("Tree", {400, 0, 0}, true);
    const Entity nearWithout = Make("Tree", {10, 0, 0});

    factory->Execute(game);
    ASSERT_EQ(post->spawned.size(), 256u);
    EXPECT_EQ(post->spawned[254].Entity, farWithParent);
    EXPECT_EQ(post->spawned[255].Entity, nearWithout);
}

TEST_F(InstanceFactoryTest, EntitiesQueuedDuringABatchWaitForTheNext) {
    // The pool is warm, so this hold is what keeps the first batch open across the next Execute.
    post->frames = 3;
    Warm("Tree", 4);
    const Entity first = Make("Tree", {});
    factory->Execute(game);
    EXPECT_TRUE(factory->IsCreating());
    const Entity second = Make("Tree", {});
    factory->Execute(game);
    EXPECT_EQ(factory->Queue().size(), 1u) << "not added to the running batch";
    // Frames run here without Execute, so the first batch can end but no new one can start; second
    // must still carry PrefabCreation.
    RunUntil([&] { return !factory->IsCreating(); });
    EXPECT_FALSE(game.Has<PrefabCreation>(first));
    EXPECT_TRUE(game.Has<PrefabCreation>(second));
    Tick(6);
    EXPECT_FALSE(game.Has<PrefabCreation>(second));
    EXPECT_TRUE(game.Has<ArchBehaviourHandle>(second));
}

TEST_F(InstanceFactoryTest, AnEntityDestroyedWhileItsInstanceLoadsSendsTheInstanceBack) {
    const Entity e = Make("Tree", {});
    factory->Execute(game);  // the instance is loading (a cold pool)
    // Destroyed between the start of the load and its end. The instance that arrives has no owner
    // any more and has to land in the pool's free list, with no behaviour left registered.
    game.Destroy(e);
    RunUntil([&] { return !factory->IsCreating(); });
    EXPECT_TRUE(post->spawned.empty()) << "no behaviour spawned";
    EXPECT_EQ(instances->FreeCount("Tree"), 1u);
    EXPECT_EQ(GameResources::ArchBehaviours().Count(), 0);
}

TEST_F(InstanceFactoryTest, TemplatesThatCannotBeMadeAreReportedOnceAndTheFactoryGoesOn) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    // Three ways to fail: a name without a record, a template with an unknown component type, and
    // one that builds but has no ArchBehaviour on its root. The good entity shows that failures do
    // not hold up the others.
    const Entity missing = Make("Nobody", {});
    const Entity broken = Make("Broken", {});
    const Entity plain = Make("Plain", {});
    const Entity good = Make("Tree", {});
    Tick(20);
    EXPECT_FALSE(factory->IsCreating());
    for (const Entity e : {missing, broken, plain}) {
        EXPECT_TRUE(game.Has<PrefabCreationFailed>(e));
        EXPECT_FALSE(game.Has<PrefabCreation>(e));
        EXPECT_FALSE(game.Has<ArchBehaviourHandle>(e));
    }
    EXPECT_TRUE(game.Has<ArchBehaviourHandle>(good));
    const auto errors = sink.Messages(Platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_TRUE(
        sink.Contains(Platform::LogLevel::Error, "\"Nobody\" could not be created: Prefab \"Nobody\" not found!"));
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "\"Broken\" could not be created"));
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "\"Plain\" could not be created"));
    // PrefabCreationFailed keeps the three out of the queue; without it each tick would log the
    // errors again.
    Tick(10);
    EXPECT_EQ(sink.Messages(Platform::LogLevel::Error).size(), 3u) << "never queued again";
}

TEST_F(InstanceFactoryTest, TheDeadLeaveWhenBothClocksHavePassed) {
    Warm("Tree", 1);
    const Entity e = Make("Tree", {});
    factory->Execute(game);
    ASSERT_TRUE(game.Has<ArchBehaviourHandle>(e));
    const int frame = loop.Time().FrameCount;
    // Stamped with time 1000 and the current frame. At 1003 a frame has passed but the time has
    // not gone beyond 3 s, so the entity stays; at 1003.01 both conditions hold and it leaves.
    game.Add(e, Dead{time.now, 3.0f, frame, 0});
    game.Add(e, FsmReference{game.Reference(anchor)});
    factory->Execute(game);
    time.now += 3.0;  // not more than 3 s yet
    loop.RunFrame();
    factory->Execute(game);
    EXPECT_TRUE(game.IsAlive(e));
    time.now += 0.01;
    factory->Execute(game);
    EXPECT_FALSE(game.IsAlive(e));
    EXPECT_EQ(post->despawned.size(), 1u);
    EXPECT_EQ(instances->FreeCount("Tree"), 1u);
    ASSERT_EQ(brains->marked.size(), 1u);
    // The brain handed over is the target of FsmReference, not the dead entity itself.
    EXPECT_EQ(brains->marked[0].Entity, anchor);
}

TEST_F(InstanceFactoryTest, UpgradesReplaceTheViewAndUnknownIdsAreDropped) {
    Warm("Tree", 1);
    const Entity structure = game.Create(ViewReference{});
    const Entity view =
        game.Create(Prefab("Tree"), Position({5, 0, 5}), Angle(90), Ecs::Parent(game.Reference(structure)));
    // The two entities refer to each other, so this link can be set only once the view exists.
    game.Get<ViewReference>(structure).View = game.Reference(view);
    factory->Execute(game);

    // An id without a record removes the request and leaves the view as it was, so the bad upgrade
    // is not tried again.
    game.Add(view, PrefabUpgrade{"Nobody"});
    factory->Execute(game);
    EXPECT_TRUE(game.IsAlive(view));
    EXPECT_FALSE(game.Has<PrefabUpgrade>(view));
    EXPECT_EQ(game.Get<Prefab>(view).Id, "Tree");

    game.Add(view, PrefabUpgrade{"Rock"});
    factory->Execute(game);
    EXPECT_FALSE(game.IsAlive(view));
    // The upgrade makes a new entity instead of changing the old one. Position and Angle are
    // carried over and the structure's link is moved, so a reference to the old view kept
    // elsewhere is dead from here on.
    const EntityReference next = game.Get<ViewReference>(structure).View;
    ASSERT_TRUE(next.IsAlive());
    EXPECT_EQ(game.Get<Prefab>(next.Entity).Id, "Rock");
    EXPECT_EQ(game.Get<Angle>(next.Entity).Value, 90.0f);
    EXPECT_EQ(game.Get<Position>(next.Entity).Vector, (Platform::Vector3{5, 0, 5}));
    EXPECT_EQ(instances->FreeCount("Tree"), 1u);
    // No Rock was warmed, so the instance has to load. Execute runs in the condition, once before
    // each frame, to queue the new entity and then let its batch finish.
    RunUntil([&] {
        factory->Execute(game);
        return game.Has<ArchBehaviourHandle>(next.Entity);
    });
    EXPECT_TRUE(game.Has<ArchBehaviourHandle>(next.Entity));
}

}  // namespace
}  // namespace WorldTest
