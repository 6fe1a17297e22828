#include "platform/nav/NavMesh.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "platform/core/Log.hpp"
#include "platform/core/WorkerPool.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Nav {
namespace {

constexpr unsigned short WalkFlag = 1;
constexpr int MaxPathPolys = 256;
// How far round an agent or a goal off the ground the nearest walkable point is looked for.
constexpr float StrandedSearch = 8.0f;
// Ground polygons round a goal tried when the nearest one cannot be walked to.
constexpr int MaxGoalPolys = 32;
constexpr int MaxGoalTries = 6;
// Within this of its nearest ground a goal stands on that ground.
constexpr float GoalOnGround = 0.5f;
NavMesh* current = nullptr;

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

int Log2(int v) {
    int r = 0;
    while ((1 << r) < v) ++r;
    return r;
}

// What a worker needs to build one tile: a copy of the cells and obstacles, never the live world.
struct TileInput {
    int tx = 0;
    int tz = 0;
    std::uint64_t version = 0;
    // ContentOf the cells and obstacles below.
    std::uint64_t content = 0;
    int3 origin;  // first cell of the snapshot
    int3 size;    // cells in the snapshot
    std::vector<std::uint8_t> solid;
    std::vector<NavObstacle> obstacles;
    bool Solid(int x, int y, int z) const {
        x -= origin.x;
        y -= origin.y;
        z -= origin.z;
        if (x < 0 || y < 0 || z < 0 || x >= size.x || y >= size.y || z >= size.z) return false;
        return solid[(static_cast<size_t>(y) * size.z + z) * size.x + x] != 0;
    }
};

struct TileResult {
    int tx = 0;
    int tz = 0;
    std::uint64_t version = 0;
    std::uint64_t content = 0;
    unsigned char* data = nullptr;  // dtAlloc'd; nullptr for a tile with no walkable surface
    int size = 0;
    bool open = false;  // built without obstacles
};

// Whether the tile's own columns hold no solid cell: then it has no surface, whatever its border holds
// (a tile next to the streamed area, or whose chunk has gone).
bool OwnColumnsEmpty(const TileInput& in, const NavSettings& s) {
    const int ownX = s.worldMin.x + in.tx * s.tileSize - in.origin.x;
    const int ownZ = s.worldMin.z + in.tz * s.tileSize - in.origin.z;
    for (int y = 0; y < in.size.y; ++y)
        for (int z = ownZ; z < ownZ + s.tileSize; ++z) {
            const auto row =
                in.solid.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * in.size.z + z) * in.size.x);
            if (std::find(row + ownX, row + ownX + s.tileSize, std::uint8_t{1}) != row + ownX + s.tileSize)
                return false;
        }
    return true;
}

// A 64-bit digest of everything a tile's build reads besides the settings: equal digests build equal
// tiles, so a tile marked again whose cells and obstacles came back the same is not built again.
std::uint64_t ContentOf(const TileInput& in) {
    constexpr std::uint64_t Prime = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = 0x243F6A8885A308D3ull;
    const auto mix = [&](std::uint64_t word) {
        h ^= word;
        h *= Prime;
        h ^= h >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= in.solid.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in.solid.data() + i, 8);
        mix(word);
    }
    for (; i < in.solid.size(); ++i) mix(in.solid[i] | 0x100u);
    for (const NavObstacle& o : in.obstacles) {
        const float values[6] = {o.center.x, o.center.y, o.center.z, o.size.x, o.size.y, o.size.z};
        for (const float v : values) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, 4);
            mix(bits | 0x1'0000'0000ull);
        }
    }
    mix(in.obstacles.size());
    h ^= h >> 32;
    h *= Prime;
    return h ^ (h >> 29);
}

// Moves a built tile's data to tile (tx, tz), `dx` and `dz` cells from where it was built: its header
// and vertices move, the rest (polygons, links to come, the bounding tree quantized against the tile's
// own corner) does not depend on where the tile stands. False for data it cannot move.
bool MoveTileData(unsigned char* data, int size, int tx, int tz, float dx, float dz) {
    if (size < static_cast<int>(sizeof(dtMeshHeader))) return false;
    auto* header = reinterpret_cast<dtMeshHeader*>(data);
    if (header->magic != DT_NAVMESH_MAGIC || header->version != DT_NAVMESH_VERSION || header->offMeshConCount != 0)
        return false;
    const int headerSize = dtAlign4(sizeof(dtMeshHeader));
    const int vertsSize = dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->vertCount);
    const int polysSize = dtAlign4(static_cast<int>(sizeof(dtPoly)) * header->polyCount);
    const int linksSize = dtAlign4(static_cast<int>(sizeof(dtLink)) * header->maxLinkCount);
    const int detailMeshesSize = dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * header->detailMeshCount);
    const int detailVertsSize = dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->detailVertCount);
    const int detailStart = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize;
    if (detailStart + detailVertsSize > size) return false;
    const auto move = [&](float* v, int count) {
        for (int i = 0; i < count; ++i) {
            v[i * 3] += dx;
            v[i * 3 + 2] += dz;
        }
    };
    header->x = tx;
    header->y = tz;
    move(header->bmin, 1);
    move(header->bmax, 1);
    move(reinterpret_cast<float*>(data + headerSize), header->vertCount);
    move(reinterpret_cast<float*>(data + detailStart), header->detailVertCount);
    return true;
}

