/*
 * Turns a run-length encoded model into block writes in the world and can undo the last batch.
 * Load reads the file into chunk records, block names and a box; Put walks the records, turns and
 * shifts each position, notes what the cell held and writes the block by name; Rollback works
 * through those notes. The behaviour at the end supplies the object's position and yaw, and
 * derives from the same two values the world box and the columns under it. Load must come before
 * Put, which otherwise only empties the notes.
 */
#include "voxels/VoxelBuilding.hpp"

#include <cmath>

#include "platform/core/Mathf.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Voxels {

namespace {

// Calls visit(position inside the chunk, palette entry) for every non-empty voxel of a record.
template <class Visit>
void ForEachVoxel(const ChunkData& record, const VoxelIndexCalculator& index, Visit&& visit) {
    // Runs follow each other in index order, so i must advance over empty runs too, or the voxels
    // after them would shift.
    int32_t i = 0;
    for (const LengthEncodedVoxel& run : record.Voxels) {
        if (run.BlockId == 0) {
            i += run.Length;
            continue;
        }
        // Ids count from 1 because 0 means empty: id 1 is palette entry 0.
        const PalleteBlock& entry = record.Pallete.at(static_cast<size_t>(run.BlockId - 1));
        for (int32_t n = 0; n < run.Length; ++n, ++i) {
            const int4 p = index.GetPositionFromIndex(i);
            visit(int3{p.x, p.y, p.z}, entry);
        }
    }
}

}  // namespace

ChunkDataMap VoxelBuildingExtensions::Initialize(VoxelWorld& world, std::vector<std::string>& blockNames,
                                                 const VoxFile& file, Platform::Bounds& bounds) {
    // A local list leaves blockNames as it was when the load or the box throws.
    std::vector<std::string> names;
    ChunkDataMap data = VoxelSaveController::Load(world, file, names);
    bounds = ModelBox(data, world.Index());
    blockNames = std::move(names);
    return data;
}

