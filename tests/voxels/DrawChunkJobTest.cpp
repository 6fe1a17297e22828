#include <array>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "MeshTestSupport.hpp"
#include "platform/core/Log.hpp"
#include "platform/files/ResourceStore.hpp"
#include "voxels/ObjMeshFile.hpp"

using namespace VoxelsTest;

namespace {

// Faces in a buffer by the direction of their normal (four vertices per face).
std::map<std::string, int> FacesByNormal(const MeshData& mesh) {
    std::map<std::string, int> faces;
    for (size_t i = 0; i < mesh.Normals.size(); i += 4) {
        const float3 n = mesh.Normals[i];
        const char* name = n.z < 0   ? "Back"
                           : n.x < 0 ? "Left"
                           : n.y > 0 ? "Up"
                           : n.z > 0 ? "Forward"
                           : n.x > 0 ? "Right"
                                     : "Down";
        ++faces[name];
    }
    return faces;
}

// The same for the faces of one cell only: a face's centre lies half a cell from the cell centre along its normal.
std::map<std::string, int> FacesOfCell(const MeshData& mesh, int3 cell) {
    MeshData own(0, 0, false);
    for (size_t i = 0; i < mesh.Normals.size(); i += 4) {
        float3 centre = (mesh.Vertices[i] + mesh.Vertices[i + 1] + mesh.Vertices[i + 2] + mesh.Vertices[i + 3]) / 4.0f;
        centre -= mesh.Normals[i] * 0.5f;
        if (centre == float3{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.z)})
            own.Normals.insert(own.Normals.end(), 4, mesh.Normals[i]);
    }
    return FacesByNormal(own);
}

constexpr uint8_t Forward = 1, Right = 2, Back = 4, Left = 8, Up = 16, Down = 32;

}  // namespace

TEST(DrawChunkJobTest, LoneCubeGetsItsBackLeftAndUpQuadsOnly) {
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{4, 5, 6}, "Stone.Block", 0);
    const MeshData& mesh = t.Mesh({0, 0, 0}).Mesh.Solid;

    ASSERT_EQ(mesh.Vertices.size(), 12u);
    EXPECT_EQ(mesh.Normals.size(), 12u);
    EXPECT_EQ(mesh.Uv.size(), 12u);
    EXPECT_EQ(mesh.Colors.size(), 12u);
    EXPECT_EQ(mesh.VerticesCountCache, 12);
    EXPECT_EQ(mesh.Triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11}));
    EXPECT_TRUE(t.Job->Mesh.Grasslike.Vertices.empty());

    // Back, then Left, then Up, each from the corner table, in chunk units with the cell centre at (4, 5, 6).
    const std::array<float3, 12> corners{float3{3.5f, 4.5f, 5.5f}, {3.5f, 5.5f, 5.5f}, {4.5f, 5.5f, 5.5f},
                                         {4.5f, 4.5f, 5.5f},       {3.5f, 4.5f, 6.5f}, {3.5f, 5.5f, 6.5f},
                                         {3.5f, 5.5f, 5.5f},       {3.5f, 4.5f, 5.5f}, {3.5f, 5.5f, 6.5f},
                                         {4.5f, 5.5f, 6.5f},       {4.5f, 5.5f, 5.5f}, {3.5f, 5.5f, 5.5f}};
    const std::array<float3, 3> normals{float3{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}};
    const BlockCache& stone = t.Palette->GetBlock("Stone.Block", 0);
    const std::array<int, 3> sides{0, 3, 5};
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(mesh.Vertices[i], corners[i]) << i;
        EXPECT_EQ(mesh.Normals[i], normals[i / 4]) << i;
        EXPECT_EQ(mesh.Uv[i], stone.Uv[static_cast<size_t>(sides[i / 4])][i % 4]) << i;
    }
    EXPECT_EQ(
        t.Job->Snapshot().Voxels()[static_cast<size_t>(t.World->Index().GetIndexFromPosition(4, 5, 6))].Visibility,
        Back | Left | Up);
}

