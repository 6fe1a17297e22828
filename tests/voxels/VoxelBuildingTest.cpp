/*
 * Checks that a voxel model can be stamped into a world at a whole-cell origin and a quarter turn,
 * and taken out again. Model sets cells in a scratch world and turns it into a model file, while
 * Site holds the target world and the building that uses the file. The stamping tests call
 * Initialize before Put and read cells back by block name. Rollback then undoes the latest Put
 * from the entries the stamp remembered.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "DriverTestSupport.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "voxels/VoxelBuilding.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/WorldChunks.hpp"

using namespace VoxelsTest;

namespace {

// A model file with stone at the given in-chunk cells.
std::shared_ptr<VoxFile> Model(std::initializer_list<int3> cells, const char* block = "Stone.Block") {
    // Only chunk (0, 0, 0) is created here, so x and z of the cells must stay within 0 to 15.
    TestWorld source;
    source.World.CreateChunkAt({0, 0, 0});
    for (const int3 c : cells) source.World.SetVoxel(c, block, 0);
    return ModelOf(source.World);
}

// Tells three states apart: no chunk, an empty cell (id 0) and a named block. The id is resolved
// through the chunk that holds the cell, since the same number can mean another block in another
// chunk.
std::string BlockAt(VoxelWorld& world, int3 cell) {
    Voxel voxel;
    Chunk* chunk = nullptr;
    if (!world.TryGetVoxel(cell, voxel, chunk)) return "<no chunk>";
    return voxel.Id == 0 ? "" : chunk->GetBlock(voxel.Id)->Name;
}

// A game world whose columns -2..2 on x and z exist, and a building object placed in it.
struct Site {
    explicit Site(std::shared_ptr<VoxFile> model, bool allColumns = true) {
        if (allColumns)
            for (int x = -2; x <= 2; ++x)
                for (int z = -2; z <= 2; ++z) Game.World.CreateChunkAt({x, 0, z});
        Building = &Scenes.CreateGameObject("House").AddComponent<VoxelBuildingBehaviour>();
        Building->File = std::move(model);
    }
    void Place(Platform::Vector3 position, float yaw) {
        Building->GetTransform().SetPosition(position);
        Building->GetTransform().SetLocalEulerAngles(Platform::Vector3{0, yaw, 0});
    }
    // Cells holding a block, in the columns -2..2.
    std::vector<int3> Occupied() {
        // Five columns of 16 cells span -32 to 47 on x and z; blocks at y = 16 or higher are not
        // seen. The loops yield cells sorted by x, then y, then z, so results can be compared as
        // whole vectors.
        std::vector<int3> cells;
        for (int x = -32; x < 48; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = -32; z < 48; ++z)
                    if (const std::string b = BlockAt(Game.World, {x, y, z}); !b.empty() && b != "<no chunk>")
                        cells.push_back({x, y, z});
        return cells;
    }
    // Members are destroyed in reverse order, so the scene and its building go before the world
    // they were stamped into.
    TestWorld Game;
    Platform::SceneManager Scenes;
    VoxelBuildingBehaviour* Building = nullptr;
};

struct PlacementCase {
    Platform::Vector3 Position;
    float Yaw;
    int3 ModelCell;
    int3 WorldCell;
};

class BuildingPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

}  // namespace

// Flooring goes towards minus infinity, so z = -4.5 becomes -5. The yaw is brought into 0 to 360
// and cut to a multiple of 90: 89.9 gives no turn and -80 is 280, three turns. One turn takes (x,
// z) to (z, -x). For 359, also three turns, model cell (2, 0, 1) becomes (-1, 0, 2), and the
// origin (5, 1, 5) makes it (4, 1, 7).
TEST_P(BuildingPlacementTest, OriginIsFlooredAndYawSnappedDownToAQuarterTurn) {
    const PlacementCase c = GetParam();
    Site site(Model({c.ModelCell}));
    site.Place(c.Position, c.Yaw);
    site.Building->Initialize(site.Game.World);
    site.Building->Put(site.Game.World);
    EXPECT_EQ(site.Occupied(), (std::vector<int3>{c.WorldCell}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildingPlacementTest,
    ::testing::Values(PlacementCase{{10.7f, 3.2f, -4.5f}, 0, {0, 0, 0}, {10, 3, -5}},
                      PlacementCase{{10.7f, 0.2f, -3.5f}, 135, {0, 0, 0}, {10, 0, -4}},
                      PlacementCase{{0, 0, 0}, 89.9f, {1, 0, 0}, {1, 0, 0}},
                      PlacementCase{{0, 0, 0}, 90.5f, {1, 0, 0}, {0, 0, -1}},  // Right turns to Back
                      PlacementCase{{0, 0, 0}, 90.5f, {0, 0, 1}, {1, 0, 0}},   // Forward turns to Right
                      PlacementCase{{0, 0, 0}, -80, {1, 0, 0}, {0, 0, 1}},     // 280: three turns
                      PlacementCase{{0, 0, 0}, 180, {1, 2, 3}, {-1, 2, -3}},
                      PlacementCase{{5, 1, 5}, 359, {2, 0, 1}, {4, 1, 7}}));

// Whatever the turn, the world box holds every written cell and Cells names every column written into.
TEST(VoxelBuildingTest, BoundsAndCellsFollowTheTurnedFootprint) {
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        Site site(Model({{0, 0, 0}, {15, 3, 0}, {7, 0, 4}}));
        site.Place({8.5f, 0, 8.5f}, yaw);
        site.Building->Initialize(site.Game.World);
        site.Building->Put(site.Game.World);
        const std::vector<int3> written = site.Occupied();
        ASSERT_EQ(written.size(), 3u) << yaw;
        const Platform::Bounds box = site.Building->Bounds();
        const std::vector<int3>& cells = site.Building->Cells();
        for (const int3 w : written) {
            // Two opposite corners of the unit cube are enough, because the box is aligned to the
            // axes.
            const Platform::Vector3 lo{float(w.x), float(w.y), float(w.z)};
            EXPECT_TRUE(box.Contains(lo) && box.Contains(lo + Platform::Vector3{1, 1, 1}))
                << "yaw " << yaw << " cell " << w.x << "," << w.y << "," << w.z;
            const int3 column = site.Game.World.GetChunkCoordinatesFromPosition(w);
            EXPECT_NE(std::find(cells.begin(), cells.end(), int3{column.x, 0, column.z}), cells.end()) << yaw;
        }
        // The box spans 16 cells along the model's x axis, wherever the turn points it.
        EXPECT_FLOAT_EQ(yaw == 0.0f || yaw == 180.0f ? box.Size().x : box.Size().z, 16.0f) << yaw;
        // From origin cell 8 the long side reaches 15 cells on, to 23, or back, to -7, so it
        // crosses one column border. The short side reaches 4 cells, to 12 or 4, and crosses none.
        EXPECT_EQ(cells.size(), 2u) << yaw;
    }
}

TEST(VoxelBuildingTest, ModelBoxGrowsFromTheOriginHalfCell) {
    struct Case {
        int3 Cell;
        Platform::Vector3 Min, Max;
    };
    // The box starts as the point (0.5, 0, 0.5) and grows to take in each cell's cube. Cell (3, 0,
    // 3) therefore moves only the upper corner, to (4, 1, 4), and the lower one stays at the
    // start.
    for (const Case c : {Case{{3, 0, 3}, {0.5f, 0, 0.5f}, {4, 1, 4}}, Case{{2, 0, 3}, {0.5f, 0, 0.5f}, {3, 1, 4}}}) {
        TestWorld world;
        Site site(Model({c.Cell}));
        site.Building->Initialize(world.World);
        EXPECT_EQ(site.Building->Stamp().ModelBox().Min(), c.Min);
        EXPECT_EQ(site.Building->Stamp().ModelBox().Max(), c.Max);
    }
}

TEST(VoxelBuildingTest, RectsAndCellsOfBoxes) {
    using E = VoxelBuildingExtensions;
    // The rectangle counts columns, with z in its y. The upper edge is exclusive: a box ending at
    // 16 stays in column 0, while one from 15 to 17 touches columns 0 and 1.
    const Platform::Rect one = E::GetRect(Platform::Bounds::FromMinMax({0, 0, 0}, {16, 5, 16}), 16);
    EXPECT_EQ(one, (Platform::Rect{0, 0, 1, 1}));
    const Platform::Rect four = E::GetRect(Platform::Bounds::FromMinMax({15, 0, 15}, {17, 1, 17}), 16);
    EXPECT_EQ(four, (Platform::Rect{0, 0, 2, 2}));
    std::vector<int3> cells;
    E::FindIntersectingCells(cells, four);
    EXPECT_EQ(cells, (std::vector<int3>{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}}));
    cells.clear();
    // Cells in the second argument are left out of the result.
    E::FindIntersectingCells(cells, {{0, 0, 1}, {1, 0, 0}}, four);
    EXPECT_EQ(cells, (std::vector<int3>{{0, 0, 0}, {1, 0, 1}}));
    cells.clear();
    E::FindIntersectingCells(cells, Platform::Rect{3, 3, 0, 5});
    EXPECT_TRUE(cells.empty());
}

TEST(VoxelBuildingTest, RollbackSkipsMissingChunksAndALaterPutFillsThem) {
    // Only column (0, 0, 0) exists; the model row reaches on into column (1, 0, 0).
    Site site(Model({{0, 0, 0}, {5, 0, 0}, {9, 0, 0}}), false);
    site.Game.World.CreateChunkAt({0, 0, 0});
    site.Game.World.SetVoxel(int3{10, 0, 0}, "Glass.Block", 0);
    site.Place({10, 0, 0}, 0);
    site.Building->Initialize(site.Game.World);
    site.Building->Put(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {10, 0, 0}), "Stone.Block");
    EXPECT_EQ(BlockAt(site.Game.World, {15, 0, 0}), "Stone.Block");
    EXPECT_EQ(site.Building->Stamp().RollbackEntries().size(), 2u);  // not the cell without a chunk

    site.Building->Rollback(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {10, 0, 0}), "Glass.Block");
    EXPECT_EQ(BlockAt(site.Game.World, {15, 0, 0}), "");

    // Model cell 9 lands at x = 19, in the column that was missing until now, so the same building
    // can fill it without a new Initialize.
    site.Game.World.CreateChunkAt({1, 0, 0});
    site.Building->Put(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {19, 0, 0}), "Stone.Block");
    // A column released since the stamp is passed over.
    site.Game.World.ReleaseChunkAt({1, 0, 0});
    EXPECT_NO_THROW(site.Building->Rollback(site.Game.World));
    EXPECT_EQ(BlockAt(site.Game.World, {10, 0, 0}), "Glass.Block");
}

TEST(VoxelBuildingTest, RollbackRestoresTheBlockNotThePaletteSlot) {
    Site site(Model({{0, 0, 0}}));
    site.Game.World.SetVoxel(int3{3, 0, 3}, "Glass.Block", 0);
    site.Place({3, 0, 3}, 0);
    site.Building->Initialize(site.Game.World);
    site.Building->Put(site.Game.World);
    // The chunk is rebuilt with another palette order, as a regenerated level chunk would be.
    Chunk& chunk = *FindColumnChunk(site.Game.World, {0, 0, 0});
    chunk.Clear();
    site.Game.World.SetVoxel(int3{8, 8, 8}, "Leaves.Block", 0);
    site.Game.World.SetVoxel(int3{9, 8, 8}, "Stone.Block", 0);
    // Glass is no longer in the rebuilt chunk, whose first block is now Leaves. A remembered slot
    // number could name the wrong block, so the rollback has to bring Glass back as a block.
    site.Building->Rollback(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {3, 0, 3}), "Glass.Block");
    EXPECT_TRUE(site.Building->Stamp().RollbackEntries().empty());
}

TEST(VoxelBuildingTest, KeptCellsRepeatedStampsAndClear) {
    Site site(Model({{0, 0, 0}, {1, 0, 0}}));
    site.Game.World.SetVoxel(int3{1, 0, 0}, "Glass.Block", 0);
    site.Building->ReplaceVoxels = false;
    site.Building->Initialize(site.Game.World);
    site.Building->Put(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {0, 0, 0}), "Stone.Block");
    EXPECT_EQ(BlockAt(site.Game.World, {1, 0, 0}), "Glass.Block");  // kept, and still remembered
    EXPECT_EQ(site.Building->Stamp().RollbackEntries().size(), 2u);

    // A second stamp remembers the state after the first, which a rollback then restores.
    site.Building->Put(site.Game.World);
    // Only the latest stamp is undone, so cell (0, 0, 0) returns to Stone and not to its empty
    // state before the first Put.
    site.Building->Rollback(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {0, 0, 0}), "Stone.Block");
    EXPECT_EQ(BlockAt(site.Game.World, {1, 0, 0}), "Glass.Block");

    // Clearing drops the loaded model, so the next Put writes nothing.
    site.Building->Clear();
    site.Place({5, 0, 5}, 0);
    site.Building->Put(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {5, 0, 5}), "");
    EXPECT_FALSE(site.Building->Stamp().IsLoaded());
}

TEST(VoxelBuildingTest, TwoModelVoxelsOnOneCellRollBackToTheCellsFirstState) {
    // Two records of one model both stamp at the same origin.
    TestWorld source;
    source.World.CreateChunkAt({0, 0, 0});
    source.World.CreateChunkAt({1, 0, 0});
    source.World.SetVoxel(int3{2, 0, 2}, "Stone.Block", 0);
    // Cell 18 is cell 2 of chunk (1, 0, 0), and a record's own chunk position is not added when
    // stamping, so both voxels land on (2, 0, 2).
    source.World.SetVoxel(int3{18, 0, 2}, "Leaves.Block", 0);
    Site site(ModelOf(source.World));
    site.Game.World.SetVoxel(int3{2, 0, 2}, "Glass.Block", 0);
    site.Building->Initialize(site.Game.World);
    site.Building->Put(site.Game.World);
    // The later of the two writes finds the block left by the earlier one. If that state were
    // restored last, the cell would end with a model block instead of Glass.
    site.Building->Rollback(site.Game.World);
    EXPECT_EQ(BlockAt(site.Game.World, {2, 0, 2}), "Glass.Block");
}
