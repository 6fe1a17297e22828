#pragma once
// The nearest live enemies and resources around the player, many times per frame without searching
// the world: a list of versioned entity references with their squared distance to the player, rebuilt
// every few frames by its filler (remember what it needs, Clear, Add each candidate, Sort) and read in
// order. Between refreshes entries may have died or gone; TryGetNearest skips those. The two instances
// live in GameResources. Main thread only; reading allocates nothing and refilling reuses the list.

#include <cstddef>
#include <vector>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs::Game {

struct DistancedEntityReference {
    // Ascending by squared distance only (no second key).
    struct ComparerType {
        // 1 when a is farther, -1 when nearer, else 0.
        int Compare(const DistancedEntityReference& a, const DistancedEntityReference& b) const {
            if (a.DistanceSquared > b.DistanceSquared) return 1;
            if (a.DistanceSquared < b.DistanceSquared) return -1;
            return 0;
        }
        bool operator()(const DistancedEntityReference& a, const DistancedEntityReference& b) const {
            return Compare(a, b) < 0;
        }
    };
    static const ComparerType Comparer;

    float DistanceSquared = 0.0f;
    EntityReference Reference;

    DistancedEntityReference() = default;
    DistancedEntityReference(float distanceSquared, EntityReference reference)
        : DistanceSquared(distanceSquared), Reference(reference) {}
    // The entity's current versioned reference.
    DistancedEntityReference(float distanceSquared, Entity entity);

    friend bool operator<(const DistancedEntityReference& a, const DistancedEntityReference& b) {
        return a.DistanceSquared < b.DistanceSquared;
    }
    friend bool operator>(const DistancedEntityReference& a, const DistancedEntityReference& b) {
        return a.DistanceSquared > b.DistanceSquared;
    }
    // Distances within 0.001 count as equal whatever the entities; Equals is the strict comparison.
    friend bool operator==(const DistancedEntityReference& a, const DistancedEntityReference& b);
    friend bool operator!=(const DistancedEntityReference& a, const DistancedEntityReference& b) { return !(a == b); }
    // The same distance exactly and the same entity, world and version.
    bool Equals(const DistancedEntityReference& other) const {
        return DistanceSquared == other.DistanceSquared && Reference == other.Reference;
    }
    std::size_t GetHashCode() const;
};

class DistanceReferenceCache {
public:
    DistanceReferenceCache() { List.reserve(32); }

    void Clear() { List.clear(); }
    // Callers pass the squared distance.
    void Add(float distance, Entity entity) { List.emplace_back(distance, entity); }
    void Sort();
    // The first entry whose reference is still alive; false and the null reference when none is.
    bool TryGetNearest(EntityReference& reference) const;
    // The first entry within range (squared distance at most range²) whose entity is alive and not Dead.
    // The walk goes on past farther entries, so an unsorted list still answers, if not the nearest.
    bool TryGetNearest(EntityReference& reference, float range) const;

    std::vector<DistancedEntityReference> List;
};

}  // namespace Ecs::Game
