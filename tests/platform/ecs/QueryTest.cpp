/*
 * Tests which entities a QueryDescription selects, in what order they come, and what a pass does
 * when callbacks change the world. Entities get distinct Health values within a world, so a list
 * of these values shows both selection and order. The fixture creates a World for a test and
 * destroys it in TearDown; tests that need a second one destroy it themselves. Building a query
 * comes before using it, since the first use seals it.
 */
#include <array>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "Components.hpp"

using namespace Platform::Ecs;
using namespace EcsTest;

namespace {
class QueryTest : public ::testing::Test {
protected:
    void TearDown() override { World::Destroy(w); }
    // Reads Health from the entities found, in the order found. The query may only match entities
    // that have Health, because Get throws on a missing component.
    std::vector<int> Ids(const QueryDescription& q) {
        std::vector<Entity> out;
        w.GetEntities(q, out);
        std::vector<int> ids;
        for (Entity e : out) ids.push_back(w.Get<Health>(e).Value);
        return ids;
    }
    World& w = World::Create();
};
}  // namespace

TEST_F(QueryTest, NewestArchetypeFirstThenEntitiesLastToFirst) {
    w.Create(Health{1});
    w.Create(Health{2});
    w.Create(Health{3}, Name{});  // a newer archetype
    w.Create(Health{4}, Name{});
    w.Create(Health{5});
    QueryDescription q;
    q.WithAll<Health>();
    // The set {Health} holds 1, 2, 5 and the newer {Health, Name} holds 3, 4. The newer one is
    // read first, and both from their end: 4, 3, then 5, 2, 1.
    EXPECT_EQ(Ids(q), (std::vector<int>{4, 3, 5, 2, 1}));
    std::array<Entity, 1> one{};
    EXPECT_EQ(w.GetEntities(q, one), 1u);
    EXPECT_EQ(w.Get<Health>(one[0]).Value, 4);
    // The first entity stays the same while nothing changes.
    std::array<Entity, 1> again{};
    w.GetEntities(q, again);
    EXPECT_EQ(one[0], again[0]);
    std::array<Entity, 8> many{};
    EXPECT_EQ(w.GetEntities(q, many), 5u);
    EXPECT_EQ(w.CountEntities(q), 5u);
}

TEST_F(QueryTest, PrewarmedArchetypeRanksByItsPrewarmTime) {
    const ComponentTypes shape = {TypeOf<Health>(), TypeOf<Name>()};
    w.Prewarm(shape);
    const std::size_t archetypes = w.ArchetypeCount();
    w.Create(Health{1}, Position{});  // newer than the prewarmed set
    w.Create(Health{2}, Name{});      // lands in the prewarmed set
    // Only {Health, Position} is new. The entity with Name goes to the set made by Prewarm, which
    // is older, so it is listed second although it was created last.
    EXPECT_EQ(w.ArchetypeCount(), archetypes + 1);
    QueryDescription q;
    q.WithAll<Health>();
    EXPECT_EQ(Ids(q), (std::vector<int>{1, 2}));
}

struct SetCase {
    const char* name;
    QueryDescription query;
    std::vector<int> expected;
};

TEST_F(QueryTest, AllAnyNoneExclusive) {
    w.Create(Health{1});
    w.Create(Health{2}, Name{});
    w.Create(Health{3}, Position{});
    w.Create(Health{4}, Name{}, Complete{});
    std::vector<SetCase> cases(5);
    cases[0] = {"all", {}, {4, 2}};
    cases[0].query.WithAll<Health, Name>();
    cases[1] = {"any", {}, {4, 3, 2}};
    cases[1].query.WithAll<Health>().WithAny<Name, Position>();
    cases[2] = {"none", {}, {3, 2, 1}};
    cases[2].query.WithAll<Health>().WithNone<Complete>();
    // Exclusive means the exact set: entity 4 also has Complete, so it is left out though it has
    // Health and Name.
    cases[3] = {"exclusive", {}, {2}};
    cases[3].query.WithExclusive<Health, Name>();
    cases[4] = {"tag", {}, {4}};
    cases[4].query.WithAll<Complete>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ids(c.query), c.expected);
    }
}

struct MutationCase {
    const char* name;
    // Called for each visited entity (by Health value); may change the world.
    std::function<void(World&, Entity, int, const std::vector<Entity>&)> act;
    std::vector<int> expectedVisits;
    std::size_t expectedLeft;
};

