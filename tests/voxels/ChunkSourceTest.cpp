/*
 * Fills game chunks from a model file and checks that the result equals the world the file was
 * made from. Level builds that source world, turns it into a file and attaches the file to a
 * loader component. Generate looks up the record for a coordinate, writes it into the chunk and
 * queues the chunk for redrawing. The failure tests require that a bad file leaves the records
 * already loaded in place, and that a bad record leaves the chunk untouched.
 */
#include <gtest/gtest.h>

#include "DriverTestSupport.hpp"
#include "platform/scene/GameObject.hpp"
#include "voxels/ChunkSource.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/WorldChunks.hpp"

using namespace VoxelsTest;

namespace {

// A level of two columns: (0, 0, 0) lifted by 2 with stone, glass and turned stairs, (1, 0, 0) with leaves.
struct Level {
    Level() {
        Chunk& a = *Source.World.CreateChunkAt({0, 0, 0});
        a.UpOffset = 2;
        Source.World.SetVoxel(int3{1, 1, 1}, "Glass.Block", 0);
        Source.World.SetVoxel(int3{2, 1, 1}, "Stone.Block", 0);
        Source.World.SetVoxel(int3{3, 4, 5}, "Stairs.Block", 2);
        // Gives one cell a visibility of its own, so a loader that dropped or recomputed the
        // stored value would fail the comparison.
        a.Blocks[static_cast<size_t>(Source.World.Index().GetIndexFromPosition(2, 1, 1))].Visibility = 0x15;
        Source.World.CreateChunkAt({1, 0, 0});
        // World x 20 falls in chunk 1 at local cell 20 - 16 = 4.
        Source.World.SetVoxel(int3{20, 0, 3}, "Leaves.Block", 0);
        // Taken after all the edits above, as the model has to contain them.
        File = ModelOf(Source.World);
        Platform::GameObject& object = Scenes.CreateGameObject("Level");
        Loader = &object.AddComponent<LoadChunkGeneratorBehaviour>();
        Loader->File = File;
    }
    TestWorld Source;
    std::shared_ptr<VoxFile> File;
    Platform::SceneManager Scenes;
    LoadChunkGeneratorBehaviour* Loader = nullptr;
};

// Each cell of live as (block name, visibility), empty cells as ("", 0), for comparing chunks of two worlds.
std::vector<std::pair<std::string, int>> Cells(const Chunk& chunk) {
    // Compares names with variants instead of palette ids, because an id depends on the order in
    // which a chunk met its blocks. Along the way every cell must have its ambient occlusion and
    // light at zero.
    std::vector<std::pair<std::string, int>> cells;
    for (const Voxel& v : chunk.Blocks) {
        EXPECT_EQ(v.NeighbourAmbientOcclusion, 0);
        EXPECT_EQ(v._Luminosity, 0);
        cells.emplace_back(v.Id == 0 ? std::string()
                                     : chunk.GetBlock(v.Id)->Name + "." + std::to_string(chunk.GetBlock(v.Id)->Variant),
                           v.Visibility);
    }
    return cells;
}

}  // namespace

TEST(ChunkSourceTest, GenerateFillsTheChunkWithExactlyTheRecordAndQueuesIt) {
    Level level;
    TestWorld game;
    // No Initialize comes first: Generate loads the file itself when there are no records yet,
    // which the check on Data confirms.
    level.Loader->Generate(game.World, *game.Queue, {0, 0, 0});
    ASSERT_NE(level.Loader->Data(), nullptr);
    Chunk* chunk = FindColumnChunk(game.World, {0, 0, 0});
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->UpOffset, 2);
    // The empty entry plus glass, stone and the turned stairs.
    EXPECT_EQ(chunk->PalleteLength, 4);
    EXPECT_EQ(Cells(*chunk), Cells(*FindColumnChunk(level.Source.World, {0, 0, 0})));
    EXPECT_TRUE(game.Queue->RedrawQueue.contains(int3{0, 0, 0}));

    // Again over an edited chunk (the streaming code restores a removed building's columns this way):
    // every voxel and the palette are the record's once more, however often.
    for (int round = 0; round < 3; ++round) {
        game.World.SetVoxel(int3{9, 9, 9}, "Leaves.Block", 0);
        game.World.SetVoxel(int3{2, 1, 1}, "Glass.Block", 0);
        // Emptied before each round, so finding the coordinate afterwards proves that this
        // Generate queued it.
        game.Queue->RedrawQueue.clear();
        level.Loader->Generate(game.World, *game.Queue, {0, 0, 0});
        EXPECT_EQ(chunk->PalleteLength, 4);
        EXPECT_EQ(Cells(*chunk), Cells(*FindColumnChunk(level.Source.World, {0, 0, 0})));
        EXPECT_TRUE(game.Queue->RedrawQueue.contains(int3{0, 0, 0}));
    }
}

