// The block file: block sizes and padding, the end block, the strings and dictionary writers and
// readers, and bad input (truncated, size 0, unknown block types, keys too long, no free space), plus
// the previous file surviving a save that does not finish.

#include <algorithm>

#include <gtest/gtest.h>

#include "PersistenceSupport.hpp"
#include "persistence/FileDataService.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"
#include "support/TempFolder.hpp"

namespace PersistenceTest {
namespace {

using namespace Tolvar::DataService;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Runs a FileDataService on real files in a temporary folder, comparing the bytes it writes by
// position and feeding its readers files built by hand. A save is SaveFile, any Write calls, then
// Eof; until Eof the path keeps its old content, and Discard drops the unfinished save. Reading is
// LoadFile, Read and Close, or Load, which does it all in one call. On disk a block is a
// little-endian u16 holding the number of 16-byte units, then a body of type byte, u16 count,
// payload and padding. The services share one stream, whose writer has to be empty again after a
// failure.
class FileDataServiceTest : public ::testing::Test {
protected:
    FileDataServiceTest() {
        // The generator is shared by the whole process, so a fixed seed makes its draws repeat,
        // and the destructor puts the default seed back for the tests that follow.
        Platform::Random::Shared().SetSeed(11);
        // A fixed answer well above the limit of 10 keeps the tests independent of the real disk.
        files.SetSpaceQuery([](const std::filesystem::path&) { return std::uint64_t{1000}; });
    }
    ~FileDataServiceTest() override { Platform::Random::Shared().SetSeed(Platform::Random::DefaultSeed); }

    // A file of one Bytes block with `n` payload bytes of 0xAB, and the end block.
    std::vector<std::uint8_t> WritePayload(std::size_t n) {
        files.SaveFile(path);
        files.Write([n](NetDataWriter& writer) {
            for (std::size_t i = 0; i < n; ++i) writer.Put(std::uint8_t{0xAB});
        });
        // Eof writes the end block and puts the finished file at the path, so the bytes can be
        // read straight after it.
        files.Eof();
        return ReadBytes(path);
    }

    // The order of these members matters: path is built from temp and files from stream.
    // Destruction runs backwards, so the service lets go of its files before the folder goes.
    TempFolder temp;
    std::filesystem::path path = temp.Path / "save.sqlite";
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    FileDataService files{stream};
};

// Units is the type byte, the two count bytes and the payload, rounded up to 16. A payload of 13
// makes exactly 16 bytes and one unit; 14 makes 17 and needs a second.
struct SizeCase {
    std::size_t Payload;
    std::uint16_t Units;
};

class BlockSizes : public FileDataServiceTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BlockSizes, TheBodyIsTheTypeCountPayloadAndPaddingInWholeUnitsOf16) {
    const SizeCase c = GetParam();
    const auto bytes = WritePayload(c.Payload);
    // The two size bytes are not part of the units they count: a payload of 1000 gives a body of
    // 1003, so 63 units and a block of 2 + 1008 = 1010 bytes.
    const std::size_t block = 2 + 16u * c.Units;
    ASSERT_EQ(bytes.size(), block + FileDataService::EndBlockLength);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), c.Units);
    EXPECT_EQ(bytes[2], 1);  // Bytes
    // The count is 1 although the payload may hold many values or none: one Write with a callback
    // counts as one element.
    EXPECT_EQ(bytes[3] | (bytes[4] << 8), 1);
    for (std::size_t i = 5; i < 5 + c.Payload; ++i) EXPECT_EQ(bytes[i], 0xAB);
    for (std::size_t i = 5 + c.Payload; i < block; ++i) EXPECT_LT(bytes[i], 255) << "padding byte " << i;
    // The end block.
    EXPECT_EQ(bytes[block], 1);
    EXPECT_EQ(bytes[block + 1], 0);
    EXPECT_EQ(bytes[block + 2], 255);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockSizes,
                         ::testing::Values(SizeCase{11, 1}, SizeCase{13, 1}, SizeCase{14, 2}, SizeCase{0, 1},
                                           SizeCase{1000, 63}));

