/*
 * Checks when a face is drawn or hidden by the cell in front of it, whether that cell lies in the
 * same chunk, in a neighbour chunk or in no chunk at all. The fixture turns a world coordinate
 * into a chunk and a local cell, and asks the chunk's neighbours what the face sees. That answer
 * is then judged by one of two rules, one for cube faces and one for mesh faces. The last test
 * covers the mesh buffers and their size statistics.
 */
#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "voxels/FaceVisibility.hpp"
#include "voxels/MeshData.hpp"

using namespace VoxelsTest;

namespace {

// Searches by Id, so the tests don't depend on the order of the table. The reference points into
// the table itself and stays valid; a direction without an entry throws instead of returning a
// wrong one.
const DirectionConst& Const(Direction d) {
    for (const auto& c : VoxelsConstants::DirectionConsts)
        if (c.Id == d) return c;
    throw std::logic_error("no such direction");
}

// Adds a mesh block with corner mask 0, for which only the id can decide whether a face is hidden.
// It goes after the sample blocks, so their positions in the list stay as they were.
std::vector<Block> BlocksWithPost() {
    auto blocks = SampleBlocks();
    blocks.push_back(MakeBlock("Post.Block", EBlockMesh::Mesh, {0, 0, 0, 0, 0, 0}, ERenderLayer::Solid, 0, "Stairs"));
    return blocks;
}

}  // namespace

class FaceVisibilityTest : public ::testing::Test {
protected:
    TestWorld t{{16, 16, 16}, BlocksWithPost()};
    // Bound to the world inside t, so t has to be declared first: members are initialised in order
    // of declaration.
    VoxelWorld& world = t.World;

    // What the face of the cell at world coordinate w towards d sees.
    VoxelVisibility Sees(int3 w, Direction d) {
        // The chunk holding w must exist, since its pointer is dereferenced below; only the
        // neighbour may be missing. For w = (-1, 3, 7) the chunk is (-1, 0, 0) and the local cell
        // (15, 3, 7). The fourth component of the coordinate carries the linear index of the same
        // cell.
        const int3 c = world.GetChunkCoordinatesFromPosition(w);
        Chunk* chunk = world.GetChunk(c);
        const int3 local = world.GetInChunkPosition(w, c);
        const int4 coordinate{local.x, local.y, local.z, world.Index().GetIndexFromPosition(local)};
        return world.GetNeighbours(c).CalculateVisibility(*chunk, world.Index(), coordinate, Const(d));
    }
    bool BlockFaceVisible(int3 w, Direction d) { return Sees(w, d).IsVisibleForBlock(Const(d)); }
};

TEST_F(FaceVisibilityTest, LeftFaceAtTheChunkEdgeDependsOnTheNeighbourChunk) {
    // Only this chunk exists at first, so the cell to the left of x = 0 belongs to no chunk. It
    // has to count as empty and leave the face visible.
    world.CreateChunkAt(int3{0, 0, 0});
    world.SetVoxel(int3{0, 3, 7}, "Stone.Block", 0);
    EXPECT_TRUE(Sees(int3{0, 3, 7}, Direction::Left).IsEmpty);
    EXPECT_TRUE(BlockFaceVisible(int3{0, 3, 7}, Direction::Left));

    world.CreateChunkAt(int3{-1, 0, 0});
    EXPECT_TRUE(BlockFaceVisible(int3{0, 3, 7}, Direction::Left));  // neighbour chunk, empty cell
    world.SetVoxel(int3{-1, 3, 7}, "Stone.Block", 0);
    const VoxelVisibility seen = Sees(int3{0, 3, 7}, Direction::Left);
    EXPECT_FALSE(seen.IsEmpty);
    EXPECT_TRUE(seen.IsSolid);
    // The id comes from the voxel in the neighbour chunk, which proves that the lookup really
    // crossed the border.
    EXPECT_EQ(seen.Id.Value, 1);
    EXPECT_FALSE(BlockFaceVisible(int3{0, 3, 7}, Direction::Left));
    // And the other way round, from the neighbour chunk's x = 15 towards +x.
    EXPECT_FALSE(BlockFaceVisible(int3{-1, 3, 7}, Direction::Right));
}

