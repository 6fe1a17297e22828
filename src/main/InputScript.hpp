#pragma once
// Recorded input for headless runs (docs/formats/input-script.md): per frame or frame range, the
// joystick, taps at screen points, the back key and window events. Parsing checks every line and fails with
// InputScriptError "<file>:<line>: <what>"; playing applies one frame's commands in the loop's Input
// phase, so the game reads them in that same frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/input/UiInputSystem.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/core/Vector2.hpp"

namespace Platform {
class PlayerLoop;
}

namespace Tolvar::Composition {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InputCommand { Joystick, Tap, FocusOn, FocusOff, PauseOn, PauseOff, Back, Quit };

struct InputStep {
    int First = 1;  // frames counted from 1
    int Last = 1;
    InputCommand Command = InputCommand::Quit;
    Platform::Vector2 Point;  // joystick axes or the tap's screen point
};

struct InputScript {
    std::vector<InputStep> Steps;

    static InputScript Parse(const std::string& text, const std::string& name);
    static InputScript Load(const std::string& path);
    // The short script of runs without one: walk a circle, tap the screen's centre.
    static InputScript BuiltIn();
};

// The HUD's controls as the script drives them: the "Hud.Controls.MoveJoystick" widget and an active HUD.
class ScriptedControls : public Ecs::Input::IJoystickWidgets {
public:
    const Ecs::Input::Joystick* FindJoystick(const Identifier::Path& path) override;
    bool IsButtonHeld(const Identifier::Path&) override { return false; }
    Ecs::Input::EWindowState WindowState(const Identifier::Path&) override { return Ecs::Input::EWindowState::Active; }

    // Never touched: its release is later than its press, so it reads as released.
    Ecs::Input::Joystick Stick{{0, 0}, 0, -1, 0};

private:
    std::optional<Identifier::Path> _move;
};

class InputPlayer {
public:
    InputPlayer(InputScript script, std::shared_ptr<ScriptedControls> controls, Platform::PlayerLoop& loop);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    // The frame about to run (1 for the first).
    int Frame() const { return _frame; }
    // A live stick (the keyboard's) read in frames where the script does not hold the stick; a zero
    // vector means released.
    void SetLiveStick(std::function<Platform::Vector2()> stick) { _live = std::move(stick); }

private:
    void Apply();

    InputScript _script;
    std::shared_ptr<ScriptedControls> _controls;
    Platform::PlayerLoop& _loop;
    Platform::Subscription _callback;
    std::function<Platform::Vector2()> _live;
    int _frame = 0;
    bool _held = false;
};

}  // namespace Tolvar::Composition
