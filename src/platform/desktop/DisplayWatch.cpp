#include "platform/desktop/DisplayWatch.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

#include "platform/core/Log.hpp"

// Last: the X11 headers define macros (None, Status, ...) that would clash with the names above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace Platform::Desktop {
namespace {

std::atomic<bool> g_lost{false};
::Window g_window = 0;
std::function<void()> g_end;
bool g_ending = false;

void Lose() {
    g_lost.store(true);
    if (!g_end || g_ending) return;
    g_ending = true;
    g_end();
}

// Xlib calls this from the call that found the connection broken (the main thread's); no Xlib here.
int OnConnectionBroken(Display*) {
    Lose();
    return 0;
}

// Without an ending, returning (rather than exiting) leaves the connection marked dead: further calls
// on it do nothing.
void KeepRunning(Display*, void*) { Lose(); }

int OnProtocolError(Display*, XErrorEvent* error) {
    // Requests on the window after another client destroyed it.
    if (g_window != 0 && error->resourceid == g_window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        Lose();
        return 0;
    }
    // Any other error is logged once and survived: the game goes on drawing what it can.
    static bool told = false;
    if (!told && !g_lost.load()) {
        told = true;
        Platform::Log::Warning("X error " + std::to_string(static_cast<int>(error->error_code)) + " of request " +
                               std::to_string(static_cast<int>(error->request_code)) +
                               " ignored (later ones are not shown)");
    }
    return 0;
}

}  // namespace

void WatchDisplay(SDL_Window* window) {
    g_lost.store(false);
    g_window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    g_window = info.info.x11.window;
    XSetIOErrorHandler(OnConnectionBroken);
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
    // SDL's own handler ends in Xlib's, which exits.
    XSetErrorHandler(OnProtocolError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool DisplayLost() { return g_lost.load(); }

void NoteSystemEvent(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && g_window != 0 && x.xdestroywindow.window == g_window) g_lost.store(true);
}

DisplayLossEnding::DisplayLossEnding(std::function<void()> end) { g_end = std::move(end); }

DisplayLossEnding::~DisplayLossEnding() { g_end = nullptr; }

void LeaveAfterDisplayLoss(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace Platform::Desktop
