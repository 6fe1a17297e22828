/*
 * Exercises VoxelWorld: how cells are read and written, how chunks are created, released and
 * reused, and which marks a write leaves in the rendering queue. A write finds the chunk of its
 * cell, turns the block into an entry of that chunk's own palette, stores the entry's index in the
 * cell and marks the chunk in RedrawQueue and Changed; a write on a border also queues the
 * neighbours that exist. Creating a chunk queues it as well, so several tests empty the queue
 * before the write they study. ChunkGridTest compares whole-number chunk arithmetic with the float
 * rule.
 */
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "voxels/VoxelErrors.hpp"

using namespace VoxelsTest;

class VoxelWorldTest : public ::testing::Test {
protected:
    TestWorld t;
    // Both references point into t, which is declared above them and therefore built first.
    VoxelWorld& world = t.World;
    VoxelRenderingQueue& queue = *t.Queue;

    // Returns the index in the chunk's palette, which equals the world's block id only when blocks
    // enter the chunk in that order. It gives 0 for an empty cell and for a missing chunk alike,
    // so 0 does not prove that a chunk exists.
    uint8_t IdAt(int3 w) {
        Voxel voxel;
        Chunk* chunk = nullptr;
        return world.TryGetVoxel(w, voxel, chunk) ? voxel.Id : 0;
    }
};

TEST_F(VoxelWorldTest, NegativeCoordinatesReadTheChunkBelowAndLeft) {
    Chunk* chunk = world.CreateChunkAt(int3{-1, 0, -1});
    // World cell -1 is cell 15 of chunk -1, as -1 * 16 + 15 = -1. The id goes straight into the
    // array and has no palette entry, so the read below must return it as it is.
    chunk->Blocks[static_cast<size_t>(world.Index().GetIndexFromPosition(15, 0, 15))].Id = 9;
    Voxel voxel;
    Chunk* found = nullptr;
    ASSERT_TRUE(world.TryGetVoxel(int3{-1, 0, -1}, voxel, found));
    EXPECT_EQ(voxel.Id, 9);
    EXPECT_EQ(found, chunk);
    // Chunks are found by rounding down: -17 / 16 gives -2. Plain integer division would cut to -1
    // and leave a negative cell.
    EXPECT_EQ(world.GetChunkCoordinatesFromPosition(int3{-17, 0, 16}), (int3{-2, 0, 1}));
    // The cell is what remains above the chunk's start: -17 - (-32) = 15 and 16 - 16 = 0.
    EXPECT_EQ(world.GetInChunkPosition(int3{-17, 3, 16}, int3{-2, 0, 1}), (int3{15, 3, 0}));
}

TEST_F(VoxelWorldTest, HeightsReadModuloTheChunkHeightButNeverBelowZero) {
    world.CreateChunkAt(int3{0, 0, 0});
    world.SetVoxel(int3{2, 4, 3}, "Stone.Block", 0);
    Voxel voxel;
    Chunk* chunk = nullptr;
    EXPECT_FALSE(world.TryGetVoxel(int3{2, -1, 3}, voxel, chunk));
    EXPECT_EQ(chunk, nullptr);
    // Height 20 wraps to 20 - 16 = 4, where the stone was written.
    ASSERT_TRUE(world.TryGetVoxel(int3{2, 20, 3}, voxel, chunk));
    EXPECT_EQ(voxel.Id, 1);
    EXPECT_TRUE(world.TryGetVoxel(int3{2, 21, 3}, voxel, chunk));  // an empty cell still reads true
    EXPECT_EQ(voxel.Id, 0);
    uint8_t id = 0, variant = 0;
    EXPECT_TRUE(world.TryGetVoxelBlock(int3{2, 4, 3}, id, variant));
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(world.TryGetVoxelBlock(int3{2, 20, 3}, id, variant));  // needs the exact chunk key
    // An empty cell reads false here, while TryGetVoxel above returns true for one.
    EXPECT_FALSE(world.TryGetVoxelBlock(int3{2, 5, 3}, id, variant));
}