// Recast's objects freed on every exit.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* q) : p(q) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

TileResult BuildTile(const TileInput& in, const NavSettings& s) {
    TileResult out{in.tx, in.tz, in.version, in.content, nullptr, 0, in.obstacles.empty()};
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = static_cast<int>(std::lround(s.tileSize / cfg.cs));
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const float tileMinX = static_cast<float>(s.worldMin.x + in.tx * s.tileSize);
    const float tileMinZ = static_cast<float>(s.worldMin.z + in.tz * s.tileSize);
    cfg.bmin[0] = tileMinX - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = static_cast<float>(s.worldMin.y);
    cfg.bmin[2] = tileMinZ - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = tileMinX + s.tileSize + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = static_cast<float>(s.worldMax.y) + s.agentHeight;
    cfg.bmax[2] = tileMinZ + s.tileSize + cfg.borderSize * cfg.cs;

    // The polygons cover the tile's own columns only.
    if (OwnColumnsEmpty(in, s)) return out;
    const int layers = s.worldMax.y - s.worldMin.y;
    Owned<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        throw std::runtime_error("Navigation: out of memory for a tile's height field");
    // Each run of stacked solid cells becomes one span in the columns it covers: the spans of single
    // cells touch end to end and Recast would merge them into exactly that span. A cell's runs are
    // found once and serve the several samples it covers.
    std::vector<unsigned short> bottom(static_cast<size_t>(layers) + 1);
    for (int i = 0; i <= layers; ++i)
        bottom[static_cast<size_t>(i)] =
            static_cast<unsigned short>(std::lround((s.worldMin.y + i - cfg.bmin[1]) / cfg.ch));
    struct Run {
        unsigned short smin, smax;
    };
    std::vector<Run> runs;
    std::vector<int> columnStart(static_cast<size_t>(in.size.x) * in.size.z + 1, 0);
    for (int z = 0; z < in.size.z; ++z)
        for (int x = 0; x < in.size.x; ++x) {
            columnStart[static_cast<size_t>(z) * in.size.x + x] = static_cast<int>(runs.size());
            int first = -1;
            for (int y = 0; y <= layers; ++y) {
                const int cy = s.worldMin.y + y;
                const bool solid = y < layers && in.Solid(in.origin.x + x, cy, in.origin.z + z);
                if (solid && first < 0) first = y;
                if (!solid && first >= 0) {
                    runs.push_back({bottom[static_cast<size_t>(first)], bottom[static_cast<size_t>(y)]});
                    first = -1;
                }
            }
        }
    columnStart.back() = static_cast<int>(runs.size());
    for (int iz = 0; iz < cfg.height; ++iz) {
        const int cz = static_cast<int>(std::floor(cfg.bmin[2] + (iz + 0.5f) * cfg.cs)) - in.origin.z;
        if (cz < 0 || cz >= in.size.z) continue;
        for (int ix = 0; ix < cfg.width; ++ix) {
            const int cx = static_cast<int>(std::floor(cfg.bmin[0] + (ix + 0.5f) * cfg.cs)) - in.origin.x;
            if (cx < 0 || cx >= in.size.x) continue;
            const size_t column = static_cast<size_t>(cz) * in.size.x + cx;
            for (int r = columnStart[column]; r < columnStart[column + 1]; ++r)
                rcAddSpan(&ctx, *hf.p, ix, iz, runs[static_cast<size_t>(r)].smin, runs[static_cast<size_t>(r)].smax,
                          RC_WALKABLE_AREA, cfg.walkableClimb);
        }
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p))
        throw std::runtime_error("Navigation: cannot compact a tile's height field");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p))
        throw std::runtime_error("Navigation: cannot erode a tile");
    for (const auto& o : in.obstacles) {
        if (!o.enabled) continue;
        const Vector3 half = o.size * 0.5f;
        const float bmin[3] = {o.center.x - half.x, o.center.y - half.y, o.center.z - half.z};
        const float bmax[3] = {o.center.x + half.x, o.center.y + half.y, o.center.z + half.z};
        rcMarkBoxArea(&ctx, bmin, bmax, RC_NULL_AREA, *chf.p);
    }
    if (!rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        throw std::runtime_error("Navigation: cannot build a tile's regions");
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p))
        throw std::runtime_error("Navigation: cannot build a tile's contours");
    if (cset.p->nconts == 0) return out;
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p))
        throw std::runtime_error("Navigation: cannot build a tile's polygons");
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh.p ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p))
        throw std::runtime_error("Navigation: cannot build a tile's detail mesh");
    if (pmesh.p->npolys == 0) return out;
    for (int i = 0; i < pmesh.p->npolys; ++i) pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? WalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = in.tx;
    params.tileY = in.tz;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
        throw std::runtime_error("Navigation: cannot write a tile's mesh data");
    return out;
}

}  // namespace

