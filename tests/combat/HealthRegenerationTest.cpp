// The player's regeneration ticks.
#include <gtest/gtest.h>

#include "combat/CombatFixture.hpp"
#include "combat/PlayerHealthRegenerationFeature.hpp"

namespace CombatTest {
namespace {

// Each test sets a rate, steps the feature frame by frame and reads the health back. One feature
// object serves the whole test, so its timer carries over from one Run to the next, and a constant
// changed between runs takes effect in the next frames.
class RegenerationTest : public CombatFixture {
protected:
    // Runs frames of `delta` seconds for `seconds` (rounded to whole frames).
    void Run(float seconds, float delta = 0.25f) {
        time->DeltaTime = delta;
        // Adding 0.5 rounds instead of truncating, so 0.2 / 0.01 gives 20 frames even if the
        // quotient comes out just below 20.
        const int frames = static_cast<int>(seconds / delta + 0.5f);
        for (int i = 0; i < frames; ++i) feature.Execute(game);
    }
    double HealthOf(Ecs::Entity e) { return game.Get<Health>(e).Amount; }

    // Must stay above the feature, whose initializer uses it: members are built in declaration
    // order.
    std::shared_ptr<GameConstants> constants = std::make_shared<GameConstants>();
    PlayerHealthRegenerationFeature feature{sheet, constants, time};
};

TEST_F(RegenerationTest, FirstTickAfterOneSecondThenEveryPerEachSecond) {
    const Ecs::Entity player = AddPlayer(100.0);
    game.Get<Health>(player).Amount = 50.0;
    SetCharacteristic(ECharacteristic::HealthRegeneration, 2.0);
    Run(0.75f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 50.0);
    Run(0.25f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 51.0) << "2 per second, paid every 0.5 s";
    Run(0.25f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 51.0);
    Run(0.25f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 52.0);

    constants->PlayerHealthRegeneration.MultiplyByTick = false;
    Run(0.5f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 54.0) << "2 per tick";
}

TEST_F(RegenerationTest, TickNeverShorterThanTwoHundredthsOfASecond) {
    const Ecs::Entity player = AddPlayer(1000.0);
    game.Get<Health>(player).Amount = 0.0;
    SetCharacteristic(ECharacteristic::HealthRegeneration, 1.0);
    constants->PlayerHealthRegeneration.PerEachSecond = 0.0f;
    constants->PlayerHealthRegeneration.MultiplyByTick = false;
    Run(1.0f, 0.5f);  // the first tick
    // Twenty frames hold ten ticks of 0.02 s at 1 each, on top of the 1 from the first tick. A
    // tick in every frame would give 21.
    Run(0.2f, 0.01f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 11.0);
}

TEST_F(RegenerationTest, NothingForATinyRateOrADeadPlayerAndNeverAboveTheMaximum) {
    const Ecs::Entity player = AddPlayer(100.0);
    game.Get<Health>(player).Amount = 99.5;
    SetCharacteristic(ECharacteristic::HealthRegeneration, 0.0009);
    Run(2.0f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 99.5);

    SetCharacteristic(ECharacteristic::HealthRegeneration, 10.0);
    // A tick of 10 * 0.5 = 5 would make 104.5, so the amount is cut to the maximum.
    Run(0.5f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 100.0);

    game.Get<Health>(player).Amount = 0.0;
    game.Add(player, Dead{});
    Run(2.0f);
    EXPECT_DOUBLE_EQ(HealthOf(player), 0.0);
}

}  // namespace
}  // namespace CombatTest
