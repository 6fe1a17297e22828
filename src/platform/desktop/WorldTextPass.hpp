// The world's texts (`TextMesh`) drawn into the 3D frame: after the world's meshes, before the UI.
//
// Each active text stands at its object's position, centred over it with its lower edge there (a sign
// set on the ground stands on it), one line `characterSize` metres tall under the object's scale, facing
// the camera or lying in the object's XY plane as the component says, in its colour over a soft dark
// shadow so it reads over grass and sky alike. Depth-tested against the world but writing no depth, so
// a wall hides a sign behind it and texts never cut into each other. The glyphs are laid out once per
// text change (the game's font, through an atlas of its own); a frame only places the laid-out quads and
// draws all texts in one call. A warm frame allocates nothing. Needs the window's GL context current.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Matrix4x4.hpp"

namespace Platform {
class SceneManager;
class GameObject;
}  // namespace Platform
namespace Platform::Render {
class Camera;
class TextMesh;
}  // namespace Platform::Render
namespace Platform::Text {
class GlyphAtlas;
}

namespace Platform::Desktop {

class WorldTextPass {
public:
    WorldTextPass();
    ~WorldTextPass();
    WorldTextPass(const WorldTextPass&) = delete;
    WorldTextPass& operator=(const WorldTextPass&) = delete;

    // Over the frame the backend just finished from `camera` (its depth buffer still holds the world).
    void Draw(const SceneManager& scenes, const Render::Camera& camera, int width, int height);

    // The texts laid out so far (each text change counts once) and the texts drawn in the last frame.
    std::uint64_t LayoutCount() const { return _layouts; }
    int DrawnCount() const { return _drawn; }

private:
    // A glyph in line units (one line tall), from the text box's lower centre; uv in the atlas.
    struct Glyph {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    struct Laid {
        std::string text;
        std::vector<Glyph> glyphs;
        std::uint64_t atlasGeneration = 0;
        std::uint64_t lastFrame = 0;
    };
    void Walk(const GameObject& object, int cullingMask);
    void Place(const Render::TextMesh& mesh);
    void Layout(Laid& laid);
    struct Gl;
    std::unique_ptr<Gl> _gl;
    std::unique_ptr<Text::GlyphAtlas> _atlas;
    std::uint64_t _uploadedVersion = ~0ull;
    std::unordered_map<const Render::TextMesh*, Laid> _laid;
    std::vector<float> _vertices;  // x y z u v r g b a per vertex
    Matrix4x4 _view = Matrix4x4::Identity();
    std::uint64_t _frame = 0;
    std::uint64_t _layouts = 0;
    int _drawn = 0;
};

}  // namespace Platform::Desktop