struct AgentList {
    std::vector<NavMeshAgent*> agents;
    std::vector<int> free;
};

// Shared with build jobs, so a job that finishes after the mesh is gone has somewhere to put its result.
struct BuildOutbox {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<TileResult> done;
    std::vector<std::pair<std::pair<int, int>, std::string>> failed;
    ~BuildOutbox() {
        for (auto& r : done) dtFree(r.data);
    }
};

struct NavMesh::Impl {
    const Physics::ITerrain& terrain;
    NavSettings settings;
    WorkerPool* workers;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int tilesX = 0;
    int tilesZ = 0;
    struct Tile {
        std::uint64_t version = 0;  // bumped by every change of its cells
        bool dirty = false;
        bool building = false;
    };
    // Only tiles with work pending: an entry goes once its tile is built and taken in, so the
    // bookkeeping follows what streams in and out, not the size of the world bounds. Versions run
    // on one counter, so a tile marked again after its entry went never matches an older result.
    std::unordered_map<std::int64_t, Tile> tiles;
    std::uint64_t versions = 0;
    // What the tiles that stand in the mesh were built from (tiles with a solid cell in their own
    // columns only, so the entries follow what is alive): a chunk's neighbours are marked with it,
    // and most of them read the same cells as before.
    std::unordered_map<std::int64_t, std::uint64_t> built;
    // The last tiles built, by tile and digest: a player walking to and fro streams the same chunk
    // rows in and out, and their tiles read as they did a while ago. Replaced oldest first.
    struct Kept {
        std::int64_t key = 0;
        std::uint64_t content = 0;        // 0: a free slot
        std::vector<unsigned char> data;  // empty for a tile that had no walkable surface
    };
    static constexpr size_t KeptTiles = 64;
    std::vector<Kept> kept = std::vector<Kept>(KeptTiles);
    size_t nextKept = 0;
    // Before the mesh takes the data in (it writes its links into it).
    void Keep(std::int64_t key, const TileResult& r) {
        for (const Kept& k : kept)
            if (k.content == r.content && (k.key == key || r.open)) return;
        Kept& k = kept[nextKept];
        nextKept = (nextKept + 1) % kept.size();
        k.key = key;
        k.content = r.content;
        k.data.assign(r.data, r.data + (r.data ? r.size : 0));
    }
    // A copy of a kept tile's mesh as a finished result, or nothing when none is kept. Without
    // obstacles the cells alone, read from the tile's own corner, make the mesh: a tile of another
    // place that read the same (flat ground is much alike) serves, moved here.
    std::optional<TileResult> FromKept(const TileInput& in, std::int64_t key) const {
        const Kept* found = nullptr;
        for (const Kept& k : kept)
            if (k.content == in.content && (k.key == key || (found == nullptr && in.obstacles.empty()))) {
                found = &k;
                if (k.key == key) break;
            }
        if (found == nullptr) return std::nullopt;
        TileResult r{in.tx, in.tz, in.version, in.content, nullptr, 0, in.obstacles.empty()};
        if (found->data.empty()) return r;
        r.data = static_cast<unsigned char*>(dtAlloc(found->data.size(), DT_ALLOC_PERM));
        if (r.data == nullptr) return std::nullopt;
        std::memcpy(r.data, found->data.data(), found->data.size());
        r.size = static_cast<int>(found->data.size());
        if (found->key != key && !MoveTileData(r.data, r.size, in.tx, in.tz,
                                               static_cast<float>((in.tx - KeyX(found->key)) * settings.tileSize),
                                               static_cast<float>((in.tz - KeyZ(found->key)) * settings.tileSize))) {
            dtFree(r.data);
            return std::nullopt;
        }
        return r;
    }
    std::vector<std::int64_t> dirty;
    static std::int64_t Key(int tx, int tz) {
        return (static_cast<std::int64_t>(tz) << 32) | static_cast<std::uint32_t>(tx);
    }
    static int KeyX(std::int64_t key) { return static_cast<int>(static_cast<std::uint32_t>(key)); }
    static int KeyZ(std::int64_t key) { return static_cast<int>(key >> 32); }
    // Drops the entry of a tile with nothing left to do.
    void Settle(std::int64_t key) {
        const auto found = tiles.find(key);
        if (found != tiles.end() && !found->second.dirty && !found->second.building) tiles.erase(found);
    }
    std::vector<std::optional<NavObstacle>> obstacles;
    std::shared_ptr<BuildOutbox> outbox = std::make_shared<BuildOutbox>();
    std::shared_ptr<AgentList> agents = std::make_shared<AgentList>();
    struct Tracked {
        Weak<Render::NavMeshObstacle> component;
        int id;
    };
    std::vector<Tracked> tracked;
    int inFlight = 0;
    std::optional<Vector3> focus;

