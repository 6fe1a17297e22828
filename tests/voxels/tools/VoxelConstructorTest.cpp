// The level constructor on a small world of its own: a stone floor at height 0 and a camera looking
// straight down, moved over the cell to aim at; the mouse and keys go through the platform's input
// state as the window or an input script feeds it.
#include <gtest/gtest.h>

#include "../VoxelTestSupport.hpp"
#include "platform/core/Input.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Gizmos.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/ui/Graphics.hpp"
#include "support/TempFolder.hpp"
#include "voxels/ChunkRenderer.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"
#include "voxels/VoxelWorldRenderer.hpp"
#include "voxels/tools/FlyCameraBehaviour.hpp"
#include "voxels/tools/VoxelConstructorBehaviour.hpp"

using namespace VoxelsTest;
using Platform::InputState;
using Platform::KeyCode;
using Platform::MouseButton;

namespace {

// Builds a world, a camera and a constructor wired together as a scene would hold them, then lets
// tests act through input alone: aim, press, run frames, and read the voxels, labels and undo
// counts. The helpers hide how many frames an input needs, which matters because the constructor
// acts on changes of state between frames.
struct ConstructorRig : ::testing::Test {
    void SetUp() override {
        // Comes before the world object exists, so that whatever it keeps on disk goes to this
        // test's folder.
        Platform::Files::DataFolders::SetPersistent(Folder.Path);
        InputState::Current().Reset();
        auto& worldObject = Scenes.CreateGameObject("World");
        Driver = &worldObject.AddComponent<VoxelWorldBehaviour>();
        Driver->Database = MakeDatabase();
        Driver->Blocks = SampleBlocks();
        // With no workers nothing is meshed in the background; a test that needs a mesh runs the
        // job itself.
        Driver->MeshingWorkers = 0;
        auto& cameraObject = Scenes.CreateGameObject("Camera");
        Camera = &cameraObject.AddComponent<Platform::Render::Camera>();
        Fly = &cameraObject.AddComponent<FlyCameraBehaviour>();
        // A pitch of 90 degrees turns the view straight down, so the camera's x and z name the
        // column aimed at.
        cameraObject.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        auto& labels = Scenes.CreateGameObject("Labels");
        auto& constructorObject = Scenes.CreateGameObject("Constructor");
        Constructor = &constructorObject.AddComponent<VoxelConstructorBehaviour>();
        Constructor->_worldBehaviour = Platform::Weak<VoxelWorldBehaviour>::From(Driver);
        Constructor->_camera = Platform::Weak<Platform::Render::Camera>::From(Camera);
        Constructor->_cameraControl = Platform::Weak<FlyCameraBehaviour>::From(Fly);
        for (auto* label : {&Position, &Speed, &UndoRedo, &Instrument})
            *label = &Scenes.CreateGameObject("Label", &labels.GetTransform()).AddComponent<Platform::Ui::Label>();
        Constructor->_positionLabel = Platform::Weak<Platform::Ui::Label>::From(Position);
        Constructor->_speedLabel = Platform::Weak<Platform::Ui::Label>::From(Speed);
        Constructor->_undoRedoState = Platform::Weak<Platform::Ui::Label>::From(UndoRedo);
        Constructor->_currentInstrumentState = Platform::Weak<Platform::Ui::Label>::From(Instrument);
        // The order matters from here on: World() dereferences the driver's world, which is not
        // there until this frame has run.
        Frame();  // the driver starts
        // The floor is written straight to the world and not through the constructor, so the tests
        // begin with no undo steps.
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z) World().ForceSetVoxel({x, 0, z}, 1, 0);
        Frame();  // the constructor finds its world
        Select("Stone.Block");
    }
    // Input state and data folders are shared by the whole process. The folder setting is undone
    // here, before the Folder member is destroyed.
    void TearDown() override {
        InputState::Current().Reset();
        Platform::Files::DataFolders::Reset();
    }

