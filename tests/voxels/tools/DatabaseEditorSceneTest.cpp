// The block database editor as its scene ships: picking a side texture from the atlas, the list file
// written at quit and read at the next start, a broken file reported.
#include <fstream>

#include <gtest/gtest.h>

#include "ToolSceneSupport.hpp"
#include "platform/core/Log.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/TempFolder.hpp"
#include "voxels/BlockListFile.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/tools/DatabaseEditor.hpp"

using namespace VoxelsTest;
using Voxels::DatabaseEditor::DatabaseEditorBehaviour;

namespace {

// Points the persistent folder at a fresh temporary one before a test body builds its scene,
// because the editor looks for its list there when it starts. Without a list there, the scene's
// own 21 blocks are edited.
struct EditorScene : ::testing::Test {
    void SetUp() override { Platform::Files::DataFolders::SetPersistent(Folder.Path); }
    void TearDown() override { Platform::Files::DataFolders::Reset(); }

    // Takes the scene as a parameter because one test runs two scenes after each other, each with
    // its own editor.
    static DatabaseEditorBehaviour& Editor(ToolScene& scene) {
        return scene.Get<DatabaseEditorBehaviour>("Root/Editor");
    }

    // Clicks the list row showing `id`.
    static void ClickRow(ToolScene& scene, const std::string& id) {
        // The return ends the search at the first match, so with duplicate ids the upper row is
        // tapped, and the rows are no longer walked once the tap has changed the editor.
        for (const auto& row : Editor(scene).BlockList().Items())
            if (row.Get() && row.Get()->Label() == id)
                return scene.TapAt(ToolScene::CentreOf(row.Get()->GetGameObject()));
        // FAIL() leaves only this helper. The test body goes on with the old selection, so later
        // failures may just follow from this one.
        FAIL() << "no row " << id;
    }

    // A tap on the atlas picker over tile `tile` (16 x 16 tiles, rows from the bottom).
    static void PickTile(ToolScene& scene, int tile) {
        auto& picker = scene.Find("Root/Canvas/Panel/Data/TextureEditor/TexturePicker");
        // Corner 0 is the lower left and corner 2 the upper right. The cell size comes from the
        // width alone and serves both axes, so the picker is taken to be square.
        const auto corners = picker.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
        const float cell = (corners[2].x - corners[0].x) / 16.0f;
        // Aims at the middle of the tile, away from the borders. Tile 37 is column 5, row 2, so
        // the tap lands 5.5 cells right and 2.5 cells up from the lower left corner.
        scene.TapAt({corners[0].x + (static_cast<float>(tile % 16) + 0.5f) * cell,
                     corners[0].y + (static_cast<float>(tile / 16) + 0.5f) * cell});
    }

    TempFolder Folder;
};

}  // namespace

TEST_F(EditorScene, TheFirstRowIsShownWithItsFieldsAndPreviewFromTheStart) {
    ToolScene scene("BlockEditor");
    scene.Frames(2);
    auto& editor = Editor(scene);
    ASSERT_EQ(editor.Presenter().Selected.Value(), 0);
    const std::string first = editor.Presenter().List.Value().front().Id;
    EXPECT_EQ(scene.Get<Platform::Ui::InputField>("Root/Canvas/Panel/Main/Id").GetText(), first);
    uint8_t id = 0, variant = 0;
    // The selected block stands at the origin of the preview world; other cells belong to the
    // chosen arrangement.
    EXPECT_TRUE(editor.World()->TryGetVoxelBlock({0, 0, 0}, id, variant)) << "the preview shows the block";
}

TEST_F(EditorScene, PickingATileTexturesTheChosenSidesAndClosesThePicker) {
    ToolScene scene("BlockEditor");
    scene.Frames(2);
    auto& editor = Editor(scene);
    ASSERT_EQ(editor.Presenter().List.Value().size(), 21u) << "the scene's blocks";
    ClickRow(scene, "Stone.Block");
    EXPECT_EQ(editor.Presenter().Id.Value(), "Stone.Block");
    EXPECT_EQ(scene.Get<Platform::Ui::InputField>("Root/Canvas/Panel/Main/Id").GetText(), "Stone.Block");
    auto& picker = scene.Find("Root/Canvas/Panel/Data/TextureEditor/TexturePicker");
    // The picker stays hidden until at least one side is chosen, so the order of taps below
    // matters: open the texture editor, choose sides, then pick a tile.
    EXPECT_FALSE(picker.IsActiveInHierarchy());

    scene.Tap("Root/Canvas/Panel/Data/Texture");
    EXPECT_TRUE(scene.Find("Root/Canvas/Panel/Data/TextureEditor").IsActiveInHierarchy());
    scene.Tap("Root/Canvas/Panel/Data/TextureEditor/TextureSide/Up");
    scene.Tap("Root/Canvas/Panel/Data/TextureEditor/TextureSide/Dn");
    // Each side button flips one bit, so two taps add up to 48 and a single pick then textures
    // both sides.
    EXPECT_EQ(editor.Presenter().TextureSide.Value(), 16 | 32);
    ASSERT_TRUE(picker.IsActiveInHierarchy());
    PickTile(scene, 37);

    // Looked up after the pick, so it reads the list as the pick left it. Position 2 in the list
    // corresponds to block id 3 in the preview world, checked at the end.
    const Voxels::Block& stone = editor.Presenter().List.Value()[2];
    EXPECT_EQ(stone.Textures, (std::vector<int16_t>{3, 37, 3, 3, 3, 37})) << "Down and Up, table positions 1 and 5";
    // The pick clears the chosen sides, and with no side left the picker closes. Another pick
    // needs a new choice of sides.
    EXPECT_EQ(editor.Presenter().TextureSide.Value(), 0);
    EXPECT_FALSE(picker.IsActiveInHierarchy());
    EXPECT_EQ(scene.Get<Platform::Ui::InputField>("Root/Canvas/Panel/Data/TextureEditor/TextureIndex/Input").GetText(),
              "37");

    // The preview world shows the edited block at the origin once the refresh ran.
    scene.Frames(2);
    uint8_t id = 0, variant = 0;
    ASSERT_TRUE(editor.World()->TryGetVoxelBlock({0, 0, 0}, id, variant));
    EXPECT_EQ(id, 3) << "Stone.Block is the third name";
}

