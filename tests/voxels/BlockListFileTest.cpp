/*
 * Saves and loads the block list as JSON in a data directory and pins down what each kind of input
 * leads to. A fixture gives a test its own empty temporary directory, and Write puts raw text
 * where LoadBlocks will look. A missing file or an empty list loads quietly as no blocks, a
 * document without a "Blocks" array loads as no blocks with one warning, and broken or wrongly
 * typed content throws BlockListFileError.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "VoxelTestSupport.hpp"
#include "platform/core/Log.hpp"
#include "voxels/BlockListFile.hpp"

using namespace VoxelsTest;
namespace fs = std::filesystem;

class BlockListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("vv-blocks-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name is built from the seed and the test name, so a later run can arrive at the same
        // directory; leftovers of a run that never reached TearDown are removed before the test
        // starts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and a
    // LoadBlocks on the next line sees the whole text. Opening it replaces what an earlier Write
    // left.
    void Write(const std::string& text) { std::ofstream(BlockListFile::PathIn(dir)) << text; }

    fs::path dir;
};

TEST_F(BlockListFileTest, PathIsTheDataDirectoryFollowedByTheLiteral) {
    EXPECT_EQ(BlockListFile::PathIn("/data/app").string(), "/data/app/blocks_database.json");
}

TEST_F(BlockListFileTest, SavedListReadsBackEqualWithEveryKeyInOrder) {
    auto blocks = SampleBlocks();
    blocks[0].Luminocity = 12;
    blocks[0].RandomizeTextureOrientation = 3;
    blocks[1].IsSymmetric = true;
    // Texture numbers are not bytes: -1 and 300 must survive the round trip unchanged.
    blocks[2].Textures = {-1, 255, 300, 4, 5, 6};
    BlockListFile::SaveBlocks(dir, blocks);
    EXPECT_EQ(BlockListFile::LoadBlocks(dir), blocks);
    EXPECT_FALSE(fs::exists(dir / "blocks_database.json.tmp"));

    std::ifstream in(BlockListFile::PathIn(dir));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* keys[] = {"\"Id\"",          "\"Mesh\"",         "\"Layer\"",
                          "\"Luminocity\"",  "\"Transparency\"", "\"RandomizeTextureOrientation\"",
                          "\"IsSymmetric\"", "\"Textures\"",     "\"Prefab\""};
    size_t at = text.find("\"Blocks\"");
    ASSERT_NE(at, std::string::npos);
    // Each search starts where the previous key was found, so a key counts only if it stands after
    // its predecessor.
    for (const char* key : keys) {
        const size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
    EXPECT_NE(text.find("\n    \"Blocks\": ["), std::string::npos);  // indented
}

TEST_F(BlockListFileTest, MissingFileOrEmptyListGivesNoBlocks) {
    // Declared before the scoped object that refers to it, so the sink is destroyed last. It
    // listens to both loads below, and neither may warn.
    Platform::TestLogSink sink;
    const Platform::ScopedLogSink scoped{sink};
    EXPECT_TRUE(BlockListFile::LoadBlocks(dir).empty());
    Write(R"({"Blocks": []})");
    EXPECT_TRUE(BlockListFile::LoadBlocks(dir).empty());
    EXPECT_TRUE(sink.Messages(Platform::LogLevel::Warning).empty());
}

// A file that is empty or parses without a "Blocks" array must not stop start-up: no blocks, one warning
// naming the file.
TEST_F(BlockListFileTest, FileWithoutABlocksArrayGivesNoBlocksAndAWarning) {
    const char* texts[] = {"",
                           "  \n\t",
                           "{}",
                           "[]",
                           "[1, 2]",
                           R"({"Other": 1})",
                           R"({"Blocks": 5})",
                           R"({"Blocks": null})",
                           R"({"Blocks": {"Id": "a"}})",
                           R"("Blocks")"};
    for (const char* text : texts) {
        // A fresh sink for each text keeps the count of one warning from including those of
        // earlier texts.
        Platform::TestLogSink sink;
        const Platform::ScopedLogSink scoped{sink};
        Write(text);
        std::vector<Block> blocks;
        ASSERT_NO_THROW(blocks = BlockListFile::LoadBlocks(dir)) << text;
        EXPECT_TRUE(blocks.empty()) << text;
        const auto warnings = sink.Messages(Platform::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find("blocks_database.json"), std::string::npos) << warnings[0];
    }
}

TEST_F(BlockListFileTest, AbsentKeysTakeBlockDefaults) {
    Write(R"({"Blocks": [{"Id": "Sand.Block", "Mesh": 1}]})");
    const auto blocks = BlockListFile::LoadBlocks(dir);
    ASSERT_EQ(blocks.size(), 1u);
    // Starts from a default Block and sets just the two keys present in the file, so the
    // comparison covers the defaults of all the other fields.
    Block expected;
    expected.Id = "Sand.Block";
    expected.Mesh = EBlockMesh::Block;
    EXPECT_EQ(blocks[0], expected);
}

TEST_F(BlockListFileTest, BadFilesFailWithoutAPartialList) {
    // Syntax errors, wrong types and numbers out of range all end in the same exception. 256 and
    // -1 lie just outside a byte, and 40000 is refused as a texture although 300 is accepted. Text
    // that is not JSON throws, whereas the blank text of the test above merely warns.
    const char* bad[] = {
        R"({"Blocks": [{"Id": "a"}, )",
        "not json",
        R"({"Blocks": [{"Id": 5}]})",
        R"({"Blocks": [7]})",
        R"({"Blocks": [{"Id": "a", "Luminocity": 256}]})",
        R"({"Blocks": [{"Id": "a", "Transparency": -1}]})",
        R"({"Blocks": [{"Id": "a", "Textures": [1, 2, 40000]}]})",
        R"({"Blocks": [{"Id": "a", "Mesh": "Block"}]})",
        R"({"Blocks": [{"Id": "a", "IsSymmetric": 1}]})",
    };
    for (const char* text : bad) {
        Write(text);
        EXPECT_THROW(BlockListFile::LoadBlocks(dir), BlockListFileError) << text;
    }
}

// A FIFO in the file's place would hold the start for ever: it is refused without being opened (an
// open of a FIFO nobody writes would block this test), naming the file.
TEST_F(BlockListFileTest, AFifoOrAFolderInTheFilesPlaceIsRefusedWithoutBeingRead) {
    const fs::path path = BlockListFile::PathIn(dir);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    try {
        BlockListFile::LoadBlocks(dir);
        ADD_FAILURE() << "a FIFO was read as a block list";
    } catch (const BlockListFileError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string() + "' is not a regular file"), std::string::npos)
            << error.what();
    }
    // The FIFO has to go first, because a directory cannot be created under a name that is already
    // taken by something else.
    fs::remove(path);
    fs::create_directories(path);
    EXPECT_THROW(BlockListFile::LoadBlocks(dir), BlockListFileError);
}
