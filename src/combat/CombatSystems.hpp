#pragma once
// The systems that move combat entities through their life once per frame, in registration order:
// completed projectiles fire their complete lists, new requests become their effect, projectiles that
// name a template get a pooled instance with its behaviour, attached behaviours are refreshed, and
// everything marked Destroyed is detached, handed back to its pool and removed.
//
// A failing request, completion or feature is logged with its name and the rest goes on: the request
// or completed entity that failed is marked Destroyed, so it is cleaned up in the same tick.

#include <memory>
#include <string>
#include <vector>

#include "app/game/FeatureTimings.hpp"
#include "app/input/InputComponents.hpp"
#include "combat/CombatContext.hpp"
#include "combat/DamagePowers.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/PrefabPools.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Combat {

// The instance of a template whose root carries no combat behaviour, kept so it goes back to its pool.
struct SpawnedInstance {
    Game::Instance Object;
};

class OnCompleteCombatSystem final : public CombatReactive<Ecs::Input::Complete> {
public:
    using CombatReactive::Execute;
    void Execute(World& combat, Entity entity, Ecs::Input::Complete& complete) override;
};

class ProjectileEffectTypeFactoryCombatSystem final : public CombatReactive<ProjectileId, ECombatEffectType> {
public:
    explicit ProjectileEffectTypeFactoryCombatSystem(std::shared_ptr<CombatDamageDealer> dealer)
        : _dealer(std::move(dealer)) {}
    using CombatReactive::Execute;
    void Execute(World& combat, Entity request, ProjectileId& id, ECombatEffectType& effect) override;
    // The request's effect; throws for an unknown prototype or an effect other than Projectile and Damage.
    void Apply(World& combat, Entity request, const ProjectileId& id, ECombatEffectType effect);

private:
    std::shared_ptr<CombatDamageDealer> _dealer;
};

class PrefabFactoryCombatSystem final : public CombatReactive<Game::Prefab> {
public:
    explicit PrefabFactoryCombatSystem(std::shared_ptr<Game::IPrefabPool> pool) : _pool(std::move(pool)) {}
    using CombatReactive::Execute;
    void Execute(World& combat, Entity entity, Game::Prefab& prefab) override;
    static Platform::Task<> Create(std::shared_ptr<Game::IPrefabPool> pool, EntityReference entity, std::string name,
                                   Platform::Vector3 position, Platform::Vector3 normal);

private:
    std::shared_ptr<Game::IPrefabPool> _pool;
};

class ExecuteRefresheableCombatSystem final : public ICombatExecuteFeature {
public:
    void Execute(World& combat) override;
    static void Refresh(Entity entity, const CombatBehaviourHandle& handle);
};

class CleanupCombatSystem final : public ICombatExecuteFeature {
public:
    explicit CleanupCombatSystem(std::shared_ptr<Game::IInstancePoolContainer> pool) : _pool(std::move(pool)) {}
    void Execute(World& combat) override;
    void Cleanup(World& combat, Entity entity);

private:
    std::shared_ptr<Game::IInstancePoolContainer> _pool;
    std::vector<Entity> _destroyed;
};

// Makes the storage of every shape combat entities take in play before the first frame.
class PrewarmCombatContext final : public CombatContext::Listener {
public:
    void Subscribe(World& combat) override;
};

// The combat scope's per-frame entry point; with timings switched on, the whole tick is timed under
// its own name.
class CombatExecuteSystem final : public Platform::Di::ITickable {
public:
    CombatExecuteSystem(std::vector<std::shared_ptr<ICombatExecuteFeature>> features, World& combat,
                        std::shared_ptr<Game::FeatureTimings> timings = nullptr)
        : _features(std::move(features)), _combat(combat), _timings(std::move(timings)) {}
    void Tick() override;

private:
    void Run();

    std::vector<std::shared_ptr<ICombatExecuteFeature>> _features;
    World& _combat;
    std::shared_ptr<Game::FeatureTimings> _timings;
    std::size_t _slot = static_cast<std::size_t>(-1);
};

}  // namespace Ecs::Combat
