#pragma once
// Entity worlds.
//
// Registry: worlds are numbered 0..32766 in creation order; an index is never reused, so a handle
// of a destroyed world reads as dead forever. World::Get(index) is null for a destroyed world.
//
// Entities: ids are reused after destroy (last freed first) with the version raised by one.
// Every access to a dead entity or a missing component throws MissingComponentException.
//
// Components and events (per world and type, synchronous, in subscription order):
// - Add raises added; Add of a type the entity already has overwrites it and raises set instead.
// - Set needs the component present and raises set on every call, equal value included.
// - Get returns a reference; writing through it raises nothing. The reference stays valid until the
//   next structural change of that entity (add, remove, destroy) or a create in its archetype.
// - Remove(several) moves the entity once; removed is raised per present type before it goes
//   (types the entity lacks are ignored). Destroy raises removed for each component, in archetype
//   order, then frees the id.
// - Create(values...) puts every component in place, then raises added for each, in argument order.
//
// Queries: order is archetypes newest first, within an archetype rows last to first. Inside
// ForEach/GetEntities callbacks every structural change is allowed: rows are not moved while any
// iteration runs (removed rows are marked dead and compacted at the end). An iteration visits the
// entities that matched when it started, skips those destroyed or moved away before their turn, and
// never visits an entity twice; entities created or moved in during the pass are not visited. An
// entity that another entity's visit moves to another archetype before its own turn, and that still
// matches, is visited after the rest of the pass (so none is skipped).
//
// Costs: Has/Get/Set are O(1) (array lookups); Add/Remove move the entity's components to another
// archetype (edges are cached); queries cost one hash lookup when the description is used with a
// different world than last time, else none. Nothing here is thread-safe: main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ecs/Archetype.hpp"
#include "platform/ecs/ComponentType.hpp"
#include "platform/ecs/Entity.hpp"
#include "platform/ecs/Query.hpp"

namespace Platform::Ecs {

class MissingComponentException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WorldException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using SubscriptionId = std::uint64_t;

struct QueryCache {
    std::vector<Archetype*> Matched;  // creation order
    std::size_t CheckedUpTo = 0;
};

class World {
public:
    static World& Create();
    static World* Get(int index) {
        return index >= 0 && static_cast<std::size_t>(index) < _byIndex.size()
                   ? _byIndex[static_cast<std::size_t>(index)]
                   : nullptr;
    }
    static void Destroy(World& world);
    // Every live world in index order.
    static std::vector<World*> All();

    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::int16_t Id() const { return _id; }
    std::size_t Size() const { return _alive; }
    // Raised by every change that may move rows or grow columns: a reference Get returned stays
    // valid while this reads the same.
    std::uint64_t Epoch() const { return _epoch; }

    // --- entities
    template <class... Ts>
    requires(!(std::is_convertible_v<Ts, std::span<const ComponentType>> || ...)) Entity Create(Ts&&... values);
    // An entity with default-valued components of the given types (added raised for each, in order).
    Entity Create(std::span<const ComponentType> types);
    void Destroy(Entity entity);
    bool IsAlive(Entity entity) const { return Find(entity) != nullptr; }
    bool IsAlive(const EntityReference& reference) const {
        const Record* r = Find(reference.Entity);
        return r && r->Version == reference.Version;
    }
    std::int32_t Version(Entity entity) const {
        if (const Record* r = Find(entity)) return r->Version;
        ThrowDead(entity);
    }
    // Throws for a dead entity.
    EntityReference Reference(Entity entity) const { return EntityReference{entity, Version(entity)}; }

    // --- components
    template <class T>
    bool Has(Entity entity) const {
        return HasType(entity, ComponentId<T>());
    }
    bool HasType(Entity entity, int typeId) const {
        const Record* r = Find(entity);
        return r && r->Arch->Has(typeId);
    }
    template <class T>
    T& Get(Entity entity) {
        return *static_cast<T*>(Locate(entity, ComponentId<T>(), true));
    }
    template <class T>
    T* TryGet(Entity entity) {
        return static_cast<T*>(Locate(entity, ComponentId<T>(), false));
    }
    template <class T>
    bool TryGet(Entity entity, T& out) {
        T* p = TryGet<T>(entity);
        if (p) out = *p;
        return p != nullptr;
    }
    template <class T>
    void Set(Entity entity, T value) {
        const int typeId = ComponentId<T>();
        if constexpr (!std::is_empty_v<T> && std::is_move_assignable_v<T>) {
            // Typed, as most sets are a position or a counter written every frame: the column's element
            // is assigned in place and the handlers' lists are looked at only when there are any (a type
            // with const members is replaced by the erased path).
            Record& r = Require(entity);
            const std::int16_t slot = r.Arch->Slot(typeId);
            if (slot >= 0) {
                T* dst = static_cast<T*>(r.Arch->ColumnAt(slot).At(r.Row));
                *dst = std::move(value);
                if (HasHandlers(_set, typeId)) Fire(_set, typeId, entity, dst);
                return;
            }
        }
        SetErased(entity, typeId, &value);
    }
    template <class T>
    void Add(Entity entity, T value = T()) {
        AddErased(entity, ComponentId<T>(), &value);
    }
    template <class... Ts>
    void Remove(Entity entity) {
        const int ids[] = {ComponentId<Ts>()...};
        RemoveErased(entity, std::span<const int>(ids, sizeof...(Ts)));
    }
    void Remove(Entity entity, std::span<const ComponentType> types);

