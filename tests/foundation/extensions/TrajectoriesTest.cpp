/*
 * Compares aiming and trajectory results with values worked out by hand. The aiming tests pass
 * gravity as an argument, while the integrator tests share a fixture that sets the global gravity
 * to a round 10 and rebuilds the integrator. That rebuild matters because the integrator keeps the
 * gravity it was constructed with. Both settings are put back after each fixture test.
 */
#include <array>
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/extensions/ProjectileUtilities.hpp"
#include "foundation/extensions/TrajectoryMath.hpp"
#include "platform/core/PhysicsSettings.hpp"
#include "platform/core/Random.hpp"

using namespace Tolvar::Extensions;
using Platform::PhysicsSettings;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Gravity (0, -10, 0) for the integrator, restored afterwards.
class TenGravity : public ::testing::Test {
protected:
    void SetUp() override {
        PhysicsSettings::SetGravity({0, -10, 0});
        // The reset must follow the gravity change, or the integrator could keep the earlier
        // value.
        TrajectoryMath::ResetIntegration();
    }
    void TearDown() override {
        PhysicsSettings::SetGravity(PhysicsSettings::DefaultGravity);
        TrajectoryMath::ResetIntegration();
    }
};

}  // namespace

TEST(PredictiveAimTest, HandComputedShots) {
    struct Case {
        const char* name;
        Vector3 target, targetVelocity;
        float speed, gravity;
        bool valid;
        Vector3 velocity;
    };
    // Flight time is 10 / 5 = 2 in the first two rows. Compensation would be 0.5 * 9.8 * 2 = 9.8,
    // capped at half the speed, 2.5; at speed 20 the time is 0.5 and 2.45 stays under the cap. The
    // crossing shot matches the target's z speed of 1 and keeps sqrt(4 - 1) for x. With equal
    // speeds the squared terms cancel, leaving 100 - 20t = 0, so t = 5.
    const Case cases[] = {
        {"at rest", {10, 0, 0}, {0, 0, 0}, 5, 0, true, {5, 0, 0}},
        {"gravity capped at half the speed", {10, 0, 0}, {0, 0, 0}, 5, 9.8f, true, {5, 2.5f, 0}},
        {"gravity below the cap", {10, 0, 0}, {0, 0, 0}, 20, 9.8f, true, {20, 2.45f, 0}},
        {"crossing target", {10, 0, 0}, {0, 0, 1}, 2, 0, true, {1.7321f, 0, 1}},
        {"fleeing faster than the shot", {10, 0, 0}, {5, 0, 0}, 2, 0, false, {2, 0, 0}},
        {"equal speeds, coming", {10, 0, 0}, {-1, 0, 0}, 1, 0, true, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        Vector3 velocity;
        // Even when no hit is possible the output is written, so callers must look at the returned
        // flag.
        bool valid =
            ProjectileUtilities::PredictiveAim({0, 0, 0}, c.speed, c.target, c.targetVelocity, c.gravity, velocity);
        EXPECT_EQ(valid, c.valid) << c.name;
        ExpectNear(velocity, c.velocity);
    }
}

TEST(PredictiveAimTest, MuzzleOnTheTargetShootsAtFullSpeedSomewhere) {
    // With no direction to the target the shot's direction is random; only its length can be
    // checked, and the seed makes the run repeatable.
    Platform::Random::Shared().SetSeed(11);
    Vector3 velocity;
    EXPECT_TRUE(ProjectileUtilities::PredictiveAim({1, 2, 3}, 7, {1, 2, 3}, {0, 0, 0}, 9.8f, velocity));
    EXPECT_NEAR(velocity.Magnitude(), 7.0f, 1e-4f);
    for (int i = 0; i < 100; ++i) {
        float guess = ProjectileUtilities::PredictiveAimWildGuessAtImpactTime();
        ASSERT_TRUE(guess == 1 || guess == 2 || guess == 3 || guess == 4);
    }
}

TEST_F(TenGravity, OneHeunStepIsExactForConstantGravity) {
    Vector3 p, v;
    TrajectoryMath::Integrate(0.1f, {0, 0, 0}, {1, 0, 0}, p, v);
    // Height uses the mean of the start and end velocities: 0.1 * (0 - 1) / 2 = -0.05. A plain
    // Euler step would give 0.
    ExpectNear(p, {0.1f, -0.05f, 0}, 1e-6f);
    ExpectNear(v, {1, -1, 0}, 1e-6f);
    // Gravity read at construction: a later change does not reach the integrator.
    PhysicsSettings::SetGravity({0, -1, 0});
    TrajectoryMath::Integrate(0.1f, {0, 0, 0}, {1, 0, 0}, p, v);
    ExpectNear(v, {1, -1, 0}, 1e-6f);
}

TEST_F(TenGravity, TimeToFallBelowZero) {
    // At t = 2 the height is exactly 0, which is not yet below zero, so one more step of 0.5 is
    // counted.
    EXPECT_FLOAT_EQ(TrajectoryMath::CalculateTimeToHitTarget({0, 0, 0}, {0, 10, 0}, 0.5f), 2.5f);
    EXPECT_FLOAT_EQ(TrajectoryMath::CalculateTimeToHitTarget({0, 1, 0}, {0, 0, 0}, 0.5f), 0.5f);
    // This flight would last about 200 seconds; the search stops at 30.
    EXPECT_FLOAT_EQ(TrajectoryMath::CalculateTimeToHitTarget({0, 0, 0}, {0, 1000, 0}, 1.0f), 30.0f);
    EXPECT_THROW(TrajectoryMath::CalculateTimeToHitTarget({0, 0, 0}, {0, 10, 0}, 0.0f), std::invalid_argument);
}

TEST_F(TenGravity, SampledTrajectoryStopsAtTheTargetHeightOrTheArrayEnd) {
    std::array<Vector3, 10> positions{}, velocities{};
    // Heights at steps of 0.5 are 3.75, 5, 3.75 and 0. The result is the index of the last sample
    // written, and later slots stay untouched.
    EXPECT_EQ(TrajectoryMath::CalculateTrajectory(positions, velocities, {0, 0, 0}, {1, 10, 0}, 0.5f), 4);
    ExpectNear(positions[1], {0.5f, 3.75f, 0});
    ExpectNear(positions[2], {1, 5, 0});
    ExpectNear(positions[3], {1.5f, 3.75f, 0});
    ExpectNear(positions[4], {2, 0, 0});
    EXPECT_EQ(positions[5], Vector3());
    std::array<Vector3, 3> p3{}, v3{};
    // Three slots end the sampling at index 2, before the landing.
    EXPECT_EQ(TrajectoryMath::CalculateTrajectory(p3, v3, {0, 0, 0}, {1, 10, 0}, 0.5f), 2);
    std::array<Vector3, 1> p1{}, v1{};
    // A single slot holds just the start position.
    EXPECT_EQ(TrajectoryMath::CalculateTrajectory(p1, v1, {3, 3, 3}, {1, 10, 0}, 0.5f), 0);
    EXPECT_EQ(p1[0], Vector3(3, 3, 3));
    EXPECT_THROW(TrajectoryMath::CalculateTrajectory({}, v1, {0, 0, 0}, {1, 10, 0}, 0.5f), std::out_of_range);
}

TEST_F(TenGravity, LaunchAngles) {
    std::optional<float> high, low;
    TrajectoryMath::CalculateAngleToHitTarget(10, {0, 0, 0}, {5, 0, 0}, high, low);
    ASSERT_TRUE(high && low);
    // Here sin(2a) = 10 * 5 / 100 = 0.5, so a is 15 or 75 degrees; the results are measured as 180
    // - a.
    EXPECT_NEAR(*high, 105.0f, 1e-3f);
    EXPECT_NEAR(*low, 165.0f, 1e-3f);
    // A distance of 50 would need a sine of 5. Both outputs still hold the earlier angles, so this
    // also shows that they are cleared.
    TrajectoryMath::CalculateAngleToHitTarget(10, {0, 0, 0}, {50, 0, 0}, high, low);
    EXPECT_FALSE(high);
    EXPECT_FALSE(low);
}
