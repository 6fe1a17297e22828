#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "MeshTestSupport.hpp"
#include "voxels/AmbientOcclusion.hpp"
#include "voxels/LightJob.hpp"
#include "voxels/LightProcessor.hpp"

using namespace VoxelsTest;

namespace {

std::vector<int3> Plus(const AmbientOcclusion::Offsets8& plane, int3 normal) {
    std::vector<int3> out;
    for (const int3& o : plane) out.push_back(o + normal);
    return out;
}

std::vector<int3> ToVector(const AmbientOcclusion::Offsets8& list) { return {list.begin(), list.end()}; }

// A voxel array of the given size with the listed cells occupied by palette index 1.
struct Cells {
    explicit Cells(int3 size) : Index(size), Voxels(static_cast<size_t>(Index.Volume)) {}
    Voxel& At(int x, int y, int z) { return Voxels[static_cast<size_t>(Index.GetIndexFromPosition(x, y, z))]; }
    void Fill(int3 from, int3 to) {
        for (int x = from.x; x < to.x; ++x)
            for (int y = from.y; y < to.y; ++y)
                for (int z = from.z; z < to.z; ++z) At(x, y, z).Id = 1;
    }
    VoxelIndexCalculator Index;
    std::vector<Voxel> Voxels;
};

}  // namespace

TEST(AmbientOcclusionTest, FaceListsAreThePlaneAroundTheCellInFrontOfEachFace) {
    const auto first = AmbientOcclusion::FacesOffsetByDirections();
    AmbientOcclusion::Generate();
    EXPECT_EQ(AmbientOcclusion::FacesOffsetByDirections(), first);
    const auto& planes = AmbientOcclusion::Planes;
    // Back, Down, Forward, Left, Right, Up.
    const std::array<std::pair<size_t, int3>, 6> expected{
        {{0, {0, 0, -1}}, {1, {0, -1, 0}}, {0, {0, 0, 1}}, {2, {-1, 0, 0}}, {2, {1, 0, 0}}, {1, {0, 1, 0}}}};
    for (size_t k = 0; k < 6; ++k)
        EXPECT_EQ(ToVector(first[k]), Plus(planes[expected[k].first], expected[k].second)) << k;

    const auto& unique = AmbientOcclusion::UniqueIndexes();
    std::set<std::tuple<int, int, int>> all, seen;
    for (const auto& list : first)
        for (const int3& o : list) all.insert({o.x, o.y, o.z});
    for (const int3& o : unique) EXPECT_TRUE(seen.insert({o.x, o.y, o.z}).second) << "duplicate";
    EXPECT_EQ(seen, all);

    const auto table = AmbientOcclusion::GenerateTable();
    EXPECT_EQ(table[0][0][2], (int3{1, 0, -1} + int3{-1, 1, 1}));
    EXPECT_EQ(table[5][3][1], (int3{0, 1, 0} + int3{-1, -1, 1}));
}

