/*
 * Keeps a moving square of chunk columns filled around the camera. Update first fills what has
 * come into reach, then retires what lies too far, then releases retired columns in batches, so a
 * cell is never in the alive and dead sets at once.
 */
#include "voxels/tools/ChunkStreamBehaviour.hpp"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Voxels {

void ChunkStreamBehaviour::Update() {
    auto* driver = GetGameObject().GetComponent<VoxelWorldBehaviour>();
    Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
    if (driver == nullptr || driver->World() == nullptr || camera == nullptr) return;
    IChunkGeneratorBehaviour* source = driver->Generator();
    if (source == nullptr) return;
    VoxelWorld& world = *driver->World();
    const Platform::Vector3 p = camera->GetTransform().GetPosition();
    // Floor, not a plain cast: with columns 16 wide, x = -0.5 belongs to column -1, and truncation
    // would give 0.
    const int32_t cx = static_cast<int32_t>(std::floor(p.x / static_cast<float>(world.Index().Size.x)));
    const int32_t cz = static_cast<int32_t>(std::floor(p.z / static_cast<float>(world.Index().Size.z)));
    for (int32_t dx = -Radius; dx <= Radius; ++dx)
        for (int32_t dz = -Radius; dz <= Radius; ++dz) {
            const int3 cell{cx + dx, 0, cz + dz};
            _dead.erase(cell);
            if (!_alive.insert(cell).second) continue;
            source->Generate(world, world.Queue(), cell);
            ++_generated;
        }
    _leaving.clear();
    // With Radius 2 a column 3 away stays and one 4 away leaves. Leavers are collected first
    // because erasing from the set inside this loop would invalidate its iterator.
    for (const int3 cell : _alive)
        if (std::abs(cell.x - cx) > Radius + 1 || std::abs(cell.z - cz) > Radius + 1) _leaving.push_back(cell);
    for (const int3 cell : _leaving) {
        _alive.erase(cell);
        _dead.insert(cell);
    }
    if (++_frames % ReleaseEveryFrames == 0) {
        for (const int3 cell : _dead) world.ReleaseChunkAt(cell);
        _dead.clear();
    }
    source->DrawGrid(&_alive, &_dead);
}

void ChunkStreamBehaviour::OnDestroy() {
    // The source was handed pointers to this object's sets, so they are withdrawn before the sets
    // go.
    if (auto* driver = GetGameObject().GetComponent<VoxelWorldBehaviour>())
        if (IChunkGeneratorBehaviour* source = driver->Generator()) source->DrawGrid(nullptr, nullptr);
}

}  // namespace Voxels
