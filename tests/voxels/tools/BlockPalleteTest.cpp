// The palette strip of the level constructor: slots chosen by digit keys and the wheel, the pipette,
// and icons drawn by the icon camera and cached per block name.
#include <fstream>

#include <gtest/gtest.h>

#include "../VoxelTestSupport.hpp"
#include "platform/core/Input.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SoftwareRenderer.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/services/Preferences.hpp"
#include "support/TempFolder.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/tools/BlockPalleteBehaviour.hpp"

using namespace VoxelsTest;
using Platform::InputState;
using Platform::KeyCode;

namespace {

// Names run from "Cube.0" to "Cube.(count - 1)" and the order is kept, so a palette index can be
// checked against a name: index 11 of 12 is "Cube.11". The strip's cache is expected to hold one
// entry for each of them.
std::vector<Block> CubeBlocks(int count) {
    std::vector<Block> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(MakeBlock("Cube." + std::to_string(i), EBlockMesh::Block, {3, 3, 3, 3, 3, 3}));
    return blocks;
}

// Builds a small scene around one strip: an icon camera, the slot objects and the strip that is
// handed both. Members are destroyed in reverse order, so Scenes, whose components were given the
// world, goes before World, and Folder goes last.
struct PaletteStrip : ::testing::Test {
    explicit PaletteStrip(int slots = 10, int blocks = 12) : World({16, 16, 16}, CubeBlocks(blocks)) {
        // Must come before the first frame: the strip works on the preferences in the persistent
        // folder, and this keeps them inside the temporary one.
        Platform::Files::DataFolders::SetPersistent(Folder.Path);
        InputState::Current().Reset();
        auto& icons = Scenes.CreateGameObject("Icons");
        icons.SetLayer(30);
        icons.GetTransform().SetPosition({0, -100, 0});
        auto& cameraObject = Scenes.CreateGameObject("IconCamera", &icons.GetTransform());
        cameraObject.GetTransform().SetLocalPosition({-1.5f, 2.2f, -1.5f});
        cameraObject.GetTransform().SetLocalEulerAngles({31.0f, 45.0f, 0.0f});
        auto& camera = cameraObject.AddComponent<Platform::Render::Camera>();
        camera.fieldOfView = 30.0f;
        camera.nearClipPlane = 0.1f;
        // Bit 30 matches layer 30, set on the icons object above. Changing one of the two numbers
        // without the other would leave the camera looking at a layer the preview is not on.
        camera.cullingMask = 1 << 30;
        camera.targetTexture = std::make_shared<Platform::Render::RenderTexture>(32, 32);
        camera.pixelSize = {32, 32};
        Icons = &icons.AddComponent<CreateTextureFromCameraBehaviour>();
        Icons->_camera = Platform::Weak<Platform::Render::Camera>::From(&camera);
        auto& strip = Scenes.CreateGameObject("Strip");
        for (int i = 0; i < slots; ++i) {
            auto& slot = Scenes.CreateGameObject("Slot", &strip.GetTransform()).AddComponent<BlockDrawerBehaviour>();
            Slots.push_back(&slot);
            Palette().push_back(Platform::Weak<BlockDrawerBehaviour>::From(&slot));
        }
        Strip = &strip.AddComponent<BlockPalleteBehaviour>();
        // The strip gets its own copy of the slot list, which is why the fixture's list can be
        // cleared two lines further down. Slot order is the order of creation, so Slots[i] and the
        // strip's slot i are the same object.
        Strip->_pallete = Palette();
        Strip->_render = Platform::Weak<CreateTextureFromCameraBehaviour>::From(Icons);
        Palette().clear();
    }
    // The input state and the data folders are global and would otherwise carry a held key, such
    // as the Shift of the pipette test, or a deleted folder into the next test.
    ~PaletteStrip() override {
        InputState::Current().Reset();
        Platform::Files::DataFolders::Reset();
    }

    std::vector<Platform::Weak<BlockDrawerBehaviour>>& Palette() { return _slots; }
    // Input set before a call is seen by this Update, and BeginFrame then closes the frame. In the
    // opposite order a scroll would be dropped before the strip could read it.
    void Frame() {
        Scenes.Update();
        InputState::Current().BeginFrame();
    }
    // The world set and the 30-frame pause over: the next frame reads input.
    void Ready() {
        Strip->SetWorld(World.World, [this](const BlockCache* block) { Assigned.push_back(block); });
        for (int i = 0; i < 30; ++i) Frame();
    }
    // Takes two frames, so one Update sees the key held and the next sees it let go. Callers can
    // check the strip's state directly afterwards.
    void Release(KeyCode key) {
        InputState::Current().SetKey(key, true);
        Frame();
        InputState::Current().SetKey(key, false);
        Frame();
    }
    void Wheel(float notches) {
        InputState::Current().AddScroll({0.0f, notches});
        Frame();
    }

    TempFolder Folder;
    TestWorld World;
    Platform::SceneManager Scenes;
    CreateTextureFromCameraBehaviour* Icons = nullptr;
    BlockPalleteBehaviour* Strip = nullptr;
    std::vector<BlockDrawerBehaviour*> Slots;
    std::vector<const BlockCache*> Assigned;

private:
    std::vector<Platform::Weak<BlockDrawerBehaviour>> _slots;
};

}  // namespace

