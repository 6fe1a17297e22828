/*
 * Turns the text of an input script into steps and plays them frame by frame. Parse takes each
 * line in order: frames, command, arguments, then a check that nothing is left over; the first bad
 * line throws, so a script it returns holds accepted steps only. Load checks the file before it
 * calls Parse, and BuiltIn passes it a fixed text. InputPlayer hooks Apply into the loop's Input
 * phase, where each call counts one frame, lets go of the keys pressed in the last one, runs the
 * steps that are due and finally sets the joystick.
 */
#include "main/InputScript.hpp"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/ui/EventSystem.hpp"
#include "ui/framework/widgets/TouchJoystick.hpp"

namespace Tolvar::Composition {

namespace {
constexpr int MaxFrame = 100000000;
// 1048576 bytes, the limit Load gives to the file read.
constexpr std::size_t MaxScriptBytes = 1 << 20;

// The script's own words show as they are, but for bytes a terminal would act on: the line stays whole.
[[noreturn]] void Fail(const std::string& name, int line, const std::string& what) {
    throw InputScriptError(Platform::Printable(name + ":" + std::to_string(line) + ": " + what));
}

int ParseFrame(const std::string& text, const std::string& name, int line) {
    // Digits only, so a sign or a space is refused, and at most nine of them, so stoi cannot
    // overflow a 32-bit int: 999999999 gets through here and is refused by the range test below.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        Fail(name, line, "frame \"" + text + "\" is not a whole number from 1 to " + std::to_string(MaxFrame));
    const int value = std::stoi(text);
    if (value < 1 || value > MaxFrame)
        Fail(name, line, "frame \"" + text + "\" is not a whole number from 1 to " + std::to_string(MaxFrame));
    return value;
}

bool ParseUpDown(std::istringstream& in, const std::string& name, int line, const std::string& command) {
    std::string state;
    if (!(in >> state) || (state != "down" && state != "up"))
        Fail(name, line, "\"" + command + "\" takes \"down\" or \"up\"");
    return state == "down";
}

float ParseNumber(std::istringstream& in, const std::string& name, int line, float low, float high) {
    std::string word;
    if (!(in >> word)) Fail(name, line, "a number is missing");
    std::size_t used = 0;
    float value = 0;
    try {
        value = std::stof(word, &used);
    } catch (const std::exception&) {
        // stof throws on a word that is no number or is out of float's range. The word is never
        // empty here, so a count of 0 makes the test below fail.
        used = 0;
    }
    // The whole word has to be used up: "1.5x" stops after 3 of its 4 characters and is refused.
    // The finite test is needed for "nan", for which both range comparisons are false.
    if (used != word.size() || !std::isfinite(value) || value < low || value > high)
        Fail(name, line,
             "\"" + word + "\" is not a number from " + std::to_string(static_cast<int>(low)) + " to " +
                 std::to_string(static_cast<int>(high)));
    return value;
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& name) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int line = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so the number in a message is the
        // line's place in the file.
        ++line;
        // A '#' starts a comment wherever it stands, even inside a word.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream in(raw);
        std::string frames;
        if (!(in >> frames)) continue;
        InputStep step;
        const auto dash = frames.find('-');
        // "40-100" splits at index 2 into 40 and 100. Without a dash the cut takes the whole word,
        // and Last becomes First. "-5" leaves an empty first part and "5-10-20" a second part
        // "10-20"; ParseFrame refuses both.
        step.First = ParseFrame(frames.substr(0, dash), name, line);
        step.Last = dash == std::string::npos ? step.First : ParseFrame(frames.substr(dash + 1), name, line);
        if (step.Last < step.First) Fail(name, line, "the range \"" + frames + "\" ends before it starts");
        std::string command;
        if (!(in >> command)) Fail(name, line, "a command is missing after the frames");
        if (command == "joystick") {
            step.Command = InputCommand::Joystick;
            step.Point.x = ParseNumber(in, name, line, -1, 1);
            step.Point.y = ParseNumber(in, name, line, -1, 1);
        } else if (command == "tap" || command == "down" || command == "move" || command == "up") {
            step.Command = command == "tap"    ? InputCommand::Tap
                           : command == "down" ? InputCommand::PointerDown
                           : command == "move" ? InputCommand::PointerMove
                                               : InputCommand::PointerUp;
            step.Point.x = ParseNumber(in, name, line, 0, 100000);
            step.Point.y = ParseNumber(in, name, line, 0, 100000);
        } else if (command == "screenshot") {
            // A successful read gives at least one character, so front() has something to look at.
            // Refusing a leading dot also rules out "..".
            step.Command = InputCommand::Screenshot;
            // A plain file name: the step cannot write outside the run's screenshot folder.
            if (!(in >> step.Name) || step.Name.size() > 64 || step.Name.front() == '.' ||
                step.Name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-") !=
                    std::string::npos)
                Fail(name, line, "\"screenshot\" takes a name of 1 to 64 letters, digits, '.', '_' or '-'");
        } else if (command == "focus" || command == "pause") {
            std::string state;
            if (!(in >> state) || (state != "on" && state != "off"))
                Fail(name, line, "\"" + command + "\" takes \"on\" or \"off\"");
            const bool on = state == "on";
            step.Command = command == "focus" ? (on ? InputCommand::FocusOn : InputCommand::FocusOff)
                                              : (on ? InputCommand::PauseOn : InputCommand::PauseOff);
        } else if (command == "back") {
            step.Command = InputCommand::Back;
        } else if (command == "quit") {
            step.Command = InputCommand::Quit;
        } else if (command == "key") {
            step.Command = InputCommand::Key;
            std::string key;
            if (!(in >> key)) Fail(name, line, "\"key\" needs a key name");
            const auto code = Platform::InputState::KeyFromName(key);
            if (!code) Fail(name, line, "unknown key \"" + key + "\"");
            step.Key = *code;
            std::string state;
            // The state is optional, so a failed read is not an error here as it is for a mouse
            // step.
            if (in >> state) {
                if (state != "down" && state != "up") Fail(name, line, "\"key\" takes \"down\" or \"up\" or nothing");
                step.Down = state == "down";
            } else {
                // A bare key is a press: down in its frame, up in the next.
                step.Down = true;
                step.Press = true;
            }
        } else if (command == "mouse") {
            step.Command = InputCommand::Mouse;
            std::string button;
            if (!(in >> button)) Fail(name, line, "\"mouse\" needs a button: left, right or middle");
            const auto code = Platform::InputState::ButtonFromName(button);
            if (!code) Fail(name, line, "unknown mouse button \"" + button + "\" (left, right or middle)");
            step.Button = *code;
            step.Down = ParseUpDown(in, name, line, command);
            step.Point.x = ParseNumber(in, name, line, 0, 100000);
            step.Point.y = ParseNumber(in, name, line, 0, 100000);
        } else if (command == "wheel") {
            step.Command = InputCommand::Wheel;
            // Only y is read; Apply scrolls by y alone and gives 0 for x.
            step.Point.y = ParseNumber(in, name, line, -100, 100);
        } else {
            Fail(name, line, "unknown command \"" + command + "\"");
        }
        std::string extra;
        if (in >> extra) Fail(name, line, "unexpected \"" + extra + "\" after the command");
        // Apply runs a step in each frame of its range, so a ranged tap or quit would be repeated.
        // The test compares numbers, not spelling: "5-5 tap 1 2" is accepted, "5-6 tap 1 2" is
        // not.
        if (step.Command != InputCommand::Joystick && step.First != step.Last)
            Fail(name, line, "only \"joystick\" takes a frame range");
        script.Steps.push_back(step);
    }
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    std::error_code ec;
    // With an error code given, a path that cannot be looked up does not throw; it shows as a
    // status the next two tests judge.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw InputScriptError(Platform::Printable(path) + ": no such file");
    // A device or a FIFO could be read for ever, and a folder not at all.
    if (!std::filesystem::is_regular_file(status))
        throw InputScriptError(Platform::Printable(path) + ": not a file (an input script is a text file of commands)");
    std::string text;
    try {
        text = Platform::Files::ReadWholeText(path, MaxScriptBytes);
    } catch (const std::exception& e) {
        // Read errors are thrown again as InputScriptError, so a caller has one type to catch for
        // a bad path, an unreadable file and a bad line.
        throw InputScriptError(Platform::Printable(path) + ": " + e.what());
    }
    return Parse(text, path);
}

