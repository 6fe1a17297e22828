#include "game/world/VoxelNavigation.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/game/ITime.hpp"
#include "game/world/VoxelFeature.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/di/Scope.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraRig.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Ecs::Game {

namespace {

using Tolvar::ITime;

// The voxel world's cells as physics sees the ground: a cell is solid when its chunk is alive and holds a
// block there. Without a started voxel world nothing is solid. The world is one chunk high: a read at
// or above the chunk height finds the column's chunk again (at the height modulo the chunk's), which
// would stand a copy of the level over it, so nothing there is solid.
class VoxelTerrain final : public Platform::Physics::ITerrain {
public:
    bool IsSolid(Platform::int3 cell) const override {
        Voxels::VoxelWorldBehaviour* behaviour = Voxels::VoxelWorldBehaviour::Instance();
        Voxels::VoxelWorld* world = behaviour ? behaviour->World() : nullptr;
        Voxels::Voxel voxel;
        Voxels::Chunk* chunk = nullptr;
        return world && cell.y < world->Index().Size.y && world->TryGetVoxel(cell, voxel, chunk) && voxel.Id != 0;
    }
    // The walkable area reads a tile's box at a time: each column's chunk is found once per chunk it
    // crosses, not once per cell.
    void ReadSolid(Platform::int3 origin, Platform::int3 size, std::uint8_t* out) const override {
        Voxels::VoxelWorldBehaviour* behaviour = Voxels::VoxelWorldBehaviour::Instance();
        Voxels::VoxelWorld* world = behaviour ? behaviour->World() : nullptr;
        const size_t total = static_cast<size_t>(size.x) * size.y * size.z;
        std::fill(out, out + total, std::uint8_t{0});
        if (world == nullptr) return;
        const Voxels::VoxelIndexCalculator& index = world->Index();
        const int y0 = std::max(origin.y, 0), y1 = std::min(origin.y + size.y, index.Size.y);
        for (int z = 0; z < size.z; ++z) {
            for (int x = 0; x < size.x;) {
                const Platform::int3 cell{origin.x + x, 0, origin.z + z};
                const Platform::int3 c = world->GetChunkCoordinatesFromPosition(cell);
                // The cells of this row inside chunk column c.
                const int run = std::min(size.x - x, (c.x + 1) * index.Size.x - cell.x);
                Voxels::Chunk* chunk = nullptr;
                if (world->TryGetChunk(c, chunk) && chunk != nullptr) {
                    const int lx = cell.x - c.x * index.Size.x, lz = cell.z - c.z * index.Size.z;
                    for (int y = y0; y < y1; ++y) {
                        std::uint8_t* row = out + (static_cast<size_t>(y - origin.y) * size.z + z) * size.x + x;
                        for (int i = 0; i < run; ++i)
                            row[i] =
                                chunk->Blocks[static_cast<size_t>(index.GetIndexFromPosition(lx + i, y, lz))].Id != 0;
                    }
                }
                x += run;
            }
        }
    }
};

// Hands physics the voxel terrain for the life of the game scope (a scope without physics has none).
class VoxelTerrainBinding final : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    explicit VoxelTerrainBinding(std::shared_ptr<Platform::Physics::PhysicsWorld> physics)
        : _physics(std::move(physics)) {}
    void Initialize() override {
        if (_physics) _physics->SetTerrain(&_terrain);
    }
    void Dispose() override {
        if (_physics) _physics->SetTerrain(nullptr);
    }

private:
    std::shared_ptr<Platform::Physics::PhysicsWorld> _physics;
    VoxelTerrain _terrain;
};

