// Developer stamp: a model file put into the world at the object's floored position and snapped yaw,
// remembered for a rollback, with its box drawn in the scene view. Nothing in the running game calls it.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.hpp"
#include "voxels/VoxelBuilding.hpp"

namespace Voxels {

class VoxelBoundsBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "VoxelBoundsBehaviour"; }

    std::shared_ptr<const VoxFile> File;
    bool ReplaceVoxels = true;

    // Loads the model against world, which later Put and Rollback write into; the world is unchanged.
    void Initialize(VoxelWorld& world);
    // Initialize on the started voxel world.
    void Draw();
    // Nothing happens before Initialize.
    void Put();
    void Rollback();
    void OnDrawGizmos() override;

    bool HasRollback() const { return !_stamp.RollbackEntries().empty(); }
    const VoxelStamp& Stamp() const { return _stamp; }
    const Platform::Bounds& ModelBox() const { return _stamp.ModelBox(); }

private:
    VoxelStamp _stamp;
    VoxelWorld* _voxelWorld = nullptr;
};

}  // namespace Voxels
