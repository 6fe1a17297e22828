/*
 * Builds the combat world by hand and lets a test step it and look at what came out. Start()
 * creates the context from prototypes and wires the same system objects twice, as listeners of the
 * context and as features of the tick. A test then puts a request into the combat world, runs the
 * tick, and reads the results from the recorders: the pool lists what was spawned and returned,
 * the damage factory lists what was dealt. Combat entities point at game entities only through
 * references, since the two worlds are separate. Start() has to come before any helper that
 * touches the combat world.
 */
#pragma once
// A combat scope without the container: the game world with the player's sheet and a clock the test
// moves, the combat world with its systems in registration order, a pool that hands out new objects
// (after `Delay` frames when above 0) and a damage factory that remembers every damage it made.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/GameContext.hpp"
#include "combat/CombatBehaviours.hpp"
#include "combat/CombatContext.hpp"
#include "combat/CombatSystems.hpp"
#include "combat/DamagePowers.hpp"
#include "combat/ProjectileStatements.hpp"
#include "fsm/FsmComponents.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace CombatWorldTest {

using namespace Ecs::Combat;
using Ecs::Entity;
using Ecs::EntityReference;
using Ecs::Parent;
using Ecs::Target;
using Ecs::World;
using Ecs::Game::Damage;
using Ecs::Game::EInstrumentType;
using Ecs::Game::Normal;
using Ecs::Game::Position;
using Ecs::Game::Prefab;
using Platform::Vector3;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    // Returns a reference to the member, so it is valid only as long as this object lives.
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None",    "Agent", "Wolf", "Imp",    "Attack", "Damage", "Axe",
                                    "Pickaxe", "Sword", "Bow",  "Combat", "Shoot",  "Bolt",   "Cast"};
};

// Nothing here advances by itself. A test writes Now to move both realtime clocks together, while
// Delta stays at one sixtieth of a second unless DeltaTime is changed too.
class FakeTime final : public Tolvar::ITime {
public:
    float Delta() const override { return DeltaTime; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    float DeltaTime = 1.0f / 60.0f;
    float Now = 0.0f;
};

class FakePool final : public Ecs::Game::IPrefabPool, public Ecs::Game::IInstancePoolContainer {
public:
    Ecs::Game::InstanceRequest Spawn(std::string_view name, Vector3 position, Platform::Quaternion rotation,
                                     bool isActive) override {
        // The name is recorded at the call, even when the instance itself is handed over only
        // after a delay.
        Spawned.emplace_back(name);
        Platform::GameObject& made = Platform::GameObject::Create(std::string(name));
        made.GetTransform().SetPositionAndRotation(position, rotation);
        if (WithBehaviour) {
            auto& behaviour = made.AddComponent<CombatBehaviour>();
            // Each spawned object gets its own clones, so state that a child gathers on one
            // instance does not leak into the next or back into Children.
            for (const auto& child : Children) behaviour._children.push_back(child->Clone());
        }
        // Activation comes after the placement and the behaviour, so an object that starts active
        // is already complete.
        made.SetActive(isActive);
        const auto instance = Ecs::Game::Instance::From(&made);
        if (Delay == 0) return Ecs::Game::InstanceRequest(instance);
        return Ecs::Game::InstanceRequest(Later(instance, Delay));
    }
    // Only notes the return. The object is neither destroyed nor deactivated nor offered again by
    // Spawn, so a test can still inspect it.
    void Despawn(std::string_view name, Platform::GameObject& instance) override {
        Returned.emplace_back(std::string(name), &instance);
    }
    // A static coroutine with parameters by value: the instance and the frame count are kept in
    // the coroutine's own frame, so they survive the suspension whatever happens to the caller's
    // variables.
    static Platform::Task<Ecs::Game::Instance> Later(Ecs::Game::Instance instance, int frames) {
        auto wait = Platform::Frames(frames);
        co_await wait;
        co_return instance;
    }
    // Read at the moment of each Spawn, so changing it affects later spawns and not those already
    // waiting.
    int Delay = 0;
    bool WithBehaviour = true;
    std::vector<std::unique_ptr<ACombatChild>> Children;
    std::vector<std::string> Spawned;
    std::vector<std::pair<std::string, Platform::GameObject*>> Returned;
};

class RecordingDamage final : public Ecs::Game::IDamageFactory {
public:
    struct Dealt {
        Entity Agent, Target;
        Damage Prototype;
        float Multiplier;
    };
    // The overload for instrument strikes records nothing; a test that counts Made sees only
    // damage dealt from a prototype.
    Entity Deal(Entity, Entity, EInstrumentType) override { return Entity::Null; }
    // Keeps the prototype and the multiplier apart, unscaled, so a test can check each. No damage
    // entity is made and no health changes; the caller gets Entity::Null.
    Entity Deal(Entity agent, Entity target, const Damage& prototype, float multiplier) override {
        Made.push_back({agent, target, prototype, multiplier});
        return Entity::Null;
    }
    std::vector<Dealt> Made;
};

class CombatWorldFixture : public ::testing::Test {
protected:
    CombatWorldFixture() : game(World::Create()) {
        Ecs::Game::GameContext::Static() = &game;
        // These statics stand in for what a scope would publish, and they are set before Start()
        // creates the context.
        CombatDependencies::Time() = time;
        CombatDependencies::Characteristics() = sheet;
        CombatDependencies::Database() = database;
    }
    ~CombatWorldFixture() override {
        // The combat world goes first, while the game world that its entities refer to still
        // exists.
        context.reset();
        World::Destroy(game);
    }

