/*
 * Makes scene objects whose component forwards the GUI and gizmo passes to callbacks, either of
 * which may be empty.
 */
#include "debug/cheats/MonoGizmo.hpp"

namespace Tolvar::Cheats {

namespace {
MonoGizmo& Make() { return Platform::GameObject::Create("MonoGizmo").AddComponent<MonoGizmo>(); }
}  // namespace

MonoGizmo& MonoGizmo::CreateGuiDrawer(Callback gui) {
    MonoGizmo& made = Make();
    made.DrawGui(std::move(gui));
    return made;
}

MonoGizmo& MonoGizmo::CreateGizmoDrawer(Callback gizmo) {
    MonoGizmo& made = Make();
    made.DrawGizmo(std::move(gizmo));
    return made;
}

MonoGizmo& MonoGizmo::CreateGuiAndGizmoDrawer(Callback gui, Callback gizmo) {
    MonoGizmo& made = Make();
    made.DrawGui(std::move(gui));
    made.DrawGizmo(std::move(gizmo));
    return made;
}

// Emptying the callbacks releases whatever they captured; the component stays, and its passes then
// do nothing. Calling it again is harmless.
void MonoGizmo::Dispose() {
    _gizmoCallback = nullptr;
    _guiCallback = nullptr;
}

// Replaces the name that Make gave the object.
void MonoGizmo::Awake() { GetGameObject().SetName("MonoGizmoInstance"); }

void MonoGizmo::OnGui() {
    if (_guiCallback) _guiCallback();
}

void MonoGizmo::OnDrawGizmos() {
    if (_gizmoCallback) _gizmoCallback();
}

}  // namespace Tolvar::Cheats