TEST_F(VoxelWorldTest, WritesByNameClampHeightAndShareOneEntryPerVariant) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    // Creating the chunk queued it; without this clear the check that the refused write queues
    // nothing could not hold.
    queue.RedrawQueue.clear();
    world.SetVoxel(int3{1, 20, 1}, "Stone.Block", 0);
    // Reading wraps heights but writing does not: height 20 is dropped, and cell 4, where it would
    // have wrapped to, stays empty.
    EXPECT_EQ(IdAt(int3{1, 4, 1}), 0);
    EXPECT_TRUE(queue.RedrawQueue.empty());
    world.SetVoxel(int3{1, -3, 1}, "Stone.Block", 0);
    // Below the ground a write is moved up to height 0 instead of being dropped.
    EXPECT_EQ(IdAt(int3{1, 0, 1}), 1);
    world.SetVoxel(int3{2, 0, 1}, "Stone.Block", 0);
    // Entry 0 stands for the empty cell and entry 1 for Stone; the second Stone write finds the
    // entry already there.
    EXPECT_EQ(chunk->PalleteLength, 2);
    world.SetVoxel(int3{3, 0, 1}, "Stairs.Block", 2);
    world.SetVoxel(int3{4, 0, 1}, "Stairs.Block", 3);
    // Two variants of one block need an entry each, so the length grows from 2 to 4.
    EXPECT_EQ(chunk->PalleteLength, 4);
    uint8_t id = 0, variant = 0;
    ASSERT_TRUE(world.TryGetVoxelBlock(int3{4, 0, 1}, id, variant));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(variant, 3);
    // The queue is a set of chunk coordinates, so many writes in one chunk leave a single entry.
    EXPECT_EQ(queue.RedrawQueue.size(), 1u);
    // An unknown variant throws before the cell is touched, as the empty cell below shows.
    EXPECT_THROW(world.SetVoxel(int3{5, 0, 1}, "Stairs.Block", 9), KeyNotFoundError);
    EXPECT_EQ(IdAt(int3{5, 0, 1}), 0);
}

// The walkable area takes the changed chunks while the mesher may still hold them queued: a write after
// the walkable area emptied its set is seen again, even though the chunk never left the redraw queue.
TEST_F(VoxelWorldTest, WrittenChunksAreMarkedChangedAgainAfterTheWalkableAreaTookThem) {
    world.CreateChunkAt(int3{0, 0, 0});
    // Clears only Changed, so the chunk stays in RedrawQueue. The two sets are emptied by
    // different users at different times, and being in one must not keep a chunk out of the other.
    queue.Changed.clear();
    world.SetVoxel(int3{1, 1, 1}, "Stone.Block", 0);
    world.SetVoxel(int3{2, 1, 1}, "Stone.Block", 0);
    EXPECT_EQ(queue.Changed.size(), 1u);
    EXPECT_TRUE(queue.Changed.contains(int3{0, 0, 0}));
    queue.Changed.clear();
    world.SetVoxel(int3{3, 1, 1}, "Stone.Block", 0);
    EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0}));
    EXPECT_TRUE(queue.Changed.contains(int3{0, 0, 0}));
}

TEST_F(VoxelWorldTest, WritingBlockZeroEmptiesTheCellAndLeavesThePalette) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    // The uint8_t casts pick the overload that takes a block id and variant.
    world.SetVoxel(int3{1, 1, 1}, uint8_t{2}, uint8_t{0});
    EXPECT_EQ(chunk->PalleteLength, 2);
    // Set by hand so that comparing with Voxel{} proves the whole voxel is reset, not only its id.
    chunk->Blocks[static_cast<size_t>(world.Index().GetIndexFromPosition(1, 1, 1))].Visibility = 5;
    world.SetVoxel(int3{1, 1, 1}, uint8_t{0}, uint8_t{0});
    EXPECT_EQ(chunk->Blocks[static_cast<size_t>(world.Index().GetIndexFromPosition(1, 1, 1))], Voxel{});
    // The entry for Glass stays although no cell uses it any more, so a palette does not shrink
    // when cells are emptied.
    EXPECT_EQ(chunk->PalleteLength, 2);
    EXPECT_THROW(world.SetVoxel(int3{1, 1, 1}, uint8_t{2}, uint8_t{7}), KeyNotFoundError);
}