TEST(SolidShadingTest, CornerFlagsLevelsAndLightColours) {
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{5, 5, 5}, "Stone.Block", 0);
    t.World->SetVoxel(int3{6, 6, 5}, "Stone.Block", 0);  // offset 1 of the Up list, (1, 1, 0)
    ChunkSnapshot snapshot(t.World->Index());
    snapshot.Capture(chunk, nullptr);
    SolidVoxelJobMeshDrawer drawer(t.World->Index());
    const int32_t linear = t.World->Index().GetIndexFromPosition(5, 5, 5);
    drawer.BakeAo(snapshot, snapshot.Voxels()[static_cast<size_t>(linear)], int4{5, 5, 5, linear}, BlockJobCache{});
    drawer.BakeAo(snapshot, snapshot.Voxels()[static_cast<size_t>(linear)], int4{5, 5, 5, linear}, BlockJobCache{});
    EXPECT_EQ(drawer.BakeCounter(), 106);
    EXPECT_EQ(drawer.CornerFlags(5), (std::array<bool, 4>{true, true, false, false}));
    // Offset 1 of the Back list is (0, 1, -1), empty here.
    EXPECT_EQ(drawer.CornerFlags(0), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(snapshot.Voxels()[static_cast<size_t>(linear)].NeighbourAmbientOcclusion, 0);  // not changed

    EXPECT_FALSE(SolidVoxelJobMeshDrawer::GetAo(true, true));
    EXPECT_TRUE(SolidVoxelJobMeshDrawer::GetAo(true, false));
    struct Level {
        bool a, corner, b;
        int level;
    };
    for (const Level l : {Level{true, false, true, 0}, Level{true, true, false, 1}, Level{false, true, true, 1},
                          Level{true, false, false, 2}, Level{false, true, false, 2}, Level{false, false, false, 3}})
        EXPECT_EQ(SolidVoxelJobMeshDrawer::GetAmbientLightLevel(l.a, l.corner, l.b, 200), l.level);

    MeshData mesh(0, 0, false);
    mesh.VerticesCountCache = 4;
    drawer.AddAmbientOcclussion(mesh, Voxel{}, 0);
    EXPECT_EQ(mesh.Triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.Colors, std::vector<Color32>(4, Color32{255, 0, 0, 255}));
    for (const auto& [sky, grey] : {std::pair{0, 16}, {14, 240}, {15, 255}}) {
        MeshData lit(0, 0, false);
        Voxel neighbour;
        neighbour.Skylight(static_cast<uint8_t>(sky));
        drawer.AddFaceColors(lit, Voxel{}, neighbour);
        EXPECT_EQ(lit.Colors, std::vector<Color32>(4, Color32(grey, grey, grey, 255)));
    }
}

TEST(LightJobTest, SunLightsColumnsDownToTheirFirstBlockAndFloodsUnderOverhangs) {
    Cells c({16, 16, 16});
    c.At(3, 15, 3).Id = 1;  // top cell occupied: no marker above it
    c.At(8, 5, 8).Id = 1;
    c.Fill({0, 8, 0}, {4, 9, 16});  // an overhang over x 0..3
    c.At(1, 3, 12).Id = 1;          // a block under it
    c.At(10, 2, 10).NeighbourAmbientOcclusion = 7;
    LightJob job;
    job.CalculateLight(c.Voxels, c.Index);

    EXPECT_EQ(c.At(3, 15, 3).Skylight(), 15);
    EXPECT_EQ(c.At(3, 14, 3).Skylight(), 14);  // lit from the side
    EXPECT_EQ(c.At(8, 5, 8).Skylight(), 15);
    EXPECT_EQ(c.At(8, 6, 8).NeighbourAmbientOcclusion, 1);
    EXPECT_EQ(c.At(8, 4, 8).Skylight(), 14);
    // Under the overhang light falls off with the distance to its open edge at x = 4.
    EXPECT_EQ(c.At(3, 3, 7).Skylight(), 14);
    EXPECT_EQ(c.At(0, 3, 7).Skylight(), 11);
    // Beside the block under the overhang; the overhang itself ends its columns, so its cells keep the
    // sun's 15 and mark nothing below them.
    EXPECT_EQ(c.At(2, 3, 12).NeighbourAmbientOcclusion, 2);
    EXPECT_EQ(c.At(3, 7, 7).NeighbourAmbientOcclusion, 0);
    EXPECT_EQ(c.At(10, 2, 10).NeighbourAmbientOcclusion, 0);  // reset
    // Nothing wraps from the chunk's -x side to its +x side.
    EXPECT_EQ(c.At(15, 3, 7).Skylight(), 15);
}

TEST(LightJobTest, FloodWithTooManyPendingCellsStopsAtOnce) {
    Cells c({32, 16, 32});  // 16384 open cells are pending after the sun
    c.Fill({0, 10, 0}, {8, 11, 8});
    LightJob job;
    job.CalculateLight(c.Voxels, c.Index);
    EXPECT_EQ(c.At(4, 5, 4).Skylight(), 0);  // under the roof, never reached
    EXPECT_EQ(c.At(4, 11, 4).NeighbourAmbientOcclusion, 1);
    for (const Voxel& v : c.Voxels) ASSERT_NE(v.NeighbourAmbientOcclusion, 2);
}