    Impl(const Physics::ITerrain& t, NavSettings s, WorkerPool* w) : terrain(t), settings(s), workers(w) {
        if (s.tileSize <= 0 || s.worldMax.x <= s.worldMin.x || s.worldMax.z <= s.worldMin.z ||
            s.worldMax.y <= s.worldMin.y || s.cellSize <= 0.0f || s.cellHeight <= 0.0f)
            throw std::invalid_argument("Navigation: the world bounds, tile size and cell sizes must be positive");
        tilesX = (s.worldMax.x - s.worldMin.x + s.tileSize - 1) / s.tileSize;
        tilesZ = (s.worldMax.z - s.worldMin.z + s.tileSize - 1) / s.tileSize;
        const std::int64_t boundsTiles = static_cast<std::int64_t>(tilesX) * tilesZ;
        const int maxTiles = NextPowerOfTwo(
            s.maxTiles > 0 ? s.maxTiles : static_cast<int>(std::min<std::int64_t>(boundsTiles, 1 << 15)));
        if (Log2(maxTiles) > 14) throw std::invalid_argument("Navigation: too many tiles for the world bounds");
        dtNavMeshParams params{};
        params.orig[0] = static_cast<float>(s.worldMin.x);
        params.orig[1] = static_cast<float>(s.worldMin.y);
        params.orig[2] = static_cast<float>(s.worldMin.z);
        params.tileWidth = static_cast<float>(s.tileSize);
        params.tileHeight = static_cast<float>(s.tileSize);
        params.maxTiles = maxTiles;
        params.maxPolys = 1 << (22 - Log2(maxTiles));
        mesh = dtAllocNavMesh();
        query = dtAllocNavMeshQuery();
        if (!mesh || !query || dtStatusFailed(mesh->init(&params)) || dtStatusFailed(query->init(mesh, 2048)))
            throw std::runtime_error("Navigation: cannot make the navigation mesh");
        filter.setIncludeFlags(WalkFlag);
        filter.setExcludeFlags(0);
    }
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    void MarkTile(int tx, int tz) {
        if (tx < 0 || tz < 0 || tx >= tilesX || tz >= tilesZ) return;
        const std::int64_t key = Key(tx, tz);
        Tile& t = tiles[key];
        t.version = ++versions;
        if (!t.dirty) {
            t.dirty = true;
            dirty.push_back(key);
        }
    }

    void MarkCells(int3 min, int3 max) {
        // A change reaches the neighbours' borders too (agents erode the edge next to it).
        const int border = 1 + static_cast<int>(std::ceil(settings.agentRadius));
        const int tx0 = FloorDiv(min.x - border - settings.worldMin.x, settings.tileSize);
        const int tx1 = FloorDiv(max.x + border - settings.worldMin.x, settings.tileSize);
        const int tz0 = FloorDiv(min.z - border - settings.worldMin.z, settings.tileSize);
        const int tz1 = FloorDiv(max.z + border - settings.worldMin.z, settings.tileSize);
        for (int tz = std::max(0, tz0); tz <= std::min(tilesZ - 1, tz1); ++tz)
            for (int tx = std::max(0, tx0); tx <= std::min(tilesX - 1, tx1); ++tx) MarkTile(tx, tz);
    }

    void MarkObstacle(const NavObstacle& o) {
        const Vector3 half = o.size * 0.5f;
        MarkCells(
            {static_cast<int>(std::floor(o.center.x - half.x)), 0, static_cast<int>(std::floor(o.center.z - half.z))},
            {static_cast<int>(std::floor(o.center.x + half.x)), 0, static_cast<int>(std::floor(o.center.z + half.z))});
    }