    VoxelWorld& World() { return *Driver->World(); }
    void Frame() {
        // Input set before the call is seen by this update, and BeginFrame then closes the input
        // frame, so a wheel notch does not count again in the next one.
        Scenes.Update();
        InputState::Current().BeginFrame();
    }
    // The camera 8 above the cell's column (cells are centred on whole numbers, as drawn), looking
    // down; the next frame aims at it.
    void AimAt(int x, int z) {
        // Moving the camera alone changes no hit. A test that moves the aim runs a frame before it
        // relies on the result.
        Camera->GetTransform().SetPosition({static_cast<float>(x), 8.0f, static_cast<float>(z)});
    }
    void Select(const char* block) { Constructor->OnPalleteAssign(&World().Pallete().GetBlock(block, 0)); }
    // Down for two frames, then up: the shortest press that is acted on.
    void Press(MouseButton button) {
        InputState::Current().SetMouseButton(button, true);
        Frame();
        Frame();
    }
    void Release(MouseButton button) {
        // This frame sees the button go up after a full press, and it is the one in which the edit
        // is carried out.
        InputState::Current().SetMouseButton(button, false);
        Frame();
    }
    void Click(MouseButton button = MouseButton::Left) {
        Press(button);
        Release(button);
    }
    // One notch and a still frame: a wheel state stays active while it goes on turning.
    void Wheel(float notches) {
        InputState::Current().AddScroll({0.0f, notches});
        Frame();
        Frame();
    }
    void Key(KeyCode key) {
        InputState::Current().SetKey(key, true);
        Frame();
        Frame();
        InputState::Current().SetKey(key, false);
        Frame();
    }
    // The result of the lookup is dropped on purpose: id starts at 0, so a cell that cannot be
    // read counts as empty.
    uint8_t BlockAt(int3 cell) {
        uint8_t id = 0, variant = 0;
        World().TryGetVoxelBlock(cell, id, variant);
        return id;
    }
    // An empty cell gives 0 here just as variant 0 does, so check BlockAt first where the
    // difference matters.
    uint8_t VariantAt(int3 cell) {
        uint8_t id = 0, variant = 0;
        World().TryGetVoxelBlock(cell, id, variant);
        return variant;
    }

    // Declared first and therefore destroyed last, after the scenes and the world in them. The raw
    // pointers below are borrowed from objects in Scenes.
    TempFolder Folder;
    Platform::SceneManager Scenes;
    VoxelWorldBehaviour* Driver = nullptr;
    Platform::Render::Camera* Camera = nullptr;
    FlyCameraBehaviour* Fly = nullptr;
    VoxelConstructorBehaviour* Constructor = nullptr;
    Platform::Ui::Label *Position = nullptr, *Speed = nullptr, *UndoRedo = nullptr, *Instrument = nullptr;
};

}  // namespace

TEST(ControlValuesTest, AnInputHeldForOneFrameIsNeverReleasedAndAPressAfterAReleaseGoesStraightToPressed) {
    struct Case {
        std::vector<bool> down;
        std::vector<EControlState> states;
    };
    using S = EControlState;
    // The state is carried from step to step. Up after JustPressed goes to Released without
    // passing JustReleased, which is why Press holds a button for two frames; down after
    // JustReleased goes to Pressed without a second JustPressed.
    const Case cases[] = {
        {{true, false}, {S::JustPressed, S::Released}},
        {{true, true, false, false}, {S::JustPressed, S::Pressed, S::JustReleased, S::Released}},
        {{true, true, false, true}, {S::JustPressed, S::Pressed, S::JustReleased, S::Pressed}},
        {{false, false}, {S::Released, S::Released}},
    };
    for (const Case& c : cases) {
        EControlState state = S::Released;
        for (size_t i = 0; i < c.down.size(); ++i) {
            ControlValues::UpdateState(state, c.down[i]);
            EXPECT_EQ(state, c.states[i]) << "step " << i;
        }
    }
}

TEST_F(ConstructorRig, APointEditIsOneCommandThatUndoesAndRedoes) {
    AimAt(3, 4);
    Frame();
    ASSERT_TRUE(Constructor->IsRaycastHit());
    Click();
    // The ray hits the top of floor cell (3, 0, 4), and the block goes into the cell in front of
    // that face, at height 1.
    EXPECT_EQ(BlockAt({3, 1, 4}), 1);
    EXPECT_EQ(Constructor->UndoCount(), 1u);
    EXPECT_EQ(UndoRedo->GetText(), "U:1/R:0");
    Key(KeyCode::Z);
    EXPECT_EQ(BlockAt({3, 1, 4}), 0);
    EXPECT_EQ(UndoRedo->GetText(), "U:0/R:1");
    Key(KeyCode::Y);
    EXPECT_EQ(BlockAt({3, 1, 4}), 1);
    // Removing aims at the placed voxel itself.
    Click(MouseButton::Right);
    // The camera has not moved, but the ray now meets the block at height 1 first, so that one
    // goes and the floor below it stays.
    EXPECT_EQ(BlockAt({3, 1, 4}), 0);
    EXPECT_EQ(BlockAt({3, 0, 4}), 1);
}

