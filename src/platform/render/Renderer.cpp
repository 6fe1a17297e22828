#include "platform/render/Renderer.hpp"

#include <functional>
#include <limits>
#include <stdexcept>

#include "platform/scene/SceneManager.hpp"

namespace Platform::Render {

namespace {
int nextMeshId = 1;
}

Mesh::Mesh() : _id(nextMeshId++) {}

void Mesh::SetTriangles(std::vector<std::int32_t> indices) {
    if (indexFormat == IndexFormat::UInt16 && vertices.size() > 65536)
        throw std::length_error("16-bit indices cannot address more than 65536 vertices.");
    for (auto i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) throw std::out_of_range("Triangle index out of range.");
    triangles = std::move(indices);
    ++_version;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = static_cast<size_t>(triangles[t]);
        const auto b = static_cast<size_t>(triangles[t + 1]);
        const auto c = static_cast<size_t>(triangles[t + 2]);
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] = normals[a] + n;
        normals[b] = normals[b] + n;
        normals[c] = normals[c] + n;
    }
    for (auto& n : normals) n = n.Normalized();
}

Bounds Mesh::GetBounds() const {
    if (vertices.empty()) return {};
    Vector3 min = vertices.front();
    Vector3 max = min;
    for (const auto& v : vertices) {
        min = Vector3::Min(min, v);
        max = Vector3::Max(max, v);
    }
    return Bounds::FromMinMax(min, max);
}

Bounds MeshRenderer::GetWorldBounds() const {
    if (!mesh) return Bounds(GetTransform().GetPosition(), Vector3::Zero());
    const Bounds local = mesh->GetBounds();
    const Matrix4x4 m = GetTransform().GetLocalToWorldMatrix();
    const Vector3 lo = local.center - local.extents;
    const Vector3 hi = local.center + local.extents;
    Vector3 min = m.MultiplyPoint3x4(lo);
    Vector3 max = min;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        const Vector3 p = m.MultiplyPoint3x4(corner);
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    return Bounds::FromMinMax(min, max);
}

void HeadlessRenderBackend::BeginFrame(const Camera& camera) {
    _draws.clear();
    _gizmos.clear();
    _viewProjection = camera.GetProjectionMatrix() * camera.GetWorldToCameraMatrix();
}

void HeadlessRenderBackend::Draw(const DrawCall& call, const Mesh&) { _draws.push_back(call); }

void HeadlessRenderBackend::DrawGizmos(const std::vector<GizmoPrimitive>& primitives) {
    _gizmos.insert(_gizmos.end(), primitives.begin(), primitives.end());
}

void RenderScene(const SceneManager& scenes, const Camera& camera, IRenderBackend& backend,
                 const GizmoRecorder* gizmos) {
    const auto planes = camera.CalculateFrustumPlanes();
    backend.BeginFrame(camera);
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
        if (!object.IsActiveInHierarchy()) return;
        for (auto* r : object.GetComponents<MeshRenderer>())
            if (r->IsEnabled() && r->mesh && TestPlanesAABB(planes, r->GetWorldBounds()))
                backend.Draw({r->mesh->GetId(), r->material, object.GetTransform().GetLocalToWorldMatrix()}, *r->mesh);
        Transform& t = object.GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) walk(t.GetChild(i).GetGameObject());
    };
    for (int i = 0; i < scenes.GetSceneCount(); ++i)
        for (GameObject* root : scenes.GetSceneAt(i)->GetRootGameObjects()) walk(*root);
    for (GameObject* root : scenes.GetKeepScene().GetRootGameObjects()) walk(*root);
    if (gizmos != nullptr) backend.DrawGizmos(gizmos->primitives);
    backend.EndFrame();
}

}  // namespace Platform::Render