TEST_F(VoxelWorldTest, RawAndForcedWrites) {
    // Cell 40 belongs to chunk 2, which does not exist yet; a raw write does not create it but
    // throws.
    EXPECT_THROW(world.SetVoxel(int3{40, 0, 0}, Voxel{1, 2, 3, 4}), KeyNotFoundError);
    // The forced write makes the missing chunk and moves height -2 up to 0.
    world.ForceSetVoxel(int3{40, -2, 0}, 1, 0);
    EXPECT_EQ(IdAt(int3{40, 0, 0}), 1);
    EXPECT_TRUE(world.ChunkMap().ContainsKey(int3{2, 0, 0}));
    world.SetVoxel(int3{41, 0, 0}, Voxel{1, 2, 3, 4});
    Voxel voxel;
    Chunk* chunk = nullptr;
    world.TryGetVoxel(int3{41, 0, 0}, voxel, chunk);
    // A raw write keeps only the id: the other three values come back as 0.
    EXPECT_EQ(voxel, (Voxel{1, 0, 0, 0}));
    world.SetVoxel(int3{5, 0, 5}, int3{1, 2, 3}, 1, 0);  // creates chunk (5, 0, 5)
    // The first argument is the chunk and the second a cell in it, so the world cell is 5 * 16 + 1
    // = 81 and 5 * 16 + 3 = 83.
    EXPECT_EQ(IdAt(int3{81, 2, 83}), 1);
    // A cell outside the chunk is refused here, not passed on to the neighbour.
    EXPECT_THROW(world.SetVoxel(int3{5, 0, 5}, int3{16, 16, 0}, 1, 0), IndexOutOfRangeError);
}

TEST_F(VoxelWorldTest, WriteBeyondTheChunkPaletteLimitIsRefusedAndChangesNothing) {
    std::vector<Block> blocks;
    // The world's palette takes 300 blocks, more than a single chunk's palette can hold, so it is
    // the chunk's limit that is met.
    for (int i = 0; i < 300; ++i) blocks.push_back(MakeBlock("B" + std::to_string(i), EBlockMesh::Block));
    TestWorld many({16, 16, 16}, blocks);
    Chunk* chunk = many.World.CreateChunkAt(int3{0, 0, 0});
    // Fills one layer: i = 253 lands on (13, 15, 0), so each block has a cell of its own and layer
    // z = 5 stays free for the writes below.
    for (int i = 0; i < 254; ++i) many.World.SetVoxel(int3{i % 16, i / 16, 0}, "B" + std::to_string(i), 0);
    // 254 blocks plus the entry for the empty cell.
    EXPECT_EQ(chunk->PalleteLength, 255);
    const std::vector<Voxel> before = chunk->Blocks;
    EXPECT_THROW(many.World.SetVoxel(int3{0, 0, 5}, "B254", 0), ChunkPalleteFullError);
    // Ids start at 1, so id 255 is B254 again; writing by name and by id must hit the same limit.
    EXPECT_THROW(many.World.SetVoxel(int3{0, 0, 5}, uint8_t{255}, uint8_t{0}), ChunkPalleteFullError);
    EXPECT_EQ(chunk->Blocks, before);
    EXPECT_EQ(chunk->PalleteLength, 255);
    many.World.SetVoxel(int3{0, 0, 5}, "B3", 0);  // a variant in use still writes
    uint8_t id = 0, variant = 0;
    EXPECT_TRUE(many.World.TryGetVoxelBlock(int3{0, 0, 5}, id, variant));
    // B3 is the fourth block in the list, hence id 4.
    EXPECT_EQ(id, 4);
}

