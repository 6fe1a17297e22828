// The render interface and its headless backend.
//
// Game code hands meshes and transforms to the renderer, never GL calls. `RenderScene` walks the loaded
// scenes depth first and submits every active, enabled `MeshRenderer` whose world bounds meet the
// camera's frustum, in scene order; the backend sees BeginFrame, the draws, the live particles, the gizmo
// primitives of the frame, then EndFrame. The headless backend records the last frame (its draw list is overwritten each
// frame) and counts frames.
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
    Bounds GetBounds() const;
    int GetId() const { return _id; }
    // Changes with every SetTriangles and MarkModified, so a backend knows when to upload again.
    std::uint64_t GetVersion() const { return _version; }
    void MarkModified() { ++_version; }
    Mesh();

private:
    int _id;
    std::uint64_t _version = 1;
};

class MeshRenderer : public Behaviour {
public:
    std::string TypeName() const override { return "MeshRenderer"; }
    std::shared_ptr<const Mesh> mesh;
    int material = 0;
    // Shown instead of the material's own texture when set (made in code: previews).
    std::shared_ptr<const Texture2D> mainTexture;
    // World-space bounds of the mesh under this object's transform.
    Bounds GetWorldBounds() const;
};

struct DrawCall {
    int meshId = 0;
    int material = 0;
    Matrix4x4 localToWorld = Matrix4x4::Identity();
    const Texture2D* texture = nullptr;  // the renderer's main texture, or null for the material's
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void BeginFrame(const Camera& camera) = 0;
    virtual void Draw(const DrawCall& call, const Mesh& mesh) = 0;
    virtual void DrawGizmos(const std::vector<GizmoPrimitive>& primitives) = 0;
    // Each playing or finishing particle system with live particles, after the meshes.
    virtual void DrawParticles(const ParticleSystem& /*system*/) {}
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
