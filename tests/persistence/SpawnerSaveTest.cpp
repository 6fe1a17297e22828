// The "Spawner" record: its bytes, bad input, the wait left after the game was closed, and what a
// fresh start and a load make of the spawners' queues.

#include <gtest/gtest.h>

#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/SpawnerSave.hpp"
#include "platform/core/Bounds.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Follows the spawners' queues from a running world into a record and back into a second world.
// The first tests work on the record alone: its layout, its errors and the way waits shrink. The
// later ones put spawner entities into a world, let the save fill their queues from the database,
// and then save and load through a shared in-memory stream. The clock is set by hand, so every
// wait can be worked out exactly.
class SpawnerWords final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    // "Gone" is a word that ids can be made from, yet no spawner in the database has it. An id
    // with it can be created, and the failure comes later, when Start looks for the spawner.
    std::vector<std::string> _words{"None", "Spawner", "Forest", "Quarry", "Gone"};
};

// Two times that move separately: Now is the running time of one session and starts again with the
// next, while Unix goes on while the game is closed. A load needs Unix to learn how long that was.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.1f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return Unix; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    float Now = 50.0f;
    double Unix = 1'700'000'000.0;
};

std::vector<std::uint8_t> Bytes(SpawnerSave::Data& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

// The two numbers make the SceneUid: the spawner's own number, then the child's. What time means
// depends on the use: a wait in seconds inside a record, a moment on the clock in a running queue.
SpawnEntry Entry(const char* prefab, std::int16_t spawner, std::uint16_t child, float time) {
    return SpawnEntry{Prefab(prefab), SceneUid{spawner, child}, time};
}

class SpawnerSaveTest : public ::testing::Test {
protected:
    SpawnerSaveTest() {
        Spawner forest;
        forest.Id = SpawnerId::Create("Spawner", "Forest");
        // The last number of each entry is how many children it stands for. They are numbered
        // through from 1, so Oak gets children 1 and 2, and Birch gets 3.
        forest.Entries = {{Prefab("Oak"), AgentId{}, 60.0f, 2}, {Prefab("Birch"), AgentId{}, -1.0f, 1}};
        Spawner quarry;
        quarry.Id = SpawnerId::Create("Spawner", "Quarry");
        quarry.Entries = {{Prefab("Rock"), AgentId{}, 90.0f, 2}};
        database.Spawners = {forest, quarry};
    }
    ~SpawnerSaveTest() override {}
    // Child number 0 stands for the spawner itself; its children share uid and count from 1.
    Ecs::Entity AddSpawner(const char* name, std::int16_t uid, float radius = 5.0f) {
        return context.World.Create(Position({0, 0, 0}), SpawnerId::Create("Spawner", name), SceneUid{uid, 0},
                                    Shape(EShape::Circle, true), Radius(radius));
    }
    // Returns a copy, so what a test compares does not change with the live queue.
    std::vector<SpawnEntry> Queue(Ecs::Entity spawner) { return *context.World.Get<SpawnQueue>(spawner).Reference; }

    SpawnerWords words;
    GameIdFactories factories{words};
    Platform::PlayerLoop loop;
    GameContext context{std::vector<std::shared_ptr<GameContext::Listener>>{}};
    GameDatabase database;
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    DataHelper data{stream};
    // Has to come after the context, database and clock it is built from. The database is still
    // empty at this point and is filled in the constructor body, so the save sees the spawners
    // only when it is used later.
    SpawnerSave save{context, database, clock};
};

TEST_F(SpawnerSaveTest, RecordBytesNameEachTemplateOnceAndRoundTrip) {
    SpawnerSave::Data empty;
    // One byte of version, eight of timestamp, and two each for the number of names and the number
    // of entries.
    EXPECT_EQ(Bytes(empty).size(), 13u);

    SpawnerSave::Data record;
    record.Timestamp = 1234.5;
    record.Spawners = {SceneUid{120, 0}, SceneUid{120, 0}};
    record.Entries = {Entry("Tree", 120, 3, 12.5f), Entry("Tree", 120, 5, SpawnEntry::Never)};
    const std::vector<std::uint8_t> bytes = Bytes(record);
    // 13 fixed bytes, 5 for "Tree" with its length, 2 * 2 for the spawners and 2 * 7 for the
    // entries make 36. An entry is one byte for the name's position, two for the child and four
    // for the time.
    ASSERT_EQ(bytes.size(), 36u);
    // After version and timestamp: one name "Tree", two entries of spawner 120, children 3 and 5.
    const std::vector<std::uint8_t> head{1, 0, 4, 'T', 'r', 'e', 'e', 2, 0, 120, 0, 120, 0, 0, 3, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 9, bytes.begin() + 25), head);

    std::vector<std::uint8_t> copy = bytes;
    NetDataReader reader(copy);
    SpawnerSave::Data read;
    read.Deserialize(reader);
    EXPECT_EQ(read.Timestamp, 1234.5);
    EXPECT_EQ(read.Prefabs, (std::vector<std::string>{"Tree"}));
    EXPECT_EQ(read.Spawners, record.Spawners);
    ASSERT_EQ(read.Entries.size(), 2u);
    EXPECT_EQ(read.Entries[0], record.Entries[0]);
    EXPECT_EQ(read.Entries[0].Timestamp, 12.5f);
    // An entry's bytes hold only the child, 5; the 120 comes from the spawner list at the same
    // position.
    EXPECT_EQ(read.Entries[1].Uid, (SceneUid{120, 5}));
    EXPECT_EQ(read.Entries[1].Timestamp, SpawnEntry::Never);
}

