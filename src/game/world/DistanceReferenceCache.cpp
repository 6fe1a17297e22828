/*
 * Finds the nearest usable entity by walking a list of squared distances in order and taking the
 * first entry that passes. Both lookups stop at the first match and never compare entries with
 * each other, so Sort has to follow the last Add for the answer to be the nearest.
 */
#include "game/world/DistanceReferenceCache.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

const DistancedEntityReference::ComparerType DistancedEntityReference::Comparer{};

DistancedEntityReference::DistancedEntityReference(float distanceSquared, Entity entity)
    : DistanceSquared(distanceSquared) {
    // A dead entity or an unknown world leaves Reference at its default, while the distance is
    // kept.
    if (const World* world = World::Get(entity.WorldId); world && world->IsAlive(entity))
        Reference = world->Reference(entity);
}

bool operator==(const DistancedEntityReference& a, const DistancedEntityReference& b) {
    return std::fabs(a.DistanceSquared - b.DistanceSquared) <= 0.001f;
}

// Mixes the fields that Equals compares, so it goes with Equals and not with the tolerant ==.
std::size_t DistancedEntityReference::GetHashCode() const {
    return std::hash<float>()(DistanceSquared) * 31u ^ std::hash<EntityReference>()(Reference);
}

void DistanceReferenceCache::Sort() { std::sort(List.begin(), List.end(), DistancedEntityReference::Comparer); }

bool DistanceReferenceCache::TryGetNearest(EntityReference& reference) const {
    for (const DistancedEntityReference& entry : List)
        if (entry.Reference.IsAlive()) {
            reference = entry.Reference;
            return true;
        }
    reference = EntityReference::Null;
    return false;
}

bool DistanceReferenceCache::TryGetNearest(EntityReference& reference, float range) const {
    // A range of 5 admits squared distances up to 25.
    const float squared = range * range;
    for (const DistancedEntityReference& entry : List) {
        if (entry.DistanceSquared > squared || !entry.Reference.IsAlive()) continue;
        if (World::Get(entry.Reference.Entity.WorldId)->Has<Dead>(entry.Reference.Entity)) continue;
        reference = entry.Reference;
        return true;
    }
    reference = EntityReference::Null;
    return false;
}

}  // namespace Ecs::Game
