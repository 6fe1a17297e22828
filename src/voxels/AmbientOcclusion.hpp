// Neighbour offset tables for corner shading, in cells (x, y, z).
//
// The face tables are built on first use behind a once-flag, so any thread may read them; building
// them again changes nothing. No mesh of the game reads them yet: they serve the corner-shading bake.
#pragma once

#include <array>
#include <vector>

#include "voxels/VoxelMath.hpp"

namespace Voxels {

class AmbientOcclusion {
public:
    using Offsets8 = std::array<int3, 8>;

    // The eight neighbours of a cell within the planes z = 0, y = 0 and x = 0.
    static constexpr std::array<Offsets8, 3> Planes{{
        {int3{-1, 1, 0}, {0, 1, 0}, {1, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}},
        {int3{1, 0, -1}, {1, 0, 0}, {1, 0, 1}, {0, 0, -1}, {0, 0, 1}, {-1, 0, -1}, {-1, 0, 0}, {-1, 0, 1}},
        {int3{0, 1, -1}, {0, 1, 0}, {0, 1, 1}, {0, 0, -1}, {0, 0, 1}, {0, -1, -1}, {0, -1, 0}, {0, -1, 1}},
    }};
    // Corner lattice points of each side, sides in the order Up, Down, Back, Forward, Right, Left.
    static constexpr std::array<std::array<int3, 4>, 6> QuadBySide{{
        {int3{-1, 1, 1}, {-1, 1, 0}, {0, 1, 0}, {0, 1, 1}},
        {int3{-1, -1, 0}, {-1, -1, 1}, {0, -1, 1}, {0, -1, 0}},
        {int3{0, -1, -1}, {0, 0, -1}, {-1, 0, -1}, {-1, -1, -1}},
        {int3{-1, -1, 1}, {-1, 0, 1}, {0, 0, 1}, {0, -1, 1}},
        {int3{1, -1, 1}, {1, 0, 1}, {1, 0, 0}, {1, -1, 0}},
        {int3{-1, -1, 0}, {-1, 0, 0}, {-1, 0, 1}, {-1, -1, 1}},
    }};
    // The four cells sharing a lattice point, per plane.
    static constexpr std::array<std::array<int3, 4>, 3> NeighborsByPlane{{
        {int3{0, 0, 0}, {0, 0, -1}, {1, 0, -1}, {1, 0, 0}},
        {int3{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
        {int3{0, 0, 0}, {0, 1, 0}, {0, 1, -1}, {0, 0, -1}},
    }};

    static void Generate();
    // For each face (table order Back, Down, Forward, Left, Right, Up) the eight cells around the cell
    // in front of it. Generates on first use.
    static const std::array<Offsets8, 6>& FacesOffsetByDirections();
    // Every offset of those lists once.
    static const std::vector<int3>& UniqueIndexes();
    // [side of QuadBySide][corner][4 cells].
    static std::array<std::array<std::array<int3, 4>, 4>, 6> GenerateTable();
};

}  // namespace Voxels