TEST_F(ConstructorRig, AOneFrameClickAddsNothing) {
    AimAt(5, 5);
    Frame();
    InputState::Current().SetMouseButton(MouseButton::Left, true);
    Frame();
    InputState::Current().SetMouseButton(MouseButton::Left, false);
    Frame();
    // One more frame, to show that the edit does not arrive late.
    Frame();
    EXPECT_EQ(BlockAt({5, 1, 5}), 0) << "no release follows a one-frame press";
    EXPECT_EQ(Constructor->Action(), EAction::Add) << "and the edit it began is still under way";
}

TEST_F(ConstructorRig, TheOtherButtonCancelsTheEditUnderWayAndItsReleaseDoesNothing) {
    AimAt(5, 5);
    Frame();
    Press(MouseButton::Left);
    // Left is still down during this whole click. The right button's own release must not remove
    // anything either, which the floor check below covers.
    Click(MouseButton::Right);  // cancels the add under way
    Release(MouseButton::Left);
    EXPECT_EQ(BlockAt({5, 1, 5}), 0);
    EXPECT_EQ(BlockAt({5, 0, 5}), 1);
    EXPECT_EQ(Constructor->UndoCount(), 0u);
}

TEST_F(ConstructorRig, AVolumeEditFillsTheBoxBetweenTheAimedFacesAsOneStep) {
    Key(KeyCode::T);
    EXPECT_EQ(Constructor->Instrument(), EInstrument::Volume);
    EXPECT_EQ(Instrument->GetText(), "Volume 0\u00b0");
    AimAt(2, 2);
    Frame();
    Press(MouseButton::Left);
    AimAt(4, 3);
    // The drag needs a frame with the new aim before the release, or the box would still end at
    // (2, 2).
    Frame();
    Release(MouseButton::Left);
    // Counted over 6 x 6 cells, more than the box, so overfilling shows too. From (2, 2) to (4,
    // 3), both ends included, is 3 x 2 = 6.
    int filled = 0;
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z) filled += BlockAt({x, 1, z}) != 0;
    EXPECT_EQ(filled, 6);
    for (const int3 cell : {int3{2, 1, 2}, int3{4, 1, 3}, int3{3, 1, 2}}) EXPECT_EQ(BlockAt(cell), 1);
    // Six voxels but one command, so a single undo has to clear them all.
    EXPECT_EQ(Constructor->UndoCount(), 1u);
    Key(KeyCode::Z);
    for (int x = 0; x < 6; ++x)
        for (int z = 0; z < 6; ++z) EXPECT_EQ(BlockAt({x, 1, z}), 0);
}

TEST_F(ConstructorRig, ThirtyOneEditsKeepThirtyUndoStepsAndANewEditEmptiesTheRedoStack) {
    AimAt(7, 7);
    Frame();
    // Add and remove in turn over one cell: 16 additions and 15 removals.
    for (int edit = 0; edit < 31; ++edit) Click(edit % 2 == 0 ? MouseButton::Left : MouseButton::Right);
    // Edits 0, 2, ... 30 add, so the last one leaves a block. The stack holds 30 steps, and the
    // 31st edit pushed out the oldest, the first addition.
    EXPECT_EQ(BlockAt({7, 1, 7}), 1);
    EXPECT_EQ(Constructor->UndoCount(), 30u);
    // One undo more than there are steps: the last finds the stack empty and must change nothing.
    // The 30 before it go back to the state after the first addition.
    for (int undo = 0; undo < 31; ++undo) Key(KeyCode::Z);
    EXPECT_EQ(Constructor->UndoCount(), 0u);
    EXPECT_EQ(Constructor->RedoCount(), 30u);
    EXPECT_EQ(BlockAt({7, 1, 7}), 1) << "the first addition can no longer be undone";
    AimAt(9, 9);
    Frame();
    // A new edit after undoing starts another branch, so the 30 steps waiting to be redone are
    // dropped.
    Click();
    EXPECT_EQ(Constructor->UndoCount(), 1u);
    EXPECT_EQ(Constructor->RedoCount(), 0u);
}

