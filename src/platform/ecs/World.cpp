/*
 * Keeps each entity as a row in the archetype for its exact set of component types, with a record
 * per id holding the archetype, row and version. Adding or removing a component moves the row to
 * another archetype, and a swap fills the gap it leaves. While a query pass runs, vacated rows are
 * only marked, and they are compacted when the outermost pass ends. Event handlers run in the
 * middle of these operations and may change the same entity, so code here looks the entity up
 * again after firing. Queries are resolved once per distinct key and then test only archetypes
 * added since.
 */
#include "platform/ecs/World.hpp"

#include <algorithm>
#include <atomic>

namespace Platform::Ecs {

namespace {
// World indices are stored as int16_t; with this limit the highest index handed out is 32766.
constexpr std::size_t MaxWorlds = 32767;

std::vector<std::unique_ptr<World>>& Worlds() {
    static std::vector<std::unique_ptr<World>> worlds;
    return worlds;
}

// The first serial is 1, so the 0 that a new query description starts with matches no world.
std::uint64_t NextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// Handlers and callers of tag components get a reference to this; empty types read nothing.
alignas(std::max_align_t) std::byte TagStorage[16];

// Adds in unsigned arithmetic because signed overflow is undefined: 2147483647 becomes -2147483648
// instead.
std::int32_t Bumped(std::int32_t version) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(version) + 1u);
}
}  // namespace

namespace Detail {
int NextPackIndex() {
    static std::atomic<int> next{0};
    return next++;
}
}  // namespace Detail

std::string Entity::ToString() const {
    return "Entity = { Id = " + std::to_string(Id) + ", WorldId = " + std::to_string(WorldId) + " }";
}

bool EntityReference::IsAlive() const {
    if (Entity.IsNull()) return false;
    World* w = World::Get(Entity.WorldId);
    return w && w->IsAlive(*this);
}

std::string EntityReference::ToString() const {
    return "EntityReference = { Id = " + std::to_string(Entity.Id) + ", WorldId = " + std::to_string(Entity.WorldId) +
           ", Version = " + std::to_string(Version) + " }";
}

// ---------------------------------------------------------------- registry

World& World::Create() {
    auto& worlds = Worlds();
    if (worlds.size() >= MaxWorlds) throw WorldException("Too many worlds: indices are not reused");
    // The index is the list size before the push. Destroyed worlds leave a null slot behind, so
    // the list never shrinks and an index is never given to a second world.
    worlds.push_back(std::unique_ptr<World>(new World(static_cast<std::int16_t>(worlds.size()))));
    _byIndex.push_back(worlds.back().get());
    return *worlds.back();
}

void World::Destroy(World& world) {
    auto& worlds = Worlds();
    const auto index = static_cast<std::size_t>(world._id);
    // The address check makes sure the slot still holds this very world. The raw pointer in
    // _byIndex is cleared first, so it is already null while the world's destructor runs.
    if (index < worlds.size() && worlds[index].get() == &world) {
        _byIndex[index] = nullptr;
        worlds[index].reset();
    }
}

std::vector<World*> World::All() {
    std::vector<World*> out;
    for (auto& w : Worlds())
        if (w) out.push_back(w.get());
    return out;
}

// Creates the archetype with no types up front; it gets index 0 and holds entities that have no
// components.
World::World(std::int16_t id) : _id(id), _serial(NextSerial()) { ArchetypeFor({}); }

World::~World() = default;

// ---------------------------------------------------------------- entities

void World::ThrowNotAlive(Entity entity) const {
    throw MissingComponentException("Entity " + entity.ToString() + " is not alive in world " + std::to_string(_id));
}

void World::ThrowDead(Entity entity) {
    throw MissingComponentException("Entity " + entity.ToString() + " is not alive");
}