TEST(ChunkSourceTest, CoordinatesTheFileLacksChangeNothing) {
    Level level;
    TestWorld game;
    // The last two share a column with an existing record but differ in y, so the lookup has to
    // compare the whole coordinate and not just x and z.
    for (const int3 c : {int3{5, 0, 5}, int3{0, 1, 0}, int3{1, -1, 0}}) {
        level.Loader->Generate(game.World, *game.Queue, c);
        EXPECT_EQ(FindColumnChunk(game.World, c), nullptr) << c.x << "," << c.y << "," << c.z;
        EXPECT_TRUE(game.Queue->RedrawQueue.empty());
    }
}

TEST(ChunkSourceTest, BrokenModelFilesFailWithTheReadersErrorAndKeepTheLoadedLevel) {
    Level level;
    TestWorld game;
    level.Loader->Initialize(game.World);
    const size_t records = level.Loader->Data()->size();
    ASSERT_EQ(records, 2u);
    const std::vector<uint8_t> good = level.File->Data;
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    std::vector<Case> cases{{"empty", {}},
                            {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
                            {"future version", good}};
    // The third case stays complete and differs from the good file in its first byte alone.
    cases[2].Bytes[0] = 9;
    for (const Case& c : cases) {
        level.File->Data = c.Bytes;
        EXPECT_THROW(level.Loader->Initialize(game.World), VoxelFileError) << c.Name;
        ASSERT_NE(level.Loader->Data(), nullptr);
        EXPECT_EQ(level.Loader->Data()->size(), records) << c.Name;
    }
    // The file still holds the last broken bytes, so this chunk can come only from the records
    // kept since the first Initialize.
    level.Loader->Generate(game.World, *game.Queue, {1, 0, 0});
    EXPECT_NE(FindColumnChunk(game.World, {1, 0, 0}), nullptr);

    LoadChunkGeneratorBehaviour& without =
        level.Scenes.CreateGameObject("Empty").AddComponent<LoadChunkGeneratorBehaviour>();
    // A loader that was never given a file reports the same error type as one with a broken file.
    EXPECT_THROW(without.Generate(game.World, *game.Queue, {0, 0, 0}), VoxelFileError);
}

TEST(ChunkSourceTest, UnknownVariantFailsAndLeavesTheChunkAsItWas) {
    Level level;
    // Here stairs are a plain block of one variant, so the record's turned stairs do not exist.
    std::vector<Block> blocks = SampleBlocks();
    blocks[2] = MakeBlock("Stairs.Block", EBlockMesh::Block);
    TestWorld game({16, 16, 16}, blocks);
    Chunk& chunk = *game.World.CreateChunkAt({0, 0, 0});
    game.World.SetVoxel(int3{7, 7, 7}, "Leaves.Block", 0);
    const auto before = Cells(chunk);
    EXPECT_THROW(level.Loader->Generate(game.World, *game.Queue, {0, 0, 0}), KeyNotFoundError);
    EXPECT_EQ(Cells(chunk), before);
    // The empty entry and the leaves. The glass and stone of the same record are known here, yet
    // they must not reach the palette when the stairs fail.
    EXPECT_EQ(chunk.PalleteLength, 2);
}

TEST(ChunkSourceTest, DrawGridKeepsTheLastPairAndOutlinesDeadCellsInRed) {
    Level level;
    // DrawGrid keeps pointers to these sets, as the address check below shows, so they must live
    // until the gizmo pass has run.
    ChunkCoordinates alive{{0, 0, 0}, {1, 0, 0}}, dead{{1, 0, 0}}, other{{4, 0, 4}};
    level.Loader->DrawGrid(&alive, &dead);
    level.Loader->DrawGrid(&other, nullptr);
    EXPECT_EQ(level.Loader->Grid(), &other);
    EXPECT_EQ(level.Loader->Dead(), nullptr);

    level.Loader->DrawGrid(&alive, &dead);
    Platform::Render::GizmoRecorder recorder;
    Platform::Render::RunGizmoPass(level.Scenes, recorder);
    // One cube for each cell of the alive set. The dead set just changes a cube's colour and adds
    // none of its own.
    ASSERT_EQ(recorder.primitives.size(), 2u);
    for (const auto& p : recorder.primitives) {
        EXPECT_EQ(p.shape, Platform::Render::GizmoShape::WireCube);
        EXPECT_EQ(p.b, (Platform::Vector3{16, 0.1f, 16}));
        // Chunk 1 covers cells 16 to 31, whose middle is (16 + 31) / 2 = 23.5; chunk 0 is centred
        // at 7.5.
        const bool isDead = p.a.x == 23.5f;  // cells are centred on whole numbers
        EXPECT_EQ(p.color, isDead ? (Platform::Color{1, 0, 0, 1}) : (Platform::Color{0.5f, 0.5f, 0.5f, 1}));
    }
}
