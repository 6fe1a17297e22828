/*
 * Casts rays through a small voxel world by way of a table of cases, then steps a RaycastProgress
 * by hand. Each row gives a ray, the solid cells to place and the hit to expect; the test body
 * builds a fresh world, writes the cells, casts the ray and compares the hit with the row. Rows
 * made with NoHit expect false and a hit set back to its defaults. Two frames are in use: rows
 * measure positions from cell corners, so the body takes half a cell off the origin and the point
 * before they meet the world's own numbers.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "voxels/VoxelRaycast.hpp"

using namespace VoxelsTest;

namespace {

// Rows fill this struct by position, so the order of the fields must match the order of the values
// below. The index counts inside the chunk: in AtNegativeCoordinates, x is -1 * 16 + 12 = -4 and z
// is -2 * 16 + 15 = -17, which is the solid cell of that row.
struct RaycastCase {
    const char* name;
    float3 origin, direction;
    float maxDistance;
    std::vector<int3> solid;  // world cells
    bool result;
    // A shell hit means the ray left the world's height without meeting a block; bottom is true
    // only when it left downwards.
    bool shell, bottom;
    int3 index;
    int3 chunk;
    // The coordinate parts from the index in one row: through the top the index is at y 16, one
    // above the chunk, while the coordinate stays at 15.
    float3 normal, point, coordinate;
    // Measured in multiples of the direction vector, not in length: the diagonal row expects 4 -
    // 0.5 = 3.5 although its direction is longer than 1.
    float distance;
    // Counts cells stepped, so the diagonal to (4, 4, 4) takes four steps on each axis, 12 in all.
    int voxelDistance;
};

// The expected fields can stay zero because the test body returns before it reads them when the
// result is false.
RaycastCase NoHit(const char* name, float3 origin, float3 direction, float maxDistance, std::vector<int3> solid) {
    return RaycastCase{name, origin, direction, maxDistance, std::move(solid), false, false, false, {}, {}, {}, {},
                       {},   0,      0};
}

class RaycastTest : public ::testing::TestWithParam<RaycastCase> {};

}  // namespace

TEST_P(RaycastTest, FindsTheFirstSolidCellOrTheShell) {
    const RaycastCase& c = GetParam();
    TestWorld t;
    // Chunks -2 to 1 cover cells -32 to 31 on x and z. A ray starting at x 30.5 towards +x
    // therefore runs out of chunks after one more cell and ends without a hit.
    for (int x = -2; x <= 1; ++x)
        for (int z = -2; z <= 1; ++z) t.World.CreateChunkAt({x, 0, z});
    for (const int3 w : c.solid) t.World.SetVoxel(w, "Stone.Block", 0);

    VoxelRaycastHit hit;
    // A stale value set on purpose: a miss must write 0 over it, so a Raycast that left the hit
    // untouched would fail below.
    hit.VoxelDistance = 99;
    // The table's points are measured from cell corners; the world centres cells on whole numbers.
    const float3 half{0.5f, 0.5f, 0.5f};
    // Taking off the half turns 2.5 into 2, the centre of cell 2. The assertion ends the test on a
    // wrong result, since the checks below suit only the expected outcome.
    ASSERT_EQ(Raycast(t.World, c.origin - half, c.direction, hit, c.maxDistance), c.result);
    if (!c.result) {
        const VoxelRaycastHit none;
        EXPECT_EQ(hit.VoxelDistance, 0);
        EXPECT_EQ(hit.Index, none.Index);
        EXPECT_EQ(hit.Point, none.Point);
        EXPECT_FALSE(hit.CollideWithShell);
        return;
    }
    EXPECT_EQ(hit.CollideWithShell, c.shell);
    EXPECT_EQ(hit.IsBottom, c.bottom);
    EXPECT_EQ(hit.Index, c.index);
    EXPECT_EQ(hit.Chunk, c.chunk);
    EXPECT_EQ(hit.Normal, c.normal);
    // Only the point shifts by half; index and coordinate are cell numbers. In DownOntoABlock the
    // point's y is 4 - 0.5 = 3.5, the top face of the cell centred on 3.
    EXPECT_EQ(hit.Point, c.point - half);
    EXPECT_EQ(hit.Coordinate, c.coordinate);
    // The chunk's x and z bring the local cell back to the world, as 1 + 1 * 16 = 17 in
    // AcrossThePlusXEdge. Height needs no such term because the rows all have chunk y 0.
    EXPECT_EQ(hit.WorldCoordinate, (c.coordinate + float3{c.chunk.x * 16.0f, 0, c.chunk.z * 16.0f}));
    EXPECT_FLOAT_EQ(hit.Distance, c.distance);
    EXPECT_EQ(hit.VoxelDistance, c.voxelDistance);
    // For a shell hit this number does not name the cell that was hit: with strides 256, 16 and 1,
    // (2, -1, 2) gives 512 - 16 + 2 = 498, which is also cell (1, 15, 2). Read CollideWithShell
    // before using it as an index.
    EXPECT_EQ(hit.LinearIndex, t.World.Index().GetIndexFromPosition(hit.Index));
    EXPECT_EQ(hit.Voxel.Id != 0, !c.shell);
}

// The lambda at the end names each test after its row, and gtest accepts only letters, digits and
// underscores there and no repeated names. The two downward rows without blocks bracket the length
// limit: the bottom is 5.5 away, so a limit of 6 reaches it and 5 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(RaycastCase{"DownOntoABlock",
                                  {2.5f, 5.5f, 2.5f},
                                  {0, -1, 0},
                                  10,
                                  {{2, 3, 2}},
                                  true,
                                  false,
                                  false,
                                  {2, 3, 2},
                                  {0, 0, 0},
                                  {0, 1, 0},
                                  {2.5f, 4, 2.5f},
                                  {2, 3, 2},
                                  1.5f,
                                  2},
                      RaycastCase{"DownThroughTheBottom",
                                  {2.5f, 5.5f, 2.5f},
                                  {0, -1, 0},
                                  6,
                                  {},
                                  true,
                                  true,
                                  true,
                                  {2, -1, 2},
                                  {0, 0, 0},
                                  {0, 1, 0},
                                  {2.5f, 0, 2.5f},
                                  {2, -1, 2},
                                  5.5f,
                                  6},
                      RaycastCase{"UpThroughTheTop",
                                  {2.5f, 5.5f, 2.5f},
                                  {0, 1, 0},
                                  20,
                                  {},
                                  true,
                                  true,
                                  false,
                                  {2, 16, 2},
                                  {0, 0, 0},
                                  {0, -1, 0},
                                  {2.5f, 16, 2.5f},
                                  {2, 15, 2},
                                  10.5f,
                                  11},
                      NoHit("TooShortForTheBottom", {2.5f, 5.5f, 2.5f}, {0, -1, 0}, 5, {}),
                      NoHit("ZeroStepsNeverTestTheOrigin", {2.5f, 5.5f, 2.5f}, {0, -1, 0}, 0, {{2, 5, 2}}),
                      RaycastCase{"AcrossThePlusXEdge",
                                  {14.5f, 3.5f, 7.5f},
                                  {1, 0, 0},
                                  10,
                                  {{17, 3, 7}},
                                  true,
                                  false,
                                  false,
                                  {1, 3, 7},
                                  {1, 0, 0},
                                  {-1, 0, 0},
                                  {17, 3.5f, 7.5f},
                                  {1, 3, 7},
                                  2.5f,
                                  3},
                      NoHit("IntoAColumnWithoutAChunk", {30.5f, 3.5f, 7.5f}, {1, 0, 0}, 10, {}),
                      RaycastCase{"AtNegativeCoordinates",
                                  {-3.5f, 2.5f, -20.5f},
                                  {0, 0, 1},
                                  10,
                                  {{-4, 2, -17}},
                                  true,
                                  false,
                                  false,
                                  {12, 2, 15},
                                  {-1, 0, -2},
                                  {0, 0, -1},
                                  {-3.5f, 2.5f, -17},
                                  {12, 2, 15},
                                  3.5f,
                                  4},
                      RaycastCase{"AcrossTheMinusZEdgeIntoNegativeChunks",
                                  {5.5f, 2.5f, 1.5f},
                                  {0, 0, -1},
                                  10,
                                  {{5, 2, -3}},
                                  true,
                                  false,
                                  false,
                                  {5, 2, 13},
                                  {0, 0, -1},
                                  {0, 0, 1},
                                  {5.5f, 2.5f, -2},
                                  {5, 2, 13},
                                  3.5f,
                                  4},
                      // Every boundary comes at once along this diagonal: each cell is left along z, then y, then x.
                      RaycastCase{"DiagonalThroughCellCorners",
                                  {0.5f, 8.5f, 0.5f},
                                  {1, -1, 1},
                                  40,
                                  {{4, 4, 4}},
                                  true,
                                  false,
                                  false,
                                  {4, 4, 4},
                                  {0, 0, 0},
                                  {-1, 0, 0},
                                  {4, 5, 4},
                                  {4, 4, 4},
                                  3.5f,
                                  12},
                      NoHit("StartOutsideEveryChunk", {70.5f, 2.5f, 2.5f}, {-1, 0, 0}, 10, {}),
                      NoHit("EndlessStepsEndAtTheLastColumn", {2.5f, 3.5f, 2.5f}, {1, 0, 0.01f}, 1e30f, {}),
                      NoHit("ZeroDirection", {2.5f, 5.5f, 2.5f}, {0, 0, 0}, 1e30f, {{2, 3, 2}}),
                      NoHit("NotANumber", {2.5f, 5.5f, 2.5f}, {0, std::nanf(""), 0}, 1e30f, {{2, 3, 2}}),
                      NoHit("StartAboveTheLayer", {2.5f, 17.5f, 2.5f}, {0, -1, 0}, 10, {{2, 3, 2}})),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RaycastProgressTest, ZeroComponentsNeverStepAndTiesGoToZThenY) {
    const VoxelIndexCalculator index({16, 16, 16});
    // Along x only, from a cell boundary on y and z: only x changes.
    RaycastProgress p = RaycastProgress::CalculateStepAndLength(index, {2.5f, 3.0f, 4.0f}, {-2, 0, 0});
    // Step reads -1 for a zero component too, so it does not tell whether an axis moves; the loop
    // below does, with y and z staying at 3 and 4.
    EXPECT_EQ(p.Step, (int3{-1, -1, -1}));
    EXPECT_EQ(p.IndexStep, (int3{-256, -16, -1}));
    // The boundary at x = 2 is 0.5 away, and a direction of -2 covers that in 0.25.
    EXPECT_FLOAT_EQ(p.Length.x, 0.25f);
    for (int i = 1; i <= 3; ++i) {
        p.Increment();
        // The third step reaches x = -1, so Increment does not stop at the chunk's edge and its
        // caller has to watch the bounds.
        EXPECT_EQ(p.Index, (int3{2 - i, 3, 4}));
        EXPECT_EQ(p.LinearIndex, index.GetIndexFromPosition(p.Index));
        EXPECT_EQ(p.Normal, (float3{1, 0, 0}));
    }
    // After the first 0.25 each whole cell costs 1 / 2, so three steps give 0.25 + 0.5 + 0.5.
    EXPECT_FLOAT_EQ(p.Distance, 1.25f);

    // Equal boundary distances on all three axes step z, then y (z is then further), then x.
    RaycastProgress tie = RaycastProgress::CalculateStepAndLength(index, {1.5f, 1.5f, 1.5f}, {1, 1, 1});
    tie.Increment();
    EXPECT_EQ(tie.Index, (int3{1, 1, 2}));
    tie.Increment();
    EXPECT_EQ(tie.Index, (int3{1, 2, 2}));
    tie.Increment();
    EXPECT_EQ(tie.Index, (int3{2, 2, 2}));
    // The normal points against the last step, which was along +x.
    EXPECT_EQ(tie.Normal, (float3{-1, 0, 0}));
}
