/*
 * Checks the saved form of the statistics store byte by byte and how loading treats it. Counters
 * go in through the fixture's manager or straight into the store, Save turns them into bytes, and
 * Load reads those bytes back into the same store or another one. Loading merges into what the
 * target already holds, and input that fails to load must leave the target as it was. Several
 * tests edit single bytes, so they depend on the field layout that the one-counter test spells
 * out.
 */
#include <random>

#include "StatisticsFixture.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"

using namespace Tolvar::Statistics;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

namespace {
// Cuts the writer's data down to the length written and copies it, so the result does not depend
// on the local writer.
std::vector<std::uint8_t> Save(StatisticsDictionary& store) {
    NetDataWriter writer;
    store.Serialize(writer);
    auto data = writer.Data().subspan(0, static_cast<std::size_t>(writer.Length()));
    return {data.begin(), data.end()};
}

void Load(StatisticsDictionary& store, const std::vector<std::uint8_t>& bytes) {
    NetDataReader reader(bytes);
    store.Deserialize(reader);
}
}  // namespace

TEST_F(StatisticsFixture, EmptyStoreIsThreeBytes) {
    auto bytes = Save(*Store);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 0, 0}));
    // The counter is added after the save, so its survival shows that loading an empty record does
    // not clear the store.
    Manager.Increment(Id("Wood"));
    Load(*Store, bytes);
    EXPECT_EQ(Store->Count(), 1u);
}

TEST_F(StatisticsFixture, OneCounterIsTwentyFiveBytesLastBeforeCount) {
    Manager.Increment(Id("Stone"), 2.5);
    auto bytes = Save(*Store);
    ASSERT_EQ(bytes.size(), 25u);
    // Version 0, a count of 1 in two bytes with the low one first, an id of one part, and part 3,
    // the position of Stone in the word list. The two doubles and a four-byte count follow: 5 + 16
    // + 4 = 25.
    std::vector<std::uint8_t> expected = {0, 1, 0, 1, 3};
    for (double value : {2.5, 2.5}) {
        std::uint8_t raw[8];
        std::memcpy(raw, &value, 8);
        expected.insert(expected.end(), raw, raw + 8);
    }
    expected.insert(expected.end(), {1, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
}

TEST_F(StatisticsFixture, RoundTripKeepsOrderAndMergesIntoTheStore) {
    Manager.Increment(Id("Wood.Delivered"), 5);
    Manager.Increment(Id("Wood.Delivered"), 3);
    Manager.Increment(Id("Stone"), -1.25);
    Manager.Increment(Id("Premium.Crystal"), 1e9);
    auto bytes = Save(*Store);

    StatisticsDictionary loaded;
    loaded.Set(Id("Crystal"), StatisticsEntry(7));
    // Stone is in both stores: the load replaces 99 with -1.25 but keeps its second place, while
    // ids new to the target are appended in their saved order.
    loaded.Set(Id("Stone"), StatisticsEntry(99));
    Load(loaded, bytes);
    ASSERT_EQ(loaded.Count(), 4u);
    std::vector<std::string> order;
    for (const auto& [id, entry] : loaded) order.push_back(id.ToString() + "=" + entry.ToString());
    EXPECT_EQ(order,
              (std::vector<std::string>{
                  "Crystal=Total:7 Average:7 Count:1 Last:7 ", "Stone=Total:-1.25 Average:-1.25 Count:1 Last:-1.25 ",
                  "Wood.Delivered=Total:8 Average:4 Count:2 Last:3 ",
                  "Premium.Crystal=Total:1000000000 Average:1000000000 Count:1 Last:1000000000 "}));
}

TEST_F(StatisticsFixture, ForeignVersionFailsBeforeReading) {
    Manager.Increment(Id("Wood"));
    try {
        Load(*Store, {1, 0, 0});
        ADD_FAILURE();
    } catch (const StatisticsFormatException& error) {
        EXPECT_STREQ(error.what(), "Version mismatch. Expected 0, got 1");
    }
    EXPECT_EQ(Store->Count(), 1u);
}

TEST_F(StatisticsFixture, TruncatedOrCorruptRecordsChangeNothing) {
    Manager.Increment(Id("Wood.Delivered"), 5);
    Manager.Increment(Id("Stone"), 2);
    auto bytes = Save(*Store);
    StatisticsDictionary target;
    target.Set(Id("Crystal"), StatisticsEntry(1));
    // Whatever the cut, the count must stay 1, so records that were read in full before the data
    // ran out may not reach the target either.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_ANY_THROW(Load(target, truncated)) << cut;
        EXPECT_EQ(target.Count(), 1u) << cut;
    }
    // A count that promises more entries than the data holds, and an id of nine parts.
    auto promising = bytes;
    // With the low byte first, 0xFF 0x7F is a count of 32767, while the data holds two entries.
    promising[1] = 0xFF;
    promising[2] = 0x7F;
    EXPECT_ANY_THROW(Load(target, promising));
    auto nineParts = bytes;
    // Byte 3 follows the version and the two count bytes, so it is the number of parts of the
    // first id.
    nineParts[3] = 9;
    EXPECT_ANY_THROW(Load(target, nineParts));
    EXPECT_EQ(target.Count(), 1u);

    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        auto noisy = bytes;
        noisy[static_cast<std::size_t>(random() % noisy.size())] = static_cast<std::uint8_t>(random());
        StatisticsDictionary scratch;
        try {
            // A changed byte may still give a loadable record, for instance inside a double, so a
            // load that succeeds is accepted and a failed one must leave nothing behind.
            Load(scratch, noisy);
        } catch (const std::exception&) {
            EXPECT_EQ(scratch.Count(), 0u);
        }
    }
}

TEST_F(StatisticsFixture, MoreThan32767CountersFailTheWrite) {
    for (int i = 0; i < StatisticsDictionary::MaxSavedEntries; ++i) {
        Store->Set(StatisticsIdForms::Create("Wood", "Delivered", static_cast<std::int16_t>(i)), StatisticsEntry(1));
    }
    // Each record takes 28 bytes, 8 for the four-part id and 20 for the entry, because the 16-bit
    // value fills two parts of the id.
    EXPECT_EQ(Save(*Store).size(), 3u + 32767u * (1 + 1 + 2 + 2 + 2 + 20));
    Store->Set(Id("Stone"), StatisticsEntry(1));
    NetDataWriter writer;
    EXPECT_THROW(Store->Serialize(writer), StatisticsFormatException);
    // The size check has to come before the version byte is written, or a failed save would leave
    // a partial record in the writer.
    EXPECT_EQ(writer.Length(), 0);
}
