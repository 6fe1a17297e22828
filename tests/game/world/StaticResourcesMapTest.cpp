/*
 * Checks a map that files entities by the 64-unit ground cell of their position and answers radius
 * lookups from the cells a circle reaches. Each test adds entities, copies out what a lookup
 * returns and compares it in order, because the visiting order of the cells is part of what is
 * checked. Lookups also do upkeep: a dead entity they meet queues its cell, and a later refresh
 * purges the queued cells. The last test leaves the fixture's own map alone and goes through the
 * feature that fills the shared one.
 */
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "game/world/GameComponents.hpp"
#include "game/world/StaticResourcesMap.hpp"

namespace {

using Ecs::Entity;
using Ecs::Game::CellIndex;
using Ecs::Game::Position;
using Ecs::Game::ReferenceList;
using Ecs::Game::StaticResourcesMap;
using Platform::Vector3;

class StaticResourcesMapTest : public ::testing::Test {
protected:
    // The map lets go of its entities while the world they came from still exists.
    ~StaticResourcesMapTest() override {
        map.Clear();
        Ecs::World::Destroy(game);
    }
    // The entity's Position and the place it is filed under are the same value, so its cell
    // matches its component.
    Entity Add(Vector3 at) {
        const Entity e = game.Create(Position(at));
        map.Add(at, e);
        return e;
    }
    // The entities a lookup returns, in order; the list goes back to its pool.
    std::vector<Entity> Get(Vector3 at, float radius, bool test) {
        // The list is borrowed from a pool, so the entities are copied out before Dispose; the
        // reference must not be read after it.
        ReferenceList& list = map.Get(at, radius, test);
        std::vector<Entity> out;
        for (const auto& r : list.List()) out.push_back(r.Entity);
        list.Dispose();
        return out;
    }

