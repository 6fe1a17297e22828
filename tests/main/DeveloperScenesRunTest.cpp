// The developer scenes through the village program, headless on recorded input: the level constructor's
// edits reach the saved level file exactly, the block editor's list file survives a restart, the
// generator scene streams its chunks; what the tools save is what the game plays, and the shipped data
// is never written.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/GameContext.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "main/Application.hpp"
#include "main/Program.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/di/Scope.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"
#include "support/ShippedBlocks.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/ChunkSource.hpp"
#include "voxels/VoxelRaycast.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/tools/ToolSceneSupport.hpp"
#include "voxels/tools/VoxelConstructorBehaviour.hpp"

namespace {

namespace fs = std::filesystem;
using Voxels::float3;
using Voxels::int3;

// Runs the program inside the test process and returns its exit code. Text on the error stream
// fails the calling test even when the code is 0, so the tests that expect an error call
// RunProgram themselves. `output` receives the standard text first, then the error text.
int Village(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::ostringstream out, err;
    const int code = Tolvar::Composition::RunProgram(args, out, err);
    if (output) *output = out.str() + err.str();
    EXPECT_EQ(err.str(), "") << out.str();
    return code;
}

// A level read back with the game's reader into a world of the shipped blocks.
struct Level {
    // Builds the world first, then fills it: Load returns one record per saved chunk and collects
    // the block names, and each record is written into a chunk created at its coordinate. Fill
    // needs `names`, so it has to come after Load.
    explicit Level(const std::vector<uint8_t>& bytes)
        : Database(ShippedShapes()),
          Pallete(std::make_shared<Voxels::Pallete>(Database, ShippedBlocks())),
          World(Database, {16, 16, 16}, Pallete, std::make_shared<Voxels::VoxelRenderingQueue>()) {
        std::vector<std::string> names;
        const auto records = Voxels::VoxelSaveController::Load(World, std::span<const uint8_t>(bytes), names);
        for (const auto& [coordinate, record] : records)
            Voxels::LoadChunkGeneratorBehaviour::Fill(*World.CreateChunkAt(coordinate), record, names, *Pallete);
    }
    // Gives an empty string where the lookup finds no block, so a cell missing from both levels
    // counts as equal in Diff.
    std::string NameAt(int3 cell) {
        uint8_t id = 0, variant = 0;
        if (!World.TryGetVoxelBlock(cell, id, variant)) return {};
        return Pallete->GetBlock(id, variant).Name;
    }
    // Every cell whose block differs from `other`'s, with its block here.
    std::map<std::tuple<int, int, int>, std::string> Diff(Level& other) {
        // The map holds the block of this level, not of `other`, so `saved.Diff(shipped)` tells
        // what the edit put there. The scan covers x and z from 0 to 95 and y from 0 to 15; a
        // difference outside that box does not appear.
        std::map<std::tuple<int, int, int>, std::string> cells;
        for (int x = 0; x < 96; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 96; ++z)
                    if (const std::string here = NameAt({x, y, z}); here != other.NameAt({x, y, z}))
                        cells[{x, y, z}] = here;
        return cells;
    }
    // The constructor's initializers run in the order of these declarations: the palette is made
    // from the database, and the world from both. Moving World up would hand it pointers that are
    // not yet set.
    std::shared_ptr<Voxels::BlocksDatabase> Database;
    std::shared_ptr<Voxels::Pallete> Pallete;
    Voxels::VoxelWorld World;
};

std::vector<uint8_t> ShippedLevel() { return *Platform::Files::ResourceStore::Default().Load("Voxels/Level.vox"); }

// The constructor scene's camera as authored, turned by `yaw` degrees about the world's up.
Voxels::VoxelRaycastHit Aim(Voxels::VoxelWorld& world, float yaw) {
    // Reads the camera's place from the shipped scene instead of repeating its numbers here, so a
    // moved camera moves the expected cells with it. Just a MainCamera directly under Root is
    // looked at.
    std::ifstream in(VoxelsTest::ShippedData() / "scenes" / "Constructor.json");
    const auto scene = nlohmann::json::parse(in);
    nlohmann::json camera;
    for (const auto& root : scene["objects"])
        if (root.value("name", "") == "Root")
            for (const auto& child : root["children"])
                if (child.value("name", "") == "MainCamera") camera = child["transform"];
    Platform::SceneManager scenes;
    auto& object = scenes.CreateGameObject("Camera");
    auto& lens = object.AddComponent<Platform::Render::Camera>();
    const auto p = camera["position"], r = camera["rotation"];
    object.GetTransform().SetPosition({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    // The yaw stands on the left, so it turns the already tilted camera about the world's up. With
    // the factors swapped it would turn about the camera's own tilted axis and the ray would land
    // elsewhere.
    object.GetTransform().SetRotation(
        Platform::Quaternion::AngleAxis(yaw, float3::Up()) *
        Platform::Quaternion::Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
    // The middle of the view, which is where the script's pointer starts: 960 540 is half of 1920
    // x 1080. The drag turns the camera, so the turned aim goes through the middle as well.
    const Platform::Ray ray = lens.ViewportPointToRay({0.5f, 0.5f, 0.0f});
    Voxels::VoxelRaycastHit hit;
    // A miss fails the test but still returns the untouched hit, so whatever the caller computes
    // after that means nothing.
    EXPECT_TRUE(Voxels::Raycast(world, ray.origin, ray.direction, hit, 64.0f));
    return hit;
}

// Rounds to the nearest cell, because a plain cast cuts towards zero: 4.9999 becomes 5 here but
// would become 4 with the cast alone.
int3 Cell(float3 v) {
    return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)), static_cast<int>(std::lround(v.z))};
}

// A box from the first aim to an aim turned 10 degrees right (the pointer moves 100 pixels while the
// left button is held), undone and (with `redo`) redone; then the slot's block cycled with Shift and the
// wheel (the pipette) and one voxel of it placed at the aim; saved with K.
std::string BoxScript(bool redo) {
    // The number that opens each line is its frame, and the lines need not be sorted: the move at
    // 65 stands before the key at 60. T is pressed at 60 ahead of the drag and again at 120 ahead
    // of the click, so the drag lays a box and the click a single voxel.
    std::string script =
        "65 move 960 540\n"
        "60 key t down\n62 key t up\n"
        "70 mouse left down 960 540\n72 move 1060 540\n80 mouse left up 1060 540\n"
        "90 key z down\n92 key z up\n";
    // The redo falls between the undo at 90 and the block change at 110, so the box is back in the
    // world before the last voxel is aimed.
    if (redo) script += "100 key y down\n102 key y up\n";
    // The click stays at 1060 540, where the drag ended, so the aim is still the one turned by 10
    // degrees. K is released at 142 and the quit comes at 150, before the 200 frames the callers
    // allow run out.
    script +=
        "110 key leftshift down\n112 wheel -1\n114 key leftshift up\n"
        "120 key t down\n122 key t up\n"
        "130 mouse left down 1060 540\n132 mouse left up 1060 540\n"
        "140 key k down\n142 key k up\n150 quit\n";
    return script;
}

// A constructor session on `data` that drags a box, undoes and redoes it, places a voxel and saves.
bool BoxSession(const fs::path& temp, const fs::path& data) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. A named stream would still hold the text in its buffer.
    std::ofstream(temp / "in.txt") << BoxScript(true);
    return Village({"--headless", "--scene", "Constructor", "--data-dir", data.string(), "--frames", "200", "--input",
                    (temp / "in.txt").string()}) == 0;
}

}  // namespace

