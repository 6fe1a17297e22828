// The desktop window: SDL2 with an OpenGL 3.3 core context (Mesa's software rasterizer serves where there
// is no GPU), its events turned into what the game reads, and screenshots.
//
// `Open` fails with the reason (no display, no GL 3.3) and the game then runs headless. Screen points are
// UI points: pixels from the window's lower-left corner. The keyboard drives a virtual stick: W A S D and
// the arrow keys give axes of length at most 1; Escape asks to go back. Keys, mouse buttons, the wheel
// and the pointer also go into the process-wide InputState; while it says the cursor is locked the
// window pins and hides the pointer and reports its movement only. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Vector2.hpp"

namespace Platform::Desktop {

struct WindowSettings {
    std::string title = "Voxel Village";
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;  // tests: a window that is never shown
};

struct PointerEvent {
    enum class Kind { Down, Move, Up } kind = Kind::Down;
    Vector2 position;
    int pointerId = 0;  // 0 the mouse, fingers from 1
};

// What one pass over the window's events produced.
struct DesktopInput {
    Vector2 keyboardAxes;
    bool back = false;
    bool quit = false;
    std::optional<bool> focus;   // gained (true) or lost (false)
    std::optional<bool> paused;  // minimized (true) or restored (false)
    bool resized = false;
    std::vector<PointerEvent> pointers;
    void Clear() {
        back = quit = resized = false;
        focus.reset();
        paused.reset();
        pointers.clear();
    }
};

class DesktopWindow {
public:
    static std::unique_ptr<DesktopWindow> Open(const WindowSettings& settings, std::string& error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The display went away (the X server stopped, the connection was killed) or another client
    // destroyed the window: nothing is drawn, polled or freed on it any more (DisplayWatch.hpp).
    bool Lost() const;
    // Drawable size in pixels (the last one known once lost).
    Vector2 Size() const;
    void PollEvents(DesktopInput& input);
    void Present();
    // RGBA rows from the top of the last drawn frame.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
    bool SaveScreenshot(const std::filesystem::path& png, std::string& error) const;

private:
    DesktopWindow() = default;
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace Platform::Desktop
