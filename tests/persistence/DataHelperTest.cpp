// The key-value store: the allocator's runs as records come and go, reads bounded by their record, the
// store's written form through a file, and failures that leave the store as it was.

#include <gtest/gtest.h>

#include "PersistenceSupport.hpp"
#include "persistence/DataHelper.hpp"
#include "platform/core/Random.hpp"
#include "support/TempFolder.hpp"

namespace PersistenceTest {
namespace {

using namespace Tolvar::DataService;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

using Runs = std::vector<Pointer>;

// The runs alternate, allocated first and then free, so {0, 35}, {35, 65500} means 35 bytes in use
// and the rest of the 65535 free. The result is a copy and can be compared after later changes.
Runs RunsOf(const DataHelper& data) {
    const auto space = data.Allocator().Space();
    return Runs(space.begin(), space.end());
}

class DataHelperTest : public ::testing::Test {
protected:
    DataHelperTest() {
        // A fixed answer for the free space keeps the tests independent of the disk they run on.
        files.SetSpaceQuery([](const std::filesystem::path&) { return std::uint64_t{1000}; });
    }

    void Set(const std::string& key, std::size_t length, std::uint8_t fill = 7) {
        RawRecord record = RawRecord::OfLength(length, fill);
        data.Set(key, record);
    }
    // The fallback is a single 0xEE, so a missing key cannot be mistaken for a stored empty
    // record.
    std::vector<std::uint8_t> Get(const std::string& key) { return data.Get<RawRecord>(key, RawRecord({0xEE})).Bytes; }
    // Writes the store as a save file and reads it into `into`.
    void ThroughFile(DataHelper& into) {
        // Eof has to end the writing before the same path is opened for reading.
        files.SaveFile(path);
        data.Write(files);
        files.Eof();
        // A failed ASSERT leaves only this helper; the calling test goes on and its own checks
        // then fail too.
        ASSERT_TRUE(files.LoadFile(path));
        into.Read(files);
        files.Close();
    }

    // Declared first because `path` is built from it, and so that it outlives the file service
    // below.
    TempFolder temp;
    std::filesystem::path path = temp.Path / "save.sqlite";
    // One stream serves both the file service and the store, so bytes left in it by one operation
    // could reach the next.
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    FileDataService files{stream};
    DataHelper data{stream};
};

TEST_F(DataHelperTest, RecordsArePlacedBackToBackInOneAllocatedRun) {
    Set("a", 10);
    Set("b", 20);
    Set("c", 5);
    EXPECT_EQ(*data.Find("a"), (Pointer{0, 10}));
    EXPECT_EQ(*data.Find("b"), (Pointer{10, 20}));
    EXPECT_EQ(*data.Find("c"), (Pointer{30, 5}));
    EXPECT_EQ(RunsOf(data), (Runs{{0, 35}, {35, 65500}}));
    EXPECT_EQ(data.AvailableBytes(), 65500);
    EXPECT_EQ(data.Find("b")->ToString(), "[P10 L20]");
}

TEST_F(DataHelperTest, SettingAKeyAgainRewritesInPlaceOrMovesTheRecord) {
    Set("a", 10, 1);
    Set("b", 20, 2);
    Set("a", 10, 3);
    EXPECT_EQ(*data.Find("a"), (Pointer{0, 10}));
    EXPECT_EQ(Get("a"), std::vector<std::uint8_t>(10, 3));
    // Whether the shorter record stays or moves is left open; what counts is its content, its
    // neighbour and the space given back.
    Set("a", 4, 4);
    EXPECT_EQ(Get("a"), std::vector<std::uint8_t>(4, 4));
    EXPECT_EQ(Get("b"), std::vector<std::uint8_t>(20, 2));
    // 4 + 20 bytes are in use, so the six bytes that "a" gave up are free again.
    EXPECT_EQ(data.AvailableBytes(), 65535 - 24);
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DataHelperTest, DeletingTheMiddleRecordSplitsTheRunAndAnEqualRecordJoinsItAgain) {
    Set("a", 10);
    Set("b", 20);
    Set("c", 5);
    data.Delete("b");
    EXPECT_FALSE(data.Has("b"));
    // The freed 20 bytes become a run of their own between two allocated ones.
    EXPECT_EQ(RunsOf(data), (Runs{{0, 10}, {10, 20}, {30, 5}, {35, 65500}}));
    Set("d", 20);
    // The gap is used before the large free run at the end, and since it is filled exactly, the
    // allocated runs on both sides merge.
    EXPECT_EQ(*data.Find("d"), (Pointer{10, 20}));
    EXPECT_EQ(RunsOf(data), (Runs{{0, 35}, {35, 65500}}));
    // The first record's release opens a free run in front.
    data.Delete("a");
    // An allocated run of length zero stands in front to keep the alternation, because the free
    // bytes now begin at 0. Then come "d" and "c" as one run of 20 + 5 bytes.
    EXPECT_EQ(RunsOf(data), (Runs{{0, 0}, {0, 10}, {10, 25}, {35, 65500}}));
    data.Delete("missing");
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"c", "d"}));
}