struct NeighbourCase {
    const char* name;
    int3 offset;  // where the neighbour block sits, from the cube at (4, 5, 6)
    const char* block;
    int back, left, up;  // faces of the cube expected
};

class NeighbourFaceTest : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourFaceTest, NeighboursHideOnlyFacesTheyCoverWithASolidFace) {
    const NeighbourCase& c = GetParam();
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{4, 5, 6}, "Stone.Block", 0);
    t.World->SetVoxel(int3{4, 5, 6} + c.offset, c.block, 0);
    DrawChunkJob& job = t.Mesh({0, 0, 0});
    const Voxel cube = job.Snapshot().Voxels()[static_cast<size_t>(t.World->Index().GetIndexFromPosition(4, 5, 6))];
    auto faces = FacesOfCell(job.Mesh.Solid, {4, 5, 6});
    EXPECT_EQ(faces["Back"], c.back);
    EXPECT_EQ(faces["Left"], c.left);
    EXPECT_EQ(faces["Up"], c.up);
    EXPECT_EQ(faces["Down"] + faces["Forward"] + faces["Right"], 0);
    EXPECT_EQ(cube.Visibility, (c.back ? Back : 0) | (c.left ? Left : 0) | (c.up ? Up : 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, NeighbourFaceTest,
                         ::testing::Values(NeighbourCase{"SolidBehind", {0, 0, -1}, "Stone.Block", 0, 1, 1},
                                           NeighbourCase{"SolidLeft", {-1, 0, 0}, "Stone.Block", 1, 0, 1},
                                           NeighbourCase{"SolidAbove", {0, 1, 0}, "Stone.Block", 1, 1, 0},
                                           NeighbourCase{"SolidInFront", {0, 0, 1}, "Stone.Block", 1, 1, 1},
                                           NeighbourCase{"SolidRight", {1, 0, 0}, "Stone.Block", 1, 1, 1},
                                           NeighbourCase{"SolidBelow", {0, -1, 0}, "Stone.Block", 1, 1, 1},
                                           NeighbourCase{"CutoutBehind", {0, 0, -1}, "Leaves.Block", 1, 1, 1},
                                           NeighbourCase{"TranslucentLeft", {-1, 0, 0}, "Glass.Block", 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawChunkJobTest, CubeSeenOnlyFromDownForwardAndRightIsNotMeshed) {
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    for (const int3 w : {int3{4, 5, 6}, int3{4, 5, 5}, int3{3, 5, 6}, int3{4, 6, 6}})
        t.World->SetVoxel(w, "Stone.Block", 0);
    DrawChunkJob& job = t.Mesh({0, 0, 0});
    EXPECT_EQ(job.Snapshot().Voxels()[static_cast<size_t>(t.World->Index().GetIndexFromPosition(4, 5, 6))].Visibility,
              0);
    // The three covering cubes show their own faces, 3 x 3 less the two each hides for the other.
    EXPECT_EQ(FacesByNormal(job.Mesh.Solid), (std::map<std::string, int>{{"Back", 3}, {"Left", 3}, {"Up", 3}}));
}

TEST(DrawChunkJobTest, EmptyChunkGivesEmptyBuffersAndNoVisibility) {
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    for (auto& voxel : chunk.Blocks) voxel.Visibility = 0xFF;
    DrawChunkJob& job = t.Mesh({0, 0, 0});
    EXPECT_TRUE(job.Mesh.Solid.Vertices.empty());
    EXPECT_TRUE(job.Mesh.Grasslike.Vertices.empty());
    EXPECT_TRUE(job.ApplyVisibility(chunk));
    for (const auto& voxel : chunk.Blocks) ASSERT_EQ(voxel.Visibility, 0);
}

TEST(DrawChunkJobTest, TintRunsOnAcrossChunksFromAFreshInstance) {
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{1, 1, 1}, "Stone.Block", 0);
    auto greys = [&] {
        std::vector<int> out;
        const auto& colors = t.Mesh({0, 0, 0}).Mesh.Solid.Colors;
        for (size_t i = 0; i < colors.size(); i += 4) {
            for (size_t k = 1; k < 4; ++k) EXPECT_EQ(colors[i + k], colors[i]);
            EXPECT_EQ(colors[i].r, colors[i].g);
            EXPECT_EQ(colors[i].a, 255);
            out.push_back(colors[i].r);
        }
        return out;
    };
    EXPECT_EQ(greys(), (std::vector<int>{237, 232, 243}));
    EXPECT_EQ(greys(), (std::vector<int>{253, 240, 241}));  // the same chunk again, tinted on
}

TEST(DrawChunkJobTest, RenderTypeChoosesTheBuffer) {
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{1, 1, 1}, "Stone.Block", 0);
    t.World->SetVoxel(int3{5, 1, 1}, "Leaves.Block", 0);
    t.World->SetVoxel(int3{9, 1, 1}, "Glass.Block", 0);
    DrawChunkJob& job = t.Mesh({0, 0, 0});
    EXPECT_EQ(job.Mesh.Solid.Vertices.size(), 12u);
    ASSERT_EQ(job.Mesh.Grasslike.Vertices.size(), 24u);
    // The grass-like buffer's indices start again at 0.
    EXPECT_EQ(job.Mesh.Grasslike.Triangles.front(), 0);
    EXPECT_EQ(job.Mesh.Grasslike.Triangles.back(), 23);
}

// The job against a plain count of exposed faces over the world, for random chunks with each
// horizontal neighbour chunk present or missing.
TEST(DrawChunkJobTest, MatchesABruteForceCountOfExposedFaces) {
    // Posts are mesh blocks shaped as the shipped cube, so each visible side is one quad too.
    MeshVoxelPrefab cube("Cube", ObjMeshFile::Load(Platform::Files::ResourceStore::Default(), "Shapes/Cube.obj"));
    const MeshPrefab post = cube.CreateTriangles(std::vector<float2>(6, float2{1, 1}), 0.0f);
    const std::array<const char*, 4> names{"Stone.Block", "Glass.Block", "Leaves.Block", "Post.Block"};
    std::mt19937 random(7);
    for (int round = 0; round < 24; ++round) {
        // The odd rounds mesh every face, as the tools do.
        const bool all = round % 2 == 1;
        MeshWorld t(post);
        if (all) t.Job->SetFaces(EMeshFaces::All);
        const int3 c{round % 3 - 1, 0, round / 3 - 2};
        std::vector<int3> chunks{c};
        for (const int3 n : {int3{-1, 0, 0}, int3{1, 0, 0}, int3{0, 0, -1}, int3{0, 0, 1}})
            if (random() % 2) chunks.push_back(c + n);
        const int density = 1 + round % 4;  // 1 in 2 .. 1 in 5 cells occupied
        for (const int3 chunk : chunks) {
            t.ChunkAt(chunk);
            for (int x = 0; x < 16; ++x)
                for (int y = 0; y < 16; ++y)
                    for (int z = 0; z < 16; ++z) {
                        if (random() % static_cast<unsigned>(density + 1)) continue;
                        const char* name = names[random() % names.size()];
                        t.World->SetVoxel(int3{chunk.x * 16 + x, y, chunk.z * 16 + z}, name, 0);
                    }
        }

        // Stone hides full blocks behind it; a post hides only another post; glass and leaves hide
        // nothing; nothing lies above or below the chunk or in a missing neighbour.
        auto name = [&](int3 w) -> std::string {
            Voxel v;
            Chunk* holder = nullptr;
            if (w.y >= 16 || !t.World->TryGetVoxel(w, v, holder) || v.Id == 0) return "";
            return holder->GetBlock(v.Id)->Name;
        };
        auto exposed = [&](const std::string& self, int3 w) {
            const std::string other = name(w);
            return self == "Post.Block" ? other != "Post.Block" : other != "Stone.Block";
        };
        std::map<std::string, int> solid, grass;
        std::vector<uint8_t> visibility(4096);
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 16; ++z) {
                    const int3 w{c.x * 16 + x, y, c.z * 16 + z};
                    const std::string self = name(w);
                    if (self.empty()) continue;
                    auto& faces = self == "Stone.Block" || self == "Post.Block" ? solid : grass;
                    uint8_t bits = 0;
                    if (exposed(self, w + int3{0, 0, -1})) ++faces["Back"], bits |= Back;
                    if (exposed(self, w + int3{-1, 0, 0})) ++faces["Left"], bits |= Left;
                    if (exposed(self, w + int3{0, 1, 0})) ++faces["Up"], bits |= Up;
                    if (all) {
                        if (exposed(self, w + int3{0, 0, 1})) ++faces["Forward"], bits |= Forward;
                        if (exposed(self, w + int3{1, 0, 0})) ++faces["Right"], bits |= Right;
                        if (exposed(self, w + int3{0, -1, 0})) ++faces["Down"], bits |= Down;
                    }
                    visibility[static_cast<size_t>(t.World->Index().GetIndexFromPosition(x, y, z))] = bits;
                    if (all) continue;
                    // The level's outside (no chunk beyond) shows the other three faces; they are drawn
                    // without a visibility bit.
                    auto open = [&](int3 n) {
                        Chunk* found = nullptr;
                        return !t.World->TryGetChunk(n, found);
                    };
                    if (x == 15 && open(c + int3{1, 0, 0})) ++faces["Right"];
                    if (z == 15 && open(c + int3{0, 0, 1})) ++faces["Forward"];
                    if (y == 0) ++faces["Down"];
                }

        DrawChunkJob& job = t.Mesh(c);
        EXPECT_EQ(FacesByNormal(job.Mesh.Solid), solid) << "round " << round;
        EXPECT_EQ(FacesByNormal(job.Mesh.Grasslike), grass) << "round " << round;
        EXPECT_EQ(job.Mesh.Solid.Triangles.size(), job.Mesh.Solid.Vertices.size() / 4 * 6);
        Chunk& live = t.ChunkAt(c);
        ASSERT_TRUE(job.ApplyVisibility(live));
        for (size_t i = 0; i < 4096; ++i)
            ASSERT_EQ(live.Blocks[i].Visibility, visibility[i]) << "round " << round << " cell " << i;
    }
}

