/*
 * Runs the voxel components inside real scenes: starting the single world, reading its block list
 * file, loading level chunks, stamping models and filling components from documents. Tests on the
 * WorldScene fixture add a world object, set its fields and let Start build the voxel world, by a
 * direct call or through Scenes.Update. The running instance is shared static state, so each of
 * these tests destroys its world objects before another world has to start. The closing tests
 * start no world and check only what the component registry creates or refuses.
 */
#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "DriverTestSupport.hpp"
#include "platform/core/Log.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/VoxelBuilding.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/WorldChunks.hpp"
#include "voxels/tools/VoxelBoundsBehaviour.hpp"

using namespace VoxelsTest;

namespace {

// A scene with the voxel world object (world and level source) and the application folder in a
// temporary folder, so no block list file is found unless a test writes one.
struct WorldScene : ::testing::Test {
    // The persistent folder is global state, so TearDown has to reset it or later tests would keep
    // looking in this test's folder.
    void SetUp() override { Platform::Files::DataFolders::SetPersistent(Folder.Path); }
    void TearDown() override { Platform::Files::DataFolders::Reset(); }

    // Returns the component before it has started. Start builds the world from these fields, so a
    // test that wants other values, such as more workers, sets them on the returned reference
    // before it calls Start or updates the scene.
    VoxelWorldBehaviour& AddWorld(const char* name = "Voxels") {
        Platform::GameObject& object = Scenes.CreateGameObject(name);
        auto& world = object.AddComponent<VoxelWorldBehaviour>();
        world.Database = MakeDatabase();
        world.Blocks = SampleBlocks();
        world.MeshingWorkers = 0;
        return world;
    }

    // Declared before Scenes, so it is destroyed after the scene manager and the objects in it.
    TempFolder Folder;
    Platform::SceneManager Scenes;
};

}  // namespace

TEST_F(WorldScene, StartBuildsTheWorldAndASecondInstanceFailsWithoutDisturbingIt) {
    EXPECT_EQ(VoxelWorldBehaviour::Instance(), nullptr);
    VoxelWorldBehaviour& first = AddWorld();
    // This update runs Start on the new component, which is why no direct call is needed here.
    Scenes.Update();
    ASSERT_EQ(VoxelWorldBehaviour::Instance(), &first);
    ASSERT_NE(first.World(), nullptr);
    EXPECT_EQ(first.World()->Index().Size, (int3{16, 16, 16}));
    EXPECT_TRUE(first.World()->Pallete().Has("Stone.Block"));
    EXPECT_EQ(first.Renderer()->PoolSize(), 24u);
    EXPECT_EQ(FindColumnChunk(*first.World(), {0, 0, 0}), nullptr);  // chunks come from the chunk source

    VoxelWorldBehaviour& second = AddWorld("Voxels 2");
    // A try block rather than EXPECT_THROW, because the message is checked as well as the type.
    try {
        second.Start();
        FAIL() << "a second world started";
    } catch (const VoxelError& error) {
        EXPECT_STREQ(error.what(), "Only one instance of VoxelWorldBehaviour is allowed");
    }
    // The refused start must leave nothing half built: the second component has no world, and the
    // instance is still the first.
    EXPECT_EQ(second.World(), nullptr);
    EXPECT_EQ(VoxelWorldBehaviour::Instance(), &first);

    // Destroyed, the instance reads absent and another world may start.
    Scenes.Destroy(first.GetGameObject());
    // No update runs in between, so the instance has to clear as part of the destruction itself.
    EXPECT_EQ(VoxelWorldBehaviour::Instance(), nullptr);
    // The component that was refused earlier starts now, so the failed attempt must not have left
    // it marked as started.
    second.Start();
    EXPECT_EQ(VoxelWorldBehaviour::Instance(), &second);
    Scenes.Destroy(second.GetGameObject());
}

