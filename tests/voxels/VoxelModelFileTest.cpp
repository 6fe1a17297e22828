/*
 * Checks that VoxelSaveController writes and reads model files byte for byte as the format
 * demands, and that it refuses damaged ones. HandBuiltModel is the anchor: BuildHandWorld
 * describes the same content as a world and ModelBuilder's defaults describe it as parts, so a
 * change to the format has to be made in all three together. Data runs from a world through Save
 * to a file in a directory of the running test, and back through Load into a map of chunk records
 * plus a list of names. The bad-input tests alter the known bytes or one builder field, and
 * LoadError turns the refusal into text to compare. The larger worlds cover what eight voxels
 * cannot: long runs, several blocks and two-byte name indices.
 */
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "VoxelTestSupport.hpp"
#include "platform/files/FileIo.hpp"
#include "voxels/VoxelErrors.hpp"
#include "voxels/VoxelSaveController.hpp"

using namespace VoxelsTest;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A 2 x 2 x 2 world with one chunk at (1, 0, -1), drawn 3 units up: voxels 0 and 1 Stone, voxel 7
// Stairs turned once, voxel 0's visibility Back (4). Written out by hand from the format's tables.
const Bytes HandBuiltModel = {
    0x03,              // version
    0x2A, 0x00,        // header length H = 42
    0x00,              // wide names: no
    0x02, 0x02, 0x02,  // chunk size
    0x02, 0x00,        // 2 names
    0x0B, 'S',  't',  'o',  'n',  'e',  '.', 'B', 'l', 'o', 'c', 'k',  0x0C, 'S',
    't',  'a',  'i',  'r',  's',  '.',  'B', 'l', 'o', 'c', 'k', 0x01, 0x00,  // 1 palette
    0x02, 0x00, 0x00, 0x01, 0x01,        // 2 entries: (name 0, variant 0), (name 1, variant 1)
    0x01, 0x00,                          // 1 chunk record
    0x13, 0x00,                          // block length 19 (17 payload bytes)
    0x01, 0x00, 0xFF, 0xFF,              // chunk X 1, Z -1
    0x03,                                // up offset
    0x00, 0x00,                          // palette 0
    0x01, 0x02, 0x00, 0x05, 0x02, 0x01,  // ids: 2 x 1, 5 x 0, 1 x 2
    0x04, 0x01, 0x00, 0x07,              // visibility: 1 x 4, 7 x 0
    0x00, 0x00,                          // end marker
};

// Needs a world with 2 x 2 x 2 chunks: chunk (1, 0, -1) then starts at world cell (2, 0, -2),
// which the positions below count from. Stone is placed before Stairs, matching the palette order
// in HandBuiltModel, where Stone is id 1 and Stairs id 2.
void BuildHandWorld(VoxelWorld& world) {
    Chunk* chunk = world.CreateChunkAt(int3{1, 0, -1});
    chunk->UpOffset = 3;
    world.SetVoxel(int3{2, 0, -2}, "Stone.Block", 0);   // in-chunk (0, 0, 0), index 0
    world.SetVoxel(int3{2, 0, -1}, "Stone.Block", 0);   // (0, 0, 1), index 1
    world.SetVoxel(int3{3, 1, -1}, "Stairs.Block", 1);  // (1, 1, 1), index 7
    // With the mask 0x3D that the tests save with, 0x44 & 0x3D leaves 0x04, the Back bit.
    chunk->Blocks[0].Visibility = 4 | 0x40;             // bit 6 never reaches the file
    // Bit 1 is the one low bit missing from 0x3D, so this voxel is stored as 0 and joins the run
    // of seven zeros in the file.
    chunk->Blocks[1].Visibility = 2;                    // masked out below
    world.CreateChunkAt(int3{5, 0, 5});                 // empty chunks are not written
}

// Assembles model files from parts, so that bad-input cases change one field at a time.
struct ModelBuilder {
    uint8_t Version = 3;
    uint8_t Wide = 0;
    uint8_t Size[3] = {2, 2, 2};
    std::vector<std::string> Names{"Stone.Block", "Stairs.Block"};
    // Each palette is raw bytes: an entry count, then a name index and a variant per entry. Block
    // id n in a record means entry n - 1, because id 0 is the empty voxel.
    std::vector<Bytes> Palettes{{0x02, 0x00, 0x00, 0x01, 0x01}};
    // Written as it stands and not derived from Blocks, so a test can announce more records than
    // it stores, and a test that adds a record has to raise it too.
    int16_t ChunkCount = 1;
    // One element is the payload of one length-prefixed block, not necessarily one record. Tests
    // use that to split a record over two elements or to append stray bytes.
    std::vector<Bytes> Blocks{Record(1, -1, 3, 0, {0x01, 0x02, 0x00, 0x05, 0x02, 0x01}, {0x04, 0x01, 0x00, 0x07})};
    // When set, replaces the computed header length while the header fields stay unchanged, so the
    // two disagree.
    std::optional<uint16_t> HeaderLengthOverride;

