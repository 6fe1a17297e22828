// Nearest-entity lists: readers skip what died since the refresh.
#include <gtest/gtest.h>

#include "game/world/DistanceReferenceCache.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/WorldComponents.hpp"

namespace {

using namespace Ecs::Game;

// Gives each test its own world. The destructor body runs before the members are destroyed, so the
// cache outlives the world its references point into.
class DistanceCacheTest : public ::testing::Test {
protected:
    ~DistanceCacheTest() override { Ecs::World::Destroy(world); }
    Ecs::World& world = Ecs::World::Create();
    DistanceReferenceCache cache;
};

TEST_F(DistanceCacheTest, EmptyCacheFindsNothing) {
    // Starts from a live reference, so the Null seen afterwards must have been written by the
    // failed lookup. It is filled again before the overload with a range.
    Ecs::EntityReference found = world.Reference(world.Create(Position{}));
    EXPECT_FALSE(cache.TryGetNearest(found));
    EXPECT_EQ(found, Ecs::EntityReference::Null);
    found = world.Reference(world.Create(Position{}));
    EXPECT_FALSE(cache.TryGetNearest(found, 10.0f));
    EXPECT_EQ(found, Ecs::EntityReference::Null);
}

TEST_F(DistanceCacheTest, NearestLiveEntryWithTheRangeInclusiveAndDeadSkippedOnlyWithARange) {
    const Ecs::Entity dead = world.Create(Position{});
    world.Add(dead, Dead{});
    const Ecs::Entity gone = world.Create(Position{});
    const Ecs::Entity atRange = world.Create(Position{});
    const Ecs::Entity beyond = world.Create(Position{});
    // Stored distances are squares while the range passed in is not: a range of 2 reaches 4.0 but
    // not 4.01, and 2.1 reaches up to 4.41. Entries are added out of order, so Sort has to run
    // before a lookup.
    cache.Add(4.0f, atRange);
    cache.Add(4.01f, beyond);
    cache.Add(0.5f, gone);
    cache.Add(1.0f, dead);
    cache.Sort();
    // Destroyed after sorting, so the nearest entry is a stale reference that readers must step
    // over.
    world.Destroy(gone);

    Ecs::EntityReference found;
    ASSERT_TRUE(cache.TryGetNearest(found));
    EXPECT_EQ(found, world.Reference(dead)) << "without a range only liveness counts";
    ASSERT_TRUE(cache.TryGetNearest(found, 2.0f));
    EXPECT_EQ(found, world.Reference(atRange));
    world.Destroy(atRange);
    EXPECT_FALSE(cache.TryGetNearest(found, 2.0f)) << "the walk goes on past the range but finds none";
    ASSERT_TRUE(cache.TryGetNearest(found, 2.1f));
    EXPECT_EQ(found, world.Reference(beyond));
}

TEST_F(DistanceCacheTest, LooseEqualityComparesDistancesOnly) {
    const DistancedEntityReference a(1.0f, world.Create(Position{}));
    const DistancedEntityReference b(1.0005f, world.Create(Position{}));
    // Different entities compare equal because the distances differ by just 0.0005. Ordering has
    // no such tolerance, so a == b and a < b hold together here.
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(b));
    EXPECT_TRUE(a.Equals(a));
    EXPECT_EQ(DistancedEntityReference::Comparer.Compare(a, b), -1);
    EXPECT_TRUE(a < b);
}

}  // namespace
