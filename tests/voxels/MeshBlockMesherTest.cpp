/*
 * Checks the geometry that the chunk job makes of mesh blocks: which parts of a shape are drawn,
 * where they end up and how their indices are numbered. Most tests place a block in a small world,
 * run the job and compare its solid mesh with the shape. Visibility flags are either written by
 * hand, to test drawing alone, or calculated by the job from the neighbours. The remaining tests
 * call the drawers directly for index wrapping and a bad direction.
 */
#include <gtest/gtest.h>

#include "MeshTestSupport.hpp"
#include "platform/files/ResourceStore.hpp"
#include "voxels/ObjMeshFile.hpp"
#include "voxels/VoxelErrors.hpp"

using namespace VoxelsTest;

namespace {

// Bits of a voxel's Visibility, not positions in the side table: Back is bit 4 but side 0, Left is
// bit 8 but side 3, and Up is bit 16 but side 5.
constexpr uint8_t Back = 4, Left = 8, Up = 16;

// Sides of 3, 4 and 5 vertices on Back, Left and Up, a 6-vertex Forward side the job never draws, and
// detached parts of 3 and 4 vertices facing Down and Right.
MeshPrefab Shape() {
    // Parts differ in vertex count so that the totals tell which of them were drawn. The last
    // argument of FanFace is a height and not a distance along the normal: in a cell at y = 3, 0.5
    // gives 3.5 and -0.25 gives 2.75, even for the part facing down.
    MeshPrefab prefab;
    prefab.Sides[0] = FanFace(3, {0, 0, -1});
    prefab.Sides[3] = FanFace(4, {-1, 0, 0});
    prefab.Sides[5] = FanFace(5, {0, 1, 0}, 0.5f);
    prefab.Sides[2] = FanFace(6, {0, 0, 1});
    prefab.Detached[1] = FanFace(3, {0, -1, 0}, -0.25f);
    prefab.Detached[4] = FanFace(4, {1, 0, 0});
    return prefab;
}

struct FlagCase {
    const char* name;
    uint8_t visibility;
    size_t vertices;
};

class MeshBlockFlagsTest : public ::testing::TestWithParam<FlagCase> {};

}  // namespace

TEST_P(MeshBlockFlagsTest, SidesFollowTheFlagsAndDetachedPartsComeOnceWithAnyOfThem) {
    MeshWorld t(Shape());
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{2, 3, 4}, "Post.Block", 0);
    // Written after SetVoxel, directly into the stored voxel. The false passed to Mesh below makes
    // the job draw from these flags instead of working them out from the neighbours.
    chunk.Blocks[static_cast<size_t>(t.World->Index().GetIndexFromPosition(2, 3, 4))].Visibility =
        GetParam().visibility;
    const MeshData& mesh = t.Mesh({0, 0, 0}, false).Mesh.Solid;
    EXPECT_EQ(mesh.Vertices.size(), GetParam().vertices);
    EXPECT_EQ(mesh.Normals.size(), mesh.Vertices.size());
    EXPECT_EQ(mesh.Uv.size(), mesh.Vertices.size());
    EXPECT_EQ(mesh.Colors.size(), mesh.Vertices.size());
    // The cached count is the base for the indices of the next face, so it has to agree with the
    // real number of vertices.
    EXPECT_EQ(mesh.VerticesCountCache, static_cast<int32_t>(mesh.Vertices.size()));
    for (const int32_t i : mesh.Triangles) ASSERT_LT(i, mesh.VerticesCountCache);
}

