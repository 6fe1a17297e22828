/*
 * Turns an engine mesh into the faces of one block variant. CreateTriangles and
 * CreateTrianglesWithDefaultTexture both go through Convert, which turns and places the triangles,
 * sorts them by direction into side and inside ones, welds each group into a face and collects the
 * straight edges as the brush. The two differ in the function that maps texture coordinates.
 * Positions are relative to the cell centre, so a side lies 0.5 from the origin.
 */
#include <cmath>
#include <functional>

#include "platform/core/Quaternion.hpp"
#include "platform/render/Renderer.hpp"
#include "voxels/Directions.hpp"
#include "voxels/MeshPrefab.hpp"
#include "voxels/VoxelErrors.hpp"

namespace Voxels {

namespace {

size_t Combine(size_t seed, float value) {
    return seed ^ (std::hash<float>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

float3 Triangle::Center() const {
    const float3 a = Vertices[0], b = Vertices[1], c = Vertices[2];
    return ((a + b) + c) / 3.0f;
}

// The length of the cross product is twice the area, so a tiny triangle also gives zero: legs of
// 0.003 at a right angle yield 0.000009. FindTrianglesForDirection then drops it.
float3 Triangle::Normal() const {
    const float3 n = float3::Cross(Vertices[1] - Vertices[0], Vertices[2] - Vertices[0]);
    const float length = n.Magnitude();
    return length > 1e-5f ? n / length : float3{};
}

// Normals are left out because operator== ignores them, and equal triangles must hash alike.
size_t Triangle::Hash() const {
    size_t seed = 0;
    for (const float3& v : Vertices) seed = Combine(Combine(Combine(seed, v.x), v.y), v.z);
    for (const float2& uv : Uv) seed = Combine(Combine(seed, uv.x), uv.y);
    return seed;
}

MeshVoxelPrefab::MeshVoxelPrefab(std::string name, std::shared_ptr<const Platform::Render::Mesh> mesh, float rotation,
                                 float3 offset, bool detachedModel)
    : _name(std::move(name)),
      _mesh(std::move(mesh)),
      _rotation(rotation),
      _offset(offset),
      _detachedModel(detachedModel) {}

std::vector<Triangle> MeshVoxelPrefab::ConvertMeshToTriangles(float angle) const {
    if (!_mesh) throw VoxelError("Mesh shape '" + _name + "' has no mesh");
    const Platform::Render::Mesh& mesh = *_mesh;
    const Platform::Quaternion q = Platform::Quaternion::AngleAxis(_rotation + angle, float3{0.0f, 1.0f, 0.0f});
    // Turning the offset as well means the shape is moved first and then turned about the cell
    // centre.
    const float3 offset = q * _offset;
    auto at = [&](int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size())
            throw IndexOutOfRangeError("Mesh shape '" + _name + "' has a triangle index outside its vertices");
        return static_cast<size_t>(index);
    };
    std::vector<Triangle> triangles;
    triangles.reserve(mesh.triangles.size() / 3);
    // One or two indices left over at the end are ignored.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        Triangle triangle;
        for (size_t k = 0; k < 3; ++k) {
            const size_t i = at(mesh.triangles[t + k]);
            triangle.Vertices[k] = q * mesh.vertices[i] + offset;
            // A mesh may have fewer normals or texture coordinates than vertices; the gaps become
            // zero.
            triangle.Normals[k] = i < mesh.normals.size() ? q * mesh.normals[i] : float3{};
            triangle.Uv[k] = i < mesh.uv0.size() ? mesh.uv0[i] : float2{};
        }
        triangles.push_back(triangle);
    }
    return triangles;
}

float MeshVoxelPrefab::GetDistanceAlongAxis(float3 vector, float3 axis) {
    const float length = axis.Magnitude();
    if (length < 1e-5f) return 0.0f;
    return std::fabs(float3::Dot(vector, axis) / length);
}

// A dot product above 0.99 allows a tilt of about 8 degrees, and a zero normal does not pass. With
// direction up, a triangle centred at y 0.48 is 0.02 from the cell's edge and goes to sides; at y
// 0.3 the gap is 0.2 and it goes to detached.
void MeshVoxelPrefab::FindTrianglesForDirection(const std::vector<Triangle>& triangles, std::vector<Triangle>& sides,
                                                std::vector<Triangle>& detached, float3 direction) {
    for (const Triangle& triangle : triangles) {
        if (float3::Dot(triangle.Normal(), direction) <= 0.99f) continue;
        const float distance = GetDistanceAlongAxis(triangle.Center(), direction);
        (std::fabs(distance - 0.5f) <= 0.05f ? sides : detached).push_back(triangle);
    }
}

void MeshVoxelPrefab::FindCoplanarAndDetachedTriangles(const std::vector<Triangle>& triangles,
                                                       std::array<std::vector<Triangle>, 6>& sides,
                                                       std::array<std::optional<std::vector<Triangle>>, 6>& detached) {
    // k is the direction-table position, the order that the prefab's faces and the atlas tiles
    // share.
    for (size_t k = 0; k < 6; ++k) {
        const int3 d = VoxelsConstants::DirectionVectors[k];
        std::vector<Triangle> side, inside;
        FindTrianglesForDirection(triangles, side, inside,
                                  float3{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)});
        sides[k] = std::move(side);
        if (!inside.empty())
            detached[k] = std::move(inside);
        else
            detached[k].reset();
    }
}

// A quad of two triangles has six corners but four positions, giving four vertices and indices
// such as 0, 1, 2, 0, 2, 3. Vertices, Uv and Normals grow together, so one index serves all three.
// The search is linear, so the cost can grow with the square of the corner count.
FaceMesh MeshVoxelPrefab::SideToMeshPrefab(const std::vector<Triangle>* triangles, const UvFunction& getUv) {
    if (!triangles) return FaceMesh::Empty();
    FaceMesh face;
    for (const Triangle& triangle : *triangles) {
        for (size_t k = 0; k < 3; ++k) {
            const float3 position = triangle.Vertices[k];
            size_t index = 0;
            while (index < face.Vertices.size() && !(face.Vertices[index] == position)) ++index;
            if (index == face.Vertices.size()) {
                face.Vertices.push_back(position);
                face.Uv.push_back(getUv(triangle.Uv[k]));
                face.Normals.push_back(triangle.Normals[k]);
            }
            face.Triangles.push_back(static_cast<int32_t>(index));
        }
    }
    return face;
}

// Everything goes into slot 0 without a direction test, so slanted triangles are kept, and no
// brush is made.
MeshPrefab MeshVoxelPrefab::CreateDetachedTriangles(const UvFunction& getUv, const std::vector<Triangle>& triangles) {
    MeshPrefab prefab;
    prefab.Detached[0] = SideToMeshPrefab(&triangles, getUv);
    return prefab;
}

void MeshVoxelPrefab::ConvertToStraightLine(EdgeList& edges, float3 a, float3 b) {
    if (IsStraight(a, b)) edges.emplace_back(a, b);
}

// Exactly two axes must differ by less than 0.1. An edge from (0, 0, 0) to (1, 0, 0) counts 2 and
// is kept, a diagonal to (1, 1, 0) counts 1, and two nearly equal points count 3. This keeps the
// diagonals that split an upright quad out of the brush.
bool MeshVoxelPrefab::IsStraight(float3 a, float3 b) {
    const int small = (std::fabs(b.x - a.x) < 0.1f) + (std::fabs(b.y - a.y) < 0.1f) + (std::fabs(b.z - a.z) < 0.1f);
    return small == 2;
}

// An edge shared by two triangles is added once for each of them.
void MeshVoxelPrefab::ConvertToWireModel(EdgeList& edges, const std::array<FaceMesh, 6>& faces) {
    for (const FaceMesh& face : faces) {
        for (size_t t = 0; t + 2 < face.Triangles.size(); t += 3) {
            const float3 a = face.Vertices.at(static_cast<size_t>(face.Triangles[t]));
            const float3 b = face.Vertices.at(static_cast<size_t>(face.Triangles[t + 1]));
            const float3 c = face.Vertices.at(static_cast<size_t>(face.Triangles[t + 2]));
            ConvertToStraightLine(edges, a, b);
            ConvertToStraightLine(edges, b, c);
            ConvertToStraightLine(edges, c, a);
        }
    }
}

// Clearing first keeps the edges of the previous variant out; the caller receives a copy.
MeshVoxelPrefab::EdgeList MeshVoxelPrefab::CreateBrush(const std::array<FaceMesh, 6>& detachedArray,
                                                       const std::array<FaceMesh, 6>& sidesArray) {
    _list.clear();
    ConvertToWireModel(_list, sidesArray);
    ConvertToWireModel(_list, detachedArray);
    return _list;
}

// Tile (3, 2) with source (0.5, 0.5) and tileSize 0.0625 gives (0.21875, 0.15625).
float4 MeshVoxelPrefab::GetUv(float2 texture, float2 source, float tileSize) {
    return float4{(texture.x + source.x) * tileSize, (texture.y + source.y) * tileSize, 0.0f, 0.0f};
}

MeshPrefab MeshVoxelPrefab::Convert(float angle, const std::function<UvFunction(size_t)>& uvFor) {
    const std::vector<Triangle> triangles = ConvertMeshToTriangles(angle);
    // Only mapping 0 is asked for here, which is why one tile is enough for a detached model.
    if (_detachedModel) return CreateDetachedTriangles(uvFor(0), triangles);
    std::array<std::vector<Triangle>, 6> sides;
    std::array<std::optional<std::vector<Triangle>>, 6> detached;
    FindCoplanarAndDetachedTriangles(triangles, sides, detached);
    MeshPrefab prefab;
    for (size_t k = 0; k < 6; ++k) {
        const UvFunction getUv = uvFor(k);
        prefab.Detached[k] = SideToMeshPrefab(detached[k] ? &*detached[k] : nullptr, getUv);
        prefab.Sides[k] = SideToMeshPrefab(&sides[k], getUv);
    }
    prefab.Brush = CreateBrush(prefab.Detached, prefab.Sides);
    return prefab;
}

MeshPrefab MeshVoxelPrefab::CreateTriangles(const std::vector<float2>& textures, float angle) {
    const size_t needed = _detachedModel ? 1 : 6;
    // The mapping below indexes textures unchecked, so the count is tested first.
    if (textures.size() < needed)
        throw IndexOutOfRangeError("Mesh shape '" + _name + "' needs " + std::to_string(needed) +
                                   " atlas tiles and was given " + std::to_string(textures.size()));
    return Convert(angle, [&textures](size_t k) -> UvFunction {
        // The tile is copied because the returned function outlives this call.
        const float2 tile = textures[k];
        return [tile](float2 uv) { return GetUv(tile, uv, TileSize); };
    });
}

MeshPrefab MeshVoxelPrefab::CreateTrianglesWithDefaultTexture(float angle) {
    // No tile list is involved, so every direction gets the same mapping; a coordinate of 1.25
    // becomes 0.25.
    return Convert(angle, [](size_t) -> UvFunction {
        return [](float2 uv) { return float4{std::fmod(uv.x, 1.0f), std::fmod(uv.y, 1.0f), 0.0f, 0.0f}; };
    });
}

}  // namespace Voxels
