/*
 * Wraps an SDL window with an OpenGL context: opening it, translating its events, presenting
 * frames and saving screenshots. Open fills a State whose destructor releases whatever had been
 * made when a step fails. In each frame PollEvents drains SDL's queue into the caller's
 * DesktopInput and the process-wide InputState, and Present then swaps the buffers. Size, polling,
 * presenting and screenshots first check whether the display is lost, since its connection must
 * not be used any more. SDL counts y downwards from the top and the game upwards from the bottom,
 * so positions and motions are flipped on the way in.
 */
#include "platform/desktop/DesktopWindow.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <zlib.h>

#include "platform/core/Input.hpp"
#include "platform/desktop/DisplayWatch.hpp"

namespace Platform::Desktop {

// Holds the SDL and GL handles, each null until made, so it can be destroyed at any stage of Open.
// It exists only after the video subsystem has started, which keeps the quit in the destructor
// paired with one successful init.
struct DesktopWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool oneFrameInFlight = false;
    GLsync previousFrame = nullptr;
    Vector2 lastSize;
    ~State() {
        // Nothing of a display that is gone can be freed: every call would go to a dead connection.
        if (DisplayLost()) return;
        // The order matters: deleting the fence needs the context, and the context goes before its
        // window.
        if (previousFrame) glDeleteSync(previousFrame);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

// Mesa's software rasterizer starts a thread per processor unless told otherwise. Its shading is
// most of a window frame (tens of milliseconds of processor time at 1920 x 1080), so it gets every
// processor but the one the game's main thread runs on. Read when the GL context is made; a value
// the user set is kept, and other drivers ignore it.
void LimitSoftwareRasterizerThreads() {
    // hardware_concurrency may answer 0 when the count is unknown, and subtracting one from that
    // would wrap around. So 0 or 1 processors give 1 thread, 8 give 7 and 64 are capped at 16.
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = std::clamp(processors - 1, 1u, 16u);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowSettings& settings, std::string& error) {
    LimitSoftwareRasterizerThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    // Made straight after the subsystem starts: from here on every failing return destroys
    // `window`, and its State undoes the init and whatever followed.
    window->_state = std::make_unique<State>();
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window->_state->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              settings.width, settings.height, flags);
    if (!window->_state->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->_state->context = SDL_GL_CreateContext(window->_state->window);
    if (!window->_state->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Applies to the current context, which SDL_GL_CreateContext has just made this one.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // A display's present holds back a frame until the one before is drawn; the off-screen driver's
    // shows nothing and waits for nothing, so the software rasterizer would keep hundreds of frames
    // queued and draw them at once when a texture is replaced (seconds-long stalls).
    const char* driver = SDL_GetCurrentVideoDriver();
    window->_state->oneFrameInFlight = driver && std::strcmp(driver, "offscreen") == 0;
    // Needs the finished window: it resets the lost flag and, under X11, records the window's id
    // and installs the error handlers.
    WatchDisplay(window->_state->window);
    return window;
}

// Defaulted here rather than in the header because unique_ptr needs the complete State to delete
// it.
DesktopWindow::~DesktopWindow() = default;

bool DesktopWindow::Lost() const { return DisplayLost(); }

// Measures in drawable pixels, which on a high-density display can exceed the window's own units.
// Each answer is remembered, so callers still get a usable size after the display is gone.
Vector2 DesktopWindow::Size() const {
    if (Lost()) return _state->lastSize;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_state->window, &w, &h);
    _state->lastSize = {static_cast<float>(w), static_cast<float>(h)};
    return _state->lastSize;
}

namespace {

// Works from scancodes, which name a key's place on the keyboard and not its letter, so W A S D
// stay together on other layouts. The two ranges rely on KeyCode numbering A to Z and Alpha1 to
// Alpha9 without gaps: the scancode two past A becomes KeyCode::A + 2. SDL puts 0 after 9, so it
// needs its own case.
KeyCode KeyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_F1:
            return KeyCode::F1;
        default:
            return KeyCode::None;
    }
}

// Extra buttons give nullopt, and the caller then records no button state for them.
std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Adds to `input` without clearing it, so the caller must call Clear() first or old pointers and
// flags are seen again. Keys, buttons, wheel and mouse position go to InputState; taps, drags and
// window changes go to `input`.
void DesktopWindow::PollEvents(DesktopInput& input) {
    if (Lost()) return;
    const Vector2 size = Size();
    int windowW = 1, windowH = 1;
    // Mouse events come in window units and the game wants pixels: a window 1280 wide with a 2560
    // pixel drawable gives a scale of 2. The lower bound of 1 avoids dividing by zero.
    SDL_GetWindowSize(_state->window, &windowW, &windowH);
    const float scaleX = size.x / static_cast<float>(std::max(1, windowW));
    const float scaleY = size.y / static_cast<float>(std::max(1, windowH));
    // Flips y as well as scaling it: in a window 720 high at scale 1, a mouse y of 700 becomes 20.
    auto mouse = [&](int x, int y) { return Vector2{x * scaleX, size.y - y * scaleY}; };
    InputState& state = InputState::Current();
    const bool locked = state.CursorLocked();
    // The game sets the lock in InputState and SDL follows at the next poll; the mode is touched
    // only when the two differ. `locked` then holds for the whole pass.
    if (locked != (SDL_GetRelativeMouseMode() == SDL_TRUE)) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                input.quit = true;
                break;
            case SDL_SYSWMEVENT:
                // A notice that our window was destroyed sets the flag that Lost() reads.
                NoteSystemEvent(e);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat is dropped, so a held key counts as one press and one release.
                if (e.key.repeat) break;
                // Back goes by the layout's key symbol, while SetKey below goes by the key's
                // position. Escape does both.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) input.back = true;
                state.SetKey(KeyOf(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also makes mouse events out of touches. The finger cases below already
                // handle those, so letting these through would report each tap twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // A locked cursor stays where it was pinned: the clicks of a flying camera are not taps.
                if (!locked) state.SetMousePosition(mouse(e.button.x, e.button.y));
                if (const auto button = ButtonOf(e.button.button)) state.SetMouseButton(*button, down);
                // Only the left button acts as a pointer for the UI; the others are visible
                // through InputState alone.
                if (e.button.button == SDL_BUTTON_LEFT && !locked)
                    input.pointers.push_back(
                        {down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, mouse(e.button.x, e.button.y), 0});
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (locked) {
                    // Motion is scaled like positions but has no origin, so y is merely negated: a
                    // yrel of -5 at scale 1 is 5 upwards.
                    state.AddMouseMotion({e.motion.xrel * scaleX, -e.motion.yrel * scaleY});
                    break;
                }
                state.SetMousePosition(mouse(e.motion.x, e.motion.y));
                // The UI hears of mouse moves only while the left button is held, that is, during
                // a drag.
                if (e.motion.state & SDL_BUTTON_LMASK)
                    input.pointers.push_back({PointerEvent::Kind::Move, mouse(e.motion.x, e.motion.y), 0});
                break;
            case SDL_MOUSEWHEEL:
                state.AddScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window from its top left: y = 0.25 in a
                // height of 1080 becomes 810.
                const Vector2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
                const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                  : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                           : PointerEvent::Kind::Move;
                // The remainder keeps ids small and the 1 added keeps them off 0, the mouse's id:
                // finger 0 becomes 1 and finger 1005 becomes 6.
                input.pointers.push_back({kind, p, 1 + static_cast<int>(e.tfinger.fingerId % 1000)});
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        input.focus = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input.focus = false;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input.paused = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        input.paused = false;
                        break;
                    // SDL sends this for every change of size, whether by the user or by a call,
                    // so SDL_WINDOWEVENT_RESIZED need not be handled too.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        input.resized = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // Read after the loop, because polling is what brings this array up to date. Opposite keys
    // cancel out, as each axis is one truth value less another.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    Vector2 axes{static_cast<float>((keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) -
                                    (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT])),
                 static_cast<float>((keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) -
                                    (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]))};
    // Keeps diagonals from being faster: W and D give (1, 1), of length 1.41, which becomes about
    // (0.71, 0.71). No keys give length 0 and skip the division.
    const float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    input.keyboardAxes = length > 1.0f ? Vector2{axes.x / length, axes.y / length} : axes;
}

