#include "game/world/DistanceReferenceCache.hpp"

#include <algorithm>
#include <cmath>

#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

DistancedEntityReference::DistancedEntityReference(float distanceSquared, Entity entity)
    : DistanceSquared(distanceSquared), Reference(World::Get(entity.WorldId)->Reference(entity)) {}

bool operator==(const DistancedEntityReference& a, const DistancedEntityReference& b) {
    return std::abs(a.DistanceSquared - b.DistanceSquared) <= 0.001f;
}

void DistanceReferenceCache::Sort() {
    std::sort(List.begin(), List.end(),
              [](const auto& a, const auto& b) { return a.DistanceSquared < b.DistanceSquared; });
}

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
