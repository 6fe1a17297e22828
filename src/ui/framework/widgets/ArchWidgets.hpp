// The game's layer over the window library: the window stack over the user-interface world, the window
// and panel bases, and the step that turns a window's loaded views into entities (window, one per panel,
// one per widget). Entities are built once, at the first open or preload, and kept while the window's
// scope lives; disposing the view-model factory (with its scope) destroys them. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Subscription.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "ui/framework/WindowFactory.hpp"
#include "ui/framework/WindowsController.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Quendle {

using UiContext = Ecs::World*;

class ArchWidget;

// One mirrored aspect of a widget. Parts are plain values owned by their widget and copied with it.
class ArchWidgetPart {
public:
    virtual ~ArchWidgetPart() = default;
    virtual void Spawn(Entity entity, ArchWidget& widget) = 0;
    virtual void Despawn(Entity entity, ArchWidget& widget) = 0;
    virtual std::unique_ptr<ArchWidgetPart> Clone() const = 0;
    // After the widget was cloned: references into the cloned tree move to the copies.
    virtual void RemapClonedReferences(const Platform::Component::CloneMap& /*map*/) {}
};

template <class Derived>
class ArchWidgetPartOf : public ArchWidgetPart {
public:
    std::unique_ptr<ArchWidgetPart> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class IRefreshableWidget {
public:
    virtual ~IRefreshableWidget() = default;
    virtual void OnRefresh(Entity entity, ArchWidget& widget) = 0;
};

class ArchWidget : public Platform::Behaviour {
public:
    ArchWidget() = default;
    ArchWidget(const ArchWidget& other);
    std::string TypeName() const override { return "ArchWidget"; }

    void SetName(std::string name) { _name = std::move(name); }
    // The configured name, else the object's name.
    const std::string& Name() const;
    ArchWidget& AddPart(std::unique_ptr<ArchWidgetPart> part);
    const std::vector<std::unique_ptr<ArchWidgetPart>>& Parts() const { return _parts; }

    virtual void Spawn(Entity entity);
    virtual void Despawn(Entity entity);
    void OnRefresh(Entity entity);
    void RemapClonedReferences(const CloneMap& map) override;

private:
    std::string _name;
    std::vector<std::unique_ptr<ArchWidgetPart>> _parts;
    std::vector<IRefreshableWidget*> _refreshable;
    bool _spawnedOnce = false;
};

// On a panel's view root: the panel's widgets in authored order.
class ArchPanelView : public Platform::Behaviour, public Tolvar::Quendle::IPanelView {
public:
    std::string TypeName() const override { return "ArchPanelView"; }
    std::vector<Platform::Weak<ArchWidget>> Widgets;

    // Creates and spawns one entity per widget; the map keeps the later of two equal names.
    std::unordered_map<std::string, Entity> Build(World& world, Entity parent);
    // Refills Widgets with every ArchWidget under the view, inactive ones too, in hierarchy order.
    void SerarchActiveObjects();
};

class ArchWindow : public Tolvar::Quendle::AWindow<UiContext> {
public:
    explicit ArchWindow(Bag panels) : AWindow(std::move(panels)) {}
    // Keeps the entity and marks it Active, before the stack's first SetState of that open.
    void SetEntity(Entity entity);
    Entity GetEntity() const { return _entity; }
    EWindowState State() const { return _state; }
    void SetState(EWindowState state) override;

private:
    Entity _entity = Entity::Null;
    EWindowState _state = EWindowState::Closed;
};

class AArchPanel : public Tolvar::Quendle::APanel<UiContext> {
public:
    AArchPanel(std::string name, std::shared_ptr<Tolvar::Quendle::IViewLoader> loader)
        : APanel(std::move(loader)), _name(std::move(name)) {}
    void InjectBus(Tolvar::Quendle::WindowBus&) override {}
    virtual void Build(World& world, Ecs::Entity window);

    Ecs::Entity Entity = Ecs::Entity::Null;
    Ecs::Quendle::Path Path;
    // Absent when the view is not an ArchPanelView.
    std::optional<std::unordered_map<std::string, Ecs::Entity>> Children;
    const std::string& PanelName() const { return _name; }
    // Keeps a listener's token while the panel lives, so nothing calls into a panel that has gone.
    void Hold(Platform::Subscription token) { _tokens.push_back(std::move(token)); }

private:
    std::string _name;
    std::vector<Platform::Subscription> _tokens;
};

// Builds the window, panel and widget entities once per window; disposing it (with its scope) destroys
// them again, so a second scope of the same windows starts from clean paths.
class ArchWindowViewModelFactory final : public Tolvar::Quendle::IWindowViewModelFactory<UiContext>,
                                         public Platform::Di::IDisposable {
public:
    explicit ArchWindowViewModelFactory(const QuendleContext& context) : _world(&context.World()) {}
    // std::logic_error when the window is no ArchWindow.
    void Create(Tolvar::Quendle::AWindow<UiContext>& window, Tolvar::Quendle::PanelsBag<UiContext>& bag) override;
    void Dispose() override;

private:
    World* _world;
    std::vector<Ecs::Quendle::Path> _built;
};

class ArchWindowsController : public Tolvar::Quendle::WindowsController<UiContext, Entity>,
                              public Platform::Di::IDisposable {
public:
    ArchWindowsController(const QuendleContext& context,
                          std::shared_ptr<Tolvar::Quendle::IWindowFactory<UiContext>> factory,
                          std::shared_ptr<Tolvar::Quendle::WindowsEvents<UiContext>> events,
                          std::shared_ptr<Tolvar::Quendle::IWindowViewModelFactory<UiContext>> viewModel)
        : WindowsController(&context.World(), std::move(factory), std::move(events), std::move(viewModel)) {}
    // At the scope's end.
    void Dispose() override { ReleaseWindows(); }
};

class FactoryWidgetPart;

// Parked and active copies of a template widget.
class WidgetPool {
public:
    explicit WidgetPool(FactoryWidgetPart& links,
                        const Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global())
        : _links(&links), _registry(&registry) {}
    Platform::GameObject& Get();
    void Return(Platform::GameObject& instance);

private:
    FactoryWidgetPart* _links;
    const Platform::ComponentRegistry* _registry;
    std::vector<Platform::Weak<Platform::GameObject>> _pooled;
};

}  // namespace Ecs::Quendle
