// Ring slots around the player handed out to alerted enemies.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "combat/CombatFixture.hpp"
#include "combat/PositionForEnemyFeature.hpp"

namespace CombatTest {
namespace {

constexpr float Degrees = std::numbers::pi_v<float> / 180.0f;

// Yaw 0 points along +z and grows towards +x, so Slot(0.9, 72) is about (0.856, 0, 0.278).
Platform::Vector3 Slot(float radius, float yawDegrees) {
    return Platform::Vector3{std::sin(yawDegrees * Degrees), 0.0f, std::cos(yawDegrees * Degrees)} * radius;
}

// Compares each axis within 1e-4. A failure is reported at these lines and not at the caller's, so
// `what` has to tell which slot was meant.
void ExpectNear(Platform::Vector3 actual, Platform::Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// The player stands at the origin, so an enemy's position is also its direction from the player,
// and offsets can be compared with Slot directly. The offsets and slots are static in the feature
// and outlive any one instance; destroying the feature empties them, which keeps one test's slots
// out of the next.
class PositionsTest : public CombatFixture {
protected:
    PositionsTest() {
        // As long as the pause between rounds, so the first Execute of a Round already gets past
        // it. With shorter frames three calls would not make a whole round.
        time->DeltaTime = 0.5f;
        player = AddPlayer(100.0);
        game.Get<Position>(player).Vector = {0, 0, 0};
    }
    // Vigilant is what makes the enemy take part in a round. Speed matters for the order of
    // serving, the attack radius for the placing when rings are disabled.
    Ecs::Entity AddEnemy(Platform::Vector3 at, float speed = 1.0f, float attackRadius = 2.0f) {
        const Ecs::Entity enemy = AddWolf(10.0);
        game.Get<Position>(enemy).Vector = at;
        game.Add(enemy, Vigilant{});
        game.Add(enemy, SpeedParamters{1.0f, speed, 1.0f});
        game.Add(enemy, AttackParameters{5.0, 1.0f, attackRadius});
        return enemy;
    }
    // One whole round: collect, prepare, hand out.
    void Round() {
        for (int i = 0; i < 3; ++i) feature->Execute(game);
    }
    Platform::Vector3 OffsetOf(Ecs::Entity enemy) {
        // Offsets are keyed by the world's reference to the entity, not by the bare entity.
        const auto found = PositionForEnemyFeature::Offsets().find(game.Reference(enemy));
        EXPECT_NE(found, PositionForEnemyFeature::Offsets().end());
        // EXPECT_NE records the failure but does not leave the function, so the end iterator has
        // to be kept from being dereferenced here.
        return found == PositionForEnemyFeature::Offsets().end() ? Platform::Vector3{} : found->second;
    }

    std::shared_ptr<GameConstants> constants = std::make_shared<GameConstants>();
    std::unique_ptr<PositionForEnemyFeature> feature = std::make_unique<PositionForEnemyFeature>(constants, time);
    Ecs::Entity player;
};

TEST(PositionRings, DefaultRingsHoldFiveAndElevenSlotsTheOuterHalfAStepRound) {
    std::vector<PossiblePosition> slots;
    PositionForEnemyFeature::GetPositions(slots, 0, 0.5f, 0.4f, 0.5f);
    // Appends to the same vector: ring 0 keeps indices 0 to 4 and ring 1 takes 5 to 15.
    PositionForEnemyFeature::GetPositions(slots, 1, 0.5f, 0.4f, 0.5f);
    ASSERT_EQ(slots.size(), 16u);
    ExpectNear(slots[0].Offset, Slot(0.9f, 0.0f), "ring 0 starts forward");
    ExpectNear(slots[1].Offset, Slot(0.9f, 72.0f), "ring 0 second slot");
    EXPECT_FLOAT_EQ(slots[4].Distance, 0.9f);
    ExpectNear(slots[5].Offset, Slot(1.9f, 180.0f / 11.0f), "ring 1 half a step round");
    EXPECT_FLOAT_EQ(slots[15].Distance, 1.9f);
    // The last slot of ring 1 is its eleventh, ten steps after a start of half a step: 10.5 * 360
    // / 11, about 343.6 degrees.
    ExpectNear(slots[15].OffsetNormalized, Slot(1.0f, 360.0f / 11.0f * 10.5f), "unit direction");
}

TEST_F(PositionsTest, EnemiesTakeTheBestFreeSlotsInTurn) {
    // Both stand at yaw 90. On the inner ring yaw 72 is 18 degrees away and yaw 144 is 54 degrees
    // away. The outer ring has a slot at about 82 degrees, nearer to the enemies, yet the inner
    // ones are taken first.
    const Ecs::Entity first = AddEnemy({3, 0, 0});
    const Ecs::Entity second = AddEnemy({3, 0, 0});
    Round();
    ASSERT_EQ(PositionForEnemyFeature::Offsets().size(), 2u);
    const Platform::Vector3 a = OffsetOf(first);
    const Platform::Vector3 b = OffsetOf(second);
    // Either may be served first: one gets yaw 72, the other yaw 144, both on the inner ring.
    const bool firstServed = std::abs(a.x - Slot(0.9f, 72.0f).x) < 1e-4f;
    ExpectNear(firstServed ? a : b, Slot(0.9f, 72.0f), "best slot");
    ExpectNear(firstServed ? b : a, Slot(0.9f, 144.0f), "next best");
    EXPECT_EQ(PositionForEnemyFeature::Positions().size(), 16u);
}

TEST_F(PositionsTest, FasterEnemyWithinTheRingsIsServedFirst) {
    AddEnemy({3, 0, 0});
    Round();  // builds the rings
    // Slow is added before fast, so serving in order of adding would fail here. Both stand 1 unit
    // from the player, inside the outer radius of 1.9, while the earlier enemy at 3 units is
    // outside it.
    const Ecs::Entity slow = AddEnemy({1, 0, 0}, 1.0f);
    const Ecs::Entity fast = AddEnemy({1, 0, 0}, 3.0f);
    Round();
    ExpectNear(OffsetOf(fast), Slot(0.9f, 72.0f), "fast one");
    ExpectNear(OffsetOf(slow), Slot(0.9f, 144.0f), "slow one");
}

TEST_F(PositionsTest, SeventeenthEnemyWaitsJustOutsideTheOuterRing) {
    std::vector<Ecs::Entity> enemies;
    for (int i = 0; i < 17; ++i) {
        const float yaw = static_cast<float>(i) * 360.0f / 17.0f;
        enemies.push_back(AddEnemy(Slot(6.0f, yaw)));
    }
    Round();
    ASSERT_EQ(PositionForEnemyFeature::Offsets().size(), 17u);
    int outside = 0;
    for (const Ecs::Entity enemy : enemies) {
        const Platform::Vector3 offset = OffsetOf(enemy);
        // Sixteen slots leave one enemy over. Which one is not fixed, so it is found by its
        // length: 2.4 is 0.5 beyond the outer radius of 1.9, and no slot lies that far out.
        if (std::abs(offset.Magnitude() - 2.4f) < 1e-4f) {
            ++outside;
            ExpectNear(offset.Normalized(), game.Get<Position>(enemy).Vector.Normalized(), "on its own line");
        }
    }
    EXPECT_EQ(outside, 1);
}

TEST_F(PositionsTest, EnemyOnThePlayersSpotScoresNoDirection) {
    const Ecs::Entity enemy = AddEnemy({0, 0, 0});
    Round();
    // Every inner slot scores the same; the last of equal scores wins.
    ExpectNear(OffsetOf(enemy), Slot(0.9f, 288.0f), "last inner slot");
}

TEST_F(PositionsTest, DisabledPlacesEveryEnemyAtThreeQuartersOfItsAttackRadius) {
    constants->EnemyPositions.Enabled = false;
    // 0.75 * 2 = 1.5 along +z; the enemy's own distance of 8 gives only the direction.
    const Ecs::Entity enemy = AddEnemy({0, 0, 8}, 1.0f, 2.0f);
    Round();
    ExpectNear(OffsetOf(enemy), Platform::Vector3{0, 0, 1.5f}, "on the line to the enemy");
}

TEST_F(PositionsTest, RoundWaitsForThePauseAndKeepsOffsetsWhenNobodyIsAlerted) {
    const Ecs::Entity enemy = AddEnemy({3, 0, 0});
    Round();
    const Platform::Vector3 kept = OffsetOf(enemy);
    game.Remove<Vigilant>(enemy);
    time->DeltaTime = 0.125f;
    // 20 frames of 0.125 s make 2.5 s, five times the pause, so rounds have had time to start and
    // find nobody. Both frame lengths used here are exact in binary and add up without rounding.
    for (int i = 0; i < 20; ++i) feature->Execute(game);
    EXPECT_EQ(feature->CurrentState(), PositionForEnemyFeature::State::None);
    ExpectNear(OffsetOf(enemy), kept, "kept until a round finds someone");

    game.Add(enemy, Vigilant{});
    game.Get<Position>(enemy).Vector = {-3, 0, 0};
    time->DeltaTime = 0.25f;
    feature->Execute(game);
    feature->Execute(game);  // the pause of 0.5 s has run out
    EXPECT_EQ(feature->CurrentState(), PositionForEnemyFeature::State::Prepare);
    // These two calls prepare and hand out. The enemy is now at yaw 270, and the nearest inner
    // slot is 288, 18 degrees away, against 54 for the one at 216.
    feature->Execute(game);
    feature->Execute(game);
    ExpectNear(OffsetOf(enemy), Slot(0.9f, 288.0f), "moved to the other side");
}

TEST_F(PositionsTest, StaticsAreEmptiedWhenTheFeatureGoes) {
    AddEnemy({3, 0, 0});
    Round();
    feature.reset();
    EXPECT_TRUE(PositionForEnemyFeature::Offsets().empty());
    EXPECT_TRUE(PositionForEnemyFeature::Positions().empty());
}

}  // namespace
}  // namespace CombatTest
