// Growable mesh buffers of one chunk. Clear keeps capacity, so meshing a chunk allocates nothing once
// the buffers have grown to the largest chunk seen. One job writes a buffer at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

class MeshData {
public:
    MeshData(int32_t vertices, int32_t triangles, bool grass);

    int32_t VerticesCountCache = 0;
    std::vector<float3> Vertices;
    std::vector<float3> Normals;
    std::vector<int32_t> Triangles;
    std::vector<float2> Uv;
    std::vector<Color32> Colors;

    bool IsGrass() const { return _isGrass; }
    void Clear();

private:
    bool _isGrass;
};

// Solid render types go into Solid, every other one into Grasslike.
class ChunkMesh {
public:
    ChunkMesh() : Solid(8192, 8192, false), Grasslike(2048, 2048, true) {}
    ChunkMesh(MeshData solid, MeshData grasslike) : Solid(std::move(solid)), Grasslike(std::move(grasslike)) {}

    MeshData Solid;
    MeshData Grasslike;

    void Clear() {
        Solid.Clear();
        Grasslike.Clear();
    }
};

class MeshDataCounter {
public:
    explicit MeshDataCounter(std::string name) : _name(std::move(name)) {}

    int32_t Total = 0, Max = 0, SmallerThan1024 = 0, SmallerThan2048 = 0, SmallerThan4096 = 0, SmallerThan8192 = 0,
            LargerThan8192 = 0;

    void CountSize(int32_t value);
    void Print() const {}
    const std::string& Name() const { return _name; }

private:
    std::string _name;
};

}  // namespace Voxels
