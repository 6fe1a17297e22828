/*
 * Checks how block definitions become palette entries: the id and variant number they get, the
 * tiles, corner mask and solid sides they carry, and which definitions are refused. The palette
 * tests give a database and a short block list to a Pallete, whose constructor asks the shapes for
 * turned geometry, then look entries up by name or id. Shapes live in the database and record the
 * angles asked of them, so tests that compare angles need a database of their own.
 */
#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "voxels/VoxelErrors.hpp"

using namespace VoxelsTest;

namespace {

// Returns the text of the exception the action throws. The marker text for no exception makes a
// missing throw fail the comparison instead of passing unnoticed.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace

TEST(BlocksDatabase, MeshLookupAndNames) {
    auto database = MakeDatabase();
    EXPECT_EQ(database->GetMesh("Fence")->Name(), "Fence");
    EXPECT_EQ(MessageOf([&] { database->GetMesh("Torch"); }), "Can't find a mesh with id 'Torch'!");
    // Two shapes are there already, at indexes 0 and 1, so Sn lands at n + 2: S5 at 7 and S1232 at
    // 1234, the last valid index. Numbers are padded to three digits and longer ones stay whole.
    for (int i = 0; i < 1233; ++i)
        database->Meshes.push_back(std::make_shared<RecordingShape>("S" + std::to_string(i)));
    EXPECT_EQ(database->GetMeshName(1), "001\tFence");
    EXPECT_EQ(database->GetMeshName(7), "007\tS5");
    EXPECT_EQ(database->GetMeshName(1234), "1234\tS1232");
    EXPECT_THROW(database->GetMeshName(1235), IndexOutOfRangeError);
    database->Meshes.push_back(nullptr);
    EXPECT_EQ(database->GetMeshName(1235), "1235\t");
}

TEST(BlocksDatabase, KeepsItsLightCurveWithTheAssetAndCopies) {
    BlocksDatabase database;
    EXPECT_EQ(database.LightLuminosityCurve().Length(), 0);
    EXPECT_EQ(database.LightLuminosityCurve().Evaluate(3.0f), 0.0f);
    database.SetLightLuminosityCurve(Platform::Tweening::AnimationCurve::Linear(0.0f, 15.0f, 15.0f, 0.0f));
    const BlocksDatabase copy = database;
    EXPECT_FLOAT_EQ(copy.LightLuminosityCurve().Evaluate(5.0f), 10.0f);
    EXPECT_EQ(copy.LightLuminosityCurve().Length(), 2);
}

TEST(BlocksDatabase, DefaultBlockShowsTileZeroOnEveryFace) {
    Block block;
    EXPECT_EQ(block.Textures, std::vector<int16_t>(6, 0));
    EXPECT_EQ(block.Mesh, EBlockMesh::Empty);
    EXPECT_EQ(BlockId{7}.ToString(), "BlockId(7)");
    for (const auto& tile : Pallete::GetTextures(block)) EXPECT_EQ(tile, (float2{0, 0}));
}

// The empty block "e" takes neither id nor entry, so "a" gets id 1 and "b" id 2 with four
// variants. The second "a" reuses id 1 and adds another entry with variant 0 at index 5.
TEST(Pallete, IdsFollowFirstNamesAndNameLookupStartsAtFirstVariant) {
    std::vector<Block> blocks{MakeBlock("e", EBlockMesh::Empty), MakeBlock("a", EBlockMesh::Block),
                              MakeBlock("b", EBlockMesh::Mesh, {0, 0, 0, 0, 0, 0}, ERenderLayer::Solid, 0, "Stairs"),
                              MakeBlock("a", EBlockMesh::Block)};
    Pallete pallete(MakeDatabase(), blocks);
    const auto& all = pallete.Blocks();
    ASSERT_EQ(all.size(), 6u);
    const std::pair<const char*, int> expected[] = {{"a", 0}, {"b", 0}, {"b", 1}, {"b", 2}, {"b", 3}, {"a", 0}};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].Name, expected[i].first);
        EXPECT_EQ(all[i].Variant, expected[i].second);
    }
    EXPECT_EQ(all[0].Id.Value, 1);
    EXPECT_EQ(all[1].Id.Value, 2);
    EXPECT_EQ(all[5].Id.Value, 1);
    EXPECT_EQ(pallete.CachedIndexes().at("a"), 0);
    EXPECT_EQ(pallete.CachedIndexes().at("b"), 1);
    EXPECT_FALSE(pallete.Has("e"));
    // Entries 0 and 5 both match this name and variant; comparing addresses proves that the first
    // one wins.
    EXPECT_EQ(&pallete.GetBlock("a", 0), &all[0]);
    EXPECT_EQ(&pallete.GetBlock(2, 3), &all[4]);
    EXPECT_EQ(MessageOf([&] { pallete.GetBlock(2, 7); }), "Can't find block with id '2'.'7'");
    EXPECT_EQ(MessageOf([&] { pallete.GetBlock("z", 0); }), "Can't find block with id 'z'.'0'");
}