TEST(LightProcessorTest, SkyFallsThroughMeshBlocksAndTorchLightComesAndGoes) {
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{2, 10, 2}, "Post.Block", 0);
    t.World->SetVoxel(int3{2, 5, 2}, "Stone.Block", 0);
    for (int x = 4; x < 12; ++x)
        for (int z = 4; z < 12; ++z) t.World->SetVoxel(int3{x, 10, z}, "Stone.Block", 0);
    auto at = [&](int x, int y, int z) -> Voxel& {
        return chunk.Blocks[static_cast<size_t>(t.World->Index().GetIndexFromPosition(x, y, z))];
    };
    LightProcessor light(t.World->Index(), t.Database);
    light.RecalculateLight(chunk, true, 15, true);
    EXPECT_EQ(at(2, 10, 2).Skylight(), 15);  // the mesh block lets the sky through
    EXPECT_EQ(at(2, 6, 2).Skylight(), 15);
    EXPECT_EQ(at(2, 5, 2).Skylight(), 0);  // the full block ends the column
    EXPECT_EQ(at(2, 4, 2).Skylight(), 14);
    EXPECT_EQ(at(8, 5, 8).Skylight(), 11);  // four cells from the roof's +x edge
    EXPECT_EQ(light.Queued(), 0u);

    const int32_t torch = t.World->Index().GetIndexFromPosition(1, 2, 1);
    at(1, 2, 1).Torchlight(10);
    light.QueueLight(torch);
    light.Propagate(chunk, light.TorchlightCallback(), 1);
    EXPECT_EQ(at(4, 2, 1).Torchlight(), 7);
    EXPECT_EQ(at(1, 2, 0).Torchlight(), 9);
    EXPECT_EQ(at(2, 5, 2).Torchlight(), 0);  // occupied

    at(1, 2, 1).Torchlight(0);
    light.QueueRemoval(torch, 10);
    light.RemoveLight(chunk, light.RemoveTorchlightCallback(), 1);
    for (const Voxel& v : chunk.Blocks) ASSERT_EQ(v.Torchlight(), 0);
    for (int y = 11; y < 16; ++y) EXPECT_EQ(at(8, y, 8).Skylight(), 15);  // sky light untouched
}

TEST(LightJobTest, JobLightsItsOwnCopyOfTheChunk) {
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{4, 6, 4}, "Stone.Block", 0);
    t.Job->PlanDraw({0, 0, 0}, chunk, DrawChunkJob::MakeBlocks(chunk, t.Storage));
    t.Job->CalculateLighting();
    const auto& voxels = t.Job->Snapshot().Voxels();
    const auto& index = t.World->Index();
    EXPECT_EQ(voxels[static_cast<size_t>(index.GetIndexFromPosition(4, 7, 4))].NeighbourAmbientOcclusion, 1);
    EXPECT_EQ(voxels[static_cast<size_t>(index.GetIndexFromPosition(4, 5, 4))].Skylight(), 14);
    for (const Voxel& v : chunk.Blocks) ASSERT_EQ(v._Luminosity, 0);  // the live chunk is not touched
}

TEST(LightProcessorTest, EveryVoxelWorldHasItsOwnOverItsChunkSize) {
    // The world's processor floods a chunk of the world's own size, 8 high here.
    TestWorld a({16, 8, 16});
    TestWorld b;
    EXPECT_NE(&a.World.Light(), &b.World.Light());
    Chunk& chunk = *a.World.CreateChunkAt({0, 0, 0});
    a.World.SetVoxel(int3{3, 4, 3}, "Stone.Block", 0);
    a.World.Light().RecalculateLight(chunk, true, 15, true);
    auto at = [&](int x, int y, int z) {
        return chunk.Blocks[static_cast<size_t>(a.World.Index().GetIndexFromPosition(x, y, z))].Skylight();
    };
    EXPECT_EQ(at(3, 7, 3), 15);
    EXPECT_EQ(at(3, 3, 3), 14);  // under the block, lit from the side
    EXPECT_EQ(at(0, 0, 0), 15);
    EXPECT_FALSE(AmbientOcclusion::FacesOffsetByDirections()[0].empty());
}
