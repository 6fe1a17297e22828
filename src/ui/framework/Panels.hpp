// What every window is made of: a window (`AWindow`) owns a bag of panels (`PanelsBag`) and a private
// bus (`WindowBus`); each panel (`APanel`) owns the loader of its view and subscribes to the bus and to
// the context while its window is shown. The window stack drives the lifecycle; the window factory makes
// the window, its bus and its panel instances. `TContext` is what panels receive when they subscribe.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Task.hpp"
#include "platform/scene/GameObject.hpp"
#include "ui/framework/WindowBus.hpp"

namespace Platform::Ui {
class Canvas;
}

namespace Tolvar::Quendle {

// A resolved object of the wrong kind (a panel type registered without its panel interface).
class InvalidCastException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

enum class EWindowState : std::int32_t { Closed = 0, Active = 1, Background = 2 };
enum class ECanvas : std::int32_t { Game = 0, Splash = 1, Version = 2 };
enum class ELoaderState : std::int32_t { Undefined = 0, Loading = 1, Complete = 2 };

std::string ToString(EWindowState state);

// Marker of the view behaviours a view loader loads.
class IPanelView {
public:
    virtual ~IPanelView() = default;
};

// Marker of pop-up windows.
class IPopUp {
public:
    virtual ~IPopUp() = default;
};

class IViewLoader {
public:
    virtual ~IViewLoader() = default;
    // The loaded view; nullptr until loaded.
    virtual IPanelView* View() const = 0;
    virtual ELoaderState State() const = 0;
    // Loads the view under `parent`; the task completes when it is there.
    virtual Platform::Task<> Load(Platform::Transform& parent) = 0;
    // Gives the loaded view this sibling index under its parent.
    virtual void Rearrange(int index) = 0;
};

class ICanvasProvider {
public:
    virtual ~ICanvasProvider() = default;
    virtual Platform::Ui::Canvas& GetCanvas(ECanvas canvas) = 0;
};

class IWindowBusListener {
public:
    virtual ~IWindowBusListener() = default;
    virtual void InjectBus(WindowBus& bus) = 0;
};

// `IPanelWithArgument<>` marks panels that take the window's open argument; `IPanelWithArgument<T>`
// receives it.
template <class... T>
class IPanelWithArgument;

template <>
class IPanelWithArgument<> {
public:
    virtual ~IPanelWithArgument() = default;
};

template <class T>
class IPanelWithArgument<T> : public IPanelWithArgument<> {
public:
    virtual void Open(const T& value) = 0;
};

template <class TContext>
class IPanel {
public:
    virtual ~IPanel() = default;
    virtual IViewLoader& ViewLoader() const = 0;
    virtual void Subscribe(WindowBus& bus, TContext& context) = 0;
    virtual void Unsubscribe(WindowBus& bus, TContext& context) = 0;
};

template <class TContext>
class APanel : public IPanel<TContext>, public IWindowBusListener {
public:
    explicit APanel(std::shared_ptr<IViewLoader> loader) : _viewLoader(std::move(loader)) {}
    IViewLoader& ViewLoader() const override { return *_viewLoader; }

private:
    std::shared_ptr<IViewLoader> _viewLoader;
};

// One panel type of a bag and whether it takes the open argument.
struct PanelType {
    std::type_index Type;
    bool TakesArgument;

    template <class T>
    static PanelType Of() {
        return {std::type_index(typeid(T)), std::is_base_of_v<IPanelWithArgument<>, T>};
    }
};

template <class TContext>
class PanelsBag {
public:
    using Panel = IPanel<TContext>;

    PanelsBag(std::string name, std::vector<PanelType> panels) : _name(std::move(name)), _panels(std::move(panels)) {
        for (const PanelType& p : _panels)
            if (p.TakesArgument) {
                _hasArgumentRecivers = true;
                break;
            }
    }

    // A bag of one to ten panel types, in this order, on the Game canvas.
    template <class... Ts>
    static PanelsBag Create(std::string name) {
        static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 10, "a bag holds one to ten panel types");
        return PanelsBag(std::move(name), {PanelType::Of<Ts>()...});
    }

