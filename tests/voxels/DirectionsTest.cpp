/*
 * Pins down the numbers that face culling rests on: the order of the direction table, the flag
 * bits, and the eight-bit corner masks read one face at a time. The table tests check each row
 * against its parallel arrays and its opposite row. The mask tests then check how a direction
 * picks four corners out of eight, and that values outside the six directions throw.
 */
#include <gtest/gtest.h>

#include "voxels/Directions.hpp"
#include "voxels/FaceVisibility.hpp"
#include "voxels/VoxelErrors.hpp"

using namespace Voxels;

TEST(Directions, TableOrderDiffersFromDirectionValues) {
    const auto& back = VoxelsConstants::DirectionConsts[0];
    EXPECT_EQ(back.Id, Direction::Back);
    // Row and value differ: Back sits in row 0, yet its value is 2 and its flag is 1 << 2 = 4, so
    // a direction's value must not be used to index this table.
    EXPECT_EQ(static_cast<int>(back.Id), 2);
    EXPECT_EQ(static_cast<int>(back.Flag), 4);
    EXPECT_EQ(back.Vector, (int3{0, 0, -1}));
    EXPECT_EQ(back.Component, 2);
    EXPECT_EQ(VoxelsConstants::DirectionConsts[5].Id, Direction::Up);
    EXPECT_EQ(static_cast<int>(VoxelsConstants::DirectionConsts[5].Flag), 16);
    // Six direction bits give 63; eight corner bits give 255.
    EXPECT_EQ(static_cast<int>(EDirectionFlags::All), 63);
    EXPECT_EQ(static_cast<int>(ETransparency::All), 255);
}

TEST(Directions, EveryRowIsConsistentWithItsOpposite) {
    for (size_t i = 0; i < 6; ++i) {
        const auto& row = VoxelsConstants::DirectionConsts[i];
        EXPECT_EQ(row.Id, VoxelsConstants::Directions[i]);
        EXPECT_EQ(row.Vector, VoxelsConstants::DirectionVectors[i]);
        EXPECT_EQ(row.InvertedVector, (int3{0, 0, 0} - row.Vector));
        // Squaring drops the sign, so one check covers both -1 and 1 on the axis that Component
        // names.
        EXPECT_EQ(row.Vector[row.Component] * row.Vector[row.Component], 1);
        // Looked up by Id, since InvertedId is a direction value and not a row number.
        const auto& opposite =
            *std::find_if(VoxelsConstants::DirectionConsts.begin(), VoxelsConstants::DirectionConsts.end(),
                          [&](const DirectionConst& c) { return c.Id == row.InvertedId; });
        EXPECT_EQ(opposite.InvertedId, row.Id);
        EXPECT_EQ(opposite.Vector, row.InvertedVector);
    }
}

struct FaceCornersCase {
    Direction direction;
    int expected;  // corners of the face for a mask holding all eight
    // 1 where the face touches that corner, 0 for the opposite face.
    int fromForwardUpLeftOnly;
};

TEST(TransparencyExtension, FaceCornersLandOnTheSameBitsPerAxis) {
    const FaceCornersCase cases[] = {
        {Direction::Forward, 0x33, 1}, {Direction::Back, 0x33, 0}, {Direction::Left, 0x55, 1},
        {Direction::Right, 0x55, 0},   {Direction::Up, 0x0F, 1},   {Direction::Down, 0x0F, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(TransparencyExtension::GetFor(ETransparency::All, c.direction), c.expected);
        EXPECT_EQ(TransparencyExtension::GetFor(ETransparency::UpForwardLeft, c.direction), c.fromForwardUpLeftOnly);
    }
    // The Back corners (4, 8, 64, 128) shift onto the Forward positions (1, 2, 16, 32).
    EXPECT_EQ(TransparencyExtension::GetFor(static_cast<ETransparency>(0xCC), Direction::Back), 0x33);
    // Right's corners are the odd bits, moved down by one: 0xAA >> 1 = 0x55.
    EXPECT_EQ(TransparencyExtension::GetFor(static_cast<ETransparency>(0xAA), Direction::Right), 0x55);
    // Down's corners are the high four bits, moved down by four.
    EXPECT_EQ(TransparencyExtension::GetFor(static_cast<ETransparency>(0xF0), Direction::Down), 0x0F);
    // One open corner on the face is enough.
    EXPECT_TRUE(TransparencyExtension::IsTransparent(ETransparency::UpForwardLeft, Direction::Up));
    EXPECT_FALSE(TransparencyExtension::IsTransparent(ETransparency::UpForwardLeft, Direction::Down));
}

TEST(TransparencyExtension, SolidityBitsAndBadDirections) {
    EXPECT_TRUE(TransparencyExtension::GetFor(EDirectionFlags::Left, Direction::Left));
    EXPECT_FALSE(TransparencyExtension::GetFor(EDirectionFlags::Left, Direction::Right));
    EXPECT_TRUE(DirectionEnumExtensions::IsTransparent(EDirectionFlags::Down, 5));
    // 5 is the last valid value, so 6 must throw even with all flags set.
    EXPECT_THROW(DirectionEnumExtensions::IsTransparent(EDirectionFlags::All, 6), ArgumentOutOfRangeError);
    EXPECT_THROW(TransparencyExtension::GetFor(ETransparency::All, static_cast<Direction>(9)), ArgumentOutOfRangeError);
    // Caught by hand because EXPECT_THROW checks only the type, not ParamName.
    try {
        TransparencyExtension::GetFor(EDirectionFlags::All, static_cast<Direction>(7));
        FAIL();
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_EQ(error.ParamName, "direction");
    }
}

TEST(TransparencyExtension, BinPadsToEightDigits) {
    EXPECT_EQ(TransparencyExtension::Bin(5), "00000101");
    EXPECT_EQ(TransparencyExtension::Bin(uint8_t{255}), "11111111");
    // Eight is a minimum width: nine bits are kept, not cut.
    EXPECT_EQ(TransparencyExtension::Bin(0x1FF), "111111111");
}