    TileInput Snapshot(std::int64_t key, const Tile& tile) const {
        TileInput in;
        in.tx = KeyX(key);
        in.tz = KeyZ(key);
        in.version = tile.version;
        const int border = static_cast<int>(std::ceil(settings.agentRadius + 3 * settings.cellSize)) + 1;
        in.origin = {settings.worldMin.x + in.tx * settings.tileSize - border, settings.worldMin.y,
                     settings.worldMin.z + in.tz * settings.tileSize - border};
        in.size = {settings.tileSize + 2 * border, settings.worldMax.y - settings.worldMin.y,
                   settings.tileSize + 2 * border};
        in.solid.resize(static_cast<size_t>(in.size.x) * in.size.y * in.size.z);
        terrain.ReadSolid(in.origin, in.size, in.solid.data());
        const float minX = static_cast<float>(in.origin.x);
        const float maxX = static_cast<float>(in.origin.x + in.size.x);
        const float minZ = static_cast<float>(in.origin.z);
        const float maxZ = static_cast<float>(in.origin.z + in.size.z);
        for (const auto& o : obstacles) {
            if (!o || !o->enabled) continue;
            const Vector3 half = o->size * 0.5f;
            if (o->center.x + half.x < minX || o->center.x - half.x > maxX || o->center.z + half.z < minZ ||
                o->center.z - half.z > maxZ)
                continue;
            in.obstacles.push_back(*o);
        }
        in.content = ContentOf(in);
        return in;
    }