TEST_F(ConstructorRig, FencesJoinTheirNeighboursAndUndoingTheNeighbourJoinsThemBack) {
    Select("Fence.Block");
    AimAt(3, 3);
    Frame();
    Click();
    // Asserted before the variant, since an empty cell would also read as variant 0.
    ASSERT_EQ(BlockAt({3, 1, 3}), 4);
    EXPECT_EQ(VariantAt({3, 1, 3}), 0);
    Select("Stone.Block");
    AimAt(3, 4);
    Frame();
    Click();
    EXPECT_EQ(VariantAt({3, 1, 3}), 1) << "a neighbour at z + 1";
    AimAt(4, 3);
    Frame();
    Click();
    // The variant is a sum of one value per joined side: 1 for z + 1 and 2 for x + 1, so both give
    // 3.
    EXPECT_EQ(VariantAt({3, 1, 3}), 1 + 2) << "and at x + 1";
    Key(KeyCode::Z);
    EXPECT_EQ(VariantAt({3, 1, 3}), 1);
    // Three blocks placed and one undone leave 2. Had the changes of the fence's variant been
    // recorded, the count would be higher.
    EXPECT_EQ(Constructor->UndoCount(), 2u) << "the fence update is no command";
}

TEST_F(ConstructorRig, MeshBlocksTurnWithTheRotationKeyAndThePickTakesTheAimedBlock) {
    Select("Stairs.Block");
    // Tilted towards +z: on a top face the hit lies further along z than the camera, which gives 2.
    Camera->GetTransform().SetEulerAngles({80.0f, 0.0f, 0.0f});
    // The ray falls 7.5 to the floor's top at 0.5 and moves 7.5 / tan 80, about 1.32, along z. It
    // lands at z 2.32, which is in cell 2.
    Camera->GetTransform().SetPosition({6.0f, 8.0f, 1.0f});
    Frame();
    ASSERT_EQ(Constructor->RaycastHit().WorldCoordinate, (float3{6, 0, 2}));
    Click();
    EXPECT_EQ(BlockAt({6, 1, 2}), 3);
    EXPECT_EQ(VariantAt({6, 1, 2}), 2);
    Key(KeyCode::R);
    EXPECT_EQ(Instrument->GetText(), "Point 90\u00b0");
    Camera->GetTransform().SetPosition({8.0f, 8.0f, 1.0f});
    Frame();
    Click();
    // The same aim gives 2 again, and the quarter turn from the R key adds 1.
    EXPECT_EQ(VariantAt({8, 1, 2}), 3) << "(2 + 1) mod 4";

    Camera->GetTransform().SetPosition({6.0f, 8.0f, 1.0f});
    Frame();
    Select("Stone.Block");
    // Stone was selected just before, so an id of 3 can come from the pick alone.
    Click(MouseButton::Middle);
    EXPECT_EQ(Constructor->CurrentBlockId(), 3) << "the stairs under the aim";
}

TEST_F(ConstructorRig, PickingTheWorldsShellKeepsTheBlock) {
    // Column 1 has a chunk but no floor: the ray leaves through the bottom of the world.
    World().CreateChunkAt({1, 0, 0});
    AimAt(20, 4);
    Frame();
    ASSERT_TRUE(Constructor->IsRaycastHit());
    EXPECT_TRUE(Constructor->RaycastHit().CollideWithShell);
    Click(MouseButton::Middle);
    EXPECT_EQ(Constructor->CurrentBlockId(), 1);
    // A shell hit places on the world's floor.
    Click();
    // With no voxel hit there is no face to build on, so the block lands at height 0 itself and
    // not one above it.
    EXPECT_EQ(BlockAt({20, 0, 4}), 1);
}

