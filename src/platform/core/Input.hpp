// Keyboard, mouse buttons, scroll wheel and pointer as the developer tools read them each frame.
//
// One process-wide state (`InputState::Current()`), written in the loop's Input phase by whoever feeds
// it (the desktop window, a recorded input script, tests) and read by behaviours later in the frame.
// `BeginFrame` opens a frame: the went-down and went-up flags, the scroll and the pointer's movement
// of the last frame are dropped, held keys and buttons stay held. A key pressed and released within one
// frame reads as down and up in that frame and not held after it. The mouse axes ("Mouse X", "Mouse Y")
// are the pointer's movement in this frame in pixels times `AxisPerPixel`; while the cursor is locked
// the feeder reports relative movement, so the axes keep working with the pointer pinned. Main thread
// only; nothing allocates.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Vector2.hpp"

namespace Platform {

// clang-format off
enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, Escape, Return, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1,
    Count
};
// clang-format on

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

class InputState {
public:
    static constexpr float AxisPerPixel = 0.1f;

    static InputState& Current();

    void BeginFrame();
    // Forgets everything held and where the pointer was (tests, a window that lost its input).
    void Reset();

    void SetKey(KeyCode key, bool down);
    void SetMouseButton(MouseButton button, bool down);
    // The pointer's position in screen pixels (origin lower-left); the step from the last position
    // counts as movement.
    void SetMousePosition(Vector2 position);
    // Movement without a position change (a locked cursor).
    void AddMouseMotion(Vector2 pixels);
    // Wheel notches; positive y is away from the user.
    void AddScroll(Vector2 delta);

    bool GetKey(KeyCode key) const { return Key(key).held; }
    bool GetKeyDown(KeyCode key) const { return Key(key).down; }
    bool GetKeyUp(KeyCode key) const { return Key(key).up; }
    bool GetMouseButton(MouseButton button) const { return Button(button).held; }
    bool GetMouseButtonDown(MouseButton button) const { return Button(button).down; }
    bool GetMouseButtonUp(MouseButton button) const { return Button(button).up; }
    Vector2 MousePosition() const { return _position; }
    Vector2 MouseScrollDelta() const { return _scroll; }
    Vector2 MouseMotion() const { return _motion; }
    // "Mouse X" and "Mouse Y"; any other name reads 0.
    float GetAxis(std::string_view name) const;

    // The cursor pinned and hidden while the user flies a camera; the feeder follows it.
    bool CursorLocked() const { return _locked; }
    void SetCursorLocked(bool locked) { _locked = locked; }

    // Key names as input scripts spell them: "a".."z", "0".."9", "space", "leftshift", "rightshift",
    // "leftctrl", "rightctrl", "leftalt", "escape", "return", "tab", "backspace", "up", "down", "left",
    // "right", "f1" (lower case).
    static std::optional<KeyCode> KeyFromName(std::string_view name);
    static std::optional<MouseButton> ButtonFromName(std::string_view name);

private:
    struct State {
        bool held = false, down = false, up = false;
    };
    const State& Key(KeyCode key) const { return _keys[static_cast<std::size_t>(key)]; }
    const State& Button(MouseButton button) const { return _buttons[static_cast<std::size_t>(button)]; }
    static void Set(State& state, bool down);

    std::array<State, static_cast<std::size_t>(KeyCode::Count)> _keys{};
    std::array<State, 3> _buttons{};
    Vector2 _position;
    Vector2 _motion;
    Vector2 _scroll;
    bool _locked = false;
    bool _positionKnown = false;
};

}  // namespace Platform