TEST(PaletteWrapTest, DigitKeysAndTheWheelWrapIntoTheSlots) {
    struct Case {
        float t;
        int slots, expected;
    };
    // A digit key passes its number minus one. Key 0 gives -1, which wraps to 9 of 10 slots; key 7
    // on a strip of 5 gives 6, which wraps to 1. The wheel passes the neighbouring index, so 10 of
    // 10 returns to 0.
    const Case cases[] = {{0 - 1, 10, 9}, {3 - 1, 10, 2}, {7 - 1, 5, 1}, {0 - 1.0f, 5, 4}, {10, 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BlockPalleteBehaviour::Wrap(c.t, c.slots), c.expected) << c.t << " of " << c.slots;
}

TEST_F(PaletteStrip, TheFirstInputFrameGivesSlotZeroTheFirstBaseBlockAndReportsIt) {
    // Written before the first frame so the strip finds it. The second key shows that the strip
    // removes its own entry and leaves the other settings in place.
    std::ofstream(Folder.Path / "preferences.json") << R"({"Pallete.Editor": 3, "Kept": 1})";
    Ready();
    ASSERT_EQ(Strip->PalleteCache().size(), 12u);
    EXPECT_TRUE(Assigned.empty()) << "idle while paused";
    // The 31st frame after SetWorld: Ready() has used up the 30 paused ones, so this is the frame
    // in which slot 0 is filled and reported.
    Frame();
    ASSERT_EQ(Assigned.size(), 1u);
    EXPECT_EQ(Assigned[0]->Name, "Cube.0");
    EXPECT_TRUE(Slots[0]->IsSelected());
    EXPECT_EQ(Slots[0]->BlockName, "Cube.0");
    const auto preferences = Platform::Services::Preferences::OpenDefault();
    EXPECT_FALSE(preferences.HasKey("Pallete.Editor")) << "the strip's stored choice of older builds goes";
    EXPECT_TRUE(preferences.HasKey("Kept"));

    Frame();
    EXPECT_EQ(Assigned.size(), 1u) << "the current slot is not reported again";
}

TEST_F(PaletteStrip, DigitZeroChoosesTheLastSlotAndTheWheelUpFromTheFirstWrapsToTheLast) {
    Ready();
    Frame();
    Release(KeyCode::Alpha3);
    EXPECT_EQ(Strip->Current(), 2);
    EXPECT_EQ(Slots[2]->BlockName, "Cube.0") << "an empty slot gets the first base block";
    Release(KeyCode::Alpha0);
    EXPECT_EQ(Strip->Current(), 9);
    Release(KeyCode::Alpha1);
    // Up means one slot back: from 0 to -1, which wraps to 9. The notch down at the end goes from
    // 9 to 10, which wraps to 0.
    Wheel(1.0f);
    EXPECT_EQ(Strip->Current(), 9);
    Wheel(0.005f);
    EXPECT_EQ(Strip->Current(), 9) << "a scroll within the dead zone";
    Wheel(-1.0f);
    EXPECT_EQ(Strip->Current(), 0);
}

TEST_F(PaletteStrip, ThePipetteCyclesTheCurrentSlotsBlockAndShiftHidesTheDigits) {
    Ready();
    Frame();
    // Set directly and not through Release(), because Shift has to stay down during the wheel and
    // digit frames below.
    InputState::Current().SetKey(KeyCode::LeftShift, true);
    Wheel(1.0f);
    EXPECT_EQ(Slots[0]->PalleteIndex, 11) << "a notch up from base block 0 of 12";
    EXPECT_EQ(Assigned.back()->Name, "Cube.11");
    Wheel(-1.0f);
    EXPECT_EQ(Slots[0]->PalleteIndex, 0);
    Release(KeyCode::Alpha4);
    EXPECT_EQ(Strip->Current(), 0) << "digits are not read while Shift is held";
}

TEST_F(PaletteStrip, IconsAreDrawnByTheIconCameraAndCachedByBlockName) {
    Ready();
    Frame();
    ASSERT_EQ(Icons->Textures().size(), 1u);
    const auto& icon = *Icons->Textures().begin()->second;
    int drawn = 0;
    // Each comparison adds 0 or 1, so this counts the mostly opaque pixels. Of the 1024 in the
    // picture more than 128 must be covered, but not all of them.
    for (const Platform::Color& c : icon.GetPixels()) drawn += c.a > 0.5f;
    EXPECT_GT(drawn, 32 * 32 / 8) << "the cube fills part of the picture";
    EXPECT_LT(drawn, 32 * 32) << "on a transparent background";
    // Kept so that the later CreateFor call can be compared with it: the same picture must come
    // back, not an equal one drawn again.
    const auto first = Icons->Textures().begin()->second;
    Release(KeyCode::Alpha2);  // slot 1 also gets Cube.0: the same picture
    EXPECT_EQ(Icons->Textures().size(), 1u);
    EXPECT_EQ(Icons->CreateFor(*Strip->PalleteCache()[0]), first);
    EXPECT_EQ(Icons->PreviewRenderer()->GetGameObject().GetLayer(), 30) << "only the icon camera sees the preview";
}

TEST(IconMakerTest, APreviewBeforeInitializeFails) {
    Platform::SceneManager scenes;
    auto& icons = scenes.CreateGameObject("Icons").AddComponent<CreateTextureFromCameraBehaviour>();
    TestWorld world;
    EXPECT_THROW(icons.CreatePreview(world.World.Pallete().GetBlock("Stone.Block", 0)), VoxelError);
    icons.Initialize(world.World);
    // The cast picks the overload that takes a block id; the call above passes a block.
    icons.CreatePreview(static_cast<uint16_t>(4));  // a fence shows its variant 5
    const Chunk& chunk = *icons.PreviewChunk();
    // The voxel's Id is an entry of the preview chunk's own palette, so it has to be looked up
    // through that chunk and not through the world's palette.
    EXPECT_EQ(chunk.GetBlock(chunk.Blocks[0].Id)->Variant, 5);
    // 63 has all six low bits set, so no side of the lone preview block is hidden.
    EXPECT_EQ(chunk.Blocks[0].Visibility, 63);
}
