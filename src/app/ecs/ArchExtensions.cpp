/*
 * Holds the out-of-line half of the entity helpers: single-entity lookup, references built from
 * live entities, filtered searches and a text description. A lookup passes through the static
 * buffer Temp and then copies the result into the object, so a later lookup can overwrite the
 * buffer without changing earlier results. The two reference searches share one filter, which
 * hands its pooled list over to the caller.
 */
#include "app/ecs/ArchExtensions.hpp"

#include "foundation/text/StringFast.hpp"

namespace Ecs {

std::array<Entity, 1> SingleInstanceEntity::Temp{};

SingleInstanceEntity::SingleInstanceEntity(const QueryDescription& query, World& world, bool strict) {
    // Wipes what the previous lookup left in the shared buffer. When the query matches nothing,
    // both the strict check and the non-strict null result depend on this.
    Temp[0] = Entity::Null;
    world.GetEntities(query, std::span<Entity>(Temp));
    if (strict && Temp[0] == Entity::Null) {
        throw EntityNotFoundException("Entity not found for Query All: " + Platform::Ecs::TypeListText(query.All()) +
                                      " Any: " + Platform::Ecs::TypeListText(query.Any()) +
                                      " None: " + Platform::Ecs::TypeListText(query.None()) +
                                      " Exclusive: " + Platform::Ecs::TypeListText(query.Exclusive()));
    }
    _entity = Temp[0];
}

// GetWorld throws when the world index has no world, so neither this constructor nor Target's
// completes in that case.
Parent::Parent(Entity entity) : Reference(ArchExtensions::GetWorld(entity).Reference(entity)) {}
Target::Target(Entity entity) : Reference(ArchExtensions::GetWorld(entity).Reference(entity)) {}

// GetWorld dereferences its world pointer right after calling this, so it must never return
// normally.
void ArchExtensions::ThrowNoWorld(Entity entity) {
    throw Platform::Ecs::WorldException("No world with index " + std::to_string(entity.WorldId));
}

namespace {
template <class C, class Pick>
EntityPooledList& KeepMatching(World& world, const EntityReference& reference, Pick pick) {
    EntityPooledList& all = ArchExtensions::FindEntitiesWith<C>(world);
    PooledListGuard guard(all);
    EntityPooledList& kept = EntityPooledList::Spawn();
    // Two pooled lists are out at once, each under its own guard: a throw in the loop disposes
    // both. On success Release disarms only this guard, and the unfiltered list is still disposed
    // on return.
    PooledListGuard keptGuard(kept);
    for (Entity e : all.List())
        if (pick(world.Get<C>(e)) == reference) kept.List().push_back(e);
    return keptGuard.Release();
}
}  // namespace

EntityPooledList& ArchExtensions::FindEntitiesWithParent(World& world, const EntityReference& reference) {
    return KeepMatching<Parent>(world, reference, [](const Parent& p) { return p.Reference; });
}

EntityPooledList& ArchExtensions::FindEntitiesWithEntityReference(World& world, const EntityReference& reference) {
    return KeepMatching<EntityReference>(world, reference, [](const EntityReference& r) { return r; });
}

void ArchExtensions::PrewarmArchetypes(World& world, const std::vector<ComponentTypes>& archetypes) {
    for (const ComponentTypes& types : archetypes) world.Prewarm(types);
}

void ArchExtensions::Debug(Entity entity, std::string_view label) {
    if (entity == Entity::Null) return;
    World* world = World::Get(entity.WorldId);
    if (!world || !world->IsAlive(entity)) return;
    Tolvar::Text::StringFast& text = Tolvar::Text::StringFast::Shared();
    text.Clear();
    // World 0, id 12 and the label "spawn" give the heading "Entity_0.12 spawn".
    text.Append("Entity_").Append(static_cast<int>(entity.WorldId)).Append('.').Append(static_cast<int>(entity.Id));
    if (!label.empty()) text.Append(' ').Append(label);
    text.Eol();
    const ComponentTypes types = world->GetComponentTypes(entity);
    for (std::size_t i = 0; i < types.size(); ++i) {
        const ComponentType type = types[i];
        // A type of zero bytes has no value to print, so its line shows its position in the type
        // list instead of an id, size and value.
        if (type.ByteSize() > 0) {
            text.Append("ID").Append(type.Id).Append(" [").Append(static_cast<int>(type.ByteSize())).Append("b]");
            text.Append('\t').Append(type.Name()).Append(' ').Append(world->ComponentText(entity, type));
        } else {
            text.Append("NULL at [").Append(static_cast<int>(i)).Append("] ").Append(type.ToString());
        }
        text.Eol();
    }
}

}  // namespace Ecs