// The 7 stands for the detached parts, 3 + 4 vertices, added once however many flags are set. They
// depend on the Back, Left and Up bits alone: the other three bits, 1 | 2 | 32, draw nothing,
// while Up by itself brings in even the parts facing Down and Right.
INSTANTIATE_TEST_SUITE_P(Cases, MeshBlockFlagsTest,
                         ::testing::Values(FlagCase{"None", 0, 0}, FlagCase{"OnlyTheUnmeshedDirections", 1 | 2 | 32, 0},
                                           FlagCase{"UpOnly", Up, 5 + 7},
                                           FlagCase{"BackAndLeft", Back | Left, 3 + 4 + 7},
                                           FlagCase{"All", 63, 3 + 4 + 5 + 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBlockMesherTest, UpSideAndDetachedPartsAreOffsetByTheCell) {
    MeshWorld t(Shape());
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{2, 3, 4}, "Post.Block", 0);
    chunk.Blocks[static_cast<size_t>(t.World->Index().GetIndexFromPosition(2, 3, 4))].Visibility = Up;
    const MeshData& mesh = t.Mesh({0, 0, 0}, false).Mesh.Solid;
    // 5 vertices of the Up side plus 3 and 4 of the detached parts.
    ASSERT_EQ(mesh.Vertices.size(), 12u);
    // The Up side first, then the Down-facing and the Right-facing detached parts.
    EXPECT_EQ(mesh.Vertices[0], (float3{2.0f, 3.5f, 4.0f}));
    // Corner 4 of the fan lies 0.4 along x, to which the cell's x = 2 is added.
    EXPECT_EQ(mesh.Vertices[4], (float3{2.4f, 3.5f, 4.0f}));
    EXPECT_EQ(mesh.Vertices[5], (float3{2.0f, 2.75f, 4.0f}));
    EXPECT_EQ(mesh.Normals[5], (float3{0, -1, 0}));
    EXPECT_EQ(mesh.Normals[8], (float3{1, 0, 0}));
    EXPECT_EQ(mesh.Uv[3], (float2{3.0f, 0.5f}));
    for (const Color32& c : mesh.Colors) EXPECT_EQ(c, (Color32{255, 255, 255, 255}));
    // Fans of 5, 3 and 4 vertices, each offset by the vertices before it.
    EXPECT_EQ(mesh.Triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 5, 6, 7, 8, 9, 10, 8, 10, 11}));
}

// One neighbour placed behind the post, the corner mask given to the world's mesh blocks, and
// whether the post's Back side should still be drawn.
struct SameIdCase {
    const char* name;
    const char* behind;
    uint8_t transparency;
    bool backVisible;
};

class MeshBlockNeighbourTest : public ::testing::TestWithParam<SameIdCase> {};

TEST_P(MeshBlockNeighbourTest, BackSideFollowsTheMeshBlockFaceRule) {
    const SameIdCase& c = GetParam();
    MeshWorld t(Shape(), c.transparency);
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{2, 3, 4}, "Post.Block", 0);
    // One step along -z from the post, so this is the cell its Back side looks at.
    t.World->SetVoxel(int3{2, 3, 3}, c.behind, 0);
    DrawChunkJob& job = t.Mesh({0, 0, 0});
    // The job calculates visibility in its own snapshot, so the flags are read there and not from
    // the chunk.
    const Voxel post = job.Snapshot().Voxels()[static_cast<size_t>(t.World->Index().GetIndexFromPosition(2, 3, 4))];
    EXPECT_EQ((post.Visibility & Back) != 0, c.backVisible);
    // Nothing stands to the left or above, so these two bits must be set whatever is behind.
    EXPECT_EQ(post.Visibility & (Left | Up), Left | Up);
}

