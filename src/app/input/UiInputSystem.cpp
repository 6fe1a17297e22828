#include "app/input/UiInputSystem.hpp"

#include <stdexcept>

#include "app/input/InputExtensions.hpp"

namespace Ecs::Input {

using Tolvar::Identifier::Path;

UiInputSystem::UiInputSystem(std::shared_ptr<IJoystickWidgets> widgets, InputContext& input,
                             std::shared_ptr<Tolvar::ITime> time)
    : _widgets(std::move(widgets)),
      _input(input.World),
      _time(std::move(time)),
      _moveJoystickPath(Path::Create("Hud", "Controls", "MoveJoystick")),
      _hud(Path::Create("Hud")) {
    _joysticks.WithAll<JoystickConnection, AxisVector, Pressed, Released>();
    _buttons.WithAll<JoystickConnection, Axis, Pressed, Released>();
}

void UiInputSystem::Execute(World&) {
    if (!_isInitialized) {
        if (_widgets->FindJoystick(_moveJoystickPath) == nullptr) return;
        _isInitialized = true;
        InputArchetypes::CreateJoystick(_input, "Move", _moveJoystickPath, true, 0.0f);
        _widgets->WindowState(_hud);  // the HUD window must exist from now on
        return;
    }
    const bool isHudActive = _widgets->WindowState(_hud) == EWindowState::Active;
    _input.ForEach<JoystickConnection, AxisVector, Pressed, Released>(
        _joysticks,
        [&](JoystickConnection& c, AxisVector& a, Pressed& p, Released& r) { SyncJoystick(isHudActive, c, a, p, r); });
}

void UiInputSystem::SyncJoystick(bool isHudActive, JoystickConnection& connection, AxisVector& axis, Pressed& pressed,
                                 Released& released) {
    const Joystick* widget = _widgets->FindJoystick(connection.Path);
    if (widget == nullptr)
        throw std::runtime_error("Found none (0) Entities with '" + connection.Path.ToString() + "'!");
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
                pressed.Timestamp = -1;
                axis.Value = 0;
                released.Timestamp = now;
            }
        });
}

}  // namespace Ecs::Input
