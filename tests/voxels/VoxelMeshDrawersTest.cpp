#include <gtest/gtest.h>

#include "MeshTestSupport.hpp"
#include "voxels/VoxelMeshDrawers.hpp"

using namespace VoxelsTest;

namespace {

// One side per table position with 3 + position vertices, and a 4-vertex detached part.
MeshPrefab SidedShape() {
    MeshPrefab prefab;
    const std::array<float3, 6> normals{float3{0, 0, -1}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (size_t k = 0; k < 6; ++k) prefab.Sides[k] = FanFace(3 + static_cast<int>(k), normals[k]);
    prefab.Detached[2] = FanFace(4, {0, 0, 1});
    return prefab;
}

struct Drawn {
    ChunkMesh mesh;
    Voxel voxel;
};

// Bakes and draws the voxel at world cell w of chunk c with the drawer.
Drawn DrawCell(MeshWorld& t, IVoxelMeshDrawer& drawer, int3 c, int3 w) {
    Drawn out;
    Chunk& chunk = t.ChunkAt(c);
    const int3 local = t.World->GetInChunkPosition(w, c);
    const int32_t linear = t.World->Index().GetIndexFromPosition(local);
    Voxel& voxel = chunk.Blocks[static_cast<size_t>(linear)];
    const int4 index{local.x, local.y, local.z, linear};
    drawer.BakeVisibility(*t.World, chunk, voxel, *chunk.GetBlock(voxel.Id), index);
    drawer.Draw(*t.World, chunk, voxel, *chunk.GetBlock(voxel.Id), out.mesh, index);
    out.voxel = voxel;
    return out;
}

constexpr uint8_t Forward = 1, Right = 2, Back = 4, Left = 8, Up = 16, Down = 32;

}  // namespace

TEST(VoxelMeshDrawersTest, MeshBlockDrawsEverySideButDown) {
    MeshWorld t(SidedShape());
    GenericVoxelMeshDrawer drawer;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{3, 3, 3}, "Post.Block", 0);
    const Drawn alone = DrawCell(t, drawer, {0, 0, 0}, {3, 3, 3});
    // Back 3, Forward 5, Left 6, Right 7, Up 8, and the detached 4; never the Down side's 4.
    EXPECT_EQ(alone.mesh.Solid.Vertices.size(), 3u + 5 + 6 + 7 + 8 + 4);
    EXPECT_EQ(alone.mesh.Solid.Normals.size(), alone.mesh.Solid.Vertices.size());
    EXPECT_EQ(alone.voxel.Visibility, 63);

    // The same block above hides the Up side; one below changes nothing drawn. (A full block, whose
    // corner mask is empty, is another id and hides nothing.)
    t.World->SetVoxel(int3{3, 4, 3}, "Post.Block", 0);
    t.World->SetVoxel(int3{3, 2, 3}, "Post.Block", 0);
    const Drawn covered = DrawCell(t, drawer, {0, 0, 0}, {3, 3, 3});
    EXPECT_EQ(covered.mesh.Solid.Vertices.size(), 3u + 5 + 6 + 7 + 4);
    EXPECT_EQ(covered.voxel.Visibility, Forward | Right | Back | Left);
}

TEST(VoxelMeshDrawersTest, FullBlockDrawsFlaggedBackLeftRightAndUpFacesOnly) {
    MeshWorld t;
    SolidVoxelNoAoMeshDrawer drawer;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{3, 3, 3}, "Stone.Block", 0);
    const Drawn alone = DrawCell(t, drawer, {0, 0, 0}, {3, 3, 3});
    EXPECT_EQ(alone.voxel.Visibility, Back | Left | Right | Up);
    const MeshData& mesh = alone.mesh.Solid;
    ASSERT_EQ(mesh.Vertices.size(), 16u);
    EXPECT_EQ(mesh.Normals.size(), 16u);
    EXPECT_EQ(mesh.Uv.size(), 16u);
    EXPECT_EQ(mesh.Colors.size(), 16u);
    EXPECT_EQ(mesh.Triangles.size(), 24u);
    EXPECT_EQ(mesh.Normals[8], (float3{1, 0, 0}));  // the third face is Right
    for (const Color32& c : mesh.Colors) EXPECT_EQ(c, (Color32{255, 255, 255, 255}));

    // Drawing reads the byte: cleared, nothing; everything set, still never Down or Forward.
    const int32_t linear = t.World->Index().GetIndexFromPosition(3, 3, 3);
    Voxel voxel = chunk.Blocks[static_cast<size_t>(linear)];
    for (const uint8_t bits : {uint8_t{0}, uint8_t{63}}) {
        voxel.Visibility = bits;
        ChunkMesh out;
        drawer.Draw(*t.World, chunk, voxel, *chunk.GetBlock(voxel.Id), out, int4{3, 3, 3, linear});
        EXPECT_EQ(out.Solid.Vertices.size(), bits ? 16u : 0u);
    }
}