// With mask 0 the ids decide: the same id hides the side, another one shows it. With a mask set,
// covered corners hide it even when the ids differ, as for the slab at 0xF0. A cutout or solid
// cube behind leaves the side visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshBlockNeighbourTest,
    ::testing::Values(SameIdCase{"SameIdNoCorners", "Post.Block", 0, false},
                      SameIdCase{"OtherIdNoCorners", "Slab.Block", 0, true},
                      SameIdCase{"CutoutNeighbour", "Leaves.Block", 0, true},
                      // Full corner masks cover each other's facing corners.
                      SameIdCase{"FullCornersCovered", "Post.Block", 0xFF, false},
                      // Only the lower half: the Back face's lower corners are covered, and so hidden.
                      SameIdCase{"LowerHalfCovered", "Slab.Block", 0xF0, false},
                      SameIdCase{"SolidCubeBehind", "Stone.Block", 0xF0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Indices are kept to 16 bits while the vertex count goes on. Starting at 65534, the four corners
// get 65534, 65535, 0 and 1, and the count becomes 65538.
TEST(MeshBlockMesherTest, IndicesWrapAt65536) {
    MeshData mesh(0, 0, false);
    mesh.VerticesCountCache = 65534;
    GenericVoxelJobMeshDrawer::AppendFace(FanFace(4, {0, 1, 0}), mesh, int4{0, 0, 0, 0});
    EXPECT_EQ(mesh.Triangles, (std::vector<int32_t>{65534, 65535, 0, 65534, 0, 1}));
    EXPECT_EQ(mesh.VerticesCountCache, 65538);

    SolidVoxelJobMeshDrawer solid(VoxelIndexCalculator({16, 16, 16}));
    MeshData quads(0, 0, false);
    // A start of exactly 65536 wraps to 0, so the quad is numbered like the first one in an empty
    // mesh.
    quads.VerticesCountCache = 65536;
    solid.AddFaceVertices(quads, Direction::Up, int4{});
    solid.AddFaceTriangles(quads);
    EXPECT_EQ(quads.Triangles, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
}

TEST(MeshBlockMesherTest, FaceBuilderRejectsADirectionOutsideTheTable) {
    SolidVoxelJobMeshDrawer solid(VoxelIndexCalculator({16, 16, 16}));
    MeshData mesh(0, 0, false);
    try {
        // Directions run from 0 to 5, so 6 is the first value past the table.
        solid.AddFaceVertices(mesh, static_cast<Direction>(6), int4{});
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName, "direction");
    }
    // The direction is checked before anything is appended, so a failed call leaves the mesh
    // unchanged.
    EXPECT_TRUE(mesh.Vertices.empty());
}

// The shipped stairs through the palette and the job: the drawn geometry is the variant's Back, Left
// and Up sides and every detached part, offset to the cell.
TEST(MeshBlockMesherTest, ShippedStairsMeshThroughThePaletteAndTheJob) {
    // The mesh is registered before the palette is built, under the same name that the block uses
    // to refer to it.
    auto database = std::make_shared<BlocksDatabase>();
    database->Meshes.push_back(std::make_shared<MeshVoxelPrefab>(
        "Stairs", ObjMeshFile::Load(Platform::Files::ResourceStore::Default(), "Shapes/Stairs.obj")));
    const std::vector<Block> blocks{
        MakeBlock("Stairs.Block", EBlockMesh::Mesh, {8, 8, 8, 8, 8, 8}, ERenderLayer::Solid, 0xF0, "Stairs")};
    auto palette = std::make_shared<Pallete>(database, blocks);
    VoxelWorld world(database, {16, 16, 16}, palette, std::make_shared<VoxelRenderingQueue>());
    Chunk& chunk = *world.CreateChunkAt({0, 0, 0});
    // One job serves all four variants. Each run has to start with an empty mesh, or the vertex
    // counts below would add up from round to round.
    DrawChunkJob job(world.Index());
    std::vector<BlockJobCache> storage;
    for (uint8_t variant = 0; variant < 4; ++variant) {
        chunk.Clear();
        world.SetVoxel(int3{7, 7, 7}, "Stairs.Block", variant);
        job.PlanDrawAndVisibility({0, 0, 0}, chunk, DrawChunkJob::MakeBlocks(chunk, storage),
                                  world.GetNeighbours({0, 0, 0}));
        job.Execute();
        const MeshPrefab& shape = palette->GetBlock("Stairs.Block", variant).Mesh;
        // The block stands alone in the chunk, so its Back, Left and Up sides, entries 0, 3 and 5,
        // are all visible. The shape is taken for the current variant, since turning the stairs
        // changes which faces fall on which side.
        size_t expected =
            shape.Sides[0].Vertices.size() + shape.Sides[3].Vertices.size() + shape.Sides[5].Vertices.size();
        for (const FaceMesh& part : shape.Detached) expected += part.Vertices.size();
        // Without this, a shape that failed to load would match an empty mesh and the test would
        // pass.
        ASSERT_GT(expected, 0u);
        EXPECT_EQ(job.Mesh.Solid.Vertices.size(), expected) << int(variant);
        for (const float3& v : job.Mesh.Solid.Vertices) {
            // Shapes are centred on the cell's coordinate and reach half a cell each way, here
            // from 6.5 to 7.5; the extra 0.0001 allows for rounding in the turn.
            EXPECT_NEAR(v.x, 7.0f, 0.5001f);
            EXPECT_NEAR(v.y, 7.0f, 0.5001f);
            EXPECT_NEAR(v.z, 7.0f, 0.5001f);
        }
        // Atlas tile 8 of row 0.
        for (const float2& uv : job.Mesh.Solid.Uv) EXPECT_NEAR(uv.x, 8.5f * 0.0625f, 0.5f * 0.0625f + 1e-6f);
    }
}
