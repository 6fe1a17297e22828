#include "voxels/Block.hpp"

#include <fmt/format.h>

#include "voxels/VoxelErrors.hpp"

namespace Voxels {

std::string BlockId::ToString() const { return fmt::format("BlockId({0})", Value); }

std::shared_ptr<IMeshVoxelPrefab> BlocksDatabase::GetMesh(const std::string& id) const {
    for (const auto& mesh : Meshes) {
        if (mesh && mesh->Name() == id) return mesh;
    }
    throw KeyNotFoundError("Can't find a mesh with id '" + id + "'!");
}

std::string BlocksDatabase::GetMeshName(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Meshes.size())
        throw IndexOutOfRangeError(fmt::format("Mesh index {0} is outside 0..{1}", index, Meshes.size()));
    // An empty slot in the authored list reads as a nameless shape, as GetMesh skips it.
    const auto& mesh = Meshes[static_cast<size_t>(index)];
    return fmt::format("{0:03}\t{1}", index, mesh ? mesh->Name() : std::string());
}

}  // namespace Voxels
