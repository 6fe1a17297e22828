// The render interface and its headless backend.
//
// Game code hands meshes and transforms to the renderer, never GL calls. `RenderScene` walks the loaded
// scenes depth first and submits every active, enabled `MeshRenderer` whose world bounds meet the
// camera's frustum, in scene order; the backend sees BeginFrame, the draws, the live particles, the gizmo
// primitives of the frame, the scene's lighting (its first active `Light`, else the defaults), then
// EndFrame. A backend may keep the draws until EndFrame and order them as it likes (materials, then
// nearest first), so a frame is whole only after EndFrame. The headless backend records the last frame
// (its draw list is overwritten each frame) and counts frames.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Bounds.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Texture2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Gizmos.hpp"

namespace Platform {
class SceneManager;
}

namespace Platform::Render {

class ParticleSystem;

enum class IndexFormat { UInt16, UInt32 };

// What a material draws: the block atlas (opaque, or cut out below alpha 0.5), vertex colours alone
// (figures and models), or vertex colours blended over what is already drawn without hiding what lies
// behind them (soft shadows).
namespace Materials {
inline constexpr int Atlas = 0;
inline constexpr int AtlasCutout = 1;
inline constexpr int Colored = 2;
inline constexpr int Blended = 3;
}  // namespace Materials

// The light of a frame: the sun's direction (towards the light) and colour, the sky's light from above
// and the ground's from below (faces between mix the two), and the colour behind everything.
struct SceneLighting {
    Vector3 towardsSun = Vector3{-0.37f, 0.77f, -0.53f};
    Color sun{0.55f, 0.5f, 0.42f, 1.0f};
    Color sky{0.62f, 0.66f, 0.74f, 1.0f};
    Color ground{0.42f, 0.4f, 0.38f, 1.0f};
};

// A CPU mesh: the arrays as uploaded.
class Mesh {
public:
    IndexFormat indexFormat = IndexFormat::UInt16;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv0;
    std::vector<Vector4> tangents;
    std::vector<Color32> colors;
    std::vector<std::int32_t> triangles;  // sub-mesh 0

    // Fails with std::out_of_range when an index is outside the vertices, or with std::length_error when
    // 16-bit indices cannot address the vertex count.
    void SetTriangles(std::vector<std::int32_t> indices);
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    // Computed once per version (a mesh whose vertices change says so through MarkModified).
    Bounds GetBounds() const;
    int GetId() const { return _id; }
    // Changes with every SetTriangles and MarkModified, so a backend knows when to upload again.
    std::uint64_t GetVersion() const { return _version; }
    void MarkModified() { ++_version; }
    Mesh();

private:
    int _id;
    std::uint64_t _version = 1;
    mutable std::uint64_t _boundsVersion = 0;
    mutable Bounds _bounds;
};

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() { SetDrawRole(DrawRole::Mesh); }
    std::string TypeName() const override { return "MeshRenderer"; }
    std::shared_ptr<const Mesh> mesh;
    int material = 0;
    // Shown instead of the material's own texture when set (made in code: previews).
    std::shared_ptr<const Texture2D> mainTexture;
    // How far the mesh is washed towards white, 0 to 1 (a figure flashing as it is hit).
    float flash = 0.0f;
    // World-space bounds of the mesh under this object's transform.
    Bounds GetWorldBounds() const;

protected:
    bool TakesFramePasses() const override { return false; }
};

struct DrawCall {
    int meshId = 0;
    int material = 0;
    Matrix4x4 localToWorld = Matrix4x4::Identity();
    const Texture2D* texture = nullptr;  // the renderer's main texture, or null for the material's
    float flash = 0.0f;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void BeginFrame(const Camera& camera) = 0;
    virtual void Draw(const DrawCall& call, const Mesh& mesh) = 0;
    virtual void DrawGizmos(const std::vector<GizmoPrimitive>& primitives) = 0;
    // Each playing or finishing particle system with live particles, after the meshes.
    virtual void DrawParticles(const ParticleSystem& /*system*/) {}
    virtual void SetLighting(const SceneLighting& /*lighting*/) {}
    virtual void EndFrame() = 0;
};

class HeadlessRenderBackend final : public IRenderBackend {
public:
    void BeginFrame(const Camera& camera) override;
    void Draw(const DrawCall& call, const Mesh& mesh) override;
    void DrawGizmos(const std::vector<GizmoPrimitive>& primitives) override;
    void DrawParticles(const ParticleSystem& system) override;
    void EndFrame() override { ++_frames; }

    int GetFrameCount() const { return _frames; }
    // Particles submitted in the last frame.
    int GetParticleCount() const { return _particles; }
    const std::vector<DrawCall>& GetDraws() const { return _draws; }
    const std::vector<GizmoPrimitive>& GetGizmos() const { return _gizmos; }
    Matrix4x4 GetViewProjection() const { return _viewProjection; }

private:
    int _frames = 0;
    int _particles = 0;
    std::vector<DrawCall> _draws;
    std::vector<GizmoPrimitive> _gizmos;
    Matrix4x4 _viewProjection = Matrix4x4::Identity();
};

// One frame through `backend` from `camera`: the renderers on layers in the camera's culling mask;
// `gizmos` may be nullptr.
void RenderScene(const SceneManager& scenes, const Camera& camera, IRenderBackend& backend,
                 const GizmoRecorder* gizmos = nullptr);

}  // namespace Platform::Render
