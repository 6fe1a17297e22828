// The "PremiumBuff" record: its bytes, a foreign version or a cut record, and the potion's cooldown and
// running buff carried through the store to a restarted game.
#include <gtest/gtest.h>

#include "game/player/Buffs.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/WorldComponents.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/PremiumBuffSave.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Checks the bytes of PremiumBuffSave and then a whole restart: one processor uses the potion and
// is saved, and a second one with its own sheet and buffs loads the record from the same store.
// What is stored is the moment of use and the full duration; the time left is worked out from the
// clock at the load. These words give the id parts their numbers by position, so Premium is 1,
// Boost 2 and Potion 3, and the expected bytes depend on that order.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Premium", "Boost", "Potion"};
};

// Time stands still until a test sets Now. Only Timestamp follows it; the other clocks answer zero
// or an empty date.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return Now; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    double Now = 0.0;
};

std::vector<std::uint8_t> BytesOf(Tolvar::Serialization::IBinarySerializableObject& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    // The writer's data is cut at Length(), which marks the end of what was written.
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

class PremiumBuffSaveTest : public ::testing::Test {
protected:
    PremiumBuffSaveTest() {
        Consumable potion;
        potion.Id = ItemId::Create("Premium", "Boost", "Potion");
        // Cooldown and duration differ, so the restart test can tell which of the two a remaining
        // time was taken from.
        potion.Cooldown = 3600;
        potion.Duration = 600;
        // No fixed amount and a share of 0.5: a speed of 4 becomes 4 * 1.5 = 6.
        potion.ItemBuffs = {{ECharacteristic::Speed, 0.0f, 0.5f}};
        database.Consumables.push_back(potion);
        game.Create(ControlledByPlayer{}, Health{10, 10});
    }
    // The fixture holds the world by reference only, so it has to be destroyed by hand.
    ~PremiumBuffSaveTest() override { Ecs::World::Destroy(game); }

    Words words;
    GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    Ecs::World& game = Ecs::World::Create();
    GameDatabase database;
    Clock clock;
    std::shared_ptr<Tolvar::DataService::SharedDataStream> stream =
        std::make_shared<Tolvar::DataService::SharedDataStream>();
    Tolvar::DataService::DataHelper data{stream};
};

TEST_F(PremiumBuffSaveTest, TheRecordIsItsVersionIdTimeoutAndSecond) {
    PremiumBuffSave record;
    // An empty id still takes two bytes, its count and part 0, so the record is 1 + 2 + 4 + 8 = 15
    // bytes. With three parts the id takes 6 and the record 19.
    EXPECT_EQ(BytesOf(record), std::vector<std::uint8_t>(15, 0)) << "a new record: the empty id and zeros";
    record.BuffItem = ItemId::Create("Premium", "Boost", "Potion");
    record.Timeout = 600.0f;
    record.LastUseTimestamp = 0x0102030405060708;
    // u8 0; the id: 3 parts, part 0 = word 1, then u16 2 and u16 3; f32 600; i64 little-endian.
    const std::vector<std::uint8_t> expected{0, 3, 1, 2, 0, 3, 0, 0, 0, 0x16, 0x44, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(BytesOf(record), expected);

    std::vector<std::uint8_t> bytes = expected;
    NetDataReader reader(bytes);
    PremiumBuffSave read;
    read.Deserialize(reader);
    EXPECT_EQ(read.BuffItem, record.BuffItem);
    EXPECT_EQ(read.Timeout, 600.0f);
    EXPECT_EQ(read.LastUseTimestamp, 0x0102030405060708);
}

TEST_F(PremiumBuffSaveTest, AForeignVersionOrACutRecordFailsAndChangesNothing) {
    PremiumBuffSave record;
    record.Timeout = 5.0f;
    std::vector<std::uint8_t> other{2, 0, 0, 0, 0, 0};
    NetDataReader foreign(other);
    try {
        record.Deserialize(foreign);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Несовпадение версии. Ожидаем [0], получена [2]");
    }
    // The cuts fall before the version, right after it, inside the timeout and one byte short of
    // the full 15.
    for (std::size_t length : {0u, 1u, 5u, 14u}) {
        std::vector<std::uint8_t> cut(length, 0);
        NetDataReader reader(cut);
        EXPECT_THROW(record.Deserialize(reader), Tolvar::Serialization::NetDataReaderException) << length;
    }
    // At length 14 the timeout had been read as 0, so the 5 shows that no field is set until the
    // whole record has been read.
    EXPECT_EQ(record.Timeout, 5.0f);
    EXPECT_EQ(record.BuffItem, ItemId::None());
}

TEST_F(PremiumBuffSaveTest, TheCooldownAndTheRestOfTheBuffSurviveARestart) {
    {
        PlayerCharacteristics sheet{game, database};
        RuntimeBuffs buffs{sheet, &loop};
        auto processor = std::make_shared<PremiumBuffProcessor>(database, buffs, clock);
        PremiumBuffProcessorSave save{processor};
        // The fraction is dropped when the use is recorded: 5000.9 is stored as second 5000, and
        // the times below count from there.
        clock.Now = 5000.9;
        processor->DoBuffs();
        save.Save(data);
        EXPECT_EQ(data.Keys(), std::vector<std::string>{"PremiumBuff"});
    }
    // Everything from the first run except the store, the clock and the game world is gone, so the
    // buff can only come back through the record.
    PlayerCharacteristics sheet{game, database};
    sheet.Set(ECharacteristic::Speed, 4.0);
    RuntimeBuffs buffs{sheet, &loop};
    auto processor = std::make_shared<PremiumBuffProcessor>(database, buffs, clock);
    PremiumBuffProcessorSave save{processor};
    clock.Now = 5100.0;
    auto load = save.Load(data);
    loop.RunUntilComplete(load, 1);
    EXPECT_EQ(processor->Data(),
              (PremiumBuffProcessor::Record{ItemId::Create("Premium", "Boost", "Potion"), 600.0f, 5000}));
    // 5000 + 3600 - 5100 = 3500 seconds until the next use.
    EXPECT_EQ(processor->GetCooldown(), 3500.0f);
    ASSERT_EQ(buffs.Entries().size(), 1u);
    // 5000 + 600 - 5100 = 500 seconds of the buff are left, while the record keeps the full 600.
    EXPECT_EQ(buffs.Entries()[0].Duration, 500.0f);
    EXPECT_NEAR(sheet.Get(ECharacteristic::Speed).Amount, 6.0, 1e-5);

    // The processor is still cooling down here. A load without a record resets it and does not
    // keep the old state.
    data.Delete(PremiumBuffProcessor::Key);
    auto fresh = save.Load(data);
    loop.RunUntilComplete(fresh, 1);
    EXPECT_TRUE(processor->Ready()) << "no record: a new one";
}

}  // namespace
}  // namespace PersistenceTest
