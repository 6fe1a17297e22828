/*
 * Turns one block shape into triangles, merges the corners that share a position and draws the
 * merged result as gizmos. Start leads to Create, which stores the triangles in _debug and feeds
 * both of its face lists through Weld. Weld fills _vertices, _normals and _verticeCount in step,
 * so one index means the same corner in the three lists. Drawing works from that stored result, so
 * a changed rotation shows only after another Create.
 */
#include "voxels/tools/MeshConverterBehaviour.hpp"

#include <fmt/format.h>

#include "platform/render/Gizmos.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/GameObject.hpp"

namespace Voxels {

void MeshConverterBehaviour::Start() {
    if (_createOnStart && _voxel) Create();
}

void MeshConverterBehaviour::Create() {
    if (!_voxel) return;
    _debug = _noTextureTinkering ? _voxel->CreateTrianglesWithDefaultTexture(_rotation)
                                 : _voxel->CreateTriangles(_textures, _rotation);
    // Emptied first, so running Create again replaces the earlier result instead of welding onto
    // it.
    _verticeCount.clear();
    _vertices.clear();
    _normals.clear();
    for (const FaceMesh& face : _debug.Sides) Weld(face);
    for (const FaceMesh& face : _debug.Detached) Weld(face);
}

void MeshConverterBehaviour::Weld(const FaceMesh& face) {
    for (size_t j = 0; j < face.Vertices.size(); ++j) {
        const float3 position = face.Vertices[j];
        // Vertices beyond the end of the normal list add a zero normal, which leaves the sum as it
        // was.
        const float3 normal = j < face.Normals.size() ? face.Normals[j] : float3{};
        size_t k = 0;
        while (k < _vertices.size() && !(_vertices[k] == position)) ++k;
        if (k == _vertices.size()) {
            _vertices.push_back(position);
            _normals.push_back(normal);
            _verticeCount.push_back(1);
        } else {
            // The sum stays unscaled: (0, 1, 0) and (1, 0, 0) give (1, 1, 0), which is normalized
            // only when drawn.
            _normals[k] = _normals[k] + normal;
            _verticeCount[k] = static_cast<uint8_t>(_verticeCount[k] + 1);
        }
    }
}

std::string MeshConverterBehaviour::GetUv(float4 uv) {
    return fmt::format("{:.2f}:{:.2f}", uv.x * 100.0f, uv.y * 100.0f);
}

void MeshConverterBehaviour::OnDrawGizmos() {
    namespace Gizmos = Platform::Render::Gizmos;
    bool any = false;
    // A shape of detached faces only (the Cross) has its welded vertices there.
    for (const FaceMesh& face : _debug.Sides) any = any || !face.IsEmpty();
    for (const FaceMesh& face : _debug.Detached) any = any || !face.IsEmpty();
    if (!any) return;
    if (!_gizmo) _gizmo = std::make_shared<Platform::Render::Mesh>();
    // Kept so the matrix can be put back after drawing in the object's local space.
    const Platform::Matrix4x4 previous = Gizmos::GetMatrix();
    Gizmos::SetMatrix(GetTransform().GetLocalToWorldMatrix());
    Gizmos::SetColor(Platform::Color::White());
    for (const float3& vertex : _vertices) Gizmos::DrawSphere(vertex, 0.02f);
    Gizmos::SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    for (size_t i = 0; i < _vertices.size(); ++i)
        Gizmos::DrawLine(_vertices[i], _vertices[i] + _normals[i].Normalized() * 0.2f);
    Gizmos::SetMatrix(previous);
    Gizmos::SetColor(Platform::Color::White());
}

}  // namespace Voxels
