/*
 * Polls the HUD widgets and overwrites the press, release and axis components of the joystick
 * entities with what it finds. Execute has two phases: it waits for the widget and creates the
 * entity, and on later frames it copies values and lets the keyboard pass override them. A
 * timestamp of -1 marks a press or release that does not apply. SyncButtons stands apart from
 * Execute and keeps its press state in the components themselves.
 */
#include "app/input/UiInputSystem.hpp"

#include <stdexcept>

#include "app/input/InputExtensions.hpp"

namespace Ecs::Input {

using Tolvar::Identifier::Path;

UiInputSystem::UiInputSystem(std::shared_ptr<IJoystickWidgets> widgets, InputContext& input,
                             std::shared_ptr<Tolvar::ITime> time, const Platform::InputState* keyboard)
    : _widgets(std::move(widgets)),
      _input(input.World),
      _time(std::move(time)),
      _keyboard(keyboard),
      _moveJoystickPath(Path::Create("Hud", "Controls", "MoveJoystick")),
      _hud(Path::Create("Hud")) {
    _joysticks.WithAll<JoystickConnection, AxisVector, Pressed, Released>();
    _buttons.WithAll<JoystickConnection, Axis, Pressed, Released>();
    _connected.WithAll<JoystickConnection>();
}

void UiInputSystem::Execute(World&) {
    if (!_isInitialized) {
        if (_widgets->FindJoystick(_moveJoystickPath) == nullptr) return;
        // Set before the two calls below, so a failure in either cannot lead to a second joystick
        // on the next frame.
        _isInitialized = true;
        InputArchetypes::CreateJoystick(_input, "Move", _moveJoystickPath, true, 0.0f);
        _widgets->WindowState(_hud);  // the HUD window must exist from now on
        return;
    }
    const bool isHudActive = _widgets->WindowState(_hud) == EWindowState::Active;
    _input.ForEach<JoystickConnection, AxisVector, Pressed, Released>(
        _joysticks,
        [&](JoystickConnection& c, AxisVector& a, Pressed& p, Released& r) { SyncJoystick(isHudActive, c, a, p, r); });
    if (_keyboard) DebugControls(_input, isHudActive);
}

void UiInputSystem::DebugControls(World& input, bool isHudActive) {
    if (!isHudActive || _keyboard == nullptr) return;
    Entity first[1];
    if (input.GetEntities(_connected, std::span<Entity>(first, 1)) == 0) return;
    using Platform::KeyCode;
    const float x = _keyboard->GetKey(KeyCode::D) ? 1.0f : _keyboard->GetKey(KeyCode::A) ? -1.0f : 0.0f;
    const float y = _keyboard->GetKey(KeyCode::S) ? -1.0f : _keyboard->GetKey(KeyCode::W) ? 1.0f : 0.0f;
    if (x * x + y * y <= 0.0f) return;
    // The query asks for the connection alone, so the entity found may lack either component.
    if (input.Has<Pressed>(first[0])) input.Get<Pressed>(first[0]).Timestamp = _time->RealtimeSinceStartup();
    if (input.Has<AxisVector>(first[0])) input.Get<AxisVector>(first[0]) = AxisVector{{x, y}, 10.0f};
}

void UiInputSystem::SyncJoystick(bool isHudActive, JoystickConnection& connection, AxisVector& axis, Pressed& pressed,
                                 Released& released) {
    const Joystick* widget = _widgets->FindJoystick(connection.Path);
    // Absence is tolerated only before initialisation; a widget that disappears later raises out
    // of Execute.
    if (widget == nullptr)
        throw std::runtime_error("Found none (0) Entities with '" + connection.Path.ToString() + "'!");
    // Both are cleared so that one branch fills one side. With the HUD active, press 5.0 and
    // release 4.2 give 5.0 and -1; once the release is 5.3 they give -1 and 5.3.
    pressed.Timestamp = -1;
    released.Timestamp = -1;
    if (widget->Released > widget->Pressed) {
        released.Timestamp = widget->Released;
    } else if (isHudActive) {
        pressed.Timestamp = widget->Pressed;
        axis = AxisVector{widget->Value, widget->Distance};
    } else {
        released.Timestamp = widget->Released;
    }
}

void UiInputSystem::SyncButtons() {
    _input.ForEach<JoystickConnection, Axis, Pressed, Released>(
        _buttons, [&](JoystickConnection& c, Axis& axis, Pressed& pressed, Released& released) {
            const float now = _time->RealtimeSinceStartup();
            if (_widgets->IsButtonHeld(c.Path)) {
                axis.Value = 1;
                pressed.Timestamp = now;
                released.Timestamp = -1;
            } else if (pressed.Timestamp > 0 && now - pressed.Timestamp > _time->Delta()) {
                // A held button renews its press time on each call, so this measures the time
                // since it was last seen held. With a delta of 0.02 and a last held time of 3.00,
                // a call at 3.05 releases it. The -1 then fails the "> 0" test, so the release is
                // stamped once.
                pressed.Timestamp = -1;
                axis.Value = 0;
                released.Timestamp = now;
            }
        });
}

}  // namespace Ecs::Input