TEST_F(VoxelWorldTest, CreateOnAnOccupiedColumnReturnsItsChunkWithoutRedraw) {
    Chunk* chunk = world.CreateChunkAt(int3{1, 0, 1});
    EXPECT_TRUE(queue.RedrawQueue.contains(int3{1, 0, 1}));
    queue.RedrawQueue.clear();
    // The height of the chunk coordinate is ignored: (1, 3, 1) names the same column as (1, 0, 1).
    EXPECT_EQ(world.CreateChunkAt(int3{1, 3, 1}), chunk);
    EXPECT_TRUE(queue.RedrawQueue.empty());
}

TEST_F(VoxelWorldTest, ReleasedChunkIsReusedReset) {
    Chunk* chunk = world.CreateChunkAt(int3{1, 0, 1});
    // Cell 17 is cell 1 of chunk 1. This write and the offset below leave traces in the chunk, so
    // that a reuse without a reset would be noticed.
    world.SetVoxel(int3{17, 0, 17}, "Glass.Block", 0);
    chunk->UpOffset = 3;
    world.ReleaseChunkAt(int3{1, 0, 1});
    EXPECT_TRUE(queue.ReleasedChunks.contains(int3{1, 0, 1}));
    // A released chunk leaves the redraw queue as well, so no redraw is left waiting for a column
    // that has gone.
    EXPECT_FALSE(queue.RedrawQueue.contains(int3{1, 0, 1}));
    EXPECT_FALSE(world.ChunkMap().ContainsKey(int3{1, 0, 1}));
    ASSERT_EQ(world.PoolSize(), 1u);
    Chunk* reused = world.CreateChunkAt(int3{4, 0, 2});
    // The same object now serves another column. A Chunk pointer kept across a release may
    // therefore come to describe a different place.
    EXPECT_EQ(reused, chunk);
    EXPECT_EQ(reused->Position, (int3{4, 0, 2}));
    EXPECT_EQ(reused->PalleteLength, 1);
    EXPECT_EQ(reused->UpOffset, 0);
    EXPECT_TRUE(reused->IsEmpty());
    EXPECT_EQ(world.PoolSize(), 0u);
}

TEST_F(VoxelWorldTest, ReleaseAllAndClear) {
    for (int i = 0; i < 3; ++i) world.CreateChunkAt(int3{i, 0, 0});
    world.SetVoxel(int3{1, 1, 1}, "Stone.Block", 0);
    world.ClearChunkAtWorldPosition(int3{1, 1, 1});
    EXPECT_TRUE((world.GetChunk(int3{0, 0, 0})->IsEmpty()));
    // Clearing empties the cells but keeps the palette, unlike a release followed by reuse, which
    // sets the length back to 1.
    EXPECT_EQ((world.GetChunk(int3{0, 0, 0})->PalleteLength), 2);
    world.ReleaseAllChunks();
    EXPECT_TRUE(queue.RedrawQueue.empty());
    EXPECT_EQ(queue.ReleasedChunks.size(), 3u);
    EXPECT_EQ(world.PoolSize(), 3u);
    // LastIndex falls to 0 when the map is empty, so it can be used here as the number of chunks.
    EXPECT_EQ(world.ChunkMap().LastIndex(), 0);
}