TEST_F(DataHelperTest, MissingKeysGiveTheDefaultAndTouchNothing) {
    RawRecord result({1, 2});
    // TryGet empties its target when the key is missing, while Fill below leaves its target
    // untouched.
    EXPECT_FALSE(data.TryGet("none", result));
    EXPECT_TRUE(result.Bytes.empty());
    EXPECT_EQ(Get("none"), std::vector<std::uint8_t>{0xEE});
    RawRecord kept({5});
    EXPECT_FALSE(data.Fill("none", kept));
    EXPECT_EQ(kept.Bytes, std::vector<std::uint8_t>{5});
}

TEST_F(DataHelperTest, AReadIsBoundedByItsRecord) {
    Set("short", 3, 1);
    Set("next", 8, 2);
    RawRecord reader;
    // "next" lies directly behind "short", so an unbounded read of five bytes would succeed and
    // return 1, 1, 1, 2, 2.
    reader.ReadCount = 5;
    // Reading past the record's end fails rather than reading the next record's bytes.
    EXPECT_THROW(data.Fill("short", reader), Tolvar::Serialization::NetDataReaderException);
    // Reading less than was written leaves the rest unread.
    reader.ReadCount = 2;
    ASSERT_TRUE(data.Fill("next", reader));
    EXPECT_EQ(reader.Bytes, (std::vector<std::uint8_t>{2, 2}));
}

TEST_F(DataHelperTest, ARecordThatDoesNotFitChangesNothing) {
    Set("big", 65000, 1);
    Set("small", 500, 2);
    // Taken with 65000 + 500 bytes in use and 35 free, to show that the failed Set puts back the
    // very same layout.
    const Runs runs = RunsOf(data);
    try {
        Set("small", 600, 3);  // only 35 + 500 bytes are free once the old record goes
        FAIL();
    } catch (const MemoryAllocatorException& e) {
        // The old 500 bytes count as free for the replacement: 35 + 500 - 600 = -65, the figure in
        // the message.
        EXPECT_STREQ(e.what(), "Can't alloc memory. Length 600 bytes. AvailableSpace: -65.");
    }
    EXPECT_EQ(RunsOf(data), runs);
    EXPECT_EQ(data.AvailableBytes(), 35);
    EXPECT_EQ(Get("small"), std::vector<std::uint8_t>(500, 2));
    EXPECT_THROW(Set("huge", 70000), MemoryAllocatorException);
    // A key's length is stored in one byte, so 256 characters are too many. The one-byte record
    // itself would still fit.
    EXPECT_THROW(Set(std::string(256, 'k'), 1), SaveFileException);
    EXPECT_EQ(data.Count(), 2u);
    // The failed calls must leave the shared writer empty, or their bytes would end up in front of
    // the next record.
    EXPECT_EQ(stream->Writer.Length(), 0);
}

TEST_F(DataHelperTest, ReleasingWhatWasNeverAllocatedFails) {
    MemoryAllocator allocator;
    allocator.Alloc(10);
    try {
        // Position 10 is the first byte behind the allocated run, so this tries the exact border.
        allocator.Release({10, 5});
        FAIL();
    } catch (const MemoryAllocatorException& e) {
        EXPECT_STREQ(e.what(), "Can't release [P10 L5], because there no allocated memory.");
    }
    try {
        allocator.Release({10, 1});
        FAIL();
    } catch (const MemoryAllocatorException& e) {
        EXPECT_STREQ(e.what(), "WTF");
    }
    EXPECT_THROW(allocator.Release({500, 3}), MemoryAllocatorException);
    // 65535 - 10: none of the refused releases changed the count.
    EXPECT_EQ(allocator.AvailableSpace(), 65525);
}

TEST_F(DataHelperTest, TheStoreRoundTripsThroughTheSaveFileInKeyOrder) {
    Set("Version", 6, 1);
    Set("Inventory", 300, 2);
    // A record of no bytes still owns its key and must survive the file.
    Set("Empty", 0);
    DataHelper loaded(stream);
    RawRecord stale({9});
    // Read replaces the content of the store and does not merge, so this key has to be gone
    // afterwards.
    loaded.Set("Stale", stale);
    ThroughFile(loaded);
    // Keys come back in the order they were set, which here is not alphabetical.
    EXPECT_EQ(loaded.Keys(), (std::vector<std::string>{"Version", "Inventory", "Empty"}));
    EXPECT_EQ(loaded.Get<RawRecord>("Inventory", {}).Bytes, std::vector<std::uint8_t>(300, 2));
    // The fallback holds one byte, so an empty result proves that the key was found.
    EXPECT_TRUE(loaded.Get<RawRecord>("Empty", RawRecord({1})).Bytes.empty());

    // An empty store is the two bytes 00 00.
    data.Clear();
    files.SaveFile(path);
    data.Write(files);
    files.Eof();
    const auto bytes = ReadBytes(path);
    // Two blocks, each a two-byte size and 16 bytes of body. The first block's payload begins at
    // offset 5, behind the size and three leading bytes.
    ASSERT_EQ(bytes.size(), 36u);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[6], 0);
}

