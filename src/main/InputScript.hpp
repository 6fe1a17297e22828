#pragma once
// Recorded input for runs of `village` (docs/formats/input-script.md): per frame or frame range, the
// joystick, taps and pointer drags at screen points, keys, mouse buttons and the wheel, the back key,
// window events and screenshots. Parsing checks every line and fails with InputScriptError
// "<file>:<line>: <what>"; playing applies one frame's commands in the loop's Input phase, so the game
// reads them in that same frame. The joystick steps, like the keyboard, hold the HUD's joystick widget
// ("Hud.Controls.MoveJoystick"); pointer steps reach the interface as a mouse would, so a drag on the
// joystick moves it as a finger does. The pointer, keys, buttons and wheel also go into the platform's
// input state, which the developer scenes' tools read.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/identifier/Path.hpp"
#include "platform/core/Input.hpp"
#include "platform/core/Subscription.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Platform {
class PlayerLoop;
}
namespace Ecs::Quendle {
class QuendleJoystickWidgets;
}

namespace Tolvar::Composition {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InputCommand {
    Joystick,
    Tap,
    PointerDown,
    PointerMove,
    PointerUp,
    FocusOn,
    FocusOff,
    PauseOn,
    PauseOff,
    Back,
    Screenshot,
    Quit,
    Key,
    Mouse,
    Wheel
};

struct InputStep {
    int First = 1;  // frames counted from 1
    int Last = 1;
    InputCommand Command = InputCommand::Quit;
    Platform::Vector2 Point;  // joystick axes, the tap's or pointer's screen point, or the wheel's notches in y
    std::string Name;         // a screenshot's file name, without ".png"
    Platform::KeyCode Key = Platform::KeyCode::None;
    Platform::MouseButton Button = Platform::MouseButton::Left;
    bool Down = false;   // key and mouse steps: pressed (true) or released
    bool Press = false;  // a key step without down/up: down in its frame, up in the next
};

struct InputScript {
    std::vector<InputStep> Steps;

    static InputScript Parse(const std::string& text, const std::string& name);
    static InputScript Load(const std::string& path);
    // The short script of runs without one: walk a circle, tap the screen's centre.
    static InputScript BuiltIn();
};

class InputPlayer {
public:
    // `joysticks`: the widgets the joystick steps and the live stick hold.
    InputPlayer(InputScript script, std::shared_ptr<Ecs::Quendle::QuendleJoystickWidgets> joysticks,
                Platform::PlayerLoop& loop);
    ~InputPlayer();
    InputPlayer(const InputPlayer&) = delete;
    InputPlayer& operator=(const InputPlayer&) = delete;

    // The frame about to run (1 for the first).
    int Frame() const { return _frame; }
    // A live stick (the keyboard's) read in frames where the script does not hold the stick; a zero
    // vector means released.
    void SetLiveStick(std::function<Platform::Vector2()> stick) { _live = std::move(stick); }
    // Where screenshot steps go: called with the step's name; without one they are skipped.
    void SetScreenshots(std::function<void(const std::string& name)> take) { _screenshot = std::move(take); }

private:
    void Apply();
    void HoldStick(Platform::Vector2 axes);

    InputScript _script;
    std::shared_ptr<Ecs::Quendle::QuendleJoystickWidgets> _joysticks;
    Platform::PlayerLoop& _loop;
    Platform::Subscription _callback;
    std::function<Platform::Vector2()> _live;
    std::function<void(const std::string&)> _screenshot;
    // The recorded pointer: the mouse's id, on its own event system.
    Platform::Ui::EventSystem _pointer;
    std::optional<Identifier::Path> _move;
    // Keys a press step put down, to come up in the next frame.
    std::vector<Platform::KeyCode> _pressed;
    bool _held = false;
    int _frame = 0;
};

}  // namespace Tolvar::Composition