TEST(DrawChunkJobTest, EditsAfterPlanningReachNeitherTheMeshNorTheLiveChunk) {
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.ChunkAt({-1, 0, 0});
    t.World->SetVoxel(int3{0, 2, 2}, "Stone.Block", 0);
    auto blocks = DrawChunkJob::MakeBlocks(chunk, t.Storage);
    t.Job->PlanDrawAndVisibility({0, 0, 0}, chunk, blocks, t.World->GetNeighbours({0, 0, 0}));
    // The main thread goes on editing both chunks before the worker runs.
    t.World->SetVoxel(int3{-1, 2, 2}, "Stone.Block", 0);
    t.World->SetVoxel(int3{0, 3, 2}, "Stone.Block", 0);
    t.Job->Execute();
    EXPECT_EQ(FacesByNormal(t.Job->Mesh.Solid), (std::map<std::string, int>{{"Back", 1}, {"Left", 1}, {"Up", 1}}));
    EXPECT_FALSE(t.Job->ApplyVisibility(chunk));
    EXPECT_EQ(chunk.Blocks[static_cast<size_t>(t.World->Index().GetIndexFromPosition(0, 2, 2))].Visibility, 0);
}

TEST(DrawChunkJobTest, PlanDrawKeepsTheVisibilityTheChunkHolds) {
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{1, 1, 1}, "Stone.Block", 0);
    t.World->SetVoxel(int3{2, 1, 1}, "Stone.Block", 0);
    chunk.Blocks[static_cast<size_t>(t.World->Index().GetIndexFromPosition(1, 1, 1))].Visibility = Up;
    DrawChunkJob& job = t.Mesh({0, 0, 0}, false);
    EXPECT_EQ(FacesByNormal(job.Mesh.Solid), (std::map<std::string, int>{{"Up", 1}}));
}

