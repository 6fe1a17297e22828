// The nearest-entity lists: the live entry nearest first, the range and Dead tests of the ranged form,
// the walk past farther entries, and the loose equality of entries next to the strict Equals.
#include <gtest/gtest.h>

#include "game/world/DistanceReferenceCache.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "support/FreshGameState.hpp"

namespace {

using namespace Ecs::Game;
using Ecs::Entity;
using Ecs::EntityReference;

class NearestCacheTest : public ::testing::Test {
protected:
    // world is a reference, so nothing would destroy the world without this call.
    ~NearestCacheTest() override { Ecs::World::Destroy(world); }
    Ecs::World& world = Ecs::World::Create();
    DistanceReferenceCache cache;
};

TEST_F(NearestCacheTest, AnEmptyCacheHasNoNearest) {
    // Starts as a live reference, so the checks prove that a failed search overwrites it with
    // Null.
    EntityReference found = world.Reference(world.Create(Position()));
    EXPECT_FALSE(cache.TryGetNearest(found));
    EXPECT_EQ(found, EntityReference::Null);
    found = world.Reference(world.Create(Position()));
    EXPECT_FALSE(cache.TryGetNearest(found, 100.0f));
    EXPECT_EQ(found, EntityReference::Null);
}

TEST_F(NearestCacheTest, TheNearestLiveEntryIsFoundAfterSorting) {
    const Entity far = world.Create(Position());
    const Entity gone = world.Create(Position());
    const Entity dead = world.Create(Position(), Dead{});
    // The distances are stored squared, while the range is passed unsquared. Sorted, the list
    // reads 1 (destroyed), 4 (Dead), 9 (alive). A range of 5 means 25 and reaches the last; 3 * 3
    // = 9 just reaches it, and 2.999 does not.
    cache.Add(9.0f, far);
    cache.Add(1.0f, gone);
    cache.Add(4.0f, dead);
    // Taken before Destroy, while the entry's reference is still that of a live entity.
    const EntityReference goneReference = cache.List[1].Reference;
    world.Destroy(gone);
    world.Create(Position());  // may take the destroyed entity's id, with a new version
    cache.Sort();
    ASSERT_EQ(cache.List.size(), 3u);
    // Sorting does not drop the destroyed entity; the search has to step over it.
    EXPECT_EQ(cache.List[0].Reference, goneReference);
    EntityReference found;
    ASSERT_TRUE(cache.TryGetNearest(found));
    EXPECT_EQ(found, world.Reference(dead)) << "without a range a Dead entity still counts";
    ASSERT_TRUE(cache.TryGetNearest(found, 5.0f));
    EXPECT_EQ(found, world.Reference(far)) << "the ranged form skips the Dead one";
    EXPECT_TRUE(cache.TryGetNearest(found, 3.0f)) << "an entry exactly at the range qualifies";
    EXPECT_FALSE(cache.TryGetNearest(found, 2.999f));
    EXPECT_EQ(found, EntityReference::Null);

    cache.Clear();
    EXPECT_TRUE(cache.List.empty());
    EXPECT_GE(cache.List.capacity(), 32u) << "cleared, not reallocated";
}

// The search takes the first entry that qualifies and does not compare further, so it gives the
// nearest one only after Sort. Range 2 means 4, which rules out 16 and leads to b; range 10 means
// 100, so a at 16 is taken although b is at 1.
TEST_F(NearestCacheTest, AnUnsortedListStillAnswersWithALiveEntryInRange) {
    const Entity a = world.Create(Position());
    const Entity b = world.Create(Position());
    cache.Add(16.0f, a);
    cache.Add(1.0f, b);
    EntityReference found;
    ASSERT_TRUE(cache.TryGetNearest(found, 2.0f));
    EXPECT_EQ(found, world.Reference(b));
    ASSERT_TRUE(cache.TryGetNearest(found, 10.0f));
    EXPECT_EQ(found, world.Reference(a)) << "not the nearest, but in range";
}

TEST_F(NearestCacheTest, EntriesCloserThanAThousandthAreEqualButNotTheSame) {
    const Entity a = world.Create(Position());
    const Entity b = world.Create(Position());
    const DistancedEntityReference first(2.0f, a);
    const DistancedEntityReference second(2.0005f, b);
    // A difference of 0.0005 is within the tolerance, and the differing entities do not matter
    // here. Equals does tell the two apart. Since first < second holds as well, == and < can both
    // be true for one pair, so ordering must not be built on ==.
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
    EXPECT_FALSE(first.Equals(second));
    EXPECT_TRUE(first.Equals(DistancedEntityReference(2.0f, world.Reference(a))));
    EXPECT_TRUE(first != DistancedEntityReference(2.01f, a));
    EXPECT_TRUE(first < second);
    EXPECT_EQ(DistancedEntityReference::Comparer.Compare(second, first), 1);
    EXPECT_EQ(DistancedEntityReference::Comparer.Compare(first, first), 0);
    EXPECT_EQ(first.GetHashCode(), DistancedEntityReference(2.0f, a).GetHashCode());
}

TEST_F(NearestCacheTest, TheGameCachesAreEmptiedWhenTheGameScopeEnds) {
    {
        // The caches are shared by the whole game, and their entries refer to this test's world.
        // Entries left over would reach into later tests.
        FreshGameState scope;
        GameResources::EnemiesCache().Add(1.0f, world.Create(Position()));
        GameResources::ResourcesCache().Add(1.0f, world.Create(Position()));
    }
    FreshGameState next;
    EXPECT_TRUE(GameResources::EnemiesCache().List.empty());
    EXPECT_TRUE(GameResources::ResourcesCache().List.empty());
}

}  // namespace