InputScript InputScript::BuiltIn() {
    // The text passes the same checks as a file. No step covers frames 221 to 229 or those after
    // 230, so the stick is let go there or left to the live one.
    return Parse(
        "40-100 joystick 0 1\n"
        "101-160 joystick 1 0\n"
        "161-220 joystick 0 -1\n"
        "230 tap 960 540\n",
        "built-in script");
}

InputPlayer::InputPlayer(InputScript script, std::shared_ptr<Ecs::Quendle::QuendleJoystickWidgets> joysticks,
                         Platform::PlayerLoop& loop)
    : _script(std::move(script)), _joysticks(std::move(joysticks)), _loop(loop) {
    // The callback holds `this`, so the player must stay at one address while subscribed, and the
    // loop, kept by reference, must outlive it.
    _callback = _loop.Add(Platform::LoopPhase::Input, "InputPlayer", [this] { Apply(); });
}

InputPlayer::~InputPlayer() = default;

// Sends the axes to the HUD's joystick and remembers in _held whether a deflection got through.
// For (0, 1) and then (0, 0) twice, the first call holds the stick, the second sends zeros and
// clears _held, and the third returns at once. A stick this player does not hold is thus not reset
// in each frame, which would undo a pointer drag on it. When SetVirtualAxes returns false, _held
// keeps its value and a release is tried again in the next frame.
void InputPlayer::HoldStick(Platform::Vector2 axes) {
    const bool held = axes.x != 0.0f || axes.y != 0.0f;
    if (!held && !_held) return;
    // Made on first use: the path factory exists once the splash scope does.
    if (!_move) _move = Identifier::Path::Create("Hud", "Controls", "MoveJoystick");
    // Until the HUD's joystick exists there is nothing to hold.
    if (_joysticks && _joysticks->SetVirtualAxes(*_move, axes)) _held = held;
}

