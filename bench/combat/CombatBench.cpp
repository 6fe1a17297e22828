// The per-frame combat passes beside plain-array references doing the same arithmetic:
// 500 damages a frame on 500 resistant targets (lifesteal to one dealer), one enemy-cache refresh
// period (ten executes, one refresh) over 2,000 catchable enemies of which about two in five are in range,
// and one combat tick over 1,000 flying projectiles (each behaviour moves its object along its facing and
// the entity with it), beside a plain loop over the shots' poses that is checked to move them the same.
#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/ecs/Parent.hpp"
#include "app/game/GameState.hpp"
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
// These fill a grid of 50 columns and 40 rows in EnemyAt.
constexpr int Enemies = 2000;

// Time stands still here except for a fixed step of 1/60 s, so all frames do equal work and
// BM_CombatTick can give PlainShots the same step by hand.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return 1.0f; }
    float RealtimeSinceLoad() const override { return 1.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// Increments are dropped and lookups find nothing, so no counter storage grows while the damage
// feature is timed.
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
    Ecs::Game::GameStateScope gameState;
    Ecs::World& world = Ecs::World::Create();
    auto database = std::make_shared<GameDatabase>();
    auto sheet = std::make_shared<PlayerCharacteristics>(world, *database);
    DamageFeature feature(nullptr, std::make_shared<NoStatistics>(), sheet,
                          std::make_shared<Ecs::Input::InputContext>(), {}, database, std::make_shared<Clock>());
    // The dealer starts at 50 of 1e12 health, which leaves room for the lifesteal to be applied
    // frame after frame instead of stopping at a full bar.
    const Ecs::Entity dealer = world.Create(Health{50, 1e12}, Alive{true}, DamageApplied{}, LifestealApplied{});
    std::vector<Ecs::EntityReference> targets;
    // The targets' huge health keeps them alive through the run: the flat reference works out 6.75
    // damage a hit for the same numbers, and each target is hit once a frame.
    for (int i = 0; i < Targets; ++i)
        targets.push_back(world.Reference(world.Create(Position{}, Health{1e12, 1e12}, Alive{true}, DamageApplied{},
                                                       LifestealApplied{}, DamageResistance{1.0, 0.25})));
    const Ecs::EntityReference from = world.Reference(dealer);
    Damage damage;
    damage.Power = 10.0;
    damage.Lifesteal = 0.5;
    for (auto _ : state) {
        // Creating the 500 damage entities is timed along with Execute, just as the flat reference
        // times filling its pending list. The dealer goes in as the parent, the target as a
        // component of the damage entity itself.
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
    // Reserved once, and clear() keeps the capacity, so the timed loop doesn't allocate.
    pending.reserve(Targets);
    Damage damage;
    damage.Power = 10.0;
    damage.Lifesteal = 0.5;
    for (auto _ : state) {
        for (int i = 0; i < Targets; ++i) pending.push_back({i, damage});
        // The first pass pays the dealer. The inner min limits the gain to the missing health, so
        // one frame of 500 hits at 0.5 takes 50 to 300.
        for (const Pending& p : pending)
            dealer.Amount = std::clamp(dealer.Amount + std::min(p.Hit.Lifesteal, dealer.Maximum - dealer.Amount), 0.0,
                                       dealer.Maximum);
        for (const Pending& p : pending) {
            // Flat resistance comes off before the percentage: (10 - 1) * 0.75 = 6.75. The max
            // stops a hit weaker than the flat part from healing its target.
            const double taken = std::max(0.0, (p.Hit.Power - 1.0) * (1.0 - 0.25));
            Health& h = health[static_cast<std::size_t>(p.Target)];
            // Health stops at zero, while the applied total below still counts the whole hit, even
            // where less health was left.
            h.Amount -= std::min(taken, h.Amount);
            applied[static_cast<std::size_t>(p.Target)] += taken;
        }
        pending.clear();
        // Handing the array addresses to the benchmark library keeps the compiler from dropping
        // the stores as unused.
        benchmark::DoNotOptimize(health.data());
        benchmark::DoNotOptimize(applied.data());
    }
}
BENCHMARK(BM_DamageFlatArrays);

// Enemies stand 0.4 apart, with x from -10 to 9.6 and z from -8 to 7.6. The integer division i /
// 50 picks the row: enemy 1025 is column 25 of row 20, which lands on the origin, give or take
// float rounding.
Platform::Vector3 EnemyAt(int i) {
    return {static_cast<float>(i % 50) * 0.4f - 10.0f, 0.0f, static_cast<float>(i / 50) * 0.4f - 8.0f};
}

void BM_RefreshEnemyCache(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    Ecs::World& world = Ecs::World::Create();
    auto database = std::make_shared<GameDatabase>();
    auto sheet = std::make_shared<PlayerCharacteristics>(world, *database);
    // The base range of 4 and the bow's 2 add up to the 6.0 in the flat reference's radius; change
    // them together or the two benchmarks select different enemies.
    sheet->Characteristics.Array[CharacteristicIndex(ECharacteristic::Range)] = 4.0;
    sheet->Characteristics.Tools[EInstrumentType::Bow].Set(ECharacteristic::Range, 2.0);
    world.Create(Position{}, ControlledByPlayer{});
    for (int i = 0; i < Enemies; ++i) world.Create(Position(EnemyAt(i)), Alive{true}, Catchable{});
    RefreshEnemyCacheFeature feature(sheet, database, std::make_shared<Clock>());
    // One iteration is a whole refresh period, so each carries the same work whichever frame the
    // refresh falls on.
    for (auto _ : state)
        for (int frame = 0; frame < RefreshEnemyCacheFeature::EveryFrame; ++frame) feature.Execute(world);
    Ecs::World::Destroy(world);
}
BENCHMARK(BM_RefreshEnemyCache);

// Reference: squared distances over a flat array into a reserved list, then the same sort.
void BM_EnemyCacheFlatArrays(benchmark::State& state) {
    std::vector<Platform::Vector3> positions;
    for (int i = 0; i < Enemies; ++i) positions.push_back(EnemyAt(i));
    std::vector<std::pair<float, int>> cache;
    cache.reserve(Enemies);
    // Comparing squares spares a square root per enemy: the limit is 6.5 * 6.5 = 42.25. An enemy
    // at (2, 0, 0) gives 4 and is kept, one at (-10, 0, 0) gives 100 and is left out.
    const float radius = (6.0f + 0.5f) * (6.0f + 0.5f);
    for (auto _ : state) {
        cache.clear();
        for (int i = 0; i < Enemies; ++i) {
            const float d = positions[static_cast<std::size_t>(i)].SqrMagnitude();
            if (d < radius) cache.emplace_back(d, i);
        }
        // Squared distances sort in the same order as distances. Enemies equally far away may come
        // out in either order, since std::sort isn't stable.
        std::sort(cache.begin(), cache.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(cache.data());
    }
}
BENCHMARK(BM_EnemyCacheFlatArrays);

constexpr int Projectiles = 1000;

// Stands in for both pool interfaces the combat systems are built with: a spawn yields an empty
// instance and a despawn leaves the object alone, so no prefab is needed.
class NoPool final : public IPrefabPool, public IInstancePoolContainer {
public:
    InstanceRequest Spawn(std::string_view, Platform::Vector3, Platform::Quaternion, bool) override {
        return InstanceRequest(Instance{});
    }
    void Despawn(std::string_view, Platform::GameObject&) override {}
};

// Each shot leaves along its own heading (a fan of yaw angles), as a volley does.
Platform::Quaternion HeadingOf(int i) {
    // Yaw runs from -45 degrees for shot 0 to 44 for shot 89, then starts over at shot 90.
    return Platform::Quaternion::Euler(0.0f, static_cast<float>(i % 90) - 45.0f, 0.0f);
}
Platform::Vector3 LaunchOf(int i) { return {static_cast<float>(i), 1, 0}; }
// At 1/60 s a tick this is a step of 0.2 units.
constexpr float ShotSpeed = 12.0f;
constexpr int CheckedTicks = 3;

// Reference: the plain loop over flat arrays of shots, each an object pose and a speed, moved along its
// facing (its rotation applied to forward) and copied into the entity's position.
struct PlainShots {
    struct Shot {
        Platform::Vector3 Position;
        Platform::Quaternion Rotation;
        float Speed;
    };
    // Shots and Entities run in parallel: index i is the same projectile in both, and in
    // CombatShots::shots too.
    std::vector<Shot> Shots;
    std::vector<Platform::Vector3> Entities;

    PlainShots() {
        for (int i = 0; i < Projectiles; ++i) Shots.push_back({LaunchOf(i), HeadingOf(i), ShotSpeed});
        Entities.resize(Shots.size());
    }
    void Tick(float delta) {
        for (std::size_t i = 0; i < Shots.size(); ++i) {
            Shot& shot = Shots[i];
            // Shot 45 has yaw 0, so it moves 0.2 along z per tick. Same compares the result with
            // the behaviour's, so regrouping these float products can make the check fail through
            // rounding alone.
            shot.Position += shot.Rotation * Platform::Vector3::Forward() * (shot.Speed * delta);
            Entities[i] = shot.Position;
        }
    }
};

// 1,000 flying arrows in the combat world, each an object whose behaviour has one MoveForward child.
struct CombatShots {
    // The body runs after the members declared below are built, so the context and its world are
    // ready to take entities.
    CombatShots() {
        using namespace Ecs::Combat;
        // The clock sits in a static slot outside this struct, and is set before any behaviour is
        // spawned or ticked.
        Ecs::Combat::CombatDependencies::Time() = std::make_shared<Clock>();
        for (int i = 0; i < Projectiles; ++i) {
            Platform::GameObject& object = Platform::GameObject::Create("Shot");
            object.GetTransform().SetPosition(LaunchOf(i));
            object.GetTransform().SetRotation(HeadingOf(i));
            auto& behaviour = object.AddComponent<CombatBehaviour>();
            auto move = std::make_unique<MoveForward>();
            move->_speed = ShotSpeed;
            // The child goes in before Spawn, so the behaviour is complete when it is bound to its
            // entity.
            behaviour._children.push_back(std::move(move));
            // The entity starts at the origin, not at its launch point, so Same passes only if the
            // tick really writes the object's position into the entity.
            const Ecs::Entity e = context.World.Create(ProjectileId("Shot"), Position(Platform::Vector3{}),
                                                       Normal(Platform::Vector3{0, 0, 1}));
            behaviour.Spawn(e);
            // The entity refers to its behaviour through a weak handle and so doesn't keep it
            // alive.
            context.World.Add(e,
                              CombatResources::Behaviours().Add({Platform::Weak<ACombatBehaviour>::From(&behaviour)}));
            shots.push_back({&object.GetTransform(), e});
        }
    }
    // Every object and entity where the plain loop put its shot.
    bool Same(const PlainShots& plain) {
        // Pairing by index works because both sides create their shots in the same order from
        // LaunchOf and HeadingOf.
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (shots[i].first->GetPosition() != plain.Shots[i].Position ||
                context.World.Get<Position>(shots[i].second).Vector != plain.Entities[i])
                return false;
        return true;
    }

    // Members are built in this order and destroyed in reverse, so each one must stay below those
    // it is made from: the pool before the prefab system, the dealer before the effect system, the
    // context before the tick.
    Platform::SceneManager scenes;
    std::shared_ptr<NoPool> pool = std::make_shared<NoPool>();
    std::shared_ptr<Ecs::Combat::CombatDamageDealer> dealer = std::make_shared<Ecs::Combat::CombatDamageDealer>(
        std::vector<std::shared_ptr<Ecs::Combat::IAreaDamageFilter>>{}, nullptr);
    std::shared_ptr<Ecs::Combat::OnCompleteCombatSystem> onComplete =
        std::make_shared<Ecs::Combat::OnCompleteCombatSystem>();
    std::shared_ptr<Ecs::Combat::ProjectileEffectTypeFactoryCombatSystem> effect =
        std::make_shared<Ecs::Combat::ProjectileEffectTypeFactoryCombatSystem>(dealer);
    std::shared_ptr<Ecs::Combat::PrefabFactoryCombatSystem> prefab =
        std::make_shared<Ecs::Combat::PrefabFactoryCombatSystem>(pool);
    Ecs::Combat::CombatDatabase database;
    // The context and the tick below share the same three system instances; the tick adds the
    // refresh and cleanup systems, with cleanup last in its list.
    Ecs::Combat::CombatContext context{{onComplete, effect, prefab}, database};
    Ecs::Combat::CombatExecuteSystem tick{
        {onComplete, effect, prefab, std::make_shared<Ecs::Combat::ExecuteRefresheableCombatSystem>(),
         std::make_shared<Ecs::Combat::CleanupCombatSystem>(pool)},
        context.World};
    std::vector<std::pair<Platform::Transform*, Ecs::Entity>> shots;
};

void BM_CombatTick(benchmark::State& state) {
    Ecs::Game::GameStateScope gameState;
    CombatShots combat;
    PlainShots plain;
    // Both sides take the same number of ticks from the same start, with a step equal to
    // Clock::Delta, before anything is timed.
    for (int i = 0; i < CheckedTicks; ++i) {
        combat.tick.Tick();
        plain.Tick(1.0f / 60.0f);
    }
    // SkipWithError records the failure but doesn't leave the function, hence the return.
    if (!combat.Same(plain)) {
        state.SkipWithError("the combat tick and the plain loop moved the shots differently");
        return;
    }
    // Timing goes on from the checked state, so the shots keep flying on rather than restarting.
    for (auto _ : state) combat.tick.Tick();
    // Counts projectiles, not ticks, so the rate can be read beside that of the plain loop.
    state.SetItemsProcessed(state.iterations() * Projectiles);
}
BENCHMARK(BM_CombatTick);

void BM_CombatTickPlainLoop(benchmark::State& state) {
    PlainShots plain;
    for (auto _ : state) {
        plain.Tick(1.0f / 60.0f);
        benchmark::DoNotOptimize(plain.Entities.data());
    }
    state.SetItemsProcessed(state.iterations() * Projectiles);
}
BENCHMARK(BM_CombatTickPlainLoop);

}  // namespace
