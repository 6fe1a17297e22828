/*
 * Sizes and empties the mesh buffers and tallies mesh sizes into brackets.
 */
#include "voxels/MeshData.hpp"

namespace Voxels {

// Negative counts reserve nothing instead of wrapping to a huge size.
MeshData::MeshData(int32_t vertices, int32_t triangles, bool grass) : _isGrass(grass) {
    const auto v = static_cast<size_t>(vertices < 0 ? 0 : vertices);
    Vertices.reserve(v);
    Normals.reserve(v);
    Uv.reserve(v);
    Colors.reserve(v);
    Triangles.reserve(static_cast<size_t>(triangles < 0 ? 0 : triangles));
}

void MeshData::Clear() {
    VerticesCountCache = 0;
    Vertices.clear();
    Normals.clear();
    Triangles.clear();
    Uv.clear();
    Colors.clear();
}

// Each value enters one bracket only: 1024 counts in SmallerThan2048, not in SmallerThan1024.
void MeshDataCounter::CountSize(int32_t value) {
    ++Total;
    if (value < 1024)
        ++SmallerThan1024;
    else if (value < 2048)
        ++SmallerThan2048;
    else if (value < 4096)
        ++SmallerThan4096;
    else if (value < 8192)
        ++SmallerThan8192;
    else
        ++LargerThan8192;
    if (value > Max) Max = value;
}

}  // namespace Voxels
