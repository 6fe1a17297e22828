// Render targets drawn on the CPU: a camera rendered on demand into a colour and depth buffer, and the
// pixels read back into a texture. The same headless and in a window (no GPU is needed), so tools that
// make pictures of meshes (block icons) behave alike everywhere.
//
// The rasterizer follows the desktop renderer's rules: front faces wind clockwise on screen (the back
// ones are culled), the depth test keeps the nearest fragment, a material's texture (MaterialTextures,
// or the renderer's main texture) times the vertex colour, cut out below alpha 0.5 for material 1, lit
// by the same fixed light. Triangles reaching behind the camera's near plane are left out rather than
// clipped (targets show small things well in front of their camera). Pixels run from the bottom row
// up, as textures do. Main thread only; a warm target allocates nothing per frame.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform::Render {

class RenderTexture {
public:
    // Sizes from 1 to 4096; std::invalid_argument otherwise.
    RenderTexture(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    void Clear(Color color);
    const std::vector<Color>& Colors() const { return _colors; }
    std::vector<Color>& Colors() { return _colors; }
    std::vector<float>& Depth() { return _depth; }

private:
    int _width;
    int _height;
    std::vector<Color> _colors;
    std::vector<float> _depth;
};

// The block atlas and other material textures the software renderer samples; the desktop front end
// sets them from the art it loaded. None set: vertex colours only.
namespace MaterialTextures {
void Set(int material, std::shared_ptr<const Texture2D> texture);
const Texture2D* Get(int material);
std::shared_ptr<const Texture2D> GetShared(int material);
void Clear();
}  // namespace MaterialTextures

class SoftwareRenderBackend final : public IRenderBackend {
public:
    explicit SoftwareRenderBackend(RenderTexture& target) : _target(target) {}
    void BeginFrame(const Camera& camera) override;
    void Draw(const DrawCall& call, const Mesh& mesh) override;
    void DrawGizmos(const std::vector<GizmoPrimitive>&) override {}
    void EndFrame() override {}
    int TrianglesDrawn() const { return _triangles; }

private:
    RenderTexture& _target;
    Matrix4x4 _viewProjection = Matrix4x4::Identity();
    int _triangles = 0;
};

// Draws the scenes from `camera` into its target texture (cleared first only when `clear`);
// std::logic_error when the camera has no target.
void RenderToTexture(const SceneManager& scenes, const Camera& camera, bool clear = false,
                     Color clearColor = Color::Clear());
// The target's pixels into `texture` from (0, 0) (both sizes must match; std::invalid_argument
// otherwise). The texture still needs its Apply.
void ReadPixels(const RenderTexture& target, Texture2D& texture);

}  // namespace Platform::Render
