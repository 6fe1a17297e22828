/*
 * Carries window requests and the back key to the windows controller. `Open` and `Back` pass
 * straight through, while a back event from the player loop goes to `PressBack`, which searches
 * the top window's panels for a button it can click and fires that button's own click event. The
 * window therefore closes through its own handlers and not through a forced `Back`.
 * `RegisterWindowOpener` puts such a stack, the input context and the window-name lookup together
 * into the entry point that serves the requests.
 */
#include "ui/framework/widgets/WindowOpener.hpp"

#include "platform/core/PlayerLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/WindowRegistration.hpp"

namespace Ecs::Quendle {

namespace {
// The first clickable button object of that name under `root` (depth first, active objects only).
Platform::Ui::Button* FindButton(Platform::GameObject& root, const std::string& name) {
    // An inactive object ends the search for its whole branch, since nothing below it can be
    // active either.
    if (!root.IsActiveInHierarchy()) return nullptr;
    // A matching name alone does not end the search: if the object has no button, or one that
    // cannot be clicked now, its children are still searched.
    if (root.GetName() == name)
        if (auto* button = root.GetComponent<Platform::Ui::Button>(); button && button->CanClick()) return button;
    Platform::Transform& transform = root.GetTransform();
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (auto* found = FindButton(transform.GetChild(i).GetGameObject(), name)) return found;
    return nullptr;
}

Platform::Ui::Button* FindButton(Tolvar::Quendle::AWindow<UiContext>& window, const std::string& name) {
    for (auto& panel : window.Panels().Instances())
        if (auto* view = dynamic_cast<Platform::Component*>(panel->ViewLoader().View()))
            if (auto* button = FindButton(view->GetGameObject(), name)) return button;
    return nullptr;
}
}  // namespace

ArchWindowStack::ArchWindowStack(std::shared_ptr<ArchWindowsController> windows, Platform::PlayerLoop* loop)
    : _windows(std::move(windows)) {
    // With neither a given nor a current loop, `_events` stays empty and the back key is not
    // heard; direct calls to `PressBack` still work.
    if (!loop) loop = Platform::PlayerLoop::Current();
    if (loop)
        _events = loop->Subscribe([this](Platform::ApplicationEvent e) {
            if (e == Platform::ApplicationEvent::Back) PressBack();
        });
}

Platform::Task<> ArchWindowStack::Open(std::type_index windowType, Entity argument) {
    return _windows->Open(windowType, argument, Tolvar::Quendle::EWindowOpenMethod::Default);
}

Platform::Task<> ArchWindowStack::Back() { return _windows->Back(); }

bool ArchWindowStack::PressBack() {
    const auto& stack = _windows->Stack();
    // The start window at the bottom has nowhere to go back to.
    if (stack.size() < 2 || _windows->IsOpenInProgress()) return false;
    Tolvar::Quendle::AWindow<UiContext>& top = *stack.back();
    // "Close" is looked for in all panels before "Back" is tried, so a "Close" in the last panel
    // wins over a "Back" in the first.
    for (const char* name : {"Close", "Back"})
        if (Platform::Ui::Button* button = FindButton(top, name)) {
            // The handlers may change the window stack, so neither `top` nor `button` is used
            // after this call.
            button->onClick.Invoke();
            return true;
        }
    return false;
}

void RegisterWindowOpener(Platform::Di::ContainerBuilder& builder) {
    using Platform::Di::Resolver;
    builder
        .RegisterEntryPoint<Ecs::Windows::OpenWindowSystem>([](Resolver& r) {
            return std::make_shared<Ecs::Windows::OpenWindowSystem>(
                *r.Resolve<Ecs::Input::InputContext>(),
                std::make_shared<ArchWindowStack>(r.Resolve<ArchWindowsController>()),
                [](const std::string& name) { return Tolvar::Quendle::WindowTypes::Find(name); });
        })
        .AsSelf();
}

}  // namespace Ecs::Quendle
