/*
 * Tests what World guarantees for single entities, then the component registry and the pooled
 * sets. Adding or removing a type moves an entity to another archetype, so tests read values back
 * through the same handle after a change. A World is found by index and an entity by id and
 * version, which lets an EntityReference notice that either is gone. The event tests subscribe
 * first, then act, and compare the recorded calls with the expected order. The fixture's world is
 * destroyed in TearDown; worlds made inside a test are destroyed there.
 */
#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Components.hpp"
#include "platform/ecs/PooledHashSet.hpp"

using namespace Platform::Ecs;
using namespace EcsTest;

namespace {
class WorldTest : public ::testing::Test {
protected:
    void TearDown() override { World::Destroy(w); }
    World& w = World::Create();
    std::vector<std::string> log;
};
}  // namespace

TEST_F(WorldTest, ComponentsAreStoredReadAndMoved) {
    Entity e = w.Create(Position{1, 2}, Name{"a"}, Owned{std::make_unique<int>(7)});
    EXPECT_TRUE(w.Has<Position>(e));
    EXPECT_FALSE(w.Has<Health>(e));
    w.Get<Position>(e).X = 5;  // writes through the reference
    EXPECT_EQ(w.Get<Position>(e).X, 5);
    // Owned cannot be copied, so the pointer reaching the new archetype shows that components are
    // moved, not copied.
    w.Add<Health>(e, Health{3});  // moves the entity to another archetype
    EXPECT_EQ(*w.Get<Owned>(e).Ptr, 7);
    EXPECT_EQ(w.Get<Name>(e).Value, "a");
    w.Remove<Position, Name>(e);
    EXPECT_FALSE(w.Has<Position>(e));
    EXPECT_EQ(w.Get<Health>(e).Value, 3);
    EXPECT_EQ(w.TryGet<Position>(e), nullptr);
    Health h;
    EXPECT_TRUE(w.TryGet<Health>(e, h));
    EXPECT_EQ(h.Value, 3);
}

TEST_F(WorldTest, MissingComponentAndDeadEntityThrowTypedErrors) {
    Entity e = w.Create(Position{});
    EXPECT_THROW(w.Get<Health>(e), MissingComponentException);
    EXPECT_THROW(w.Set<Health>(e, Health{1}), MissingComponentException);
    w.Destroy(e);
    EXPECT_THROW(w.Get<Position>(e), MissingComponentException);
    // Errors for a dead entity, and for Entity::Null, have the same type as those for a missing
    // component, so callers cannot tell them apart by type.
    EXPECT_THROW(w.Add<Health>(e), MissingComponentException);
    EXPECT_NO_THROW(w.Destroy(e));  // a second destroy is harmless
    EXPECT_THROW(w.Get<Position>(Entity::Null), MissingComponentException);
}

TEST_F(WorldTest, IdsAreReusedWithANewVersion) {
    Entity a = w.Create(Position{});
    EntityReference ra = w.Reference(a);
    EXPECT_TRUE(ra.IsAlive());
    w.Destroy(a);
    EXPECT_FALSE(ra.IsAlive());
    Entity b = w.Create(Health{});
    EXPECT_EQ(b.Id, a.Id);
    EntityReference rb = w.Reference(b);
    EXPECT_EQ(rb.Version, ra.Version + 1);
    // a and b share an id, so only the version tells them apart: ra must stay dead although a live
    // entity has its id again.
    EXPECT_FALSE(ra.IsAlive());
    EXPECT_TRUE(rb.IsAlive());
    EXPECT_NE(ra, rb);
    // The hash has to take in the version too, since the ids are equal.
    EXPECT_NE(std::hash<EntityReference>()(ra), std::hash<EntityReference>()(rb));
    EXPECT_FALSE(EntityReference::Null.IsAlive());
    EXPECT_TRUE(Entity::Null.IsNull());
    EXPECT_FALSE((Entity{-1, 0}).IsNull());  // both fields count
}

