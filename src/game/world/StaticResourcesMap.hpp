#pragma once
// A coarse spatial hash of the static resources: square cells of 64 x 64 world units on x and z,
// each holding versioned references in the order they were added. References to resources that died
// stay until a lookup meets them: the lookup queues the cell (once) and a later RefreshReferences
// purges it, so the work is spread over frames. Lookups touch at most four cells and allocate only
// their pooled result list. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/GameReactive.hpp"
#include "foundation/database/APooledList.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

struct CellIndex {
    std::int32_t x = 0;
    std::int32_t y = 0;  // the cell along z
    friend bool operator==(const CellIndex&, const CellIndex&) = default;
};
struct CellIndexHash {
    std::size_t operator()(const CellIndex& c) const noexcept {
        return (static_cast<std::size_t>(static_cast<std::uint32_t>(c.x)) << 32) ^ static_cast<std::uint32_t>(c.y);
    }
};

using ReferenceList = Tolvar::Database::APooledList<EntityReference>;

class StaticResourcesMap {
public:
    static constexpr int Size = 64;

    StaticResourcesMap();
    ~StaticResourcesMap();
    StaticResourcesMap(const StaticResourcesMap&) = delete;
    StaticResourcesMap& operator=(const StaticResourcesMap&) = delete;

    // The game scope's map of its static resources.
    static StaticResourcesMap& Shared();

    static CellIndex GetIndex(Platform::Vector3 position);
    void Add(Platform::Vector3 position, Entity entity);
    // The live references of the position's cell and of the neighbours the radius reaches (own,
    // x-neighbour, z-neighbour, diagonal); with testPosition only those strictly within the radius.
    // The caller disposes the list.
    ReferenceList& Get(Platform::Vector3 position, float radius, bool testPosition);
    static bool Fill(const std::vector<EntityReference>& source, std::vector<EntityReference>& result);
    static bool FillAndTest(const std::vector<EntityReference>& source, std::vector<EntityReference>& result,
                            Platform::Vector3 position, float sqrRadius);
    // Purges one queued cell; false when none is queued or the cell has gone.
    bool RefreshReferences();

    const std::unordered_map<CellIndex, ReferenceList*, CellIndexHash>& Map() const { return _map; }
    std::size_t QueuedCount() const { return _refreshQueue.size(); }
    // Empties every cell and the queue (the end of a run, tests).
    void Clear();

private:
    void FillFrom(CellIndex cell, std::vector<EntityReference>& result, Platform::Vector3 position, float radius,
                  bool testPosition);

    std::deque<CellIndex> _refreshQueue;
    std::unordered_set<CellIndex, CellIndexHash> _refreshHash;
    std::unordered_set<EntityReference> _cloneHash;
    std::unordered_map<CellIndex, ReferenceList*, CellIndexHash> _map;
};

// Enters each new static resource into the shared map at the feature's next turn. The feature lives
// with the game scope; when it goes the shared map is emptied, so no cell outlives its world.
class AddStaticResourceToMapCacheFeature final : public GameReactive<StaticResource> {
public:
    ~AddStaticResourceToMapCacheFeature() override;
    using GameReactive::Execute;
    void Execute(World& game, Entity entity, StaticResource& component) override;
};

}  // namespace Ecs::Game