// Works out the edit on its own, by casting the same aims into a copy of the shipped level, and
// compares that with the file the program wrote. The comparison covers both directions: an edit
// that is absent and a voxel changed by accident each make the maps differ.
TEST(DeveloperScenesRunTest, TheConstructorsSavedLevelHoldsExactlyTheEditedVoxels) {
    Level shipped(ShippedLevel());
    const Voxels::VoxelRaycastHit pressed = Aim(shipped.World, 0.0f);
    const Voxels::VoxelRaycastHit released = Aim(shipped.World, 10.0f);
    int3 min, max;
    // A hit names the solid cell, and adding its normal steps to the free cell in front of the
    // struck face, where a block is placed. The bounds include both ends, hence the `<=` loops and
    // the `+ 1` below: x from 10 to 12 with a single z gives 3 * 1 = 3 cells.
    Voxels::PutVoxelVolumeCommand::GetBounds(pressed.WorldCoordinate + pressed.Normal,
                                             released.WorldCoordinate + released.Normal, min, max);
    ASSERT_EQ(min.y, 4) << "the box stands on the village's grass";
    // Without this check, aims that fell on one cell would let the test pass without a real box
    // being drawn.
    ASSERT_GT((max.x - min.x + 1) * (max.z - min.z + 1), 1) << "a box, not one cell";

    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "undone and redone" : "undone");
        TempFolder temp;
        std::ofstream(temp.Path / "in.txt") << BoxScript(redo);
        std::string output;
        ASSERT_EQ(Village({"--headless", "--scene", "Constructor", "--data-dir", (temp.Path / "data").string(),
                           "--frames", "200", "--input", (temp.Path / "in.txt").string()},
                          &output),
                  0);
        EXPECT_NE(output.find("scene Constructor loaded at frame"), std::string::npos) << output;
        ASSERT_TRUE(fs::exists(temp.Path / "data" / "Level.vox")) << output;
        Level saved(Platform::Files::ReadWholeFile(temp.Path / "data" / "Level.vox"));

        std::map<std::tuple<int, int, int>, std::string> expected;
        // Stays empty in the round that undoes without redoing, so there the one voxel placed last
        // is the whole expected difference.
        if (redo)
            for (int x = min.x; x <= max.x; ++x)
                for (int y = min.y; y <= max.y; ++y)
                    for (int z = min.z; z <= max.z; ++z) expected[{x, y, z}] = "Grass.Block";
        // The pipette turned the slot's block into the palette's next one; it lands in front of the
        // face aimed at last: the box's, or the grass's where the box was undone.
        Level aimed(ShippedLevel());
        // The box is put into the copy before the last aim, since its faces can stop the ray
        // earlier than the grass would.
        for (const auto& [cell, name] : expected)
            aimed.World.SetVoxel({std::get<0>(cell), std::get<1>(cell), std::get<2>(cell)}, "Grass.Block", 0);
        const Voxels::VoxelRaycastHit last = Aim(aimed.World, 10.0f);
        const int3 dirt = Cell(last.WorldCoordinate + last.Normal);
        expected[{dirt.x, dirt.y, dirt.z}] = "Dirt.Block";
        // Diff reports the saved level's blocks, so the names expected are the new ones,
        // Grass.Block and Dirt.Block.
        EXPECT_EQ(saved.Diff(shipped), expected);
    }
}