    // Type-erased forms; value points to a T that may be moved from.
    void SetErased(Entity entity, int typeId, void* value);
    void AddErased(Entity entity, int typeId, void* value);
    void RemoveErased(Entity entity, std::span<const int> typeIds);

    // Component types of an entity in archetype order; a dead entity has none.
    ComponentTypes GetComponentTypes(Entity entity) const;
    // Text form of one component's value; MissingComponentException when absent.
    std::string ComponentText(Entity entity, ComponentType type);

    // --- events
    template <class T, class F>
    SubscriptionId SubscribeAdded(F handler) {
        return Subscribe<T>(_added, std::move(handler));
    }
    template <class T, class F>
    SubscriptionId SubscribeSet(F handler) {
        return Subscribe<T>(_set, std::move(handler));
    }
    template <class T, class F>
    SubscriptionId SubscribeRemoved(F handler) {
        return Subscribe<T>(_removed, std::move(handler));
    }
    // Safe inside a handler; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id);

    // --- queries
    // f(Entity, Ts&...) or f(Ts&...); archetypes lacking one of Ts are not visited.
    template <class... Ts, class F>
    void ForEach(const QueryDescription& query, F&& f);
    // Appends the matches in iteration order to out (the caller owns the list).
    void GetEntities(const QueryDescription& query, std::vector<Entity>& out);
    // Fills out from the front with the first matches; stops when full; returns how many were written.
    std::size_t GetEntities(const QueryDescription& query, std::span<Entity> out);
    std::size_t CountEntities(const QueryDescription& query);

    // --- archetypes
    // Makes the archetype of the type set if it does not exist yet (it then ranks by this moment).
    void Prewarm(std::span<const ComponentType> types);
    std::size_t ArchetypeCount() const { return _archetypes.size(); }

private:
    struct Record {
        Archetype* Arch = nullptr;
        std::uint32_t Row = 0;
        std::int32_t Version = 0;
    };
    struct Handler {
        SubscriptionId Id;
        std::function<void(Entity, void*)> Fn;
        bool Live = true;  // false once unsubscribed during a dispatch (it may be running)
    };
    // Deques: a handler may subscribe while it runs without moving the running one.
    using HandlerLists = std::deque<std::deque<Handler>>;

    explicit World(std::int16_t id);

    template <class T, class F>
    SubscriptionId Subscribe(HandlerLists& lists, F handler);
    void Fire(HandlerLists& lists, int typeId, Entity entity, void* value);
    bool HasHandlers(const HandlerLists& lists, int typeId) const {
        return typeId < static_cast<int>(lists.size()) && !lists[static_cast<std::size_t>(typeId)].empty();
    }

    // Inline, as component reads by entity are most of what per-frame systems do.
    const Record* Find(Entity entity) const {
        if (entity.WorldId != _id || entity.Id < 0 || static_cast<std::size_t>(entity.Id) >= _records.size())
            return nullptr;
        const Record& r = _records[static_cast<std::size_t>(entity.Id)];
        return r.Arch ? &r : nullptr;
    }
    Record& Require(Entity entity) {
        if (const Record* r = Find(entity)) return const_cast<Record&>(*r);
        ThrowNotAlive(entity);
    }
    [[noreturn, gnu::cold]] void ThrowNotAlive(Entity entity) const;
    [[noreturn, gnu::cold]] static void ThrowDead(Entity entity);
    void* Locate(Entity entity, int typeId, bool required) {
        if (const Record* r = Find(entity)) {
            const std::int16_t slot = r->Arch->Slot(typeId);
            if (slot >= 0) return r->Arch->ColumnAt(slot).At(r->Row);
        }
        return LocateSlow(entity, typeId, required);
    }
    // Tags, dead entities and missing components.
    void* LocateSlow(Entity entity, int typeId, bool required);
    void* ValueAt(Archetype& arch, std::uint32_t row, int typeId);
    [[noreturn]] void ThrowMissing(Entity entity, int typeId) const;