TEST_F(SpawnerSaveTest, BadRecordsFailClearlyAndLeaveTheRecordAsItWas) {
    SpawnerSave::Data good;
    good.Spawners = {SceneUid{120, 0}};
    good.Entries = {Entry("Tree", 120, 1, 5)};
    const std::vector<std::uint8_t> bytes = Bytes(good);

    std::vector<std::uint8_t> version = bytes;
    version[0] = 2;
    // Takes three of the four bytes of the last entry's time.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
    std::vector<std::uint8_t> position = bytes;
    // The last entry fills the final seven bytes and begins with its name position, so this is the
    // byte to change.
    position[bytes.size() - 7] = 1;  // names the second of one template name
    struct Case {
        const char* name;
        std::vector<std::uint8_t>* input;
        const char* message;
    };
    for (const Case& c :
         {Case{"version", &version, "Invalid version 2 but expected 1"}, Case{"cut short", &cut, nullptr},
          Case{"name position", &position, "Spawner entry 0 names template 1 of 1"}}) {
        SCOPED_TRACE(c.name);
        // Starts with content, so a read that emptied or partly filled the lists before failing
        // would be noticed.
        SpawnerSave::Data record = good;
        NetDataReader reader(*c.input);
        try {
            record.Deserialize(reader);
            ADD_FAILURE() << "read a bad record";
        } catch (const std::exception& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        EXPECT_EQ(record.Entries, good.Entries);
        EXPECT_EQ(record.Spawners, good.Spawners);
    }

    SpawnerSave::Data tooMany;
    // A name's position is one byte, 0 to 255. The names "0" to "256" all differ, which makes 257
    // of them, one more than fits.
    for (int i = 0; i < 257; ++i) {
        tooMany.Spawners.push_back(SceneUid{120, 0});
        tooMany.Entries.push_back(Entry(std::to_string(i).c_str(), 120, 1, 0));
    }
    NetDataWriter writer;
    EXPECT_THROW(tooMany.Serialize(writer), std::runtime_error);
}

TEST_F(SpawnerSaveTest, WaitsShrinkByTheTimeTheGameWasClosedToAtLeastOneSecond) {
    struct Case {
        double closedFor;
        float stored, loaded;
    };
    // 100 - 30 leaves 70. 100 - 200 falls below zero and becomes 1, as does 0 - 5. Never is a mark
    // and not a length of time, so nothing is taken off it.
    for (const Case& c :
         {Case{30, 100, 70}, Case{200, 100, 1}, Case{30, SpawnEntry::Never, SpawnEntry::Never}, Case{5, 0, 1}}) {
        SpawnerSave::Data record;
        record.Timestamp = 1000.0;
        record.Entries = {Entry("Tree", 120, 1, c.stored)};
        // OffsetBy takes the present time, not the difference, and measures it against the
        // record's Timestamp of 1000.
        record.OffsetBy(1000.0 + c.closedFor);
        EXPECT_EQ(record.Entries[0].Timestamp, c.loaded) << c.closedFor << " s after " << c.stored;
    }
}

TEST_F(SpawnerSaveTest, AFreshStartGivesEverySpawnerItsFullQueueAndItsBox) {
    const Ecs::Entity forest = AddSpawner("Forest", 120);
    save.Start();
    EXPECT_EQ(Queue(forest),
              (std::vector<SpawnEntry>{Entry("Oak", 120, 1, 0), Entry("Oak", 120, 2, 0), Entry("Birch", 120, 3, 0)}));
    // Comparing entries leaves out their time, so the times need a check of their own.
    for (const SpawnEntry& entry : Queue(forest)) EXPECT_EQ(entry.Timestamp, 0.0f);
    EXPECT_EQ(context.World.Get<Countdown>(forest).Duration, 0.0f);
    EXPECT_EQ(context.World.Get<Spawner>(forest).Id, SpawnerId::Create("Spawner", "Forest"));
    EXPECT_TRUE(context.World.Has<Platform::Bounds>(forest));

    AddSpawner("Gone", 125);
    EXPECT_THROW(save.Start(), std::exception);
}

TEST_F(SpawnerSaveTest, ALoadKeepsTheWaitingChildrenAndQueuesTheRestAtOnce) {
    const Ecs::Entity forest = AddSpawner("Forest", 120);
    const Ecs::Entity quarry = AddSpawner("Quarry", 121);
    save.Start();
    // Forest: Oak 1 in the world, Oak 2 due again in 40 s, Birch 3 never; Quarry: everything due.
    *context.World.Get<SpawnQueue>(forest).Reference = {Entry("Birch", 120, 3, SpawnEntry::Never),
                                                        Entry("Oak", 120, 2, clock->Now + 40)};
    *context.World.Get<SpawnQueue>(quarry).Reference = {Entry("Rock", 121, 1, 10), Entry("Rock", 121, 2, 20)};
    // Now is 50, so Oak 2, due at 90, has 40 s left. The quarry's times 10 and 20 are already
    // past, so its children have no wait to keep.
    save.Save(data);

    // The next run: the game was closed for 15 s, and the clock starts again.
    Platform::PlayerLoop nextLoop;
    GameContext next{std::vector<std::shared_ptr<GameContext::Listener>>{}};
    const Ecs::Entity forest2 = next.World.Create(Position({0, 0, 0}), SpawnerId::Create("Spawner", "Forest"),
                                                  SceneUid{120, 0}, Shape(EShape::Circle, true), Radius(5.0f));
    const Ecs::Entity quarry2 = next.World.Create(Position({0, 0, 0}), SpawnerId::Create("Spawner", "Quarry"),
                                                  SceneUid{121, 0}, Shape(EShape::Circle, true), Radius(5.0f));
    clock->Unix += 15.0;
    clock->Now = 2.0f;
    // Built on the new world, so what it knows of the old one comes through the record in data.
    SpawnerSave load{next, database, clock};
    Platform::Task<> task = load.Load(data);
    nextLoop.RunUntilComplete(task, 10);
    ASSERT_TRUE(task.IsCompleted());

    const std::vector<SpawnEntry> forestQueue = *next.World.Get<SpawnQueue>(forest2).Reference;
    // Two stored entries and Oak 1, which was in the world and so not in the saved queue. ASSERT
    // stops here on any other size, since the lines below index up to 2.
    ASSERT_EQ(forestQueue.size(), 3u);
    // Children missing from the record come first, then the stored ones in their stored order.
    EXPECT_EQ(forestQueue[0], Entry("Oak", 120, 1, 0));
    EXPECT_EQ(forestQueue[0].Timestamp, 0.1f);
    EXPECT_EQ(forestQueue[1], Entry("Birch", 120, 3, 0));
    EXPECT_EQ(forestQueue[1].Timestamp, SpawnEntry::Never);
    EXPECT_EQ(forestQueue[2], Entry("Oak", 120, 2, 0));
    // 40 s left less 15 s closed gives 25. The loaded queue holds the wait itself: Now is 2, and a
    // moment on the clock would be 27.
    EXPECT_NEAR(forestQueue[2].Timestamp, 25.0f, 1e-3f);
    // With stored waits the countdown is only bound to a range, unlike the exact 0 of a spawner
    // that has nothing stored.
    const float countdown = next.World.Get<Countdown>(forest2).Duration;
    EXPECT_GE(countdown, 0.0f);
    EXPECT_LE(countdown, 1.0f);
    // Nothing stored for the quarry: its full queue at once.
    EXPECT_EQ(*next.World.Get<SpawnQueue>(quarry2).Reference,
              (std::vector<SpawnEntry>{Entry("Rock", 121, 1, 0), Entry("Rock", 121, 2, 0)}));
    EXPECT_EQ(next.World.Get<Countdown>(quarry2).Duration, 0.0f);
    EXPECT_TRUE(next.World.Has<Platform::Bounds>(forest2));
}

TEST_F(SpawnerSaveTest, NoRecordLoadsLikeAFreshStart) {
    const Ecs::Entity forest = AddSpawner("Forest", 120);
    // Each test has a new fixture, so nothing has been saved to this stream yet.
    Platform::Task<> task = save.Load(data);
    loop.RunUntilComplete(task, 10);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(Queue(forest).size(), 3u);
    EXPECT_EQ(context.World.Get<Countdown>(forest).Duration, 0.0f);
}

}  // namespace
}  // namespace PersistenceTest