TEST_F(VoxelWorldTest, TheHundredTwentyNinthChunkFailsAndTheMapStaysIntact) {
    for (int i = 0; i < 128; ++i) world.CreateChunkAt(int3{i, 0, 0});
    // Frees one place and fills it again, so the limit turns out to count the chunks alive at one
    // time and not all that were ever created.
    world.ReleaseChunkAt(int3{0, 0, 0});
    world.CreateChunkAt(int3{0, 0, 1});
    EXPECT_THROW(world.CreateChunkAt(int3{500, 0, 0}), IndexOutOfRangeError);
    // The failed creation must not leave its key behind, or later lookups would find a chunk that
    // was refused.
    EXPECT_FALSE(world.ChunkMap().ContainsKey(int3{500, 0, 0}));
    EXPECT_EQ(world.PoolSize(), 1u);  // the object made for it waits for the next creation
    world.ReleaseChunkAt(int3{3, 0, 0});
    // One object is left from the failed creation and one comes from the release just above; the
    // next creation takes one of them.
    EXPECT_EQ(world.PoolSize(), 2u);
    EXPECT_NE(world.CreateChunkAt(int3{500, 0, 0}), nullptr);
    EXPECT_EQ(world.PoolSize(), 1u);
    EXPECT_TRUE(world.ChunkMap().ContainsKey(int3{500, 0, 0}));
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
    // Up and Down stay empty because each column has only one chunk.
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Up)], nullptr);
    EXPECT_EQ(n.Chunks[static_cast<size_t>(Direction::Down)], nullptr);

    world.SetVoxel(int3{16, 2, 3}, "Stone.Block", 0);
    queue.RedrawQueue.clear();
    // A cell on the edge towards a neighbour queues that neighbour too (its faces and corners show the
    // cell); one inside queues only its own chunk.
    world.SetVoxel(int3{15, 2, 3}, "Stone.Block", 0);
    EXPECT_EQ(queue.RedrawQueue.size(), 2u);
    EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0}));
    EXPECT_TRUE(queue.RedrawQueue.contains(int3{1, 0, 0}));
    queue.RedrawQueue.clear();
    world.SetVoxel(int3{14, 2, 3}, "Stone.Block", 0);
    EXPECT_EQ(queue.RedrawQueue.size(), 1u);

    const VoxelReference inside = world.GetVoxelFromChunkCoordinates(*center, 15, 2, 3);
    // The fourth number is the linear index for a cell inside the chunk and -1 for one outside it.
    EXPECT_EQ(inside.Coordinate, (int4{15, 2, 3, world.Index().GetIndexFromPosition(15, 2, 3)}));
    EXPECT_EQ(inside.Voxel.Id, 1);
    // Cell 16 of the centre is cell 0 of the chunk to the right, where stone was written at world
    // x 16.
    const VoxelReference outside = world.GetVoxelFromChunkCoordinates(*center, 16, 2, 3);
    EXPECT_EQ(outside.Coordinate, (int4{16, 2, 3, -1}));
    EXPECT_EQ(outside.Voxel.Id, 1);
    EXPECT_EQ(outside.ChunkPosition, (int3{1, 0, 0}));
    const VoxelReference missing = world.GetVoxelFromChunkCoordinates(*center, -1, 2, 3);
    EXPECT_EQ(missing.Voxel, Voxel{});
    // With no chunk to the left the position reads (0, 0, 0), which is also where the centre chunk
    // sits, so it cannot tell a caller that the neighbour is missing.
    EXPECT_EQ(missing.ChunkPosition, (int3{0, 0, 0}));
}