    Archetype& ArchetypeFor(std::vector<int> sortedTypes);
    const Archetype::Edge& WithType(Archetype& from, int typeId);
    const Archetype::Edge& WithoutType(Archetype& from, int typeId);
    Archetype& WithoutTypes(Archetype& from, std::span<const int> typeIds);
    Entity NewEntity(Archetype& arch);
    // Moves an entity's row to another archetype; extra columns of `to` are left for the caller.
    void MoveRow(Entity entity, Record& record, Archetype& to, const Archetype::ColumnMap& map);
    void RemoveRow(Archetype& arch, std::uint32_t row);
    // The entity-id part of a row removal, once the columns are done.
    void RemoveEntityRow(Archetype& arch, std::uint32_t row);
    void Compact();

    template <class... Ts>
    Archetype& ArchetypeOfPack();
    QueryCache& Resolve(const QueryDescription& query);
    static bool Matches(const Archetype& arch, const QueryDescription& query);

    // One open ForEach: what it matched at its start and where its cursor is.
    struct ActiveIteration {
        const QueryDescription* Query = nullptr;
        QueryCache* Cache = nullptr;
        std::size_t Base = 0;     // its snapshot row counts start here in _snapshots
        std::size_t Matched = 0;  // archetypes it visits (those matched at its start)
        const std::size_t* Ai = nullptr;
        const std::uint32_t* Row = nullptr;
        std::vector<EntityReference> Late;
    };
    std::size_t BeginIteration(const QueryDescription& query, QueryCache& cache, const std::size_t* ai,
                               const std::uint32_t* row);
    void EndIteration();
    void NoteMove(Entity entity, Archetype& from, std::uint32_t row, Archetype& to);

    friend class CommandBuffer;
    Entity CreateFromValues(std::vector<int> sortedTypes, std::span<void* const> valuesBySortedType,
                            std::span<const int> addedOrder);

    // By index, null once destroyed; the owning list is in World.cpp.
    static inline std::vector<World*> _byIndex;

