// The per-frame combat passes beside plain-array references doing the same arithmetic:
// 500 damages a frame on 500 resistant targets (lifesteal to one dealer), one enemy-cache refresh
// period (ten executes, one refresh) over 2,000 catchable enemies of which about two in five are in range,
// and one combat tick over 1,000 flying projectiles (each behaviour moves its object and the entity).
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ecs/Parent.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "combat/CombatBehaviours.hpp"
#include "combat/CombatContext.hpp"
#include "combat/CombatSystems.hpp"
#include "combat/DamageFeature.hpp"
#include "combat/RefreshEnemyCacheFeature.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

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

constexpr int Projectiles = 1000;

class NoPool final : public IPrefabPool, public IInstancePoolContainer {
public:
    InstanceRequest Spawn(std::string_view, Platform::Vector3, Platform::Quaternion, bool) override {
        return InstanceRequest(Instance{});
    }
    void Despawn(std::string_view, Platform::GameObject&) override {}
};

void BM_CombatTick(benchmark::State& state) {
    using namespace Ecs::Combat;
    Platform::SceneManager scenes;
    Ecs::Combat::CombatDependencies::Time = std::make_shared<Clock>();
    auto pool = std::make_shared<NoPool>();
    auto dealer = std::make_shared<CombatDamageDealer>(std::vector<std::shared_ptr<IAreaDamageFilter>>{}, nullptr);
    auto onComplete = std::make_shared<OnCompleteCombatSystem>();
    auto effect = std::make_shared<ProjectileEffectTypeFactoryCombatSystem>(dealer);
    auto prefab = std::make_shared<PrefabFactoryCombatSystem>(pool);
    auto refresh = std::make_shared<ExecuteRefresheableCombatSystem>();
    auto cleanup = std::make_shared<CleanupCombatSystem>(pool);
    CombatDatabase database;
    CombatContext context({onComplete, effect, prefab}, database);
    CombatExecuteSystem tick({onComplete, effect, prefab, refresh, cleanup}, context.World);
    for (int i = 0; i < Projectiles; ++i) {
        Platform::GameObject& object = Platform::GameObject::Create("Shot");
        object.GetTransform().SetPosition({static_cast<float>(i), 1, 0});
        auto& behaviour = object.AddComponent<CombatBehaviour>();
        auto move = std::make_unique<MoveForward>();
        move->_speed = 12.0f;
        behaviour._children.push_back(std::move(move));
        const Ecs::Entity e = context.World.Create(ProjectileId("Shot"), Position(Platform::Vector3{}),
                                                   Normal(Platform::Vector3{0, 0, 1}));
        behaviour.Spawn(e);
        context.World.Add(e, CombatResources::Behaviours.Add({Platform::Weak<ACombatBehaviour>::From(&behaviour)}));
    }
    for (auto _ : state) tick.Tick();
    CombatResources::Behaviours.Clear();
    Ecs::Combat::CombatDependencies::Time.reset();
}
BENCHMARK(BM_CombatTick);

// Reference: the same step over flat arrays of positions and headings.
void BM_CombatTickFlatArrays(benchmark::State& state) {
    std::vector<Platform::Vector3> objects(Projectiles), entities(Projectiles);
    std::vector<Platform::Vector3> forward(Projectiles, Platform::Vector3{0, 0, 1});
    for (int i = 0; i < Projectiles; ++i) objects[static_cast<std::size_t>(i)] = {static_cast<float>(i), 1, 0};
    const float step = 12.0f / 60.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            objects[i] += forward[i] * step;
            entities[i] = objects[i];
        }
        benchmark::DoNotOptimize(entities.data());
    }
}
BENCHMARK(BM_CombatTickFlatArrays);

}  // namespace
