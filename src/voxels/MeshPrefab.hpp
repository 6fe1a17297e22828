// Mesh-block shapes as the palette sees them: the prepared geometry of one block variant and the
// named shapes of the block database that produce it.
//
// A `MeshPrefab` is built once per variant on the main thread and never changed afterwards, so the
// meshing workers read it without a guard.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "voxels/VoxelMath.hpp"

namespace Platform::Render {
class Mesh;
}

namespace Voxels {

struct FaceMesh {
    std::vector<float3> Vertices;
    std::vector<int32_t> Triangles;
    std::vector<float4> Uv;
    std::vector<float3> Normals;

    static FaceMesh Empty() { return {}; }
    bool IsEmpty() const { return Vertices.empty() && Triangles.empty(); }
};

struct MeshPrefab {
    std::array<FaceMesh, 6> Sides;     // by direction-table position
    std::array<FaceMesh, 6> Detached;  // by direction-table position
    std::vector<std::pair<float3, float3>> Brush;

    bool IsEmpty() const;
};

class IMeshVoxelPrefab {
public:
    virtual ~IMeshVoxelPrefab() = default;
    virtual const std::string& Name() const = 0;
    std::string ToString() const { return Name(); }
};

// One triangle of an authored shape, placed in the cell. Equal when the vertices and texture
// coordinates are (the normals are not compared).
struct Triangle {
    std::array<float3, 3> Vertices{};
    std::array<float3, 3> Normals{};
    std::array<float2, 3> Uv{};

    float3 Center() const;
    // (b - a) x (c - a), normalised; zero for a triangle whose corners lie on one line.
    float3 Normal() const;
    bool operator==(const Triangle& other) const { return Vertices == other.Vertices && Uv == other.Uv; }
    size_t Hash() const;
};

// An authored shape: an engine mesh placed in the cell by a yaw and an offset, converted per block
// variant (turned by a further yaw) into the faces that lie on each side of the cell, culled with that
// neighbour, and the faces inside the cell ("detached", drawn whenever the block is drawn), welded
// and given atlas texture coordinates. Triangles facing none of the six directions within 0.99 are
// dropped. Conversions run on the main thread and are not re-entrant for one shape (the brush list is
// reused scratch); the results are plain values.
class MeshVoxelPrefab : public IMeshVoxelPrefab {
public:
    using EdgeList = std::vector<std::pair<float3, float3>>;
    using UvFunction = std::function<float4(float2)>;
    static constexpr float TileSize = 0.0625f;  // one tile of a 16 x 16 atlas

    MeshVoxelPrefab(std::string name, std::shared_ptr<const Platform::Render::Mesh> mesh, float rotation = 0.0f,
                    float3 offset = {}, bool detachedModel = false);

    const std::string& Name() const override { return _name; }
    const std::shared_ptr<const Platform::Render::Mesh>& Mesh() const { return _mesh; }

    // textures: one atlas tile (column, row) per table position; IndexOutOfRangeError when fewer than six
    // (one for a detached model). VoxelError when the shape has no mesh.
    virtual MeshPrefab CreateTriangles(const std::vector<float2>& textures, float angle);
    // The mesh's own texture coordinates wrapped into 0..1.
    virtual MeshPrefab CreateTrianglesWithDefaultTexture(float angle);

    std::vector<Triangle> ConvertMeshToTriangles(float angle) const;
    // detached[k] stays empty (absent) when no triangle of that direction lies inside the cell.
    static void FindCoplanarAndDetachedTriangles(const std::vector<Triangle>& triangles,
                                                 std::array<std::vector<Triangle>, 6>& sides,
                                                 std::array<std::optional<std::vector<Triangle>>, 6>& detached);
    static void FindTrianglesForDirection(const std::vector<Triangle>& triangles, std::vector<Triangle>& sides,
                                          std::vector<Triangle>& detached, float3 direction);
    // Absent triangles give an empty face; otherwise corners are welded by exact position, the first
    // corner at a position deciding its texture coordinate and normal.
    static FaceMesh SideToMeshPrefab(const std::vector<Triangle>* triangles, const UvFunction& getUv);
    static MeshPrefab CreateDetachedTriangles(const UvFunction& getUv, const std::vector<Triangle>& triangles);
    EdgeList CreateBrush(const std::array<FaceMesh, 6>& detachedArray, const std::array<FaceMesh, 6>& sidesArray);
    static void ConvertToWireModel(EdgeList& edges, const std::array<FaceMesh, 6>& faces);
    static void ConvertToStraightLine(EdgeList& edges, float3 a, float3 b);
    static float GetDistanceAlongAxis(float3 vector, float3 axis);
    static bool IsStraight(float3 a, float3 b);
    static float4 GetUv(float2 texture, float2 source, float tileSize);

protected:
    // Shapes that build their geometry in code.
    MeshVoxelPrefab() = default;

private:
    MeshPrefab Convert(float angle, const std::function<UvFunction(size_t)>& uvFor);

    std::string _name;
    std::shared_ptr<const Platform::Render::Mesh> _mesh;
    float _rotation = 0.0f;
    float3 _offset{};
    bool _detachedModel = false;
    EdgeList _list;
};

class FenceMeshPrefab : public IMeshVoxelPrefab {
public:
    FenceMeshPrefab(std::string name, std::shared_ptr<MeshVoxelPrefab> center, std::shared_ptr<MeshVoxelPrefab> single,
                    std::shared_ptr<MeshVoxelPrefab> straight, std::shared_ptr<MeshVoxelPrefab> corner,
                    std::shared_ptr<MeshVoxelPrefab> triangle, std::shared_ptr<MeshVoxelPrefab> end)
        : _name(std::move(name)),
          Center(std::move(center)),
          Single(std::move(single)),
          Straight(std::move(straight)),
          Corner(std::move(corner)),
          Triangle(std::move(triangle)),
          End(std::move(end)) {}
    const std::string& Name() const override { return _name; }

private:
    std::string _name;

public:
    std::shared_ptr<MeshVoxelPrefab> Center, Single, Straight, Corner, Triangle, End;
};

class TorchMeshPrefab : public IMeshVoxelPrefab {
public:
    TorchMeshPrefab(std::string name, std::shared_ptr<MeshVoxelPrefab> floor, std::shared_ptr<MeshVoxelPrefab> wall)
        : _name(std::move(name)), Floor(std::move(floor)), Wall(std::move(wall)) {}
    const std::string& Name() const override { return _name; }

private:
    std::string _name;

public:
    std::shared_ptr<MeshVoxelPrefab> Floor, Wall;
};

}  // namespace Voxels