    // Low byte first. Negative values come out in two's complement: -1 becomes FF FF, as in the
    // chunk Z of HandBuiltModel.
    static void Put16(Bytes& out, int v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    // Builds one chunk record without a block length. The version decides the layout: the up
    // offset exists from version 2 and the visibility runs from version 3, and arguments the
    // version has no place for are dropped. The defaults give 4 + 1 + 2 + 6 + 4 = 17 bytes.
    static Bytes Record(int x, int z, int up, int palette, const Bytes& ids, const Bytes& visibility, int version = 3) {
        Bytes r;
        Put16(r, x);
        Put16(r, z);
        if (version >= 2) r.push_back(static_cast<uint8_t>(up));
        Put16(r, palette);
        r.insert(r.end(), ids.begin(), ids.end());
        if (version >= 3) r.insert(r.end(), visibility.begin(), visibility.end());
        return r;
    }
    // Collects the header fields first because their size is needed in front of them, then appends
    // the blocks and the zero end marker. Nothing is checked for consistency, which lets tests
    // produce contradictory files.
    Bytes Build() const {
        Bytes fields{Wide, Size[0], Size[1], Size[2]};
        Put16(fields, static_cast<int>(Names.size()));
        for (const auto& name : Names) {
            fields.push_back(static_cast<uint8_t>(name.size()));
            fields.insert(fields.end(), name.begin(), name.end());
        }
        Put16(fields, static_cast<int>(Palettes.size()));
        for (const auto& p : Palettes) fields.insert(fields.end(), p.begin(), p.end());
        Put16(fields, ChunkCount);
        Bytes out{Version};
        // The header length counts its own two bytes but not the version byte. The default fields
        // take 40 bytes, giving 42, so the first block starts at offset 1 + 42 = 43.
        Put16(out, HeaderLengthOverride ? *HeaderLengthOverride : static_cast<int>(fields.size() + 2));
        out.insert(out.end(), fields.begin(), fields.end());
        for (const auto& block : Blocks) {
            // A block length also includes its own two bytes, so 17 payload bytes are announced as
            // 19 and the value 0 stays free for the end marker.
            Put16(out, static_cast<int>(block.size() + 2));
            out.insert(out.end(), block.begin(), block.end());
        }
        Put16(out, 0);
        return out;
    }
};

// Catches VoxelFileError alone: any other exception leaves the helper and fails the calling test,
// so a bad file must be reported with exactly this error type. The text for success contains none
// of the expected messages.
std::string LoadError(VoxelWorld& world, const Bytes& bytes) {
    std::vector<std::string> names;
    try {
        VoxelSaveController::Load(world, std::span<const uint8_t>(bytes), names);
    } catch (const VoxelFileError& error) {
        return error.what();
    }
    return "(loaded)";
}

// Expands runs into one byte per voxel; fails the test when they do not cover the volume.
Bytes Expand(const std::vector<LengthEncodedVoxel>& runs, size_t volume) {
    Bytes out;
    for (const auto& run : runs) out.insert(out.end(), run.Length, run.BlockId);
    EXPECT_EQ(out.size(), volume);
    return out;
}

// Gives each test its own directory under the system's temporary directory and reads saved files
// back as raw bytes.
class ModelFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name of the running test keeps tests of this fixture out of each other's files.
        dir = fs::temp_directory_path() /
              ("vv-vox-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left; stale files would upset the test
        // that counts directory entries.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The mask selects which visibility bits are stored. Every call writes the same model.vox, so
    // a second save in one test replaces the first.
    Bytes SaveToBytes(VoxelWorld& world, uint8_t mask) {
        VoxelSaveController::Save(world, dir / "model.vox", mask);
        return Platform::Files::ReadWholeFile(dir / "model.vox");
    }
    fs::path dir;
};

}  // namespace

TEST_F(ModelFileTest, WriterProducesTheHandBuiltBytes) {
    TestWorld t({2, 2, 2});
    BuildHandWorld(t.World);
    EXPECT_EQ(SaveToBytes(t.World, 0x3D), HandBuiltModel);
    // Ties the builder's defaults to the hand-written bytes. The bad-input tests rely on this:
    // each starts from a valid file, so a refusal comes from the one field it changed.
    EXPECT_EQ(ModelBuilder{}.Build(), HandBuiltModel);
}

