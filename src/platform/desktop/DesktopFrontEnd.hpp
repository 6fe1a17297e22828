// What the `village` program runs each frame when it has a window: the window's events into the UI's
// pointer events and the loop's application events, then the world and the UI drawn and shown.
//
//   PollInput()  in the loop's Input phase: pointers to the event system, focus and minimize to the loop,
//                a closed window to a quit request; Input() then holds the keyboard stick and Back.
//   Render()     in the Render phase: the main camera's view of the scenes, the gizmos, the world's texts,
//                the UI, present.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DesktopWindow.hpp"
#include "platform/desktop/GlRenderer.hpp"
#include "platform/desktop/WorldTextPass.hpp"

namespace Platform {
class PlayerLoop;
}
namespace Platform::Ui {
class EventSystem;
}
namespace Platform::Files {
class ResourceStore;
}

namespace Platform::Desktop {

// The decoded art: RGBA pixels, rows from the top.
struct ArtImages {
    int atlasWidth = 0, atlasHeight = 0;
    std::vector<std::uint8_t> atlas;
    int sheetWidth = 0, sheetHeight = 0;
    std::vector<std::uint8_t> sheet;
    std::map<std::string, GlRenderer::Sprite> sprites;
};

class DesktopFrontEnd {
public:
    // Reads and decodes "Art/BlockAtlas.png", "Art/UiSprites.png" and "Art/UiSprites.json" without a
    // window, so a start can refuse broken art before it writes anything; `error` names each bad file.
    static bool ReadArt(const Files::ResourceStore& store, ArtImages& art, std::string& error);

    DesktopFrontEnd(std::unique_ptr<DesktopWindow> window, SceneManager& scenes, PlayerLoop& loop,
                    Ui::EventSystem& events);
    ~DesktopFrontEnd();

    // The block atlas and the UI sprites ("Art/BlockAtlas.png", "Art/UiSprites.png" and ".json"); a missing
    // or broken file is reported in `error` and that art is drawn as flat colours.
    bool LoadArt(const Files::ResourceStore& store, std::string& error);
    void UseArt(const ArtImages& art);
    // Pixels of the window's left, bottom, right and top edges outside the safe area (none by default);
    // the screen's safe area follows the window's size less these.
    void SetSafeInsets(std::array<float, 4> insets);
    void PollInput();
    void Render();
    // Draws the current frame once more without showing it and writes it as PNG: the last frame of a run.
    bool Capture(const std::filesystem::path& png, std::string& error);
    // The debug gizmo pass drawn over the world each frame; nullptr for none.
    void SetGizmos(const Render::GizmoRecorder* gizmos) { _gizmos = gizmos; }
    const DesktopInput& Input() const { return _input; }
    DesktopWindow& Window() { return *_window; }
    GlRenderer& Renderer() { return *_renderer; }
    const WorldTextPass& WorldText() const { return *_worldText; }

private:
    void Resize();
    void Draw();
    std::unique_ptr<DesktopWindow> _window;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<WorldTextPass> _worldText;
    SceneManager& _scenes;
    PlayerLoop& _loop;
    Ui::EventSystem& _events;
    DesktopInput _input;
    Vector2 _size;
    std::array<float, 4> _insets{};
    const Render::GizmoRecorder* _gizmos = nullptr;
};

}  // namespace Platform::Desktop
