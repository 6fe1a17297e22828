/*
 * Finds the static resources near a point by looking into a few grid cells instead of at all of
 * them. The feature enters each resource under its Position; Get collects live references from the
 * cells around a point and queues those where it met a dead one; RefreshReferences then cleans one
 * queued cell per call. A lookup never changes a cell's list, so purging is left to that separate
 * step. The queue and its hash set hold the same cells and have to be changed together.
 */
#include "game/world/StaticResourcesMap.hpp"

#include <algorithm>
#include <cmath>

#include "app/game/GameState.hpp"
#include "game/world/GameComponents.hpp"

namespace Ecs::Game {

namespace {

// Reads the resource's present position, not the one it was added under. Without a world or a
// Position the zero vector stands in.
Platform::Vector3 PositionOf(const EntityReference& reference) {
    World* world = World::Get(reference.Entity.WorldId);
    if (world == nullptr) return {};
    const Position* position = world->TryGet<Position>(reference.Entity);
    return position ? position->Vector : Platform::Vector3{};
}

float SqrDistance(Platform::Vector3 a, Platform::Vector3 b) {
    const Platform::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

StaticResourcesMap::StaticResourcesMap() {
    _refreshHash.reserve(32);
    _cloneHash.reserve(32);
    _map.reserve(32);
}

// The cells' lists go back to their pool with the game scope's map.
StaticResourcesMap::~StaticResourcesMap() { Clear(); }

StaticResourcesMap& StaticResourcesMap::Shared() { return GameState::Of<StaticResourcesMap>(); }

// Floor, not truncation, keeps cells equally wide across zero: x = 130 gives cell 2 and x = -1
// gives cell -1, where truncation would put -1 into cell 0 beside +1.
CellIndex StaticResourcesMap::GetIndex(Platform::Vector3 position) {
    // A damaged position (NaN, infinite, far) lands in a cell at the edge, never overflows an int.
    static constexpr double Edge = 1 << 20;
    const auto cell = [](float coordinate) {
        const double index = std::floor(coordinate / static_cast<float>(Size));
        // Tested before the clamp, since NaN passes through clamp unchanged and has no defined
        // conversion to an int.
        if (std::isnan(index)) return std::int32_t{0};
        return static_cast<std::int32_t>(std::clamp(index, -Edge, Edge));
    };
    return {cell(position.x), cell(position.z)};
}

void StaticResourcesMap::Add(Platform::Vector3 position, Entity entity) {
    const CellIndex cell = GetIndex(position);
    // A reference into the map: a new cell starts as null, and the list spawned below is stored
    // through it.
    ReferenceList*& list = _map[cell];
    if (list == nullptr) list = &ReferenceList::Spawn();
    // The entity's world must exist, as the pointer is used untested. Duplicates are not looked
    // for; a resource entered twice is listed twice until its cell is purged. The cell is not
    // updated if the resource moves.
    list->List().push_back(World::Get(entity.WorldId)->Reference(entity));
}

bool StaticResourcesMap::Fill(const std::vector<EntityReference>& source, std::vector<EntityReference>& result) {
    bool dead = false;
    for (const EntityReference& reference : source) {
        if (reference.IsAlive())
            result.push_back(reference);
        else
            dead = true;
    }
    return dead;
}

bool StaticResourcesMap::FillAndTest(const std::vector<EntityReference>& source, std::vector<EntityReference>& result,
                                     Platform::Vector3 position, float sqrRadius) {
    bool dead = false;
    for (const EntityReference& reference : source) {
        if (!reference.IsAlive()) {
            dead = true;
            continue;
        }
        // Squared values are compared to spare a root. The distance includes height, although the
        // cells ignore it, and a resource exactly at the radius is left out.
        if (SqrDistance(PositionOf(reference), position) < sqrRadius) result.push_back(reference);
    }
    return dead;
}

void StaticResourcesMap::FillFrom(CellIndex cell, std::vector<EntityReference>& result, Platform::Vector3 position,
                                  float radius, bool testPosition) {
    const auto it = _map.find(cell);
    if (it == _map.end()) return;
    const bool dead = testPosition ? FillAndTest(it->second->List(), result, position, radius * radius)
                                   : Fill(it->second->List(), result);
    // The insert succeeds just once per queued cell, so repeated lookups over a dead reference do
    // not queue it again.
    if (dead && _refreshHash.insert(cell).second) _refreshQueue.push_back(cell);
}

ReferenceList& StaticResourcesMap::Get(Platform::Vector3 position, float radius, bool testPosition) {
    const CellIndex own = GetIndex(position);
    // Taken from the pool; it stays in use until the caller disposes it.
    ReferenceList& result = ReferenceList::Spawn();
    std::vector<EntityReference>& list = result.List();
    FillFrom(own, list, position, radius, testPosition);

    // One neighbour per axis; near both edges (a radius above half a cell) the lower one wins.
    const auto neighbour = [radius](float coordinate, std::int32_t index) {
        // Distance from the cell's lower edge, 0 to 64 for a position within the grid's range.
        // With radius 5, x = 130 has offset 2 and reaches cell 1, x = 190 has offset 62 and
        // reaches cell 3, and x = 160 stays in cell 2. Cells further off are not visited, so a
        // radius beyond half a cell can miss resources.
        const float offset = coordinate - static_cast<float>(index * Size);
        if (offset < radius) return index - 1;
        if (offset > static_cast<float>(Size) - radius) return index + 1;
        return index;
    };
    const std::int32_t nx = neighbour(position.x, own.x);
    const std::int32_t nz = neighbour(position.z, own.y);
    if (nx != own.x) FillFrom({nx, own.y}, list, position, radius, testPosition);
    // The diagonal cell is read just when both axes reach over. For x = 130, z = 190 and radius 5
    // the cells are (2,2), (1,2), (2,3) and (1,3), each once.
    if (nz != own.y) {
        FillFrom({own.x, nz}, list, position, radius, testPosition);
        if (nx != own.x) FillFrom({nx, nz}, list, position, radius, testPosition);
    }
    return result;
}

bool StaticResourcesMap::RefreshReferences() {
    if (_refreshQueue.empty()) return false;
    const CellIndex cell = _refreshQueue.front();
    _refreshQueue.pop_front();
    // Taken out together with the queue entry; otherwise a later lookup could never queue this
    // cell again.
    _refreshHash.erase(cell);
    const auto it = _map.find(cell);
    if (it == _map.end()) return false;
    std::vector<EntityReference>& list = it->second->List();
    // From the end, so of several copies of one reference the one added last stays.
    for (std::size_t i = list.size(); i-- > 0;) {
        // Going backwards, an erase shifts just the entries already visited. From A, B, A and a
        // dead C, C goes, the last A and B stay, and the first A goes as a copy: B, A remain.
        if (!list[i].IsAlive() || !_cloneHash.insert(list[i]).second)
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Emptied for the next cell, or a reference kept here would count as a copy there.
    _cloneHash.clear();
    if (list.empty()) {
        // The list returns to its pool before the map entry goes, as the entry holds the pointer
        // to it.
        it->second->Dispose();
        _map.erase(it);
    }
    return true;
}

void StaticResourcesMap::Clear() {
    // The map holds plain pointers, so clearing it alone would not give the lists back.
    for (auto& [cell, list] : _map) list->Dispose();
    _map.clear();
    _refreshQueue.clear();
    _refreshHash.clear();
    _cloneHash.clear();
}

AddStaticResourceToMapCacheFeature::~AddStaticResourceToMapCacheFeature() {
    // Asks for the state and the map without assuming either, since the feature may be destroyed
    // when there is none; then nothing needs clearing.
    GameState* state = GameState::TryCurrent();
    if (StaticResourcesMap* map = state ? state->Find<StaticResourcesMap>() : nullptr) map->Clear();
}

void AddStaticResourceToMapCacheFeature::Execute(World& game, Entity entity, StaticResource&) {
    // The entity must already have its Position when this runs, because that picks the cell.
    StaticResourcesMap::Shared().Add(game.Get<Position>(entity).Vector, entity);
}

}  // namespace Ecs::Game