// The walkable area over the voxel terrain for the life of the game scope. Made as the scope is built,
// before the scene's objects, because navigation agents join the current mesh when they are enabled.
// Each frame, after the game features, the tiles under voxel chunks that came or went since the last
// frame are rebuilt (on the mesh's own workers) and the agents move by the velocity the game gave them.
class VoxelNavigation final : public Platform::Di::IInitializable,
                              public Platform::Di::ITickable,
                              public Platform::Di::IDisposable {
public:
    static constexpr int ChunkSize = Ecs::Game::VoxelFeature::CellSize;
    // Cells from the origin the walkable area reaches along x and z (a thousand chunks each way).
    static constexpr int WorldReach = 1024 * ChunkSize;
    // A chunk row streaming in marks tens of tiles; their cells are read over a few frames.
    static constexpr int TilesPerUpdate = 6;

    VoxelNavigation(std::shared_ptr<ITime> time, std::shared_ptr<Ecs::Game::VoxelFeature> chunks)
        : _time(std::move(time)), _chunks(std::move(chunks)) {}
    ~VoxelNavigation() override { Dispose(); }

    void Initialize() override {
        // A chunk row streaming in makes a few dozen tiles to build, 1-2 ms each, taken a few at an
        // Update. In lockstep the next frame waits for them, building one itself: one builder fewer
        // than an Update takes has them all in within one build's time, where fewer would make it two.
        _workers = std::make_unique<Platform::WorkerPool>(TilesPerUpdate - 1, "Navigation");
        // The level lies in one chunk's height from y = 0 up; the mesh leaves the agent's height of
        // room above its top cells.
        Platform::Nav::NavSettings settings;
        settings.worldMin.y = 0;
        settings.worldMax.y = ChunkSize;
        // The level may reach any distance the player walks; the tiles that hold a mesh are those of
        // the chunks alive around the camera (at most the chunk map's capacity), so the cap stays far
        // above them whatever the level's size.
        settings.worldMin.x = settings.worldMin.z = -WorldReach;
        settings.worldMax.x = settings.worldMax.z = WorldReach;
        settings.maxTiles = 1024;
        settings.tilesPerUpdate = TilesPerUpdate;
        _mesh = std::make_unique<Platform::Nav::NavMesh>(_terrain, settings, _workers.get());
    }
    void Tick() override {
        if (!_mesh) return;
        if (_chunks) Follow(_chunks->AliveChunks());
        FollowEdits();
        if (const auto focus = Focus()) _mesh->SetFocus(*focus);
        _mesh->Update(_time->Delta());
    }
    void Dispose() override {
        _mesh.reset();
        _workers.reset();
    }

private:
    // What the view follows (the player), else the camera itself.
    std::optional<Platform::Vector3> Focus() {
        Platform::Render::Camera* camera = Platform::Render::Camera::GetMain();
        if (camera == nullptr) return std::nullopt;
        // Asked every frame: the rig is kept between changes of the hierarchy, and of the main camera.
        if (_rigCamera.Get() != camera) {
            _rig.Forget();
            _rigCamera = Platform::Weak<Platform::Render::Camera>::From(camera);
        }
        if (auto* rig = _rig.Get([camera] { return camera->GetComponent<Platform::Render::CameraRig>(); }))
            if (auto* active = rig->GetActiveVirtualCamera())
                if (auto* target = active->follow.Get()) return target->GetPosition();
        return camera->GetTransform().GetPosition();
    }
    void Follow(const Voxels::ChunkCoordinates& alive) {
        bool changed = false;
        for (const Voxels::int3 chunk : alive)
            if (!_known.contains(chunk)) changed |= Rebuild(chunk);
        for (const Voxels::int3 chunk : _known)
            if (!alive.contains(chunk)) changed |= Rebuild(chunk);
        // Copied only when the set changed: a still camera costs lookups, no allocation.
        if (changed) _known = alive;
    }
    // Chunks whose voxels were written (buildings stamped, rolled back) walk as they now stand.
    void FollowEdits() {
        Voxels::VoxelWorldBehaviour* behaviour = Voxels::VoxelWorldBehaviour::Instance();
        Voxels::VoxelWorld* world = behaviour ? behaviour->World() : nullptr;
        if (world == nullptr || world->Queue().Changed.empty()) return;
        for (const Voxels::int3 chunk : world->Queue().Changed) Rebuild(chunk);
        world->Queue().Changed.clear();
    }
    // Marks the chunk's tiles; always a change.
    bool Rebuild(Voxels::int3 chunk) {
        const Platform::int3 min{chunk.x * ChunkSize, chunk.y * ChunkSize, chunk.z * ChunkSize};
        _mesh->Rebuild(min, {min.x + ChunkSize - 1, min.y + ChunkSize - 1, min.z + ChunkSize - 1});
        return true;
    }

    std::shared_ptr<ITime> _time;
    std::shared_ptr<Ecs::Game::VoxelFeature> _chunks;
    VoxelTerrain _terrain;
    std::unique_ptr<Platform::WorkerPool> _workers;
    Platform::KeptComponent<Platform::Render::CameraRig> _rig;  // the main camera's
    Platform::Weak<Platform::Render::Camera> _rigCamera;
    std::unique_ptr<Platform::Nav::NavMesh> _mesh;
    Voxels::ChunkCoordinates _known;
};

}  // namespace

void RegisterVoxelNavigation(Platform::Di::ContainerBuilder& builder) {
    using Platform::Di::Resolver;
    builder.RegisterEntryPoint<VoxelTerrainBinding>([](Resolver& r) {
        return std::make_shared<VoxelTerrainBinding>(r.Owner().TryResolve<Platform::Physics::PhysicsWorld>());
    });
    builder.RegisterEntryPoint<VoxelNavigation>([](Resolver& r) {
        return std::make_shared<VoxelNavigation>(r.Resolve<ITime>(), r.Resolve<Ecs::Game::VoxelFeature>());
    });
}

}  // namespace Ecs::Game
