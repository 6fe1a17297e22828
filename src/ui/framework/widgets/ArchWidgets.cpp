/*
 * Turns a window's loaded views into entities and undoes it again. The factory creates the window
 * entity and hands it to the window, then each arch panel creates its own entity below the
 * window's path and has its view create one entity per listed widget. A widget shares its entity
 * with its parts, which spawn and despawn with it, and is reachable from the world through handles
 * stored as components. Disposal works from the recorded window paths. Separately, the pool hands
 * out and parks copies of a template widget.
 */
#include "ui/framework/widgets/ArchWidgets.hpp"

#include <stdexcept>

#include "app/ecs/ArchExtensions.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/framework/widgets/WidgetParts.hpp"

namespace Ecs::Quendle {

// The refresh list and the spawned flag are not copied: the list points into the other widget's
// parts, so the copy starts empty and gathers its own at its first spawn.
ArchWidget::ArchWidget(const ArchWidget& other) : Behaviour(other), _name(other._name) {
    _parts.reserve(other._parts.size());
    for (const auto& part : other._parts) _parts.push_back(part->Clone());
}

const std::string& ArchWidget::Name() const { return _name.empty() ? GetGameObject().GetName() : _name; }

ArchWidget& ArchWidget::AddPart(std::unique_ptr<ArchWidgetPart> part) {
    _parts.push_back(std::move(part));
    return *this;
}

void ArchWidget::Spawn(Entity entity) {
    World& world = ArchExtensions::GetWorld(entity);
    const auto handle = QuendleResources::ArchWidgets().Add(this);
    world.Add(entity, WidgetHandle{handle});
    const bool first = !_spawnedOnce;
    for (auto& part : _parts) {
        part->Spawn(entity, *this);
        // Gathered at the first spawn only, since a respawn would list each part twice. The raw
        // pointers stay valid when the parts vector grows, because the parts live on the heap. A
        // part added after the first spawn gets no refresh.
        if (first)
            if (auto* refreshable = dynamic_cast<IRefreshableWidget*>(part.get())) _refreshable.push_back(refreshable);
    }
    _spawnedOnce = true;
    // Registered at every spawn: a despawned widget frees its callback, and a respawn needs one again.
    if (!_refreshable.empty()) {
        // The callback captures this widget by raw pointer, so the entity has to be despawned
        // before the widget goes away.
        const auto callback = QuendleResources::OnRefreshWidgetCallbacks().Add([this](Entity e) { OnRefresh(e); });
        world.Add(entity, OnRefreshWidget{callback});
    }
}

void ArchWidget::OnRefresh(Entity entity) {
    for (IRefreshableWidget* part : _refreshable) part->OnRefresh(entity, *this);
}

void ArchWidget::Despawn(Entity entity) {
    World& world = ArchExtensions::GetWorld(entity);
    // Parts go first, while the entity still carries the widget's handle components.
    for (auto& part : _parts) part->Despawn(entity, *this);
    if (const WidgetHandle* handle = world.TryGet<WidgetHandle>(entity)) {
        // The table entry is freed before the component is removed, because the handle is read
        // through a pointer into that component.
        QuendleResources::ArchWidgets().Remove(handle->Value);
        world.Remove<WidgetHandle>(entity);
    }
    if (const OnRefreshWidget* refresh = world.TryGet<OnRefreshWidget>(entity)) {
        QuendleResources::OnRefreshWidgetCallbacks().Remove(refresh->Handle);
        world.Remove<OnRefreshWidget>(entity);
    }
}

void ArchWidget::RemapClonedReferences(const CloneMap& map) {
    for (auto& part : _parts) part->RemapClonedReferences(map);
}

std::unordered_map<std::string, Entity> ArchPanelView::Build(World& world, Entity parent) {
    const Path parentPath = world.Get<Path>(parent);
    std::unordered_map<std::string, Entity> children;
    children.reserve(Widgets.size());
    for (auto& weak : Widgets) {
        ArchWidget* widget = weak.Get();
        // Widgets that were destroyed since the list was filled get no entity.
        if (!widget) continue;
        children.insert_or_assign(widget->Name(), QuendleArchetypes::CreateWidget(world, parentPath, *widget));
    }
    return children;
}

namespace {
void Collect(Platform::Transform& transform, std::vector<Platform::Weak<ArchWidget>>& out) {
    for (auto* widget : transform.GetGameObject().GetComponents<ArchWidget>())
        out.push_back(Platform::Weak<ArchWidget>::From(widget));
    // Depth first: an object's own widgets come before those of its children, and children follow
    // in sibling order.
    for (int i = 0; i < transform.GetChildCount(); ++i) Collect(transform.GetChild(i), out);
}
}  // namespace

void ArchPanelView::SerarchActiveObjects() {
    Widgets.clear();
    Collect(GetTransform(), Widgets);
}

void ArchWindow::SetEntity(Entity entity) {
    _entity = entity;
    ArchExtensions::Replace(entity, EWindowState::Active);
}

void ArchWindow::SetState(EWindowState state) {
    // Kept even without a live entity, so State() answers before the window is built and after its
    // entity is gone.
    _state = state;
    if (_entity != Entity::Null && ArchExtensions::GetWorld(_entity).IsAlive(_entity))
        ArchExtensions::Replace(_entity, state);
}

// Inside this class the members Entity and Path hide the types of the same names, hence the
// qualified spellings.
void AArchPanel::Build(World& world, Ecs::Entity window) {
    const Ecs::Quendle::Path parent = world.Get<Ecs::Quendle::Path>(window);
    Tolvar::Quendle::IPanelView* view = ViewLoader().View();
    auto* behaviour = dynamic_cast<Platform::Component*>(view);
    Entity = QuendleArchetypes::CreatePanel(world, parent, _name, behaviour);
    Path = world.Get<Ecs::Quendle::Path>(Entity);
    if (auto* arch = dynamic_cast<ArchPanelView*>(view)) Children = arch->Build(world, Entity);
}

void ArchWindowViewModelFactory::Create(Tolvar::Quendle::AWindow<UiContext>& window,
                                        Tolvar::Quendle::PanelsBag<UiContext>& bag) {
    auto* arch = dynamic_cast<ArchWindow*>(&window);
    if (!arch) throw std::logic_error("Window '" + bag.Name() + "' is no ArchWindow");
    const Entity entity = QuendleArchetypes::CreateWindow(*_world, bag.Name());
    // Recorded before the panels are built, so Dispose still reaches this window if building a
    // panel throws.
    _built.push_back(_world->Get<Path>(entity));
    arch->SetEntity(entity);
    for (auto& panel : bag.Instances())
        if (auto* archPanel = dynamic_cast<AArchPanel*>(panel.get())) archPanel->Build(*_world, entity);
}

void ArchWindowViewModelFactory::Dispose() {
    // The list is moved out first, so a second call finds nothing to destroy.
    auto built = std::move(_built);
    _built.clear();
    for (const Path& path : built)
        if (World::Get(_world->Id()) == _world) QuendleArchetypes::DestroyUnder(*_world, path);
}

Platform::GameObject& WidgetPool::Get() {
    Platform::Transform& container = _links->Container.Require();
    Platform::GameObject* instance = nullptr;
    // Takes the most recently parked copy and drops entries whose object has died. With A parked
    // before B and B destroyed since, B is popped and discarded, then A is returned.
    while (!_pooled.empty() && !instance) {
        instance = _pooled.back().Get();
        _pooled.pop_back();
    }
    if (!instance) instance = &Platform::Instantiate(_links->Prefab.Require(), &container, *_registry);
    instance->SetActive(true);
    instance->GetTransform().SetParent(&container, false);
    return *instance;
}

// Each copy may be returned once per Get; a second return would park it twice and hand it to two
// users.
void WidgetPool::Return(Platform::GameObject& instance) {
    _pooled.push_back(Platform::Weak<Platform::GameObject>::From(&instance));
    instance.SetActive(false);
    instance.GetTransform().SetParent(_links->NullParent.Get(), false);
}

}  // namespace Ecs::Quendle