TEST_F(FileDataServiceTest, PaddingNeverTakes255WhileTheEndBlockMay) {
    bool endHas255 = false;
    for (int round = 0; round < 200; ++round) {
        const auto bytes = WritePayload(1);  // 14 padding bytes per block
        // The single payload byte sits at 5, so 6 to 17 is the padding up to the end of the
        // 18-byte block.
        for (std::size_t i = 6; i < 18; ++i) ASSERT_LT(bytes[i], 255);
        // The end block starts at 18. The search begins at 21 to step over its size and its type
        // byte, which is itself 255 and would make the check pass every time.
        endHas255 |= std::count(bytes.begin() + 21, bytes.end(), 255) > 0;
    }
    EXPECT_TRUE(endHas255);
}

TEST_F(FileDataServiceTest, ABlockReadsBackAsWrittenAndBytesBehindTheEndBlockAreIgnored) {
    files.SaveFile(path);
    files.Write([](NetDataWriter& writer) {
        writer.Put(std::int32_t{-5});
        writer.PutStringByte("Wood");
    });
    files.Eof();
    auto bytes = ReadBytes(path);
    // Read as a block size these bytes would ask for far more than the file holds, so a reader
    // that went on past the end block would fail.
    bytes.insert(bytes.end(), {9, 9, 9, 9, 9});
    WriteBytes(path, bytes);

    ASSERT_TRUE(files.LoadFile(path));
    files.Read([](EFileDataType type, NetDataReader& reader) {
        EXPECT_EQ(type, EFileDataType::Bytes);
        // With Read the callback starts at the payload, behind the count. The callback given to
        // Load in the next test has to take the count off itself.
        EXPECT_EQ(reader.GetInt(), -5);
        EXPECT_EQ(reader.GetStringByte(), "Wood");
    });
    files.Read([](EFileDataType type, NetDataReader&) { EXPECT_EQ(type, EFileDataType::Eof); });
    files.Close();
    EXPECT_FALSE(files.IsReading());
}

TEST_F(FileDataServiceTest, StringsAndByteArraysRoundTripAndAnEmptyListWritesNoBlock) {
    std::vector<std::string> many;
    // Each text takes 24 to 27 bytes in UTF-8 and a length byte, about 83,000 bytes in all. That
    // is far below the 1,048,560 a block's size field can express, so the writer splits the list
    // well before that limit.
    for (int i = 0; i < 3000; ++i) many.push_back("string number " + std::to_string(i) + " тест");
    const std::vector<std::uint8_t> raw{1, 2, 3, 4, 5, 6};
    files.SaveFile(path);
    files.Write(std::span<const std::string>());
    files.Write(many);
    // Starts at offset 2, and -1 means up to the end, so 3, 4, 5, 6 are written behind a u32
    // length of 4.
    files.Write(raw, 2, -1);
    files.Eof();

    std::vector<std::string> read;
    std::vector<std::uint8_t> bytes;
    int strings = 0;
    files.Load(path, [&](EFileDataType type, NetDataReader& reader) {
        // Returning true ends the load; false asks for the next block.
        if (type == EFileDataType::Eof) return true;
        const std::uint16_t count = reader.GetUShort();
        if (type == EFileDataType::Strings) {
            ++strings;
            for (int i = 0; i < count; ++i) read.push_back(reader.GetStringByte());
        } else {
            EXPECT_EQ(count, 1);
            bytes.resize(reader.GetUInt());
            reader.GetBytes(bytes, 0, static_cast<int>(bytes.size()));
        }
        return false;
    });
    EXPECT_EQ(read, many);
    EXPECT_GT(strings, 1);  // more than one block's worth
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{3, 4, 5, 6}));

    files.SaveFile(path);
    files.Write(std::span<const std::string>());
    files.Eof();
    // 18 bytes is the end block alone, 2 for the size and one unit of 16, so the empty list left
    // nothing in the file.
    EXPECT_EQ(ReadBytes(path).size(), 18u);
}