TEST_F(WorldTest, HandlesOfADestroyedWorldReadAsDead) {
    World& other = World::Create();
    Entity e = other.Create(Position{});
    EntityReference r = other.Reference(e);
    const int index = other.Id();
    World::Destroy(other);
    EXPECT_EQ(World::Get(index), nullptr);
    EXPECT_FALSE(r.IsAlive());
    World& next = World::Create();
    // If a new world could take the old index, r would look into that world and might find a live
    // entity with the same id and version.
    EXPECT_GT(next.Id(), index);  // indices are not reused
    World::Destroy(next);
}

TEST_F(WorldTest, ComponentTypeInfoAndTextForms) {
    EXPECT_EQ(TypeOf<Position>().Name(), "Position");
    // An empty struct has a sizeof of at least 1 in C++; a tag is reported as 0, having nothing to
    // store.
    EXPECT_EQ(TypeOf<Complete>().ByteSize(), 0u);
    EXPECT_EQ(TypeOf<Health>().ByteSize(), sizeof(Health));
    using Other = Platform::Ecs::Boxed<float, struct OtherTag>;
    EXPECT_NE(TypeOf<Delay>(), TypeOf<Other>());
    Entity e = w.Create(Position{3, 4}, EState::Busy, Delay{0.5f}, Loop{true}, Complete{});
    // The text depends on the kind of type: Position uses its own ToString, the enum prints its
    // number, the boxed values print what they hold, and a tag prints its name.
    EXPECT_EQ(w.ComponentText(e, TypeOf<Position>()), "3,4");
    EXPECT_EQ(w.ComponentText(e, TypeOf<EState>()), "3");
    EXPECT_EQ(w.ComponentText(e, TypeOf<Delay>()), "0.5");
    EXPECT_EQ(w.ComponentText(e, TypeOf<Loop>()), "True");
    EXPECT_EQ(w.ComponentText(e, TypeOf<Complete>()), "Complete");
    ComponentTypes types = w.GetComponentTypes(e);
    EXPECT_EQ(types.size(), 5u);
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), [](auto a, auto b) { return a.Id < b.Id; }));
}

struct EventCase {
    const char* name;
    std::function<void(World&, Entity)> act;
    std::vector<std::string> expected;
};

