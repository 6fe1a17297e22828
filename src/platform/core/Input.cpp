/*
 * Keeps the state of keys, mouse buttons, pointer and wheel for one frame at a time. Feeders call
 * BeginFrame first and then the setters, which record changes and add up movement; readers query
 * the result afterwards. Calling BeginFrame after feeding would drop that frame's presses and
 * motion. The name lookups at the end are separate and touch no state.
 */
#include "platform/core/Input.hpp"

namespace Platform {

InputState& InputState::Current() {
    static InputState state;
    return state;
}

// The pointer position is kept, so the first move of the new frame is measured from where the last
// one ended.
void InputState::BeginFrame() {
    for (State& s : _keys) s.down = s.up = false;
    for (State& s : _buttons) s.down = s.up = false;
    _motion = {};
    _scroll = {};
}

void InputState::Reset() {
    _keys = {};
    _buttons = {};
    _motion = {};
    _scroll = {};
    _locked = false;
    _position = {};
    // Makes the next SetMousePosition a fresh starting point, so the pointer's jump to it does not
    // count as motion.
    _positionKnown = false;
}

void InputState::Set(State& state, bool down) {
    // Only real changes raise a flag, so GetKeyDown is true for one frame however long the key is
    // held.
    if (down == state.held) return;  // key repeat, or a release of what was never pressed
    state.held = down;
    (down ? state.down : state.up) = true;
}

void InputState::SetKey(KeyCode key, bool down) {
    // Count is the size of the array, so using it as an index would write past the end.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    Set(_keys[static_cast<std::size_t>(key)], down);
}

void InputState::SetMouseButton(MouseButton button, bool down) {
    Set(_buttons[static_cast<std::size_t>(button)], down);
}

void InputState::SetMousePosition(Vector2 position) {
    // Steps add up within a frame: known at (10, 10), then moved to (13, 10) and (15, 10), the
    // motion is (5, 0).
    if (_positionKnown) _motion = _motion + (position - _position);
    _position = position;
    _positionKnown = true;
}

void InputState::AddMouseMotion(Vector2 pixels) { _motion = _motion + pixels; }

void InputState::AddScroll(Vector2 delta) { _scroll = _scroll + delta; }

float InputState::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return _motion.x * AxisPerPixel;
    if (name == "Mouse Y") return _motion.y * AxisPerPixel;
    return 0.0f;
}

std::optional<KeyCode> InputState::KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // Relies on the letters, and below on the digits, standing in unbroken order in KeyCode:
        // 'c' is A + 2. Upper-case letters find no key.
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
        return std::nullopt;
    }
    struct Named {
        std::string_view name;
        KeyCode key;
    };
    static constexpr Named names[] = {
        {"space", KeyCode::Space},
        {"leftshift", KeyCode::LeftShift},
        {"rightshift", KeyCode::RightShift},
        {"leftctrl", KeyCode::LeftControl},
        {"rightctrl", KeyCode::RightControl},
        {"leftalt", KeyCode::LeftAlt},
        {"escape", KeyCode::Escape},
        {"return", KeyCode::Return},
        {"tab", KeyCode::Tab},
        {"backspace", KeyCode::Backspace},
        {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow},
        {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow},
        {"f1", KeyCode::F1},
    };
    for (const Named& n : names)
        if (n.name == name) return n.key;
    return std::nullopt;
}

std::optional<MouseButton> InputState::ButtonFromName(std::string_view name) {
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    return std::nullopt;
}

}  // namespace Platform
