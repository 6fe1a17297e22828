// Authored shapes of mesh blocks, stored as Wavefront OBJ text (docs/formats/shape-mesh.md).
//
// Reads positions, texture coordinates, normals and polygon faces (fanned into triangles); groups,
// objects, smoothing and material lines are ignored. The reader is strict: any malformed number,
// index or statement fails with MeshFileError naming the file and line, and nothing is returned.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "voxels/VoxelErrors.hpp"

namespace Platform::Render {
class Mesh;
}
namespace Platform::Files {
class ResourceStore;
}

namespace Voxels {

class ObjMeshFile {
public:
    static constexpr size_t MaxBytes = 1 << 20;
    // One shape is drawn per cell with 16-bit indices, so it never needs more corners than that.
    static constexpr size_t MaxVertices = 65536;

    // name labels error messages. Corners without a normal get their triangle's face normal; corners
    // without texture coordinates get (0, 0).
    static std::shared_ptr<Platform::Render::Mesh> Parse(std::string_view text, const std::string& name);
    static std::shared_ptr<Platform::Render::Mesh> Read(const std::filesystem::path& path);
    // A shape shipped under data/ ("Shapes/Stairs.obj"); MeshFileError when the store has no such file.
    static std::shared_ptr<Platform::Render::Mesh> Load(const Platform::Files::ResourceStore& store,
                                                        std::string_view path);
};

}  // namespace Voxels
