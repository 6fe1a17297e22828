/*
 * Keeps the user-interface entities and the tables that tie them to engine objects. Creating an
 * entity gives it a path, and objects it needs are put in a QuendleResources table whose handle is
 * stored on the entity as a component. Lookups go the other way: path to entity, component to
 * handle, handle to object. Table entries do not vanish with an entity, so teardown must free them
 * while the handle components can still be read.
 */
#include "ui/framework/widgets/QuendleWorld.hpp"

#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "app/ecs/SingleEntityCache.hpp"
#include "app/game/GameState.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ecs::Quendle {

QuendleContext::QuendleContext() : _world(&Ecs::World::Create()) { _static = _world; }

QuendleContext::~QuendleContext() {
    // Cleared only when this context's world is the published one. With contexts A then B,
    // destroying A leaves Static at B's world; destroying B leaves it null, even if A is alive.
    if (_static == _world) _static = nullptr;
    Ecs::World::Destroy(*_world);
}

void CompositeDisposable::Dispose() {
    // The list is moved out first, so an item that adds to this composite while being disposed
    // does not disturb the loop; the newcomer waits for the next Dispose. Copies share one list,
    // so disposing any copy empties them all.
    auto items = std::move(*_items);
    _items->clear();
    for (auto& item : items)
        if (item) item->Dispose();
}

// The used length is clamped to the array: for the characters abc, Length 2 gives "ab", 5 gives
// "abc" and -1 gives an empty string.
std::string LabelText::ToString() const {
    if (!HasChars) return Value;
    const auto n = static_cast<std::size_t>(Length < 0 ? 0 : Length);
    return std::string(Chars.data(), n < Chars.size() ? n : Chars.size());
}

namespace {
// The game scope's tables: a window built in one scope is gone with it, and so are its entries.
struct QuendleTables {
    QuendleTables() { Pointers.reserve(4); }
    std::vector<ArrowPointer> Pointers;
    HandleTable<RefreshWidget> OnRefreshWidgetCallbacks{64};
    HandleTable<FactoryWidgetPart*> Factories{8};
    HandleTable<ArchWidget*> ArchWidgets{256};
    HandleTable<Platform::Weak<Platform::Transform>> Transforms{256};
    HandleTable<std::function<void()>> Callbacks{64};
    HandleTable<Platform::Weak<Platform::Component>> Behaviours{32};
};
QuendleTables& Tables() { return Ecs::Game::GameState::Of<QuendleTables>(); }
}  // namespace

std::vector<ArrowPointer>& QuendleResources::Pointers() { return Tables().Pointers; }
HandleTable<RefreshWidget>& QuendleResources::OnRefreshWidgetCallbacks() { return Tables().OnRefreshWidgetCallbacks; }
HandleTable<FactoryWidgetPart*>& QuendleResources::Factories() { return Tables().Factories; }
HandleTable<ArchWidget*>& QuendleResources::ArchWidgets() { return Tables().ArchWidgets; }
HandleTable<Platform::Weak<Platform::Transform>>& QuendleResources::Transforms() { return Tables().Transforms; }
HandleTable<std::function<void()>>& QuendleResources::Callbacks() { return Tables().Callbacks; }
HandleTable<Platform::Weak<Platform::Component>>& QuendleResources::Behaviours() { return Tables().Behaviours; }

namespace {
World& WorldOf(Entity entity) { return ArchExtensions::GetWorld(entity); }
}  // namespace

// Runs the OnRefreshWidget callback alone. One added by SubscribeRefresh lives in the same table
// but under RefreshCallbackHandle, which is not read here.
void QuendleResources::Refresh(Entity widget) {
    const auto handle = WorldOf(widget).Get<OnRefreshWidget>(widget).Handle;
    // Copied: a refresh may add callbacks and move the table's storage.
    RefreshWidget callback = OnRefreshWidgetCallbacks().Get(handle);
    callback(widget);
}

ArchWidget& QuendleResources::GetWidget(Entity widget) {
    return *ArchWidgets().Get(WorldOf(widget).Get<WidgetHandle>(widget).Value);
}

void QuendleResources::AddBehaviour(Entity entity, Platform::Component* behaviour) {
    // The table holds a weak reference, so the entity does not keep its behaviour alive;
    // GetBehaviour gives null once it is gone.
    const auto handle = Behaviours().Add(Platform::Weak<Platform::Component>::From(behaviour));
    WorldOf(entity).Add(entity, BehaviourHandle{handle});
}

void QuendleResources::RemoveBehaviour(Entity entity) {
    World& world = WorldOf(entity);
    if (const BehaviourHandle* handle = world.TryGet<BehaviourHandle>(entity)) {
        // The table entry goes first, because handle points into the component that the next line
        // removes. An entity without a behaviour is left alone, so callers need not check.
        Behaviours().Remove(handle->Value);
        world.Remove<BehaviourHandle>(entity);
    }
}

FactoryWidgetPart& QuendleResources::GetFactory(Entity widget) {
    return *Factories().Get(WorldOf(widget).Get<FactoryHandle>(widget).Value);
}