// Border writes remember which neighbours they queued: the memory must not outlive the queue's
// letting a neighbour go, nor hide a neighbour chunk that came after the first write.
TEST_F(VoxelWorldTest, BorderWritesQueueTheirNeighboursAgainAfterTheQueueOrTheMapChanged) {
    world.CreateChunkAt(int3{0, 0, 0});
    world.SetVoxel(int3{0, 2, 0}, "Stone.Block", 0);  // a corner column: left, back and across, all missing
    // Neighbours that do not exist are not queued, so only the chunk itself is left.
    const ChunkCoordinateSet alone{int3{0, 0, 0}};
    EXPECT_EQ(queue.RedrawQueue, alone);

    world.CreateChunkAt(int3{-1, 0, 0});
    world.CreateChunkAt(int3{-1, 0, -1});
    queue.RedrawQueue.clear();
    world.SetVoxel(int3{0, 2, 0}, "Glass.Block", 0);
    // The left chunk and the one across the corner now exist and are queued. The chunk at the back
    // is still missing and must stay out.
    EXPECT_EQ(queue.RedrawQueue, (ChunkCoordinateSet{int3{0, 0, 0}, int3{-1, 0, 0}, int3{-1, 0, -1}}));

    // Taken out one at a time, each neighbour comes back with the next write on that border.
    for (const int3 neighbour : {int3{-1, 0, 0}, int3{-1, 0, -1}}) {
        queue.RedrawQueue.erase(neighbour);
        // A different height and the id overload, but the same corner column, so the same
        // neighbours have to be queued.
        world.SetVoxel(int3{0, 3, 0}, uint8_t{1}, uint8_t{0});
        EXPECT_TRUE(queue.RedrawQueue.contains(neighbour)) << neighbour.ToString();
    }
    // A write inside the chunk still queues only the chunk.
    queue.RedrawQueue.clear();
    world.SetVoxel(int3{5, 2, 5}, uint8_t{1}, uint8_t{0});
    EXPECT_EQ(queue.RedrawQueue, alone);
}

TEST_F(VoxelWorldTest, CoordinatesAtTheIntLimitsReadNothingAndWriteNothing) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    const int3 far[] = {
        {INT32_MAX, 0, INT32_MAX}, {INT32_MIN, 0, INT32_MIN}, {0, INT32_MAX, 0}, {INT32_MAX, INT32_MAX, 0}};
    for (const int3 w : far) {
        Voxel voxel;
        Chunk* found = nullptr;
        uint8_t id = 0, variant = 0;
        // The result is not checked because it differs between rows: {0, INT32_MAX, 0} wraps to
        // height 15 in the chunk at the origin and reads true.
        world.TryGetVoxel(w, voxel, found);
        EXPECT_FALSE(world.TryGetVoxelBlock(w, id, variant));
        // By name or by id, a write to a column without a chunk is dropped in silence, unlike the
        // raw write, which throws.
        world.SetVoxel(w, "Stone.Block", 0);
        world.SetVoxel(w, uint8_t{1}, uint8_t{0});
        (void)world.GetVoxelFromChunkCoordinates(*chunk, w.x, w.y, w.z);
        (void)world.GetChunkMaxSize(world.GetChunkCoordinatesFromPosition(w));
    }
    // Only the chunk made at the start is left, so none of the far writes created one.
    EXPECT_EQ(world.ChunkMap().LastIndex(), 1);
}