// Adds only the id to the archetype's entity list. The caller must then push one value onto every
// column, or the columns fall out of step with the rows. The most recently freed id is reused
// first, and its record keeps the version that Destroy raised.
Entity World::NewEntity(Archetype& arch) {
    std::int32_t id;
    if (!_freeIds.empty()) {
        id = _freeIds.back();
        _freeIds.pop_back();
    } else {
        if (_records.size() >= static_cast<std::size_t>(INT32_MAX)) throw WorldException("Entity ids exhausted");
        id = static_cast<std::int32_t>(_records.size());
        _records.emplace_back();
    }
    ++_epoch;
    Record& r = _records[static_cast<std::size_t>(id)];
    r.Arch = &arch;
    r.Row = arch.Size();
    arch.Entities.push_back(id);
    ++_alive;
    return Entity{id, _id};
}

Entity World::Create(std::span<const ComponentType> types) {
    std::vector<int> ids;
    for (ComponentType t : types) {
        const ComponentInfo& info = t.Info();
        // Tags pass without a default constructor because they have no column to fill. This check
        // and the duplicate check run before NewEntity, so a rejected call leaves no half-made
        // entity.
        if (info.ByteSize > 0 && !info.DefaultConstruct)
            throw WorldException("Component " + info.Name + " has no default value");
        ids.push_back(t.Id);
    }
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        throw WorldException("Create was given the same component type twice");
    Archetype& arch = ArchetypeFor(ids);
    Entity e = NewEntity(arch);
    for (std::size_t c = 0; c < arch.ColumnCount(); ++c) arch.ColumnAt(static_cast<std::int16_t>(c)).PushDefault();
    // Remembers the version too: if an added handler destroys the entity and its id is reused, the
    // remaining events are not raised for the newcomer. Events follow the caller's type order, not
    // the sorted one.
    const EntityReference made = Reference(e);
    for (ComponentType t : types)
        if (HasHandlers(_added, t.Id) && IsAlive(made)) Fire(_added, t.Id, e, Locate(e, t.Id, true));
    return e;
}

// sortedTypes must be ascending without duplicates, and values[i] must belong to sortedTypes[i];
// the values are moved from. Tags have a negative slot, so their value pointer is never read. All
// components are in place before the first added event.
Entity World::CreateFromValues(std::vector<int> sortedTypes, std::span<void* const> values,
                               std::span<const int> addedOrder) {
    Archetype& arch = ArchetypeFor(sortedTypes);
    Entity e = NewEntity(arch);
    for (std::size_t i = 0; i < sortedTypes.size(); ++i) {
        const std::int16_t slot = arch.Slot(sortedTypes[i]);
        if (slot >= 0) arch.ColumnAt(slot).PushMove(values[i]);
    }
    const EntityReference made = Reference(e);
    for (int id : addedOrder)
        if (HasHandlers(_added, id) && IsAlive(made)) Fire(_added, id, e, Locate(e, id, true));
    return e;
}

void World::Destroy(Entity entity) {
    if (!Find(entity)) return;  // destroying a dead entity is harmless
    // Archetypes live as long as their world, so their type list outlasts any move a handler makes.
    const std::vector<int>& types = _records[static_cast<std::size_t>(entity.Id)].Arch->Types();
    for (int t : types) {
        if (!HasHandlers(_removed, t)) continue;
        // A handler for an earlier type may have removed this one already; then the lookup gives
        // null and no event is raised for it.
        void* p = Locate(entity, t, false);
        if (p) Fire(_removed, t, entity, p);
        if (!Find(entity)) return;  // a handler destroyed it
    }
    // Read only after the handlers are done, since they may have moved the entity to another
    // archetype or row.
    Record& r = _records[static_cast<std::size_t>(entity.Id)];
    RemoveRow(*r.Arch, r.Row);
    r.Arch = nullptr;
    // The raised version makes every EntityReference to the old entity stale before the id can be
    // handed out again.
    r.Version = Bumped(r.Version);
    _freeIds.push_back(entity.Id);
    --_alive;
}

// ---------------------------------------------------------------- components

