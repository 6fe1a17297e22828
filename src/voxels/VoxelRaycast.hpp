// The first non-empty voxel along a ray through the live chunks, or where the ray leaves the world
// layer through its top or bottom (a shell hit).
//
// Two grid walks run side by side: one over cells and one over chunks (the same ray in chunk units),
// which tells the cell walk when it enters the next chunk. The ray parameter is measured in lengths of
// the direction, which need not be normalised; the start cell itself is never tested. The chunk walk
// assumes chunks of 16 cells on each side, the size every level uses; other sizes are not supported.
// A cell is centred on its whole coordinates, as the meshes draw it (cell x spans x - 0.5 .. x + 0.5):
// `WorldCoordinate` is the hit cell's centre and `Point` lies on its drawn face. In a raised chunk
// (UpOffset) the walk meets the cells where they are drawn and reports the voxel's own coordinates. Main thread only: it
// reads the world's live chunks.
#pragma once

#include <cstdint>

#include "voxels/Voxel.hpp"
#include "voxels/VoxelIndexCalculator.hpp"
#include "voxels/VoxelMath.hpp"

namespace Voxels {

class VoxelWorld;

struct RaycastProgress {
    int3 Index;
    int3 IndexStep;
    int32_t LinearIndex = 0;
    float3 InverseDirection;
    float3 Length;
    int3 Step;
    float Distance = 0.0f;
    float3 Normal;

    // A zero direction component never steps along its axis, even from a cell boundary.
    static RaycastProgress CalculateStepAndLength(const VoxelIndexCalculator& calculator, float3 start,
                                                  float3 direction);
    // One step along the axis whose boundary comes first; ties go to z, then y.
    void Increment();
};

struct VoxelRaycastHit {
    int3 Index;
    int3 Chunk;
    int32_t LinearIndex = 0;
    float3 Point;
    float3 Normal;
    float3 Coordinate;
    float3 WorldCoordinate;
    bool CollideWithShell = false;
    bool IsBottom = false;
    float Distance = 0.0f;
    int32_t VoxelDistance = 0;
    Voxels::Voxel Voxel;
};

// At most ceil(maxDistance) cell steps; no hit (every field zero) when the origin lies in no live
// chunk, the ray enters a column without a chunk, or the steps run out, and for a zero direction or a
// value that is not finite.
bool Raycast(VoxelWorld& world, float3 origin, float3 direction, VoxelRaycastHit& hit, float maxDistance);

}  // namespace Voxels
