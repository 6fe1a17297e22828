#pragma once
// Copies the HUD's on-screen joystick into the input world's "Move" entity, once per frame, before
// the player control reads it.
//
// The widget values come through IJoystickWidgets (the UI world's joystick widget by path and the
// HUD window's state). Until the widget at "Hud.Controls.MoveJoystick" exists nothing is made; in the
// first frame it exists the "Move" joystick is created (times -1, zero vectors) and the copying starts
// the frame after. A release counts only when strictly later than the press. While the HUD is not
// active a held stick reads as released; AxisVector keeps its last value whenever no press is copied.
//
// Given the keyboard (the desktop build), each frame ends with the debug controls: W A S D held push
// the first joystick of the input world after the widget's values were copied.

#include <memory>

#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "app/input/InputComponents.hpp"
#include "platform/core/Input.hpp"

namespace Ecs::Input {

// The joystick widget's values: Pressed and Released are engine real times since start-up.
struct Joystick {
    Platform::Vector2 Value;
    float Distance = 0;
    float Pressed = 0;
    float Released = 0;
};

enum class EWindowState : std::int32_t { Closed = 0, Active = 1, Background = 2 };

class IJoystickWidgets {
public:
    virtual ~IJoystickWidgets() = default;
    // The widget at `path`, or null while it does not exist.
    virtual const Joystick* FindJoystick(const Tolvar::Identifier::Path& path) = 0;
    // The boolean "held" value of the button widget at `path`; false when absent.
    virtual bool IsButtonHeld(const Tolvar::Identifier::Path& path) = 0;
    // The state of the window at `path` ("Hud"); fails when that window does not exist.
    virtual EWindowState WindowState(const Tolvar::Identifier::Path& path) = 0;
};

class UiInputSystem : public Ecs::Game::IGameExecuteFeature {
public:
    // Without a keyboard the debug controls never run.
    UiInputSystem(std::shared_ptr<IJoystickWidgets> widgets, InputContext& input, std::shared_ptr<Tolvar::ITime> time,
                  const Platform::InputState* keyboard = nullptr);

    void Execute(World& game) override;
    // Buttons mirror their widget's held flag (nothing in the game makes buttons).
    void SyncButtons();
    // While the HUD is active: x 1 with D held (else -1 with A), y -1 with S held (else 1 with W); any
    // push sets the first joystick's press time to now and its axis to ((x, y), 10).
    void DebugControls(World& input, bool isHudActive);
    bool IsInitialized() const { return _isInitialized; }

private:
    void SyncJoystick(bool isHudActive, JoystickConnection& connection, AxisVector& axis, Pressed& pressed,
                      Released& released);

    std::shared_ptr<IJoystickWidgets> _widgets;
    World& _input;
    std::shared_ptr<Tolvar::ITime> _time;
    const Platform::InputState* _keyboard;
    Tolvar::Identifier::Path _moveJoystickPath;
    Tolvar::Identifier::Path _hud;
    QueryDescription _joysticks;
    QueryDescription _buttons;
    QueryDescription _connected;
    bool _isInitialized = false;
};

}  // namespace Ecs::Input