// The integer chunk and cell must be those of the float rule (GetChunkCoordinatesFromPosition on the float
// coordinate, then GetInChunkPosition) wherever a float holds the coordinate exactly, and always be an
// exact split: chunk * size + cell == world with the cell inside the chunk.
TEST(ChunkGridTest, IntegerChunkAndCellMatchTheFloatRule) {
    struct Case {
        int3 Size;
        int32_t Sweep;  // every coordinate in [-Sweep, Sweep] on each axis
        std::vector<int32_t> Large;
    };
    // A float holds each whole number up to 1 << 24 exactly, so the large values stop there. The
    // sizes mix powers of two with 10, 7, 255 and 3, which cannot be handled by shifting bits, and
    // a size of 1, where each cell is a chunk of its own.
    const Case cases[] = {
        {{16, 16, 16}, 5000, {1 << 24, -(1 << 24), (1 << 24) - 1, -(1 << 24) + 1, 1000000, -1000000, 65535, -65536}},
        {{10, 7, 255}, 5000, {1000000, -1000000, 999999, -999999, 254, -255, 65536, -65537}},
        {{1, 3, 2}, 300, {1000000, -1000000}},
    };
    for (const Case& test : cases) {
        TestWorld t(test.Size);
        const ChunkGrid grid(test.Size);
        std::vector<int32_t> values = test.Large;
        for (int32_t v = -test.Sweep; v <= test.Sweep; ++v) values.push_back(v);
        for (const int32_t v : values) {
            // Each axis in turn carries the value; the others carry small mixed coordinates.
            const int3 worlds[] = {{v, 3, -2}, {-1, v, 5}, {7, -4, v}};
            for (const int3 w : worlds) {
                // The float rule gives the expected chunk, and the cell is then derived from that
                // chunk, so both halves of the integer answer have a reference.
                const int3 floatChunk = t.World.GetChunkCoordinatesFromPosition(
                    float3{static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)});
                ASSERT_EQ(grid.ChunkOf(w), floatChunk) << w.ToString() << " size " << test.Size.ToString();
                ASSERT_EQ(grid.CellOf(w), t.World.GetInChunkPosition(w, floatChunk)) << w.ToString();
            }
        }
    }
    // Near the int limits a float no longer holds the value exactly, so the split is checked by
    // its own rule instead of against the float result.
    const ChunkGrid grid({10, 16, 255});
    for (const int32_t v : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, (1 << 30) + 7, -(1 << 30) - 7}) {
        const int3 w{v, v, v};
        const int3 chunk = grid.ChunkOf(w);
        const int3 cell = grid.CellOf(w);
        const int3 size{10, 16, 255};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(cell[axis], 0);
            EXPECT_LT(cell[axis], size[axis]);
            // The product needs 64 bits: for INT32_MIN and size 10 the chunk is -214748365, and
            // times 10 that is -2147483650, below the int range. Adding cell 2 gives INT32_MIN
            // back.
            EXPECT_EQ(int64_t{chunk[axis]} * size[axis] + cell[axis], int64_t{w[axis]}) << v << " axis " << axis;
        }
    }
}

// Writes skip the set insert while their chunk is known to be queued; whatever the mesher does to the queue
// (erase, clear, swap with its buffer, replace it), the next write must queue its chunk again.
TEST_F(VoxelWorldTest, AWriteQueuesItsChunkAgainAfterTheQueueLetItGo) {
    world.CreateChunkAt(int3{0, 0, 0});
    world.CreateChunkAt(int3{1, 0, 0});
    // Each entry takes chunk (0, 0, 0) out of the queue in a different way. The last assigns a new
    // value to the queue object that the world already shares, so the world has no new pointer by
    // which to notice it.
    const std::function<void()> letGo[] = {
        [&] {
            queue.RedrawQueue.erase(int3{0, 0, 0});
        },
        [&] { queue.RedrawQueue.clear(); },
        [&] {
            queue.RedrawQueue.erase(queue.RedrawQueue.find(int3{0, 0, 0}));
        },
        [&] {
            // After the swap the old set lives in RedrawBuffer, so the world must not take a chunk
            // for queued merely because that set still held it.
            std::swap(queue.RedrawQueue, queue.RedrawBuffer);
            queue.RedrawQueue.clear();
            queue.RedrawBuffer.clear();
        },
        [&] {
            // The new set is not empty but lacks chunk 0, so checking only whether the queue is
            // empty would not be enough.
            queue.RedrawQueue = ChunkCoordinateSet{int3{1, 0, 0}};
        },
        [&] { queue = VoxelRenderingQueue{}; },
    };
    for (size_t i = 0; i < std::size(letGo); ++i) {
        world.SetVoxel(int3{1, 1, 1}, uint8_t{1}, uint8_t{0});
        // Cell 17 is in chunk 1, so the world has written to another chunk since it last queued
        // chunk 0.
        world.SetVoxel(int3{17, 1, 1}, "Stone.Block", 0);
        ASSERT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0}));
        letGo[i]();
        // Confirms that the step did remove the chunk; otherwise the checks below would pass
        // without proving anything.
        ASSERT_FALSE(queue.RedrawQueue.contains(int3{0, 0, 0})) << i;
        world.SetVoxel(int3{2, 1, 1}, uint8_t{1}, uint8_t{0});
        EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0})) << "by id after " << i;
        // Taken out again before each kind of write, so that by id, by name, raw and forced each
        // have to queue the chunk themselves.
        queue.RedrawQueue.erase(int3{0, 0, 0});
        world.SetVoxel(int3{2, 1, 1}, "Stone.Block", 0);
        EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0})) << "by name after " << i;
        queue.RedrawQueue.erase(int3{0, 0, 0});
        world.SetVoxel(int3{2, 1, 1}, Voxel{1, 0, 0, 0});
        EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0})) << "raw after " << i;
        queue.RedrawQueue.erase(int3{0, 0, 0});
        world.ForceSetVoxel(int3{2, 1, 1}, 1, 0);
        EXPECT_TRUE(queue.RedrawQueue.contains(int3{0, 0, 0})) << "forced after " << i;
    }
    // A chunk released and made again in the same slot is queued under its new coordinate.
    world.ReleaseChunkAt(int3{0, 0, 0});
    world.CreateChunkAt(int3{5, 0, 5});
    queue.RedrawQueue.clear();
    // Cell 81 is 5 * 16 + 1, inside chunk 5 and away from its borders, so exactly one coordinate
    // is expected.
    world.SetVoxel(int3{81, 0, 81}, uint8_t{1}, uint8_t{0});
    EXPECT_EQ(queue.RedrawQueue, (ChunkCoordinateSet{int3{5, 0, 5}}));
}

