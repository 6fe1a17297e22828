/*
 * Runs the combat world's tick: finished projectiles, effect requests, template instances,
 * refreshes and cleanup, plus the preparation of the world's archetypes. The systems work together
 * through components on the entities. Completion and requests end by adding Destroyed, which is a
 * mark; CleanupCombatSystem later gives instances back to their pool, frees the slots and destroys
 * the entity. Failures are caught and logged per entity or per feature, so one bad projectile does
 * not stop the tick.
 */
#include "combat/CombatSystems.hpp"

#include <exception>
#include <optional>
#include <string>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/Parent.hpp"
#include "app/game/GameContext.hpp"
#include "combat/CombatBehaviours.hpp"
#include "combat/ProjectileStatements.hpp"
#include "fsm/FsmComponents.hpp"
#include "game/world/GameResources.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/di/TypeName.hpp"

namespace Ecs::Combat {

namespace {

using Ecs::Input::Complete;
using Fsm::Destroyed;
using Game::Normal;
using Game::Position;
using Game::Prefab;

// Logs and does nothing more; each caller decides what becomes of the entity.
void LogFailure(const char* what, Entity entity, const std::exception& error) {
    Platform::Log::Error(std::string("Combat: ") + what + " of " + entity.ToString() + " failed: " + error.what());
}

}  // namespace

// ---------------------------------------------------------------- complete

void OnCompleteCombatSystem::Execute(World& combat, Entity entity, Complete&) {
    try {
        // CompleteEvent runs just for an entity that has both a ProjectileId and Main. Others that
        // carry Complete go straight to the mark below.
        if (const ProjectileId* id = combat.TryGet<ProjectileId>(entity); id && combat.Has<Main>(entity)) {
            const ProjectilePrototype& prototype = CombatResources::GetPrototype(*id);
            CombatContextExtensions::ProcessProtype(combat, entity, prototype.CompleteEvent, false);
        }
    } catch (const std::exception& error) {
        LogFailure("the completion", entity, error);
    }
    // Outside the try, so an entity whose statements failed is still removed. The test is needed
    // because the statements may already have destroyed it.
    if (combat.IsAlive(entity)) combat.Add(entity, Destroyed{});
}

// ---------------------------------------------------------------- request effects

void ProjectileEffectTypeFactoryCombatSystem::Apply(World& combat, Entity request, const ProjectileId& id,
                                                    ECombatEffectType effect) {
    // A damage request goes to the dealer, a projectile request runs the prototype's CreateEvent.
    // Any other value throws, which Execute logs before it marks the request.
    switch (effect) {
        case ECombatEffectType::Damage:
            _dealer->DealDamage(request);
            break;
        case ECombatEffectType::Projectile: {
            const ProjectilePrototype& prototype = CombatResources::GetPrototype(id);
            CombatContextExtensions::ProcessProtype(combat, request, prototype.CreateEvent, true);
            break;
        }
        default:
            throw Platform::ArgumentOutOfRangeException("effect", std::to_string(static_cast<int>(effect)));
    }
}

void ProjectileEffectTypeFactoryCombatSystem::Execute(World& combat, Entity request, ProjectileId& id,
                                                      ECombatEffectType& effect) {
    // Copies: the statements may add to the request's world and move its components.
    const ProjectileId prototype = id;
    const ECombatEffectType kind = effect;
    try {
        Apply(combat, request, prototype, kind);
    } catch (const std::exception& error) {
        LogFailure(("the request '" + prototype.ToString() + "'").c_str(), request, error);
    }
    // A request is used up by one attempt, failed or not. Without the mark a failing request would
    // be tried and logged again on later ticks.
    if (combat.IsAlive(request)) combat.Add(request, Destroyed{});
}

// ---------------------------------------------------------------- template instances

void PrefabFactoryCombatSystem::Execute(World& combat, Entity entity, Prefab& prefab) {
    // Position and normal are copied because Create may wait for its instance, and references into
    // component storage could be stale by then. The entity travels as a reference that can be
    // tested for life afterwards.
    const Platform::Vector3 position = combat.Get<Position>(entity).Vector;
    const Platform::Vector3 normal = combat.Get<Normal>(entity).Vector;
    Ecs::Game::GameScope::Run(Create(_pool, combat.Reference(entity), prefab.Id, position, normal));
}

// Takes everything by value, as the coroutine can outlast the call that started it. The shared
// pointer keeps the pool alive across the wait.
Platform::Task<> PrefabFactoryCombatSystem::Create(std::shared_ptr<Game::IPrefabPool> pool, EntityReference entity,
                                                   std::string name, Platform::Vector3 position,
                                                   Platform::Vector3 normal) {
    Game::InstanceRequest request = pool->Spawn(name, position, Platform::Quaternion::LookRotation(normal), true);
    Game::Instance instance = co_await request;
    Platform::GameObject* object = instance.Get();
    // Nothing was made or it is already gone, so there is nothing to give back.
    if (object == nullptr) co_return;
    // The world is looked up again by id, since it may have ended during the wait. If it or the
    // entity is gone, the instance goes back to the pool here, because no cleanup would find it.
    World* combat = World::Get(entity.Entity.WorldId);
    if (combat == nullptr || !combat->IsAlive(entity)) {
        pool->Despawn(name, *object);
        co_return;
    }
    auto* behaviour = object->GetComponent<ACombatBehaviour>();
    if (behaviour == nullptr) {
        // Kept so the cleanup gives it back to its pool.
        combat->Add(entity.Entity, SpawnedInstance{instance});
        co_return;
    }
    behaviour->Spawn(entity.Entity);
    if (!combat->IsAlive(entity)) co_return;
    // The entity holds a handle to a slot and the slot a weak link, so a behaviour that goes away
    // by other means reads as null. Cleanup frees the slot.
    combat->Add(entity.Entity, CombatResources::Behaviours().Add({Platform::Weak<ACombatBehaviour>::From(behaviour)}));
}

// ---------------------------------------------------------------- refresh

void ExecuteRefresheableCombatSystem::Refresh(Entity entity, const CombatBehaviourHandle& handle) {
    // Refreshes one entity outside the pass and without a frame. A handle with no slot, or a slot
    // whose behaviour is gone, is passed over.
    const CombatBehaviourSlot* slot = CombatResources::Behaviours().TryGet(handle);
    if (ACombatBehaviour* behaviour = slot ? slot->Value.Get() : nullptr) behaviour->Refresh(entity);
}

void ExecuteRefresheableCombatSystem::Execute(World& combat) {
    // The clock is read at the first behaviour there is to refresh, and then serves the whole pass.
    std::optional<CombatFrame> frame;
    combat.ForEach<CombatBehaviourHandle>(ArchExtensions::AllOf<CombatBehaviourHandle, Refresheable>(),
                                          [&combat, &frame](Entity entity, CombatBehaviourHandle& handle) {
                                              // Copied because Refresh gets the entity and may
                                              // change its components, which could move the one
                                              // `handle` refers to.
                                              const CombatBehaviourHandle copy = handle;
                                              try {
                                                  const CombatBehaviourSlot* slot =
                                                      CombatResources::Behaviours().TryGet(copy);
                                                  ACombatBehaviour* behaviour = slot ? slot->Value.Get() : nullptr;
                                                  if (behaviour == nullptr) return;
                                                  if (!frame) frame.emplace(CombatFrame::Of(combat));
                                                  behaviour->Refresh(entity, *frame);
                                              } catch (const std::exception& error) {
                                                  LogFailure("the refresh", entity, error);
                                                  // A behaviour that throws loses its entity, so the
                                                  // same failure is not repeated on each tick.
                                                  if (combat.IsAlive(entity)) combat.Add(entity, Destroyed{});
                                              }
                                          });
    // Comes after the whole pass, and also when there was nothing to refresh.
    CreateJolt::Execute();
}

// ---------------------------------------------------------------- cleanup

void CleanupCombatSystem::Cleanup(World& combat, Entity entity) {
    // Undoes what Create attached: a behaviour's slot or a plain SpawnedInstance. The pool finds
    // its objects by template name, so the Prefab component must still be present here.
    if (const auto* handle = combat.TryGet<CombatBehaviourHandle>(entity)) {
        // Copied because Despawn gets the entity and may touch its components, while the handle is
        // needed again to free the slot.
        const CombatBehaviourHandle copy = *handle;
        const CombatBehaviourSlot* slot = CombatResources::Behaviours().TryGet(copy);
        if (ACombatBehaviour* behaviour = slot ? slot->Value.Get() : nullptr) {
            behaviour->Despawn(entity);
            if (const Prefab* prefab = combat.TryGet<Prefab>(entity))
                _pool->Despawn(prefab->Id, behaviour->GetGameObject());
        }
        // Also done when the behaviour is already gone, so that dead slots do not pile up.
        CombatResources::Behaviours().Remove(copy);
    }
    if (const auto* spawned = combat.TryGet<SpawnedInstance>(entity)) {
        Platform::GameObject* object = spawned->Object.Get();
        const Prefab* prefab = combat.TryGet<Prefab>(entity);
        if (object && prefab) _pool->Despawn(prefab->Id, *object);
    }
    // The body box's slot is only needed while its projectile lives.
    if (const auto* box = combat.TryGet<BboxColliderHandle>(entity)) CombatResources::BboxColliders().Remove(*box);
    // Last, because every step above reads components of this entity.
    combat.Destroy(entity);
}

void CleanupCombatSystem::Execute(World& combat) {
    // The marked entities are gathered first and destroyed afterwards, so the world is not changed
    // while it is being queried. The list is a member and keeps its memory between ticks.
    _destroyed.clear();
    combat.GetEntities(ArchExtensions::AllOf<Destroyed>(), _destroyed);
    for (const Entity entity : _destroyed) {
        // Cleaning one entity may have destroyed another that is further down the list.
        if (!combat.IsAlive(entity)) continue;
        try {
            Cleanup(combat, entity);
        } catch (const std::exception& error) {
            LogFailure("the cleanup", entity, error);
            // The entity goes even if its cleanup failed, or it would come up again on the next
            // pass.
            if (combat.IsAlive(entity)) combat.Destroy(entity);
        }
    }
}

// ---------------------------------------------------------------- prewarm

void PrewarmCombatContext::Subscribe(World& combat) {
    using A = ArchExtensions;
    using Curve = Game::AnimationCurveHandle;
    // Creates in advance the component sets that entities pass through, so the first shots do not
    // have to. Each base set is one kind of entity: a shown projectile, a damage request or
    // another request.
    const ComponentTypes shown = A::Archetype<ProjectileId, Parent, Position, Normal, Prefab>();
    const ComponentTypes damage =
        A::Archetype<ProjectileId, ECombatEffectType, EAreaType, Parent, Curve, Position, Normal>();
    const ComponentTypes request = A::Archetype<ProjectileId, ECombatEffectType, Parent, Position, Normal>();
    // Takes the set by value, so the base set stays as it was and can be extended again.
    auto with = [](ComponentTypes types, std::initializer_list<ComponentType> more) {
        for (ComponentType t : more) types.push_back(t);
        return types;
    };
    using Platform::Ecs::TypeOf;
    const ComponentType target = TypeOf<Target>(), main = TypeOf<Main>(), refresh = TypeOf<Refresheable>(),
                        behaviour = TypeOf<CombatBehaviourHandle>(), complete = TypeOf<Complete>(),
                        destroyed = TypeOf<Destroyed>(), box = TypeOf<BboxColliderHandle>(),
                        record = TypeOf<Game::Damage>();
    const ComponentTypes shownTarget = with(shown, {target});
    const ComponentTypes shownMain = with(shownTarget, {main});
    const ComponentTypes refreshed = with(shownMain, {refresh, behaviour});
    const ComponentTypes boxed = with(shownMain, {box});
    const ComponentTypes boxedRefreshed = with(boxed, {refresh, behaviour});
    const ComponentTypes damageTarget = with(damage, {target});
    const ComponentTypes damageMain = with(damageTarget, {main, record});
    // Follows an entity's stages. A shown projectile starts with 5 types; Target and Main make 7,
    // Refresheable and its behaviour handle 9, Complete and Destroyed 11, and a body box adds one
    // more. A component newly added along the way needs its sets listed here to be prepared too.
    const std::vector<ComponentTypes> shapes{
        shown,
        shownTarget,
        damage,
        damageTarget,
        with(request, {target}),
        shownMain,
        with(request, {target, destroyed}),
        with(shownMain, {refresh}),
        refreshed,
        with(refreshed, {complete}),
        request,
        with(refreshed, {complete, destroyed}),
        boxed,
        damageMain,
        with(boxed, {refresh}),
        boxedRefreshed,
        with(damageMain, {destroyed}),
        with(boxedRefreshed, {complete}),
        with(boxedRefreshed, {complete, destroyed}),
    };
    A::PrewarmArchetypes(combat, shapes);
    CreatePrefabStatement::Prewarm(combat, CombatContextExtensions::CommandBuffer());
    DealDamageStatement::Prewarm(combat, CombatContextExtensions::CommandBuffer());
}

// ---------------------------------------------------------------- tick

void CombatExecuteSystem::Tick() {
    // Timings are optional and can be switched off while running, so both are tested on each tick.
    if (!_timings || !_timings->Enabled) {
        Run();
        return;
    }
    // The largest size_t value means that no slot has been asked for yet. The name is looked up
    // once, on the first timed tick.
    if (_slot == static_cast<std::size_t>(-1)) _slot = _timings->Slot("Ecs::Combat::CombatExecuteSystem");
    const auto start = std::chrono::steady_clock::now();
    Run();
    _timings->Add(_slot, std::chrono::steady_clock::now() - start);
}

// Runs the features in the order they were handed over. One that throws is logged and the next
// still runs, so a failure early in the tick does not keep the cleanup from happening.
void CombatExecuteSystem::Run() {
    for (const auto& feature : _features) {
        try {
            feature->Execute(_combat);
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("Combat: a combat feature failed: ") + error.what());
        }
    }
}

}  // namespace Ecs::Combat
