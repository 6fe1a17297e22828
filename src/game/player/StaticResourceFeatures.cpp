/*
 * Keeps the list of resources near the player up to date, starts healing for those that drop out
 * of it, and switches agents' objects on and off by the camera's view. The refresh pass only
 * attaches RegenerateHealth; the visibility pass later moves the health and removes the component
 * when healing ends. Both read the same realtime clock, which makes the stored start time
 * comparable with the later one. New static resources get their full health from their block
 * record.
 */
#include "game/player/StaticResourceFeatures.hpp"

#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/StaticResourcesMap.hpp"
#include "platform/ecs/PooledHashSet.hpp"
#include "platform/scene/GameObject.hpp"

namespace Ecs::Game {

// ---------------------------------------------------------------- RefreshStaticResourcesCacheFeature

RefreshStaticResourcesCacheFeature::RefreshStaticResourcesCacheFeature(
    std::shared_ptr<const PlayerCharacteristics> characteristics, std::shared_ptr<const Tolvar::ITime> time)
    : _characteristics(std::move(characteristics)), _time(std::move(time)) {}

// The counter is read before it grows, so the work is done on calls 0, 20, 40 and so on, the very
// first included.
void RefreshStaticResourcesCacheFeature::Execute(World& game) {
    const int frame = _frame++;
    if (frame % EveryFrame != 0) return;
    StaticResourcesMap& map = StaticResourcesMap::Shared();
    // Purging stops at the first call that returns false, and after six at the latest, which
    // bounds the cost of one pass.
    for (int i = 0; i < MostPurges && map.RefreshReferences(); ++i) {}
    const Entity player = GameExtensions::GetPlayer(game);
    // Without a player the cache keeps its last contents, and nothing starts healing.
    if (player == Entity::Null) return;
    const Platform::Vector3 p = game.Get<Position>(player).Vector;

    DistanceReferenceCache& cache = GameResources::ResourcesCache();
    // The old list must be saved before Clear, as it is the only record of what was near last
    // time.
    auto left = Platform::Ecs::HashSetPool<EntityReference>::Get();
    for (const DistancedEntityReference& entry : cache.List) left->Add(entry.Reference);
    cache.Clear();
    ReferenceList& near = map.Get(p, Radius, true);
    // The map can still list dead entities, so they are filtered before Position is read. Squared
    // distances give the same order without a root.
    for (const EntityReference& reference : near.List())
        if (game.IsAlive(reference))
            cache.Add((game.Get<Position>(reference.Entity).Vector - p).SqrMagnitude(), reference.Entity);
    // Membership in a second set, not removal from the first: removing from an ordered set is linear.
    auto listed = Platform::Ecs::HashSetPool<EntityReference>::Get();
    for (const DistancedEntityReference& entry : cache.List) listed->Add(entry.Reference);

    const double now = _time->RealtimeSinceStartup();
    // If the last list was A, B, C and the new one is B, C, D, only A gets this far. Dead
    // resources and those already healing are passed over, so a running regeneration keeps its
    // start.
    for (const EntityReference& gone : *left) {
        if (listed->Contains(gone) || !game.IsAlive(gone)) continue;
        const Entity resource = gone.Entity;
        const Health* health = game.TryGet<Health>(resource);
        if (health == nullptr || game.Has<Dead>(resource) || game.Has<RegenerateHealth>(resource)) continue;
        game.Add(resource, RegenerateHealth{now, health->Amount, HealDuration});
    }
    cache.Sort();
    near.Dispose();
}

// ---------------------------------------------------------------- SetHealthForStaticResourcesFeature

void SetHealthForStaticResourcesFeature::Execute(World& game, Entity entity, Health& health, StaticResource&) {
    // Without a block there is no record to read, and the health stays as it was.
    const BlockId* block = game.TryGet<BlockId>(entity);
    if (block == nullptr) return;
    const double amount = _database->GetBlock(*block).Health;
    health.Amount = amount;
    health.Maximum = amount;
}

// ---------------------------------------------------------------- VisibilityForCatchableEntityFeature

VisibilityForCatchableEntityFeature::VisibilityForCatchableEntityFeature(
    std::shared_ptr<Tolvar::Cameras::CameraGeometry> cameraGeometry, std::shared_ptr<const Tolvar::ITime> time)
    : _cameraGeometry(std::move(cameraGeometry)), _time(std::move(time)) {
    _visibility.WithAll<Position, ArchBehaviourHandle, Catchable>().WithNone<StaticResource>();
    // DamageApplied is required because the pause after a hit is measured from it; an entity
    // without it does not heal here.
    _regeneration.WithAll<Health, RegenerateHealth, DamageApplied>();
}

void VisibilityForCatchableEntityFeature::Execute(World& game) {
    Platform::Bounds view = _cameraGeometry->GetBounds();
    view.Expand(Margin);
    game.ForEach<Position, ArchBehaviourHandle>(
        _visibility, [&](Entity entity, Position& position, ArchBehaviourHandle& handle) {
            const ArchBehaviourSlot* slot = GameResources::ArchBehaviours().TryGet(handle);
            AArchBehaviour* behaviour = slot ? slot->Value.Get() : nullptr;
            if (behaviour == nullptr) return;
            Platform::GameObject& object = behaviour->GetGameObject();
            // The tag remembers the last state, so the object is switched only when the entity
            // crosses the edge of the view.
            const bool shown = game.Has<InCameraFrustum>(entity);
            if (view.Contains(position.Vector)) {
                if (shown) return;
                game.Add(entity, InCameraFrustum{});
                object.SetActive(true);
            } else if (shown) {
                game.Remove<InCameraFrustum>(entity);
                object.SetActive(false);
            } else if (object.IsActiveSelf() && behaviour->IsEnabled()) {
                object.SetActive(false);
            }
        });
    const double time = static_cast<double>(_time->RealtimeSinceStartup());
    game.ForEach<Health, RegenerateHealth, DamageApplied>(
        _regeneration, [&](Entity entity, Health& health, RegenerateHealth& regenerate, DamageApplied& damage) {
            Regenerate(game, entity, time, health, regenerate, damage);
        });
}

void VisibilityForCatchableEntityFeature::Regenerate(World& game, Entity entity, double time, Health& health,
                                                     const RegenerateHealth& regenerate, const DamageApplied& damage) {
    // The pause holds back the update but does not shift the start. With healing begun at 10 for 1
    // s and a hit at 10.5, nothing changes until 11.5, when t is 1.5 and the health jumps to full.
    if (time - static_cast<double>(damage.LastHitTimestamp) < HitPause) return;
    const double t = (time - regenerate.Timestamp) / static_cast<double>(regenerate.Duration);
    // At t exactly 1 the formula below already gives the maximum, and the component goes on the
    // next step. The return matters, since `regenerate` refers to the component just removed.
    if (t > 1.0) {
        health.Amount = health.Maximum;
        game.Remove<RegenerateHealth>(entity);
        return;
    }
    // From 40 with a maximum of 100, t = 0.5 gives 70. The amount is computed from the start value
    // rather than added up, so the frame rate does not affect it.
    health.Amount = regenerate.From + t * (health.Maximum - regenerate.From);
}

}  // namespace Ecs::Game
