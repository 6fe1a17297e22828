// Voxel models: the small things of the world (figures' body parts, tools, pickups, resources) built
// from coloured voxels, meshed once and drawn by name.
//
// - `MeshVoxels` turns a box of coloured cells into a mesh: the faces between a filled cell and an
//   empty one, merged into larger quads where colour and corner shading agree; each corner is darkened
//   by the filled cells around it on the face's side (ambient occlusion), so creases and the cells
//   under an overhang read darker. Positions are in model units (cells times the voxel size, cell (0,
//   0, 0) spanning [0, size) from the shape's origin); faces wind clockwise seen from outside.
// - The model file (docs/formats/voxel-mesh-file.md) holds named meshes; `ReadModelFile` checks every
//   count, length and index against what remains before it allocates and fails with ModelFileError
//   naming the source, `WriteModelFile` refuses what the format cannot hold.
// - `ModelLibrary::Shared()` is the process's library: on first use it reads "Voxels/FigureMeshes" from
//   the default resource store (a missing or broken file leaves it empty and `LoadError` says why).
//   Templates name its models in their mesh renderers ("model"); meshes are shared, never copied.
// Main thread only, apart from the pure functions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Color.hpp"
#include "platform/core/Int3.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform::Files {
class ResourceStore;
}

namespace Platform::Render {

class ModelFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A box of cells, x fastest, then y, then z; 0 is empty, k > 0 is colors[k - 1].
struct VoxelShape {
    int3 size;
    float voxel = 0.125f;
    // Where cell (0, 0, 0)'s lower corner lies in model units.
    Vector3 origin;
    std::vector<std::uint8_t> cells;
    std::vector<Color32> colors;

    VoxelShape() = default;
    VoxelShape(int3 size, float voxel, Vector3 origin);
    bool Inside(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < size.x && y < size.y && z < size.z;
    }
    std::uint8_t At(int x, int y, int z) const {
        return Inside(x, y, z) ? cells[static_cast<std::size_t>(x + size.x * (y + size.y * z))] : 0;
    }
    void Set(int x, int y, int z, std::uint8_t value) {
        if (Inside(x, y, z)) cells[static_cast<std::size_t>(x + size.x * (y + size.y * z))] = value;
    }
};

// How much light a corner keeps with 0 to 3 of its three neighbours on the face's side filled (both
// sides filled count as 3): 1, 0.8, 0.65, 0.5.
float CornerLight(int blocked);

Mesh MeshVoxels(const VoxelShape& shape);

struct NamedMesh {
    std::string name;
    Mesh mesh;
};

std::vector<std::uint8_t> WriteModelFile(const std::vector<std::pair<std::string, const Mesh*>>& models);
std::vector<NamedMesh> ReadModelFile(std::span<const std::uint8_t> bytes, std::string_view source);

class ModelLibrary {
public:
    static constexpr std::string_view ShippedPath = "Voxels/FigureMeshes";

    static ModelLibrary& Shared();

    // Replaces the library's models with those of the store's model file; false (and LoadError) when it
    // is missing or broken, leaving the library empty.
    bool Load(const Files::ResourceStore& store);
    void Add(std::string name, std::shared_ptr<const Mesh> mesh);
    void Clear();
    // Null when the library has no model of that name.
    std::shared_ptr<const Mesh> Find(std::string_view name) const;
    std::size_t Count() const { return _models.size(); }
    const std::string& LoadError() const { return _error; }

private:
    void EnsureLoaded();
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> _models;
    std::string _error;
    bool _loaded = false;
};

}  // namespace Platform::Render