TEST(Pallete, PlainBlockIsAlwaysFullySolidWithTileCoordinates) {
    Pallete pallete(MakeDatabase(), {MakeBlock("a", EBlockMesh::Block, {37, 1, 2, 3, 4, 5}, ERenderLayer::Solid, 255)});
    const BlockCache& a = pallete.GetBlock("a", 0);
    EXPECT_EQ(a.Transparency, ETransparency::None);
    EXPECT_EQ(a.Solidity, EDirectionFlags::All);
    EXPECT_TRUE(a.Mesh.IsEmpty());
    EXPECT_EQ(a.Textures[0], (float2{5, 2}));
    ASSERT_EQ(a.Uv.size(), 6u);
    // Tile 37 is column 5, row 2 of a grid 16 wide, as 37 = 2 * 16 + 5. Each edge is drawn in by
    // 0.001: x runs from 5/16 + 0.001 = 0.3135 to 6/16 - 0.001 = 0.374, and y from 2/16 + 0.001 =
    // 0.126 to 3/16 - 0.001 = 0.1865.
    const float2 corners[] = {{0.374f, 0.126f}, {0.374f, 0.1865f}, {0.3135f, 0.1865f}, {0.3135f, 0.126f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(a.Uv[0][i].x, corners[i].x, 1e-6);
        EXPECT_NEAR(a.Uv[0][i].y, corners[i].y, 1e-6);
    }
    const BlockJobCache job = BlockJobCache::Create(a);
    // The job form lays six faces of four corners end to end, so index 4 is corner 0 of face 1.
    // The mesh is only pointed to, so the palette entry must outlive the job entry.
    ASSERT_EQ(job.Uv.size(), 24u);
    EXPECT_EQ(job.Uv[4].x, a.Uv[1][0].x);
    EXPECT_EQ(job.Mesh, &a.Mesh);
    EXPECT_EQ(job.RenderType, ERenderType::Solid);
}

TEST(Pallete, RenderTypesByLayerAndRejectedKinds) {
    EXPECT_EQ(Pallete::GetTypeFromLayer(ERenderLayer::Grass), ERenderType::Cutout);
    EXPECT_EQ(Pallete::GetTypeFromLayer(ERenderLayer::Water), ERenderType::Translucent);
    EXPECT_EQ(Pallete::GetTypeFromLayer(ERenderLayer::Translucent), ERenderType::Translucent);
    auto paramOf = [](Block block) {
        try {
            Pallete pallete(MakeDatabase(), {block});
        } catch (const ArgumentOutOfRangeError& error) {
            return error.ParamName;
        }
        return std::string("(built)");
    };
    EXPECT_EQ(paramOf(MakeBlock("v", EBlockMesh::Vine)), "block.Mesh");
    EXPECT_EQ(paramOf(MakeBlock("t", EBlockMesh::Torch)), "block.Mesh");
    EXPECT_EQ(paramOf(MakeBlock("x", static_cast<EBlockMesh>(42))), "block.Mesh");
    EXPECT_EQ(paramOf(MakeBlock("l", EBlockMesh::Block, {0, 0, 0, 0, 0, 0}, static_cast<ERenderLayer>(7))), "type");
    // The shape's class must fit the block's kind both ways: a Mesh block naming the fence and a
    // Fence block naming the stairs both fail while the palette is built.
    EXPECT_EQ(MessageOf([] {
                  Pallete p(MakeDatabase(),
                            {MakeBlock("m", EBlockMesh::Mesh, {0, 0, 0, 0, 0, 0}, ERenderLayer::Solid, 0, "Fence")});
              }),
              "Mesh with id Fence should be 'MeshVoxelPrefab' type!");
    EXPECT_THROW(Pallete(MakeDatabase(),
                         {MakeBlock("f", EBlockMesh::Fence, {0, 0, 0, 0, 0, 0}, ERenderLayer::Solid, 0, "Stairs")}),
                 InvalidCastError);
    EXPECT_THROW(Pallete(MakeDatabase(), {MakeBlock("s", EBlockMesh::Block, {1, 2, 3})}), IndexOutOfRangeError);
}

struct SolidityCase {
    uint8_t mask;
    EDirectionFlags solidity;
};

// Each mask bit is one corner, and a side is solid only when its four corners are all set. In 0x7F
// just bit 7 is missing: 0x0F, 0x33 and 0x55 are still covered, giving Up, Forward and Left, while
// 0xF0, 0xCC and 0xAA need bit 7 and drop out.
TEST(Pallete, SolidityFromCornerMask) {
    const SolidityCase cases[] = {
        {0x55, EDirectionFlags::Left}, {0xAA, EDirectionFlags::Right},
        {0xFF, EDirectionFlags::All},  {0x0F, EDirectionFlags::Up},
        {0xF0, EDirectionFlags::Down}, {0x33, EDirectionFlags::Forward},
        {0xCC, EDirectionFlags::Back}, {0x7F, EDirectionFlags::Up | EDirectionFlags::Forward | EDirectionFlags::Left},
        {0x00, EDirectionFlags::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pallete::GetSolidity(static_cast<ETransparency>(c.mask)), c.solidity) << int(c.mask);
}

TEST(Pallete, LeftTurnUndoesRightTurnForEveryMask) {
    for (int mask = 0; mask < 256; ++mask) {
        const auto t = static_cast<ETransparency>(mask);
        EXPECT_EQ(Pallete::GetRotatedToLeft(Pallete::GetRotatedToRight(t)), t);
        auto four = t;
        for (int i = 0; i < 4; ++i) four = Pallete::GetRotatedToRight(four);
        EXPECT_EQ(four, t);
    }
}

TEST(Pallete, MeshBlockTurnsMaskTilesAndGeometry) {
    auto database = MakeDatabase();
    auto& shape = static_cast<RecordingShape&>(*database->Meshes[0]);
    // Tiles Back 10, Down 11, Forward 12, Left 13, Right 14, Up 15.
    Pallete pallete(database,
                    {MakeBlock("b", EBlockMesh::Mesh, {10, 11, 12, 13, 14, 15}, ERenderLayer::Solid, 0x33, "Stairs")});
    ASSERT_EQ(pallete.Blocks().size(), 4u);
    const uint8_t masks[] = {0x33, 0xAA, 0xCC, 0x55};
    const EDirectionFlags solidity[] = {EDirectionFlags::Forward, EDirectionFlags::Right, EDirectionFlags::Back,
                                        EDirectionFlags::Left};
    for (uint8_t v = 0; v < 4; ++v) {
        const BlockCache& variant = pallete.GetBlock("b", v);
        EXPECT_EQ(static_cast<uint8_t>(variant.Transparency), masks[v]);
        EXPECT_EQ(variant.Solidity, solidity[v]);
        ASSERT_EQ(variant.Mesh.Brush.size(), 1u);
        EXPECT_EQ(variant.Mesh.Brush[0].first.x, 90.0f * v);
    }
    EXPECT_EQ(shape.Angles, (std::vector<float>{0, 90, 180, 270}));
    // One turn carries Forward to Right and Left to Forward; Up and Down stay.
    const BlockCache& turned = pallete.GetBlock("b", 1);
    // Slots keep the order of the tile list above: 4 is Right and now shows 12, the tile Forward
    // had. Right to Back and Back to Left close the ring.
    EXPECT_EQ(turned.Textures[4], Pallete::GetTextureIndex(12));
    EXPECT_EQ(turned.Textures[2], Pallete::GetTextureIndex(13));
    EXPECT_EQ(turned.Textures[0], Pallete::GetTextureIndex(14));
    EXPECT_EQ(turned.Textures[3], Pallete::GetTextureIndex(10));
    EXPECT_EQ(turned.Textures[5], Pallete::GetTextureIndex(15));
    EXPECT_TRUE(turned.Uv.empty());
    EXPECT_TRUE(BlockJobCache::Create(turned).Uv.empty());
}

// A variant number is a set of four neighbour bits, and a quarter turn moves each bit up one
// place, with 8 wrapping to 1. That gives the runs 5, 10, then 1, 2, 4, 8, then 3, 6, 12, 9, then
// 7, 14, 13, 11, each beginning with an unturned part.
TEST(Pallete, FenceHasSixteenNeighbourVariantsInPartOrder) {
    auto database = MakeDatabase();
    auto& fence = static_cast<FenceMeshPrefab&>(*database->Meshes[1]);
    Pallete pallete(database,
                    {MakeBlock("f", EBlockMesh::Fence, {0, 0, 0, 0, 0, 0}, ERenderLayer::Solid, 0x33, "Fence")});
    std::vector<int> order;
    for (const auto& variant : pallete.Blocks()) order.push_back(variant.Variant);
    EXPECT_EQ(order, (std::vector<int>{0, 15, 5, 10, 1, 2, 4, 8, 3, 6, 12, 9, 7, 14, 13, 11}));
    EXPECT_EQ(static_cast<RecordingShape&>(*fence.Straight).Angles, (std::vector<float>{0, 90}));
    EXPECT_EQ(static_cast<RecordingShape&>(*fence.End).Angles, (std::vector<float>{0, 90, 180, 270}));
    // Lookup goes by variant number, not by place in the list. Variant 10 is the fourth entry, the
    // straight part turned once, so 0x33 becomes 0xAA; the entry at index 10 is variant 12, two
    // turns on.
    EXPECT_EQ(static_cast<uint8_t>(pallete.GetBlock("f", 10).Transparency), 0xAA);
    EXPECT_EQ(static_cast<uint8_t>(pallete.GetBlock("f", 5).Transparency), 0x33);
    EXPECT_EQ(static_cast<uint8_t>(pallete.GetBlock("f", 8).Transparency), 0x55);  // End turned three times
    EXPECT_EQ(pallete.GetBlock("f", 9).Solidity, EDirectionFlags::Left);
}

// The constructor refuses torch blocks, so a direct call fills the caller's list. The floor shape
// is asked for once and the wall shape for four turns, which makes five variants.
TEST(Pallete, TorchVariantsAreBuiltOnlyOnRequest) {
    auto database = MakeDatabase();
    auto floor = std::make_shared<RecordingShape>("Floor");
    auto wall = std::make_shared<RecordingShape>("Wall");
    database->Meshes.push_back(std::make_shared<TorchMeshPrefab>("Torch", floor, wall));
    Pallete pallete(database, {MakeBlock("a", EBlockMesh::Block)});
    std::vector<BlockCache> list;
    pallete.CreateTorch(list, MakeBlock("t", EBlockMesh::Torch, {0, 0, 0, 0, 0, 0}, ERenderLayer::Solid, 0, "Torch"));
    ASSERT_EQ(list.size(), 5u);
    for (uint8_t i = 0; i < 5; ++i) EXPECT_EQ(list[i].Variant, i);
    EXPECT_EQ(floor->Angles, (std::vector<float>{0}));
    EXPECT_EQ(wall->Angles, (std::vector<float>{0, 90, 180, 270}));
    EXPECT_EQ(list[0].Id.Value, 2);
}