TEST_F(FaceVisibilityTest, EdgesTowardsEveryMissingNeighbourAreVisible) {
    world.CreateChunkAt(int3{0, 0, 0});
    // Two opposite corners are enough for all six directions: (0, 0, 0) touches the Left, Back and
    // Down borders, (15, 15, 15) the Right, Forward and Up ones.
    const int3 corners[] = {{0, 0, 0}, {15, 15, 15}};
    for (const int3 w : corners) world.SetVoxel(w, "Stone.Block", 0);
    EXPECT_TRUE(BlockFaceVisible(int3{0, 0, 0}, Direction::Left));
    EXPECT_TRUE(BlockFaceVisible(int3{0, 0, 0}, Direction::Back));
    EXPECT_TRUE(BlockFaceVisible(int3{0, 0, 0}, Direction::Down));
    EXPECT_TRUE(BlockFaceVisible(int3{15, 15, 15}, Direction::Right));
    EXPECT_TRUE(BlockFaceVisible(int3{15, 15, 15}, Direction::Forward));
    // The top layer always shows its Up face: no chunk lies above, even with a block written "above".
    world.CreateChunkAt(int3{0, 1, 0});
    EXPECT_TRUE(BlockFaceVisible(int3{15, 15, 15}, Direction::Up));
}

TEST_F(FaceVisibilityTest, InsideTheChunkSolidNeighboursHideAndOthersDoNot) {
    world.CreateChunkAt(int3{0, 0, 0});
    // The cell under test. Five of its neighbours are filled below with different kinds of block,
    // and the sixth, at x = 6, stays empty for comparison.
    world.SetVoxel(int3{5, 5, 5}, "Stone.Block", 0);
    world.SetVoxel(int3{5, 6, 5}, "Stone.Block", 0);
    world.SetVoxel(int3{5, 5, 6}, "Glass.Block", 0);
    world.SetVoxel(int3{5, 5, 4}, "Leaves.Block", 0);
    world.SetVoxel(int3{4, 5, 5}, "Stairs.Block", 0);  // lower half: only its Down side is solid
    world.SetVoxel(int3{5, 4, 5}, "Stairs.Block", 0);
    EXPECT_FALSE(BlockFaceVisible(int3{5, 5, 5}, Direction::Up));
    EXPECT_TRUE(BlockFaceVisible(int3{5, 5, 5}, Direction::Forward));  // translucent neighbour
    EXPECT_TRUE(BlockFaceVisible(int3{5, 5, 5}, Direction::Back));     // cutout neighbour
    EXPECT_TRUE(BlockFaceVisible(int3{5, 5, 5}, Direction::Left));     // stairs' Right side is open
    EXPECT_TRUE(BlockFaceVisible(int3{5, 5, 5}, Direction::Down));     // stairs' Up side is open
    EXPECT_TRUE(BlockFaceVisible(int3{5, 5, 5}, Direction::Right));    // empty
    // The two stone blocks touch at y = 5 and y = 6, so each hides the other's face.
    EXPECT_FALSE(BlockFaceVisible(int3{5, 6, 5}, Direction::Down));
}

TEST_F(FaceVisibilityTest, MeshFaceRuleComparesIdsOrFacingCorners) {
    world.CreateChunkAt(int3{0, 0, 0});
    const BlockCache& post = t.Palette->GetBlock("Post.Block", 0);
    const BlockCache& stairs = t.Palette->GetBlock("Stairs.Block", 0);
    world.SetVoxel(int3{5, 5, 5}, "Post.Block", 0);
    // With no corners to compare, equal ids hide the face. The variant plays no part: the
    // neighbour has variant 1, the id passed in comes from variant 0.
    world.SetVoxel(int3{5, 5, 4}, "Post.Block", 1);  // Back neighbour, same id, mask 0
    EXPECT_FALSE(
        Sees(int3{5, 5, 5}, Direction::Back).IsVisibleForMesh(Const(Direction::Back), post.Id, post.Transparency));
    world.SetVoxel(int3{5, 5, 4}, "Fence.Block", 0);  // another id, mask 0
    EXPECT_TRUE(
        Sees(int3{5, 5, 5}, Direction::Back).IsVisibleForMesh(Const(Direction::Back), post.Id, post.Transparency));

    // Both stairs carry the corner mask of the lower half, so the decision now rests on corners
    // and not on ids.
    world.SetVoxel(int3{8, 5, 5}, "Stairs.Block", 0);
    world.SetVoxel(int3{8, 5, 4}, "Stairs.Block", 0);  // lower halves meet: covered
    EXPECT_FALSE(
        Sees(int3{8, 5, 5}, Direction::Back).IsVisibleForMesh(Const(Direction::Back), stairs.Id, stairs.Transparency));
    world.SetVoxel(int3{8, 5, 4}, "Stairs.Block", 1);  // turned: 0xF0 stays 0xF0, still covered
    EXPECT_FALSE(
        Sees(int3{8, 5, 5}, Direction::Back).IsVisibleForMesh(Const(Direction::Back), stairs.Id, stairs.Transparency));
    // An upper-half corner of our own face is not covered by a lower-half neighbour.
    EXPECT_TRUE(
        Sees(int3{8, 5, 5}, Direction::Back).IsVisibleForMesh(Const(Direction::Back), stairs.Id, ETransparency::All));
    // A translucent cube covers no corners of the mesh face, so the face is drawn again.
    world.SetVoxel(int3{8, 5, 4}, "Glass.Block", 0);
    EXPECT_TRUE(
        Sees(int3{8, 5, 5}, Direction::Back).IsVisibleForMesh(Const(Direction::Back), stairs.Id, stairs.Transparency));
}