Platform::Bounds VoxelBuildingExtensions::ModelBox(const ChunkDataMap& data, const VoxelIndexCalculator& index) {
    // Starts as a point, so a lone voxel at (4, 0, 0) gives x from 0.5 to 5 after the shift at the
    // end, not 4 to 5.
    Platform::Bounds box(Platform::Vector3{0, 0, 0}, Platform::Vector3{0, 0, 0});
    for (const auto& [position, record] : data)
        ForEachVoxel(record, index, [&](int3 p, const PalleteBlock&) {
            const Platform::Vector3 centre{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
            box.Encapsulate(centre - Platform::Vector3{0.5f, 0.5f, 0.5f});
            box.Encapsulate(centre + Platform::Vector3{0.5f, 0.5f, 0.5f});
        });
    box.center += Platform::Vector3{0.5f, 0.5f, 0.5f};
    return box;
}

int3 VoxelBuildingExtensions::FloorOrigin(Platform::Vector3 position) {
    return int3{Platform::Mathf::FloorToInt(position.x), Platform::Mathf::FloorToInt(position.y),
                Platform::Mathf::FloorToInt(position.z)};
}

int32_t VoxelBuildingExtensions::QuarterTurns(float yawDegrees) {
    // Converting NaN or infinity to an integer is undefined, so such a yaw counts as no turn.
    if (!std::isfinite(yawDegrees)) return 0;
    float yaw = std::fmod(yawDegrees, 360.0f);
    // fmod keeps the sign of its argument: -90 becomes 270, which is three turns.
    if (yaw < 0) yaw += 360.0f;
    const auto turns = static_cast<int32_t>(std::floor(yaw / 90.0f));
    // A tiny negative yaw plus 360 can round to exactly 360, which gives four turns; the mask
    // brings that back to 0.
    return turns & 3;
}

int3 VoxelBuildingExtensions::Turn(int3 p, int32_t quarterTurns) {
    // Exact integer turns: a float matrix of 90 degrees is a few bits off 0 and 1, and truncating its
    // products would move cells.
    switch (quarterTurns & 3) {
        // One turn takes (2, 0, 1) to (1, 0, -2). The mask above also accepts counts outside 0..3,
        // so -1 turns like 3.
        case 1:
            return int3{p.z, p.y, -p.x};
        case 2:
            return int3{-p.x, p.y, -p.z};
        case 3:
            return int3{-p.z, p.y, p.x};
        default:
            return p;
    }
}

Platform::Bounds VoxelBuildingExtensions::WorldBox(const Platform::Bounds& model, int32_t quarterTurns, int3 origin) {
    // Cell p fills p..p+1, so turning cells is turning space about the centre of cell 0, (0.5, y, 0.5).
    auto turn = [&](Platform::Vector3 v) {
        const float x = v.x - 0.5f, z = v.z - 0.5f;
        switch (quarterTurns & 3) {
            case 1:
                return Platform::Vector3{z + 0.5f, v.y, -x + 0.5f};
            case 2:
                return Platform::Vector3{-x + 0.5f, v.y, -z + 0.5f};
            case 3:
                return Platform::Vector3{-z + 0.5f, v.y, x + 0.5f};
            default:
                return v;
        }
    };
    // The turned corners are still opposite but no longer ordered, hence the Min and Max below.
    // One turn of a model spanning x 0..3 and z 0..2 gives corners (0, 1) and (2, -2) in x and z,
    // so the box spans x 0..2 and z -2..1.
    const Platform::Vector3 a = turn(model.Min()), b = turn(model.Max());
    const Platform::Vector3 shift{static_cast<float>(origin.x), static_cast<float>(origin.y),
                                  static_cast<float>(origin.z)};
    return Platform::Bounds::FromMinMax(Platform::Vector3::Min(a, b) + shift, Platform::Vector3::Max(a, b) + shift);
}

// Rounds outward to whole cells, with the world's z as the rectangle's y. For a cell size of 16, x
// from -3 to 20 gives xMin -1 and xMax 2, so the columns are -1, 0 and 1.
Platform::Rect VoxelBuildingExtensions::GetRect(const Platform::Bounds& box, float cellSize) {
    const float xMin = std::floor((box.center.x - box.extents.x) / cellSize);
    const float zMin = std::floor((box.center.z - box.extents.z) / cellSize);
    const float xMax = std::ceil((box.center.x + box.extents.x) / cellSize);
    const float zMax = std::ceil((box.center.z + box.extents.z) / cellSize);
    return Platform::Rect(xMin, zMin, xMax - xMin, zMax - zMin);
}

void VoxelBuildingExtensions::FindIntersectingCells(std::vector<int3>& cells, const Platform::Rect& rect) {
    static const std::unordered_set<int3, Int3Hash> none;
    FindIntersectingCells(cells, none, rect);
}

// Appends without clearing, so a caller that reuses its list empties it first. Cells carry y = 0,
// and entries in exclude match only if they do too.
void VoxelBuildingExtensions::FindIntersectingCells(std::vector<int3>& cells,
                                                    const std::unordered_set<int3, Int3Hash>& exclude,
                                                    const Platform::Rect& rect) {
    const int32_t x0 = Platform::Mathf::SaturateToInt(rect.x), z0 = Platform::Mathf::SaturateToInt(rect.y);
    // The sums are 64-bit because two saturated 32-bit values can overflow int32_t when added.
    const int64_t width = Platform::Mathf::SaturateToInt(rect.width),
                  height = Platform::Mathf::SaturateToInt(rect.height);
    for (int64_t x = x0; x < x0 + width; ++x)
        for (int64_t z = z0; z < z0 + height; ++z) {
            const int3 cell{static_cast<int32_t>(x), 0, static_cast<int32_t>(z)};
            if (!exclude.contains(cell)) cells.push_back(cell);
        }
}

// Fills locals first, so a load that throws leaves the previous model usable. Rollback entries of
// an earlier stamp survive a reload.
void VoxelStamp::Load(VoxelWorld& world, const VoxFile& file) {
    Platform::Bounds bounds;
    std::vector<std::string> names;
    ChunkDataMap data = VoxelBuildingExtensions::Initialize(world, names, file, bounds);
    _data = std::move(data);
    _blockNames = std::move(names);
    _bounds = bounds;
}

void VoxelStamp::Put(VoxelWorld& world, int3 origin, int32_t quarterTurns) {
    // Only the latest stamp can be undone: a second Put without a Rollback between them remembers
    // the first one's blocks as the earlier state.
    _rollback.clear();
    if (!_data) return;
    for (const auto& [position, record] : *_data)
        ForEachVoxel(record, world.Index(), [&](int3 p, const PalleteBlock& entry) {
            const int3 w = VoxelBuildingExtensions::Turn(p, quarterTurns) + origin;
            Voxel voxel;
            Chunk* chunk = nullptr;
            // A cell without a chunk is left for a later stamp once it exists. One below the world is
            // skipped, not written at height 0: its rollback entry would then empty the ground there.
            if (!world.TryGetVoxel(w, voxel, chunk)) return;
            RollbackVoxel before;
            const BlockCache* block = nullptr;
            if (voxel.Id != 0 && chunk->TryGet(voxel.Id, block) && block != nullptr)
                before = RollbackVoxel{block->Id.Value, block->Variant};
            // Two model voxels on one cell: the first entry stays, so a rollback restores the cell as it was
            // before this stamp rather than the first model voxel.
            _rollback.emplace(w, before);
            // The entry above is made before this test, so a rollback also sets cells that were
            // left alone here to their earlier block.
            if (!ReplaceVoxels && voxel.Id != 0) return;
            // Goes through the block's name, since entry.Index refers to the model's own name list
            // and not to the world's palette.
            world.SetVoxel(w, _blockNames.at(static_cast<size_t>(entry.Index)), entry.Variant);
        });
}

void VoxelStamp::Rollback(VoxelWorld& world) {
    for (const auto& [cell, before] : _rollback) {
        Voxel voxel;
        Chunk* chunk = nullptr;
        if (!world.TryGetVoxel(cell, voxel, chunk)) continue;
        if (before.BlockId == 0)
            world.SetVoxel(cell, Voxel{});
        else
            world.SetVoxel(cell, world.Pallete().GetBlock(before.BlockId, before.Variant).Name, before.Variant);
    }
    // Cleared only after the loop, so entries remain if a write throws. Cells skipped for a
    // missing chunk are forgotten here as well.
    _rollback.clear();
}

void VoxelStamp::Clear() {
    _blockNames.clear();
    _data.reset();
    _rollback.clear();
}

void VoxelBuildingBehaviour::Initialize(VoxelWorld& world) {
    if (!File) throw VoxelFileError("The voxel building has no model file");
    _stamp.Load(world, *File);
    const Platform::Transform& transform = GetTransform();
    // Bounds and cells are a snapshot of the transform, while Put reads it afresh; after the
    // object moves, call Initialize again to make them agree.
    _worldBounds = VoxelBuildingExtensions::WorldBox(
        _stamp.ModelBox(), VoxelBuildingExtensions::QuarterTurns(transform.GetLocalEulerAngles().y),
        VoxelBuildingExtensions::FloorOrigin(transform.GetPosition()));
    _cells.clear();
    VoxelBuildingExtensions::FindIntersectingCells(_cells, VoxelBuildingExtensions::GetRect(_worldBounds, 16.0f));
}

void VoxelBuildingBehaviour::Put(VoxelWorld& world) {
    // Copied at each Put, so a change to the public flag takes effect with the next stamp.
    _stamp.ReplaceVoxels = ReplaceVoxels;
    const Platform::Transform& transform = GetTransform();
    _stamp.Put(world, VoxelBuildingExtensions::FloorOrigin(transform.GetPosition()),
               VoxelBuildingExtensions::QuarterTurns(transform.GetLocalEulerAngles().y));
}

void VoxelBuildingBehaviour::Rollback(VoxelWorld& world) { _stamp.Rollback(world); }

void VoxelBuildingBehaviour::Rollback() {
    VoxelWorldBehaviour* instance = VoxelWorldBehaviour::Instance();
    if (instance == nullptr || instance->World() == nullptr || _stamp.RollbackEntries().empty()) return;
    _stamp.Rollback(*instance->World());
}

void VoxelBuildingBehaviour::Clear() { _stamp.Clear(); }

void VoxelBuildingBehaviour::Draw() {
    VoxelWorldBehaviour* instance = VoxelWorldBehaviour::Instance();
    if (instance == nullptr || instance->World() == nullptr) return;
    // An already loaded model is kept, so a different File is read only after Clear or an explicit
    // Initialize.
    if (!_stamp.IsLoaded()) Initialize(*instance->World());
    Put(*instance->World());
}

}  // namespace Voxels