void QuendleResources::Subscribe(Entity entity, std::function<void()> callback) {
    World& world = WorldOf(entity);
    // Tested before the callback enters the table; otherwise a refused Subscribe would leave an
    // entry no entity refers to.
    if (world.Has<ActionHandle>(entity)) throw std::logic_error("The entity already holds a callback");
    const auto handle = Callbacks().Add(std::move(callback));
    world.Add(entity, ActionHandle{handle});
}

void QuendleResources::Unsubscribe(Entity entity) {
    World& world = WorldOf(entity);
    const ActionHandle* handle = world.TryGet<ActionHandle>(entity);
    if (!handle) throw std::logic_error("The entity holds no callback");
    Callbacks().Remove(handle->Value);
    world.Remove<ActionHandle>(entity);
}

void QuendleResources::SubscribeRefresh(Entity entity, RefreshWidget callback) {
    const auto handle = OnRefreshWidgetCallbacks().Add(std::move(callback));
    WorldOf(entity).Add(entity, RefreshCallbackHandle{handle});
}

// The callback argument is ignored, since std::function values cannot be compared; the handle on
// the entity decides what is removed.
void QuendleResources::UnsubscribeRefresh(Entity entity, const RefreshWidget&) {
    World& world = WorldOf(entity);
    if (const RefreshCallbackHandle* handle = world.TryGet<RefreshCallbackHandle>(entity)) {
        OnRefreshWidgetCallbacks().Remove(handle->Value);
        world.Remove<RefreshCallbackHandle>(entity);
    }
}

Entity QuendleArchetypes::CreateWindow(World& world, const std::string& name) {
    return world.Create(InstanceId::GetNext(), Name{name}, Path::Create(name), CompositeDisposable{});
}

Entity QuendleArchetypes::CreatePanel(World& world, const Path& parent, const std::string& name,
                                      Platform::Component* behaviour) {
    const Entity panel =
        world.Create(InstanceId::GetNext(), Name{name}, Path::Create(parent, name), CompositeDisposable{});
    QuendleResources::AddBehaviour(panel, behaviour);
    return panel;
}

Entity QuendleArchetypes::CreateWidget(World& world, const Path& parent, ArchWidget& widget) {
    return CreateWidgetAt(world, widget, Path::Create(parent, widget.Name()));
}

Entity QuendleArchetypes::CreateWidgetAt(World& world, ArchWidget& widget, const Path& path) {
    const Entity entity = world.Create(InstanceId::GetNext(), Name{widget.GetGameObject().GetName()}, Path(path),
                                       ArchWidgetComponent{&widget});
    // The entity must exist before Spawn, because the parts add their components to it.
    widget.Spawn(entity);
    return entity;
}

void QuendleArchetypes::DestroyUnder(World& world, const Path& path) {
    // Matches are gathered first and destroyed afterwards, since destroying entities inside
    // ForEach would change the storage being walked.
    std::vector<Entity> doomed;
    QueryDescription query;
    query.WithAll<Path>();
    world.ForEach<Path>(query, [&](Entity e, Path& p) {
        if (p.Contains(path)) doomed.push_back(e);
    });
    for (Entity e : doomed) {
        // An earlier Despawn in this loop may already have destroyed a later entry of the list.
        if (!world.IsAlive(e)) continue;
        if (const ArchWidgetComponent* widget = world.TryGet<ArchWidgetComponent>(e);
            widget && world.Has<WidgetHandle>(e))
            widget->Value->Despawn(e);
        // Unsubscribe throws for an entity without a callback, hence the test. Destroy stays last
        // because the steps before it read the handles from the entity's components.
        if (world.Has<ActionHandle>(e)) QuendleResources::Unsubscribe(e);
        QuendleResources::RemoveBehaviour(e);
        world.Destroy(e);
    }
}

namespace {
// Built on first use and kept for the process, so one cache serves whichever world is passed in.
SingleEntityCache<Path>& PathCache() {
    static SingleEntityCache<Path> cache([](const Path& a, const Path& b) { return a.A == b.A && a.B == b.B; });
    return cache;
}
}  // namespace

Entity QuendleExtensions::FindSingleEntityWithPath(World& world, const Path& path) {
    return PathCache().FindSingleEntity(world, path);
}

Entity QuendleExtensions::GetSingleEntityWithPath(World& world, const Path& path) {
    return PathCache().GetSingleEntity(world, path);
}

void QuendleExtensions::ShowMessage(World& world, const LocalizationId& key) {
    const Entity label = FindSingleEntityWithPath(world, Path::Parse("Hud.Message.Label"));
    ArchExtensions::Replace(label, key);
}

void QuendleExtensions::ShowMessage(World& world, const std::string& text) {
    const Entity label = FindSingleEntityWithPath(world, Path::Parse("Hud.Message.Label"));
    ArchExtensions::Replace(label, LabelText(text));
    // Replace changes only the component. No localization key is involved, so no tick would redraw
    // the label; the label must carry OnRefreshWidget.
    QuendleResources::Refresh(label);
}

}  // namespace Ecs::Quendle
