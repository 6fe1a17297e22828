// The OpenGL 3.3 backend of the render interface, and the pass that draws the UI tree over it.
//
// Meshes are uploaded once per version. Draws are kept until EndFrame, then drawn by kind (the atlas
// opaque, vertex colours alone, the atlas cut out, blended), each kind nearest first (blended farthest
// first), the draws of one mesh together in one instanced call (an object drawn once leaves out the
// triangles that all face away from the camera, grouped by facing at upload, and of a large mesh the
// cells of its box across X and Z that lie out of view); vertex colours times
// the material's texture, lit per vertex by the frame's sun, sky and ground (SetLighting), washed
// towards white by the draw's flash. Particles of every system are camera-facing squares in their
// system's colour, one call for all, shrinking and fading as they age. Gizmo lines, cubes and spheres
// are drawn as lines, mesh gizmos as their triangles' edges. A warm frame allocates nothing. `DrawUi` draws each root canvas by sorting
// order, leaving out quads at alpha 0: images and raw images as quads in their colour (sprites from
// the UI sprite sheet when one is set, sliced images in nine parts keeping their corners, vertex
// colours from a modifier on the object), labels as their rich-text layout (glyphs through the atlas,
// rasterised at the size they show, inline sprites from the sheet), every quad through its object's
// transform (scale and rotation included), each times its canvas groups' alpha, and clipped to the
// viewports of scroll rects. Needs the window's GL context to be current.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Rect.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform {
class SceneManager;
class Texture2D;
class GameObject;
}  // namespace Platform
namespace Platform::Ui {
class Canvas;
class Label;
}  // namespace Platform::Ui
namespace Platform::Text {
class GlyphAtlas;
class Font;
}  // namespace Platform::Text

namespace Platform::Desktop {

struct GlState;
struct MeshProgram;

class GlRenderer final : public Render::IRenderBackend {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // RGBA pixels, rows from the top; replaces the texture of that material.
    void SetMaterialTexture(int material, int width, int height, const std::vector<std::uint8_t>& rgba);
    // A sprite on the sheet: its rectangle in pixels from the top-left, and the corner size (pixels) that
    // a sliced image keeps unstretched.
    struct Sprite {
        Rect rect;
        float slice = 0.0f;
    };
    void SetSpriteSheet(int width, int height, const std::vector<std::uint8_t>& rgba,
                        const std::map<std::string, Sprite>& sprites);
    void SetViewport(int width, int height);
    Color clearColor{0.55f, 0.75f, 0.95f, 1.0f};

    void BeginFrame(const Render::Camera& camera) override;
    void Draw(const Render::DrawCall& call, const Render::Mesh& mesh) override;
    void DrawGizmos(const std::vector<Render::GizmoPrimitive>& primitives) override;
    void DrawParticles(const Render::ParticleSystem& system) override;
    void SetLighting(const Render::SceneLighting& lighting) override;
    void EndFrame() override;
    // The interface is walked before the world is drawn, so that the world is not shaded where an
    // opaque part of it hides the world; `DrawUi` then draws what was walked (walking first itself
    // when nothing was).
    void CollectUi(const SceneManager& scenes);
    void DrawUi(const SceneManager& scenes);
    // The clear colour over the whole frame: what a frame without a camera shows under the UI.
    void ClearFrame();

    int UploadedMeshCount() const { return static_cast<int>(_meshes.size()); }
    // Forgets meshes not drawn in the last `frames` frames (their GL buffers go).
    void Collect(int frames = 120);

