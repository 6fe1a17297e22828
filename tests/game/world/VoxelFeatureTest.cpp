/*
 * Drives the voxel feature frame by frame under a camera that looks straight down, with a chunk
 * source that records which cells it is asked for. The view decides which 16-unit cells are
 * generated; cells that fall far enough behind are first marked dead and released only on certain
 * frames. Buildings pass through static lists of the feature, waiting as new until a frame takes
 * them in. The tests move the camera, run frames and then read the source's record, the feature's
 * sets and the voxel world itself.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "app/camera/CameraConversion.hpp"
#include "game/world/VoxelFeature.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/ecs/CommandBuffer.hpp"
#include "platform/ecs/World.hpp"
#include "platform/files/DataFolders.hpp"
#include "platform/files/FileIo.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "support/TempFolder.hpp"
#include "voxels/VoxFile.hpp"
#include "voxels/VoxelBuilding.hpp"
#include "voxels/VoxelSaveController.hpp"
#include "voxels/VoxelWorld.hpp"
#include "voxels/VoxelWorldBehaviour.hpp"

namespace Ecs::Game {
namespace {

using Voxels::int3;

// Fills each generated cell's chunk with one layer of grass and records the order of the cells.
class RecordingSource : public Platform::Behaviour, public Voxels::IChunkGeneratorBehaviour {
public:
    std::string TypeName() const override { return "RecordingSource"; }
    // The chunk is created before its voxel is set. Only the voxel at the cell's corner is
    // written, at height 0: cell (2, 0, -1) gets its block at (32, 0, -16).
    void Generate(Voxels::VoxelWorld& world, Voxels::VoxelRenderingQueue&, int3 cell) override {
        Generated.push_back(cell);
        world.CreateChunkAt(cell);
        world.SetVoxel(int3{cell.x * 16, 0, cell.z * 16}, "Grassy.Block", 0);
    }
    // Only the address is kept, so a test can tell that the source was handed the feature's own
    // set and not a copy.
    void DrawGrid(const Voxels::ChunkCoordinates* alive, const Voxels::ChunkCoordinates*) override { Alive = alive; }
    std::vector<int3> Generated;
    const Voxels::ChunkCoordinates* Alive = nullptr;
};

// The Id has to match the name RecordingSource passes to SetVoxel.
Voxels::Block Grass() {
    Voxels::Block block;
    block.Id = "Grassy.Block";
    block.Mesh = Voxels::EBlockMesh::Block;
    block.Textures = {1, 1, 1, 1, 1, 1};
    return block;
}

// An orthographic camera straight down over (x, z): its ground box spans 30 units in x and 25 in z.
struct VoxelFeatureTest : ::testing::Test {
    void SetUp() override {
        // Persistent files go to a temporary folder for the length of the test; TearDown undoes
        // this, since the setting is shared by the whole process.
        Platform::Files::DataFolders::SetPersistent(Folder.Path);
        Platform::GameObject& voxels = Scenes.CreateGameObject("Voxels");
        auto& world = voxels.AddComponent<Voxels::VoxelWorldBehaviour>();
        world.Blocks = {Grass()};
        world.MeshingWorkers = 0;
        Source = &voxels.AddComponent<RecordingSource>();
        Platform::GameObject& eye = Scenes.CreateGameObject("Camera");
        Camera = &eye.AddComponent<Platform::Render::Camera>();
        Camera->orthographic = true;
        // The orthographic size is half the height, so the view is 25 units high. The pixel ratio
        // of 1200 to 1000 makes it 1.2 times as wide, 30 units.
        Camera->orthographicSize = 12.5f;
        Camera->pixelSize = {1200, 1000};
        eye.GetTransform().SetEulerAngles({90, 0, 0});
        LookAt(25, 7.5f);
        Scenes.Update();
        Feature = std::make_unique<VoxelFeature>(std::make_shared<Tolvar::Cameras::CameraGeometry>(Camera));
    }
    // The feature goes first, while the world it was executed on still exists.
    void TearDown() override {
        Feature.reset();
        Ecs::World::Destroy(Game);
        Platform::Files::DataFolders::Reset();
    }
    void LookAt(float x, float z) { Camera->GetTransform().SetPosition({x, 50, z}); }
    // One loop frame, then the feature's step in it.
    void Frame() {
        Loop.RunFrame();
        Feature->Execute(Game);
    }
    Voxels::VoxelWorld& VoxelWorld() { return *Voxels::VoxelWorldBehaviour::Instance()->World(); }
    // Only the answer matters here; the chunk pointer is dropped.
    bool HasChunk(int3 cell) {
        Voxels::Chunk* chunk = nullptr;
        return VoxelWorld().TryGetChunk(cell, chunk);
    }

    TempFolder Folder;
    Platform::PlayerLoop Loop;
    Platform::SceneManager Scenes;
    Ecs::World& Game = Ecs::World::Create();
    RecordingSource* Source = nullptr;
    Platform::Render::Camera* Camera = nullptr;
    std::unique_ptr<VoxelFeature> Feature;
};

// Cells come with x in the outer loop and z in the inner one, and all have y 0. The second frame
// sees the same view and asks for nothing, so the count stays at 3 × 3 = 9.
TEST_F(VoxelFeatureTest, TheFirstFrameGeneratesTheCellsUnderTheViewOnce) {
    Frame();  // ground box x 10..40, z -5..20: cells x 0..2, z -1..1
    const std::vector<int3> expected = {{0, 0, -1}, {0, 0, 0},  {0, 0, 1}, {1, 0, -1}, {1, 0, 0},
                                        {1, 0, 1},  {2, 0, -1}, {2, 0, 0}, {2, 0, 1}};
    EXPECT_EQ(Source->Generated, expected);
    EXPECT_EQ(Source->Alive, &Feature->AliveChunks());
    Frame();
    EXPECT_EQ(Source->Generated.size(), 9u);
}

TEST_F(VoxelFeatureTest, ChunksTwoCellsOutAreReleasedAtTheTwentiethFrameAndOneCellOutStayAlive) {
    Frame();
    LookAt(25 + 32, 7.5f);  // cells x 2..4 now: x 0 is two cells out, x 1 one cell out
    Frame();
    // Being dead and being released are separate steps. The chunk is listed as dead yet still
    // stands in the voxel world until the frame count is a multiple of ReleaseEveryFrames.
    EXPECT_TRUE(Feature->DeadChunks().contains(int3{0, 0, 0}));
    EXPECT_FALSE(Feature->DeadChunks().contains(int3{1, 0, 0}));
    EXPECT_TRUE(HasChunk({0, 0, 0}));
    while (Loop.Time().FrameCount % VoxelFeature::ReleaseEveryFrames != 0) Frame();
    EXPECT_FALSE(HasChunk({0, 0, 0}));
    EXPECT_FALSE(Feature->AliveChunks().contains(int3{0, 0, 0}));
    EXPECT_TRUE(HasChunk({1, 0, 0}));
    EXPECT_TRUE(Feature->DeadChunks().empty());
}

// Moving the view back in time must take a cell out of the dead set, or the next release would
// remove a chunk that is in view again.
TEST_F(VoxelFeatureTest, ADeadChunkGeneratedAgainBeforeTheReleaseIsKept) {
    Frame();
    LookAt(25 + 32, 7.5f);
    Frame();
    ASSERT_TRUE(Feature->DeadChunks().contains(int3{0, 0, 0}));
    // A removed building's cells count as not alive: the next frame generates them again.
    VoxelFeature::ForceRedraw().insert(int3{0, 0, 0});
    LookAt(25, 7.5f);
    Frame();
    EXPECT_FALSE(Feature->DeadChunks().contains(int3{0, 0, 0}));
    // The cell was already generated in the first frame, so finding it last in the record shows it
    // was asked for a second time.
    EXPECT_EQ(Source->Generated.back(), (int3{0, 0, 0}));
    while (Loop.Time().FrameCount % VoxelFeature::ReleaseEveryFrames != 0) Frame();
    EXPECT_TRUE(HasChunk({0, 0, 0}));
}

TEST_F(VoxelFeatureTest, BlockNamesByPosition) {
    Frame();
    // The starting text shows that a lookup writes the name in both cases: the block's Id when it
    // succeeds, an empty string when it fails.
    std::string name = "stale";
    EXPECT_TRUE(VoxelFeature::TryGetBlockNameAt({-0.4f, 0.2f, 0.3f}, name));  // truncates toward zero: cell 0
    EXPECT_EQ(name, "Grassy.Block");
    EXPECT_FALSE(VoxelFeature::TryGetBlockNameAt({500, 0, 500}, name));  // no chunk there
    EXPECT_EQ(name, "");
    Voxels::Chunk* chunk = nullptr;
    ASSERT_TRUE(VoxelWorld().TryGetChunk({0, 0, 0}, chunk));
    EXPECT_FALSE(VoxelFeature::TryGetBlockNameAt({0, 3, 0}, name));  // the empty cell above the grass
    EXPECT_EQ(name, "");
    // With an offset of 3, a question about height 3 is answered by the block at 3 - 3 = 0, the
    // grass. The same question failed just before.
    chunk->UpOffset = 3;  // a raised chunk answers for the block its offset lower
    EXPECT_TRUE(VoxelFeature::TryGetBlockNameAt({0, 3, 0}, name));
    EXPECT_EQ(name, "Grassy.Block");
}

// Neither building has a model or a position of its own, so their boxes are equal and the second
// is refused. The frame then moves the first from the new buildings to the standing ones.
TEST_F(VoxelFeatureTest, TwoBuildingsWithOneBoxCannotBothWait) {
    Platform::GameObject& a = Scenes.CreateGameObject("A");
    Platform::GameObject& b = Scenes.CreateGameObject("B");
    auto& first = a.AddComponent<Voxels::VoxelBuildingBehaviour>();
    auto& second = b.AddComponent<Voxels::VoxelBuildingBehaviour>();
    VoxelFeature::AddBuilding(first);
    EXPECT_THROW(VoxelFeature::AddBuilding(second), std::invalid_argument);
    Frame();
    EXPECT_EQ(VoxelFeature::Buildings().size(), 1u);
    EXPECT_TRUE(VoxelFeature::NewBuildings().empty());
    // The list is static and would otherwise keep a building whose scene object is about to go.
    VoxelFeature::RemoveBuilding(first);
    EXPECT_TRUE(VoxelFeature::Buildings().empty());
}

// The first frame is needed so that there is grass to save as the model. The file is then read
// back as raw bytes, the form in which a building carries its model.
TEST_F(VoxelFeatureTest, ABuildingPartStampsAtSpawnAndItsCellsAreGeneratedAgainAfterDespawn) {
    Frame();
    // A one-block model: the grass cell at the origin of chunk (0, 0, 0).
    Voxels::VoxelSaveController::Save(VoxelWorld(), Folder.Path / "house.vox", 0x3F);
    auto model = std::make_shared<Voxels::VoxFile>();
    model->Data = Platform::Files::ReadWholeFile(Folder.Path / "house.vox");
    Platform::GameObject& house = Scenes.CreateGameObject("House");
    // The fraction is dropped when the model is stamped: its single block lands at (20, 1, 20),
    // which lies in cell (1, 0, 1) because 20 / 16 is 1.25.
    house.GetTransform().SetPosition({20.4f, 1, 20});
    auto& building = house.AddComponent<Voxels::VoxelBuildingBehaviour>();
    building.File = model;
    auto& arch = house.AddComponent<ArchBehaviour>();
    VoxBuildingSub part;
    part._building = Platform::Weak<Voxels::VoxelBuildingBehaviour>::From(&building);
    CommandBuffer buffer;
    // The block is there as soon as Spawn returns, before any frame runs and without the command
    // buffer being played.
    part.Spawn(buffer, Entity::Null, arch);
    std::string name;
    EXPECT_TRUE(VoxelFeature::TryGetBlockNameAt({20, 1, 20}, name));
    EXPECT_EQ(name, "Grassy.Block");
    Frame();
    ASSERT_EQ(VoxelFeature::Buildings().size(), 1u);
    // Cell (1, 0, 1) is already in the record from the first frame, so the search below starts at
    // this count and finds only what was generated after the despawn.
    const size_t generated = Source->Generated.size();
    part.Despawn(Game, Entity::Null, arch);
    EXPECT_TRUE(VoxelFeature::Buildings().empty());
    Frame();  // the building's cells come back from the chunk source
    EXPECT_GT(Source->Generated.size(), generated);
    EXPECT_TRUE(std::find(Source->Generated.begin() + static_cast<std::ptrdiff_t>(generated), Source->Generated.end(),
                          int3{1, 0, 1}) != Source->Generated.end());
}

// The corner moves by the margin and each size grows by twice the margin: 1 - 2 = -1 and 2 - 2 =
// 0, then 3 + 4 = 7 and 4 + 4 = 8.
TEST(VoxelFeatureRect, ExpandGrowsEverySide) {
    const Platform::Rect r = VoxelFeature::Expand({1, 2, 3, 4}, 2);
    EXPECT_EQ(r, (Platform::Rect{-1, 0, 7, 8}));
}

}  // namespace
}  // namespace Ecs::Game
