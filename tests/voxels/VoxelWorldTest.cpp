#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "voxels/VoxelErrors.hpp"

using namespace VoxelsTest;

class VoxelWorldTest : public ::testing::Test {
protected:
    TestWorld t;
    VoxelWorld& world = t.World;
    VoxelRenderingQueue& queue = *t.Queue;

    uint8_t IdAt(int3 w) {
        Voxel voxel;
        Chunk* chunk = nullptr;
        return world.TryGetVoxel(w, voxel, chunk) ? voxel.Id : 0;
    }
};

TEST_F(VoxelWorldTest, NegativeCoordinatesReadTheChunkBelowAndLeft) {
    Chunk* chunk = world.CreateChunkAt(int3{-1, 0, -1});
    chunk->Blocks[static_cast<size_t>(world.Index().GetIndexFromPosition(15, 0, 15))].Id = 9;
    Voxel voxel;
    Chunk* found = nullptr;
    ASSERT_TRUE(world.TryGetVoxel(int3{-1, 0, -1}, voxel, found));
    EXPECT_EQ(voxel.Id, 9);
    EXPECT_EQ(found, chunk);
    EXPECT_EQ(world.GetChunkCoordinatesFromPosition(int3{-17, 0, 16}), (int3{-2, 0, 1}));
    EXPECT_EQ(world.GetInChunkPosition(int3{-17, 3, 16}, int3{-2, 0, 1}), (int3{15, 3, 0}));
}

TEST_F(VoxelWorldTest, HeightsReadModuloTheChunkHeightButNeverBelowZero) {
    world.CreateChunkAt(int3{0, 0, 0});
    world.SetVoxel(int3{2, 4, 3}, "Stone.Block", 0);
    Voxel voxel;
    Chunk* chunk = nullptr;
    EXPECT_FALSE(world.TryGetVoxel(int3{2, -1, 3}, voxel, chunk));
    EXPECT_EQ(chunk, nullptr);
    ASSERT_TRUE(world.TryGetVoxel(int3{2, 20, 3}, voxel, chunk));
    EXPECT_EQ(voxel.Id, 1);
    EXPECT_TRUE(world.TryGetVoxel(int3{2, 21, 3}, voxel, chunk));  // an empty cell still reads true
    EXPECT_EQ(voxel.Id, 0);
    uint8_t id = 0, variant = 0;
    EXPECT_TRUE(world.TryGetVoxelBlock(int3{2, 4, 3}, id, variant));
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(world.TryGetVoxelBlock(int3{2, 20, 3}, id, variant));  // needs the exact chunk key
    EXPECT_FALSE(world.TryGetVoxelBlock(int3{2, 5, 3}, id, variant));
}

TEST_F(VoxelWorldTest, WritesByNameClampHeightAndShareOneEntryPerVariant) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    queue.RedrawQueue.clear();
    world.SetVoxel(int3{1, 20, 1}, "Stone.Block", 0);
    EXPECT_EQ(IdAt(int3{1, 4, 1}), 0);
    EXPECT_TRUE(queue.RedrawQueue.empty());
    world.SetVoxel(int3{1, -3, 1}, "Stone.Block", 0);
    EXPECT_EQ(IdAt(int3{1, 0, 1}), 1);
    world.SetVoxel(int3{2, 0, 1}, "Stone.Block", 0);
    EXPECT_EQ(chunk->PalleteLength, 2);
    world.SetVoxel(int3{3, 0, 1}, "Stairs.Block", 2);
    world.SetVoxel(int3{4, 0, 1}, "Stairs.Block", 3);
    EXPECT_EQ(chunk->PalleteLength, 4);
    uint8_t id = 0, variant = 0;
    ASSERT_TRUE(world.TryGetVoxelBlock(int3{4, 0, 1}, id, variant));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(variant, 3);
    EXPECT_EQ(queue.RedrawQueue.size(), 1u);
    EXPECT_THROW(world.SetVoxel(int3{5, 0, 1}, "Stairs.Block", 9), KeyNotFoundError);
    EXPECT_EQ(IdAt(int3{5, 0, 1}), 0);
}

TEST_F(VoxelWorldTest, WritingBlockZeroEmptiesTheCellAndLeavesThePalette) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    world.SetVoxel(int3{1, 1, 1}, uint8_t{2}, uint8_t{0});
    EXPECT_EQ(chunk->PalleteLength, 2);
    chunk->Blocks[static_cast<size_t>(world.Index().GetIndexFromPosition(1, 1, 1))].Visibility = 5;
    world.SetVoxel(int3{1, 1, 1}, uint8_t{0}, uint8_t{0});
    EXPECT_EQ(chunk->Blocks[static_cast<size_t>(world.Index().GetIndexFromPosition(1, 1, 1))], Voxel{});
    EXPECT_EQ(chunk->PalleteLength, 2);
    EXPECT_THROW(world.SetVoxel(int3{1, 1, 1}, uint8_t{2}, uint8_t{7}), KeyNotFoundError);
}