TEST_F(WorldScene, BlockListFileReplacesTheAuthoredBlocksOnlyWhenItHasSome) {
    struct Case {
        const char* Name;
        const char* Text;  // null: no file
        bool HasStone, HasSand;
    };
    // An empty list counts as no list and keeps Stone. One block is enough to replace the whole
    // authored list: Stone is then gone, not joined by Sand.
    const Case cases[] = {
        {"no file", nullptr, true, false},
        {"zero blocks", R"({"Blocks": []})", true, false},
        {"one block", R"({"Blocks": [{"Id": "Sand.Block", "Mesh": 1, "Textures": [4, 4, 4, 4, 4, 4]}]})", false, true},
    };
    for (const Case& c : cases) {
        // Clears what an earlier row wrote; removing a file that does not exist is no error for
        // std::filesystem.
        std::filesystem::remove(BlockListFile::PathIn(Folder.Path));
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before Start reads it.
        if (c.Text != nullptr) std::ofstream(BlockListFile::PathIn(Folder.Path)) << c.Text;
        Platform::TestLogSink log;
        Platform::ScopedLogSink scoped(log);
        VoxelWorldBehaviour& world = AddWorld();
        world.Start();
        ASSERT_NE(world.World(), nullptr) << c.Name;
        EXPECT_EQ(world.World()->Pallete().Has("Stone.Block"), c.HasStone) << c.Name;
        EXPECT_EQ(world.World()->Pallete().Has("Sand.Block"), c.HasSand) << c.Name;
        // A missing file and an empty list are both normal cases, so neither may log an error.
        EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty()) << c.Name;
        // Needed in each round, as the next row's Start would fail while this instance lives.
        Scenes.Destroy(world.GetGameObject());
    }
}