TEST_F(ModelFileTest, ReaderReturnsTheHandBuiltRecord) {
    TestWorld t({2, 2, 2});
    // Load appends to the caller's list, so the entry already there must survive. The palette
    // indices checked below still count from the file's own first name: Stone is 0 although it
    // sits at position 1 of this list.
    std::vector<std::string> names{"kept"};
    const auto map = VoxelSaveController::Load(t.World, std::span<const uint8_t>(HandBuiltModel), names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "Stone.Block", "Stairs.Block"}));
    ASSERT_EQ(map.size(), 1u);
    const ChunkData& chunk = map.at(int3{1, 0, -1});
    EXPECT_EQ(chunk.Position, (int3{1, 0, -1}));
    EXPECT_EQ(chunk.UpOffset, 3);
    EXPECT_EQ(chunk.Pallete, (std::vector<PalleteBlock>{{0, 0}, {1, 1}}));
    EXPECT_EQ(chunk.Voxels, (std::vector<LengthEncodedVoxel>{{1, 2}, {0, 5}, {2, 1}}));
    // Runs are (value, count) pairs: one voxel with 4, then seven with 0, adding up to the chunk
    // volume of 8.
    EXPECT_EQ(chunk.Visibility, (std::vector<LengthEncodedVoxel>{{4, 1}, {0, 7}}));
    // Bytes after the end marker (left by an older, longer file) are never read.
    Bytes longer = HandBuiltModel;
    longer.insert(longer.end(), {0x13, 0x00, 0xAA, 0xBB});
    EXPECT_EQ(LoadError(t.World, longer), "(loaded)");
}