TEST(DeveloperScenesRunTest, TheConstructorStartsFromTheLevelItSavedAndABrokenOneIsReported) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    ASSERT_TRUE(BoxSession(temp.Path, data));
    // Kept in memory because the second session writes to the same path.
    const auto first = Platform::Files::ReadWholeFile(data / "Level.vox");
    // A second session saves at once: what the first saved is what it loaded.
    std::ofstream(temp.Path / "save.txt") << "40 key k down\n42 key k up\n50 quit\n";
    ASSERT_EQ(Village({"--headless", "--scene", "Constructor", "--data-dir", data.string(), "--input",
                       (temp.Path / "save.txt").string()}),
              0);
    // Compares blocks instead of bytes, so the two files may differ in layout as long as they
    // describe the same cells.
    Level a(first), b(Platform::Files::ReadWholeFile(data / "Level.vox"));
    EXPECT_TRUE(a.Diff(b).empty());

    std::ofstream(data / "Level.vox", std::ios::binary | std::ios::trunc) << "not a level";
    // Captures the log from here to the end of the test. The broken level does not stop the
    // program: it ends with code 0 and a silent error stream, which Village checks, so the log is
    // where the report has to be found.
    Platform::TestLogSink log;
    Platform::ScopedLogSink capture(log);
    ASSERT_EQ(Village({"--headless", "--scene", "Constructor", "--data-dir", data.string(), "--frames", "60"}), 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "the shipped level is loaded instead"));
    EXPECT_EQ(Platform::Files::ReadWholeText(data / "Level.vox"), "not a level") << "nothing saved it over";
}