TEST_F(QueryTest, StructuralChangesDuringIteration) {
    const std::vector<MutationCase> cases = {
        {"destroy the visited entity", [](World& w, Entity e, int, auto&) { w.Destroy(e); }, {5, 4, 3, 2, 1}, 0},
        {"add a component to the visited entity (moves it to a newer set)",
         [](World& w, Entity e, int, auto&) { w.Add<Complete>(e); },
         {5, 4, 3, 2, 1},
         5},
        {"remove a component from the visited entity",
         [](World& w, Entity e, int, auto&) { w.Remove<Name>(e); },
         {5, 4, 3, 2, 1},
         5},
        {"destroy a not yet visited entity: it is skipped, no one is seen twice",
         [](World& w, Entity, int v, auto& all) {
             // all[i] has Health i + 1 and the pass starts at 5, so all[1], with Health 2, is
             // still ahead.
             if (v == 5) w.Destroy(all[1]);
         },
         {5, 4, 3, 1},
         4},
        {"create while iterating: new entities wait for the next pass",
         [](World& w, Entity, int v, auto&) { w.Create(Health{10 + v}, Name{}); },
         {5, 4, 3, 2, 1},
         10},
        {"add to a not yet visited entity: visited once, after the rest of the pass",
         [](World& w, Entity, int v, auto& all) {
             // The move puts Health 2 in a set made during the pass. It must not be lost along
             // with its old place, so it comes after 1.
             if (v == 5) w.Add<Complete>(all[1]);
         },
         {5, 4, 3, 1, 2},
         5},
        {"remove the matched type from a not yet visited entity: it no longer matches",
         [](World& w, Entity, int v, auto& all) {
             if (v == 5) w.Remove<Health>(all[1]);
         },
         {5, 4, 3, 1},
         4},
        {"move a not yet visited entity twice: still once",
         [](World& w, Entity, int v, auto& all) {
             if (v == 5) w.Add<Complete>(all[0]);
             // Both moves happen before Health 1 has its turn: first to {Health, Name, Complete},
             // then to {Health, Complete}.
             if (v == 4) w.Remove<Name>(all[0]);
         },
         {5, 4, 3, 2, 1},
         5},
        {"add to another entity already visited",
         [](World& w, Entity, int v, auto& all) {
             // Health 1 comes last, so Health 5 moves to a newer set when nothing else is left; it
             // must not be visited again.
             if (v == 1) w.Add<Complete>(all[4]);
         },
         {5, 4, 3, 2, 1},
         5},
    };
    for (const MutationCase& c : cases) {
        SCOPED_TRACE(c.name);
        World& world = World::Create();
        std::vector<Entity> all;
        for (int i = 1; i <= 5; ++i) all.push_back(world.Create(Health{i}, Name{}));
        QueryDescription q;
        q.WithAll<Health>();
        std::vector<int> visits;
        world.ForEach<Health>(q, [&](Entity e, Health& h) {
            visits.push_back(h.Value);
            c.act(world, e, h.Value, all);
        });
        EXPECT_EQ(visits, c.expectedVisits);
        EXPECT_EQ(world.CountEntities(q), c.expectedLeft);
        // Storage is consistent afterwards: every live entity reads back its own value.
        std::set<int> values;
        // insert reports false for a value seen before, so this catches a duplicated row, and the
        // size check below catches a lost one.
        world.ForEach<Health>(q, [&](Health& h) { EXPECT_TRUE(values.insert(h.Value).second); });
        EXPECT_EQ(values.size(), c.expectedLeft);
        World::Destroy(world);
    }
}

TEST_F(QueryTest, NestedIterationAndAThrowingCallbackLeaveTheWorldUsable) {
    for (int i = 1; i <= 3; ++i) w.Create(Health{i});
    QueryDescription q;
    q.WithAll<Health>();
    int pairs = 0;
    w.ForEach<Health>(q, [&](Entity outer, Health&) {
        w.ForEach<Health>(q, [&](Health&) { ++pairs; });
        w.Destroy(outer);
    });
    // The outer callback destroys its entity only after the inner pass, so the inner passes see 3,
    // 2 and 1 entities.
    EXPECT_EQ(pairs, 3 + 2 + 1);
    EXPECT_EQ(w.Size(), 0u);
    w.Create(Health{7});
    EXPECT_THROW(w.ForEach<Health>(q,
                                   [&](Entity e, Health&) {
                                       w.Destroy(e);
                                       throw std::runtime_error("x");
                                   }),
                 std::runtime_error);
    // The destroy made before the throw stands, and the entity created next is found, so the
    // broken-off pass does not hold up later changes.
    EXPECT_EQ(w.CountEntities(q), 0u);
    w.Create(Health{8});
    EXPECT_EQ(Ids(q), (std::vector<int>{8}));
}

TEST_F(QueryTest, OneDescriptionServesSeveralWorlds) {
    World& other = World::Create();
    w.Create(Health{1});
    other.Create(Health{2});
    other.Create(Health{3});
    QueryDescription q;
    q.WithAll<Health>();
    EXPECT_EQ(w.CountEntities(q), 1u);
    EXPECT_EQ(other.CountEntities(q), 2u);
    // Asking the first world again after the second would give 2 if the result kept for one world
    // served the other.
    EXPECT_EQ(w.CountEntities(q), 1u);
    World::Destroy(other);
}

// The cached resolution must always be the description's: once used, it cannot change.
TEST_F(QueryTest, UsedDescriptionIsSealed) {
    w.Create(Health{1});
    w.Create(Health{2}, Name{});
    QueryDescription q;
    q.WithAll<Health>();
    EXPECT_FALSE(q.Sealed());
    EXPECT_EQ(Ids(q), (std::vector<int>{2, 1}));
    EXPECT_TRUE(q.Sealed());
    EXPECT_THROW(q.WithNone<Name>(), std::logic_error);
    EXPECT_THROW(q.WithAll<Name>(), std::logic_error);
    QueryDescription copy = q;
    EXPECT_THROW(copy.WithAny<Name>(), std::logic_error);
    // A refused call must leave no trace: WithNone<Name> taking effect would give {1},
    // WithAll<Name> would give {2}.
    EXPECT_EQ(Ids(q), (std::vector<int>{2, 1}));
    EXPECT_EQ(q.All(), (ComponentTypes{TypeOf<Health>()}));
    EXPECT_TRUE(q.None().empty());
}