TEST_F(ConstructorRig, TheHeightKeyWithTheWheelStepsTheAimedChunksUpOffsetAndCopiesTheLastHeight) {
    World().CreateChunkAt({1, 0, 0});
    // Gives the second chunk a voxel for the later aim at (17, 0) to hit.
    World().ForceSetVoxel({17, 0, 0}, 1, 0);
    AimAt(2, 2);
    Frame();
    Chunk* chunk = World().GetChunk({0, 0, 0});
    InputState::Current().SetKey(KeyCode::H, true);
    Frame();
    Wheel(1.0f);
    EXPECT_EQ(chunk->UpOffset, 1);
    // Set directly to reach the end of the range without 14 more notches. The offset stays within
    // 0 to 15 and wraps both ways, as the two checks below show.
    chunk->UpOffset = 15;
    Wheel(1.0f);
    EXPECT_EQ(chunk->UpOffset, 0) << "15 wraps to 0";
    Wheel(-1.0f);
    EXPECT_EQ(chunk->UpOffset, 15);
    InputState::Current().SetKey(KeyCode::H, false);
    // The label is read after a frame with the key up, once the height change is over.
    Frame();
    EXPECT_EQ(Position->GetText(), "2:2 H:15");

    AimAt(17, 0);
    Frame();
    Key(KeyCode::H);
    // The second chunk was never stepped, so 15 can only be the height last set on the first one.
    EXPECT_EQ(World().GetChunk({1, 0, 0})->UpOffset, 15) << "a press without the wheel copies the last height";
}

TEST_F(ConstructorRig, TheSpeedKeyWithTheWheelChangesTheCameraSpeedNeverBelowOne) {
    InputState::Current().SetKey(KeyCode::C, true);
    Frame();
    Wheel(1.0f);
    EXPECT_FLOAT_EQ(Fly->_additionalMultiplier, 1.5f);
    // The first notch brings 1.5 back to 1, and the other two have to leave it there.
    for (int i = 0; i < 3; ++i) Wheel(-1.0f);
    EXPECT_FLOAT_EQ(Fly->_additionalMultiplier, 1.0f);
    EXPECT_EQ(Speed->GetText(), "SPEED:1.0");
}

TEST_F(ConstructorRig, TheSceneViewDrawsTheAimThePlacementAndTheDragBox) {
    Platform::Render::GizmoRecorder recorder;
    AimAt(2, 2);
    Frame();
    Platform::Render::RunGizmoPass(Scenes, recorder);
    // For a wire cube, a is the centre and b the full size. Both are compared with a small
    // tolerance because they come out of float arithmetic.
    auto hasWireCube = [&](Platform::Vector3 centre, Platform::Vector3 size) {
        for (const auto& p : recorder.primitives)
            if (p.shape == Platform::Render::GizmoShape::WireCube && Platform::Vector3::Distance(p.a, centre) < 1e-4f &&
                Platform::Vector3::Distance(p.b, size) < 1e-4f)
                return true;
        return false;
    };
    // Cells are centred on whole numbers, where the meshes draw them.
    EXPECT_TRUE(hasWireCube({2, 0, 2}, {0.95f, 0.95f, 0.95f})) << "the aimed cell";
    EXPECT_TRUE(hasWireCube({2, 1, 2}, {0.95f, 0.95f, 0.95f})) << "the placement preview";

    Key(KeyCode::T);
    Press(MouseButton::Left);
    AimAt(4, 3);
    Frame();
    Platform::Render::RunGizmoPass(Scenes, recorder);
    // Centres run from 2 to 4 in x and 2 to 3 in z. With half a cell added on either side the box
    // is 3 x 2, centred at (3, 2.5).
    EXPECT_TRUE(hasWireCube({3, 1, 2.5f}, {3.0f, 1.0f, 2.0f})) << "the volume box encloses both corner cells";
    Release(MouseButton::Left);
}