TEST(VoxelMeshDrawersTest, EdgeNeighboursComeFromTheAdjacentChunkOrCountAsEmpty) {
    MeshWorld t;
    SolidVoxelNoAoMeshDrawer solid;
    GenericVoxelMeshDrawer generic;
    t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{15, 3, 0}, "Stone.Block", 0);
    t.World->SetVoxel(int3{14, 3, 0}, "Stone.Block", 0);
    EXPECT_EQ(DrawCell(t, solid, {0, 0, 0}, {15, 3, 0}).voxel.Visibility, Back | Right | Up);

    t.ChunkAt({1, 0, 0});
    t.ChunkAt({0, 0, -1});
    t.World->SetVoxel(int3{16, 3, 0}, "Stone.Block", 0);
    t.World->SetVoxel(int3{15, 3, -1}, "Glass.Block", 0);  // translucent: never hides
    EXPECT_EQ(DrawCell(t, solid, {0, 0, 0}, {15, 3, 0}).voxel.Visibility, Back | Up);
    EXPECT_EQ(DrawCell(t, generic, {0, 0, 0}, {15, 3, 0}).voxel.Visibility, Forward | Back | Up | Down);

    // The top layer's Up face looks out of the world, not around to the column's bottom cell.
    t.World->SetVoxel(int3{5, 15, 5}, "Stone.Block", 0);
    t.World->SetVoxel(int3{5, 0, 5}, "Stone.Block", 0);
    EXPECT_TRUE(DrawCell(t, solid, {0, 0, 0}, {5, 15, 5}).voxel.Visibility & Up);
}

TEST(VoxelMeshDrawersTest, ShadingDrawerLevelsTrianglesAndTurnedTops) {
    EXPECT_EQ(SolidVoxelMeshDrawer::GetAmbientLightLevel(true, false, true, 100), 90);
    EXPECT_EQ(SolidVoxelMeshDrawer::GetAmbientLightLevel(true, true, false, 100), 93);
    EXPECT_EQ(SolidVoxelMeshDrawer::GetAmbientLightLevel(false, true, false, 100), 95);
    EXPECT_EQ(SolidVoxelMeshDrawer::GetAmbientLightLevel(true, false, false, 100), 95);
    EXPECT_EQ(SolidVoxelMeshDrawer::GetAmbientLightLevel(false, false, false, 100), 100);
    EXPECT_EQ(SolidVoxelMeshDrawer::Colors()[3], (Color32{0, 0, 0, 255}));
    EXPECT_EQ(SolidVoxelMeshDrawer::Colors()[20], (Color32{64, 64, 64, 255}));
    EXPECT_EQ(SolidVoxelMeshDrawer::Colors()[40], (Color32{255, 255, 255, 255}));

    SolidVoxelMeshDrawer drawer;
    MeshData mesh(0, 0, false);
    mesh.VerticesCountCache = 8;
    drawer.AddFaceTriangles(mesh);
    drawer.AddFaceTrianglesFlipped(mesh);
    EXPECT_EQ(mesh.Triangles, (std::vector<int32_t>{4, 5, 6, 4, 6, 7, 5, 7, 4, 5, 6, 7}));

    // A full block draws complete quads; its Up texture turns only where the block allows it.
    MeshWorld t;
    Chunk& chunk = t.ChunkAt({0, 0, 0});
    t.World->SetVoxel(int3{3, 3, 3}, "Stone.Block", 0);
    const Drawn drawn = DrawCell(t, drawer, {0, 0, 0}, {3, 3, 3});
    EXPECT_EQ(drawn.mesh.Solid.Vertices.size(), 16u);
    EXPECT_EQ(drawn.mesh.Solid.Triangles.size(), 24u);
    const BlockCache& stone = *chunk.GetBlock(drawn.voxel.Id);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(drawn.mesh.Solid.Uv[12 + i], stone.Uv[5][i]);

    BlockCache turning = stone;
    turning.AllowRandomTexture = EDirectionFlags::Up;
    chunk.Pallete[drawn.voxel.Id] = &turning;
    int4 cell{};
    while (SolidVoxelMeshDrawer::UpRotation(cell) == 0) ++cell.x;
    MeshData turned(0, 0, false);
    drawer.AddFaceUv(cell, turned, chunk, drawn.voxel, Direction::Up);
    const auto k = static_cast<size_t>(SolidVoxelMeshDrawer::UpRotation(cell));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(turned.Uv[i], stone.Uv[5][(i + k) % 4]);
    chunk.Pallete[drawn.voxel.Id] = &stone;
}
