/*
 * Derives neighbour offset lists from the constant plane tables by pushing each plane's eight
 * cells one step along a face normal. Build fills the shared tables once, and the accessors call
 * Generate first, so the references they return point at finished data that is not changed again.
 */
#include "voxels/AmbientOcclusion.hpp"

#include <algorithm>
#include <mutex>

namespace Voxels {

namespace {

struct Tables {
    std::array<AmbientOcclusion::Offsets8, 6> Faces{};
    std::vector<int3> Unique;
};

std::once_flag generated;
Tables tables;

void Build() {
    constexpr std::array<int3, 6> normals{int3{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    std::array<AmbientOcclusion::Offsets8, 6> lists{};
    for (int i = 0; i < 6; ++i) {
        // Picks the plane perpendicular to the normal: i = 0 to 5 gives 2, 1, 0, 0, -1, -2, and
        // the sign is dropped below. So i = 4 (+y) uses plane 1, where y = 0.
        int plane = 2 - (i % 3) - 2 * (i / 3);
        if (plane < 0) plane = -plane;
        for (size_t k = 0; k < 8; ++k)
            lists[static_cast<size_t>(i)][k] =
                AmbientOcclusion::Planes[static_cast<size_t>(plane)][k] + normals[static_cast<size_t>(i)];
    }
    // The lists by normal (-x, -y, -z, +z, +y, +x), with an empty slot at 3, taken as 2, 1, 4, 0, 6, 5:
    // that is the face order Back, Down, Forward, Left, Right, Up.
    tables.Faces = {lists[2], lists[1], lists[3], lists[0], lists[5], lists[4]};
    // Neighbouring faces share edge and corner cells, so the 48 entries shrink to 20 distinct
    // offsets, in order of first appearance.
    for (const auto& list : lists)
        for (const int3& offset : list)
            if (std::find(tables.Unique.begin(), tables.Unique.end(), offset) == tables.Unique.end())
                tables.Unique.push_back(offset);
}

}  // namespace

void AmbientOcclusion::Generate() { std::call_once(generated, Build); }

const std::array<AmbientOcclusion::Offsets8, 6>& AmbientOcclusion::FacesOffsetByDirections() {
    Generate();
    return tables.Faces;
}

const std::vector<int3>& AmbientOcclusion::UniqueIndexes() {
    Generate();
    return tables.Unique;
}

// Opposite sides share a plane, hence s / 2. For side 1, corner 0, k = 2 the sum is (1, 0, -1) +
// (-1, -1, 0) = (0, -1, -1).
std::array<std::array<std::array<int3, 4>, 4>, 6> AmbientOcclusion::GenerateTable() {
    Generate();
    std::array<std::array<std::array<int3, 4>, 4>, 6> table{};
    for (size_t s = 0; s < 6; ++s)
        for (size_t c = 0; c < 4; ++c)
            for (size_t k = 0; k < 4; ++k) table[s][c][k] = NeighborsByPlane[s / 2][k] + QuadBySide[s][c];
    return table;
}

}  // namespace Voxels
