/*
 * Calls a prefab empty only when its sides, detached faces and brush all are.
 */
#include "voxels/MeshPrefab.hpp"

namespace Voxels {

bool MeshPrefab::IsEmpty() const {
    for (const auto& face : Sides)
        if (!face.IsEmpty()) return false;
    for (const auto& face : Detached)
        if (!face.IsEmpty()) return false;
    return Brush.empty();
}

}  // namespace Voxels