TEST(DrawChunkJobTest, ChunkPastTheOutputCapIsRefusedWithALoggedError) {
    // A shape of 24 vertices in one detached part: 4096 of them would need 98304 vertices.
    MeshPrefab heavy;
    heavy.Detached[0] = FanFace(24, float3{0, 0, -1});
    MeshWorld t(heavy);
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    for (int w = 0; w < 4096; ++w) {
        const int4 p = t.World->Index().GetPositionFromIndex(w);
        // Two ids in a checkerboard, so no mesh block hides another.
        t.World->SetVoxel(int3{p.x, p.y, p.z}, (p.x + p.y + p.z) % 2 ? "Post.Block" : "Slab.Block", 0);
    }

    Platform::TestLogSink log;
    Platform::ILogSink* previous = Platform::Log::SetSink(&log);
    DrawChunkJob& job = t.Mesh({0, 0, 0});
    Platform::Log::SetSink(previous);
    EXPECT_TRUE(job.Refused());
    EXPECT_TRUE(job.Mesh.Solid.Vertices.empty());
    EXPECT_TRUE(job.Mesh.Solid.Triangles.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Chunk (0, 0, 0) is not meshed"));
    EXPECT_LE(job.Mesh.Solid.Vertices.capacity(), static_cast<size_t>(DrawChunkJob::MaxVerticesPerBuffer));

    // Half as many fit and are meshed; the refusal does not stick to the job.
    for (int w = 0; w < 4096; w += 2) chunk.Blocks[static_cast<size_t>(w)] = Voxel{};
    DrawChunkJob& again = t.Mesh({0, 0, 0});
    EXPECT_FALSE(again.Refused());
    EXPECT_EQ(again.Mesh.Solid.Vertices.size(), 2048u * 24u);
}

// The job on a worker thread while the main thread keeps editing the chunk and its neighbours: the
// worker reads only what planning copied (a thread sanitizer build checks that no byte is shared).
TEST(DrawChunkJobTest, ExecutesOnAWorkerWhileTheWorldIsEdited) {
    MeshWorld t;
    for (const int3 c : {int3{0, 0, 0}, int3{-1, 0, 0}, int3{0, 0, -1}}) t.ChunkAt(c);
    for (int x = -16; x < 16; ++x)
        for (int z = -16; z < 16; ++z)
            if (x >= 0 || z >= 0) t.World->SetVoxel(int3{x, 2, z}, "Stone.Block", 0);
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.Job->PlanDrawAndVisibility({0, 0, 0}, chunk, DrawChunkJob::MakeBlocks(chunk, t.Storage),
                                 t.World->GetNeighbours({0, 0, 0}));
    std::thread worker([&] { t.Job->Execute(); });
    for (int i = 0; i < 2000; ++i) {
        const int3 w{i % 32 - 16, 3 + i % 5, (i / 32) % 32 - 16};
        if (w.x < 0 && w.z < 0) continue;
        t.World->SetVoxel(w, i % 2 ? "Glass.Block" : "Stone.Block", 0);
    }
    worker.join();
    // The flat floor as it was planned: every top visible, Back and Left only along the -z and -x edges
    // where the neighbour chunks hold floor too, so none there; the +x and +z edges are the level's
    // outside and show their Right and Forward faces.
    EXPECT_EQ(FacesByNormal(t.Job->Mesh.Solid),
              (std::map<std::string, int>{{"Forward", 16}, {"Right", 16}, {"Up", 256}}));
    EXPECT_FALSE(t.Job->ApplyVisibility(chunk));
}

TEST(DrawChunkJobTest, LightnessStepsMatchTheFaceTint) {
    const VoxelIndexCalculator index({16, 16, 16});
    SolidVoxelJobMeshDrawer tint(index), lightness(index), raw(index);
    for (int face = 0; face < 50; ++face) {
        MeshData mesh(0, 0, false);
        tint.AddFaceColors(mesh);
        const uint8_t l = lightness.GetRandomLightness();
        const uint8_t r = raw.GetRandom();
        ASSERT_GE(l, 231);
        ASSERT_LE(l, 254);
        EXPECT_EQ(l, r % 24 + 231);
        EXPECT_EQ(mesh.Colors[0], SolidVoxelJobMeshDrawer::RandomColors[l % 11]) << face;
    }
}

struct AllFacesCase {
    const char* name;
    std::vector<int3> cubes;  // world cells; chunk (1, 0, 0) is made when a cube lies in it
    int all, cameraFacing;    // faces chunk (0, 0, 0) gets meshing all faces, and the game's three
};

class AllFacesTest : public ::testing::TestWithParam<AllFacesCase> {};

TEST_P(AllFacesTest, EveryExposedFaceIsMeshedOnlyWhenAllFacesAreAsked) {
    const AllFacesCase& c = GetParam();
    for (const EMeshFaces faces : {EMeshFaces::All, EMeshFaces::CameraFacing}) {
        MeshWorld t;
        t.ChunkAt({0, 0, 0});
        for (const int3 w : c.cubes) {
            if (w.x >= 16) t.ChunkAt({1, 0, 0});
            t.World->SetVoxel(w, "Stone.Block", 0);
        }
        t.Job->SetFaces(faces);
        const MeshData& mesh = t.Mesh({0, 0, 0}).Mesh.Solid;
        const int expected = faces == EMeshFaces::All ? c.all : c.cameraFacing;
        EXPECT_EQ(static_cast<int>(mesh.Vertices.size()), 4 * expected) << (faces == EMeshFaces::All ? "all" : "three");
        EXPECT_EQ(mesh.Triangles.size(), mesh.Vertices.size() / 4 * 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AllFacesTest,
                         ::testing::Values(AllFacesCase{"OneCube", {{4, 5, 6}}, 6, 3},
                                           AllFacesCase{"TwoCubesSideBySide", {{4, 5, 6}, {5, 5, 6}}, 10, 5},
                                           AllFacesCase{"TwoCubesStacked", {{4, 5, 6}, {4, 6, 6}}, 10, 5},
                                           AllFacesCase{"TwoCubesOneBehindTheOther", {{4, 5, 6}, {4, 5, 7}}, 10, 5},
                                           // The neighbour chunk's cube hides the Right face across the border.
                                           AllFacesCase{"CubeAgainstTheNextChunk", {{15, 5, 6}, {16, 5, 6}}, 5, 3},
                                           // On the level's outside the game closes the three others too.
                                           AllFacesCase{"CubeOnTheLevelsCorner", {{15, 0, 15}}, 6, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawChunkJobTest, TheExtraFacesAreShadedAsTheOthers) {
    // A cube with one block above its Right face's front cell, and one below its Down face's front
    // cell on the left: each darkens the two corners of its side of the face.
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{4, 5, 6}, "Stone.Block", 0);
    t.World->SetVoxel(int3{5, 6, 6}, "Stone.Block", 0);
    t.World->SetVoxel(int3{3, 4, 6}, "Stone.Block", 0);
    t.Job->SetFaces(EMeshFaces::All);
    const MeshData& mesh = t.Mesh({0, 0, 0}).Mesh.Solid;
    struct Face {
        float3 normal;
        int axis;    // the axis along which the shading block lies beside the face
        float side;  // its side of that axis: the corners there are darker
    };
    for (const Face& f : {Face{{1, 0, 0}, 1, 5.5f}, Face{{0, -1, 0}, 0, 3.5f}}) {
        bool seen = false;
        for (size_t i = 0; i + 3 < mesh.Vertices.size(); i += 4) {
            // The cube's own face: its centre half a cell from (4, 5, 6).
            const float3 centre =
                (mesh.Vertices[i] + mesh.Vertices[i + 1] + mesh.Vertices[i + 2] + mesh.Vertices[i + 3]) / 4.0f -
                mesh.Normals[i] * 0.5f;
            if (mesh.Normals[i] != f.normal || centre != float3{4, 5, 6}) continue;
            seen = true;
            float lit = 0;
            for (size_t k = 0; k < 4; ++k)
                if (mesh.Vertices[i + k][f.axis] != f.side) lit = mesh.Colors[i + k].r;
            for (size_t k = 0; k < 4; ++k) {
                const float expected = mesh.Vertices[i + k][f.axis] == f.side ? lit * 0.82f : lit;
                EXPECT_NEAR(mesh.Colors[i + k].r, expected, 1.0f) << k;
            }
        }
        EXPECT_TRUE(seen);
    }
}

TEST(DrawChunkJobTest, BlocksBesideAFaceShadeItsCorners) {
    MeshWorld t;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{4, 5, 6}, "Stone.Block", 0);
    // Above the cube's top, one cell to the left and one to the back: neither touches the cube's faces.
    t.World->SetVoxel(int3{3, 6, 6}, "Stone.Block", 0);
    t.World->SetVoxel(int3{4, 6, 5}, "Stone.Block", 0);
    const MeshData& mesh = t.Mesh({0, 0, 0}).Mesh.Solid;
    // The cube's Up face, by its corners (the table's order).
    const std::array<float3, 4> up{
        float3{3.5f, 5.5f, 6.5f}, {4.5f, 5.5f, 6.5f}, {4.5f, 5.5f, 5.5f}, {3.5f, 5.5f, 5.5f}};
    size_t face = mesh.Vertices.size();
    for (size_t i = 0; i + 3 < mesh.Vertices.size(); i += 4)
        if (mesh.Normals[i] == float3{0, 1, 0} && mesh.Vertices[i] == up[0] && mesh.Vertices[i + 1] == up[1] &&
            mesh.Vertices[i + 2] == up[2] && mesh.Vertices[i + 3] == up[3])
            face = i;
    ASSERT_LT(face, mesh.Vertices.size()) << "the cube's top is drawn";
    // Corner 1 is open; 0 and 2 have one block beside them; 3 has both sides closed, darkest.
    const float open = mesh.Colors[face + 1].r;
    const std::array<float, 4> light{0.82f, 1.0f, 0.82f, 0.56f};
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(mesh.Colors[face + k].r, open * light[k], 1.0f) << k;
    EXPECT_EQ(SolidVoxelJobMeshDrawer::CornerLight(7), SolidVoxelJobMeshDrawer::CornerLight(3));

    // A shading block across the chunk's edge counts too (the left neighbour's facing layer).
    MeshWorld edge;
    edge.ChunkAt({0, 0, 0});
    edge.ChunkAt({-1, 0, 0});
    edge.World->SetVoxel(int3{0, 5, 6}, "Stone.Block", 0);
    edge.World->SetVoxel(int3{-1, 6, 6}, "Stone.Block", 0);
    const MeshData& across = edge.Mesh({0, 0, 0}).Mesh.Solid;
    const std::array<float3, 4> top{
        float3{-0.5f, 5.5f, 6.5f}, {0.5f, 5.5f, 6.5f}, {0.5f, 5.5f, 5.5f}, {-0.5f, 5.5f, 5.5f}};
    bool seen = false;
    for (size_t i = 0; i + 3 < across.Vertices.size(); i += 4) {
        if (across.Normals[i] != float3{0, 1, 0} || across.Vertices[i] != top[0] || across.Vertices[i + 2] != top[2])
            continue;
        seen = true;
        EXPECT_NEAR(across.Colors[i].r, across.Colors[i + 1].r * 0.82f, 1.0f);
        EXPECT_NEAR(across.Colors[i + 3].r, across.Colors[i + 1].r * 0.82f, 1.0f);
        EXPECT_EQ(across.Colors[i + 2], across.Colors[i + 1]);
    }
    EXPECT_TRUE(seen);

    // Alone, the cube's faces are evenly lit.
    MeshWorld lone;
    lone.ChunkAt({0, 0, 0});
    lone.World->SetVoxel(int3{4, 5, 6}, "Stone.Block", 0);
    const MeshData& plain = lone.Mesh({0, 0, 0}).Mesh.Solid;
    for (size_t i = 0; i < plain.Colors.size(); i += 4)
        for (size_t k = 1; k < 4; ++k) EXPECT_EQ(plain.Colors[i + k], plain.Colors[i]);
}
