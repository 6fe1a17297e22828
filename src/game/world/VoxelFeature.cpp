/*
 * Keeps the voxel chunks under the camera's view generated and stamps buildings into them. Each
 * Execute turns the camera bounds into a rectangle of cells, generates the missing ones, puts the
 * affected buildings on top and from time to time releases chunks left behind. Buildings arrive
 * and leave through registries shared by static methods: VoxBuildingSub fills them on spawn and
 * despawn, and the next Execute picks the changes up.
 */
#include "game/world/VoxelFeature.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/camera/CameraConversion.hpp"
#include "app/game/GameState.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "voxels/BlockCache.hpp"
#include "voxels/VoxelBuilding.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Ecs::Game {

using Platform::Bounds;
using Voxels::int3;

VoxelFeature::VoxelFeature(std::shared_ptr<Tolvar::Cameras::CameraGeometry> cameraGeometry)
    : _cameraGeometry(std::move(cameraGeometry)) {}

VoxelFeature::~VoxelFeature() {
    // The game scope's state may have ended first, and the registry with it.
    if (GameState::TryCurrent()) ClearRegistry();
}

void VoxelFeature::ClearRegistry() {
    Buildings().clear();
    NewBuildings().clear();
    BuildingToDraw().clear();
    ForceRedraw().clear();
}

void VoxelFeature::AddBuilding(Voxels::VoxelBuildingBehaviour& building) {
    // The bounds are the key, so two waiting buildings with equal bounds make the second call
    // throw.
    if (!NewBuildings()
             .emplace(building.Bounds(), Platform::Weak<Voxels::VoxelBuildingBehaviour>::From(&building))
             .second)
        throw std::invalid_argument("An item with the same key has already been added.");
}

void VoxelFeature::RemoveBuilding(Voxels::VoxelBuildingBehaviour& building) {
    Buildings().erase(building.Bounds());
    // The next Execute treats these cells as missing, generates those in view again and stamps the
    // remaining buildings back.
    for (const int3 cell : building.Cells()) ForceRedraw().insert(cell);
}

Platform::Rect VoxelFeature::Expand(Platform::Rect rect, float amount) {
    // Grows the rectangle on all four sides: x 10 and width 4 with amount 1 become x 9 and width
    // 6.
    return {rect.x - amount, rect.y - amount, rect.width + 2 * amount, rect.height + 2 * amount};
}

bool VoxelFeature::TryGetBlockNameAt(Platform::Vector3 position, std::string& name) {
    name.clear();
    auto* behaviour = Voxels::VoxelWorldBehaviour::Instance();
    Voxels::VoxelWorld* world = behaviour ? behaviour->World() : nullptr;
    if (world == nullptr) return false;
    // Blocks are centred on whole x and z but start at whole y, so x and z get half a cell before
    // truncation: (2.6, 1.9, 3.2) reads cell (3, 1, 3).
    int3 at{static_cast<int32_t>(position.x + 0.5f), static_cast<int32_t>(position.y),
            static_cast<int32_t>(position.z + 0.5f)};
    Voxels::Voxel voxel;
    Voxels::Chunk* chunk = nullptr;
    if (!world->TryGetVoxel(at, voxel, chunk)) return false;
    // A chunk with an offset is read that many cells lower: y 5 with offset 2 reads y 3. The
    // second read also replaces the chunk used for the name below.
    if (chunk->UpOffset != 0) {
        at.y -= chunk->UpOffset;
        if (!world->TryGetVoxel(at, voxel, chunk)) return false;
    }
    // Id 0 is the empty cell of every chunk: no block there.
    if (voxel.Id == 0) return false;
    // A block missing from the chunk's cache still counts as found; the result is then true with
    // an empty name.
    if (const Voxels::BlockCache* block = chunk->GetBlock(voxel.Id)) name = block->Name;
    return true;
}