TEST_F(VoxelWorldTest, RawAndForcedWrites) {
    EXPECT_THROW(world.SetVoxel(int3{40, 0, 0}, Voxel{1, 2, 3, 4}), KeyNotFoundError);
    world.ForceSetVoxel(int3{40, -2, 0}, 1, 0);
    EXPECT_EQ(IdAt(int3{40, 0, 0}), 1);
    EXPECT_TRUE(world.Chunks.ContainsKey(int3{2, 0, 0}));
    world.SetVoxel(int3{41, 0, 0}, Voxel{1, 2, 3, 4});
    Voxel voxel;
    Chunk* chunk = nullptr;
    world.TryGetVoxel(int3{41, 0, 0}, voxel, chunk);
    EXPECT_EQ(voxel, (Voxel{1, 0, 0, 0}));
    world.SetVoxel(int3{5, 0, 5}, int3{1, 2, 3}, 1, 0);  // creates chunk (5, 0, 5)
    EXPECT_EQ(IdAt(int3{81, 2, 83}), 1);
    EXPECT_THROW(world.SetVoxel(int3{5, 0, 5}, int3{16, 16, 0}, 1, 0), IndexOutOfRangeError);
}

TEST_F(VoxelWorldTest, WriteBeyondTheChunkPaletteLimitIsRefusedAndChangesNothing) {
    std::vector<Block> blocks;
    for (int i = 0; i < 300; ++i) blocks.push_back(MakeBlock("B" + std::to_string(i), EBlockMesh::Block));
    TestWorld many({16, 16, 16}, blocks);
    Chunk* chunk = many.World.CreateChunkAt(int3{0, 0, 0});
    for (int i = 0; i < 254; ++i) many.World.SetVoxel(int3{i % 16, i / 16, 0}, "B" + std::to_string(i), 0);
    EXPECT_EQ(chunk->PalleteLength, 255);
    const std::vector<Voxel> before = chunk->Blocks;
    EXPECT_THROW(many.World.SetVoxel(int3{0, 0, 5}, "B254", 0), ChunkPalleteFullError);
    EXPECT_THROW(many.World.SetVoxel(int3{0, 0, 5}, uint8_t{255}, uint8_t{0}), ChunkPalleteFullError);
    EXPECT_EQ(chunk->Blocks, before);
    EXPECT_EQ(chunk->PalleteLength, 255);
    many.World.SetVoxel(int3{0, 0, 5}, "B3", 0);  // a variant in use still writes
    uint8_t id = 0, variant = 0;
    EXPECT_TRUE(many.World.TryGetVoxelBlock(int3{0, 0, 5}, id, variant));
    EXPECT_EQ(id, 4);
}

TEST_F(VoxelWorldTest, CreateOnAnOccupiedColumnReturnsItsChunkWithoutRedraw) {
    Chunk* chunk = world.CreateChunkAt(int3{1, 0, 1});
    EXPECT_TRUE(queue.RedrawQueue.contains(int3{1, 0, 1}));
    queue.RedrawQueue.clear();
    EXPECT_EQ(world.CreateChunkAt(int3{1, 3, 1}), chunk);
    EXPECT_TRUE(queue.RedrawQueue.empty());
}

TEST_F(VoxelWorldTest, ReleasedChunkIsReusedReset) {
    Chunk* chunk = world.CreateChunkAt(int3{1, 0, 1});
    world.SetVoxel(int3{17, 0, 17}, "Glass.Block", 0);
    chunk->UpOffset = 3;
    world.ReleaseChunkAt(int3{1, 0, 1});
    EXPECT_TRUE(queue.ReleasedChunks.contains(int3{1, 0, 1}));
    EXPECT_FALSE(queue.RedrawQueue.contains(int3{1, 0, 1}));
    EXPECT_FALSE(world.Chunks.ContainsKey(int3{1, 0, 1}));
    ASSERT_EQ(world.Pool.size(), 1u);
    Chunk* reused = world.CreateChunkAt(int3{4, 0, 2});
    EXPECT_EQ(reused, chunk);
    EXPECT_EQ(reused->Position, (int3{4, 0, 2}));
    EXPECT_EQ(reused->PalleteLength, 1);
    EXPECT_EQ(reused->UpOffset, 0);
    EXPECT_TRUE(reused->IsEmpty());
    EXPECT_TRUE(world.Pool.empty());
}