namespace {

// The block editor's taps that set the Stone block's Left side to tile 37, from the scene as it loads.
std::string StoneLeftSideTaps() {
    // Loads the scene in the test itself and measures where its controls are, so the script
    // follows the layout instead of fixed pixels. The scene runs two frames before anything is
    // measured.
    VoxelsTest::ToolScene scene("BlockEditor");
    scene.Frames(2);
    auto point = [&](const std::string& path) {
        const auto p = VoxelsTest::ToolScene::CentreOf(scene.Find(path));
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    };
    auto& list = scene.Find("Root/Canvas/Panel/ListPanel/List");
    std::string stone;
    // The row is found by its label, not by its position in the list, and inactive rows are passed
    // over because a tap could not reach them.
    for (int i = 0; i < list.GetTransform().GetChildCount(); ++i) {
        auto& row = list.GetTransform().GetChild(i).GetGameObject();
        if (row.IsActiveSelf() && row.GetComponentInChildren<Platform::Ui::Label>()->GetText() == "Stone.Block") {
            const auto p = VoxelsTest::ToolScene::CentreOf(row);
            stone = std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
        }
    }
    EXPECT_FALSE(stone.empty());
    const auto corners = scene.Find("Root/Canvas/Panel/Data/TextureEditor/TexturePicker")
                             .GetComponent<Platform::Ui::RectTransform>()
                             ->GetWorldCorners();
    // The picker is 16 tiles wide, and tile 37 = 2 * 16 + 5 lies in column 5 of row 2, counted
    // from corner 0. The added halves aim at the tile's middle: a picker 320 pixels wide has tiles
    // of 20, so the tap lands 110 across and 50 up the y axis.
    const float cell = (corners[2].x - corners[0].x) / 16.0f;
    const std::string tile37 = std::to_string(static_cast<int>(corners[0].x + 5.5f * cell)) + " " +
                               std::to_string(static_cast<int>(corners[0].y + 2.5f * cell));
    // The order matters: the row selects the block, the next two taps bring up the picker and
    // choose the Left side, and the tile is then applied to that side. The taps are 10 frames
    // apart.
    return "40 tap " + stone + "\n50 tap " + point("Root/Canvas/Panel/Data/Texture") + "\n60 tap " +
           point("Root/Canvas/Panel/Data/TextureEditor/TextureSide/Lf") + "\n70 tap " + tile37 + "\n90 quit\n";
}

// What the game's world holds once started on `data` with the ground under the player walkable.
struct GameWorld {
    // Counts the chunks that hold something; empty chunks in the world's map are left out.
    size_t Alive = 0;
    size_t Meshed = 0;
    bool Walkable = false;
    // Texture coordinates of Stone.Block's six sides, in the block table's order: 0 is Back and 3
    // is Left.
    std::array<Voxels::float2, 6> Stone{};
    // One entry for each cell asked for, with an empty name where there is no block.
    std::map<std::tuple<int, int, int>, std::string> Cells;
};

// Runs the real application in this process and copies out what the tests need, since the world
// goes away with the application. If the game does not start or has no walkable mesh, the zeros
// and `false` set by default are returned and the caller's own checks fail.
GameWorld StartTheGame(const fs::path& data, const std::vector<int3>& cells = {}) {
    using namespace Tolvar::Composition;
    GameWorld seen;
    Application app(StartData::Load(Platform::Files::ResourceStore::Default()), data, false);
    app.Start(InputScript::Parse("", "script"));
    int frames = 0;
    while (!app.GameInitialized() && frames++ < 120) app.RunFrame();
    EXPECT_TRUE(app.GameInitialized());
    Platform::Nav::NavMesh* mesh = Platform::Nav::NavMesh::Current();
    if (!app.GameInitialized() || mesh == nullptr) return seen;
    Ecs::World& game = app.GameScope()->Resolve<Ecs::Game::GameContext>()->World;
    // Read anew at every call, because the frames run while waiting can move the player.
    const auto player = [&] {
        return game.Get<Ecs::Game::Position>(Ecs::Game::GameExtensions::GetPlayer(game)).Vector;
    };
    Platform::Nav::NavMeshHit hit;
    // The walkable area and the meshes are built on workers that a headless run's frames outpace.
    auto* voxels = Voxels::VoxelWorldBehaviour::Instance();
    // The limit is in real time, not frames, because the workers need time that quick headless
    // frames do not give them. Reaching it is no failure here; the values read afterwards tell how
    // far the work got.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for both results, ground under the player and at least one mesh. The null test stands
    // before the renderer is touched, and the instance is fetched again after each frame because
    // it may appear late.
    while ((!mesh->SamplePosition(player(), hit, 1.0f) || !voxels || voxels->Renderer()->MeshedCount() == 0) &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        app.RunFrame();
        voxels = Voxels::VoxelWorldBehaviour::Instance();
    }
    // Sampled once more, since the loop may have ended on the time limit instead of on success.
    seen.Walkable = mesh->SamplePosition(player(), hit, 1.0f);
    if (voxels == nullptr || voxels->World() == nullptr) return seen;
    Voxels::VoxelWorld& world = *voxels->World();
    for (const auto& [coordinate, chunk] : world.ChunkMap()) seen.Alive += chunk->IsEmpty() ? 0 : 1;
    seen.Meshed = voxels->Renderer()->MeshedCount();
    seen.Stone = world.Pallete().GetBlock("Stone.Block", 0).Textures;
    for (const int3 cell : cells) {
        // A chunk away from the camera is filled as the game fills one the camera comes to.
        const int3 chunk = world.GetChunkCoordinatesFromPosition(cell);
        // A chunk that is already there is left as it is; just an absent one is generated, so the
        // cell can be read wherever the camera looks.
        if (Voxels::Chunk* found = nullptr; !world.TryGetChunk(chunk, found))
            voxels->Generator()->Generate(world, *voxels->Queue(), chunk);
        uint8_t id = 0, variant = 0;
        std::string name;
        if (world.TryGetVoxelBlock(cell, id, variant) && id != 0) name = world.Pallete().GetBlock(id, variant).Name;
        seen.Cells[{cell.x, cell.y, cell.z}] = name;
    }
    app.Quit();
    return seen;
}

}  // namespace

