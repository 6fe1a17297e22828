// Constants: the defaults a new asset has, and the animation speed by instrument.

#include <gtest/gtest.h>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "game/world/GameConstants.hpp"

using namespace Ecs::Game;

namespace {

// Nothing is read from a document here: the values come from default construction alone, so a
// default changed in the header has to be changed here as well.
TEST(GameConstants, NewConstantsCarryTheirDefaults) {
    const GameConstants constants;
    EXPECT_FLOAT_EQ(constants.CameraOffset, 31.0f);
    EXPECT_FLOAT_EQ(constants.Curvature, -0.01f);
    EXPECT_FLOAT_EQ(constants.PickUpDelay, 0.5f);
    EXPECT_FLOAT_EQ(constants.PickUpSpeed, 5.0f);
    EXPECT_EQ(constants.Time.DayBeginsAt, 10);
    EXPECT_EQ(constants.Time.RewardDelayHours, 1);
    EXPECT_TRUE(constants.EnemyPositions.Enabled);
    EXPECT_FALSE(constants.EnemyPositions.CollisionsEnabled);
    EXPECT_FLOAT_EQ(constants.EnemyPositions.PrefferedDistanceCoefficient, 0.0f);
    EXPECT_FALSE(constants.EnemyPositions.Debug());
    EXPECT_FLOAT_EQ(constants.PlayerMovement.AngleLerp, 0.33f);
    EXPECT_TRUE(constants.PlayerHealthRegeneration.MultiplyByTick);
    // The shell reads the same object through its own view.
    const Tolvar::GameConstants& shell = constants;
    EXPECT_FLOAT_EQ(shell.CameraOffset, 31.0f);
}

// One instrument and whether asking for its speed must throw.
struct SpeedCase {
    EInstrumentType Type;
    bool Throws;
};

class AnimationSpeed : public testing::TestWithParam<SpeedCase> {};

TEST_P(AnimationSpeed, AnimatedInstrumentsHaveASpeedAndTheOthersThrow) {
    AnimationSpeedSettings settings;
    // Changes one field away from the common default of 1.167, so a lookup that mixed up the sword
    // with another instrument would show as a wrong number.
    settings.Sword = 2.0f;
    const auto [type, throws] = GetParam();
    if (!throws) {
        EXPECT_FLOAT_EQ(settings.Get(type), type == EInstrumentType::Sword ? 2.0f : 1.167f);
        return;
    }
    // A try block is used because the exception's contents matter too: it must name the parameter
    // and carry the instrument's number as text, such as "42" for the last case.
    try {
        settings.Get(type);
        FAIL() << "expected a throw";
    } catch (const Tolvar::Extensions::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "type");
        EXPECT_EQ(error.ActualValue(), std::to_string(static_cast<int>(type)));
    }
}

// None and Shovel are named values without a speed, and 42 is a bare number cast to the type. Both
// kinds must end in the throw, not in some fallback speed.
INSTANTIATE_TEST_SUITE_P(Instruments, AnimationSpeed,
                         testing::Values(SpeedCase{EInstrumentType::Axe, false},
                                         SpeedCase{EInstrumentType::Pickaxe, false},
                                         SpeedCase{EInstrumentType::Sword, false},
                                         SpeedCase{EInstrumentType::Bow, false}, SpeedCase{EInstrumentType::None, true},
                                         SpeedCase{EInstrumentType::Shovel, true},
                                         SpeedCase{static_cast<EInstrumentType>(42), true}));

}  // namespace