TEST_F(WorldTest, EventTiming) {
    const std::vector<EventCase> cases = {
        {"add raises added", [](World& w, Entity e) { w.Add<Health>(e, Health{1}); }, {"added Health 1"}},
        {"set raises set even for an equal value",
         [](World& w, Entity e) {
             w.Add<Health>(e, Health{1});
             w.Set<Health>(e, Health{1});
             w.Set<Health>(e, Health{1});
         },
         {"added Health 1", "set Health 1", "set Health 1"}},
        {"writing through Get raises nothing",
         [](World& w, Entity e) {
             w.Add<Health>(e, Health{1});
             // Get returns a plain reference, so World has no part in this write; code that needs
             // the event must call Set.
             w.Get<Health>(e).Value = 9;
         },
         {"added Health 1"}},
        {"re-adding a present type overwrites as a set",
         [](World& w, Entity e) {
             w.Add<Health>(e, Health{1});
             w.Add<Health>(e, Health{2});
         },
         {"added Health 1", "set Health 2"}},
        {"remove raises removed with the value, once per present type",
         [](World& w, Entity e) {
             w.Add<Health>(e, Health{4});
             w.Remove<Health, Name>(e);
         },
         {"added Health 4", "removed Health 4"}},
        {"destroy raises removed for each component",
         [](World& w, Entity e) {
             w.Add<Health>(e, Health{5});
             w.Add<Complete>(e);
             // Position goes as well, but no handler listens for it, so the log shows Health and
             // Complete.
             w.Destroy(e);
         },
         {"added Health 5", "added Complete", "removed Health 5", "removed Complete"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        World& world = World::Create();
        std::vector<std::string> seen;
        world.SubscribeAdded<Health>(
            [&](Entity, Health& h) { seen.push_back("added Health " + std::to_string(h.Value)); });
        world.SubscribeSet<Health>([&](Entity, Health& h) { seen.push_back("set Health " + std::to_string(h.Value)); });
        world.SubscribeRemoved<Health>(
            [&](Entity, Health& h) { seen.push_back("removed Health " + std::to_string(h.Value)); });
        world.SubscribeAdded<Complete>([&](Entity, Complete&) { seen.push_back("added Complete"); });
        world.SubscribeRemoved<Complete>([&](Entity, Complete&) { seen.push_back("removed Complete"); });
        c.act(world, world.Create(Position{}));
        EXPECT_EQ(seen, c.expected);
        World::Destroy(world);
    }
}

TEST_F(WorldTest, CreateRaisesAddedAfterEveryComponentIsInPlace) {
    std::vector<std::string> seen;
    w.SubscribeAdded<Name>([&](Entity e, Name& n) {
        seen.push_back(n.Value +
                       (w.Has<Health>(e) ? " sees health " + std::to_string(w.Get<Health>(e).Value) : " alone"));
    });
    w.SubscribeAdded<Health>([&](Entity, Health&) { seen.push_back("health"); });
    // All components are stored before the first event, so the Name handler, called first, already
    // sees Health 8. With events raised while storing, it would report " alone".
    w.Create(Name{"sound"}, Health{8});
    EXPECT_EQ(seen, (std::vector<std::string>{"sound sees health 8", "health"}));
    // The type-array form adds default values, raising added in array order.
    seen.clear();
    const ComponentTypes types = {TypeOf<Health>(), TypeOf<Name>()};
    Entity e = w.Create(types);
    EXPECT_EQ(seen, (std::vector<std::string>{"health", " sees health 0"}));
    EXPECT_EQ(w.Get<Health>(e).Value, 0);
}

TEST_F(WorldTest, CreateStopsRaisingAddedWhenAHandlerReplacedTheEntity) {
    int healthAdded = 0;
    bool replace = true;
    w.SubscribeAdded<Name>([&](Entity e, Name&) {
        if (!replace) return;
        replace = false;
        w.Destroy(e);
        w.Create(Health{1});  // takes the freed id, with a new version
    });
    w.SubscribeAdded<Health>([&](Entity, Health&) { ++healthAdded; });
    // Name's event comes first and its handler frees the id, which the replacement takes; the
    // replacement's Health raises one event. Create must then compare versions: by id alone it
    // would find a live entity with Health and raise a second.
    w.Create(Name{"gone"}, Health{2});
    EXPECT_EQ(healthAdded, 1);  // the replacement's own event, not a second one for the destroyed entity
    healthAdded = 0;
    replace = true;
    const ComponentTypes types = {TypeOf<Name>(), TypeOf<Health>()};
    w.Create(types);
    EXPECT_EQ(healthAdded, 1);
}

TEST_F(WorldTest, SeveralSubscribersAndUnsubscribeDuringDispatch) {
    std::vector<int> seen;
    SubscriptionId second = 0;
    w.SubscribeAdded<Health>([&](Entity, Health&) {
        seen.push_back(1);
        // This runs before the second handler's turn, which is therefore skipped in this same
        // dispatch. On the second Create the subscription is already gone and the call does
        // nothing.
        w.Unsubscribe(second);
    });
    second = w.SubscribeAdded<Health>([&](Entity, Health&) { seen.push_back(2); });
    w.SubscribeAdded<Health>([&](Entity, Health&) { seen.push_back(3); });
    w.Create(Health{});
    w.Create(Health{});
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 1, 3}));
}

// A handler that unsubscribes itself while it runs must finish safely, and the others still hear.
TEST_F(WorldTest, HandlerUnsubscribingItselfFinishesItsCall) {
    std::vector<std::string> seen;
    SubscriptionId self = 0;
    const std::string label(64, 'x');  // held by the handler itself, on the heap
    self = w.SubscribeAdded<Health>([&, label](Entity, Health&) {
        // The running callable must outlive this call: label is one of its captures and is read on
        // the next line, so freeing the callable here would leave that read dangling.
        w.Unsubscribe(self);
        seen.push_back(label.substr(0, 4));
    });
    w.SubscribeAdded<Health>([&](Entity, Health&) { seen.push_back("other"); });
    w.Create(Health{});
    w.Create(Health{});
    EXPECT_EQ(seen, (std::vector<std::string>{"xxxx", "other", "other"}));
}

