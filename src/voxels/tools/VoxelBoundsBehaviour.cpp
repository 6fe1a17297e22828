/*
 * Stamps a model into the voxel world at the object's floored position and quarter turn, and can
 * take it back. Initialize, or Draw on its behalf, has to come first, because it records the world
 * and loads the stamp that the other methods use. Put and Rollback compare that world with the
 * running one and return silently if they differ.
 */
#include "voxels/tools/VoxelBoundsBehaviour.hpp"

#include "platform/render/Gizmos.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Voxels {

void VoxelBoundsBehaviour::Initialize(VoxelWorld& world) {
    // Thrown before the members change, so an earlier world and stamp survive a failed call.
    if (!File) throw VoxelFileError("The voxel bounds stamp has no model file");
    _voxelWorld = &world;
    _stamp.Load(world, *File);
}

void VoxelBoundsBehaviour::Draw() {
    VoxelWorldBehaviour* instance = VoxelWorldBehaviour::Instance();
    if (instance != nullptr && instance->World() != nullptr) Initialize(*instance->World());
}

void VoxelBoundsBehaviour::Put() {
    // The world of the last Initialize must still be the started one; a stale pointer is never written.
    VoxelWorldBehaviour* instance = VoxelWorldBehaviour::Instance();
    if (_voxelWorld == nullptr || instance == nullptr || instance->World() != _voxelWorld) return;
    // Copied on each Put, so a changed flag takes effect without loading again.
    _stamp.ReplaceVoxels = ReplaceVoxels;
    const Platform::Transform& transform = GetTransform();
    _stamp.Put(*_voxelWorld, VoxelBuildingExtensions::FloorOrigin(transform.GetPosition()),
               VoxelBuildingExtensions::QuarterTurns(transform.GetLocalEulerAngles().y));
}

void VoxelBoundsBehaviour::Rollback() {
    VoxelWorldBehaviour* instance = VoxelWorldBehaviour::Instance();
    if (_voxelWorld == nullptr || instance == nullptr || instance->World() != _voxelWorld) return;
    _stamp.Rollback(*_voxelWorld);
}

void VoxelBoundsBehaviour::OnDrawGizmos() {
    if (!_stamp.IsLoaded()) return;
    const Platform::Transform& transform = GetTransform();
    // Uses the same turn and origin as Put, so the box shows where the stamp would go.
    const Platform::Bounds box = VoxelBuildingExtensions::WorldBox(
        _stamp.ModelBox(), VoxelBuildingExtensions::QuarterTurns(transform.GetLocalEulerAngles().y),
        VoxelBuildingExtensions::FloorOrigin(transform.GetPosition()));
    Platform::Render::Gizmos::DrawWireCube(box.center, box.Size());
}

}  // namespace Voxels
