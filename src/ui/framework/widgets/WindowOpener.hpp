// The window-request loop of the game scope over the game's window stack, and the platform's back key.
//
// `ArchWindowStack` is the stack as the player's input reaches it: the loop opens windows on it (the
// request entity is the window's argument), and while it lives the back key (Escape in a window, `back`
// in an input script) asks the window on top of the start window to go back the way its own "Close"
// button does (else its "Back" button), so the window's model finishes its request as a tap would.
// A window that offers neither (the HUD itself, the fade, the camera) ignores the key.
//
// `RegisterWindowOpener` is the window-opener step of the user-interface installer: `OpenWindowSystem`
// as itself and its interfaces, over this stack and the process-wide window-name table.
#pragma once

#include <memory>

#include "app/windows/OpenWindowSystem.hpp"
#include "platform/core/Subscription.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Platform {
class PlayerLoop;
}
namespace Platform::Di {
class ContainerBuilder;
}

namespace Ecs::Quendle {

class ArchWindowStack final : public Ecs::Windows::IWindowStack {
public:
    // Hears the back key of `loop` (none: the current loop, if any).
    explicit ArchWindowStack(std::shared_ptr<ArchWindowsController> windows, Platform::PlayerLoop* loop = nullptr);

    Platform::Task<> Open(std::type_index windowType, Entity argument) override;
    Platform::Task<> Back() override;
    // The back key for the window on top; true when a button of that window took it.
    bool PressBack();

private:
    std::shared_ptr<ArchWindowsController> _windows;
    Platform::Subscription _events;
};

void RegisterWindowOpener(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Quendle