TEST_F(WorldScene, ABlockListFileThatDoesNotParseStopsTheStartNamingTheFile) {
    struct Case {
        const char* Name;
        const char* Text;
        const char* Says;
    };
    // The first text is not JSON at all. The second is valid JSON but gives Mesh as a word, and
    // the message has to quote that field's name.
    const Case cases[] = {
        {"not json", "{not json", "parse"},
        {"a value of the wrong kind", R"({"Blocks": [{"Id": "Sand.Block", "Mesh": "one"}]})", "\"Mesh\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Opening the stream truncates the file, so the second row fully replaces the text of the
        // first.
        std::ofstream(BlockListFile::PathIn(Folder.Path)) << c.Text;
        VoxelWorldBehaviour& world = AddWorld();
        try {
            world.Start();
            FAIL() << "the world started on the scene's blocks";
        } catch (const BlockListFileError& error) {
            // The message must carry the full path of the file as well as the reason, so that a
            // reader knows which file to mend.
            EXPECT_NE(std::string(error.what()).find(BlockListFile::PathIn(Folder.Path).string()), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find(c.Says), std::string::npos) << error.what();
        }
        // A failed start leaves neither a world nor an instance.
        EXPECT_EQ(world.World(), nullptr);
        EXPECT_EQ(VoxelWorldBehaviour::Instance(), nullptr);
        Scenes.Destroy(world.GetGameObject());
    }
}

TEST_F(WorldScene, LevelChunksAroundTheCameraAreFilledMeshedAndUploaded) {
    // A separate world used only as the source of the level file; the scene's world starts without
    // any chunks.
    TestWorld level;
    for (int x = 0; x < 3; ++x) {
        level.World.CreateChunkAt({x, 0, 0});
        // One lone block per chunk, at world x 3, 19 and 35. None of them touches another or a
        // chunk edge, so no face is hidden by a neighbour.
        level.World.SetVoxel(int3{x * 16 + 3, 2, 3}, "Stone.Block", 0);
    }
    // The game's three faces of each lone cube, or all six for the tools.
    for (const bool all : {false, true}) {
        const int32_t faces = all ? 6 : 3;
        VoxelWorldBehaviour& world = AddWorld();
        // Set before the update that runs Start. With workers the meshes may take several updates
        // to arrive, hence the waiting loop below.
        world.MeshingWorkers = 2;
        world.MeshAllFaces = all;
        // Added to the same object before the update, so that the started world finds it as its
        // generator.
        auto& source = world.GetGameObject().AddComponent<LoadChunkGeneratorBehaviour>();
        source.File = ModelOf(level.World);
        Scenes.Update();
        ASSERT_EQ(world.Generator(), &source);
        // Column -1 is asked for as well, although the level holds only 0 to 2, to show that an
        // absent column gets no renderer.
        for (int x = -1; x < 3; ++x) source.Generate(*world.World(), *world.Queue(), {x, 0, 0});

        // Turns a mesh that does not arrive into a failure after 30 seconds instead of an endless
        // loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // A face has four vertices, so a lone cube must reach 4 * 3 = 12 or 4 * 6 = 24. The null
        // check covers columns that have no renderer yet.
        auto uploaded = [&] {
            for (int x = 0; x < 3; ++x) {
                const ChunkRenderer* renderer = world.Renderer()->RendererAt({x, 0, 0});
                if (renderer == nullptr || renderer->Vertices != 4 * faces) return false;
            }
            return true;
        };
        while (!uploaded()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            Scenes.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(world.Renderer()->HasRenderer({-1, 0, 0}));  // not in the level
        // The second round starts a world of its own, so this one has to go first.
        Scenes.Destroy(world.GetGameObject());
        Scenes.Update();
    }
}

TEST_F(WorldScene, BoundsStampPutsAndRollsBackOnTheStartedWorld) {
    VoxelWorldBehaviour& world = AddWorld();
    Scenes.Update();
    world.World()->CreateChunkAt({0, 0, 0});
    // Puts a block where the stamp will land, so that the rollback has something other than an
    // empty cell to restore.
    world.World()->SetVoxel(int3{4, 0, 4}, "Glass.Block", 0);
    auto& stamp = Scenes.CreateGameObject("Stamp").AddComponent<VoxelBoundsBehaviour>();
    TestWorld model;
    model.World.CreateChunkAt({0, 0, 0});
    model.World.SetVoxel(int3{0, 0, 0}, "Stone.Block", 0);
    model.World.SetVoxel(int3{1, 0, 0}, "Stone.Block", 0);
    stamp.File = ModelOf(model.World);
    // The stamp lands on cell (4, 0, 4): 4.6 is cut down to 4, not rounded to 5.
    stamp.GetTransform().SetPosition({4.6f, 0, 4.2f});
    stamp.GetTransform().SetLocalEulerAngles({0, 90, 0});

    stamp.Put();  // before Initialize: nothing
    EXPECT_FALSE(stamp.HasRollback());
    // Draw readies the stamp: the same Put that did nothing above now writes and keeps a rollback.
    stamp.Draw();
    stamp.Put();
    EXPECT_TRUE(stamp.HasRollback());
    Voxel voxel;
    Chunk* chunk = nullptr;
    ASSERT_TRUE(world.World()->TryGetVoxel({4, 0, 3}, voxel, chunk));  // (1, 0, 0) turned to (0, 0, -1)
    // A voxel's id counts in the palette of its own chunk, so the block has to be looked up in the
    // chunk that TryGetVoxel returned.
    EXPECT_EQ(chunk->GetBlock(voxel.Id)->Name, "Stone.Block");
    // Rolling back also uses up the record, so HasRollback turns false again.
    stamp.Rollback();
    EXPECT_FALSE(stamp.HasRollback());
    ASSERT_TRUE(world.World()->TryGetVoxel({4, 0, 4}, voxel, chunk));
    EXPECT_EQ(chunk->GetBlock(voxel.Id)->Name, "Glass.Block");
    // This cell was empty before the stamp and must be empty again, not merely free of glass.
    ASSERT_TRUE(world.World()->TryGetVoxel({4, 0, 3}, voxel, chunk));
    EXPECT_EQ(voxel.Id, 0);
    Scenes.Destroy(world.GetGameObject());
}

// The building and the developer's bounds stamp share one stamping rule, which departs from a plain
// "write every model voxel" in two places that protect the ground a rollback gives back.
TEST_F(WorldScene, BothStampsSkipVoxelsBelowTheWorldAndRollATwiceHitCellBackToItsFirstState) {
    struct Case {
        const char* Name;
        std::vector<std::pair<int3, const char*>> Model;  // model cells, the second record's offset by 16 in x
        float Height;
    };
    const Case cases[] = {
        // Model cells (0, 0, 0) and (0, 1, 0) one below the ground: the lower is skipped, not written at
        // height 0, so the rollback gives back the glass rather than emptying the ground there.
        {"below the world", {{{0, 0, 0}, "Leaves.Block"}, {{0, 1, 0}, "Stone.Block"}}, -1.0f},
        // Two records on one cell: the rollback restores the cell's state before the first write.
        {"hit twice", {{{0, 0, 0}, "Stone.Block"}, {{16, 0, 0}, "Leaves.Block"}}, 0.0f},
    };
    VoxelWorldBehaviour& world = AddWorld();
    Scenes.Update();
    VoxelWorld& voxels = *world.World();
    voxels.CreateChunkAt({0, 0, 0});
    auto blockAt = [&](int3 cell) {
        Voxel voxel;
        Chunk* chunk = nullptr;
        if (!voxels.TryGetVoxel(cell, voxel, chunk)) return std::string("<none>");
        return voxel.Id == 0 ? std::string() : chunk->GetBlock(voxel.Id)->Name;
    };
    for (const Case& c : cases)
        for (const bool building : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (building ? ", building" : ", bounds stamp"));
            // All four rounds share one world, so each begins by writing the ground again. Neither
            // model contains glass, so finding it after the rollback proves that the cell was
            // restored.
            voxels.SetVoxel(int3{2, 0, 2}, "Glass.Block", 0);
            TestWorld model;
            model.World.CreateChunkAt({0, 0, 0});
            // Cell (16, 0, 0) lies in this second chunk, at 16 - 16 = 0 on x. Its record therefore
            // holds the same cell as the one from the first chunk, which makes the double hit.
            model.World.CreateChunkAt({1, 0, 0});
            for (const auto& [cell, block] : c.Model) model.World.SetVoxel(cell, block, 0);
            // Called between Put and Rollback. Without it a Put that wrote nothing would pass, as
            // the glass would simply still be there.
            auto stamped = [&] {
                // Below the world only the upper model cell lands; twice hit, either record's block.
                if (c.Height < 0)
                    EXPECT_EQ(blockAt({2, 0, 2}), "Stone.Block");
                else
                    EXPECT_NE(blockAt({2, 0, 2}), "Glass.Block");
            };
            Platform::GameObject& object = Scenes.CreateGameObject("Stamp");
            object.GetTransform().SetPosition({2, c.Height, 2});
            // The two components are driven differently: the building is handed the world in every
            // call, while the bounds stamp takes no argument and works on the started instance.
            if (building) {
                auto& b = object.AddComponent<VoxelBuildingBehaviour>();
                b.File = ModelOf(model.World);
                b.Initialize(voxels);
                b.Put(voxels);
                stamped();
                b.Rollback(voxels);
            } else {
                auto& b = object.AddComponent<VoxelBoundsBehaviour>();
                b.File = ModelOf(model.World);
                b.Draw();
                b.Put();
                stamped();
                b.Rollback();
            }
            EXPECT_EQ(blockAt({2, 0, 2}), "Glass.Block");
            // The cell above the ground was empty from the start, so this catches a model voxel
            // that lands or is restored one cell too high.
            EXPECT_EQ(blockAt({2, 1, 2}), "");
            Scenes.Destroy(object);
        }
    Scenes.Destroy(world.GetGameObject());
}

TEST(VoxelComponentsTest, RegistrationNamesEveryVoxelComponent) {
    Platform::ComponentRegistry registry;
    RegisterVoxelComponents(registry);
    for (const char* name :
         {"VoxelWorldBehaviour", "LoadChunkGeneratorBehaviour", "VoxelBuildingBehaviour", "VoxelBoundsBehaviour"})
        EXPECT_TRUE(registry.Has(name)) << name;
}

TEST(VoxelComponentsTest, DocumentFieldsFillTheComponents) {
    Platform::ComponentRegistry registry;
    RegisterVoxelComponents(registry);
    Platform::SceneManager scenes;
    Platform::GameObject& object = scenes.CreateGameObject("Voxels");
    Platform::DocumentContext ctx("test");
    // Create is cast from its base type to the class that the name stands for, so the string and
    // the cast must be changed together.
    auto& world = static_cast<VoxelWorldBehaviour&>(registry.Create(
        "VoxelWorldBehaviour", object,
        nlohmann::json::parse(
            R"({"chunkLength": 8, "chunkHeight": 32, "chunkWidth": 4, "meshingWorkers": 0, "meshAllFaces": true,
                "shapes": ["Cube.obj", "Stairs.obj"], "blocks": "Voxels/Blocks.json"})"),
        ctx));
    // Length goes to x, height to y and width to z. Three different numbers make sure that swapped
    // fields show up.
    EXPECT_EQ((int3{world.ChunkLength, world.ChunkHeight, world.ChunkWidth}), (int3{8, 32, 4}));
    EXPECT_EQ(world.MeshingWorkers, 0);
    EXPECT_TRUE(world.MeshAllFaces);
    ASSERT_EQ(world.Database->Meshes.size(), 2u);
    EXPECT_EQ(world.Database->Meshes[1]->Name(), "Stairs") << "the name blocks give it, without the file's ending";
    // The list is filled as soon as the component is created; Start has not run at this point.
    ASSERT_FALSE(world.Blocks.empty());
    EXPECT_EQ(world.Blocks[0].Id, "Grass.Block");

    auto& building = static_cast<VoxelBuildingBehaviour&>(
        registry.Create("VoxelBuildingBehaviour", object,
                        nlohmann::json::parse(R"({"file": "Voxels/House.vox", "replaceVoxels": false})"), ctx));
    // The model file is read during creation too, so its data is there before any Put.
    ASSERT_NE(building.File, nullptr);
    EXPECT_FALSE(building.File->Data.empty());
    EXPECT_FALSE(building.ReplaceVoxels);
    // No file: the component loads nothing until one is set.
    auto& level = static_cast<LoadChunkGeneratorBehaviour&>(
        registry.Create("LoadChunkGeneratorBehaviour", object, nlohmann::json::object(), ctx));
    EXPECT_EQ(level.File, nullptr);
}