TEST_F(EditorScene, QuitWritesTheListAndTheNextStartEditsTheWrittenList) {
    {
        // The inner scope destroys this scene before the next one starts, so the second editor can
        // know the changes only from the written list.
        ToolScene scene("BlockEditor");
        scene.Frames(2);
        ClickRow(scene, "Sand.Block");
        scene.Tap("Root/Canvas/Panel/Data/Texture");
        scene.Tap("Root/Canvas/Panel/Data/TextureEditor/TextureSide/Fw");
        // Tile 18 is column 2, row 1 of the atlas.
        PickTile(scene, 18);
        scene.Tap("Root/Canvas/Panel/ListPanel/Controls/Add");
        EXPECT_EQ(Editor(scene).Presenter().Id.Value(), "Noname");
        // Called by hand because nothing quits the application here. It must run while the scene
        // still exists, since the editor writes its current list.
        Editor(scene).OnApplicationQuit();
    }
    const auto saved = Voxels::BlockListFile::LoadBlocks(Folder.Path);
    // The scene's 21 blocks and the added one, which is appended and so is found at index 21.
    ASSERT_EQ(saved.size(), 22u);
    EXPECT_EQ(saved[3].Id, "Sand.Block");
    EXPECT_EQ(saved[3].Textures, (std::vector<int16_t>{4, 4, 18, 4, 4, 4})) << "Forward is table position 2";
    EXPECT_EQ(saved[21].Id, "Noname");

    ToolScene again("BlockEditor");
    again.Frames(1);
    const auto& list = Editor(again).Presenter().List.Value();
    ASSERT_EQ(list.size(), 22u);
    EXPECT_EQ(list[3].Textures[2], 18);
}

TEST_F(EditorScene, ABrokenListFileIsReportedKeptAsideAndTheScenesBlocksAreEdited) {
    const auto file = Voxels::BlockListFile::PathIn(Folder.Path);
    // The temporary stream closes at the end of this statement, so the cut-off text is on disk
    // before the scene reads it.
    std::ofstream(file) << "{ \"Blocks\": [ {\"Id\": ";
    Platform::TestLogSink log;
    // Installed before the scene is built, because the error is logged during the editor's start.
    Platform::ScopedLogSink capture(log);
    ToolScene scene("BlockEditor");
    scene.Frames(1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "the scene's own blocks are edited"));
    EXPECT_EQ(Editor(scene).Presenter().List.Value().size(), 21u);
    // Quitting writes a readable list under the normal name, while the unreadable text remains
    // under the name with ".broken" added.
    Editor(scene).OnApplicationQuit();
    EXPECT_EQ(Voxels::BlockListFile::LoadBlocks(Folder.Path).size(), 21u);
    std::ifstream broken(file.string() + ".broken");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(broken)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "{ \"Blocks\": [ {\"Id\": ");
}

TEST_F(EditorScene, RemovingTheFirstBlockSelectsNoneAndEmptiesOnlyThePreviewOrigin) {
    ToolScene scene("BlockEditor");
    scene.Frames(2);
    auto& editor = Editor(scene);
    ClickRow(scene, "Grass.Block");
    scene.Tap("Root/Canvas/Scenes/Scene2");
    scene.Frames(2);
    uint8_t id = 0, variant = 0;
    // Makes sure the arrangement has a block here before the removal; otherwise the check that it
    // stays would say nothing.
    ASSERT_TRUE(editor.World()->TryGetVoxelBlock({-1, 1, 0}, id, variant));
    scene.Tap("Root/Canvas/Panel/ListPanel/Controls/Remove");
    // The selection moves one row up, from 0 to -1, which stands for no row.
    EXPECT_EQ(editor.Presenter().Selected.Value(), -1);
    EXPECT_EQ(editor.Presenter().List.Value().size(), 20u);
    EXPECT_EQ(editor.Presenter().Id.Value(), "Grass.Block") << "the fields keep their last values";
    scene.Frames(1);
    EXPECT_FALSE(editor.World()->TryGetVoxelBlock({0, 0, 0}, id, variant));
    EXPECT_TRUE(editor.World()->TryGetVoxelBlock({-1, 1, 0}, id, variant)) << "the rest of the arrangement stays";
    EXPECT_TRUE(editor.World()->TryGetVoxelBlock({0, 0, -1}, id, variant));
}
