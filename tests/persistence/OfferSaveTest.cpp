// The "Offers" record: its bytes, a save and load through the store, no record as a new game, and
// records of another version, cut short or holding more than they should.
#include <cstring>

#include <gtest/gtest.h>

#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/OfferSave.hpp"
#include "persistence/PersistenceSupport.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "trade/OfferFakes.hpp"

namespace PersistenceTest {
namespace {

using Ecs::Game::Save::OfferSave;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;
using Tolvar::Trade::BundleOfferProcessor;
using Tolvar::Trade::OfferId;

// Checks OfferSave from both ends: the exact bytes of its Data record, and what a
// BundleOfferProcessor holds after a save and a load through DataHelper. The processor owns the
// current offer and its start time, and OfferSave copies them to and from the "Offers" record. A
// save writes nothing until Start or Load has run, and a load that throws leaves the processor
// without an offer. Time comes from a settable clock, so cooldowns can be worked out exactly.
std::vector<std::uint8_t> BytesOf(Tolvar::Serialization::IBinarySerializableObject& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    // Only the first Length() bytes of the writer's data belong to the record.
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

class OfferSaveTest : public ::testing::Test {
protected:
    std::shared_ptr<TradeTests::SetTime> time = std::make_shared<TradeTests::SetTime>();
    std::shared_ptr<TradeTests::RecordedNotifications> notifications =
        std::make_shared<TradeTests::RecordedNotifications>();
    // Each entry is an offer's id, its cooldown and the offer that follows, so NextOffer goes from
    // Offer.A to Offer.B.
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> db =
        TradeTests::BundleCatalogue({{"Offer.A", 1000.0f, "Offer.B"}, {"Offer.B", 1000.0f, ""}});
    std::shared_ptr<BundleOfferProcessor> processor = std::make_shared<BundleOfferProcessor>(db, time, notifications);
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    DataHelper data{stream};
    Platform::PlayerLoop loop;

    void Load(OfferSave& save) {
        // The task is kept in a variable because the loop drives it to its end, and an error in
        // the load comes out of this method.
        auto task = save.Load(data);
        loop.RunUntilComplete(task, 1);
    }
};

TEST_F(OfferSaveTest, TheRecordIsTheVersionTheOfferIdAndItsStart) {
    OfferSave::Data record;
    record.Current = OfferId("Offer.B");
    // 2.0 is 0x4000000000000000 as a double, so in little-endian order only the last byte is not
    // zero. The record is 1 + 1 + 7 + 8 = 17 bytes.
    record.Timestamp = 2.0;
    // u8 version 0, u8 count 7 and "Offer.B", f64 2.0.
    const std::vector<std::uint8_t> expected{0, 7, 'O', 'f', 'f', 'e', 'r', '.', 'B', 0, 0, 0, 0, 0, 0, 0, 0x40};
    EXPECT_EQ(BytesOf(record), expected);
}

TEST_F(OfferSaveTest, TheCurrentOfferAndItsStartComeBackFromTheStore) {
    OfferSave save(processor);
    // Start counts as having loaded the offers; without it Save would leave the store empty.
    save.Start();
    processor->NextOffer();
    const double started = time->Now;
    save.Save(data);
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"Offers"}));

    // The clock moves on before the load so that the saved start and the time of loading differ. A
    // load that restarted the offer would give a cooldown of 1000 and not 1000 - 300 = 700.
    time->Now += 300.0;
    // A second processor with no offer yet, so what it holds afterwards can only come from the
    // store.
    auto restored = std::make_shared<BundleOfferProcessor>(db, time, notifications);
    OfferSave loaded(restored);
    Load(loaded);
    ASSERT_NE(restored->Current, nullptr);
    EXPECT_EQ(restored->Current->Id, OfferId("Offer.B"));
    EXPECT_EQ(restored->Timestamp, started);
    EXPECT_EQ(loaded.Current(), OfferId("Offer.B"));
    EXPECT_FLOAT_EQ(restored->Cooldown(), 700.0f);
}

TEST_F(OfferSaveTest, NoRecordStartsTheOffersAsANewGameDoes) {
    OfferSave save(processor);
    Load(save);
    ASSERT_NE(processor->Current, nullptr);
    EXPECT_EQ(processor->Current->Id, OfferId("Offer.A"));
    EXPECT_EQ(processor->Timestamp, time->Now);
}

TEST_F(OfferSaveTest, NothingIsWrittenBeforeTheOffersWereLoaded) {
    OfferSave save(processor);
    save.Save(data);
    EXPECT_EQ(data.Count(), 0u);
}

TEST_F(OfferSaveTest, ARecordOfAnotherVersionOrCutShortFailsAndLeavesTheOffersAlone) {
    OfferSave::Data record;
    // The first byte is the version, and it is refused before anything behind it is looked at.
    std::vector<std::uint8_t> other{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    NetDataReader reader(other);
    try {
        record.Deserialize(reader);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid version 1 but expected 0");
    }
    // The id's count promises more bytes than there are; then a whole id with a cut timestamp.
    for (const std::vector<std::uint8_t>& cut :
         {std::vector<std::uint8_t>{0, 200, 'O'}, std::vector<std::uint8_t>{0, 1, 'O', 0, 0, 0}, {}}) {
        // RawRecord stores the bytes as they are, which puts a broken record under the real key.
        // The third one is empty and lacks even the version.
        data.Set(OfferSave::Key, *std::make_unique<RawRecord>(cut));
        OfferSave save(processor);
        EXPECT_ANY_THROW(Load(save));
        // The processor is shared by the three rounds, so a half-applied record would also show in
        // the rounds after it.
        EXPECT_EQ(processor->Current, nullptr);
    }
}

TEST_F(OfferSaveTest, BytesAfterTheRecordAreNotReadAsPartOfIt) {
    OfferSave::Data record;
    record.Current = OfferId("Offer.B");
    record.Timestamp = time->Now - 10.0;
    std::vector<std::uint8_t> bytes = BytesOf(record);
    // The 17 bytes of the record are followed by 300 more. The load stops after the timestamp and
    // does not treat the rest as an error.
    bytes.insert(bytes.end(), 300, 0xEE);  // a record longer than its form
    RawRecord raw(bytes);
    data.Set(OfferSave::Key, raw);
    OfferSave save(processor);
    Load(save);
    ASSERT_NE(processor->Current, nullptr);
    EXPECT_EQ(processor->Current->Id, OfferId("Offer.B"));
    EXPECT_EQ(processor->Timestamp, time->Now - 10.0);
}

}  // namespace
}  // namespace PersistenceTest