TEST(ChunkNeighboursHelpers, VoxelLookupStaysInsideTheChunk) {
    TestWorld t;
    Chunk* chunk = t.World.CreateChunkAt(int3{0, 0, 0});
    t.World.SetVoxel(int3{0, 0, 1}, "Stone.Block", 0);
    const auto& index = t.World.Index();
    // The last argument is an offset from the cell. An offset that leaves the chunk, such as x =
    // -1 in the next check, yields a default voxel and not a cell from another row.
    EXPECT_EQ(ChunkNeighbours::GetVoxel(index, *chunk, int4{0, 0, 0, 0}, int3{0, 0, 1}).Id, 1);
    EXPECT_EQ(ChunkNeighbours::GetVoxel(index, *chunk, int4{0, 0, 0, 0}, int3{-1, 0, 1}), Voxel{});
    // IsInChunk asks about the cell after the step: from x = 14 a step to the right ends at 15,
    // still inside, while from 15 it leaves the chunk.
    EXPECT_TRUE(ChunkNeighbours::IsInChunk(EDirectionFlags::Right, int4{14, 0, 0, 0}, 0));
    EXPECT_FALSE(ChunkNeighbours::IsInChunk(EDirectionFlags::Right, int4{15, 0, 0, 0}, 0));
    EXPECT_FALSE(ChunkNeighbours::IsInChunk(EDirectionFlags::Left, int4{0, 0, 0, 0}, 0));
}

TEST(MeshData, ClearKeepsCapacityAndCountersBucketSizes) {
    ChunkMesh mesh;
    EXPECT_GE(mesh.Solid.Vertices.capacity(), 8192u);
    EXPECT_GE(mesh.Grasslike.Triangles.capacity(), 2048u);
    EXPECT_TRUE(mesh.Grasslike.IsGrass());
    for (int i = 0; i < 10000; ++i) mesh.Solid.Vertices.push_back(float3{});
    // Pushing straight into the vector bypasses the counter, so it is set by hand to show that
    // Clear resets it too.
    mesh.Solid.VerticesCountCache = 10000;
    const auto capacity = mesh.Solid.Vertices.capacity();
    mesh.Clear();
    EXPECT_EQ(mesh.Solid.VerticesCountCache, 0);
    EXPECT_TRUE(mesh.Solid.Vertices.empty());
    // Keeping the memory matters because a mesh that is filled again can then reuse it without
    // allocating.
    EXPECT_EQ(mesh.Solid.Vertices.capacity(), capacity);

    MeshDataCounter counter("Solid");
    // Each value lands in exactly one bucket, and the upper bounds are exclusive: 1024 and 2047
    // count as smaller than 2048, 8191 as smaller than 8192, and 8192 itself as larger. The
    // buckets add up to the total, 1 + 2 + 0 + 2 + 2 = 7.
    for (int value : {10, 1024, 2047, 5000, 8191, 8192, 20000}) counter.CountSize(value);
    EXPECT_EQ(counter.Total, 7);
    EXPECT_EQ(counter.SmallerThan1024, 1);
    EXPECT_EQ(counter.SmallerThan2048, 2);
    EXPECT_EQ(counter.SmallerThan4096, 0);
    EXPECT_EQ(counter.SmallerThan8192, 2);
    EXPECT_EQ(counter.LargerThan8192, 2);
    EXPECT_EQ(counter.Max, 20000);
}