    const std::string& Name() const { return _name; }
    ECanvas Canvas() const { return _canvas; }
    bool HasArgumentRecivers() const { return _hasArgumentRecivers; }
    const std::vector<PanelType>& Panels() const { return _panels; }
    std::vector<std::shared_ptr<Panel>>& Instances() { return _instances; }
    const std::vector<std::shared_ptr<Panel>>& Instances() const { return _instances; }

    void InjectTransform(Platform::Transform& root) { _transform = Platform::Weak<Platform::Transform>::From(&root); }
    // The window's root under its canvas; nullptr before InjectTransform or once destroyed.
    Platform::Transform* Root() const { return _transform.Get(); }

    // The instance of exactly type T (the first one); ArgumentOutOfRangeException when T is not in the bag.
    template <class T>
    std::shared_ptr<T> Get() const {
        for (std::size_t i = 0; i < _panels.size() && i < _instances.size(); ++i)
            if (_panels[i].Type == std::type_index(typeid(T))) return std::dynamic_pointer_cast<T>(_instances[i]);
        throw Extensions::ArgumentOutOfRangeException("index", "-1");
    }

    // Starts loading every panel view not loaded yet and appends the loads to `tasks`.
    void GetViewTask(std::vector<Platform::Task<>>& tasks) {
        for (auto& panel : _instances) {
            IViewLoader& loader = panel->ViewLoader();
            switch (loader.State()) {
                case ELoaderState::Complete:
                    break;
                case ELoaderState::Loading:
                    Platform::Log::Error("It's is not possible in normal circumstances... I think.");
                    break;
                case ELoaderState::Undefined:
                    tasks.push_back(loader.Load(_transform.Require()));
                    tasks.back().Start();
                    break;
                default:
                    throw Extensions::ArgumentOutOfRangeException(
                        "State", std::to_string(static_cast<std::int32_t>(loader.State())));
            }
        }
    }

    // Stacks the views in bag order: the last panel's view ends drawn on top.
    void Rearrange() {
        for (int index = static_cast<int>(_instances.size()) - 1; index >= 0; --index)
            _instances[static_cast<std::size_t>(index)]->ViewLoader().Rearrange(index);
    }
    // Shows the root and draws it above the other windows of its canvas.
    void Activate() {
        Platform::Transform& root = _transform.Require();
        root.GetGameObject().SetActive(true);
        root.SetAsLastSibling();
    }
    void Deactivate() { _transform.Require().GetGameObject().SetActive(false); }

private:
    std::string _name;
    ECanvas _canvas = ECanvas::Game;
    bool _hasArgumentRecivers = false;
    Platform::Weak<Platform::Transform> _transform;
    std::vector<PanelType> _panels;
    std::vector<std::shared_ptr<Panel>> _instances;
};

template <class TContext>
class AWindow : public IWindowBusListener {
public:
    using Bag = PanelsBag<TContext>;

    explicit AWindow(Bag panels) : _panels(std::move(panels)) {}

    // True while the stack's per-frame loop for this window runs.
    bool IsUpdate = false;

    Bag& Panels() { return _panels; }
    const Bag& Panels() const { return _panels; }
    // The bus the factory gave; throws std::logic_error before.
    WindowBus& Bus() const {
        if (!_bus) throw std::logic_error("The window has no bus yet.");
        return *_bus;
    }
    bool HasBus() const { return _bus != nullptr; }

    virtual void SetState(EWindowState state) = 0;

    // Keeps the bus (sharing it when it is shared) and hands it to every panel that listens for it, in
    // bag order.
    void InjectBus(WindowBus& bus) override {
        _bus = &bus;
        _sharedBus = bus.weak_from_this().lock();
        for (auto& panel : _panels.Instances())
            if (auto* listener = dynamic_cast<IWindowBusListener*>(panel.get())) listener->InjectBus(bus);
    }
    void Subscribe(TContext& context) {
        for (auto& panel : _panels.Instances()) panel->Subscribe(Bus(), context);
    }
    // In bag order as well, not reversed.
    void Unsubscribe(TContext& context) {
        for (auto& panel : _panels.Instances()) panel->Unsubscribe(Bus(), context);
    }

private:
    Bag _panels;
    WindowBus* _bus = nullptr;
    std::shared_ptr<WindowBus> _sharedBus;
};

}  // namespace Tolvar::Quendle
