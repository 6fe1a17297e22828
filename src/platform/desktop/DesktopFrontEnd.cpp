/*
 * Ties one window to the game loop: events are polled into a DesktopInput, passed on to the UI
 * event system and the player loop, and later in the frame the scenes are drawn and presented. The
 * window's size is cached by Resize, which feeds the GL viewport and the UI screen from it, and
 * Draw gives the same size to the camera. Art comes in two steps, a decode that needs no window
 * and an upload to the renderer. After the display is lost, polling only requests a quit and
 * drawing stops.
 */
#include "platform/desktop/DesktopFrontEnd.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"

namespace Platform::Desktop {
namespace {

// Asks stb for 4 channels, so the result is RGBA whatever the file holds: a 2 x 3 picture gives 24
// bytes. The pixels belong to stb and are copied before being freed; on failure `rgba` is left
// untouched.
bool Decode(const std::vector<std::uint8_t>& bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (data == nullptr) return false;
    rgba.assign(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace

// Owns the window but only refers to the scenes, loop and event system, which must outlive this
// object. Resize uses both window and renderer, so it waits for the constructor's body.
DesktopFrontEnd::DesktopFrontEnd(std::unique_ptr<DesktopWindow> window, SceneManager& scenes, PlayerLoop& loop,
                                 Ui::EventSystem& events)
    : _window(std::move(window)),
      _renderer(std::make_unique<GlRenderer>()),
      _worldText(std::make_unique<WorldTextPass>()),
      _scenes(scenes),
      _loop(loop),
      _events(events) {
    Resize();
}

// Members go in reverse order of declaration, so the renderer and the text pass are destroyed
// while the window still exists.
DesktopFrontEnd::~DesktopFrontEnd() = default;

// Carries on after a bad image so that one call reports every bad file. Messages are appended to
// `error`, which is not cleared first.
bool DesktopFrontEnd::ReadArt(const Files::ResourceStore& store, ArtImages& art, std::string& error) {
    bool ok = true;
    const auto atlas = store.Load("Art/BlockAtlas.png");
    if (!atlas || !Decode(*atlas, art.atlasWidth, art.atlasHeight, art.atlas)) {
        error += "Art/BlockAtlas.png is missing or not a PNG; ";
        ok = false;
    }
    const auto sheet = store.Load("Art/UiSprites.png");
    if (!sheet || !Decode(*sheet, art.sheetWidth, art.sheetHeight, art.sheet)) {
        error += "Art/UiSprites.png is missing or not a PNG; ";
        ok = false;
    }
    const auto rects = store.Load("Art/UiSprites.json");
    if (!rects) {
        error += "Art/UiSprites.json is missing; ";
        return false;
    }
    try {
        const auto json = nlohmann::json::parse(rects->begin(), rects->end());
        // Cleared only once the JSON has parsed; a malformed entry further on still leaves the
        // sprites read before it.
        art.sprites.clear();
        // Each sprite is an array of four numbers for the Rect and an optional fifth, 0 when
        // absent.
        for (const auto& [name, r] : json.at("sprites").items())
            art.sprites[name] = {
                Rect(r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>(), r.at(3).get<float>()),
                r.size() > 4 ? r.at(4).get<float>() : 0.0f};
    } catch (const std::exception& e) {
        error += std::string("Art/UiSprites.json: ") + e.what() + "; ";
        ok = false;
    }
    return ok;
}

void DesktopFrontEnd::UseArt(const ArtImages& art) {
    if (!art.atlas.empty()) {
        _renderer->SetMaterialTexture(0, art.atlasWidth, art.atlasHeight, art.atlas);
        _renderer->SetMaterialTexture(1, art.atlasWidth, art.atlasHeight, art.atlas);
        // Pictures drawn on the CPU (block icons) sample the same atlas.
        auto atlas = std::make_shared<Texture2D>(art.atlasWidth, art.atlasHeight);
        std::vector<Color> pixels(static_cast<std::size_t>(art.atlasWidth) * art.atlasHeight);
        for (int y = 0; y < art.atlasHeight; ++y)
            for (int x = 0; x < art.atlasWidth; ++x) {
                // Art rows start at the top and the texture's at the bottom, so y is mirrored:
                // with a height of 256, y = 0 reads row 255.
                const std::uint8_t* p =
                    &art.atlas[(static_cast<std::size_t>(art.atlasHeight - 1 - y) * art.atlasWidth + x) * 4];
                pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(art.atlasWidth) * y] =
                    Color32{p[0], p[1], p[2], p[3]}.ToColor();
            }
        atlas->SetPixels(pixels);
        atlas->Apply();
        Render::MaterialTextures::Set(0, atlas);
        Render::MaterialTextures::Set(1, atlas);
    }
    if (!art.sheet.empty()) _renderer->SetSpriteSheet(art.sheetWidth, art.sheetHeight, art.sheet, art.sprites);
}

// Whatever could be decoded is used even when the result is false, so one bad file does not cost
// the other its picture.
bool DesktopFrontEnd::LoadArt(const Files::ResourceStore& store, std::string& error) {
    ArtImages art;
    const bool ok = ReadArt(store, art, error);
    UseArt(art);
    return ok;
}

void DesktopFrontEnd::SetSafeInsets(std::array<float, 4> insets) {
    _insets = insets;
    Resize();
}

// Insets are left, bottom, right, top. A 2400 x 1080 window with {100, 0, 50, 0} gets a safe area
// 2250 wide starting at x = 100. Insets larger than the window shrink the area to zero, not below.
void DesktopFrontEnd::Resize() {
    _size = _window->Size();
    _renderer->SetViewport(static_cast<int>(_size.x), static_cast<int>(_size.y));
    const float left = std::min(_insets[0], _size.x), bottom = std::min(_insets[1], _size.y);
    Ui::Screen::Set(_size, Rect(left, bottom, std::max(0.0f, _size.x - left - _insets[2]),
                                std::max(0.0f, _size.y - bottom - _insets[3])));
}

void DesktopFrontEnd::PollInput() {
    _input.Clear();
    // A lost display ends the run as a quit signal does: the game saves and reports on its way out.
    if (_window->Lost()) {
        // Polled every frame while the run winds down, so the request is made only if none is
        // pending.
        if (!_loop.QuitRequested()) _loop.RequestQuit();
        return;
    }
    _window->PollEvents(_input);
    // Comes before the pointers are forwarded, so the UI handles them against the new screen size.
    if (_input.resized) Resize();
    for (const auto& p : _input.pointers) {
        switch (p.kind) {
            case PointerEvent::Kind::Down:
                _events.PointerDown(p.position, p.pointerId);
                break;
            case PointerEvent::Kind::Move:
                _events.PointerMove(p.position, p.pointerId);
                break;
            case PointerEvent::Kind::Up:
                _events.PointerUp(p.position, p.pointerId);
                break;
        }
    }
    // Only the last change of a poll survives in the optional: focus lost and regained between two
    // polls raises FocusGained alone.
    if (_input.focus) _loop.Raise(*_input.focus ? ApplicationEvent::FocusGained : ApplicationEvent::FocusLost);
    if (_input.paused) _loop.Raise(*_input.paused ? ApplicationEvent::Paused : ApplicationEvent::Resumed);
    if (_input.back) _loop.Raise(ApplicationEvent::Back);
    if (_input.quit) _loop.RequestQuit();
}

void DesktopFrontEnd::Draw() {
    _renderer->CollectUi(_scenes);
    if (auto* camera = Render::Camera::GetMain()) {
        camera->pixelSize = _size;
        _renderer->clearColor = camera->backgroundColor;
        Render::RenderScene(_scenes, *camera, *_renderer, _gizmos);
        _worldText->Draw(_scenes, *camera, static_cast<int>(_size.x), static_cast<int>(_size.y));
    } else {
        // With no main camera nothing else clears the frame before the UI is drawn.
        _renderer->ClearFrame();
    }
    _renderer->DrawUi(_scenes);
}

void DesktopFrontEnd::Render() {
    if (_window->Lost()) return;
    Draw();
    _window->Present();
    _renderer->Collect();
}

bool DesktopFrontEnd::Capture(const std::filesystem::path& png, std::string& error) {
    if (_window->Lost()) {
        error = "the display went away";
        return false;
    }
    // Drawn again because the back buffer, which the screenshot reads, has no defined contents
    // after a swap.
    Draw();
    return _window->SaveScreenshot(png, error);
}

}  // namespace Platform::Desktop
