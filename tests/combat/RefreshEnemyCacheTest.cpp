// The enemies within the player's attack range, every tenth frame.
#include <gtest/gtest.h>

#include "combat/CombatFixture.hpp"
#include "combat/RefreshEnemyCacheFeature.hpp"
#include "platform/core/Bounds.hpp"

namespace CombatTest {
namespace {

// Each test places enemies around a player at the origin, executes the feature and reads the
// shared cache. As the cache is refreshed on the first Execute and then on every tenth after it, a
// test that changes something must execute ten more times before it can see the effect.
class EnemyCacheTest : public CombatFixture {
protected:
    EnemyCacheTest() {
        SetCharacteristic(ECharacteristic::Range, 2.0);
        sheet->Characteristics.Tools[EInstrumentType::Bow].Set(ECharacteristic::Range, 1.0);  // range 3
        player = AddPlayer(100.0);
        game.Get<Position>(player).Vector = {0, 0, 0};
        // A fixed clock value that a regeneration started by the feature should carry as its
        // timestamp.
        time->Now = 7.0f;
    }
    Ecs::Entity AddEnemy(Platform::Vector3 at) {
        const Ecs::Entity enemy = AddWolf(50.0);
        game.Get<Position>(enemy).Vector = at;
        game.Add(enemy, Catchable{});
        return enemy;
    }
    // Keeps the cache's order, so comparing with a list also checks the sorting.
    std::vector<Ecs::Entity> Cached() {
        std::vector<Ecs::Entity> entities;
        for (const auto& entry : GameResources::EnemiesCache().List) entities.push_back(entry.Reference.Entity);
        return entities;
    }

    RefreshEnemyCacheFeature feature{sheet, database, time};
    Ecs::Entity player;
};

TEST_F(EnemyCacheTest, NearestFirstPointsWithinHalfAUnitMoreBoxesWithinRange) {
    // The range is 2 + 1 = 3 and an enemy without bounds gets 0.5 more: 3.4 is in, 3.6 is out.
    const Ecs::Entity far = AddEnemy({3.4f, 0, 0});
    const Ecs::Entity near = AddEnemy({0, 0, 1});
    AddEnemy({3.6f, 0, 0});
    const Ecs::Entity boxed = AddEnemy({5, 0, 0});
    // Bounds are relative to the enemy: the centre is at 5 - 1 = 4 and half of 1.2 reaches back to
    // 3.4. A box gets no extra half unit, so it stays out at the distance where a point gets in.
    game.Add(boxed, Platform::Bounds({-1.0f, 0, 0}, {1.2f, 1, 1}));  // edge at 3.4
    const Ecs::Entity inBox = AddEnemy({0, 0, -5});
    // Listed first although its position is 5 units away, because the distance is taken to the
    // box.
    game.Add(inBox, Platform::Bounds({0, 0, 5.0f}, {2, 2, 2}));  // the player stands inside
    const Ecs::Entity dead = AddEnemy({1, 0, 0});
    game.Add(dead, Dead{});
    const Ecs::Entity resource = AddEnemy({1, 0, 0});
    game.Add(resource, StaticResource{});
    feature.Execute(game);
    EXPECT_EQ(Cached(), (std::vector<Ecs::Entity>{inBox, near, far}));
    EXPECT_FLOAT_EQ(GameResources::EnemiesCache().List[2].DistanceSquared, 3.4f * 3.4f);
}

TEST_F(EnemyCacheTest, RefreshesOnTheFirstAndEveryTenthExecute) {
    feature.Execute(game);
    const Ecs::Entity enemy = AddEnemy({1, 0, 0});
    for (int i = 1; i < 10; ++i) {
        feature.Execute(game);
        // These are executes 2 to 10; the eleventh, after the loop, refreshes.
        ASSERT_TRUE(Cached().empty()) << "execute " << i + 1;
    }
    feature.Execute(game);
    EXPECT_EQ(Cached(), std::vector<Ecs::Entity>{enemy});
}

TEST_F(EnemyCacheTest, LeavingStartsRegenerationStayingStopsIt) {
    const Ecs::Entity staying = AddEnemy({1, 0, 0});
    const Ecs::Entity leaving = AddEnemy({2, 0, 0});
    const Ecs::Entity dying = AddEnemy({2, 0, 1});
    const Ecs::Entity regenerating = AddEnemy({2, 0, -1});
    feature.Execute(game);
    ASSERT_EQ(Cached().size(), 4u);

    game.Add(staying, RegenerateHealth{1.0, 5.0, 2.0f});
    game.Get<Position>(leaving).Vector = {9, 0, 0};
    game.Get<Health>(leaving).Amount = 20.0;
    game.Add(dying, Dead{});
    game.Add(regenerating, RegenerateHealth{1.0, 5.0, 2.0f});
    game.Get<Position>(regenerating).Vector = {9, 0, 0};
    // The tenth of these is the eleventh in all and the one that compares the new list with the
    // old.
    for (int i = 0; i < 10; ++i) feature.Execute(game);

    EXPECT_EQ(Cached(), std::vector<Ecs::Entity>{staying});
    EXPECT_FALSE(game.Has<RegenerateHealth>(staying));
    ASSERT_TRUE(game.Has<RegenerateHealth>(leaving));
    const RegenerateHealth started = game.Get<RegenerateHealth>(leaving);
    EXPECT_DOUBLE_EQ(started.Timestamp, 7.0);
    EXPECT_DOUBLE_EQ(started.From, 20.0);
    EXPECT_FLOAT_EQ(started.Duration, 4.0f);
    // The dead enemy drops out of the cache too, but death does not count as leaving.
    EXPECT_FALSE(game.Has<RegenerateHealth>(dying));
    EXPECT_DOUBLE_EQ(game.Get<RegenerateHealth>(regenerating).Timestamp, 1.0) << "already regenerating";
}

}  // namespace
}  // namespace CombatTest
