// The entry point that opens the first window of a scope, which thereby becomes the root of the window
// stack. The container initializes it once, when the scope has been built; the open runs on by itself
// and a failure is logged as an unobserved task error without affecting the scope.
#pragma once

#include <memory>

#include "app/game/GameContext.hpp"
#include "platform/di/EntryPoints.hpp"
#include "ui/framework/WindowsController.hpp"

namespace Ecs::Quendle {

template <class T, class TContext, class TArgument>
class StartWindow final : public Platform::Di::IInitializable {
public:
    using Windows = Tolvar::Quendle::WindowsController<TContext, TArgument>;

    explicit StartWindow(std::shared_ptr<Windows> windows) : _windows(std::move(windows)) {}

    void Initialize() override {
        Ecs::Game::GameScope::Run(_windows->template Open<T>(Tolvar::Quendle::EWindowOpenMethod::Default, TArgument{}));
    }

private:
    std::shared_ptr<Windows> _windows;
};

}  // namespace Ecs::Quendle
