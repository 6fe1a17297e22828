#pragma once
// Lookups of the one entity whose component T matches a value, with a per-value cache.
//
// A cached entity answers for its value while it is alive, without comparing its component again:
// an entity whose T changed keeps answering for the old value until it dies. Dead entries go at
// the next lookup of their value. Lookups that find none or several cache nothing. The cache of
// `T` values needs std::hash<T> (or the Hash argument). Main thread only.

#include <functional>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/EntityPooledList.hpp"

namespace Ecs {

class EntityLookupException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T, class Hash = std::hash<T>>
class SingleEntityCache {
public:
    using Compare = std::function<bool(const T& component, const T& value)>;
    using Filter = std::function<bool(Entity entity)>;

    explicit SingleEntityCache(Compare compare, Filter filter = nullptr)
        : _compare(std::move(compare)), _filter(std::move(filter)) {
        _query.template WithAll<T>();
        _entityCache.reserve(16);
    }

    EntityPooledList& FindEntities(World& world, const T& value) {
        EntityPooledList& all = EntityPooledList::Spawn();
        PooledListGuard guard(all);
        world.GetEntities(_query, all.List());
        EntityPooledList& kept = EntityPooledList::Spawn();
        PooledListGuard keptGuard(kept);
        for (Entity e : all.List()) {
            if (_filter && !_filter(e)) continue;
            if (_compare(world.Get<T>(e), value)) kept.List().push_back(e);
        }
        return keptGuard.Release();
    }

    Entity FindSingleEntity(World& world, const T& value) { return Lookup(world, value, false); }
    Entity GetSingleEntity(World& world, const T& value) { return Lookup(world, value, true); }

    Entity Cache(const T& value, Entity entity) {
        _entityCache.insert_or_assign(value, ArchExtensions::GetWorld(entity).Reference(entity));
        return entity;
    }

    std::size_t CachedCount() const { return _entityCache.size(); }

private:
    Entity Lookup(World& world, const T& value, bool required) {
        auto it = _entityCache.find(value);
        if (it != _entityCache.end()) {
            if (it->second.IsAlive()) return it->second.Entity;
            _entityCache.erase(it);
        }
        EntityPooledList& found = FindEntities(world, value);
        PooledListGuard guard(found);
        const std::size_t count = found.List().size();
        if (count > 1)
            throw EntityLookupException(
                fmt::format("Found more than one ({}) Entities with '{}'!", count, Text(value)));
        if (count == 1) return Cache(value, found.List().front());
        if (required) throw EntityLookupException(fmt::format("Found none ({}) Entities with '{}'!", 0, Text(value)));
        return Entity::Null;
    }

    static std::string Text(const T& value) { return TypeOf<T>().Info().ToText(&value); }

    QueryDescription _query;
    std::unordered_map<T, EntityReference, Hash> _entityCache;
    Compare _compare;
    Filter _filter;
};

}  // namespace Ecs
