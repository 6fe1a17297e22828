// The mesh-to-voxel converter view: runs the conversion of one mesh block shape and gathers its welded
// vertices (faces' corners at exactly the same position count once) with their summed normals, drawn in
// the scene view (a dot per welded vertex, a line along its summed normal) for inspection. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "voxels/MeshPrefab.hpp"

namespace Platform::Render {
class Mesh;
}

namespace Voxels {

class MeshConverterBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "MeshConverterBehaviour"; }

    float _rotation = 0.0f;
    MeshPrefab _debug;
    std::shared_ptr<MeshVoxelPrefab> _voxel;
    std::vector<float2> _textures;
    bool _noTextureTinkering = false;
    std::vector<uint8_t> _verticeCount;
    std::vector<float3> _vertices;
    std::vector<float3> _normals;
    std::shared_ptr<Platform::Render::Mesh> _gizmo;
    // Runs Create when the scene starts (the editor ran it by hand).
    bool _createOnStart = true;

    void Start() override;
    void Create();
    static std::string GetUv(float4 uv);
    void DrawMeshOnlyStraightLines(const std::vector<FaceMesh>&, float3) {}
    void OnDrawGizmos() override;

private:
    void Weld(const FaceMesh& face);
};

}  // namespace Voxels