TEST(VoxelComponentsTest, BadFieldsFailTheDocumentNamingTheField) {
    Platform::ComponentRegistry registry;
    RegisterVoxelComponents(registry);
    struct Case {
        const char* Type;
        const char* Fields;
        const char* Message;
    };
    // The rows cover a value of the wrong kind, a wrong kind inside a list, names of files that
    // are not there and a shape file given as a block list.
    for (const Case c : {
             Case{"VoxelWorldBehaviour", R"({"shapes": "Cube.obj"})", "field 'shapes'"},
             Case{"VoxelWorldBehaviour", R"({"shapes": [3]})", "field 'shapes'"},
             Case{"VoxelWorldBehaviour", R"({"shapes": ["NoSuchShape.obj"]})", "field 'shapes'"},
             Case{"VoxelWorldBehaviour", R"({"blocks": "Voxels/NoSuchList.json"})", "field 'blocks'"},
             Case{"VoxelWorldBehaviour", R"({"blocks": "Shapes/Cube.obj"})", "field 'blocks'"},
             Case{"LoadChunkGeneratorBehaviour", R"({"file": "Voxels/NoSuchLevel.vox"})", "field 'file'"},
             Case{"VoxelBoundsBehaviour", R"({"file": "Voxels/NoSuchModel.vox"})", "field 'file'"},
         }) {
        // A new scene and object per row keep a component that failed halfway from touching the
        // next row.
        Platform::SceneManager scenes;
        Platform::GameObject& object = scenes.CreateGameObject("Voxels");
        Platform::DocumentContext ctx("test");
        try {
            registry.Create(c.Type, object, nlohmann::json::parse(c.Fields), ctx);
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << c.Type << " " << c.Fields << " was accepted";
        } catch (const Platform::DocumentError& error) {
            // Only the part of the message that names the field is compared. An exception of
            // another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.Fields << ": " << error.what();
        }
    }
}