    struct Texture;

private:
    // A texture made in code (RawImage, a renderer's main texture), uploaded once per version.
    struct CodeTexture {
        std::unique_ptr<Texture> texture;
        std::uint64_t version = 0;
        std::uint64_t lastFrame = 0;
        std::vector<std::uint8_t> scratch;
    };
    unsigned Upload(const Texture2D& texture);
    std::unordered_map<int, CodeTexture> _codeTextures;
    unsigned _quadCodeTexture = 0;
    struct GpuMesh;
    struct Item;
    struct Batch;
    static constexpr int InstanceFloats = 17;  // the model matrix, then the flash
    enum Kind { KindTextured = 0, KindColored = 1, KindCutout = 2, KindBlended = 3 };
    static constexpr int FaceGroups = 7;
    // Meshes of at least this many triangles are cut into CellSide x CellSide cells across X and Z.
    static constexpr std::size_t CellMinimumTriangles = 256;
    static constexpr int CellSide = 4;
    // The world is handed to the driver in parts of about this many triangles, each flushed: Mesa's
    // software rasterizer draws what was flushed on its threads while the main thread hands over the
    // rest, where one flush at the swap would leave the one waiting on the other.
    static constexpr std::int64_t FlushTriangles = 2048;
    GpuMesh& Uploaded(const Render::Mesh& mesh);
    void HandedOver(std::int64_t triangles);
    void SortByFacing(const Render::Mesh& mesh, GpuMesh& gpu);
    void DrawFacing(const GpuMesh& mesh, const float* model);
    void UseMeshProgram(const MeshProgram& program);
    void FlushMeshes();
    void DrawUiObject(const GameObject& object, float alpha, std::vector<Rect>& clips);
    void DrawLabel(const Ui::Label& label, const Matrix4x4& m, const Rect& area, float alpha);
    void FlushQuads();
    void PushUiQuad(const Matrix4x4& m, const Rect& local, const Rect& uv, const std::array<Color, 4>& c, float mode,
                    bool opaqueTexels);
    bool SpriteOpaque(const Rect& uv) const;
    void DrawUiDepth();
    struct UiBatch;
    void UseClip(const UiBatch& batch);
    std::size_t UiQuadCount() const { return _quads.size() / (6 * 9); }
    std::unique_ptr<struct GlState> _gl;
    std::unordered_map<int, std::unique_ptr<GpuMesh>> _meshes;
    std::map<int, std::unique_ptr<Texture>> _materials;
    std::unique_ptr<Texture> _sprites;
    std::map<std::string, Sprite, std::less<>> _spriteRects;
    std::unique_ptr<Texture> _glyphs;
    std::unique_ptr<Text::GlyphAtlas> _atlas;
    std::uint64_t _atlasVersion = 0;
    int _width = 1, _height = 1;
    std::uint64_t _frame = 0;
    std::int64_t _unflushed = 0;  // triangles handed over since the last flush
    Matrix4x4 _view = Matrix4x4::Identity();
    Matrix4x4 _viewProjection = Matrix4x4::Identity();
    std::vector<float> _lines;  // x y z r g b a per vertex
    struct Quad;
    std::vector<float> _quads;      // x y u v r g b a mode per vertex
    int _quadTexture = 0;           // 0 none, 1 sprites, 2 glyphs, 3 a texture made in code
    std::vector<float> _particles;  // as _lines, six vertices a particle
    Render::SceneLighting _lighting;
    std::vector<Item> _items;
    std::vector<Batch> _batches;
    std::vector<float> _instanceData;
    std::vector<float> _uploadScratch;
    std::vector<std::uint16_t> _narrowScratch;
    std::vector<std::uint32_t> _indexScratch;
    std::vector<std::int32_t> _sortedScratch;
    std::vector<std::uint16_t> _groupScratch;
    std::vector<std::int64_t> _bucketScratch;
    std::vector<int> _nextScratch;
    Vector3 _cameraPosition;
    bool _orthographic = false;
    // Kept between frames so that drawing the UI does not allocate once warm.
    std::vector<Ui::Canvas*> _uiRoots;
    std::vector<Rect> _uiClips;
    // The walked interface: quads in runs of one texture and clip, and the vertices of the quads that
    // hide whatever lies under them (opaque colour over fully opaque texels), each drawn in its clip.
    struct UiBatch {
        unsigned texture = 0;
        bool scissor = false;
        std::array<int, 4> clip{};
        int first = 0, count = 0;
        int opaqueFirst = 0, opaqueCount = 0;  // its entries of _uiOpaque
    };
    std::vector<UiBatch> _uiBatches;
    std::vector<std::uint32_t> _uiOpaque;
    float _uiOpaqueArea = 0.0f;  // screen pixels the opaque quads cover, overlaps counted again
    float _uiDepthStep = 0.0f;   // a quad's depth step, from the window's depth bits; 0 without any
    std::size_t _quadsBatched = 0;
    int _opaqueBatched = 0;
    bool _uiScissor = false;
    std::array<int, 4> _uiScissorRect{};
    bool _uiCollected = false;
    std::vector<std::unique_ptr<Texture>> _retiredTextures;
    std::vector<std::uint32_t> _spriteSeeThrough;  // (width + 1) x (height + 1) sums of not fully opaque texels
};

}  // namespace Platform::Desktop