TEST(DeveloperScenesRunTest, TheBlockEditorsSideTextureIsInTheListFileAfterAQuitAndAStartAgain) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    const size_t shipped = ShippedBlocks().size();
    std::ofstream(temp.Path / "in.txt") << StoneLeftSideTaps();
    ASSERT_EQ(Village({"--headless", "--scene", "BlockEditor", "--data-dir", data.string(), "--input",
                       (temp.Path / "in.txt").string()}),
              0);
    // Reads the file with the game's own loader, so the test also shows that what the editor wrote
    // can be loaded.
    auto blocks = Voxels::BlockListFile::LoadBlocks(data);
    ASSERT_EQ(blocks.size(), shipped) << "the game's own block list is edited";
    // Six entries, one per side. The other five still hold 3, so the tap changed the chosen side
    // and nothing else.
    EXPECT_EQ(blocks[2].Textures, (std::vector<int16_t>{3, 3, 3, 37, 3, 3})) << "Left is table position 3";
    // Started again, the editor edits the written list and writes it back at its quit.
    ASSERT_EQ(Village({"--headless", "--scene", "BlockEditor", "--data-dir", data.string(), "--frames", "40"}), 0);
    blocks = Voxels::BlockListFile::LoadBlocks(data);
    ASSERT_EQ(blocks.size(), shipped);
    EXPECT_EQ(blocks[2].Textures[3], 37);

    // An unfinished array, which cannot be parsed. The editor then goes on with the scene's
    // blocks, where the Left side is 3 again, and the earlier 37 is not carried over.
    std::ofstream(Voxels::BlockListFile::PathIn(data)) << "[1, 2";
    Platform::TestLogSink log;
    Platform::ScopedLogSink capture(log);
    ASSERT_EQ(Village({"--headless", "--scene", "BlockEditor", "--data-dir", data.string(), "--frames", "40"}), 0);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "the scene's own blocks are edited"));
    blocks = Voxels::BlockListFile::LoadBlocks(data);
    EXPECT_EQ(blocks.size(), shipped);
    EXPECT_EQ(blocks[2].Textures[3], 3) << "the scene's own Stone.Block";
    EXPECT_TRUE(fs::exists(Voxels::BlockListFile::PathIn(data).string() + ".broken"));
}