TEST_F(FileDataServiceTest, ADictionaryRoundTripsAndOverwritesKeysOfTheGivenDictionary) {
    FileDataService::Dictionary saved;
    for (int i = 0; i < 40; ++i) saved["key" + std::to_string(i)] = std::vector<std::uint8_t>(3000, std::uint8_t(i));
    // SaveDictionary finishes the file itself and needs no Eof from the caller.
    files.SaveDictionary(path, saved);
    FileDataService::Dictionary loaded{{"key3", {1}}, {"other", {2}}};
    files.Load(path, loaded);
    // The 40 saved keys and "other" make 41: key3 was there already and only has its value
    // replaced.
    EXPECT_EQ(loaded.size(), 41u);
    EXPECT_EQ(loaded["other"], (std::vector<std::uint8_t>{2}));
    for (const auto& [key, value] : saved) EXPECT_EQ(loaded[key], value) << key;
    EXPECT_FALSE(files.IsReading());

    // A missing file leaves the dictionary untouched and opens nothing.
    FileDataService::Dictionary untouched{{"a", {1}}};
    files.Load(temp.Path / "missing", untouched);
    EXPECT_EQ(untouched.size(), 1u);
    EXPECT_FALSE(files.LoadFile(temp.Path / "missing"));
    EXPECT_FALSE(files.IsReading());
}

// A dictionary block of one entry `key` -> one byte, built by hand.
std::vector<std::uint8_t> DictionaryBlock(const std::string& key, std::uint8_t type = 1) {
    // The body is the type, a u16 count of 1, the key behind its length byte, a u32 value length
    // of 1 and the value 42. For "key" that is 12 bytes, padded to 16.
    std::vector<std::uint8_t> body{type, 1, 0, static_cast<std::uint8_t>(key.size())};
    body.insert(body.end(), key.begin(), key.end());
    body.insert(body.end(), {1, 0, 0, 0, 42});
    while (body.size() % 16 != 0) body.push_back(0);
    std::vector<std::uint8_t> block{static_cast<std::uint8_t>(body.size() / 16), 0};
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

TEST_F(FileDataServiceTest, DictionaryReadersStopAfter128Blocks) {
    std::vector<std::uint8_t> file;
    for (int i = 0; i < 130; ++i) {
        const auto block = DictionaryBlock("k" + std::to_string(i));
        file.insert(file.end(), block.begin(), block.end());
    }
    WriteBytes(path, file);
    FileDataService::Dictionary loaded;
    files.Load(path, loaded);
    // The file has no end block, so only the limit stops the reader. Blocks are numbered from 0,
    // which makes k127 the last one taken and k128 the first left out.
    EXPECT_EQ(loaded.size(), 128u);
    EXPECT_TRUE(loaded.count("k127"));
    EXPECT_FALSE(loaded.count("k128"));
}

struct BadFile {
    const char* Name;
    std::vector<std::uint8_t> Bytes;
    const char* Message;
};

class BadFiles : public FileDataServiceTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWithAClearErrorAndCloseTheFile) {
    WriteBytes(path, GetParam().Bytes);
    // Opening does not look at the content: even the empty file opens, and the error comes with
    // the first Read.
    ASSERT_TRUE(files.LoadFile(path));
    try {
        // Most cases fail in this first Read. SecondBlockCut gets through it and fails in the
        // second, which shows that a good block before the bad one changes nothing.
        files.Read([](EFileDataType, NetDataReader&) {});
        files.Read([](EFileDataType, NetDataReader&) {});
        FAIL() << "no error";
    } catch (const SaveFileException& e) {
        EXPECT_STREQ(e.what(), GetParam().Message);
    }
    EXPECT_FALSE(files.IsReading());
}

std::vector<std::uint8_t> ValidBlock() { return DictionaryBlock("key"); }
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected lengths follow from the size field: 2 units ask for 32 bytes and 0xFFFF units for
// 65535 * 16 = 1048560. The number read is what is left behind the two size bytes, or what there
// was of the size itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(BadFile{"Empty", {}, "Something wrong! Should read 2, but read 0"},
                      BadFile{"OneSizeByte", {1}, "Something wrong! Should read 2, but read 1"},
                      BadFile{"BodyCutShort", {2, 0, 1, 1, 0, 5}, "Something wrong! Should read 32, but read 4"},
                      BadFile{"LargestSizeNoBody", {0xFF, 0xFF, 1}, "Something wrong! Should read 1048560, but read 1"},
                      BadFile{"SizeZero", {0, 0, 1, 2, 3}, "Something wrong! A block of size 0 has no type"},
                      BadFile{"SecondBlockCut", Concat(ValidBlock(), {1}),
                              "Something wrong! Should read 2, but read 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FileDataServiceTest, ADictionaryBlockOfAnotherTypeIsOutOfRange) {
    WriteBytes(path, Concat(DictionaryBlock("a"), DictionaryBlock("b", 2)));
    FileDataService::Dictionary loaded;
    EXPECT_THROW(files.Load(path, loaded), Platform::ArgumentOutOfRangeException);
    // The first block is valid, yet its key "a" is missing too: a load that fails hands over
    // nothing of what it had read.
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(files.IsReading());
}

