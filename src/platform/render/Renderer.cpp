/*
 * Turns the loaded scenes into one frame of backend calls, and holds the mesh upkeep those calls
 * depend on. RenderScene takes the frustum planes, then a SceneWalk goes down from each root,
 * submitting meshes at once while it sets particle systems and the first light aside for later.
 * Culling goes through MeshRenderer::GetWorldBounds to Mesh::GetBounds, whose cache holds as long
 * as the mesh's version stands still. Code that edits mesh arrays directly therefore has to call
 * MarkModified before the next frame.
 */
#include "platform/render/Renderer.hpp"

#include <array>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/core/Profiler.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

namespace {
// Ids start at 1, which leaves the default meshId of 0 in DrawCall to mean no mesh.
int nextMeshId = 1;
}

Mesh::Mesh() : _id(nextMeshId++) {}

// Vertices have to be filled first, as the indices are checked against their present count. Both
// checks come before the assignment, so a throw leaves the old triangles and version in place.
void Mesh::SetTriangles(std::vector<std::int32_t> indices) {
    // Exactly 65536 vertices pass: their indices run from 0 to 65535, the full range of 16 bits.
    if (indexFormat == IndexFormat::UInt16 && vertices.size() > 65536)
        throw std::length_error("16-bit indices cannot address more than 65536 vertices.");
    for (auto i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) throw std::out_of_range("Triangle index out of range.");
    triangles = std::move(indices);
    ++_version;
}

// A cross product is as long as twice its triangle's area, so the plain sum already gives larger
// triangles more weight. The version is not raised here.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles[t]);
        const auto b = static_cast<size_t>(triangles[t + 1]);
        const auto c = static_cast<size_t>(triangles[t + 2]);
        // The triangles field is public, so indices may not have gone through SetTriangles. A
        // negative one becomes a huge size_t and is skipped by the same test.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] = normals[a] + n;
        normals[b] = normals[b] + n;
        normals[c] = normals[c] + n;
    }
    for (auto& n : normals) n = n.Normalized();
}

