// Watches the window's display so that losing it ends the game instead of the process: Xlib's own
// answer to a broken connection (the X server stopped, the client killed with xkill) is exit(), from
// inside whatever call noticed it, which runs the static destructors under the game's feet while its
// workers still run. Here Xlib is told not to exit; a window destroyed by another client
// (DestroyNotify, or errors naming it) counts the same. Every later call on that display is then
// skipped by the window. X11 only; other video drivers are never lost. Main thread (the only one that
// makes X calls).
#pragma once

#include <functional>

struct SDL_Window;
union SDL_Event;

namespace Platform::Desktop {

// Starts watching the display and the window (a window of another video driver is not watched).
void WatchDisplay(SDL_Window* window);
// Whether the watched display or window went away.
bool DisplayLost();
// Hears the window-manager events SDL passes on: the watched window destroyed from outside.
void NoteSystemEvent(const SDL_Event& event);
// While it lives, a display found gone inside an X call (a broken connection, or errors naming the
// watched window) runs `end` right there, which must not return: the caller of that X call (the GL
// driver's swap or drawable query) would go on with the values the failed call left undefined.
// A loss found otherwise (the window's destruction heard among the events) is left to the frame loop.
class DisplayLossEnding {
public:
    explicit DisplayLossEnding(std::function<void()> end);
    ~DisplayLossEnding();
    DisplayLossEnding(const DisplayLossEnding&) = delete;
    DisplayLossEnding& operator=(const DisplayLossEnding&) = delete;
};
// Ends the process with `code` after the display went away, once the game saved and reported: the GL
// driver's rasterizer threads still work on buffers of the dead connection, so nothing of the window,
// its context or the static state may be torn down under them. Flushes the C and C++ streams first.
[[noreturn]] void LeaveAfterDisplayLoss(int code);

}  // namespace Platform::Desktop
