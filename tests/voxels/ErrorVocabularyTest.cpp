/*
 * Checks that failures in the block database, the argument checks and the packet writer arrive as
 * shared exception types while keeping their exact messages. Each case triggers one failure and
 * catches it as a type that callers can name without knowing the voxel library.
 */
#include <string>

#include <gtest/gtest.h>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "voxels/Block.hpp"
#include "voxels/VoxelErrors.hpp"

// Callers above the voxel library catch the shared types; the voxel names and messages stay.
TEST(ErrorVocabulary, VoxelFailuresAreTheSharedTypesWithTheirOwnMessages) {
    Voxels::BlocksDatabase database;
    try {
        database.GetMesh("Nope");
        FAIL() << "found a missing mesh";
    } catch (const Tolvar::Database::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Can't find a mesh with id 'Nope'!");
    }
    // The database is still empty, so index 5 is past its end.
    EXPECT_THROW(database.GetMeshName(5), Platform::IndexOutOfRangeException);

    try {
        throw Voxels::ArgumentOutOfRangeError("block.Mesh", "");
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "block.Mesh");
        EXPECT_STREQ(e.what(), "Specified argument was out of the range of valid values. (Parameter 'block.Mesh')");
    }
}

TEST(ErrorVocabulary, TooLongTextIsARuntimeErrorWithoutMessage) {
    Tolvar::Serialization::NetDataWriter writer;
    try {
        // A one-byte length can hold at most 255, so 256 is the shortest text that must be
        // refused.
        writer.PutStringByte(std::string(256, 'a'));
        FAIL() << "wrote a 256-byte text";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(dynamic_cast<const Tolvar::Serialization::StringTooLongException*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "");
    }
    // Refusal comes before anything is written: no length byte or partial text is left behind.
    EXPECT_EQ(writer.Length(), 0);
}
