// Watches the window's display so that losing it ends the game instead of the process: Xlib's own
// answer to a broken connection (the X server stopped, the client killed with xkill) is exit(), from
// inside whatever call noticed it, which runs the static destructors under the game's feet while its
// workers still run. Here Xlib is told to leave the dead connection as it is and return; a window
// destroyed by another client (DestroyNotify, or errors naming it) counts the same. Every later call on
// that display is then skipped by the window. X11 only; other video drivers are never lost. Main thread.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace Platform::Desktop {

// Starts watching the display and the window (a window of another video driver is not watched).
void WatchDisplay(SDL_Window* window);
// Whether the watched display or window went away.
bool DisplayLost();
// Hears the window-manager events SDL passes on: the watched window destroyed from outside.
void NoteSystemEvent(const SDL_Event& event);

}  // namespace Platform::Desktop
