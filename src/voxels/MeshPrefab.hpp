// Mesh-block shapes as the palette sees them: the prepared geometry of one block variant and the
// named shapes of the block database that produce it.
//
// A `MeshPrefab` is built once per variant on the main thread and never changed afterwards, so the
// meshing workers read it without a guard.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "voxels/VoxelMath.hpp"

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

// Converts an authored shape, turned by a yaw in degrees, into a variant's geometry with atlas tiles
// (one tile (column, row) per direction-table position).
class MeshVoxelPrefab : public IMeshVoxelPrefab {
public:
    virtual MeshPrefab CreateTriangles(const std::vector<float2>& textures, float angle) = 0;
    virtual MeshPrefab CreateTrianglesWithDefaultTexture(float angle) = 0;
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