TEST(DeveloperScenesRunTest, TheGameHasItsGroundAfterTheBlockEditorRanWithAndWithoutAnEdit) {
    const std::string taps = StoneLeftSideTaps();
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "a block edited" : "no edit");
        TempFolder temp;
        const fs::path data = temp.Path / "data";
        // The run without an edit still loads the scene and quits, which separates the effect of
        // opening the editor from that of changing a block.
        std::ofstream(temp.Path / "in.txt") << (edit ? taps : std::string("40 quit\n"));
        ASSERT_EQ(Village({"--headless", "--scene", "BlockEditor", "--data-dir", data.string(), "--input",
                           (temp.Path / "in.txt").string()}),
                  0);
        EXPECT_EQ(fs::exists(Voxels::BlockListFile::PathIn(data)), edit) << "an unedited list is not written";
        std::string output;
        // Checks the folder as the editor left it, before the game is started on it.
        EXPECT_EQ(Village({"--check-data", "--data-dir", data.string()}, &output), 0) << output;

        const GameWorld game = StartTheGame(data);
        EXPECT_TRUE(game.Walkable) << "no walkable ground under the player";
        EXPECT_GT(game.Alive, 0u);
        EXPECT_GT(game.Meshed, 0u);
        // The Left side's tile differs from the Back side's only where the edit reached the game.
        EXPECT_EQ(game.Stone[3].x != game.Stone[0].x || game.Stone[3].y != game.Stone[0].y, edit);
    }
    // The game ran in this process, so the application data folder is set back to its default; the
    // temporary folders it was pointed at are already deleted.
    Platform::Files::DataFolders::Reset();
}

// Each list is tried on the game and on the Constructor scene. Both must end with code 2 and a
// single line that gives the reason and the path of the list, which shows that the list is checked
// before either one starts its work.
TEST(DeveloperScenesRunTest, ABlockListTheWorldCannotBuildStopsTheStartBeforeAnythingIsWritten) {
    struct Case {
        // What names the case in a failure, Text is written to the list file as it stands, and
        // Says is the part of the message that must appear.
        const char* What;
        const char* Text;
        const char* Says;
    };
    const Case cases[] = {
        {"a shape the game data lacks", R"({"Blocks": [{"Id": "Odd.Block", "Mesh": 2, "Prefab": "Nowhere"}]})",
         "block 'Odd.Block': Shape mesh 'Shapes/Nowhere.obj' is not in the game data"},
        {"a mesh kind the palette cannot build", R"({"Blocks": [{"Id": "Vine.Block", "Mesh": 3}]})",
         "block 'Vine.Block' cannot be built"},
        {"a shape path out of the shapes folder", R"({"Blocks": [{"Id": "Up.Block", "Mesh": 2, "Prefab": "../x"}]})",
         "block 'Up.Block' names no usable shape"},
        {"text that does not parse", "[1, 2", "Can't parse the block list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TempFolder temp;
        const fs::path data = temp.Path / "data";
        fs::create_directories(data);
        const fs::path list = Voxels::BlockListFile::PathIn(data);
        std::ofstream(list) << c.Text;
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"--headless", "--data-dir", data.string(), "--frames", "30"},
              std::vector<std::string>{"--headless", "--scene", "Constructor", "--data-dir", data.string()}}) {
            std::ostringstream out, err;
            EXPECT_EQ(Tolvar::Composition::RunProgram(args, out, err), 2) << out.str();
            const std::string said = err.str();
            EXPECT_NE(said.find(c.Says), std::string::npos) << said;
            EXPECT_NE(said.find(list.string()), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        }
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(data)) written.push_back(entry.path().filename().string());
        // Holds after both starts, so neither left a save, a level or a renamed list behind.
        EXPECT_EQ(written, std::vector<std::string>{"blocks_database.json"}) << "nothing else is written";
        std::ostringstream out, err;
        // The data check ends with the same code and reason, but prints the reason to the standard
        // stream, not the error stream.
        EXPECT_EQ(Tolvar::Composition::RunProgram({"--check-data", "--data-dir", data.string()}, out, err), 2);
        EXPECT_NE(out.str().find(c.Says), std::string::npos) << out.str();
    }
}