    // Builds the combat world with the prototypes; the systems subscribe as the scope's order says.
    World& Start(std::vector<ProjectilePrototype> prototypes = {}) {
        CombatDatabase db;
        db.Projectiles = std::move(prototypes);
        // The two lists differ on purpose of role: prewarm only listens to the context, refresh
        // and cleanup only run in the tick, and the other three do both. Cleanup is last in the
        // tick, after the systems that may still use an entity in that frame.
        context = std::make_unique<CombatContext>(
            std::vector<std::shared_ptr<CombatContext::Listener>>{onComplete, effect, prefab, prewarm}, db);
        tick = std::make_unique<CombatExecuteSystem>(
            std::vector<std::shared_ptr<ICombatExecuteFeature>>{onComplete, effect, prefab, refresh, cleanup},
            context->World);
        return context->World;
    }
    World& Combat() { return context->World; }

    // The health given is also the maximum, so AddTarget(at, 40) starts at 40 of 40.
    Entity AddTarget(Vector3 at, double health = 100.0) {
        return game.Create(Position(at), Ecs::Game::Health{health, health}, Ecs::Game::Alive{true},
                           Ecs::Game::DamageApplied{}, Ecs::Game::LifestealApplied{});
    }
    // A request as the actions make it.
    Entity Request(const std::string& id, Entity shooter, Entity target,
                   ECombatEffectType effect = ECombatEffectType::Projectile) {
        // Shooter and target are game entities, so they go in as references taken from the game
        // world; a bare entity would mean nothing in the combat world. The request starts one unit
        // up and faces along +Z.
        return Combat().Create(ProjectileId(id), effect, Parent(game.Reference(shooter)), Position(Vector3{0, 1, 0}),
                               Normal(Vector3{0, 0, 1}), Target(game.Reference(target)));
    }
    // Counts every entity of the combat world, requests included, so 0 means that nothing at all
    // is left.
    int CountCombat() { return static_cast<int>(Combat().Size()); }

    Words words;
    Ecs::Game::GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    Platform::Tweening::TweenRunner tweens{loop};
    World& game;
    std::shared_ptr<Ecs::Game::GameDatabase> database = std::make_shared<Ecs::Game::GameDatabase>();
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> sheet =
        std::make_shared<Ecs::Game::PlayerCharacteristics>(game, *database);
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<FakePool> pool = std::make_shared<FakePool>();
    std::shared_ptr<RecordingDamage> damage = std::make_shared<RecordingDamage>();
    // The single filter is the one for target areas, matching the TargetDamageArea that DealTarget
    // sets, and the recorder takes the place of the real damage factory.
    std::shared_ptr<CombatDamageDealer> dealer = std::make_shared<CombatDamageDealer>(
        std::vector<std::shared_ptr<IAreaDamageFilter>>{std::make_shared<TargetAreaDamageFilter>()}, damage);
    std::shared_ptr<OnCompleteCombatSystem> onComplete = std::make_shared<OnCompleteCombatSystem>();
    std::shared_ptr<ProjectileEffectTypeFactoryCombatSystem> effect =
        std::make_shared<ProjectileEffectTypeFactoryCombatSystem>(dealer);
    std::shared_ptr<PrefabFactoryCombatSystem> prefab = std::make_shared<PrefabFactoryCombatSystem>(pool);
    std::shared_ptr<ExecuteRefresheableCombatSystem> refresh = std::make_shared<ExecuteRefresheableCombatSystem>();
    // Shares the pool with the prefab system, so spawns and returns can be compared on one object.
    std::shared_ptr<CleanupCombatSystem> cleanup = std::make_shared<CleanupCombatSystem>(pool);
    std::shared_ptr<PrewarmCombatContext> prewarm = std::make_shared<PrewarmCombatContext>();
    // Null until Start() runs, and Combat(), Request() and CountCombat() dereference it without a
    // check.
    std::unique_ptr<CombatContext> context;
    std::unique_ptr<CombatExecuteSystem> tick;
};

// Statements and powers made in code, as the database would author them.
inline std::shared_ptr<DealDamageStatement> DealTarget(std::shared_ptr<ADamagePower> power) {
    auto deal = std::make_shared<DealDamageStatement>();
    deal->_area = std::make_shared<TargetDamageArea>();
    deal->_power = std::move(power);
    return deal;
}
inline std::shared_ptr<BaseDamagePower> Base(float power) {
    auto base = std::make_shared<BaseDamagePower>();
    base->_power = power;
    // A multiplier of 1 keeps the power the same even if the hit turns out critical, so expected
    // numbers need no case for it.
    base->_criticalMultiplier = 1.0f;
    return base;
}

}  // namespace CombatWorldTest
