// The "SpentResources" record: its bytes, bad input, and a placed resource spent before a save is
// spent again after the load, while a spawner's child and a standing resource are left to their own.

#include <gtest/gtest.h>

#include "PersistenceSupport.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/SpentResourceSave.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Checks which resources are written as spent and what a load does with them in a second world.
// The record tests fix the byte layout, the filling with zeros and the errors for damaged input.
// The world tests create resources with and without Dead, save them through an in-memory stream,
// and load into a new world where everything stands again. The uid's second number decides who is
// responsible: 0 for a placed resource, anything else for a spawner's child.
std::vector<std::uint8_t> Bytes(SpentResourceSave::Data& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

class SpentResourceSaveTest : public ::testing::Test {
protected:
    ~SpentResourceSaveTest() override {}
    // Alive and Dead are kept opposite, as a spent resource has both Dead and Alive{false}. Health
    // stays at 20 even when spent, and the context is a parameter because the load test fills two
    // worlds.
    static Ecs::Entity AddResource(GameContext& context, SceneUid uid, bool spent) {
        Ecs::World& world = context.World;
        const Ecs::Entity entity =
            world.Create(Position({0, 0, 0}), StaticResource{0}, uid, Health{20.0, 20.0}, Alive{!spent});
        if (spent) world.Add(entity, Dead{10.0, 3.0f, 0, 0});
        return entity;
    }

    Platform::PlayerLoop loop;
    GameContext context{std::vector<std::shared_ptr<GameContext::Listener>>{}};
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    DataHelper data{stream};
    SpentResourceSave save{context};
};

TEST_F(SpentResourceSaveTest, RecordBytesListTheSpentIdsAndRoundTrip) {
    SpentResourceSave::Data record;
    // Ids are signed 16-bit values, low byte first: -2 gives FE FF and 300 = 0x012C gives 2C 01.
    // Version, count and three ids take 1 + 2 + 6 = 9 bytes, so six zeros follow.
    record.Resources = {-2, 130, 300};
    const std::vector<std::uint8_t> bytes = Bytes(record);
    // Zero-filled to 15 bytes: with the key and length, the store grows by whole 16-byte units.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 3, 0, 0xFE, 0xFF, 130, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0}));
    // Sizes around the step: 6 ids take 3 + 12 = 15 bytes and need no zeros, while 7 take 17 and
    // are filled up to 31.
    for (std::size_t count : {0u, 6u, 7u, 8u}) {
        SpentResourceSave::Data sized;
        sized.Resources.assign(count, 1);
        EXPECT_EQ(Bytes(sized).size() % 16, 15u) << count;
    }
    std::vector<std::uint8_t> copy = bytes;
    NetDataReader reader(copy);
    SpentResourceSave::Data read;
    read.Deserialize(reader);
    // The count ends the list, so the zeros after it are not read as ids.
    EXPECT_EQ(read.Resources, record.Resources);
}

TEST_F(SpentResourceSaveTest, BadRecordsFailClearlyAndLeaveTheRecordAsItWas) {
    SpentResourceSave::Data good;
    good.Resources = {7, 8};
    const std::vector<std::uint8_t> bytes = Bytes(good);
    std::vector<std::uint8_t> version = bytes;
    version[0] = 1;
    // Version and count take three bytes, which leaves one where two ids need four.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 4);
    // Ends in the middle of the two-byte count.
    std::vector<std::uint8_t> header(bytes.begin(), bytes.begin() + 2);
    std::vector<std::uint8_t> oversized = bytes;
    // The count becomes 65535, while only 15 - 3 = 12 bytes follow it.
    oversized[1] = 0xFF, oversized[2] = 0xFF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t>* input;
        const char* message;
    };
    for (const Case& c :
         {Case{"version", &version, "Invalid version 1 but expected 0"},
          Case{"cut short", &cut, "2 spent resources do not fit the 1 bytes left"},
          Case{"cut in the count", &header, nullptr},
          Case{"count past the end", &oversized, "65535 spent resources do not fit the 12 bytes left"}}) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so a read that cleared the list before failing would show.
        SpentResourceSave::Data record = good;
        ExpectReadFails(record, *c.input, c.message);
        EXPECT_EQ(record.Resources, good.Resources);
    }
    SpentResourceSave::Data tooMany;
    // 65536 ids, one more than the two-byte count can express.
    tooMany.Resources.assign(0x10000, 1);
    NetDataWriter writer;
    EXPECT_THROW(tooMany.Serialize(writer), std::runtime_error);
}

TEST_F(SpentResourceSaveTest, NothingSpentWritesNoRecord) {
    AddResource(context, SceneUid{40, 0}, false);
    AddResource(context, SceneUid{41, 2}, true);  // a spawner's child: its spawner brings it back
    save.Save(data);
    SpentResourceSave::Data record;
    // With nothing to list, the key itself stays absent; an empty record would make TryGet return
    // true.
    EXPECT_FALSE(data.TryGet(SpentResourceSave::Key, record));
}

TEST_F(SpentResourceSaveTest, APlacedResourceSpentBeforeTheSaveIsSpentAfterTheLoad) {
    AddResource(context, SceneUid{40, 0}, false);
    AddResource(context, SceneUid{42, 0}, true);
    // Of the three resources only 42 is recorded: 40 still stands, and 41 has child number 2.
    AddResource(context, SceneUid{41, 2}, true);
    save.Save(data);

    Platform::PlayerLoop nextLoop;
    GameContext next{std::vector<std::shared_ptr<GameContext::Listener>>{}};
    const Ecs::Entity standing = AddResource(next, SceneUid{40, 0}, false);
    const Ecs::Entity felled = AddResource(next, SceneUid{42, 0}, false);
    // Shares the number 42 with the felled resource, and the record stores only that number. The
    // load must also look at the child number, or it would fell this one too.
    const Ecs::Entity child = AddResource(next, SceneUid{42, 1}, false);
    SpentResourceSave load{next};
    Platform::Task<> task = load.Load(data);
    nextLoop.RunUntilComplete(task, 10);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(next.World.Has<Dead>(felled));
    EXPECT_FALSE(next.World.Get<Alive>(felled).IsYes);
    // Created with 20, so the load itself must have brought the health down to 0.
    EXPECT_EQ(next.World.Get<Health>(felled).Amount, 0.0);
    for (const Ecs::Entity other : {standing, child}) {
        EXPECT_FALSE(next.World.Has<Dead>(other));
        EXPECT_TRUE(next.World.Get<Alive>(other).IsYes);
    }
}

}  // namespace
}  // namespace PersistenceTest