    std::int16_t _id;
    std::uint64_t _serial;
    std::vector<Record> _records;
    std::vector<std::int32_t> _freeIds;
    std::size_t _alive = 0;
    std::vector<std::unique_ptr<Archetype>> _archetypes;
    std::map<std::vector<int>, Archetype*> _bySignature;
    std::vector<Archetype*> _packCache;  // by pack index
    std::unordered_map<std::string, std::unique_ptr<QueryCache>> _queries;
    HandlerLists _added, _set, _removed;
    SubscriptionId _nextSubscription = 1;
    int _dispatching = 0;
    bool _handlersDirty = false;
    int _iterating = 0;
    std::uint64_t _epoch = 0;               // raised by every change that may move rows or grow columns
    std::vector<Archetype*> _dirty;         // archetypes with dead rows to compact
    std::vector<std::uint32_t> _snapshots;  // row counts per matched archetype, per open iteration
    std::vector<ActiveIteration> _active;   // [0, _iterating) are open; kept for reuse
};

// ---------------------------------------------------------------- inline templates

namespace Detail {
int NextPackIndex();
template <class... Ts>
int PackIndex() {
    static const int index = NextPackIndex();
    return index;
}
}  // namespace Detail

template <class... Ts>
Archetype& World::ArchetypeOfPack() {
    const auto index = static_cast<std::size_t>(Detail::PackIndex<std::decay_t<Ts>...>());
    if (index < _packCache.size() && _packCache[index]) return *_packCache[index];
    std::vector<int> ids = {ComponentId<std::decay_t<Ts>>()...};
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        throw WorldException("Create was given the same component type twice");
    Archetype& arch = ArchetypeFor(std::move(ids));
    if (_packCache.size() <= index) _packCache.resize(index + 1, nullptr);
    _packCache[index] = &arch;
    return arch;
}

template <class... Ts>
requires(!(std::is_convertible_v<Ts, std::span<const ComponentType>> || ...)) Entity World::Create(Ts&&... values) {
    Archetype& arch = ArchetypeOfPack<Ts...>();
    Entity e = NewEntity(arch);
    auto put = [&](auto&& v) {
        using T = std::decay_t<decltype(v)>;
        const std::int16_t slot = arch.Slot(ComponentId<T>());
        if (slot >= 0) {
            T tmp(std::forward<decltype(v)>(v));
            arch.ColumnAt(slot).PushValue(tmp);
        }
    };
    (put(std::forward<Ts>(values)), ...);
    if constexpr (sizeof...(Ts) > 0) {
        // A handler may destroy the entity and a create may take its id: the version tells them apart.
        const EntityReference made = Reference(e);
        auto fire = [&](int id) {
            if (HasHandlers(_added, id) && IsAlive(made)) {
                Record& r = _records[static_cast<std::size_t>(e.Id)];
                Fire(_added, id, e, ValueAt(*r.Arch, r.Row, id));
            }
        };
        (fire(ComponentId<std::decay_t<Ts>>()), ...);
    }
    return e;
}

template <class T, class F>
SubscriptionId World::Subscribe(HandlerLists& lists, F handler) {
    const auto id = static_cast<std::size_t>(ComponentId<T>());
    if (lists.size() <= id) lists.resize(id + 1);
    const SubscriptionId sid = _nextSubscription++;
    lists[id].push_back({sid, [h = std::move(handler)](Entity e, void* p) mutable { h(e, *static_cast<T*>(p)); }});
    return sid;
}

template <class... Ts, class F>
void World::ForEach(const QueryDescription& query, F&& f) {
    QueryCache& cache = Resolve(query);
    // The cursor lives here; the world reads it through pointers when an entity moves mid-pass.
    std::size_t ai = 0;
    std::uint32_t row = 0;
    const std::size_t slot = BeginIteration(query, cache, &ai, &row);
    const std::size_t base = _active[slot].Base;
    const std::size_t matched = _active[slot].Matched;
    constexpr bool wantsEntity = std::is_invocable_v<F&, Entity, Ts&...>;
    // Typed column bases, so that a visit is one indexed access per component; forced inline, as it
    // runs once per entity of every query of every frame.
    using Bases = std::tuple<Ts*...>;
    auto call = [&](const Bases& bases, std::uint32_t at, std::int32_t id) __attribute__((always_inline)) {
        auto ref = []<class T>(T * b, std::uint32_t i) __attribute__((always_inline))->T& {
            if constexpr (std::is_empty_v<T>) {
                static T tag{};
                (void)b;
                (void)i;
                return tag;
            } else {
                return b[i];
            }
        };
        [&]<std::size_t... I>(std::index_sequence<I...>) __attribute__((always_inline)) {
            if constexpr (wantsEntity)
                f(Entity{id, _id}, ref(std::get<I>(bases), at)...);
            else
                f(ref(std::get<I>(bases), at)...);
        }
        (std::index_sequence_for<Ts...>{});
    };
    auto basesOf = [](Archetype& arch, const std::int16_t* slots) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return Bases{static_cast<Ts*>(slots[I] >= 0 ? arch.ColumnAt(slots[I]).At(0) : nullptr)...};
        }
        (std::index_sequence_for<Ts...>{});
    };
    auto slotsOf = [](Archetype& arch, std::int16_t* slots) {
        const std::int16_t found[] = {arch.Slot(ComponentId<Ts>())..., 0};
        bool complete = true;
        for (std::size_t i = 0; i < sizeof...(Ts); ++i) {
            slots[i] = found[i];
            complete = complete && found[i] != Archetype::Absent;
        }
        return complete;
    };
    try {
        for (ai = matched; ai > 0;) {
            --ai;
            Archetype& arch = *cache.Matched[ai];
            std::int16_t slots[sizeof...(Ts) + 1] = {};
            if (!slotsOf(arch, slots)) {
                row = 0;
                continue;
            }
            // Column bases are re-read only after a structural change (a create may grow them).
            Bases bases{};
            const std::int32_t* ids = nullptr;
            std::uint64_t seen = _epoch - 1;
            bool mayHaveDead = true;
            row = _snapshots[base + ai];
            while (row > 0) {
                if (seen != _epoch) {
                    seen = _epoch;
                    ids = arch.Entities.data();
                    mayHaveDead = arch.DeadRows > 0;
                    bases = basesOf(arch, slots);
                }
                if (!wantsEntity && !mayHaveDead) {
                    // No dead rows and no change since: a tight run until something changes.
                    while (row > 0 && seen == _epoch) {
                        --row;
                        call(bases, row, 0);
                    }
                    continue;
                }
                const std::int32_t id = ids[--row];
                if (id >= 0) call(bases, row, id);
            }
        }
        // Entities moved by another entity's visit before their own turn come last, once.
        ai = 0;
        row = 0;
        for (std::size_t li = 0; li < _active[slot].Late.size(); ++li) {
            const EntityReference late = _active[slot].Late[li];
            const Record* r = Find(late.Entity);
            if (!r || r->Version != late.Version || !Matches(*r->Arch, query)) continue;
            std::int16_t slots[sizeof...(Ts) + 1] = {};
            if (!slotsOf(*r->Arch, slots)) continue;
            call(basesOf(*r->Arch, slots), r->Row, late.Entity.Id);
        }
    } catch (...) {
        EndIteration();
        throw;
    }
    EndIteration();
}

}  // namespace Platform::Ecs
