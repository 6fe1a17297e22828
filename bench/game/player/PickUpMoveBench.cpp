// Pick-up movement over 5,000 pickups lying or falling out of the player's reach, once a frame (the
// reach and age test of each, then the free flight of each), beside the same arithmetic over plain
// arrays. Neither allocates once warm.
#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PickUpMoveFeature.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"

namespace {

using namespace Ecs::Game;

constexpr int Pickups = 5000;

// Time stands still at 100 while the pickups carry a spawn time of 0, so their age stays 100, the
// figure the flat version computes as 100.0 - spawned[i].
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return 100.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// The run is meant to spawn nothing: a call to Spawn throws instead of quietly adding its cost to
// the timing.
class Pool final : public IPrefabPool {
public:
    InstanceRequest Spawn(std::string_view, Platform::Vector3, Platform::Quaternion, bool) override {
        throw std::logic_error("not used");
    }
    void Despawn(std::string_view, Platform::GameObject&) override {}
};

// Lying pickups far away, every tenth one still falling from high up.
Platform::Vector3 Place(int i) { return {10.0f + static_cast<float>(i % 100), i % 10 == 0 ? 1e6f : 0.1f, 20.0f}; }

void BM_PickUpMoveFeature(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    Ecs::World& world = Ecs::World::Create();
    auto database = std::make_shared<GameDatabase>();
    auto constants = std::make_shared<GameConstants>();
    // Must match the factors written out in the flat version: 0.85 for x and z, 0.5 for y.
    constants->PickUpBlockPhysics.Friction = {0.85f, 0.5f};
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    auto stacks = std::make_shared<Tolvar::Hoardwell::StackManipulator>(*database, instances);
    auto sheet = std::make_shared<PlayerCharacteristics>(world, *database);
    world.Create(ControlledByPlayer{}, Position(), Angle(), InventoryContainer::Create(64, 100, cells));
    for (int i = 0; i < Pickups; ++i) {
        std::span<BagItem> items = BagItemArrayPool::Rent(1);
        // The on-floor flag uses the same i % 10 test as Place, so the 500 pickups placed at 1e6
        // are the ones marked as falling. Change both together, here and in the flat version.
        world.Create(Bag(items, 1, 1.0f), Icon3D(), Position(Place(i)), PickUpPhysics{0.1f, i % 10 != 0, 0.0f},
                     Velocity(Platform::Vector3{0.1f, 0.0f, 0.1f}), PickUpSpawnTime(0.0));
    }
    PickUpMoveFeature feature(constants, database, std::make_shared<Clock>(), std::make_shared<Pool>(), stacks, sheet,
                              nullptr, std::make_shared<NoLootLabels>());
    feature.Execute(world);  // finds the bag
    for (auto _ : state) feature.Execute(world);
    Ecs::World::Destroy(world);
}
BENCHMARK(BM_PickUpMoveFeature);

// Reference: the reach and age test, then the free flight, over flat arrays.
void BM_PickUpMoveFlatArrays(benchmark::State& state) {
    struct Physics {
        float Weight;
        bool OnFloor;
        float MinimumHeight;
    };
    std::vector<Platform::Vector3> positions(Pickups), velocities(Pickups, Platform::Vector3{0.1f, 0.0f, 0.1f});
    std::vector<Physics> physics(Pickups);
    std::vector<double> spawned(Pickups, 0.0);
    std::vector<float> weights(Pickups, 1.0f);
    for (int i = 0; i < Pickups; ++i) {
        positions[i] = Place(i);
        physics[i] = {0.1f, i % 10 != 0, 0.0f};
    }
    const float dt = 1.0f / 60.0f;
    const Platform::Vector3 player{};
    for (auto _ : state) {
        // Room and count start afresh each frame, so one frame's result cannot change the work of
        // the next.
        double available = 30.0;
        int taken = 0;
        for (int i = 0; i < Pickups; ++i) {
            if (100.0 - spawned[i] < 0.5) continue;
            // Compares squares to avoid a root: 25 is a reach of 5. Pickup 1 at (11, 0.1, 20)
            // gives about 521 and is skipped. Velocities point away from the player at the origin,
            // so later frames bring none into reach.
            if ((positions[i] - player).SqrMagnitude() > 25.0f) continue;
            // Weights up to 0.1 pass whatever room is left. Heavier ones must fit: with 30 free,
            // thirty of weight 1 would pass and the next would not.
            if (weights[i] > 0.1f && available - weights[i] < 0.0) continue;
            available -= weights[i];
            ++taken;
        }
        for (int i = 0; i < Pickups; ++i) {
            Platform::Vector3& p = positions[i];
            Platform::Vector3& v = velocities[i];
            // Position moves first, with the velocity left by the previous frame; gravity and
            // friction below take effect one frame later.
            p += v * dt;
            if (!physics[i].OnFloor) {
                // The floor lies at 0 + 0.1 = 0.1, the height at which Place puts the lying
                // pickups.
                const float floor = physics[i].MinimumHeight + 0.1f;
                if (p.y > floor) {
                    v.y -= 9.8f * dt;
                    // Pickups in the air skip the friction below and keep their sideways speed of
                    // 0.1. From 1e6 up the fall lasts roughly 27,000 frames.
                    continue;
                }
                p.y = std::max(p.y, floor);
                // Nothing clears the flag again, so a landed pickup skips the height test and
                // gravity from here on.
                physics[i].OnFloor = true;
            }
            // Applied per frame, not scaled by dt: 0.1 becomes 0.085, then 0.07225, so a lying
            // pickup soon all but stops.
            v.x *= 0.85f;
            v.z *= 0.85f;
            v.y = std::abs(v.y * 0.5f);
        }
        // The count is otherwise unused; keeping it stops the optimizer from removing the whole
        // reach and age loop.
        benchmark::DoNotOptimize(taken);
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(velocities.data());
    }
}
BENCHMARK(BM_PickUpMoveFlatArrays);

}  // namespace
