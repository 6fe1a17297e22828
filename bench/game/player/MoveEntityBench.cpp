// Entity movement over 10,000 moving entities (pickups, agents, arrows) with 1,000 running countdowns,
// once a frame, beside the same arithmetic over plain arrays. Neither allocates once warm.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/ITime.hpp"
#include "game/player/MoveEntityFeature.hpp"
#include "platform/core/Quaternion.hpp"

namespace {

using namespace Ecs::Game;

constexpr int Movers = 10000;
constexpr int Countdowns = 1000;

// Hands the feature the same 1/60 step on every read, equal to dt in the flat version, so a
// frame's arithmetic does not depend on how fast the machine runs.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// Velocities are (1, 0, 0), (1, 0, 1) and (1, 0, 2) in turn, so no mover stands still. The world
// is filled before the timed loop, which leaves only Execute to be measured.
void BM_MoveEntityFeature(benchmark::State& state) {
    Ecs::World& world = Ecs::World::Create();
    for (int i = 0; i < Movers; ++i)
        world.Create(Position({static_cast<float>(i), 0, 0}), Velocity({1, 0, static_cast<float>(i % 3)}), Angle(0));
    // Long enough never to complete during the run.
    for (int i = 0; i < Countdowns; ++i) world.Create(Countdown{1e9f, 1e9f});
    MoveEntityFeature feature(std::make_shared<Clock>());
    for (auto _ : state) feature.Execute(world);
    Ecs::World::Destroy(world);
}
BENCHMARK(BM_MoveEntityFeature);

// Reference: the same three passes over flat arrays.
void BM_MoveEntityFlatArrays(benchmark::State& state) {
    std::vector<Platform::Vector3> positions(Movers), velocities(Movers);
    std::vector<float> angles(Movers, 0.0f), countdowns(Countdowns, 1e9f);
    for (int i = 0; i < Movers; ++i) {
        positions[i] = {static_cast<float>(i), 0, 0};
        velocities[i] = {1, 0, static_cast<float>(i % 3)};
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        // Floats near 1e9 lie 64 apart, so c - dt rounds back to 1e9 and the clamp at zero never
        // applies.
        for (float& c : countdowns) c = std::max(c - dt, 0.0f);
        for (int i = 0; i < Movers; ++i) positions[i] += velocities[i] * dt;
        // Squared speeds here are 1, 2 and 5, so each mover pays for the rotation; the threshold
        // keeps a near-zero velocity, which has no direction, out of LookRotation.
        for (int i = 0; i < Movers; ++i)
            if (velocities[i].SqrMagnitude() >= 0.025f)
                angles[i] = Platform::Quaternion::LookRotation(velocities[i]).EulerAngles().y;
        // Nothing reads the arrays after the loop, so without these calls the optimizer could drop
        // the passes.
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(angles.data());
        benchmark::DoNotOptimize(countdowns.data());
    }
}
BENCHMARK(BM_MoveEntityFlatArrays);

}  // namespace