template <int N>
struct Registered {
    int Value = N;
};
// The fold expression calls ComponentId once per number. Each Registered<N> is a type of its own,
// so 64 numbers give 64 registrations.
template <int... Ns>
void RegisterAll(std::integer_sequence<int, Ns...>) {
    (ComponentId<Registered<Ns>>(), ...);
}

// Types may register on a worker thread while the main thread reads the registry.
TEST(ComponentRegistryTest, LookupsWhileAnotherThreadRegisters) {
    // Registered before the thread starts, so the loop looks up a finished entry while others are
    // being added.
    const int known = ComponentId<Health>();
    std::atomic<bool> done{false};
    std::thread registering([&done] {
        RegisterAll(std::make_integer_sequence<int, 64>());
        done = true;
    });
    std::size_t read = 0;
    // The do-while gives at least one read even if the worker is done at once, so read ends above
    // 0.
    do {
        read += ComponentInfoOf(known).ByteSize + static_cast<std::size_t>(ComponentTypeCount());
    } while (!done);
    registering.join();
    EXPECT_GT(read, 0u);
    EXPECT_EQ(ComponentInfoOf(ComponentId<Registered<63>>()).Name, "Registered<63>");
    EXPECT_EQ(ComponentInfoFor<Registered<7>>().ByteSize, sizeof(int));
}

TEST(PooledHashSetTest, KeepsFirstInsertionOrderAndPoolsSets) {
    auto lease = HashSetPool<int>::Get();
    auto* set = lease.Get();
    EXPECT_TRUE(set->Add(3));
    EXPECT_TRUE(set->Add(1));
    // A second Add of 3 is refused and leaves it in first place.
    EXPECT_FALSE(set->Add(3));
    EXPECT_TRUE(set->Add(2));
    EXPECT_EQ(set->Items(), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(set->Remove(1));
    EXPECT_EQ(set->Items(), (std::vector<int>{3, 2}));
    EXPECT_TRUE(set->Contains(2));
    lease.Return();
    auto again = HashSetPool<int>::Get();
    // After Return, set is only compared, not read through. The pool hands out the set it just got
    // back, emptied.
    EXPECT_EQ(again.Get(), set);
    EXPECT_TRUE(again->Empty());
}

TEST(PooledHashSetTest, LeasesGiveTheirSetBackExactlyOnce) {
    using Pool = HashSetPool<int>;
    Pool::Set* taken = nullptr;
    std::size_t before = 0;
    {
        auto lease = Pool::Get();
        // Counted after the lease is taken, so a single return must show as exactly one more.
        before = Pool::Pooled();
        lease->Add(3);
        lease->Add(1);
        lease->Add(3);
        EXPECT_EQ(lease->Items(), (std::vector<int>{3, 1}));
        taken = lease.Get();
        auto moved = std::move(lease);  // one set, one owner
        EXPECT_FALSE(lease);
        moved.Return();
        moved.Return();  // a second return does nothing
        EXPECT_EQ(Pool::Pooled(), before + 1);
    }
    EXPECT_EQ(Pool::Pooled(), before + 1);  // the ended leases gave nothing back again
    auto again = Pool::Get();
    EXPECT_EQ(again.Get(), taken);
    EXPECT_TRUE(again->Empty());
    // Had the set been put back twice, this second Get would receive the one that again still
    // holds.
    auto other = Pool::Get();
    EXPECT_NE(other.Get(), taken);  // never handed out twice
}

TEST_F(WorldTest, ComponentsWithConstMembersAreReplacedOnSet) {
    struct Fixed {
        const int Value;
    };
    Entity e = w.Create(Fixed{1});
    // The const member rules out assignment, so Set has to end the old value and construct the new
    // one in its place.
    w.Set<Fixed>(e, Fixed{2});
    EXPECT_EQ(w.Get<Fixed>(e).Value, 2);
    w.Add<Health>(e, Health{1});  // moves the const-member component to another table
    EXPECT_EQ(w.Get<Fixed>(e).Value, 2);
}