void* World::ValueAt(Archetype& arch, std::uint32_t row, int typeId) {
    // There are three outcomes: null when the archetype lacks the type, the shared dummy storage
    // for a tag, or the address of the value in its column. A column address holds only until rows
    // or columns change.
    const std::int16_t slot = arch.Slot(typeId);
    if (slot == Archetype::Absent) return nullptr;
    if (slot == Archetype::TagSlot) return TagStorage;
    return arch.ColumnAt(slot).At(row);
}

void World::ThrowMissing(Entity entity, int typeId) const {
    throw MissingComponentException("Entity " + entity.ToString() + " has no component " +
                                    ComponentInfoOf(typeId).Name);
}

void* World::LocateSlow(Entity entity, int typeId, bool required) {
    const Record* r = Find(entity);
    if (!r) {
        if (required) throw MissingComponentException("Entity " + entity.ToString() + " is not alive");
        return nullptr;
    }
    void* p = ValueAt(*r->Arch, r->Row, typeId);
    if (!p && required) ThrowMissing(entity, typeId);
    return p;
}

void World::SetErased(Entity entity, int typeId, void* value) {
    Record& r = Require(entity);
    const std::int16_t slot = r.Arch->Slot(typeId);
    if (slot == Archetype::Absent) ThrowMissing(entity, typeId);
    void* dst = slot == Archetype::TagSlot ? static_cast<void*>(TagStorage) : r.Arch->ColumnAt(slot).At(r.Row);
    // A tag has no value to assign, but its set event is still raised, with the dummy storage as
    // the value.
    if (slot >= 0) r.Arch->ColumnAt(slot).Info().MoveAssign(dst, value);
    Fire(_set, typeId, entity, dst);
}

void World::AddErased(Entity entity, int typeId, void* value) {
    Record& r = Require(entity);
    if (r.Arch->Has(typeId)) {  // re-adding overwrites, as a set
        SetErased(entity, typeId, value);
        return;
    }
    // The edge is used up before the event is raised, because a handler may add further edges to
    // the same archetype.
    const Archetype::Edge& edge = WithType(*r.Arch, typeId);
    Archetype& to = *edge.Target;
    // MoveRow carries over only the components both archetypes share, which leaves the new type's
    // column one value short. The push that follows fills it, and must happen before any handler
    // sees the entity.
    MoveRow(entity, r, to, edge.Map);
    const std::int16_t slot = to.Slot(typeId);
    if (slot >= 0) to.ColumnAt(slot).PushMove(value);
    if (HasHandlers(_added, typeId)) Fire(_added, typeId, entity, Locate(entity, typeId, true));
}

void World::RemoveErased(Entity entity, std::span<const int> typeIds) {
    if (typeIds.size() == 1) {
        // The common case: no de-duplication needed.
        Record* r = &Require(entity);
        const int t = typeIds[0];
        if (!r->Arch->Has(t)) return;
        if (HasHandlers(_removed, t)) {
            if (void* p = Locate(entity, t, false)) Fire(_removed, t, entity, p);
            // The removed handler may have destroyed the entity, moved it or removed the component
            // itself. So liveness, record and presence are all checked again before the move.
            if (!Find(entity)) return;
            r = &_records[static_cast<std::size_t>(entity.Id)];
            if (!r->Arch->Has(t)) return;
        }
        const Archetype::Edge& edge = WithoutType(*r->Arch, t);
        MoveRow(entity, *r, *edge.Target, edge.Map);
        return;
    }
    Record* r = &Require(entity);
    // Small sets stay on the stack: removal is a per-frame operation.
    int local[16];
    std::vector<int> spill;
    std::size_t n = 0;
    int* present = local;
    // The size of the request decides, not how many types are present: 17 ids use the heap even if
    // the entity has only one of them.
    if (typeIds.size() > 16) {
        spill.resize(typeIds.size());
        present = spill.data();
    }
    // Keeps the types the entity really has, each once, so that removed is raised once per type: a
    // request for {3, 3, 9} on an entity with only 3 leaves {3}.
    for (int t : typeIds)
        if (r->Arch->Has(t) && std::find(present, present + n, t) == present + n) present[n++] = t;
    if (n == 0) return;
    const std::span<const int> removed(present, n);
    // No liveness test is needed inside the loop: once a handler destroys the entity, the lookups
    // return null and the remaining events are skipped.
    for (int t : removed) {
        if (!HasHandlers(_removed, t)) continue;
        if (void* p = Locate(entity, t, false)) Fire(_removed, t, entity, p);
    }
    if (!Find(entity)) return;  // a handler destroyed it
    r = &_records[static_cast<std::size_t>(entity.Id)];
    // The target is worked out from the archetype the entity is in now, after the handlers. If
    // they already removed all these types, the target is the current archetype and no move is
    // made.
    Archetype& to = WithoutTypes(*r->Arch, removed);
    if (&to != r->Arch) MoveRow(entity, *r, to, r->Arch->MapTo(to));
}