namespace {

bool Contains(const std::vector<int3>& cells, int3 cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

template <class List>
void AddOnce(List& list, const Platform::Weak<Voxels::VoxelBuildingBehaviour>& building) {
    // Compares the live objects, not the handles, so a building queued from several cells is put
    // only once.
    const auto* b = building.Get();
    for (const auto& present : list)
        if (present.Get() == b) return;
    list.push_back(building);
}

}  // namespace

void VoxelFeature::Execute(World&) {
    // Held weakly and looked up again once the behaviour is gone. The generator is taken from the
    // same behaviour, so the two are replaced together.
    Voxels::VoxelWorldBehaviour* behaviour = _world.Get();
    if (behaviour == nullptr) {
        behaviour = Voxels::VoxelWorldBehaviour::Instance();
        if (behaviour == nullptr) return;
        _world = Platform::Weak<Voxels::VoxelWorldBehaviour>::From(behaviour);
        _generator = behaviour->Generator();
    }
    Voxels::VoxelWorld* world = behaviour->World();
    if (world == nullptr) return;

    Bounds bounds = _cameraGeometry->GetBounds();
    // The view's cells, capped: a camera over a damaged position (NaN, far, high above) must neither
    // overflow an int nor ask for millions of chunks.
    const auto cell = [](float coordinate, bool up) {
        // Rounds outward so that partly seen cells count: edges at 0.5 and 2.2 cells give 0 and 3,
        // a width of 3. NaN is tested first because clamp would let it through.
        const double index = up ? std::ceil(coordinate / CellSize) : std::floor(coordinate / CellSize);
        if (std::isnan(index)) return int32_t{0};
        return static_cast<int32_t>(std::clamp(index, -CellEdge, CellEdge));
    };
    const int32_t xmin = cell(bounds.center.x - bounds.extents.x, false);
    const int32_t zmin = cell(bounds.center.z - bounds.extents.z, false);
    const int32_t width = std::clamp(cell(bounds.center.x + bounds.extents.x, true) - xmin, 0, MaxCellsAcross);
    const int32_t height = std::clamp(cell(bounds.center.z + bounds.extents.z, true) - zmin, 0, MaxCellsAcross);

    // Must run before the search for missing cells, which skips whatever is still in _aliveChunks.
    for (const int3 cell : ForceRedraw()) _aliveChunks.erase(cell);
    ForceRedraw().clear();

    _onScreen.clear();
    // Widened by one cell for the building tests only; the cell rectangle above is already fixed.
    bounds.extents = bounds.extents + Platform::Vector3{CellSize, CellSize, CellSize};
    for (const auto& [box, building] : Buildings())
        if (building.Get() != nullptr && box.Intersects(bounds)) _onScreen.push_back(building);
    for (const auto& [box, building] : NewBuildings()) {
        if (Buildings().contains(box) || building.Get() == nullptr) continue;
        Buildings().emplace(box, building);
        if (box.Intersects(bounds)) {
            _onScreen.push_back(building);
            // Queued directly because its chunks may already be alive and would not be generated
            // again. A building out of view waits until one of its cells is generated.
            AddOnce(BuildingToDraw(), building);
        }
    }
    NewBuildings().clear();

    for (int32_t x = xmin; x < xmin + width; ++x)
        for (int32_t z = zmin; z < zmin + height; ++z)
            if (!_aliveChunks.contains(int3{x, 0, z})) _cells.push_back(int3{x, 0, z});

    for (const int3 cell : _aliveChunks) {
        if (_deadChunks.contains(cell)) continue;
        // One cell of margin keeps small camera movements from dropping and remaking chunks: with
        // xmin 4 and width 3, columns 4 to 6 are filled but 3 to 7 are kept. Cells outside stay in
        // _aliveChunks until the release below.
        const bool inside =
            cell.x >= xmin - 1 && cell.x < xmin + width + 1 && cell.z >= zmin - 1 && cell.z < zmin + height + 1;
        if (!inside) _deadChunks.insert(cell);
    }

    for (const int3 cell : _cells) {
        _aliveChunks.insert(cell);
        _deadChunks.erase(cell);
        if (_generator != nullptr) _generator->Generate(*world, *behaviour->Queue(), cell);
        for (const auto& building : _onScreen)
            if (const auto* b = building.Get(); b != nullptr && Contains(b->Cells(), cell))
                AddOnce(BuildingToDraw(), building);
    }
    // Runs after the whole generation loop, so a building across several new cells is stamped
    // once, after Generate was called for all of them.
    for (const auto& building : BuildingToDraw())
        if (auto* b = building.Get()) b->Put(*world);
    BuildingToDraw().clear();
    _cells.clear();

    if (_generator != nullptr) _generator->DrawGrid(&_aliveChunks, &_deadChunks);

    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    // Dead chunks gather between releases and go in one batch; without a player loop none are
    // released. Leaving _aliveChunks as well lets a cell be generated again when the view returns.
    if (loop != nullptr && loop->Time().FrameCount % ReleaseEveryFrames == 0) {
        for (const int3 cell : _deadChunks) {
            _aliveChunks.erase(cell);
            world->ReleaseChunkAt(cell);
        }
        _deadChunks.clear();
    }
}

void VoxBuildingSub::Spawn(CommandBuffer&, Entity, AArchBehaviour&) {
    Voxels::VoxelBuildingBehaviour* building = _building.Get();
    Voxels::VoxelWorldBehaviour* behaviour = Voxels::VoxelWorldBehaviour::Instance();
    // Without a building or a started voxel world the spawn does nothing, and nothing is
    // registered.
    if (building == nullptr || behaviour == nullptr || behaviour->World() == nullptr) return;
    building->Initialize(*behaviour->World());
    VoxelFeature::AddBuilding(*building);
    building->Put(*behaviour->World());
}

void VoxBuildingSub::Despawn(World&, Entity, AArchBehaviour&) {
    Voxels::VoxelBuildingBehaviour* building = _building.Get();
    if (building == nullptr) return;
    // Comes before Clear because it reads the building's bounds and cells.
    VoxelFeature::RemoveBuilding(*building);
    building->Clear();
}

}  // namespace Ecs::Game
