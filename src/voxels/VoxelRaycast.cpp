/*
 * Steps from cell boundary to cell boundary, looking voxels up in one chunk at a time.
 * CalculateStepAndLength prepares a walk and each Increment crosses one boundary; Raycast advances
 * one walk in cells and one in chunks. When the cell walk reaches the next chunk boundary, the
 * chunk, its offset and the cell index must change together, because the voxel lookup and the
 * reported hit combine them.
 */
#include "voxels/VoxelRaycast.hpp"

#include <cmath>
#include <limits>

#include "voxels/WorldChunks.hpp"

namespace Voxels {

namespace {

constexpr float ChunkCells = 16.0f;
constexpr float CellHalf = 0.5f;

// Truncation toward zero that saturates instead of overflowing for coordinates far outside any world.
int32_t Truncate(float value) {
    // The comparison is negated so that not-a-number, which fails it, also returns here instead of
    // reaching the cast, which is undefined for it.
    if (!(value > -2147483648.0f)) return INT32_MIN;
    if (value >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(value);
}

float3 Offset(int3 c, int3 size) {
    return float3{static_cast<float>(c.x) * static_cast<float>(size.x),
                  static_cast<float>(c.y) * static_cast<float>(size.y),
                  static_cast<float>(c.z) * static_cast<float>(size.z)};
}

float3 ToFloat(int3 v) { return float3{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

}  // namespace

RaycastProgress RaycastProgress::CalculateStepAndLength(const VoxelIndexCalculator& calculator, float3 start,
                                                        float3 direction) {
    RaycastProgress p;
    for (int a = 0; a < 3; ++a) {
        const float d = direction[a];
        p.InverseDirection[a] = d == 0.0f ? std::numeric_limits<float>::infinity() : std::fabs(1.0f / d);
        p.Index[a] = Truncate(start[a]);
        p.Step[a] = d > 0.0f ? 1 : -1;
        p.IndexStep[a] = p.Step[a] * calculator.Step[a];
        // Length is the ray parameter at the first boundary on this axis. From 3.25 with direction
        // 0.5 it is (4 - 3.25) * 2 = 1.5; with direction -0.5 it is (3.25 - 3) * 2 = 0.5.
        if (d == 0.0f)
            p.Length[a] = std::numeric_limits<float>::infinity();
        else if (d > 0.0f)
            p.Length[a] = (static_cast<float>(p.Index[a]) + 1.0f - start[a]) * p.InverseDirection[a];
        else
            p.Length[a] = (start[a] - static_cast<float>(p.Index[a])) * p.InverseDirection[a];
    }
    p.LinearIndex = p.Index.z + p.Index.x * calculator.Step.x + p.Index.y * calculator.Step.y;
    p.Distance = 0.0f;
    p.Normal = float3{};
    return p;
}

void RaycastProgress::Increment() {
    int a = 2;
    if (Length.x < Length.y && Length.x < Length.z)
        a = 0;
    else if (Length.y < Length.z)
        a = 1;
    Index[a] += Step[a];
    // Distance takes the parameter of the boundary just crossed, so it must be read before Length
    // moves on to the next one.
    Distance = Length[a];
    Length[a] += InverseDirection[a];
    LinearIndex += IndexStep[a];
    Normal = float3{};
    Normal[a] = static_cast<float>(-Step[a]);
}

bool Raycast(VoxelWorld& world, float3 origin, float3 direction, VoxelRaycastHit& hit, float maxDistance) {
    hit = VoxelRaycastHit{};
    // A walk that never moves (zero or not-a-number direction) would never end.
    bool finite = true, moves = false;
    for (int a = 0; a < 3; ++a) {
        finite = finite && std::isfinite(origin[a]) && std::isfinite(direction[a]);
        moves = moves || direction[a] != 0.0f;
    }
    if (!finite || !moves || std::isnan(maxDistance)) return false;
    const VoxelIndexCalculator& index = world.Index();
    const int3 size = index.Size;
    // The meshes centre a cell on its whole coordinates; the walk runs from the cells' corners.
    const float3 corner = origin + float3{CellHalf, CellHalf, CellHalf};
    int3 c = world.GetChunkCoordinatesFromPosition(corner);
    // The start needs a chunk under exactly its coordinate; later steps find chunks by column.
    if (!world.ChunkMap().ContainsKey(c)) return false;
    Chunk* chunk = FindColumnChunk(world, c);
    if (!chunk) return false;
    float3 offset = Offset(c, size);

    const float3 local = corner - offset;
    RaycastProgress v = RaycastProgress::CalculateStepAndLength(index, local, direction);
    RaycastProgress k = RaycastProgress::CalculateStepAndLength(
        index,
        float3{local.x / static_cast<float>(size.x), local.y / static_cast<float>(size.y),
               local.z / static_cast<float>(size.z)},
        direction);
    // From here k.Distance * 16 is where the ray leaves the current chunk. With local x 12.5 and
    // direction (1, 0, 0) that is (1 - 0.78125) * 16 = 3.5, the distance at which the cell walk
    // steps from x 15 to x 16.
    k.Increment();

    for (int32_t i = 1; static_cast<float>(i - 1) < maxDistance && i < INT32_MAX; ++i) {
        v.Increment();
        // The two walks round their distances separately, so the 0.05 lets a cell step that lands
        // slightly short of the boundary still count as reaching it.
        if (v.Distance > k.Distance * ChunkCells - 0.05f) {
            if (Truncate(k.Normal.y) != 0) {
                hit.Index = v.Index;
                hit.Chunk = c;
                hit.LinearIndex = v.LinearIndex;
                hit.Point = origin + direction * (k.Distance * ChunkCells);
                hit.Normal = k.Normal;
                hit.Coordinate = float3{static_cast<float>(v.Index.x),
                                        static_cast<float>(v.Index.y >= 0 ? v.Index.y - 1 : v.Index.y),
                                        static_cast<float>(v.Index.z)};
                hit.WorldCoordinate = offset + hit.Coordinate;
                hit.CollideWithShell = true;
                hit.IsBottom = Truncate(k.Normal.y) > 0;
                hit.Distance = v.Distance;
                hit.VoxelDistance = i;
                return true;
            }
            // The normal points back along the ray, so subtracting it moves forward; y stays as it
            // is because a vertical crossing has already returned.
            const int3 next{c.x - Truncate(k.Normal.x), c.y, c.z - Truncate(k.Normal.z)};
            Chunk* found = FindColumnChunk(world, next);
            if (!found) return false;
            c = next;
            chunk = found;
            offset = Offset(c, size);
            // Brings the index into the new chunk's range: entering towards +x has normal -1, so x
            // 16 becomes 0. The linear index cannot follow this jump by single steps and is
            // computed again.
            v.Index.x += Truncate(k.Normal.x) * size.x;
            v.Index.z += Truncate(k.Normal.z) * size.z;
            v.LinearIndex = index.GetIndexFromPosition(v.Index);
            k.Increment();
        }
        // A raised chunk is drawn UpOffset cells above its voxels: the cell seen here holds the one below.
        const int3 held{v.Index.x, v.Index.y - static_cast<int32_t>(chunk->UpOffset), v.Index.z};
        // With UpOffset 3 the cell seen at y 2 maps to -1, which holds no voxel, so the walk goes
        // on.
        if (held.y < 0 || held.y >= size.y) continue;
        const int32_t cell = index.GetIndexFromPosition(held);
        if (cell < 0 || cell >= index.Volume || static_cast<size_t>(cell) >= chunk->Blocks.size()) continue;
        const Voxel voxel = chunk->Blocks[static_cast<size_t>(cell)];
        if (voxel.Id == 0) continue;
        hit.Index = held;
        hit.Chunk = c;
        hit.LinearIndex = cell;
        // The half-cell shift moved the start but not the direction, so the same distance applies
        // to the unshifted origin.
        hit.Point = origin + direction * v.Distance;
        hit.Normal = v.Normal;
        hit.Coordinate = ToFloat(held);
        hit.WorldCoordinate = offset + hit.Coordinate;
        hit.Distance = v.Distance;
        hit.VoxelDistance = i;
        hit.Voxel = voxel;
        return true;
    }
    return false;
}

}  // namespace Voxels