void World::Remove(Entity entity, std::span<const ComponentType> types) {
    std::vector<int> ids;
    for (ComponentType t : types) ids.push_back(t.Id);
    RemoveErased(entity, ids);
}

// A dead entity gives an empty list, the same as a living one without components.
ComponentTypes World::GetComponentTypes(Entity entity) const {
    ComponentTypes out;
    if (const Record* r = Find(entity))
        for (int t : r->Arch->Types()) out.push_back(ComponentType{t});
    return out;
}

std::string World::ComponentText(Entity entity, ComponentType type) {
    return type.Info().ToText(Locate(entity, type.Id, true));
}

// ---------------------------------------------------------------- storage

Archetype& World::ArchetypeFor(std::vector<int> sortedTypes) {
    // The list itself is the lookup key, so callers must pass it ascending and without duplicates;
    // {2, 5} and {5, 2} would become two archetypes for one set.
    auto it = _bySignature.find(sortedTypes);
    if (it != _bySignature.end()) return *it->second;
    // An archetype's index is its position in _archetypes, which is only appended to. Resolve and
    // NoteMove both rely on this creation order.
    auto arch = std::make_unique<Archetype>(static_cast<int>(_archetypes.size()), sortedTypes);
    Archetype* raw = arch.get();
    _archetypes.push_back(std::move(arch));
    _bySignature.emplace(std::move(sortedTypes), raw);
    return *raw;
}

// The type must not be in the archetype yet. The first call builds the target and its column map
// and stores them as an edge; later calls find that edge by a short scan.
const Archetype::Edge& World::WithType(Archetype& from, int typeId) {
    for (const auto& edge : from.AddEdges)
        if (edge.Type == typeId) return edge;
    std::vector<int> types = from.Types();
    // Inserting at the upper bound keeps the signature sorted: {2, 7} plus 5 becomes {2, 5, 7}.
    types.insert(std::upper_bound(types.begin(), types.end(), typeId), typeId);
    Archetype& to = ArchetypeFor(std::move(types));
    from.AddEdges.push_back({typeId, &to, from.MapTo(to)});
    return from.AddEdges.back();
}

const Archetype::Edge& World::WithoutType(Archetype& from, int typeId) {
    for (const auto& edge : from.RemoveEdges)
        if (edge.Type == typeId) return edge;
    Archetype& to = WithoutTypes(from, std::span<const int>(&typeId, 1));
    from.RemoveEdges.push_back({typeId, &to, from.MapTo(to)});
    return from.RemoveEdges.back();
}

Archetype& World::WithoutTypes(Archetype& from, std::span<const int> typeIds) {
    std::vector<int> types;
    for (int t : from.Types())
        if (std::find(typeIds.begin(), typeIds.end(), t) == typeIds.end()) types.push_back(t);
    return ArchetypeFor(std::move(types));
}