    Ecs::World& game = Ecs::World::Create();
    StaticResourcesMap map;
};

// Only x and z pick the cell, and height is ignored. -0.1 / 64 floors to -1, where truncation
// would give 0; -64.0 lies exactly on an edge and belongs to -1, while -64.1 falls into -2. NaN
// gives 0, and values too far out stop at 1 << 20 either way.
TEST_F(StaticResourcesMapTest, CellsAreSixtyFourUnitsAndFloorTowardMinusInfinity) {
    struct Case {
        Vector3 at;
        CellIndex cell;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A damaged position (a save's NaN, infinite or far value) gives a cell at the edge, no overflow.
    for (const Case& c :
         {Case{{63.9f, 5, 0}, {0, 0}}, Case{{64.0f, 0, 0}, {1, 0}}, Case{{-0.1f, 0, 0}, {-1, 0}},
          Case{{0, 100, -64.0f}, {0, -1}}, Case{{0, 0, -64.1f}, {0, -2}}, Case{{nan, 0, nan}, {0, 0}},
          Case{{inf, 0, -inf}, {1 << 20, -(1 << 20)}}, Case{{3.0e38f, 0, -9.0e20f}, {1 << 20, -(1 << 20)}}}) {
        const CellIndex cell = StaticResourcesMap::GetIndex(c.at);
        EXPECT_EQ(cell, c.cell) << c.at.x << " " << c.at.z;
    }
}

TEST_F(StaticResourcesMapTest, ANeighbourIsVisitedOnlyWhenTheRadiusReachesIt) {
    const Entity own = Add({32, 0, 32});
    const Entity below = Add({-10, 0, 32});
    const Entity above = Add({70, 0, 32});
    struct Case {
        float x;
        std::vector<Entity> expected;
    };
    for (const Case& c : {Case{4.9f, {own, below}}, Case{59.1f, {own, above}}, Case{5.0f, {own}}, Case{59.0f, {own}}})
        EXPECT_EQ(Get({c.x, 0, 32}, 5, false), c.expected) << c.x;
}

// Entities are added in the reverse of the expected order, so the result can only follow the order
// of the cells: own, x neighbour, z neighbour, diagonal.
TEST_F(StaticResourcesMapTest, ACornerVisitsFourCellsEndingWithTheDiagonal) {
    const Entity diagonal = Add({-1, 0, -1});
    const Entity z = Add({1, 0, -1});
    const Entity x = Add({-1, 0, 1});
    const Entity own = Add({1, 0, 1});
    EXPECT_EQ(Get({1, 0, 1}, 5, false), (std::vector<Entity>{own, x, z, diagonal}));
    // A radius over half a cell is near both edges: only the lower neighbour counts.
    const Entity upper = Add({70, 0, 1});
    // From x 32 a radius of 40 reaches both -8 and 72, yet the entity at 70 is not returned.
    EXPECT_EQ(Get({32, 0, 1}, 40, false), (std::vector<Entity>{own, x, z, diagonal}));
    (void)upper;
}

// The entity at 15 is exactly 5 away and is left out. The one 4.99 higher is kept, so the distance
// test uses height as well.
TEST_F(StaticResourcesMapTest, TestedLookupsAreStrictlyWithinTheRadius) {
    const Entity at = Add({10, 0, 10});
    Add({15, 0, 10});
    const Entity inside = Add({10, 4.99f, 10});
    EXPECT_EQ(Get({10, 0, 10}, 5, true), (std::vector<Entity>{at, inside}));
}

// A lookup skips a dead entity and queues its cell; a second lookup over the same cell leaves the
// queue at one. Copies of a living entity are returned as often as they were added until the
// refresh drops the extra one.
TEST_F(StaticResourcesMapTest, DeadReferencesQueueTheirCellOnceAndThePurgeKeepsOneCopy) {
    const Entity twice = Add({1, 0, 1});
    map.Add({1, 0, 1}, twice);
    const Entity dead = Add({2, 0, 2});
    EXPECT_EQ(Get({1, 0, 1}, 1, false), (std::vector<Entity>{twice, twice, dead}));
    game.Destroy(dead);
    EXPECT_EQ(Get({1, 0, 1}, 1, false), (std::vector<Entity>{twice, twice}));
    Get({1, 0, 1}, 1, false);
    EXPECT_EQ(map.QueuedCount(), 1u);
    EXPECT_TRUE(map.RefreshReferences());
    EXPECT_FALSE(map.RefreshReferences()) << "nothing queued";
    EXPECT_EQ(Get({1, 0, 1}, 1, false), (std::vector<Entity>{twice}));
}

// Both entities are in cell 1, as 100 / 64 is 1.56. The cell goes once its last reference is
// purged, and a later Add creates it anew.
TEST_F(StaticResourcesMapTest, APurgeThatEmptiesACellRemovesIt) {
    const Entity a = Add({100, 0, 0});
    const Entity b = Add({101, 0, 0});
    game.Destroy(a);
    game.Destroy(b);
    EXPECT_TRUE(Get({100, 0, 0}, 1, false).empty());
    ASSERT_TRUE(map.RefreshReferences());
    EXPECT_FALSE(map.Map().contains(CellIndex{1, 0}));
    const Entity c = Add({100, 0, 0});
    EXPECT_EQ(Get({100, 0, 0}, 1, false), (std::vector<Entity>{c}));
    // A queued cell that went before its purge answers false.
    game.Destroy(c);
    Get({100, 0, 0}, 1, false);
    map.Clear();
    EXPECT_FALSE(map.RefreshReferences());
}

// One entity gets its StaticResource after creation, the other is created with it but dies before
// Execute. Only the living one may reach the map. The feature must subscribe before either exists
// to hear of them.
TEST_F(StaticResourcesMapTest, TheFeatureEntersNewStaticResourcesIntoTheSharedMap) {
    auto owned = std::make_unique<Ecs::Game::AddStaticResourceToMapCacheFeature>();
    auto& feature = *owned;
    feature.Subscribe(game);
    const Entity e = game.Create(Position({3, 0, 3}));
    game.Add(e, Ecs::Game::StaticResource{});
    const Entity gone = game.Create(Position({4, 0, 3}), Ecs::Game::StaticResource{});
    game.Destroy(gone);
    feature.Execute(game);
    auto& list = StaticResourcesMap::Shared().Get({3, 0, 3}, 5, false);
    ASSERT_EQ(list.List().size(), 1u);
    EXPECT_EQ(list.List()[0].Entity, e);
    list.Dispose();
    owned.reset();
    EXPECT_TRUE(StaticResourcesMap::Shared().Map().empty()) << "the game scope's end empties the map";
}

}  // namespace