void DesktopWindow::Present() {
    if (Lost()) return;
    SDL_GL_SwapWindow(_state->window);
    if (!_state->oneFrameInFlight) return;
    // One frame in flight, as a display's swap chain keeps: this frame is handed to the rasterizer
    // and the last one waited for, so the next frame's work overlaps this one's drawing.
    glFlush();
    if (_state->previousFrame) {
        // Waits for the frame before this one, for at most a second (the limit is in nanoseconds),
        // so a stuck driver cannot hang the game here. The first frame has no fence to wait for.
        glClientWaitSync(_state->previousFrame, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000ull);
        glDeleteSync(_state->previousFrame);
    }
    _state->previousFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Reads the back buffer, so it has to run after drawing and before Present swaps it away. The size
// is measured afresh and returned through `width` and `height`.
std::vector<std::uint8_t> DesktopWindow::ReadPixels(int& width, int& height) const {
    const Vector2 size = Size();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps rows from both ends towards the middle: with 5 rows, 0 trades with 4 and 1 with 3,
    // while row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
    return pixels;
}

namespace {

// RGBA rows from the top as PNG: each row filtered against the one above and deflated at zlib's
// fastest level. A screenshot mid-run costs the frame it is taken in; a 2400 x 1080 one took half a
// second with a filter chosen per row and a slower deflate, about three times this.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Every PNG row is preceded by a byte naming its filter, so a row of 2 pixels takes 9 bytes in
    // `filtered`.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> filtered((row + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* out = &filtered[static_cast<std::size_t>(y) * (row + 1)];
        const std::uint8_t* in = &rgba[static_cast<std::size_t>(y) * row];
        out[0] = 2;  // "Up"
        // The first row has nothing above it, which PNG counts as zeros, so its bytes are stored
        // unchanged. Further down the difference wraps at 256: 10 below 250 is stored as 16, and
        // the reader's 250 + 16 wraps back to 10.
        if (y == 0)
            std::memcpy(out + 1, in, row);
        else
            for (std::size_t x = 0; x < row; ++x) out[1 + x] = static_cast<std::uint8_t>(in[x] - (in - row)[x]);
    }
    // Starts as the worst-case capacity; compress2 overwrites it with the length really used.
    // `packed` keeps its larger size, so the IDAT chunk must be written with packedSize.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) !=
        Z_OK)
        return false;
    // Opened only after compression has succeeded, so a failure there leaves an existing file
    // alone.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // PNG stores numbers with the high byte first: 1280 becomes 0, 0, 5, 0.
    auto big = [](std::uint32_t v) {
        return std::array<std::uint8_t, 4>{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
    };
    // Writes length, type, data and checksum. The length counts the data alone, while the checksum
    // covers type and data.
    auto chunk = [&](const char* type, const std::uint8_t* data, std::size_t size) {
        const auto length = big(static_cast<std::uint32_t>(size));
        out.write(reinterpret_cast<const char*>(length.data()), 4);
        out.write(type, 4);
        if (size > 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
        // IEND passes no data, and zlib's crc32 given a null buffer returns its starting value,
        // which would throw away the checksum of the type.
        if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
        const auto sum = big(static_cast<std::uint32_t>(crc));
        out.write(reinterpret_cast<const char*>(sum.data()), 4);
    };
    static constexpr std::uint8_t Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    out.write(reinterpret_cast<const char*>(Signature), sizeof Signature);
    // Width fills bytes 0 to 3 and height 4 to 7. The last three, for compression, filter method
    // and interlacing, stay 0: deflate, the standard filters, no interlacing.
    std::array<std::uint8_t, 13> header{};
    const auto w = big(static_cast<std::uint32_t>(width)), h = big(static_cast<std::uint32_t>(height));
    std::copy(w.begin(), w.end(), header.begin());
    std::copy(h.begin(), h.end(), header.begin() + 4);
    header[8] = 8;  // bits per channel
    header[9] = 6;  // RGBA
    chunk("IHDR", header.data(), header.size());
    chunk("IDAT", packed.data(), packedSize);
    chunk("IEND", nullptr, 0);
    // Closing flushes what is still buffered, so the stream is tested afterwards. A path that
    // could not be opened shows up here too, as writes to a failed stream do nothing.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

bool DesktopWindow::SaveScreenshot(const std::filesystem::path& png, std::string& error) const {
    // Checked before reading, because Size would still answer with the remembered size although
    // there is no picture left to read.
    if (Lost()) {
        error = "the display went away";
        return false;
    }
    int w = 0, h = 0;
    const auto pixels = ReadPixels(w, h);
    if (!WritePng(png, w, h, pixels)) {
        error = "cannot write " + png.string();
        return false;
    }
    return true;
}

}  // namespace Platform::Desktop
