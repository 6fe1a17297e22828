#pragma once
// A list of entities near the player with their squared distances, rebuilt every few frames by its
// filler (clear, add, sort) and read many times a frame by code that wants the nearest one still
// usable. Entries may have died since the refresh: readers skip stale references. The list is
// cleared, not reallocated. Main thread only.

#include <cstddef>
#include <vector>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs::Game {

struct DistancedEntityReference {
    float DistanceSquared = 0.0f;
    EntityReference Reference = EntityReference::Null;

    DistancedEntityReference() = default;
    DistancedEntityReference(float distanceSquared, EntityReference reference)
        : DistanceSquared(distanceSquared), Reference(reference) {}
    DistancedEntityReference(float distanceSquared, Entity entity);

    // By distance only: 1, -1 or 0.
    static int Compare(const DistancedEntityReference& a, const DistancedEntityReference& b) {
        return a.DistanceSquared > b.DistanceSquared ? 1 : a.DistanceSquared < b.DistanceSquared ? -1 : 0;
    }
    friend bool operator<(const DistancedEntityReference& a, const DistancedEntityReference& b) {
        return a.DistanceSquared < b.DistanceSquared;
    }
    friend bool operator>(const DistancedEntityReference& a, const DistancedEntityReference& b) {
        return a.DistanceSquared > b.DistanceSquared;
    }
    // Loose: distances within 0.001 of each other, whatever the entities.
    friend bool operator==(const DistancedEntityReference& a, const DistancedEntityReference& b);
    // Strict: the same distance and the same reference.
    bool Equals(const DistancedEntityReference& other) const {
        return DistanceSquared == other.DistanceSquared && Reference == other.Reference;
    }
};

class DistanceReferenceCache {
public:
    DistanceReferenceCache() { List.reserve(32); }

    void Clear() { List.clear(); }
    // `distance` is the squared distance.
    void Add(float distance, Entity entity) { List.emplace_back(distance, entity); }
    void Sort();
    // The first entry still alive; false and the null reference when none is.
    bool TryGetNearest(EntityReference& reference) const;
    // The first entry within `range` (squared distance at most range²) still alive and not Dead.
    bool TryGetNearest(EntityReference& reference, float range) const;

    std::vector<DistancedEntityReference> List;
};

}  // namespace Ecs::Game