void InputPlayer::Apply() {
    // Counted first, so the first call plays frame 1, the lowest number a script can name.
    ++_frame;
    Platform::InputState& input = Platform::InputState::Current();
    // Releases come before this frame's steps: a key pressed in frame 10 comes up in frame 11, and
    // a step of frame 11 that presses it again still leaves it down.
    for (const Platform::KeyCode key : _pressed) input.SetKey(key, false);
    _pressed.clear();
    const InputStep* stick = nullptr;
    for (const InputStep& step : _script.Steps) {
        // The full list is gone through in each frame, so steps need not be sorted by frame. Those
        // due in the same frame run in the script's order, and where joystick ranges overlap the
        // later line wins.
        if (_frame < step.First || _frame > step.Last) continue;
        switch (step.Command) {
            case InputCommand::Joystick:
                stick = &step;
                break;
            case InputCommand::Tap:
                // A tap puts the pointer where it lands, as a mouse click does.
                input.SetMousePosition(step.Point);
                // The tap goes through an event system of its own, so a drag in progress on
                // _pointer is not disturbed. The left button's state in `input` is not touched
                // either.
                Platform::Ui::EventSystem().Tap(step.Point);
                break;
            case InputCommand::PointerDown:
                input.SetMousePosition(step.Point);
                input.SetMouseButton(Platform::MouseButton::Left, true);
                _pointer.PointerDown(step.Point);
                break;
            case InputCommand::PointerMove:
                // The mouse moves pressed or not: its step is the frame's movement ("Mouse X", "Mouse Y").
                input.SetMousePosition(step.Point);
                _pointer.PointerMove(step.Point);
                break;
            case InputCommand::PointerUp:
                input.SetMousePosition(step.Point);
                input.SetMouseButton(Platform::MouseButton::Left, false);
                _pointer.PointerUp(step.Point);
                break;
            case InputCommand::Key:
                input.SetKey(step.Key, step.Down);
                if (step.Press) _pressed.push_back(step.Key);
                break;
            case InputCommand::Mouse:
                input.SetMousePosition(step.Point);
                input.SetMouseButton(step.Button, step.Down);
                // The left button is the interface's pointer too, as a real mouse's is.
                if (step.Button == Platform::MouseButton::Left) {
                    if (step.Down)
                        _pointer.PointerDown(step.Point);
                    else
                        _pointer.PointerUp(step.Point);
                }
                break;
            case InputCommand::Wheel:
                input.AddScroll({0.0f, step.Point.y});
                break;
            case InputCommand::FocusOn:
                _loop.Raise(Platform::ApplicationEvent::FocusGained);
                break;
            case InputCommand::FocusOff:
                _loop.Raise(Platform::ApplicationEvent::FocusLost);
                break;
            case InputCommand::PauseOn:
                _loop.Raise(Platform::ApplicationEvent::Paused);
                break;
            case InputCommand::PauseOff:
                _loop.Raise(Platform::ApplicationEvent::Resumed);
                break;
            case InputCommand::Back:
                _loop.Raise(Platform::ApplicationEvent::Back);
                break;
            case InputCommand::Screenshot:
                if (_screenshot) _screenshot(step.Name);
                break;
            case InputCommand::Quit:
                // Only a request: the remaining steps of this frame and the joystick below are
                // still applied.
                _loop.RequestQuit();
                break;
        }
    }
    // A "joystick 0 0" step still counts as holding the stick, so the live one is not read in its
    // frames.
    Platform::Vector2 axes = stick ? stick->Point : Platform::Vector2();
    if (!stick && _live) axes = _live();
    // The stick's deflection is at most 1, as the keys give it.
    const float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    // Only longer vectors are cut: (1, 1) has length 1.41 and becomes about (0.71, 0.71), while
    // (0.3, 0.4) with length 0.5 stays as it is. The test also keeps a zero vector out of the
    // division.
    if (length > 1.0f) axes = axes / length;
    // Called in frames without a stick step too, since this is what releases the stick once a
    // range has ended.
    HoldStick(axes);
}

}  // namespace Tolvar::Composition
