// Voxel buildings: a model file stamped into the block world at an object's floored position, turned
// by its yaw snapped down to a quarter turn, with what it overwrote kept for a rollback.
//
// Every chunk record of a model is stamped at the same origin (a building spans at most one chunk's
// extent before turning). The model box holds the cube p..p+1 of every non-empty voxel and the point
// (0.5, 0.5, 0.5); the world box and the chunk columns under it follow the turned footprint, so they
// name every column a stamp writes into. Rollback entries hold the block id and variant a cell had
// before the stamp (not a chunk palette index, which a regenerated chunk would not keep), only for
// cells whose chunk existed; restoring skips cells whose chunk has gone. A model voxel below the world
// is skipped, and a cell two model voxels hit keeps its state before the first: both so that a rollback
// gives back the ground as it was. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Bounds.hpp"
#include "platform/core/Rect.hpp"
#include "platform/scene/Component.hpp"
#include "voxels/Int3Hash.hpp"
#include "voxels/VoxFile.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"

namespace Voxels {

// The block a cell held: world palette id and variant; id 0 is an empty cell.
struct RollbackVoxel {
    uint16_t BlockId = 0;
    uint8_t Variant = 0;
    friend bool operator==(const RollbackVoxel&, const RollbackVoxel&) = default;
};

using RollbackMap = std::unordered_map<int3, RollbackVoxel, Int3Hash>;

class VoxelBuildingExtensions {
public:
    // Reads the model (VoxelFileError on bad input); blockNames is replaced by the file's names.
    static ChunkDataMap Initialize(VoxelWorld& world, std::vector<std::string>& blockNames, const VoxFile& file,
                                   Platform::Bounds& bounds);
    static Platform::Bounds ModelBox(const ChunkDataMap& data, const VoxelIndexCalculator& index);

    // Whole units, each component floored.
    static int3 FloorOrigin(Platform::Vector3 position);
    // Quarter turns 0..3 of a yaw in degrees, snapped down after bringing it into 0..360.
    static int32_t QuarterTurns(float yawDegrees);
    // The cell p turned by quarter turns about the vertical axis (one turn carries Forward to Right).
    static int3 Turn(int3 p, int32_t quarterTurns);
    // The model box turned like its cells and moved to origin.
    static Platform::Bounds WorldBox(const Platform::Bounds& model, int32_t quarterTurns, int3 origin);

    static Platform::Rect GetRect(const Platform::Bounds& box, float cellSize);
    static void FindIntersectingCells(std::vector<int3>& cells, const Platform::Rect& rect);
    static void FindIntersectingCells(std::vector<int3>& cells, const std::unordered_set<int3, Int3Hash>& exclude,
                                      const Platform::Rect& rect);
};

// A loaded model and its last stamp; the part the building and the bounds tool share.
class VoxelStamp {
public:
    bool ReplaceVoxels = true;

    void Load(VoxelWorld& world, const VoxFile& file);
    bool IsLoaded() const { return _data.has_value(); }
    // Stamps into world; throws the palette's KeyNotFoundError for a block the world lacks (the cells
    // written before it stay written and remembered).
    void Put(VoxelWorld& world, int3 origin, int32_t quarterTurns);
    void Rollback(VoxelWorld& world);
    void Clear();

    const ChunkDataMap* Data() const { return _data ? &*_data : nullptr; }
    const std::vector<std::string>& BlockNames() const { return _blockNames; }
    const Platform::Bounds& ModelBox() const { return _bounds; }
    const RollbackMap& RollbackEntries() const { return _rollback; }

private:
    std::vector<std::string> _blockNames;
    std::optional<ChunkDataMap> _data;
    Platform::Bounds _bounds;
    RollbackMap _rollback;
};

class VoxelBuildingBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "VoxelBuildingBehaviour"; }

    std::shared_ptr<const VoxFile> File;
    bool ReplaceVoxels = true;

    // Loads the model and computes Bounds and Cells from the object's position and yaw.
    void Initialize(VoxelWorld& world);
    void Put(VoxelWorld& world);
    void Rollback(VoxelWorld& world);
    // On the started voxel world, when something is remembered.
    void Rollback();
    // Forgets the model; the world keeps the stamped voxels.
    void Clear();
    // Developer action: loads on the started world when needed, then stamps.
    void Draw();

    const Platform::Bounds& Bounds() const { return _worldBounds; }
    const std::vector<int3>& Cells() const { return _cells; }
    const VoxelStamp& Stamp() const { return _stamp; }

private:
    VoxelStamp _stamp;
    Platform::Bounds _worldBounds;
    std::vector<int3> _cells;
};

}  // namespace Voxels