// Moves the shared components and repoints the entity's record. The target must be a different
// archetype, and any column it has beyond the source's is left for the caller to fill.
void World::MoveRow(Entity entity, Record& record, Archetype& to, const Archetype::ColumnMap& map) {
    ++_epoch;
    Archetype& from = *record.Arch;
    const std::uint32_t row = record.Row;
    const std::uint32_t newRow = to.Size();
    to.Entities.push_back(entity.Id);
    if (_iterating > 0) {
        // During a pass the values are moved out but their source row stays, so that the row
        // numbers held by running iterations remain valid.
        for (const Archetype::ColumnMove& m : map.Moves) to.ColumnAt(m.To).PushMove(from.ColumnAt(m.From).At(row));
        NoteMove(entity, from, row, to);
        RemoveRow(from, row);
    } else {
        // Each source column is left as soon as its value went over, while it is still in cache.
        Column* const sources = from.Columns();
        Column* const targets = to.Columns();
        for (const Archetype::ColumnMove& m : map.Moves) targets[m.To].TakeRow(sources[m.From], row);
        // TakeRow has already closed the gap in the columns that went over. The columns without a
        // target lose their row here, and the entity list follows last, so all of them swap the
        // same row.
        for (std::int16_t c : map.Dropped) from.ColumnAt(c).SwapRemove(row);
        RemoveEntityRow(from, row);
    }
    Record& r = _records[static_cast<std::size_t>(entity.Id)];
    r.Arch = &to;
    r.Row = newRow;
}

void World::RemoveRow(Archetype& arch, std::uint32_t row) {
    ++_epoch;
    if (_iterating > 0) {
        // Rows stay put while anyone iterates; the moved-from values go at compaction.
        arch.Entities[row] = -1;
        // Only the first dead row puts the archetype on the dirty list, so it is listed once
        // however many rows die during the pass.
        if (arch.DeadRows++ == 0) _dirty.push_back(&arch);
        return;
    }
    for (std::size_t c = 0; c < arch.ColumnCount(); ++c) arch.ColumnAt(static_cast<std::int16_t>(c)).SwapRemove(row);
    RemoveEntityRow(arch, row);
}

// Fills the gap with the last entity, as SwapRemove does in the columns: with five rows, removing
// row 1 puts the entity of row 4 there, and its record must be changed to 1. A row marked dead has
// no record to update.
void World::RemoveEntityRow(Archetype& arch, std::uint32_t row) {
    const std::uint32_t last = arch.Size() - 1;
    if (row != last) {
        const std::int32_t moved = arch.Entities[last];
        arch.Entities[row] = moved;
        if (moved >= 0) _records[static_cast<std::size_t>(moved)].Row = row;
    }
    arch.Entities.pop_back();
}

// Must run with no iteration active, since RemoveRow would otherwise only mark the rows again.
void World::Compact() {
    std::vector<Archetype*> dirty;
    dirty.swap(_dirty);
    for (Archetype* arch : dirty) {
        // Goes from the last row down, so the row swapped into a gap has already been checked. For
        // ids {4, -1, 9, -1}, row 3 is dropped, then 9 moves into row 1, leaving {4, 9}.
        for (std::uint32_t row = arch->Size(); row-- > 0;)
            if (arch->Entities[row] < 0) RemoveRow(*arch, row);
        arch->DeadRows = 0;
    }
}

