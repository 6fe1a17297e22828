// The grid walk gizmo: a check of the kind of cell walk the voxel raycast performs, drawn in the scene
// view. It draws a 2D cell grid, a segment given by centre, length and angle, and two 3D walks along the
// behaviour's own forward direction (a simple walk whose first boundary is one cell further away on
// negative axes, and the exact one); two 2D walks over the segment are there for whoever calls them.
// It touches no voxels. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace Voxels {

class VoxelRaycastBehaviour : public Platform::Behaviour {
public:
    using Cell2 = std::pair<int32_t, int32_t>;

    std::string TypeName() const override { return "VoxelRaycastBehaviour"; }

    Platform::Vector2 _center{4.0f, 4.0f};
    float _length = 6.0f;
    float _angle = 30.0f;
    Platform::Vector2 _start;
    Platform::Vector2 _end;
    std::vector<Cell2> _positions;
    std::pair<int32_t, int32_t> _size{16, 16};
    int32_t _step = 16;

    VoxelRaycastBehaviour() { _positions.reserve(256); }

    // The settings as the editor keeps them valid after a change.
    void OnValidate();
    void OnDrawGizmos() override;
    bool Raycast(Platform::Vector3 start, Platform::Vector3 direction, float maxDistance) const;
    bool Raycast3D(Platform::Vector3 start, Platform::Vector3 direction, float maxDistance) const;
    void Raycast2D() const;
    void Raycast2DNaive();
};

}  // namespace Voxels