// Writes by id remember the chunk palette index they found; a palette emptied or a chunk reused must not
// hand out a stale index.
TEST_F(VoxelWorldTest, WritesByIdFindTheCurrentPaletteIndex) {
    Chunk* chunk = world.CreateChunkAt(int3{0, 0, 0});
    world.SetVoxel(int3{0, 0, 0}, uint8_t{1}, uint8_t{0});
    world.SetVoxel(int3{1, 0, 0}, uint8_t{2}, uint8_t{0});  // Glass at index 2
    EXPECT_EQ(IdAt(int3{1, 0, 0}), 2);
    // The model-file source refills a palette in its own order: index 2 is now Stone.
    chunk->ClearPallete();
    // After the clear, entry 0 is the empty cell again, so Stairs takes index 1 and Stone index 2.
    chunk->AddBlockToPallete(t.Palette->GetBlock("Stairs.Block", 0));
    chunk->AddBlockToPallete(t.Palette->GetBlock("Stone.Block", 0));
    world.SetVoxel(int3{2, 0, 0}, uint8_t{2}, uint8_t{0});
    // Glass is not in the refilled palette and is added at index 3. An index remembered from
    // before the clear would be 2 and would show Stone.
    EXPECT_EQ(IdAt(int3{2, 0, 0}), 3);
    EXPECT_EQ(chunk->GetBlock(3)->Name, "Glass.Block");
    world.SetVoxel(int3{3, 0, 0}, uint8_t{1}, uint8_t{0});
    // Stone was at index 1 before the refill, and that place now holds Stairs.
    EXPECT_EQ(IdAt(int3{3, 0, 0}), 2);

    world.ReleaseChunkAt(int3{0, 0, 0});
    // The same object returns at the same coordinate, so neither its address nor its position
    // reveals that the palette was emptied in between.
    EXPECT_EQ(world.CreateChunkAt(int3{0, 0, 0}), chunk);
    world.SetVoxel(int3{4, 0, 0}, uint8_t{3}, uint8_t{0});
    world.SetVoxel(int3{5, 0, 0}, uint8_t{1}, uint8_t{0});
    world.SetVoxel(int3{6, 0, 0}, uint8_t{2}, uint8_t{0});
    // The blocks enter in the order Stairs, Stone, Glass and take indices 1, 2 and 3, whatever
    // their ids are.
    EXPECT_EQ(IdAt(int3{6, 0, 0}), 3);
    EXPECT_EQ(chunk->GetBlock(3)->Name, "Glass.Block");
    // Three blocks and the entry for the empty cell; nothing from before the release is left.
    EXPECT_EQ(chunk->PalleteLength, 4);
}
