// Navigation meshes over the voxel terrain, built per tile with Recast and queried with Detour.
//
// The walkable surface is the top of solid cells with room above them (agent height), reachable with at
// most `agentClimb` of step; obstacles cut their box out of the surface. Tiles are square columns of
// `tileSize` cells over [worldMin, worldMax). `Rebuild` marks tiles dirty; `Update` (main thread, once a
// frame) snapshots the cells of dirty tiles, builds them on the worker pool and swaps finished tiles in.
// The main thread never waits for a build; without a pool, `Update` builds inline. A tile whose cells
// changed again while it was being built is built again; a result for a tile that changed is dropped.
// In lockstep (Platform::WorkerLockstep, headless runs) the tiles scheduled at one Update are all taken
// in at the next, in tile order, waiting for the workers there (and building the tiles no worker has
// started itself): the walkable area is then the same at every frame of a run whatever the machine's
// load. Only tiles with work pending are kept track of, so wide bounds cost nothing until their tiles
// are built, and a tile with no solid cell in its own columns is taken in empty without a build. A tile
// marked again whose cells and obstacles read as when its standing mesh was built (a digest of them is
// kept per standing tile) is not built again: marking generously costs a read of the cells only. The
// last tiles built are kept too: one that reads as a kept tile did (walking to and fro streams the same
// rows in and out), or without obstacles as a kept tile of another place did (flat ground is much
// alike), takes a copy of it, moved into place, at the next Update instead of a build.
//
// Queries and agents are main-thread only and read the tiles that are in: a tile still being built
// answers with its previous mesh (or none). Costs (docs/engine.md): one 16 x 16 tile builds in about a
// millisecond on a worker; a path query over a village is tens of microseconds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Int3.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class ComponentRegistry;
class WorkerPool;
}  // namespace Platform
namespace Platform::Render {
class NavMeshObstacle;
}

namespace Platform::Nav {

struct NavSettings {
    int3 worldMin{-256, -16, -256};  // cells; y is the lowest cell considered
    int3 worldMax{256, 64, 256};
    int tileSize = 16;       // cells along x and z
    float cellSize = 0.25f;  // horizontal sample size (a cell is 1 x 1 x 1)
    float cellHeight = 0.1f;
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentClimb = 0.55f;  // steps of half a cell, not whole cells
    float maxSlopeDegrees = 45.0f;
    // Tiles snapshotted (on the main thread) per Update; 0: every dirty tile. The rest wait for later
    // Updates: nearest the focus first when one is set (`SetFocus`), else in the order they were marked.
    int tilesPerUpdate = 0;
    // Tiles that may hold a mesh at once; 0: every tile of the bounds. A streamed world sets wide
    // bounds and a cap near what its view keeps alive, so the mesh costs what is near, not what exists.
    int maxTiles = 0;
};

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

class NavMesh;
struct AgentList;

// An axis-aligned box cut out of the walkable surface while enabled.
struct NavObstacle {
    Vector3 center;
    Vector3 size{1.0f, 1.0f, 1.0f};
    bool enabled = true;
};

class NavMesh {
public:
    using ObstacleId = int;

    // The first mesh made becomes the current one, which new agents join.
    NavMesh(const Physics::ITerrain& terrain, NavSettings settings = {}, WorkerPool* workers = nullptr);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    static NavMesh* Current();
    const NavSettings& Settings() const { return _settings; }

    // Marks the tiles holding these cells (and the neighbours an agent could step into) dirty.
    void Rebuild(int3 cellMin, int3 cellMax);
    void RebuildAll();
    // Schedules dirty tiles, takes in finished ones, then moves the agents by their velocity over
    // `deltaTime` seconds.
    void Update(float deltaTime = 0.0f);
    // Where the agents are: while `tilesPerUpdate` holds tiles back, those nearest this point go first,
    // so the ground under the player is walkable before the far edge of the level is built.
    void SetFocus(Vector3 position);
    // Builds every dirty tile on this thread now (start-up).
    void BuildNow();
    int PendingTiles() const;
    int TileCount() const;

    // Follows an obstacle component: its box (moved and scaled with its object) is cut out while it is
    // active and enabled. Checked at every Update; a destroyed component's box goes. The current mesh
    // also follows, from its next Update, every obstacle that announced itself when enabled.
    void Track(Render::NavMeshObstacle& obstacle);

    ObstacleId AddObstacle(const NavObstacle& obstacle);
    void SetObstacle(ObstacleId id, const NavObstacle& obstacle);
    void RemoveObstacle(ObstacleId id);

    // The nearest point of the mesh within maxDistance of point.
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const;
    // Corners from the nearest mesh point to `from` to the nearest reachable one to `to`; partial when
    // `to` cannot be reached, invalid when either end is off the mesh. A `to` off the ground (within 8 of
    // it) ends on the nearest ground that is walked to. Returns whether any path was found.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const;
    // Slides from `from` towards `to` along the surface, stopping at walls and walkable edges.
    bool MoveAlongSurface(Vector3 from, Vector3 to, Vector3& result) const;

    struct Impl;

private:
    friend class NavMeshAgent;
    std::unique_ptr<Impl> _impl;
    NavSettings _settings;
};

// The player's agent: the game writes `velocity`; each Update slides the agent along the surface and
// `GetNextPosition` tells where it now stands. Off the mesh it does not move; once every tile is in, an
// agent with no ground within 1 (in water, inside a wall) is moved to the nearest walkable point within 8.
class NavMeshAgent : public Behaviour {
public:
    ~NavMeshAgent() override;
    std::string TypeName() const override { return "NavMeshAgent"; }

    Vector3 velocity;
    Vector3 GetNextPosition() const { return _position; }
    bool IsOnNavMesh() const { return _onMesh; }
    // Puts the agent at the nearest mesh point within 1 of `position`; false (and unmoved) when none.
    bool Warp(Vector3 position);
    // Stands the agent at `position` off the mesh, as one enabled before its ground was built: it does
    // not move until an Update finds the mesh within 1 of that point, and joins it there.
    void Place(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    void Leave();
    void Step(const NavMesh& mesh, float deltaTime);
    std::shared_ptr<AgentList> _list;
    int _slot = -1;
    Vector3 _position;
    bool _onMesh = false;
};

// "NavMeshAgent" for scene and template documents (no fields).
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace Platform::Nav
