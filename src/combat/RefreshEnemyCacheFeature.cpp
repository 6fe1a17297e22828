/*
 * Keeps the list of living enemies near the player, sorted by distance, and starts or stops their
 * health regeneration as they leave or stay. Each refresh remembers the old list, refills the
 * cache from two queries, sorts it and compares both. Components are added and removed only after
 * the queries have finished.
 */
#include "combat/RefreshEnemyCacheFeature.hpp"

#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/ecs/PooledHashSet.hpp"

namespace Ecs::Game {

RefreshEnemyCacheFeature::RefreshEnemyCacheFeature(std::shared_ptr<const PlayerCharacteristics> characteristics,
                                                   std::shared_ptr<const IGameDatabase> database,
                                                   std::shared_ptr<const Tolvar::ITime> time)
    : _characteristics(std::move(characteristics)), _database(std::move(database)), _time(std::move(time)) {
    // One query excludes Bounds and the other requires it, so an enemy is never listed twice.
    _plain.WithAll<Position, Alive, Catchable>().WithNone<Dead, StaticResource, Platform::Bounds>();
    _boxed.WithAll<Position, Platform::Bounds, Alive, Catchable>().WithNone<Dead, StaticResource>();
}

void RefreshEnemyCacheFeature::Collect(Entity entity, Platform::Vector3 player, float sqrRadius,
                                       const Position& position) {
    // Distances stay squared throughout, both in the comparison and as the cache's sort key.
    const float distance = (position.Vector - player).SqrMagnitude();
    if (distance < sqrRadius) GameResources::EnemiesCache().Add(distance, entity);
}

void RefreshEnemyCacheFeature::CollectWithBounds(Entity entity, Platform::Vector3 player, float sqrRadius,
                                                 const Position& position, const Platform::Bounds& box) {
    // The box is relative to the entity, so a copy is moved into place and the component stays
    // unchanged. Measuring to the nearest point lets a large enemy count before its centre is in
    // range: a half-width of 2 centred 5 away is 3 away.
    Platform::Bounds placed = box;
    placed.center += position.Vector;
    const float distance = placed.SqrDistance(player);
    if (distance < sqrRadius) GameResources::EnemiesCache().Add(distance, entity);
}

void RefreshEnemyCacheFeature::Execute(World& game) {
    const int frame = _frame++;
    if (frame % EveryFrame != 0) return;
    const Entity player = GameExtensions::GetPlayer(game);
    // Without a player the previous list stays as it was.
    if (player == Entity::Null) return;
    const Platform::Vector3 p = game.Get<Position>(player).Vector;
    const auto range = static_cast<float>(_characteristics->GetAttackRange());

    DistanceReferenceCache& cache = GameResources::EnemiesCache();
    // Must be filled before the cache is cleared below.
    auto left = Platform::Ecs::HashSetPool<EntityReference>::Get();
    for (const DistancedEntityReference& entry : cache.List)
        if (entry.Reference.IsAlive()) left->Add(entry.Reference);
    cache.Clear();

    const float pointRadius = (range + PointReach) * (range + PointReach);
    game.ForEach<Position>(_plain, [&](Entity e, Position& at) { Collect(e, p, pointRadius, at); });
    const float boxRadius = range * range;
    game.ForEach<Position, Platform::Bounds>(
        _boxed, [&](Entity e, Position& at, Platform::Bounds& box) { CollectWithBounds(e, p, boxRadius, at, box); });
    cache.Sort();

    // Membership in a second set, not removal from the first: removing from an ordered set is linear.
    auto listed = Platform::Ecs::HashSetPool<EntityReference>::Get();
    for (const DistancedEntityReference& entry : cache.List) {
        listed->Add(entry.Reference);
        // An enemy has to be in two refreshes running before its regeneration is removed.
        if (left->Contains(entry.Reference) && game.Has<RegenerateHealth>(entry.Reference.Entity))
            game.Remove<RegenerateHealth>(entry.Reference.Entity);
    }

    const double now = _time->RealtimeSinceStartup();
    for (const EntityReference& gone : *left) {
        // Leaves only enemies that just dropped out. They are considered in this one refresh,
        // since the next one no longer has them in the old list.
        if (listed->Contains(gone) || !game.IsAlive(gone)) continue;
        const Entity enemy = gone.Entity;
        const Health* health = game.TryGet<Health>(enemy);
        // An enemy already regenerating keeps its first start time.
        if (health == nullptr || game.Has<Dead>(enemy) || game.Has<RegenerateHealth>(enemy)) continue;
        // Without an agent record there is no idle time to wait: such an entity does not regenerate.
        const Agent* agent = nullptr;
        if (!GameExtensions::TryGetAgent(game, enemy, *_database, agent)) continue;
        game.Add(enemy, RegenerateHealth{now, health->Amount, agent->HealthIdleDuration});
    }
}

}  // namespace Ecs::Game
