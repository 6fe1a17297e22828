/*
 * Checks how a reactive feature collects component changes and hands them to its handler. After
 * Subscribe, adding or setting a watched component through the world records an event.
 * Execute(World&) drains the events and calls the overridden per-entity Execute with the current
 * component values. The handlers here only write down their calls, so the tests can compare which
 * entities came, in what order and how often. Changes made before Subscribe are not covered.
 */
#include <vector>

#include <gtest/gtest.h>

#include "app/game/GameReactive.hpp"

using namespace Ecs;

namespace {
struct Health {
    int Value = 0;
};
struct Armor {
    int Value = 0;
};

struct HealthReactive : Game::GameReactive<Health> {
    using GameReactive::Execute;  // the drain, hidden by the handler's override otherwise
    std::vector<std::pair<Entity, int>> handled;
    std::function<void(World&, Entity, Health&)> extra;
    void Execute(World& game, Entity e, Health& h) override {
        // Recorded before the hook runs, so the value is the one handed over, and a call that
        // throws still leaves its entry.
        handled.emplace_back(e, h.Value);
        if (extra) extra(game, e, h);
    }
};

struct PairReactive : Game::GameReactive<Health, Armor> {
    using GameReactive::Execute;
    std::vector<Entity> handled;
    void Execute(World&, Entity e, Health&, Armor&) override { handled.push_back(e); }
};

// A feature is a local of its test and is gone before TearDown destroys the world it listened to.
class ReactiveTest : public ::testing::Test {
protected:
    void TearDown() override { World::Destroy(w); }
    World& w = World::Create();
};
}  // namespace

TEST_F(ReactiveTest, OneTypeBatchesOncePerEntityInFirstEventOrder) {
    HealthReactive r;
    r.Subscribe(w);
    Game::IGameExecuteFeature& feature = r;
    // Armor is not watched, so a has no event until its Health is added, after b's first one.
    Entity a = w.Create(Armor{});
    Entity b = w.Create(Health{1});
    w.Add<Health>(a, Health{2});
    w.Set<Health>(b, Health{3});
    w.Set<Health>(b, Health{4});
    feature.Execute(w);
    // b keeps the place of its first event but is handed over once, with its latest value 4 and
    // not 1 or 3.
    EXPECT_EQ(r.handled, (std::vector<std::pair<Entity, int>>{{b, 4}, {a, 2}}));
    r.handled.clear();
    feature.Execute(w);  // nothing pending
    EXPECT_TRUE(r.handled.empty());
}

TEST_F(ReactiveTest, DeadAndReusedEntitiesAreSkipped) {
    HealthReactive r;
    r.Subscribe(w);
    Entity gone = w.Create(Health{1});
    w.Destroy(gone);
    // Takes over the id of the pending event. Matching by id alone would call the handler for the
    // wrong entity.
    Entity reused = w.Create(Armor{});  // same id, next version, no Health event
    ASSERT_EQ(reused.Id, gone.Id);
    r.Execute(w);
    EXPECT_TRUE(r.handled.empty());
}

TEST_F(ReactiveTest, ChangesMadeByTheHandlerWaitForTheNextDrain) {
    HealthReactive r;
    r.Subscribe(w);
    Entity other = w.Create(Armor{});
    Entity e = w.Create(Health{1});
    r.extra = [&](World& game, Entity self, Health& h) {
        h.Value = 50;                        // through the reference: records nothing
        game.Set<Health>(self, Health{60});  // through the world: next drain
        if (!game.Has<Health>(other)) game.Add<Health>(other, Health{7});
    };
    r.Execute(w);
    EXPECT_EQ(r.handled.size(), 1u);
    r.extra = nullptr;
    r.handled.clear();
    r.Execute(w);
    // Set came after the direct write, so e arrives with 60 and not 50; other follows because its
    // event was recorded second.
    EXPECT_EQ(r.handled, (std::vector<std::pair<Entity, int>>{{e, 60}, {other, 7}}));
}

TEST_F(ReactiveTest, AThrowingHandlerDropsTheRestOfTheBatch) {
    HealthReactive r;
    r.Subscribe(w);
    w.Create(Health{1});
    w.Create(Health{2});
    r.extra = [](World&, Entity, Health&) { throw std::runtime_error("handler"); };
    // The first entity throws while the second is still pending; the later drain shows that
    // neither is tried again.
    EXPECT_THROW(r.Execute(w), std::runtime_error);
    r.extra = nullptr;
    r.handled.clear();
    r.Execute(w);
    EXPECT_TRUE(r.handled.empty());
}

TEST_F(ReactiveTest, PairNeedsBothWithinOneInterval) {
    PairReactive r;
    r.Subscribe(w);
    Entity e = w.Create(Health{});
    r.Execute(w);  // Health's event is forgotten at this drain
    w.Add<Armor>(e, Armor{});
    r.Execute(w);
    EXPECT_TRUE(r.handled.empty());

    // f has events for both types in this interval and comes once despite four changes. Its pair
    // is complete before e's, which puts it first.
    Entity f = w.Create(Armor{});
    w.Add<Health>(f, Health{});
    w.Set<Armor>(f, Armor{1});
    w.Set<Health>(f, Health{1});
    w.Set<Health>(e, Health{2});
    w.Set<Armor>(e, Armor{2});
    r.Execute(w);
    EXPECT_EQ(r.handled, (std::vector<Entity>{f, e}));
    r.handled.clear();
    r.Execute(w);
    EXPECT_TRUE(r.handled.empty());
}

TEST_F(ReactiveTest, ADestroyedFeatureHearsNothingMore) {
    {
        HealthReactive r;
        r.Subscribe(w);
    }
    // The feature died at the end of the block above; a subscription that outlived it would be
    // called here on a destroyed object.
    EXPECT_NO_THROW(w.Create(Health{1}));
}