TEST_F(VoxelWorldTest, ReleaseAllAndClear) {
    for (int i = 0; i < 3; ++i) world.CreateChunkAt(int3{i, 0, 0});
    world.SetVoxel(int3{1, 1, 1}, "Stone.Block", 0);
    world.ClearChunkAtWorldPosition(int3{1, 1, 1});
    EXPECT_TRUE((world.Chunks[int3{0, 0, 0}]->IsEmpty()));
    EXPECT_EQ((world.Chunks[int3{0, 0, 0}]->PalleteLength), 2);
    world.ReleaseAllChunks();
    EXPECT_TRUE(queue.RedrawQueue.empty());
    EXPECT_EQ(queue.ReleasedChunks.size(), 3u);
    EXPECT_EQ(world.Pool.size(), 3u);
    EXPECT_EQ(world.Chunks.LastIndex(), 0);
}

TEST_F(VoxelWorldTest, TheHundredTwentyNinthChunkFailsAndTheMapStaysIntact) {
    for (int i = 0; i < 128; ++i) world.CreateChunkAt(int3{i, 0, 0});
    world.ReleaseChunkAt(int3{0, 0, 0});
    world.CreateChunkAt(int3{0, 0, 1});
    EXPECT_THROW(world.CreateChunkAt(int3{500, 0, 0}), IndexOutOfRangeError);
    EXPECT_FALSE(world.Chunks.ContainsKey(int3{500, 0, 0}));
    EXPECT_EQ(world.Pool.size(), 1u);  // the object made for it waits for the next creation
    world.ReleaseChunkAt(int3{3, 0, 0});
    EXPECT_EQ(world.Pool.size(), 2u);
    EXPECT_NE(world.CreateChunkAt(int3{500, 0, 0}), nullptr);
    EXPECT_EQ(world.Pool.size(), 1u);
    EXPECT_TRUE(world.Chunks.ContainsKey(int3{500, 0, 0}));
}

TEST_F(VoxelWorldTest, NeighboursAndCellsAcrossChunkEdges) {
    Chunk* center = world.CreateChunkAt(int3{0, 0, 0});
    Chunk* right = world.CreateChunkAt(int3{1, 0, 0});
    Chunk* back = world.CreateChunkAt(int3{0, 0, -1});
    const ChunkNeighbours n = world.GetNeighbours(int3{0, 0, 0});
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Right)], right);
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Back)], back);
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Forward)], nullptr);
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Left)], nullptr);
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Up)], nullptr);
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Down)], nullptr);

    world.SetVoxel(int3{16, 2, 3}, "Stone.Block", 0);
    queue.RedrawQueue.clear();
    world.SetVoxel(int3{15, 2, 3}, "Stone.Block", 0);  // edge cell: only its own chunk is queued
    EXPECT_EQ(queue.RedrawQueue.size(), 1u);
    EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0}));

    const VoxelReference inside = world.GetVoxelFromChunkCoordinates(*center, 15, 2, 3);
    EXPECT_EQ(inside.Coordinate, (int4{15, 2, 3, world.Index().GetIndexFromPosition(15, 2, 3)}));
    EXPECT_EQ(inside.Voxel.Id, 1);
    const VoxelReference outside = world.GetVoxelFromChunkCoordinates(*center, 16, 2, 3);
    EXPECT_EQ(outside.Coordinate, (int4{16, 2, 3, -1}));
    EXPECT_EQ(outside.Voxel.Id, 1);
    EXPECT_EQ(outside.ChunkPosition, (int3{1, 0, 0}));
    const VoxelReference missing = world.GetVoxelFromChunkCoordinates(*center, -1, 2, 3);
    EXPECT_EQ(missing.Voxel, Voxel{});
    EXPECT_EQ(missing.ChunkPosition, (int3{0, 0, 0}));
}

TEST_F(VoxelWorldTest, CoordinatesAtTheIntLimitsReadNothingAndWriteNothing) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    const int3 far[] = {
        {INT32_MAX, 0, INT32_MAX}, {INT32_MIN, 0, INT32_MIN}, {0, INT32_MAX, 0}, {INT32_MAX, INT32_MAX, 0}};
    for (const int3 w : far) {
        Voxel voxel;
        Chunk* found = nullptr;
        uint8_t id = 0, variant = 0;
        world.TryGetVoxel(w, voxel, found);
        EXPECT_FALSE(world.TryGetVoxelBlock(w, id, variant));
        world.SetVoxel(w, "Stone.Block", 0);
        world.SetVoxel(w, uint8_t{1}, uint8_t{0});
        (void)world.GetVoxelFromChunkCoordinates(*chunk, w.x, w.y, w.z);
        (void)world.GetChunkMaxSize(world.GetChunkCoordinatesFromPosition(w));
    }
    EXPECT_EQ(world.Chunks.LastIndex(), 1);
}