Bounds Mesh::GetBounds() const {
    // The renderer asks every frame for every mesh it may draw; a walk over the vertices each time
    // would cost more than the draw.
    if (_boundsVersion == _version) return _bounds;
    // Marked before the empty case returns, so a mesh without vertices is cached too. The cached
    // version starts at 0 and the mesh's at 1, which makes the first call compute.
    _boundsVersion = _version;
    if (vertices.empty()) return _bounds = {};
    Vector3 min = vertices.front();
    Vector3 max = min;
    for (const auto& v : vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    return _bounds = Bounds::FromMinMax(min, max);
}

// Transforms the eight corners of the local box and encloses them again, since a rotated box is no
// longer axis-aligned. A cube with extents of 1 turned 45 degrees about z gets extents of about
// 1.41 in x and y. Without a mesh the result is a point at the object's position.
Bounds MeshRenderer::GetWorldBounds() const {
    if (!mesh) return Bounds(GetTransform().GetPosition(), Vector3::Zero());
    const Bounds local = mesh->GetBounds();
    const Matrix4x4 m = GetTransform().GetLocalToWorldMatrix();
    const Vector3 lo = local.center - local.extents;
    const Vector3 hi = local.center + local.extents;
    // Starting from a real corner instead of zero keeps the box from stretching to the world
    // origin.
    Vector3 min = m.MultiplyPoint3x4(lo);
    Vector3 max = min;
    // Each bit of i picks the low or high side of one axis: i = 5 (binary 101) takes hi.x, lo.y
    // and hi.z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 p = m.MultiplyPoint3x4(corner);
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

void HeadlessRenderBackend::BeginFrame(const Camera& camera) {
    _particles = 0;
    _draws.clear();
    _gizmos.clear();
    _viewProjection = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix();
}

// The call is copied, but its texture is a raw pointer, so a recorded draw does not keep the
// texture alive.
void HeadlessRenderBackend::Draw(const DrawCall& call, const Mesh&) { _draws.push_back(call); }

// Appends, so several calls in one frame add up until BeginFrame clears the list.
void HeadlessRenderBackend::DrawGizmos(const std::vector<GizmoPrimitive>& primitives) {
    _gizmos.insert(_gizmos.end(), primitives.begin(), primitives.end());
}

namespace {

// One walk of the hierarchy a frame: the meshes drawn as they are met, the particle systems kept to be
// drawn after every mesh, in the order met.
struct SceneWalk {
    const std::array<Plane, 6>& planes;
    IRenderBackend& backend;
    std::vector<const ParticleSystem*>& particles;
    int cullingMask = -1;
    // Mutable because Visit is const and still has to report its results to RenderScene.
    mutable std::int64_t draws = 0;
    mutable const Light* light = nullptr;

    // A mask of 5 (binary 101) shows layers 0 and 2. A layer outside 0..31 has no bit and counts
    // as seen; testing the range first also avoids an undefined shift.
    bool Seen(const GameObject& object) const {
        const int layer = object.GetLayer();
        return layer < 0 || layer > 31 || (static_cast<unsigned>(cullingMask) & (1u << layer)) != 0;
    }

    // An inactive object ends the descent, so its whole subtree is skipped. A layer outside the
    // mask hides only the object's own meshes and light; its children are still visited and tested
    // on their own layers.
    void Visit(GameObject& object) const {
        if (!object.IsActiveInHierarchy()) return;
        const bool seen = Seen(object);
        for (const auto& c : object.GetComponentList()) {
            // The role stands in for the concrete type and the casts below are unchecked, so a
            // component may only set a role that matches its class.
            switch (c->GetDrawRole()) {
                default:
                    break;
                case DrawRole::Mesh: {
                    const auto* r = static_cast<const MeshRenderer*>(c.get());
                    // The cheap tests come first and the bounds last. The null test on the mesh
                    // also guards the dereferences in the call below.
                    if (seen && !r->IsDestroyed() && r->IsEnabled() && r->mesh &&
                        TestPlanesAABB(planes, r->GetWorldBounds())) {
                        backend.Draw({r->mesh->GetId(), r->material, object.GetTransform().GetLocalToWorldMatrix(),
                                      r->mainTexture.get(), r->flash},
                                     *r->mesh);
                        ++draws;
                    }
                    break;
                }
                case DrawRole::Light: {
                    const auto* l = static_cast<const Light*>(c.get());
                    if (seen && light == nullptr && !l->IsDestroyed() && l->IsEnabled()) light = l;
                    break;
                }
                case DrawRole::Particles: {
                    const auto* p = static_cast<const ParticleSystem*>(c.get());
                    if (!p->IsDestroyed() && p->IsEnabled() && p->ParticleCount() > 0) particles.push_back(p);
                    break;
                }
            }
        }
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) Visit(t.GetChild(i).GetGameObject());
    }
};

// Scenes go in index order with the keep scene last, so a light in a loaded scene wins over one in
// the keep scene.
template <typename Visit>
void EachRoot(const SceneManager& scenes, Visit&& visit) {
    auto roots = [&](const Scene& scene) {
        for (int r = 0; r < scene.GetRootCount(); ++r) visit(scene.GetRoot(r));
    };
    for (int i = 0; i < scenes.GetSceneCount(); ++i) roots(*scenes.GetSceneAt(i));
    roots(scenes.GetKeepScene());
}

}  // namespace

void HeadlessRenderBackend::DrawParticles(const ParticleSystem& system) { _particles += system.ParticleCount(); }

void RenderScene(const SceneManager& scenes, const Camera& camera, IRenderBackend& backend,
                 const GizmoRecorder* gizmos) {
    const auto planes = camera.CalculateFrustumPlanes();
    backend.BeginFrame(camera);
    // Main thread only, as the scene graph is; kept so that a frame allocates nothing.
    static std::vector<const ParticleSystem*> particles;
    // The list is static and still holds the last frame's pointers; clearing drops them but keeps
    // the capacity.
    particles.clear();
    const SceneWalk walk{planes, backend, particles, camera.cullingMask};
    EachRoot(scenes, [&](GameObject& root) { walk.Visit(root); });
    for (const ParticleSystem* p : particles) backend.DrawParticles(*p);
    if (gizmos != nullptr) backend.DrawGizmos(gizmos->primitives);
    // Lighting arrives after the draws, so a backend that shades with it has to hold its draws
    // until EndFrame.
    backend.SetLighting(walk.light != nullptr ? walk.light->GetLighting() : SceneLighting{});
    backend.EndFrame();
    // The static reference means the counter is looked up once; every RenderScene call then adds
    // its own sample.
    static Profiling::ProfilerCounter& drawCalls =
        Profiling::ProfilerCounter::Get(Profiling::DrawCallsCategory, Profiling::DrawCallsStat);
    drawCalls.Sample(walk.draws);
}

}  // namespace Platform::Render
