// Making windows and announcing what the window stack does.
//
// `WindowFactory` resolves a window by type from the composition scope, gives it its own bus (which the
// factory owns and disposes with itself), tells its bag where its views go and resolves its panels, one
// per panel type, in bag order. `WindowsEvents` carries the stack-wide events: a change of the top
// window and the start and end of view loading. `IWindowViewModelFactory` is the step that runs once per
// window when its views have been loaded; `WindowViewModelFactory` is the empty default.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/extensions/ArrayExtensions.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/Panels.hpp"

namespace Tolvar::Quendle {

// The parent of a window's views, by the window's root name and canvas.
class IWindowTransformProvider {
public:
    virtual ~IWindowTransformProvider() = default;
    virtual Platform::Transform& Get(const std::string& window, ECanvas canvas) = 0;
};

template <class TContext>
class IWindowViewModelFactory {
public:
    virtual ~IWindowViewModelFactory() = default;
    virtual void Create(AWindow<TContext>& window, PanelsBag<TContext>& bag) = 0;
};

template <class TContext>
class WindowViewModelFactory final : public IWindowViewModelFactory<TContext> {
public:
    void Create(AWindow<TContext>&, PanelsBag<TContext>&) override {}
};

template <class TContext>
class WindowsEvents : public Platform::Di::IDisposable {
public:
    // After a window is shown by an open (that window), after Back (the window it closed) and after Root
    // (the root window).
    EventProperty<AWindow<TContext>*> OnWindowChanged;
    // When a window's view loads have started, and when all of them have finished.
    EventProperty<> OnShowProgressBar;
    EventProperty<> OnHideProgressBar;

    void Dispose() override {
        OnWindowChanged.Dispose();
        OnShowProgressBar.Dispose();
        OnHideProgressBar.Dispose();
    }
};

template <class TContext>
class IWindowFactory {
public:
    virtual ~IWindowFactory() = default;
    virtual std::shared_ptr<AWindow<TContext>> Create(std::type_index type) = 0;
    template <class T>
    std::shared_ptr<T> Create() {
        return std::dynamic_pointer_cast<T>(Create(std::type_index(typeid(T))));
    }
};

template <class TContext>
class WindowFactory final : public IWindowFactory<TContext>, public Platform::Di::IDisposable {
public:
    // `resolver` must outlive the factory (it is the scope that made it).
    WindowFactory(Platform::Di::Scope& resolver, std::shared_ptr<IWindowTransformProvider> transform)
        : _resolver(&resolver), _transform(std::move(transform)) {}

    // The window must be registered exposed as AWindow<TContext> (NullReferenceException otherwise); each
    // panel type exposed as IPanel<TContext> (InvalidCastException otherwise). Resolution errors of the
    // scope pass through; a bus made before a failing panel stays owned by the factory.
    std::shared_ptr<AWindow<TContext>> Create(std::type_index type) override {
        auto window = _resolver->template ResolveAs<AWindow<TContext>>(type);
        if (!window) throw Extensions::NullReferenceException("Object reference not set to an instance of an object.");
        _disposable.push_back(std::make_shared<WindowBus>());
        WindowBus& bus = *_disposable.back();
        PanelsBag<TContext>& bag = window->Panels();
        bag.InjectTransform(_transform->Get(bag.Name(), bag.Canvas()));
        std::vector<std::shared_ptr<IPanel<TContext>>> instances;
        instances.reserve(bag.Panels().size());
        for (const PanelType& panel : bag.Panels()) {
            auto made = _resolver->template ResolveAs<IPanel<TContext>>(panel.Type);
            if (!made)
                throw InvalidCastException("Unable to cast object of type '" + Platform::Di::DemangledName(panel.Type) +
                                           "' to type 'IPanel'.");
            instances.push_back(std::move(made));
        }
        bag.Instances() = std::move(instances);
        window->InjectBus(bus);
        return window;
    }

    // Disposes every bus it made, in creation order, then forgets them.
    void Dispose() override {
        for (auto& bus : _disposable) bus->Dispose();
        _disposable.clear();
    }

    const std::vector<std::shared_ptr<WindowBus>>& Buses() const { return _disposable; }

private:
    std::vector<std::shared_ptr<WindowBus>> _disposable;
    Platform::Di::Scope* _resolver;
    std::shared_ptr<IWindowTransformProvider> _transform;
};

}  // namespace Tolvar::Quendle