TEST(ModelFileRuns, RunEncodingExamples) {
    struct Case {
        std::vector<std::pair<uint8_t, int>> input;  // (id, count)
        Bytes expected;
    };
    // A run is a value byte and a count byte, with at most 255 voxels per run. The exception is a
    // full run of 255 empty voxels, which shrinks to the single byte FF. So 300 empties become FF
    // plus (0, 45), while 254 empties and 255 voxels of id 7 keep the pair form.
    const Case cases[] = {
        {{{0, 300}}, {0xFF, 0x00, 0x2D}},
        {{{7, 255}}, {0x07, 0xFF}},
        {{{0, 254}}, {0x00, 0xFE}},
        {{{3, 1}, {2, 1}, {3, 1}}, {0x03, 0x01, 0x02, 0x01, 0x03, 0x01}},
        {{{0, 4096}},
         [] {
             // 4096 = 16 x 255 + 16: sixteen single-byte runs, then a pair for the remaining
             // sixteen voxels.
             Bytes b(16, 0xFF);
             b.insert(b.end(), {0x00, 0x10});
             return b;
         }()},
    };
    for (const auto& c : cases) {
        std::vector<Voxel> voxels;
        for (auto [id, count] : c.input) voxels.insert(voxels.end(), static_cast<size_t>(count), Voxel{id, 0, 0, 0});
        Bytes out;
        VoxelSaveController::WriteRuns(out, voxels, false);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(ModelFileTest, EmptyWorldIsWrittenButRejectedOnRead) {
    TestWorld t({2, 2, 2});
    t.World.CreateChunkAt(int3{0, 0, 0});
    const Bytes bytes = SaveToBytes(t.World, 0x3F);
    // The header is the shortest possible: two length bytes and ten field bytes make 12. With the
    // version byte and the end marker the file has 15 bytes, which is the position named in the
    // error below.
    EXPECT_EQ(bytes, (Bytes{0x03, 0x0C, 0x00, 0x00, 0x02, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(LoadError(t.World, bytes), "Strange. Position: 15");
}

TEST_F(ModelFileTest, MultiChunkWorldWithVariantsRoundTrips) {
    TestWorld t;
    // A fixed seed makes the same world on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    const char* names[] = {"Stone.Block", "Glass.Block", "Stairs.Block", "Fence.Block", "Leaves.Block"};
    // Number of variants for the name at the same position. The random variant is taken modulo
    // this value, and all combinations together give 23 palette entries, far below the limit of
    // 254.
    const int variants[] = {1, 1, 4, 16, 1};
    for (int cx = -1; cx <= 1; ++cx) {
        for (int cz = 0; cz <= 1; ++cz) {
            Chunk* chunk = t.World.CreateChunkAt(int3{cx, 0, cz});
            // Gives offsets 1, 2 and 3 for the three chunk columns along X, so a mixed-up record
            // shows.
            chunk->UpOffset = static_cast<uint8_t>(cx + 2);
            for (int i = 0; i < 900; ++i) {
                const int kind = static_cast<int>(random() % 5);
                const int3 w{cx * 16 + static_cast<int>(random() % 16), static_cast<int>(random() % 16),
                             cz * 16 + static_cast<int>(random() % 16)};
                t.World.SetVoxel(w, names[kind],
                                 static_cast<uint8_t>(random() % static_cast<unsigned>(variants[kind])));
            }
            for (auto& voxel : chunk->Blocks) voxel.Visibility = static_cast<uint8_t>(random() % 64);
        }
    }
    // Keeps bits 0, 2 and 5. A voxel with all six bits set (63) must come back as 37, so the
    // comparison below masks the source value too.
    const uint8_t mask = 0x25;
    VoxelSaveController::Save(t.World, dir / "world.vox", mask);

    TestWorld fresh;
    std::vector<std::string> fileNames;
    const auto map = VoxelSaveController::Load(fresh.World, dir / "world.vox", fileNames);
    ASSERT_EQ(map.size(), 6u);
    for (auto [key, chunk] : t.World.ChunkMap()) {
        SCOPED_TRACE(std::to_string(key.x) + "," + std::to_string(key.z));
        const ChunkData& data = map.at(key);
        EXPECT_EQ(data.UpOffset, chunk->UpOffset);
        // Slot 0 of a chunk's palette stands for the empty voxel and is not stored, so file entry
        // i corresponds to slot i + 1.
        ASSERT_EQ(data.Pallete.size(), static_cast<size_t>(chunk->PalleteLength - 1));
        for (size_t i = 0; i < data.Pallete.size(); ++i) {
            EXPECT_EQ(fileNames.at(static_cast<size_t>(data.Pallete[i].Index)), chunk->Pallete[i + 1]->Name);
            EXPECT_EQ(data.Pallete[i].Variant, chunk->Pallete[i + 1]->Variant);
        }
        const Bytes ids = Expand(data.Voxels, 4096);
        const Bytes visibility = Expand(data.Visibility, 4096);
        for (size_t i = 0; i < 4096; ++i) {
            ASSERT_EQ(ids[i], chunk->Blocks[i].Id) << i;
            ASSERT_EQ(visibility[i], chunk->Blocks[i].Visibility & mask) << i;
        }
    }
}

TEST_F(ModelFileTest, NoisyChunksGetABlockEachInsteadOfOverflowing) {
    TestWorld t;
    for (int c = 0; c < 4; ++c) {
        Chunk* chunk = t.World.CreateChunkAt(int3{c, 0, 0});
        for (int i = 0; i < 4096; ++i) {
            // Every second voxel is empty, so no two neighbours in index order share an id and
            // each voxel costs a two-byte run.
            chunk->Blocks[static_cast<size_t>(i)] = Voxel{0, static_cast<uint8_t>(i % 2), 0, 0};
            // The position is the inverse of index = 256x + 16y + z, so the block lands in the
            // same voxel i that the lines around it address.
            if (i % 2) t.World.SetVoxel(int3{c * 16, 0, 0} + int3{i / 256, (i / 16) % 16, i % 16}, "Stone.Block", 0);
            chunk->Blocks[static_cast<size_t>(i)].Visibility = static_cast<uint8_t>(i % 2);
        }
    }
    // Each record takes 7 + 8192 + 8192 = 16391 bytes. Two of them exceed the 32767 that a block
    // length can express, so the four chunks need four blocks.
    const Bytes bytes = SaveToBytes(t.World, 0x3F);
    std::vector<std::string> names;
    const auto map = VoxelSaveController::Load(t.World, std::span<const uint8_t>(bytes), names);
    ASSERT_EQ(map.size(), 4u);
    // All 4096 runs have length 1; neighbouring runs must not be merged or lost on the way back.
    EXPECT_EQ(map.at(int3{3, 0, 0}).Voxels.size(), 4096u);
}

// Blocks are cut after the record that leaves fewer than 8192 of the 32768 buffer bytes free, and only
// a record that would carry its block past 32767 bytes starts a new block early.
TEST_F(ModelFileTest, BlocksAreCutAfterTheRecordThatLeavesLessThan8192BytesFree) {
    // Bytes of a run list over 4096 voxels: `alternating` voxels of 1, 2, 1, ... then empty ones.
    auto runBytes = [](int alternating) {
        const int empty = 4096 - alternating;
        // Alternating voxels cost one pair each; the empty rest costs one byte per full 255 and a
        // pair for what is left. For 2400 alternating: 4800 + 6 + 2 = 4808.
        return 2 * alternating + empty / 255 + (empty % 255 != 0 ? 2 : 0);
    };
    struct Case {
        int Chunks;
        int AlternatingIds;
        int AlternatingVisibility;
        std::vector<int> RecordsPerBlock;
    };
    const Case cases[] = {
        {5, 2400, 0, {5}},        // 4833-byte records: all five fit before the free space drops below 8192
        {6, 4096, 400, {3, 3}},   // 9015-byte records: the third leaves 5721 bytes free
        {4, 4096, 1900, {2, 2}},  // 12009-byte records: a third would overrun the block, so it starts a new one
    };
    for (const Case& c : cases) {
        TestWorld t;
        for (int k = 0; k < c.Chunks; ++k) {
            Chunk* chunk = t.World.CreateChunkAt(int3{k, 0, 0});
            // These two calls put ids 1 and 2 into the chunk's palette. The loop below writes ids
            // straight into the voxels, and an id without a palette entry makes the save fail.
            t.World.SetVoxel(int3{16 * k, 0, 0}, "Stone.Block", 0);
            t.World.SetVoxel(int3{16 * k, 0, 1}, "Glass.Block", 0);
            for (int i = 0; i < 4096; ++i) {
                Voxel& voxel = chunk->Blocks[static_cast<size_t>(i)];
                voxel.Id = i < c.AlternatingIds ? static_cast<uint8_t>(1 + i % 2) : 0;
                voxel.Visibility = i < c.AlternatingVisibility ? static_cast<uint8_t>(1 + i % 2) : 0;
            }
        }
        // The 7 fixed bytes are the position (4), the up offset (1) and the palette index (2). In
        // the first case that makes 7 + 4808 + 18 = 4833.
        const int record = 7 + runBytes(c.AlternatingIds) + runBytes(c.AlternatingVisibility);
        const Bytes bytes = SaveToBytes(t.World, 0x3F);
        // The first block's length sits at the end of the header: 1 + header length.
        size_t at = 1 + static_cast<size_t>(bytes[1] | (bytes[2] << 8));
        std::vector<int> blocks;
        while (true) {
            // Checked before both length bytes are read, and fatal, so a wrong length ends the
            // test instead of reading past the data.
            ASSERT_LE(at + 2, bytes.size());
            const int length = bytes[at] | (bytes[at + 1] << 8);
            if (length == 0) break;
            blocks.push_back(length);
            at += static_cast<size_t>(length);
        }
        // After the loop, at points to the end marker, which has to be the last two bytes of the
        // file.
        EXPECT_EQ(at + 2, bytes.size());
        std::vector<int> expected;
        // The leading 2 is the block's own length field. Three records of 9015 bytes give a block
        // of 27047.
        for (const int records : c.RecordsPerBlock) expected.push_back(2 + records * record);
        EXPECT_EQ(blocks, expected) << "records of " << record << " bytes";
        std::vector<std::string> names;
        EXPECT_EQ(VoxelSaveController::Load(t.World, std::span<const uint8_t>(bytes), names).size(),
                  static_cast<size_t>(c.Chunks));
    }
}

TEST_F(ModelFileTest, WideNameIndicesFromTheTwoHundredFiftySeventhName) {
    // 256 names use indices 0 to 255, which still fit in one byte; one more name forces the wide
    // form.
    for (int count : {256, 257}) {
        SCOPED_TRACE(count);
        std::vector<Block> blocks;
        for (int i = 0; i < count; ++i) blocks.push_back(MakeBlock("N" + std::to_string(i), EBlockMesh::Block));
        TestWorld t({2, 2, 2}, blocks);
        for (int i = 0; i < count; ++i) {
            const int3 chunk{i / 8, 0, 0};
            // Eight names share a chunk, so this is called eight times per position. The test
            // depends on an existing chunk being kept, since otherwise fewer names than count
            // would reach the file.
            t.World.CreateChunkAt(chunk);
            // Spreads i % 8 over the eight cells of the chunk. For i = 13 the chunk is 1 and the
            // cell is (3, 0, 1).
            t.World.SetVoxel(int3{chunk.x * 2 + (i % 8) / 4, (i % 4) / 2, i % 2}, "N" + std::to_string(i), 0);
        }
        const Bytes bytes = SaveToBytes(t.World, 0);
        EXPECT_EQ(bytes[3], count > 256 ? 1 : 0);
        std::vector<std::string> names;
        const auto map = VoxelSaveController::Load(t.World, std::span<const uint8_t>(bytes), names);
        EXPECT_EQ(names.size(), static_cast<size_t>(count));
        const ChunkData& last = map.at(int3{(count - 1) / 8, 0, 0});
        // The name placed last is the last palette entry of the last chunk. With 257 names that
        // chunk holds N256 alone.
        EXPECT_EQ(names.at(static_cast<size_t>(last.Pallete.back().Index)), "N" + std::to_string(count - 1));
    }
}

TEST_F(ModelFileTest, OlderVersionsReadWithoutUpOffsetOrVisibility) {
    TestWorld t({2, 2, 2});
    for (uint8_t version : {0, 1, 2}) {
        ModelBuilder model;
        model.Version = version;
        model.Blocks = {
            ModelBuilder::Record(1, -1, 3, 0, {0x01, 0x02, 0x00, 0x05, 0x02, 0x01}, {0x04, 0x01, 0x00, 0x07}, version)};
        std::vector<std::string> names;
        const Bytes bytes = model.Build();
        const auto map = VoxelSaveController::Load(t.World, std::span<const uint8_t>(bytes), names);
        const ChunkData& chunk = map.at(int3{1, 0, -1});
        EXPECT_EQ(chunk.UpOffset, version >= 2 ? 3 : 0);
        EXPECT_TRUE(chunk.Visibility.empty());
        EXPECT_EQ(chunk.Voxels.size(), 3u);
    }
}

TEST_F(ModelFileTest, LaterRecordOfAColumnWins) {
    TestWorld t({2, 2, 2});
    ModelBuilder model;
    model.ChunkCount = 2;
    // Both records name column (1, -1) and each sits in a block of its own. They differ in up
    // offset, 3 and 4, which shows which one was kept.
    model.Blocks = {ModelBuilder::Record(1, -1, 3, 0, {0x01, 0x08}, {0x00, 0x08}),
                    ModelBuilder::Record(1, -1, 4, 0, {0x02, 0x08}, {0x00, 0x08})};
    std::vector<std::string> names;
    const Bytes bytes = model.Build();
    const auto map = VoxelSaveController::Load(t.World, std::span<const uint8_t>(bytes), names);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(int3{1, 0, -1}).UpOffset, 4);
}

TEST_F(ModelFileTest, EveryTruncationFailsCleanly) {
    TestWorld t({2, 2, 2});
    // Tries every proper prefix, from the empty file up to one that lacks just the last byte of
    // the end marker, so even a file with its chunk data complete is refused without the full
    // marker.
    for (size_t length = 0; length < HandBuiltModel.size(); ++length) {
        const Bytes cut(HandBuiltModel.begin(), HandBuiltModel.begin() + static_cast<long>(length));
        const std::string error = LoadError(t.World, cut);
        EXPECT_NE(error, "(loaded)") << "cut at " << length;
    }
}

TEST_F(ModelFileTest, InconsistentFilesFailWithAClearError) {
    TestWorld t({2, 2, 2});
    struct Case {
        const char* name;
        std::function<void(ModelBuilder&)> change;
        std::string message;  // a part of the expected error
    };
    const Case cases[] = {
        {"version 4", [](ModelBuilder& m) { m.Version = 4; }, "Version mismatch. Expected 3 but got 4!"},
        {"version 200", [](ModelBuilder& m) { m.Version = 200; }, "Version mismatch. Expected 3 but got 200!"},
        {"chunk size", [](ModelBuilder& m) { m.Size[0] = 8; },
         "World size mismatch! Expected int3(2, 2, 2) but got int3(8, 2, 2)!"},
        {"unknown name", [](ModelBuilder& m) { m.Names[1] = "Gold.Block"; },
         "Can't find block in pallete: 'Gold.Block'"},
        {"header length too large", [](ModelBuilder& m) { m.HeaderLengthOverride = 40000; }, "outside 12..32768"},
        {"header length too small", [](ModelBuilder& m) { m.HeaderLengthOverride = 5; }, "outside 12..32768"},
        {"header length short by one", [](ModelBuilder& m) { m.HeaderLengthOverride = 41; }, "header"},
        {"header length long by one", [](ModelBuilder& m) { m.HeaderLengthOverride = 43; }, "header"},
        {"name index out of range",
         [](ModelBuilder& m) {
             m.Palettes = {{0x02, 0x00, 0x00, 0x02, 0x01}};
         },
         "names block 2 of 2"},
        {"palette of 255 entries",
         [](ModelBuilder& m) {
             // One count byte and 255 zeroed entries. Ids are one byte, 0 means empty and FF opens
             // the short run of empties, which leaves 1 to 254 for palette entries.
             m.Palettes = {Bytes(1 + 2 * 255, 0x00)};
             m.Palettes[0][0] = 0xFF;
         },
         "exceeds the 254"},
        {"record palette out of range",
         [](ModelBuilder& m) {
             m.Blocks = {ModelBuilder::Record(1, -1, 3, 1, {0x01, 0x08}, {0x00, 0x08})};
         },
         "uses palette 1 of 1"},
        {"block id beyond the palette",
         [](ModelBuilder& m) {
             // The palette has two entries, so 2 is the highest id a record may use.
             m.Blocks = {ModelBuilder::Record(1, -1, 3, 0, {0x03, 0x08}, {0x00, 0x08})};
         },
         "uses block 3"},
        {"runs over the volume",
         [](ModelBuilder& m) {
             m.Blocks = {ModelBuilder::Record(1, -1, 3, 0, {0x01, 0x05, 0x02, 0x04}, {0x00, 0x08})};
         },
         "runs cover 9 voxels, the chunk volume is 8"},
        {"a single 255 run overshoots",
         [](ModelBuilder& m) {
             // FF needs no count byte: it stands for 255 empty voxels by itself, far above the
             // volume of 8.
             m.Blocks = {ModelBuilder::Record(1, -1, 3, 0, {0xFF}, {0x00, 0x08})};
         },
         "runs cover 255 voxels"},
        {"visibility short of the volume",
         [](ModelBuilder& m) {
             // The record ends with its block after seven of eight values, and no other block
             // follows.
             m.Blocks = {ModelBuilder::Record(1, -1, 3, 0, {0x01, 0x08}, {0x00, 0x07})};
         },
         "truncated"},
        {"run of length 0",
         [](ModelBuilder& m) {
             m.Blocks = {ModelBuilder::Record(1, -1, 3, 0, {0x01, 0x00, 0x01, 0x08}, {0x00, 0x08})};
         },
         "run of length 0"},
        {"bytes after the last record", [](ModelBuilder& m) { m.Blocks[0].push_back(0x00); },
         "1 bytes follow the last chunk record"},
        {"more records announced than stored", [](ModelBuilder& m) { m.ChunkCount = 2; },
         "ends after 1 of 2 chunk records"},
        {"record spans two blocks",
         [](ModelBuilder& m) {
             // The first nine bytes end after the first id run, so the remaining runs fall into
             // the next block. Here more data does follow, and the error differs from the
             // truncated one above.
             Bytes all = m.Blocks[0];
             m.Blocks = {Bytes(all.begin(), all.begin() + 9), Bytes(all.begin() + 9, all.end())};
         },
         "spans two blocks"},
        {"a block after the last record", [](ModelBuilder& m) { m.Blocks.push_back({0x01}); },
         "instead of the end marker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder model;
        c.change(model);
        Bytes bytes = model.Build();
        const std::string error = LoadError(t.World, bytes);
        EXPECT_NE(error, "(loaded)");
        // Comparing a part of the message ties each case to its own check; without it, a file
        // refused for an unrelated reason would pass.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(ModelFileTest, BadCountsAndBlockLengthsAreRefused) {
    TestWorld t({2, 2, 2});
    Bytes negativeNames = HandBuiltModel;
    // Offset 7 follows the version (1), header length (2), wide flag (1) and chunk size (3).
    // Counts are read as signed, so FF FF is -1 and not 65535.
    negativeNames[7] = 0xFF;  // name count -1
    negativeNames[8] = 0xFF;
    EXPECT_NE(LoadError(t.World, negativeNames).find("name count -1"), std::string::npos);
    Bytes manyPalettes = HandBuiltModel;
    // The two names take 12 and 13 bytes from offset 9, which puts the palette count at 34.
    manyPalettes[34] = 0xFF;  // palette count 32767
    manyPalettes[35] = 0x7F;
    EXPECT_NE(LoadError(t.World, manyPalettes).find("palette count 32767"), std::string::npos);
    // A length of 1 is smaller than the length field itself, -2 is negative, and 0x7FFF reaches
    // far beyond the end of the data. Offset 43 is the first block's length.
    for (int length : {1, -2, 0x7FFF}) {
        SCOPED_TRACE(length);
        Bytes bytes = HandBuiltModel;
        bytes[43] = static_cast<uint8_t>(length & 0xFF);
        bytes[44] = static_cast<uint8_t>((length >> 8) & 0xFF);
        EXPECT_NE(LoadError(t.World, bytes), "(loaded)");
    }
}

TEST_F(ModelFileTest, RefusedSavesLeaveThePreviousFileIntact) {
    TestWorld t({2, 2, 2});
    BuildHandWorld(t.World);
    VoxelSaveController::Save(t.World, dir / "model.vox", 0x3D);
    const Bytes before = Platform::Files::ReadWholeFile(dir / "model.vox");

    // A chunk that would need a 255th palette entry is refused before the write.
    std::vector<Block> blocks = SampleBlocks();
    for (int i = 0; i < 300; ++i) blocks.push_back(MakeBlock("B" + std::to_string(i), EBlockMesh::Block));
    blocks.push_back(MakeBlock(std::string(256, 'L'), EBlockMesh::Block));
    TestWorld big({16, 16, 16}, blocks);
    Chunk* chunk = big.World.CreateChunkAt(int3{0, 0, 0});
    // Fills the palette to its limit: 254 different blocks in 254 different cells take ids 1 to
    // 254.
    for (int i = 0; i < 254; ++i) big.World.SetVoxel(int3{i % 16, i / 16, 0}, "B" + std::to_string(i), 0);
    EXPECT_THROW(big.World.SetVoxel(int3{0, 0, 3}, "B254", 0), ChunkPalleteFullError);
    chunk->Blocks[9].Id = 255;  // a palette index the chunk does not hold
    EXPECT_THROW(VoxelSaveController::Save(big.World, dir / "model.vox", 0x3F), VoxelFileError);
    EXPECT_EQ(Platform::Files::ReadWholeFile(dir / "model.vox"), before);

    // A block name too long for its byte count.
    TestWorld named({2, 2, 2}, blocks);
    named.World.CreateChunkAt(int3{0, 0, 0});
    // A name's length is stored in one byte, so 255 characters is the longest that fits and this
    // name is one too long.
    named.World.SetVoxel(int3{0, 0, 0}, std::string(256, 'L'), 0);
    EXPECT_THROW(VoxelSaveController::Save(named.World, dir / "model.vox", 0x3F), VoxelFileError);
    EXPECT_EQ(Platform::Files::ReadWholeFile(dir / "model.vox"), before);
    // model.vox has to be the single entry, so a refused save must not leave a partial or
    // temporary file beside it either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ModelFileTest, MissingFileAndStreamForms) {
    TestWorld t({2, 2, 2});
    std::vector<std::string> names;
    // A file that cannot be found is reported with the same error type as a malformed one, so
    // callers can handle both alike.
    EXPECT_THROW(VoxelSaveController::Load(t.World, dir / "missing.vox", names), VoxelFileError);
    std::istringstream stream(std::string(HandBuiltModel.begin(), HandBuiltModel.end()));
    EXPECT_EQ(VoxelSaveController::Load(t.World, stream, names).size(), 1u);
    EXPECT_EQ(VoxelSaveController::Load(t.World, VoxFile{HandBuiltModel}, names).size(), 1u);
}

// Damages a valid file with one to four random edits per round and accepts two outcomes, a normal
// load or a VoxelFileError. Any other exception escapes the catch and fails the test.
TEST_F(ModelFileTest, RandomlyDamagedFilesLoadOrFailWithAFileError) {
    TestWorld t({2, 2, 2});
    for (int c = 0; c < 3; ++c) {
        t.World.CreateChunkAt(int3{c, 0, -c});
        t.World.SetVoxel(int3{c * 2, c % 2, -c * 2}, c == 1 ? "Stairs.Block" : "Stone.Block",
                         static_cast<uint8_t>(c == 1 ? 3 : 0));
        t.World.SetVoxel(int3{c * 2 + 1, 1, -c * 2 + 1}, "Fence.Block", static_cast<uint8_t>(5 + c));
    }
    const Bytes original = SaveToBytes(t.World, 0x3F);
    // The constant seed repeats the same sequence of damage on every run.
    std::mt19937 random(20261227);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<uint8_t>(random());
                    break;
                case 1:
                    bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                    break;
                case 2:
                    bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
                    break;
                default:
                    // Cuts the file at a random position, which may be 0 and leave it empty.
                    bytes.resize(at);
                    break;
            }
            // The next edit would compute random() % 0, so the edits stop here and the empty file
            // goes to the reader as it is.
            if (bytes.empty()) break;
        }
        // A new list per round, because Load appends and the names would pile up over 3000 rounds.
        std::vector<std::string> names;
        try {
            VoxelSaveController::Load(t.World, std::span<const uint8_t>(bytes), names);
            ++loaded;
        } catch (const VoxelFileError&) {}
    }
    // Some damage goes unnoticed by design, such as a changed up offset, so the test asks for at
    // least one refusal rather than for all rounds to fail.
    EXPECT_LT(loaded, 3000);
}