    void Apply(TileResult& r) {
        const std::int64_t key = Key(r.tx, r.tz);
        const auto found = tiles.find(key);
        if (found == tiles.end() || r.version != found->second.version) {
            // changed while building: the next Update builds it again
            if (found != tiles.end()) found->second.building = false;
            dtFree(r.data);
            return;
        }
        found->second.building = false;
        Settle(key);
        if (const dtTileRef old = mesh->getTileRefAt(r.tx, r.tz, 0)) mesh->removeTile(old, nullptr, nullptr);
        if (r.content == 0) {
            built.erase(key);
        } else {
            built[key] = r.content;
            Keep(key, r);
        }
        if (r.data && dtStatusFailed(mesh->addTile(r.data, r.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(r.data);
            built.erase(key);
            Log::Error("Navigation: a built tile could not be added");
        }
        r.data = nullptr;
    }

    void TakeFinished() {
        std::vector<TileResult> done;
        std::vector<std::pair<std::pair<int, int>, std::string>> failed;
        const bool lockstep = WorkerLockstep();
        // Rather than wait idle for them, this thread builds the tiles no worker has started.
        if (lockstep && workers != nullptr && inFlight > 0)
            while (workers->RunOne()) {}
        {
            std::unique_lock lock(outbox->mutex);
            // In lockstep every tile scheduled at the last Update comes in now, whatever the workers'
            // timing (a build that never reports, which no build does, would not hang the game).
            if (lockstep)
                outbox->arrived.wait_for(lock, std::chrono::seconds(30), [&] {
                    return static_cast<int>(outbox->done.size() + outbox->failed.size()) >= inFlight;
                });
            done.swap(outbox->done);
            failed.swap(outbox->failed);
        }
        inFlight -= static_cast<int>(done.size() + failed.size());
        if (lockstep) {
            std::sort(done.begin(), done.end(), [](const TileResult& a, const TileResult& b) {
                return std::tie(a.tz, a.tx) < std::tie(b.tz, b.tx);
            });
            std::sort(failed.begin(), failed.end());
        }
        for (auto& r : done) Apply(r);
        for (const auto& [tile, message] : failed) {
            const std::int64_t key = Key(tile.first, tile.second);
            if (const auto found = tiles.find(key); found != tiles.end()) found->second.building = false;
            Settle(key);
            Log::Error("Navigation: tile (" + std::to_string(tile.first) + ", " + std::to_string(tile.second) +
                       ") failed to build: " + message);
        }
    }

    void OrderByFocus() {
        const auto distance = [&](std::int64_t key) {
            const float x = settings.worldMin.x + (static_cast<float>(KeyX(key)) + 0.5f) * settings.tileSize;
            const float z = settings.worldMin.z + (static_cast<float>(KeyZ(key)) + 0.5f) * settings.tileSize;
            return (x - focus->x) * (x - focus->x) + (z - focus->z) * (z - focus->z);
        };
        std::stable_sort(dirty.begin(), dirty.end(),
                         [&](std::int64_t a, std::int64_t b) { return distance(a) < distance(b); });
    }

    void Schedule(bool inline_) {
        if (!inline_ && focus && settings.tilesPerUpdate > 0 &&
            static_cast<int>(dirty.size()) > settings.tilesPerUpdate)
            OrderByFocus();
        std::vector<std::int64_t> later;
        int taken = 0, read = 0;
        for (const std::int64_t index : dirty) {
            Tile& t = tiles[index];
            // Tiles found unchanged cost their cells' reading only, so a few more of them are read.
            const bool spent = !inline_ && settings.tilesPerUpdate > 0 &&
                               (taken >= settings.tilesPerUpdate || read >= 4 * settings.tilesPerUpdate);
            if (t.building || spent) {  // one build per tile at a time; it stays dirty
                later.push_back(index);
                continue;
            }
            ++read;
            t.dirty = false;
            TileInput in = Snapshot(index, t);
            const bool empty = OwnColumnsEmpty(in, settings);
            const auto before = built.find(index);
            const bool stands = mesh->getTileAt(in.tx, in.tz, 0) != nullptr;
            // Cells and obstacles as they were built: the tile stands as it is. An empty tile that
            // stays empty needs nothing either.
            if (empty ? !stands && before == built.end() : before != built.end() && before->second == in.content) {
                Settle(index);
                continue;
            }
            // Nothing to build (an emptied tile, or one read as a kept tile was): taken in as if built.
            std::optional<TileResult> ready;
            if (empty)
                ready = TileResult{in.tx, in.tz, in.version, 0, nullptr, 0};
            else
                ready = FromKept(in, index);
            if (ready && (inline_ || workers == nullptr)) {
                Apply(*ready);
                Settle(index);
                continue;
            }
            if (ready) {
                t.building = true;
                ++inFlight;
                std::lock_guard lock(outbox->mutex);
                outbox->done.push_back(*ready);
                continue;
            }
            ++taken;
            if (inline_ || workers == nullptr) {
                try {
                    TileResult r = BuildTile(in, settings);
                    Apply(r);
                } catch (const std::exception& e) {
                    Log::Error(std::string("Navigation: a tile failed to build: ") + e.what());
                }
                Settle(index);
                continue;
            }
            t.building = true;
            ++inFlight;
            auto box = outbox;
            const NavSettings s = settings;
            const bool submitted = workers->Submit([box, s, in = std::move(in)](std::stop_token) {
                try {
                    TileResult r = BuildTile(in, s);
                    std::lock_guard lock(box->mutex);
                    box->done.push_back(r);
                } catch (const std::exception& e) {
                    std::lock_guard lock(box->mutex);
                    box->failed.push_back({{in.tx, in.tz}, e.what()});
                }
                box->arrived.notify_all();
            });
            if (!submitted) {
                t.building = false;
                --inFlight;
                later.push_back(index);
                t.dirty = true;
            }
        }
        dirty.swap(later);
    }

    bool Nearest(Vector3 p, Vector3 extents, dtPolyRef& ref, Vector3& nearest) const {
        const float center[3] = {p.x, p.y, p.z};
        const float ext[3] = {extents.x, extents.y, extents.z};
        float out[3];
        ref = 0;
        if (dtStatusFailed(query->findNearestPoly(center, ext, &filter, &ref, out)) || ref == 0) return false;
        nearest = {out[0], out[1], out[2]};
        return true;
    }
};

NavMesh::NavMesh(const Physics::ITerrain& terrain, NavSettings settings, WorkerPool* workers)
    : _impl(std::make_unique<Impl>(terrain, settings, workers)), _settings(settings) {
    if (current == nullptr) current = this;
}

NavMesh::~NavMesh() {
    for (auto* agent : _impl->agents->agents)
        if (agent) agent->_onMesh = false;
    // The obstacles this mesh followed wait for the next one.
    for (const auto& t : _impl->tracked)
        if (auto* o = t.component.Get()) {
            o->followed = false;
            o->announced = true;
            Render::NavMeshObstacle::Announced().push_back(t.component);
        }
    if (current == this) current = nullptr;
}

NavMesh* NavMesh::Current() { return current; }

void NavMesh::Rebuild(int3 cellMin, int3 cellMax) { _impl->MarkCells(cellMin, cellMax); }

void NavMesh::RebuildAll() {
    for (int tz = 0; tz < _impl->tilesZ; ++tz)
        for (int tx = 0; tx < _impl->tilesX; ++tx) _impl->MarkTile(tx, tz);
}

namespace {
NavObstacle ObstacleOf(const Render::NavMeshObstacle& o) {
    const Transform& t = o.GetTransform();
    const Vector3 scale = t.GetLossyScale();
    return {t.TransformPoint(o.center),
            {std::fabs(o.size.x * scale.x), std::fabs(o.size.y * scale.y), std::fabs(o.size.z * scale.z)},
            o.IsActiveAndEnabled()};
}
}  // namespace

void NavMesh::Track(Render::NavMeshObstacle& obstacle) {
    if (obstacle.followed) return;
    obstacle.followed = true;
    _impl->tracked.push_back({Weak<Render::NavMeshObstacle>::From(&obstacle), AddObstacle(ObstacleOf(obstacle))});
}

void NavMesh::Update(float deltaTime) {
    // Only the current mesh takes the obstacles that announced themselves.
    if (current == this) {
        auto& announced = Render::NavMeshObstacle::Announced();
        for (const auto& weak : announced)
            if (auto* o = weak.Get()) {
                o->announced = false;
                Track(*o);
            }
        announced.clear();
    }
    for (size_t i = 0; i < _impl->tracked.size();) {
        auto& t = _impl->tracked[i];
        if (auto* o = t.component.Get()) {
            SetObstacle(t.id, ObstacleOf(*o));
            ++i;
        } else {
            RemoveObstacle(t.id);
            t = _impl->tracked.back();
            _impl->tracked.pop_back();
        }
    }
    _impl->TakeFinished();
    _impl->Schedule(false);
    if (deltaTime > 0.0f)
        for (size_t i = 0; i < _impl->agents->agents.size(); ++i)
            if (auto* agent = _impl->agents->agents[i]) agent->Step(*this, deltaTime);
}

void NavMesh::SetFocus(Vector3 position) { _impl->focus = position; }

void NavMesh::BuildNow() {
    _impl->TakeFinished();
    _impl->Schedule(true);
}

int NavMesh::PendingTiles() const { return static_cast<int>(_impl->dirty.size()) + _impl->inFlight; }

int NavMesh::TileCount() const {
    int count = 0;
    for (int i = 0; i < _impl->mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(_impl->mesh)->getTile(i);
        if (tile && tile->header) ++count;
    }
    return count;
}

NavMesh::ObstacleId NavMesh::AddObstacle(const NavObstacle& obstacle) {
    _impl->obstacles.push_back(obstacle);
    _impl->MarkObstacle(obstacle);
    return static_cast<ObstacleId>(_impl->obstacles.size() - 1);
}

void NavMesh::SetObstacle(ObstacleId id, const NavObstacle& obstacle) {
    if (id < 0 || id >= static_cast<int>(_impl->obstacles.size()) || !_impl->obstacles[id]) return;
    const NavObstacle old = *_impl->obstacles[id];
    if (old.enabled == obstacle.enabled && old.center == obstacle.center && old.size == obstacle.size) return;
    _impl->obstacles[id] = obstacle;
    _impl->MarkObstacle(old);
    _impl->MarkObstacle(obstacle);
}

void NavMesh::RemoveObstacle(ObstacleId id) {
    if (id < 0 || id >= static_cast<int>(_impl->obstacles.size()) || !_impl->obstacles[id]) return;
    _impl->MarkObstacle(*_impl->obstacles[id]);
    _impl->obstacles[id].reset();
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    if (!(maxDistance > 0.0f)) return false;
    dtPolyRef ref;
    Vector3 nearest;
    if (!_impl->Nearest(point, Vector3::One() * maxDistance, ref, nearest)) return false;
    const float distance = Vector3::Distance(point, nearest);
    if (distance > maxDistance) return false;
    hit = {nearest, distance, true};
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const Vector3 extents{2.0f, 4.0f, 2.0f};
    dtPolyRef startRef, endRef;
    Vector3 start, end;
    if (!_impl->Nearest(from, extents, startRef, start)) return false;
    // A goal off the ground (a building's middle, water) is walked to its nearest walkable point.
    if (!_impl->Nearest(to, extents, endRef, end) &&
        !_impl->Nearest(to, {StrandedSearch, extents.y, StrandedSearch}, endRef, end))
        return false;
    dtPolyRef polys[MaxPathPolys];
    int count = 0;
    const float s[3] = {start.x, start.y, start.z};
    float e[3] = {end.x, end.y, end.z};
    dtStatus status = _impl->query->findPath(startRef, endRef, s, e, &_impl->filter, polys, &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    bool partial = polys[count - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    const float offGround = std::hypot(end.x - to.x, end.z - to.z);
    if (partial && offGround > GoalOnGround) {
        // A goal off the ground (a building's middle) whose nearest ground is cut off (a roof, a patch
        // behind a wall) while other ground a little further lies on the way: the nearest polygon round
        // the goal that is walked to wholly wins over a partial route that stops short. A goal standing
        // on ground that is cut off stays partial.
        const float centre[3] = {to.x, to.y, to.z};
        const float ext[3] = {StrandedSearch, extents.y, StrandedSearch};
        dtPolyRef around[MaxGoalPolys];
        int found = 0;
        _impl->query->queryPolygons(centre, ext, &_impl->filter, around, &found, MaxGoalPolys);
        std::pair<float, int> order[MaxGoalPolys];
        float closest[MaxGoalPolys][3];
        for (int i = 0; i < found; ++i) {
            _impl->query->closestPointOnPoly(around[i], centre, closest[i], nullptr);
            const float dx = closest[i][0] - to.x, dy = closest[i][1] - to.y, dz = closest[i][2] - to.z;
            order[i] = {dx * dx + dy * dy + dz * dz, i};
        }
        std::sort(order, order + found);
        const float partialEnd = [&] {
            float last[3];
            _impl->query->closestPointOnPoly(polys[count - 1], centre, last, nullptr);
            return (last[0] - to.x) * (last[0] - to.x) + (last[1] - to.y) * (last[1] - to.y) +
                   (last[2] - to.z) * (last[2] - to.z);
        }();
        dtPolyRef tried[MaxPathPolys];
        for (int k = 0, tries = 0; k < found && tries < MaxGoalTries && order[k].first < partialEnd; ++k) {
            const int i = order[k].second;
            if (around[i] == endRef) continue;
            ++tries;
            int triedCount = 0;
            const dtStatus again = _impl->query->findPath(startRef, around[i], s, closest[i], &_impl->filter, tried,
                                                          &triedCount, MaxPathPolys);
            if (dtStatusFailed(again) || triedCount == 0 || tried[triedCount - 1] != around[i] ||
                dtStatusDetail(again, DT_PARTIAL_RESULT))
                continue;
            std::copy(tried, tried + triedCount, polys);
            count = triedCount;
            std::copy(closest[i], closest[i] + 3, e);
            endRef = around[i];
            partial = false;
            break;
        }
    }
    if (polys[count - 1] != endRef) _impl->query->closestPointOnPoly(polys[count - 1], e, e, nullptr);
    float straight[MaxPathPolys * 3];
    int corners = 0;
    if (dtStatusFailed(
            _impl->query->findStraightPath(s, e, polys, count, straight, nullptr, nullptr, &corners, MaxPathPolys)))
        return false;
    path.corners.reserve(static_cast<size_t>(corners));
    for (int i = 0; i < corners; ++i)
        path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMesh::MoveAlongSurface(Vector3 from, Vector3 to, Vector3& result) const {
    dtPolyRef ref;
    Vector3 start;
    if (!_impl->Nearest(from, {1.0f, 2.0f, 1.0f}, ref, start)) return false;
    const float s[3] = {start.x, start.y, start.z};
    const float e[3] = {to.x, start.y + (to.y - from.y), to.z};
    float out[3];
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(_impl->query->moveAlongSurface(ref, s, e, &_impl->filter, out, visited, &visitedCount, 16)))
        return false;
    float height = out[1];
    if (visitedCount > 0) _impl->query->getPolyHeight(visited[visitedCount - 1], out, &height);
    result = {out[0], height, out[2]};
    return true;
}

// Agents.

NavMeshAgent::~NavMeshAgent() { Leave(); }

void NavMeshAgent::OnEnable() {
    Leave();
    NavMesh* mesh = NavMesh::Current();
    if (mesh == nullptr) return;
    _list = mesh->_impl->agents;
    if (!_list->free.empty()) {
        _slot = _list->free.back();
        _list->free.pop_back();
        _list->agents[_slot] = this;
    } else {
        _slot = static_cast<int>(_list->agents.size());
        _list->agents.push_back(this);
    }
    _position = GetTransform().GetPosition();
    NavMeshHit hit;
    _onMesh = mesh->SamplePosition(_position, hit, 1.0f);
    if (_onMesh) _position = hit.position;
}

void NavMeshAgent::OnDisable() { Leave(); }

void NavMeshAgent::Leave() {
    if (_list && _slot >= 0) {
        _list->agents[_slot] = nullptr;
        _list->free.push_back(_slot);
    }
    _list.reset();
    _slot = -1;
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMesh* mesh = NavMesh::Current();
    NavMeshHit hit;
    if (mesh == nullptr || _list == nullptr || !mesh->SamplePosition(position, hit, 1.0f)) return false;
    _position = hit.position;
    _onMesh = true;
    return true;
}

void NavMeshAgent::Place(Vector3 position) {
    _position = position;
    _onMesh = false;
}

void NavMeshAgent::Step(const NavMesh& mesh, float deltaTime) {
    if (!_onMesh) {
        NavMeshHit hit;
        _onMesh = mesh.SamplePosition(_position, hit, 1.0f);
        // Once every tile is in, no ground within 1 means the agent stands where no one walks (in water,
        // inside a wall): it is moved to the nearest walkable point rather than left stuck there.
        if (!_onMesh && mesh.PendingTiles() == 0) _onMesh = mesh.SamplePosition(_position, hit, StrandedSearch);
        if (!_onMesh) return;
        _position = hit.position;
    }
    const Vector3 flat{velocity.x, 0.0f, velocity.z};
    if (flat.SqrMagnitude() == 0.0f) return;
    Vector3 moved;
    if (mesh.MoveAlongSurface(_position, _position + flat * deltaTime, moved)) _position = moved;
}

void RegisterNavComponents(ComponentRegistry& registry) { registry.Register<NavMeshAgent>("NavMeshAgent"); }

}  // namespace Platform::Nav