TEST_F(ConstructorRig, AtNegativeCoordinatesTheBlockIsDrawnUnderTheAimAndABoxFillsExactlyItsPreview) {
    // This chunk covers -16 to -1 on both axes. Below zero, truncating and rounding down give
    // different cells, an error that the tests at positive coordinates cannot show.
    World().CreateChunkAt({-1, 0, -1});
    for (int x = -16; x < 0; ++x)
        for (int z = -16; z < 0; ++z) World().ForceSetVoxel({x, 0, z}, 1, 0);
    // A point edit straight under the camera, then its chunk meshed: the new cube's top is drawn
    // around the aim's column.
    AimAt(-5, -7);
    Frame();
    Click();
    EXPECT_EQ(BlockAt({-5, 1, -7}), 1);
    // There are no meshing workers, so frames and mesh jobs are run in turn on this thread until
    // the edited chunk has been drawn.
    for (int i = 0; i < 6; ++i) {
        Frame();
        Driver->Mesher()->RenderChunkJobNoThread();
    }
    const ChunkRenderer* drawn = Driver->Renderer()->RendererAt({-1, 0, -1});
    ASSERT_NE(drawn, nullptr);
    const auto& vertices = drawn->SolidMesh().vertices;
    const Platform::Vector3 chunk = drawn->GetTransform().GetPosition();
    bool top = false;
    // The mesh keeps four vertices to a face, so the mean of each group is the face's centre.
    // Adding the renderer's position turns it from chunk space into world space.
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        const Platform::Vector3 centre =
            (vertices[i] + vertices[i + 1] + vertices[i + 2] + vertices[i + 3]) * 0.25f + chunk;
        // The cell at height 1 is centred on 1, so its top face lies at 1.5. A mesh drawn half a
        // cell off would miss the tolerance.
        top = top || Platform::Vector3::Distance(centre, {-5.0f, 1.5f, -7.0f}) < 1e-4f;
    }
    EXPECT_TRUE(top) << "the placed cube's top face, centred under the aim";

    // A box dragged from the cell in front of -3 to the one in front of -1 fills -3..-1, as previewed.
    Platform::Render::GizmoRecorder recorder;
    Key(KeyCode::T);
    AimAt(-3, -3);
    Frame();
    Press(MouseButton::Left);
    AimAt(-1, -2);
    Frame();
    Platform::Render::RunGizmoPass(Scenes, recorder);
    bool preview = false;
    for (const auto& p : recorder.primitives)
        preview = preview || (p.shape == Platform::Render::GizmoShape::WireCube &&
                              Platform::Vector3::Distance(p.a, {-2.0f, 1.0f, -2.5f}) < 1e-4f &&
                              Platform::Vector3::Distance(p.b, {3.0f, 1.0f, 2.0f}) < 1e-4f);
    EXPECT_TRUE(preview) << "the box spans x -3.5..-0.5 and z -3.5..-1.5";
    Release(MouseButton::Left);
    // The window reaches one cell past the box on every side, and x = 0 is already in the next
    // chunk. It leaves out the block placed earlier at (-5, -7).
    for (int x = -4; x <= 0; ++x)
        for (int z = -4; z <= -1; ++z)
            EXPECT_EQ(BlockAt({x, 1, z}), x >= -3 && x <= -1 && z >= -3 && z <= -2 ? 1 : 0) << x << ", " << z;
}

TEST_F(ConstructorRig, TheAimFollowsARaisedChunk) {
    // Raised by 3, the floor's cells are drawn at height 3: the aim meets them there and edits the
    // cell above the voxel it holds, with the aim's cube drawn around the raised cell.
    Chunk* chunk = nullptr;
    ASSERT_TRUE(World().TryGetChunk({0, 0, 0}, chunk));
    // The offset moves where the chunk is drawn and hit, not where its voxels are stored, so
    // heights in the checks below come in two kinds.
    chunk->UpOffset = 3;
    AimAt(5, 6);
    Frame();
    ASSERT_FALSE(Constructor->RaycastHit().CollideWithShell);
    // The stored height is still 0. The point hit is 0 + 3 + 0.5 = 3.5, in drawn space.
    EXPECT_EQ(Constructor->RaycastHit().WorldCoordinate, (float3{5, 0, 6}));
    EXPECT_FLOAT_EQ(Constructor->RaycastHit().Point.y, 3.5f) << "the raised floor's top face";
    Platform::Render::GizmoRecorder recorder;
    Platform::Render::RunGizmoPass(Scenes, recorder);
    bool aimed = false;
    for (const auto& p : recorder.primitives)
        aimed = aimed || (p.shape == Platform::Render::GizmoShape::WireCube &&
                          Platform::Vector3::Distance(p.a, {5.0f, 3.0f, 6.0f}) < 1e-4f);
    EXPECT_TRUE(aimed) << "the aimed cell's cube where the cell is drawn";
    Click();
    // Stored at height 1, directly above the floor voxel, and not at the drawn height of 4.
    EXPECT_EQ(BlockAt({5, 1, 6}), 1);
}
