#pragma once
// Prewarming's window side over the window framework: names resolve through its window-name table
// and views load through the window stack of context C and open argument A. The game scope calls
// RegisterWindowPreloader<C, A> once its window stack is installed.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "game/world/Prewarm.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/WindowRegistration.hpp"
#include "ui/framework/WindowsController.hpp"

namespace Ecs::Game {

template <class C, class A>
class WindowStackPreloader final : public IWindowPreloader {
public:
    explicit WindowStackPreloader(std::shared_ptr<Tolvar::Quendle::WindowsController<C, A>> windows)
        : _windows(std::move(windows)) {}
    std::optional<std::type_index> FindWindowType(const std::string& name) const override {
        return Tolvar::Quendle::WindowTypes::Find(name);
    }
    Platform::Task<> Preload(std::type_index windowType) override { return _windows->Preload(windowType); }

private:
    std::shared_ptr<Tolvar::Quendle::WindowsController<C, A>> _windows;
};

template <class C, class A>
void RegisterWindowPreloader(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<WindowStackPreloader<C, A>>([](Platform::Di::Resolver& r) {
            return std::make_shared<WindowStackPreloader<C, A>>(r.Resolve<Tolvar::Quendle::WindowsController<C, A>>());
        })
        .template As<IWindowPreloader>();
}

}  // namespace Ecs::Game
