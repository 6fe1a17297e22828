/*
 * Creates, finds and closes the entities of the input world: joysticks, buttons and window
 * requests. A request with a callback carries only a handle; the function sits in a table shared
 * by all worlds, so Close has to clear both. Single tags are looked up through a cache per world
 * and the current window through one remembered reference, while the other searches scan the world
 * into pooled lists. The caller has to release such a list, as FindSingleEntityWithDefferedWindow
 * does with a guard.
 */
#include "app/input/InputExtensions.hpp"

#include <map>

#include <fmt/format.h>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/SingleEntityCache.hpp"

namespace Ecs::Input {

namespace {
Platform::Ecs::HandleTable<InputExtensions::Callback>& Callbacks() {
    static Platform::Ecs::HandleTable<InputExtensions::Callback> table;
    return table;
}

// One tag cache per world: a cached entity never answers for another world.
SingleEntityCache<Tag>& TagCache(World& world) {
    // A std::map keeps its nodes in place, so a returned cache reference stays valid when another
    // world adds its own.
    static std::map<std::int16_t, SingleEntityCache<Tag>> caches;
    auto it = caches.find(world.Id());
    if (it == caches.end())
        it = caches
                 .emplace(world.Id(),
                          SingleEntityCache<Tag>([](const Tag& c, const Tag& v) { return c.Value == v.Value; }))
                 .first;
    return it->second;
}

// One slot for all worlds, which is why FindCurrentWindow compares the world's id before using it.
EntityReference& LastCurrent() {
    static EntityReference last;
    return last;
}

// Takes two pooled lists: the guard releases the full one on return, and the filtered one goes to
// the caller, who must release it.
template <class T, class Match>
EntityPooledList& FindWhere(World& world, Match match) {
    EntityPooledList& all = EntityPooledList::Spawn();
    PooledListGuard guard(all);
    world.GetEntities(ArchExtensions::AllOf<T>(), all.List());
    EntityPooledList& kept = EntityPooledList::Spawn();
    for (Entity e : all.List())
        if (match(world.Get<T>(e))) kept.List().push_back(e);
    return kept;
}
}  // namespace

// The types listed in these archetypes match, set for set, what CreateJoystick and CreateButton
// put on an entity; change both together.
const ComponentTypes& InputArchetypes::JoystickArchetype() {
    static const ComponentTypes types =
        ArchExtensions::Archetype<Tag, AxisVector, Pressed, Released, JoystickConnection>();
    return types;
}
const ComponentTypes& InputArchetypes::JoystickCompensatedByCameraArchetype() {
    static const ComponentTypes types =
        ArchExtensions::Archetype<Tag, CompenstateByCamera, AxisVector, CompenstatedAxisVector, Pressed, Released,
                                  JoystickConnection>();
    return types;
}
const ComponentTypes& InputArchetypes::ButtonArchetype() {
    static const ComponentTypes types = ArchExtensions::Archetype<Tag, Axis, Pressed, Released>();
    return types;
}

// offsetAngle is used only with compensateByCamera. Both timestamps start at -1, so a new control
// counts as neither pressed nor released.
Entity InputArchetypes::CreateJoystick(World& input, const std::string& tag, Tolvar::Identifier::Path path,
                                       bool compensateByCamera, float offsetAngle) {
    if (compensateByCamera)
        return input.Create(Tag{tag}, CompenstateByCamera{offsetAngle}, AxisVector{}, CompenstatedAxisVector{},
                            Pressed{-1}, Released{-1}, JoystickConnection{path});
    return input.Create(Tag{tag}, AxisVector{}, Pressed{-1}, Released{-1}, JoystickConnection{path});
}

Entity InputArchetypes::CreateButton(World& input, const std::string& tag) {
    return input.Create(Tag{tag}, Axis{0}, Pressed{-1}, Released{-1});
}

Entity InputExtensions::OpenPopUpWindow(World& input, std::string name) {
    return input.Create(PopUpWindow{std::move(name)});
}
Entity InputExtensions::OpenDefferedWindow(World& input, std::type_index windowType) {
    // Carries a type and no name, so a search for a window's name passes over it.
    return input.Create(DefferedWindow{windowType, {}});
}
Entity InputExtensions::OpenDefferedWindow(World& input, std::string name) {
    return input.Create(DefferedWindow{std::nullopt, std::move(name)});
}
Entity InputExtensions::OpenDefferedWindow(World& input, std::string name, Callback callback) {
    // The callback is stored first, so the request is created with its handle already in place.
    const auto handle = Callbacks().Add(std::move(callback));
    return input.Create(DefferedWindow{std::nullopt, std::move(name)}, WindowCallback{handle});
}

// Gives nullptr both for a request made without a callback and for one whose callback was already
// removed.
InputExtensions::Callback* InputExtensions::FindCallback(World& input, Entity request) {
    const WindowCallback* handle = input.TryGet<WindowCallback>(request);
    return handle ? Callbacks().TryGet(handle->Id) : nullptr;
}

Entity InputExtensions::FindSingleEntityWithTag(World& world, const std::string& name) {
    return TagCache(world).FindSingleEntity(world, Tag{name});
}

EntityPooledList& InputExtensions::FindEntitiesWithTag(World& world, const std::string& name) {
    return FindWhere<Tag>(world, [&](const Tag& t) { return t.Value == name; });
}

EntityPooledList& InputExtensions::FindEntitiesWithDefferedWindow(World& world, const std::string& name) {
    return FindWhere<DefferedWindow>(world, [&](const DefferedWindow& d) { return d.Name == name; });
}

// Returns Null when nothing matches and throws on duplicates instead of picking one. The guard
// releases the list on the throwing path too.
Entity InputExtensions::FindSingleEntityWithDefferedWindow(World& world, const std::string& name) {
    EntityPooledList& found = FindEntitiesWithDefferedWindow(world, name);
    PooledListGuard guard(found);
    const std::size_t count = found.List().size();
    if (count > 1)
        throw EntityLookupException(fmt::format("Found more than one ({}) Entities with tag '{}'!", count, name));
    return count == 1 ? found.List().front() : Entity::Null;
}

EntityPooledList& InputExtensions::FindEntitiesWithTrigger(World& world, const std::string& name) {
    return FindWhere<TriggerId>(world, [&](const TriggerId& t) { return t.Value == name; });
}

Entity InputExtensions::FindCurrentWindow(World& world) {
    EntityReference& last = LastCurrent();
    // The remembered window is reused only if it belongs to this world, is alive and still has
    // Current; otherwise the world is searched again. A hit skips the duplicate check in
    // FindCurrent.
    if (last.Entity.WorldId == world.Id() && world.IsAlive(last) && world.Has<Current>(last.Entity)) return last.Entity;
    const Entity found = FindCurrent(world);
    if (found != Entity::Null) last = world.Reference(found);
    return found;
}

Entity InputExtensions::FindCurrent(World& world) {
    Entity found[2];
    const std::size_t count = world.CountEntities(ArchExtensions::AllOf<Current>());
    // Counting first makes a duplicate an error, and leaves exactly one entity for the one-element
    // span below.
    if (count > 1)
        throw EntityLookupException(fmt::format("Found more than 1 ({}) Entities with Current component!", count));
    if (count == 0) return Entity::Null;
    world.GetEntities(ArchExtensions::AllOf<Current>(), std::span<Entity>(found, 1));
    return found[0];
}

// The component needs its full name here, because inside the class Back means this method.
void InputExtensions::Back(Entity request) { ArchExtensions::Ensure<Ecs::Input::Back>(request); }

// Sets the caller's variable to Null, so closing through it again returns at once. A request that
// is already dead is only forgotten. Without andDestroy the entity stays, marked Complete.
void InputExtensions::Close(Entity& request, bool andDestroy) {
    if (request == Entity::Null) return;
    World& world = ArchExtensions::GetWorld(request);
    if (world.IsAlive(request)) {
        ArchExtensions::Ensure<Complete>(request);
        if (const WindowCallback* handle = world.TryGet<WindowCallback>(request)) {
            // Destroying the entity alone would leave the function in the table. The table entry
            // goes first because handle points into the component that the next line removes.
            Callbacks().Remove(handle->Id);
            world.Remove<WindowCallback>(request);
        }
        if (andDestroy) world.Destroy(request);
    }
    request = Entity::Null;
}

}  // namespace Ecs::Input