// Creates the archetype ahead of its first entity. Unlike Create, it accepts repeated types and
// merges them.
void World::Prewarm(std::span<const ComponentType> types) {
    std::vector<int> ids;
    for (ComponentType t : types) ids.push_back(t.Id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    ArchetypeFor(std::move(ids));
}

// ---------------------------------------------------------------- events

void World::Fire(HandlerLists& lists, int typeId, Entity entity, void* value) {
    if (!HasHandlers(lists, typeId)) return;
    const auto index = static_cast<std::size_t>(typeId);
    // The count is fixed at the start, so a handler subscribed during this event is not called for
    // it.
    const std::size_t count = lists[index].size();
    ++_dispatching;
    try {
        for (std::size_t i = 0; i < count; ++i) {
            // Re-read each time: an earlier handler may have moved or removed the component.
            void* p = i == 0 ? value : Locate(entity, typeId, false);
            // The component is gone, so the remaining handlers have no value to receive and are
            // not called.
            if (!p) break;
            // Indexed anew each time: a handler may subscribe (growing the lists, which moves no
            // handler) or unsubscribe (which only marks it until the dispatch ends).
            Handler& handler = lists[index][i];
            if (handler.Live) handler.Fn(entity, p);
        }
    } catch (...) {
        // Only the depth is restored here. Handlers marked as unsubscribed stay in the lists,
        // skipped through their Live flag, until a later outermost dispatch ends normally.
        --_dispatching;
        throw;
    }
    // Only the outermost dispatch erases, because erasing in a nested one would shift the
    // positions an outer loop is still counting through.
    if (--_dispatching == 0 && _handlersDirty) {
        _handlersDirty = false;
        for (HandlerLists* l : {&_added, &_set, &_removed})
            for (auto& handlers : *l)
                handlers.erase(
                    std::remove_if(handlers.begin(), handlers.end(), [](const Handler& h) { return !h.Live; }),
                    handlers.end());
    }
}

// Looks through all three event lists and stops at the first match; an unknown id does nothing.
void World::Unsubscribe(SubscriptionId id) {
    for (HandlerLists* l : {&_added, &_set, &_removed})
        for (auto& handlers : *l)
            for (auto it = handlers.begin(); it != handlers.end(); ++it) {
                if (it->Id != id) continue;
                if (_dispatching > 0) {
                    it->Live = false;
                    _handlersDirty = true;
                } else {
                    handlers.erase(it);
                }
                return;
            }
}

// ---------------------------------------------------------------- queries

bool World::Matches(const Archetype& arch, const QueryDescription& q) {
    for (ComponentType t : q._all)
        if (!arch.Has(t.Id)) return false;
    for (ComponentType t : q._none)
        if (arch.Has(t.Id)) return false;
    if (!q._any.empty() && std::none_of(q._any.begin(), q._any.end(), [&](ComponentType t) { return arch.Has(t.Id); }))
        return false;
    // Archetype type lists are sorted and unique, so the set is brought into the same form and
    // compared whole: {5, 2, 5} matches exactly the archetype {2, 5}.
    if (!q._exclusive.empty()) {
        std::vector<int> ids;
        for (ComponentType t : q._exclusive) ids.push_back(t.Id);
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        if (ids != arch.Types()) return false;
    }
    return true;
}

QueryCache& World::Resolve(const QueryDescription& query) {
    // The kept pointer counts only when the serial matches. Serials are not reused, so a
    // description that outlives its world cannot pick up that world's cache in a newer one.
    QueryCache* cache = query._world == _serial ? query._cache : nullptr;
    if (!cache) {
        auto& slot = _queries[query.Key()];
        // The cache is held by pointer, so its address, which descriptions keep, does not change
        // when the map grows.
        if (!slot) slot = std::make_unique<QueryCache>();
        cache = slot.get();
        query._world = _serial;
        query._cache = cache;
        query._sealed = true;
    }
    // Tests only archetypes created since the last call: with CheckedUpTo at 3 and five
    // archetypes, just indices 3 and 4. Matches are therefore appended in creation order.
    for (; cache->CheckedUpTo < _archetypes.size(); ++cache->CheckedUpTo) {
        Archetype* arch = _archetypes[cache->CheckedUpTo].get();
        if (Matches(*arch, query)) cache->Matched.push_back(arch);
    }
    return *cache;
}

std::size_t World::BeginIteration(const QueryDescription& query, QueryCache& cache, const std::size_t* ai,
                                  const std::uint32_t* row) {
    // The nesting depth picks the slot, so passes must end in the reverse order of their start.
    const auto slot = static_cast<std::size_t>(_iterating);
    if (_active.size() <= slot) _active.emplace_back();
    ActiveIteration& it = _active[slot];
    it.Query = &query;
    it.Cache = &cache;
    // Snapshots of nested passes lie one after another: if the outer pass matched three
    // archetypes, its base is 0 and the inner pass starts at 3.
    it.Base = _snapshots.size();
    it.Matched = cache.Matched.size();
    // These point at the caller's own counters, which NoteMove reads to learn how far the pass has
    // come. They must stay valid until EndIteration.
    it.Ai = ai;
    it.Row = row;
    it.Late.clear();
    for (Archetype* arch : cache.Matched) _snapshots.push_back(arch->Size());
    ++_iterating;
    return slot;
}

void World::EndIteration() {
    const auto slot = static_cast<std::size_t>(_iterating - 1);
    _snapshots.resize(_active[slot].Base);
    _active[slot].Late.clear();
    // Inner passes leave the dead rows alone, since an outer pass may still be walking them.
    if (--_iterating == 0 && !_dirty.empty()) Compact();
}

// Tells each running pass about an entity that leaves a row the pass has not reached yet. If the
// new archetype still matches, the entity goes on that pass's late list, with its version so that
// a later destroy can be noticed.
void World::NoteMove(Entity entity, Archetype& from, std::uint32_t row, Archetype& to) {
    for (int i = 0; i < _iterating; ++i) {
        ActiveIteration& it = _active[static_cast<std::size_t>(i)];
        const auto& matched = it.Cache->Matched;
        const auto end = matched.begin() + static_cast<std::ptrdiff_t>(it.Matched);
        // Matched lists are in creation order, so the archetype's index finds its position.
        auto pos = std::lower_bound(matched.begin(), end, from.Index(),
                                    [](const Archetype* a, int index) { return a->Index() < index; });
        if (pos == end || *pos != &from) continue;
        const auto p = static_cast<std::size_t>(pos - matched.begin());
        if (row >= _snapshots[it.Base + p]) continue;  // arrived during the pass: not this pass's
        // Passes run from the last archetype and row down. At position 2, row 5, an entity in row
        // 3 or in position 1 is still to come, while row 5 itself counts as visited.
        const bool unvisited = p < *it.Ai || (p == *it.Ai && row < *it.Row);
        if (unvisited && Matches(to, *it.Query))
            it.Late.push_back(EntityReference{entity, _records[static_cast<std::size_t>(entity.Id)].Version});
    }
}

// Appends to out without clearing it. Archetypes and rows are read from last to first, and rows
// marked dead during a pass are skipped.
void World::GetEntities(const QueryDescription& query, std::vector<Entity>& out) {
    QueryCache& cache = Resolve(query);
    for (std::size_t ai = cache.Matched.size(); ai-- > 0;) {
        const auto& ids = cache.Matched[ai]->Entities;
        for (std::size_t row = ids.size(); row-- > 0;)
            if (ids[row] >= 0) out.push_back(Entity{ids[row], _id});
    }
}

std::size_t World::GetEntities(const QueryDescription& query, std::span<Entity> out) {
    QueryCache& cache = Resolve(query);
    std::size_t written = 0;
    // Stops when the span is full, so a result equal to its size can mean that more entities
    // match.
    for (std::size_t ai = cache.Matched.size(); ai-- > 0 && written < out.size();) {
        const auto& ids = cache.Matched[ai]->Entities;
        for (std::size_t row = ids.size(); row-- > 0 && written < out.size();)
            if (ids[row] >= 0) out[written++] = Entity{ids[row], _id};
    }
    return written;
}

std::size_t World::CountEntities(const QueryDescription& query) {
    QueryCache& cache = Resolve(query);
    std::size_t n = 0;
    // Rows that died during a pass still count in Size until compaction, so they are subtracted.
    for (Archetype* arch : cache.Matched) n += arch->Size() - arch->DeadRows;
    return n;
}

}  // namespace Platform::Ecs
