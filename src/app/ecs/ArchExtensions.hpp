#pragma once
// Helpers the game puts over entity worlds: set-or-add, single-instance lookups, searches into
// pooled lists, archetype type arrays and prewarming, and the debug description of an entity.
// Lookups run in the world's query order (newest archetype first, entities last to first).
// Every list returned is a pooled list the caller disposes. Single-instance lookups share one
// one-element buffer and allocate nothing. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "app/ecs/EntityPooledList.hpp"
#include "app/ecs/Parent.hpp"
#include "app/ecs/SingleInstanceEntity.hpp"

namespace Ecs {

struct ArchExtensions {
    // The world with the entity's world index; WorldException when it no longer exists.
    static World& GetWorld(Entity entity) {
        World* world = World::Get(entity.WorldId);
        if (!world) ThrowNoWorld(entity);
        return *world;
    }
    static void Destroy(Entity entity) { GetWorld(entity).Destroy(entity); }
    static bool IsNull(Entity entity) { return entity == Entity::Null; }

    // Sets T when the entity has it, else adds it (default value: switches a tag on).
    template <class T>
    static void Ensure(Entity entity, T value = T()) {
        Replace<T>(entity, std::move(value));
    }
    // The same set-or-add; true when the component was added.
    template <class T>
    static bool Replace(Entity entity, T value) {
        World& world = GetWorld(entity);
        if (world.Has<T>(entity)) {
            world.Set<T>(entity, std::move(value));
            return false;
        }
        world.Add<T>(entity, std::move(value));
        return true;
    }

    static Entity GetSingleInstanceEntityOrNull(World& world, const QueryDescription& query) {
        return SingleInstanceEntity(query, world, false);
    }
    template <class T1, class... Ts>
    static Entity GetSingleInstanceEntityOrNull(World& world) {
        static_assert(sizeof...(Ts) <= 2, "one, two or three component types");
        return GetSingleInstanceEntityOrNull(world, AllOf<T1, Ts...>());
    }

    template <class T>
    static EntityPooledList& FindEntitiesWith(World& world) {
        EntityPooledList& list = EntityPooledList::Spawn();
        world.GetEntities(AllOf<T>(), list.List());
        return list;
    }
    template <class T1, class... Ts>
    static Entity FindFirstEntityWith(World& world) {
        static_assert(sizeof...(Ts) <= 1, "one or two component types");
        EntityPooledList& list = EntityPooledList::Spawn();
        PooledListGuard guard(list);
        world.GetEntities(AllOf<T1, Ts...>(), list.List());
        return list.List().empty() ? Entity::Null : list.List().front();
    }

    static EntityPooledList& FindEntitiesWithParent(World& world, const EntityReference& reference);
    static EntityPooledList& FindEntitiesWithEntityReference(World& world, const EntityReference& reference);

    // The component types of the type arguments, in argument order; a new array per call.
    template <class... Ts>
    static ComponentTypes Archetype() {
        static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 20, "1 to 20 component types");
        return ComponentTypes{TypeOf<Ts>()...};
    }
    static void PrewarmArchetypes(World& world, const std::vector<ComponentTypes>& archetypes);

    // Writes the entity's description into StringFast::Shared() (cleared first); a null or dead
    // entity leaves the builder untouched.
    static void Debug(Entity entity, std::string_view label = "");
    static void Log(Entity, std::string_view = "") {}

    // The cached query for all of the given types, built once per type list.
    template <class... Ts>
    static const QueryDescription& AllOf() {
        static const QueryDescription query = [] {
            QueryDescription q;
            q.WithAll<Ts...>();
            return q;
        }();
        return query;
    }

private:
    [[noreturn, gnu::cold]] static void ThrowNoWorld(Entity entity);
};

}  // namespace Ecs
