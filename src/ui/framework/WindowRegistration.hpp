// Composition of the window framework: the stack's services, panels with their view loaders, windows
// by name, and the start window.
//
//   InstallWindowStack<C, A>(builder, context)   window roots (needs an ICanvasProvider registered),
//                                                 window events, factory, the empty view-model step
//                                                 (a later registration replaces it) and the stack
//   RegisterPanel<C, P>(builder, address)        P's view loader and P, both made anew per resolution
//   RegisterPanel<C, P, M>(builder, address)     the same, then the model M, single
//   RegisterWindow<C, W>(builder, name)          W single; a non-empty name goes into WindowTypes
//   RegisterStartWindow<C, A, W>(builder, name)  RegisterWindow, then the entry point that opens W
//
// Panels are made by the factory given to RegisterPanel from their fresh loader and the resolver;
// models and windows by theirs (a window's default is its parameterless constructor). The scope must
// also hold the AssetSystem the views load through and an ICanvasProvider. A splash scope, say:
//
//   builder.RegisterInstance<Platform::Assets::AssetSystem>(assets);
//   builder.RegisterInstance<ICanvasProvider>(canvases);
//   InstallWindowStack<World*, Entity>(builder, [&](Resolver&) { return &world; });
//   RegisterPanel<World*, SplashPanel>(builder, "SplashScreen",
//       [](auto loader, Resolver& r) { return std::make_shared<SplashPanel>(loader, r.Resolve<Loading>()); });
//   RegisterStartWindow<World*, Entity, SplashWindow>(builder, "Splash");
//   auto scope = builder.Build(parent);   // opens SplashWindow once its view has loaded
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/assets/AssetSystem.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/StartWindow.hpp"
#include "ui/framework/ViewLoader.hpp"
#include "ui/framework/WindowTransformProvider.hpp"
#include "ui/framework/WindowsController.hpp"

namespace Tolvar::Quendle {

// Window names to window types, process-wide and only added to: the window opener and the prewarm step
// find windows by name here and report a missing name themselves.
class WindowTypes {
public:
    static void Set(const std::string& name, std::type_index type);
    // Empty when the name is unknown.
    static std::optional<std::type_index> Find(const std::string& name);
    static const std::map<std::string, std::type_index>& All();
};

// The window stack of a scope over context C with open arguments A, resolved from the scope.
template <class C, class A>
void InstallWindowStack(Platform::Di::ContainerBuilder& builder, std::function<C(Platform::Di::Resolver&)> context) {
    using namespace Platform::Di;
    builder
        .Register<WindowTransformProvider>(
            [](Resolver& r) { return std::make_shared<WindowTransformProvider>(r.Resolve<ICanvasProvider>()); })
        .template As<IWindowTransformProvider>();
    builder.Register<WindowsEvents<C>>().AsSelf();
    builder
        .Register<WindowFactory<C>>([](Resolver& r) {
            return std::make_shared<WindowFactory<C>>(r.Owner(), r.Resolve<IWindowTransformProvider>());
        })
        .template As<IWindowFactory<C>>();
    builder.Register<WindowViewModelFactory<C>>().template As<IWindowViewModelFactory<C>>();
    builder
        .Register<WindowsController<C, A>>([context = std::move(context)](Resolver& r) {
            return std::make_shared<WindowsController<C, A>>(context(r), r.Resolve<IWindowFactory<C>>(),
                                                             r.Resolve<WindowsEvents<C>>(),
                                                             r.Resolve<IWindowViewModelFactory<C>>());
        })
        .AsSelf();
}

// `make` builds the panel from its fresh loader and the resolver (for the panel's other dependencies).
template <class C, class P>
void RegisterPanel(Platform::Di::ContainerBuilder& builder, std::string address,
                   std::function<std::shared_ptr<P>(std::shared_ptr<ViewLoader<P>>, Platform::Di::Resolver&)> make,
                   ECanvas /*canvas*/ = ECanvas::Game) {
    using namespace Platform::Di;
    builder
        .Register<ViewLoader<P>>(
            [address = std::move(address)](Resolver& r) {
                return std::make_shared<ViewLoader<P>>(*r.Resolve<Platform::Assets::AssetSystem>(), address);
            },
            Lifetime::Transient)
        .AsSelf();
    builder
        .Register<P>([make = std::move(make)](Resolver& r) { return make(r.Resolve<ViewLoader<P>>(), r); },
                     Lifetime::Transient)
        .template AsSelfAnd<IPanel<C>>();
}

template <class C, class P, class M>
void RegisterPanel(Platform::Di::ContainerBuilder& builder, std::string address,
                   std::function<std::shared_ptr<P>(std::shared_ptr<ViewLoader<P>>, Platform::Di::Resolver&)> make,
                   std::function<std::shared_ptr<M>(Platform::Di::Resolver&)> model, ECanvas canvas = ECanvas::Game) {
    RegisterPanel<C, P>(builder, std::move(address), std::move(make), canvas);
    builder.Register<M>(std::move(model)).AsSelf();
}

template <class C, class W>
void RegisterWindow(
    Platform::Di::ContainerBuilder& builder, const std::string& name,
    std::function<std::shared_ptr<W>(Platform::Di::Resolver&)> make = [](Platform::Di::Resolver&) {
        return std::make_shared<W>();
    }) {
    builder.Register<W>(std::move(make)).template AsSelfAnd<AWindow<C>>();
    if (!name.empty()) WindowTypes::Set(name, std::type_index(typeid(W)));
}

template <class C, class A, class W>
void RegisterStartWindow(
    Platform::Di::ContainerBuilder& builder, const std::string& name,
    std::function<std::shared_ptr<W>(Platform::Di::Resolver&)> make = [](Platform::Di::Resolver&) {
        return std::make_shared<W>();
    }) {
    RegisterWindow<C, W>(builder, name, std::move(make));
    builder.RegisterEntryPoint<Ecs::Quendle::StartWindow<W, C, A>>([](Platform::Di::Resolver& r) {
        return std::make_shared<Ecs::Quendle::StartWindow<W, C, A>>(r.Resolve<WindowsController<C, A>>());
    });
}

}  // namespace Tolvar::Quendle
