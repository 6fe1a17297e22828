// A scene component that hands the immediate-mode GUI pass and the gizmo pass to callbacks.
#pragma once

#include <functional>

#include "platform/scene/GameObject.hpp"

namespace Tolvar::Cheats {

class MonoGizmo : public Platform::Behaviour {
public:
    using Callback = std::function<void()>;
    std::string TypeName() const override { return "MonoGizmo"; }

    void DrawGizmo(Callback callback) { _gizmoCallback = std::move(callback); }
    void DrawGui(Callback callback) { _guiCallback = std::move(callback); }
    // Each makes a new object of the current scene holding the callbacks.
    static MonoGizmo& CreateGuiDrawer(Callback gui);
    static MonoGizmo& CreateGizmoDrawer(Callback gizmo);
    static MonoGizmo& CreateGuiAndGizmoDrawer(Callback gui, Callback gizmo);
    void Dispose();

    void Awake() override;
    void OnGui() override;
    void OnDrawGizmos() override;
    void OnDestroy() override { Dispose(); }

private:
    Callback _gizmoCallback;
    Callback _guiCallback;
};

}  // namespace Tolvar::Cheats