TEST_F(FileDataServiceTest, KeysAndStringsOver255BytesFailNamingTheText) {
    // 256 is the first length that does not fit the single length byte in front of a text.
    const std::string longText(256, 'x');
    files.SaveFile(path);
    try {
        files.Write(std::vector<std::string>{"fine", longText});
        FAIL();
    } catch (const SaveFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Can't save keys larger than 255 elements! " + longText);
    }
    files.Discard();
    // No Discard follows this call, and the folder is still empty below: SaveDictionary removes
    // its own unfinished file when it throws.
    EXPECT_THROW(files.SaveDictionary(path, {{longText, {1}}}), SaveFileException);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(Names(temp.Path).empty());
}

TEST_F(FileDataServiceTest, TenMegabytesOrLessFreeRefusesToSaveAndOpensNothing) {
    std::uint64_t free = 10;
    // The query captures the variable by reference, so the later change to 11 is seen without
    // setting it again.
    files.SetSpaceQuery([&free](const std::filesystem::path&) { return free; });
    for (auto save : {std::function<void()>([&] { files.SaveFile(path); }), std::function<void()>([&] {
                          files.SaveDictionary(path, {{"a", {1}}});
                      })}) {
        try {
            save();
            FAIL();
        } catch (const SaveFileException& e) {
            EXPECT_STREQ(e.what(), "[FileDataService] Not enough memory space!");
        }
        EXPECT_FALSE(files.IsWriting());
        EXPECT_TRUE(Names(temp.Path).empty());
    }
    // The limit itself is refused: 10 is too little and 11 is the first value that passes.
    free = 11;
    EXPECT_TRUE(files.HasAvailableSpace(path));
}

TEST_F(FileDataServiceTest, ASaveThatDoesNotFinishLeavesThePreviousFileAsItWas) {
    const auto previous = WritePayload(20);
    // Discarded before the end block.
    files.SaveFile(path);
    files.Write([](NetDataWriter& writer) { writer.Put(std::uint8_t{1}); });
    files.Discard();
    EXPECT_EQ(ReadBytes(path), previous);
    // A writer that fails halfway.
    files.SaveFile(path);
    // The callback's own exception passes through Write unchanged, and the save still has to be
    // discarded by the caller.
    EXPECT_THROW(files.Write([](NetDataWriter& writer) {
        writer.Put(std::uint8_t{1});
        throw std::runtime_error("broken record");
    }),
                 std::runtime_error);
    files.Discard();
    EXPECT_EQ(ReadBytes(path), previous);
    // Both abandoned saves went to a temporary file, and neither has left it in the folder.
    EXPECT_EQ(Names(temp.Path), std::vector<std::string>{"save.sqlite"});
    // The shared writer is left empty for the next user.
    EXPECT_EQ(stream->Writer.Length(), 0);
    // Dropping the service mid-save drops the temporary file too.
    {
        // Uses the same stream as the fixture's service, and ends with neither Eof nor Discard, so
        // the cleanup is left to the destructor.
        FileDataService other(stream);
        other.SetSpaceQuery([](const std::filesystem::path&) { return std::uint64_t{1000}; });
        other.SaveFile(path);
    }
    EXPECT_EQ(Names(temp.Path), std::vector<std::string>{"save.sqlite"});
}

TEST_F(FileDataServiceTest, DeleteFileRemovesTheFileAndIgnoresAMissingOne) {
    WritePayload(3);
    files.DeleteFile(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NO_THROW(files.DeleteFile(path));
}

}  // namespace
}  // namespace PersistenceTest