TEST(DeveloperScenesRunTest, AConstructorEditSavedWithKIsInTheGamesWorldAtTheNextStart) {
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    ASSERT_TRUE(BoxSession(temp.Path, data));
    Level shipped(ShippedLevel());
    Level saved(Platform::Files::ReadWholeFile(data / "Level.vox"));
    const auto edits = saved.Diff(shipped);
    // With no edits both maps below would be empty and equal, and the test would pass without
    // showing anything.
    ASSERT_FALSE(edits.empty());
    std::vector<int3> cells;
    for (const auto& [cell, name] : edits) cells.push_back({std::get<0>(cell), std::get<1>(cell), std::get<2>(cell)});
    const GameWorld game = StartTheGame(data, cells);
    // StartTheGame makes one entry for each cell it is given, so the maps have the same keys and
    // differ just where the game holds another block.
    EXPECT_EQ(game.Cells, edits) << "the game plays the level the constructor saved";
    Platform::Files::DataFolders::Reset();
}

// Every file under a folder with its bytes.
std::map<std::string, std::vector<uint8_t>> Snapshot(const fs::path& folder) {
    // The keys are paths as the iterator gives them, so two snapshots can be compared when they
    // are taken of the same folder under the same spelling.
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = Platform::Files::ReadWholeFile(entry.path());
    return files;
}

// Takes the bytes of the shipped folder before and after a run of each tool scene. The Reset
// matters: a tool that ignored `--data-dir` would write into the default folder, which is the one
// being compared.
TEST(DeveloperScenesRunTest, NoToolSceneWritesTheShippedData) {
    const fs::path shipped = VoxelsTest::ShippedData();
    const auto before = Snapshot(shipped);
    ASSERT_FALSE(before.empty());
    TempFolder temp;
    const fs::path data = temp.Path / "data";
    std::ofstream(temp.Path / "editor.txt") << StoneLeftSideTaps();
    std::ofstream(temp.Path / "constructor.txt") << BoxScript(true);
    // The application data folder left at its default: the checkout's data/.
    Platform::Files::DataFolders::Reset();
    ASSERT_EQ(Village({"--headless", "--scene", "BlockEditor", "--data-dir", data.string(), "--input",
                       (temp.Path / "editor.txt").string()}),
              0);
    ASSERT_EQ(Village({"--headless", "--scene", "Constructor", "--data-dir", data.string(), "--frames", "200",
                       "--input", (temp.Path / "constructor.txt").string()}),
              0);
    ASSERT_EQ(Village({"--headless", "--scene", "Generators", "--data-dir", data.string(), "--frames", "60"}), 0);
    // Shows that both tools did save something, so unchanged shipped data does not merely mean
    // that nothing was written.
    EXPECT_TRUE(fs::exists(data / "Level.vox"));
    EXPECT_TRUE(fs::exists(Voxels::BlockListFile::PathIn(data)));
    const auto after = Snapshot(shipped);
    // The count catches added files, and the loop below catches those removed or changed.
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [path, bytes] : before) EXPECT_TRUE(after.contains(path) && after.at(path) == bytes) << path;
}

TEST(DeveloperScenesRunTest, TheGeneratorSceneStreamsItsChunksIntoTheWorldDriver) {
    TempFolder temp;
    std::string output;
    ASSERT_EQ(
        Village({"--headless", "--scene", "Generators", "--data-dir", (temp.Path / "data").string(), "--frames", "120"},
                &output),
        0);
    EXPECT_NE(output.find("scene Generators loaded at frame"), std::string::npos) << output;
    EXPECT_NE(output.find("voxels: 25 chunks alive"), std::string::npos) << output;
}

// Compares the whole message, so a scene added to the program or renamed has to be changed here
// too. The code is 2, the same as for a block list that cannot be used.
TEST(DeveloperScenesRunTest, AnUnknownSceneNameIsAUsageError) {
    std::ostringstream out, err;
    TempFolder temp;
    EXPECT_EQ(Tolvar::Composition::RunProgram({"--headless", "--scene", "Nowhere", "--data-dir", temp.Path.string()},
                                              out, err),
              2);
    EXPECT_EQ(err.str(),
              "village: --scene: no scene \"Nowhere\" (the scenes are: Game, Constructor, BlockEditor, Generators)\n");
}