// A Bytes block holding `payload`, then the end block.
std::vector<std::uint8_t> BytesFile(std::vector<std::uint8_t> payload, std::uint8_t type = 1) {
    // `type` can be changed to build a block that is sound except for its kind.
    std::vector<std::uint8_t> body{type, 1, 0};
    body.insert(body.end(), payload.begin(), payload.end());
    while (body.size() % 16 != 0) body.push_back(0);
    // The size counts units of 16 bytes, low byte first, which is why the body is padded. A
    // payload of two bytes makes a body of 5, padded to 16, and so the size 1, 0.
    std::vector<std::uint8_t> file{static_cast<std::uint8_t>((body.size() / 16) & 0xFF),
                                   static_cast<std::uint8_t>((body.size() / 16) >> 8)};
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), {1, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    return file;
}

// Fragment is searched for inside the error text, so the rest of the message may vary.
struct BadStore {
    const char* Name;
    std::vector<std::uint8_t> File;
    const char* Fragment;
};

// DataHelperTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadStores : public DataHelperTest, public ::testing::WithParamInterface<BadStore> {};

TEST_P(BadStores, FailClearlyAndLeaveTheStoreAsItWas) {
    Set("kept", 4, 9);
    WriteBytes(path, GetParam().File);
    // Opening succeeds even for a broken store; the error is expected from Read.
    ASSERT_TRUE(files.LoadFile(path));
    try {
        data.Read(files);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().Fragment), std::string::npos) << e.what();
    }
    files.Close();
    EXPECT_EQ(data.Keys(), std::vector<std::string>{"kept"});
    EXPECT_EQ(Get("kept"), std::vector<std::uint8_t>(4, 9));
}

std::vector<std::uint8_t> Oversized() {
    // Two records of 40000 bytes: each fits a block, together not the arena.
    std::vector<std::uint8_t> payload{2, 0};
    // Each record has key length 1, the key and its length 0x9C40 = 40000, low byte first.
    // Together they need 80000 of 65535 bytes, so the first fits and the second fails, and the
    // first must not stay behind.
    for (char key : {'a', 'b'}) {
        payload.insert(payload.end(), {1, static_cast<std::uint8_t>(key), 0x40, 0x9C});
        payload.insert(payload.end(), 40000, 1);
    }
    return payload;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStores,
    ::testing::Values(BadStore{"NotBytes", BytesFile({0, 0}, 2), "Wrong type!"},
                      BadStore{"EndBlockFirst", BytesFile({0, 0}, 255), "Wrong type!"},
                      BadStore{"RecordPastTheBlock", BytesFile({1, 0, 1, 'a', 0xFF, 0x00, 1, 2}), "is cut short"},
                      BadStore{"MoreKeysThanTheBlockHolds", BytesFile({0xFF, 0xFF, 1, 'a', 1, 0, 5}), "NetDataReader"},
                      BadStore{"KeyPastTheBlock", BytesFile({1, 0, 200, 'a'}), "NetDataReader: a text"},
                      BadStore{"OverTheArena", BytesFile(Oversized()), "Can't alloc memory"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DataHelperTest, RandomFilesEitherLoadOrFailCleanly) {
    // The fixed seed repeats the same files on every run, so the round number in a failure is
    // enough to find its file again.
    Platform::Random random(99);
    Set("kept", 4, 9);
    for (int round = 0; round < 400; ++round) {
        // A plausible start (a small size, the Bytes type, a count) followed by random bytes.
        std::vector<std::uint8_t> file{static_cast<std::uint8_t>(random.Range(0, 8)), 0, 1, 1, 0};
        const int length = random.Range(0, 200);
        for (int i = 0; i < length; ++i) file.push_back(random.Byte());
        WriteBytes(path, file);
        // Taken anew in each round, because a file that loads replaces the keys.
        const std::vector<std::string> before = data.Keys();
        ASSERT_TRUE(files.LoadFile(path));
        try {
            data.Read(files);
            // A store that loaded must also give out each record. If one of these reads threw, the
            // check in the handler would run against the newly loaded keys.
            for (const std::string& key : data.Keys()) data.Get<RawRecord>(key, {});
        } catch (const std::exception&) {
            EXPECT_EQ(data.Keys(), before) << "round " << round;
        }
        // Reached after success and failure alike, before the next round writes to the same path.
        files.Close();
    }
}

}  // namespace
}  // namespace PersistenceTest
