// The per-frame combat passes beside plain-array references doing the same arithmetic:
// 500 damages a frame on 500 resistant targets (lifesteal to one dealer), and one enemy-cache refresh
// period (ten executes, one refresh) over 2,000 catchable enemies of which about two in five are in range.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ecs/Parent.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "combat/DamageFeature.hpp"
#include "combat/RefreshEnemyCacheFeature.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"

namespace {

using namespace Ecs::Game;

constexpr int Targets = 500;
constexpr int Enemies = 2000;

class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return 1.0f; }
    float RealtimeSinceLoad() const override { return 1.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

class NoStatistics final : public Tolvar::Statistics::IStatistics {
public:
    void Print() override {}
    void Increment(const Tolvar::Statistics::StatisticsId&, double) override {}
    bool Has(const Tolvar::Statistics::StatisticsId&) const override { return false; }
    Tolvar::Statistics::StatisticsEntry Get(const Tolvar::Statistics::StatisticsId&) const override { return {}; }
    bool TryGet(const Tolvar::Statistics::StatisticsId&, Tolvar::Statistics::StatisticsEntry&) const override {
        return false;
    }
    Tolvar::Statistics::StatisticsDictionary GetGroup(const Tolvar::Statistics::StatisticsId&) const override {
        return {};
    }
};

void BM_DamageFeature(benchmark::State& state) {
    Ecs::World& world = Ecs::World::Create();
    auto database = std::make_shared<GameDatabase>();
    auto sheet = std::make_shared<PlayerCharacteristics>(world, *database);
    DamageFeature feature(nullptr, std::make_shared<NoStatistics>(), sheet,
                          std::make_shared<Ecs::Input::InputContext>(), {}, database, std::make_shared<Clock>());
    const Ecs::Entity dealer = world.Create(Health{50, 1e12}, Alive{true}, DamageApplied{}, LifestealApplied{});
    std::vector<Ecs::EntityReference> targets;
    for (int i = 0; i < Targets; ++i)
        targets.push_back(world.Reference(world.Create(Position{}, Health{1e12, 1e12}, Alive{true}, DamageApplied{},
                                                       LifestealApplied{}, DamageResistance{1.0, 0.25})));
    const Ecs::EntityReference from = world.Reference(dealer);
    Damage damage;
    damage.Power = 10.0;
    damage.Lifesteal = 0.5;
    for (auto _ : state) {
        for (const Ecs::EntityReference& target : targets) world.Create(Ecs::Parent(from), target, damage);
        feature.Execute(world);
    }
    Ecs::World::Destroy(world);
}
BENCHMARK(BM_DamageFeature);

// Reference: the same records in a reserved array, applied in the same two passes.
void BM_DamageFlatArrays(benchmark::State& state) {
    struct Pending {
        int Target;
        Damage Hit;
    };
    std::vector<Health> health(Targets, Health{1e12, 1e12});
    std::vector<double> applied(Targets, 0.0);
    Health dealer{50, 1e12};
    std::vector<Pending> pending;
    pending.reserve(Targets);
    Damage damage;
    damage.Power = 10.0;
    damage.Lifesteal = 0.5;
    for (auto _ : state) {
        for (int i = 0; i < Targets; ++i) pending.push_back({i, damage});
        for (const Pending& p : pending)
            dealer.Amount = std::clamp(dealer.Amount + std::min(p.Hit.Lifesteal, dealer.Maximum - dealer.Amount), 0.0,
                                       dealer.Maximum);
        for (const Pending& p : pending) {
            const double taken = std::max(0.0, (p.Hit.Power - 1.0) * (1.0 - 0.25));
            Health& h = health[static_cast<std::size_t>(p.Target)];
            h.Amount -= std::min(taken, h.Amount);
            applied[static_cast<std::size_t>(p.Target)] += taken;
        }
        pending.clear();
        benchmark::DoNotOptimize(health.data());
        benchmark::DoNotOptimize(applied.data());
    }
}
BENCHMARK(BM_DamageFlatArrays);

Platform::Vector3 EnemyAt(int i) {
    return {static_cast<float>(i % 50) * 0.4f - 10.0f, 0.0f, static_cast<float>(i / 50) * 0.4f - 8.0f};
}

void BM_RefreshEnemyCache(benchmark::State& state) {
    Ecs::World& world = Ecs::World::Create();
    auto database = std::make_shared<GameDatabase>();
    auto sheet = std::make_shared<PlayerCharacteristics>(world, *database);
    sheet->Characteristics.Array[CharacteristicIndex(ECharacteristic::Range)] = 4.0;
    sheet->Characteristics.Tools[EInstrumentType::Bow].Set(ECharacteristic::Range, 2.0);
    world.Create(Position{}, ControlledByPlayer{});
    for (int i = 0; i < Enemies; ++i) world.Create(Position(EnemyAt(i)), Alive{true}, Catchable{});
    RefreshEnemyCacheFeature feature(sheet, database, std::make_shared<Clock>());
    for (auto _ : state)
        for (int frame = 0; frame < RefreshEnemyCacheFeature::EveryFrame; ++frame) feature.Execute(world);
    GameResources::Reset();
    GameExtensions::Reset();
    Ecs::World::Destroy(world);
}
BENCHMARK(BM_RefreshEnemyCache);

// Reference: squared distances over a flat array into a reserved list, then the same sort.
void BM_EnemyCacheFlatArrays(benchmark::State& state) {
    std::vector<Platform::Vector3> positions;
    for (int i = 0; i < Enemies; ++i) positions.push_back(EnemyAt(i));
    std::vector<std::pair<float, int>> cache;
    cache.reserve(Enemies);
    const float radius = (6.0f + 0.5f) * (6.0f + 0.5f);
    for (auto _ : state) {
        cache.clear();
        for (int i = 0; i < Enemies; ++i) {
            const float d = positions[static_cast<std::size_t>(i)].SqrMagnitude();
            if (d < radius) cache.emplace_back(d, i);
        }
        std::sort(cache.begin(), cache.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(cache.data());
    }
}
BENCHMARK(BM_EnemyCacheFlatArrays);

}  // namespace
