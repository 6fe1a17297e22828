// The "Player", "Characteristics" and "Structures" records: their bytes, version and short-record errors,
// and what loading them does to the player, the characteristic sheet and the village's structures.

#include <limits>

#include <gtest/gtest.h>

#include "app/ecs/Parent.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "game/player/Structures.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameComponents.hpp"
#include "persistence/CharacterSave.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/PlayerSave.hpp"
#include "persistence/StructuresSave.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataReaderException;
using Tolvar::Serialization::NetDataWriter;

// Serializes a record into a fresh writer and returns exactly the first Length() bytes of its
// buffer, so tests can compare the result with a literal byte list, size included.
std::vector<std::uint8_t> Bytes(Tolvar::Serialization::IBinarySerializableObject& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

// The message of what reading `bytes` into `record` throws; empty when it does not.
std::string ReadError(Tolvar::Serialization::IBinarySerializableObject& record, std::vector<std::uint8_t> bytes) {
    // The by-value parameter keeps the bytes alive while the reader uses them. On success the
    // record holds the decoded values, and several tests check those right after this call.
    NetDataReader reader(bytes);
    try {
        record.Deserialize(reader);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// A clock whose wall time moves only when a test changes Now. The other readings are constants, so
// durations depend on Timestamp() alone. At this magnitude a float steps by 128 seconds, so an
// offset such as 30 seconds survives only in a double or as a difference.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 1.0f / 60.0f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return Now; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    double Now = 1'700'000'000.0;
};

// Gives each test one player entity, an initialised characteristic sheet and an empty data store,
// on top of the world and database that come from SheetFixture. The record tests save into the
// store and load from it again.
class CharacterRecordsTest : public PlayerTest::SheetFixture {
protected:
    CharacterRecordsTest() {
        Platform::GameObject& object = scenes.CreateGameObject("Player");
        // The scene's object owns the agent component. The fixture keeps a raw pointer and the
        // entity only a weak one, so the scene must outlive any use of either.
        agent = &object.AddComponent<Platform::Nav::NavMeshAgent>();
        player = game.Create(ControlledByPlayer{}, Health{50.0, 100.0}, Alive{true}, Position({1, 0, 1}),
                             NavAgent{Platform::Weak<Platform::Nav::NavMeshAgent>::From(agent)});
        // Fills the sheet with its starting values before any test body runs, so a test that loads
        // a record starts from a complete sheet.
        PlayerCharacteristicsInitializer(characteristics, *database).Initialize();
    }

    // Runs a load to its end on the frame loop; the frames it took.
    int Run(Platform::Task<> task) {
        // The count is a difference, so frames from earlier loads in the same test don't matter.
        // Zero means that the load finished without needing the next frame.
        const int before = loop.Time().FrameCount;
        loop.RunUntilComplete(task, 10);
        return loop.Time().FrameCount - before;
    }

    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    Platform::Nav::NavMeshAgent* agent = nullptr;
    Ecs::Entity player;
    PlayerCharacteristics characteristics{game, *database};
    DataHelper data{std::make_shared<SharedDataStream>()};
};

// Pins the stored layout byte by byte, because existing records depend on it: two bytes of
// version, four of health, one alive flag, then three floats of position, 2 + 4 + 1 + 12 = 19.
TEST_F(CharacterRecordsTest, APlayerRecordIsNineteenBytesWithTheHealthAsAFloat) {
    PlayerSave::Data record;
    record.Health = PlayerSave::ToStored(92.5);
    record.Alive = true;
    record.Position = {1.0f, 2.0f, -3.0f};
    // Numbers are little-endian: 92.5 is 0x42B90000 and so appears as 0, 0, 0xB9, 0x42 at offsets
    // 2 to 5. The alive flag is at offset 6 and the position starts at offset 7 with 1.0,
    // 0x3F800000.
    const std::vector<std::uint8_t> expected{1, 0, 0, 0, 0xB9, 0x42, 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0xC0};
    EXPECT_EQ(Bytes(record), expected);
    // The stored health is always a finite, non-negative float: negative amounts and NaN become 0,
    // and an amount beyond the float range becomes the largest float instead of infinity.
    EXPECT_EQ(PlayerSave::ToStored(-4.0), 0.0f);
    EXPECT_EQ(PlayerSave::ToStored(std::nan("")), 0.0f);
    EXPECT_EQ(PlayerSave::ToStored(1e300), std::numeric_limits<float>::max());

    // Only the byte 1 reads as alive.
    std::vector<std::uint8_t> two = expected;
    two[6] = 2;
    EXPECT_EQ(ReadError(record, two), "");
    EXPECT_FALSE(record.Alive);
    EXPECT_EQ(record.Health, 92.5f);

    // The first form kept whole units in a u32; a NaN in the second reads as 0.
    std::vector<std::uint8_t> first{0, 0, 37, 0, 0, 0, 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0x40, 0xC0};
    EXPECT_EQ(ReadError(record, first), "");
    EXPECT_EQ(record.Health, 37.0f);
    std::vector<std::uint8_t> nan = expected;
    // Together with the two zero bytes before them these make 0x7FC00000, a quiet NaN in the
    // health field.
    nan[4] = 0xC0;
    nan[5] = 0x7F;
    EXPECT_EQ(ReadError(record, nan), "");
    EXPECT_EQ(record.Health, 0.0f);

    std::vector<std::uint8_t> other = expected;
    other[0] = 2;
    EXPECT_EQ(ReadError(record, other), "Unsupported version: 2");
    // Twelve bytes reach through the version, health, alive flag and x but hold only one byte of
    // y, so the reader runs out partway through the position.
    std::vector<std::uint8_t> cut(expected.begin(), expected.begin() + 12);
    NetDataReader shortReader(cut);
    EXPECT_THROW(record.Deserialize(shortReader), NetDataReaderException);
    EXPECT_EQ(record.Position, Platform::Vector3(1.0f, 2.0f, -3.0f)) << "a failed read changes nothing";
}

TEST_F(CharacterRecordsTest, ThePlayerComesBackWhereItStoodWithItsHealthUnderTheSheetsMaximum) {
    game.Set(player, Health{92.5, 100.0});
    game.Set(player, Position({4, 0, 6}));
    PlayerSave save{game, characteristics};
    save.Save(data);
    EXPECT_EQ(data.Keys(), (std::vector<std::string>{"Player"}));

    // Moves the live values away from the saved ones, so that the checks below can pass only if
    // the load writes position, alive flag and health back.
    game.Set(player, Health{100.0, 100.0});
    game.Set(player, Position({0, 0, 0}));
    game.Set(player, Alive{false});
    EXPECT_EQ(Run(save.Load(data)), 1) << "the camera is switched back on a frame later";
    EXPECT_EQ(game.Get<Position>(player).Vector, Platform::Vector3(4, 0, 6));
    EXPECT_TRUE(game.Get<Alive>(player).IsYes);
    EXPECT_EQ(game.Get<Health>(player).Amount, 92.5) << "the saved health, not a whole number or the maximum";
    // The record has no field for the maximum, so the load has to take it from the characteristics
    // handed to PlayerSave.
    EXPECT_EQ(game.Get<Health>(player).Maximum, 100.0) << "the sheet's maximum, not the saved amount";

    // No record: nothing moves and the load is done at once.
    DataHelper empty{std::make_shared<SharedDataStream>()};
    EXPECT_EQ(Run(save.Load(empty)), 0);
    EXPECT_EQ(game.Get<Position>(player).Vector, Platform::Vector3(4, 0, 6));
}

TEST_F(CharacterRecordsTest, UpgradesAndToolsComeBackAndTheSheetIsRecomputed) {
    PlayerCharacteristics bare{game, *database};
    CharacterSave::Data empty;
    // With no upgrades and no tools nothing follows the header and the counts. The first byte
    // carries the version, as the mismatch check at the end of this test shows.
    EXPECT_EQ(Bytes(empty), (std::vector<std::uint8_t>{0, 0, 0}));

    const UpgradeId speed = UpgradeId::Create("Upgrade", "Speed");
    const ItemId betterAxe = ItemId::Create("Tool", "Axe", "1");
    characteristics.SetUpgradeLevel(speed, 1);
    characteristics.SetTool(betterAxe);
    // The expected speed is read after the reset, so it reflects the upgrade and the tool set
    // above.
    characteristics.Reset();
    const double speedWithUpgrade = characteristics.Get(ECharacteristic::Speed);
    CharacterSave save{characteristics};
    save.Save(data);
    CharacterSave::Data stored;
    ASSERT_TRUE(data.TryGet(CharacterSave::Key, stored));
    ASSERT_EQ(stored.Upgrades.size(), 1u);
    EXPECT_EQ(stored.Upgrades[0].second, 1);
    // Only the axe was changed, yet every tool is written: the record holds the whole set, not the
    // differences from the starting one.
    EXPECT_EQ(stored.Tools.size(), 4u) << "one tool per instrument of the sheet";

    PlayerCharacteristics restored{game, *database};
    PlayerCharacteristicsInitializer(restored, *database).Initialize();
    // Guards the final comparison: if the starting speed already matched, the test would pass even
    // when the load restored nothing.
    ASSERT_NE(restored.Get(ECharacteristic::Speed), speedWithUpgrade);
    int refreshed = 0;
    // Counts refreshes from here on, after initialisation, so the load has to apply all upgrades
    // and tools before a single recomputation rather than recompute for each.
    auto token = restored.OnRefreshed.Add([&] { ++refreshed; });
    CharacterSave load{restored};
    EXPECT_EQ(Run(load.Load(data)), 0);
    EXPECT_EQ(refreshed, 1) << "recomputed once";
    EXPECT_EQ(restored.GetUpgradeLevel(speed), 1);
    EXPECT_EQ(restored.Characteristics.Tools.at(EInstrumentType::Axe).Id, betterAxe);
    EXPECT_DOUBLE_EQ(restored.Get(ECharacteristic::Speed), speedWithUpgrade);

    EXPECT_EQ(ReadError(stored, {1, 0, 0}), "Version mismatch. Expected 0, got 1.");
    std::vector<std::uint8_t> cut{0, 1, 2};
    NetDataReader shortReader(cut);
    EXPECT_THROW(stored.Deserialize(shortReader), NetDataReaderException);
    EXPECT_EQ(stored.Tools.size(), 4u) << "a failed read changes nothing";
}

TEST_F(CharacterRecordsTest, AToolTheDatabaseNoLongerKnowsFailsTheLoad) {
    CharacterSave::Data record;
    record.Tools = {ItemId::Create("Tool", "Pickaxe", "1")};
    data.Set(CharacterSave::Key, record);
    CharacterSave load{characteristics};
    // The exception leaves Load itself, before any frame runs, so a caller meets it at the call
    // and not only on completing the task.
    EXPECT_ANY_THROW(load.Load(data));
}

// Adds three structures, one of each type the save treats differently: a manufacture with levels 0
// to 2, an agent structure with levels 0 and 1, and a landmark with level 0 only.
class StructuresRecordTest : public CharacterRecordsTest {
protected:
    StructuresRecordTest() {
        auto make = [](const char* a, const char* b, EStructureType type, int levels) {
            Structure s;
            s.Id = StructureId::Create(a, b);
            s.Type = type;
            // Level names join the second id part and the index, so the axe's levels are Axe.0,
            // Axe.1 and Axe.2. The load test expects Axe.2 as the view's prefab at level 2.
            for (int i = 0; i < levels; ++i) s.Levels.push_back({std::string(b) + "." + std::to_string(i), i, {}});
            return s;
        };
        database->Structures = {make("Tool", "Axe", EStructureType::Manufacture, 3),
                                make("Weapon", "Bow", EStructureType::Agent, 2),
                                make("Weapon", "Sword", EStructureType::Landmark, 1)};
        // Subscribes before any test creates a point, so the reactive sees the points made later
        // through Point().
        points.Subscribe(game);
        clock = std::make_shared<Clock>();
    }
    // A structure point as the scene makes it, with its scene id.
    Ecs::Entity Point(const char* a, const char* b, std::int16_t uid, Platform::Vector3 at) {
        return game.Create(StructurePoint{StructureId::Create(a, b)}, Position(at), SceneUid{uid, 0});
    }
    // A structure and its visible figure are separate entities; the coordinate, the marker and the
    // moved position belong to the figure. Call this only after the points have been processed,
    // since it needs the ViewReference.
    Ecs::Entity ViewOf(Ecs::Entity structure) { return game.Get<ViewReference>(structure).View.Entity; }

    // Declared before the reactive, which takes it by reference: members are built in this order
    // and destroyed in reverse.
    Ecs::Quendle::QuendleContext quendle;
    StructurePointReactive points{*database, quendle};
    std::shared_ptr<Clock> clock;
    const ItemId recipe = ItemId::Create("Tool", "Axe", "0");
};

TEST_F(StructuresRecordTest, AnEmptyRecordIsElevenBytesAndOtherVersionsOrShortRecordsFail) {
    StructuresSave::Data record;
    record.Timestamp = 2.0;
    // One version byte, the eight bytes of the double 2.0, whose only non-zero byte is the last,
    // and two zero counts for the empty lists: 1 + 8 + 2 = 11.
    EXPECT_EQ(Bytes(record), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}));
    EXPECT_EQ(ReadError(record, {2, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0}), "Version mismatch: 2 != 1");
    // Version 0 is still accepted, so the failure comes from the length: the first list claims
    // three entries, but two bytes follow.
    std::vector<std::uint8_t> cut{0, 0, 0, 0, 0, 0, 0, 0, 0x40, 3, 1, 0};
    NetDataReader shortReader(cut);
    EXPECT_THROW(record.Deserialize(shortReader), NetDataReaderException);
    EXPECT_EQ(record.Timestamp, 2.0) << "a failed read changes nothing";
}

// An agent structure's "!" flag is the entry's last byte; a record of version 0 has none and reads as
// showing no marker.
TEST_F(StructuresRecordTest, AnAgentStructuresMarkerFlagRoundTripsAndAVersionZeroRecordReadsWithout) {
    StructuresSave::Data record;
    record.Timestamp = 2.0;
    StructuresSave::StructureSave elder;
    elder.Uid = {114, 0};
    elder.Id = StructureId::Create("Weapon", "Bow");
    elder.State = EStructureState::Built;
    elder.Coordinate = {true, "Camp.Home"};
    elder.Bang = true;
    record.Structures.push_back(elder);
    std::vector<std::uint8_t> bytes = Bytes(record);
    StructuresSave::Data read;
    EXPECT_EQ(ReadError(read, bytes), "");
    ASSERT_EQ(read.Structures.size(), 1u);
    EXPECT_TRUE(read.Structures[0].Bang);
    EXPECT_EQ(read.Structures[0].Coordinate.Point, "Camp.Home");

    ASSERT_EQ(bytes.back(), 1);
    // Turns the new record into an old one by dropping the flag and rewriting the version. This
    // works because the structures come last and there is just one; with several entries each
    // would carry its own flag.
    bytes.pop_back();
    bytes[0] = StructuresSave::VersionWithoutBang;
    StructuresSave::Data old;
    EXPECT_EQ(ReadError(old, bytes), "");
    ASSERT_EQ(old.Structures.size(), 1u);
    EXPECT_FALSE(old.Structures[0].Bang);
    // The coordinate lies just before the missing flag, so its survival shows that the older form
    // is read up to the right place.
    EXPECT_TRUE(old.Structures[0].Coordinate.IsVisible);
}

TEST_F(StructuresRecordTest, ManufacturesAndAgentStructuresComeBackOnTheScenesStructures) {
    const Ecs::Entity forge = Point("Tool", "Axe", 3, {1, 0, 1});
    const Ecs::Entity camp = Point("Weapon", "Bow", 4, {5, 0, 5});
    const Ecs::Entity well = Point("Weapon", "Sword", 5, {9, 0, 9});
    // Processes the three points into structures with their views. The state set below and the
    // ViewOf calls rely on it.
    points.Execute(game);
    game.Set(forge, Level{2});
    game.Set(forge, ManufactureLevel{1});
    game.Set(forge, EStructureState::Working);
    game.Get<RecipeTimestamps>(forge).Dictionary()[recipe] = clock->Now - 30.0;
    game.Set(camp, Level{1});
    game.Set(camp, EStructureState::Built);
    game.Add(ViewOf(camp), StructureCoordinate{true, "Camp.Home"});
    game.Set(ViewOf(camp), Position({7, 0, 8}));
    game.Add(ViewOf(camp), Bang{});  // the elder with something to say
    StructuresSave save{game, *database, clock, points};
    save.Save(data);

    StructuresSave::Data stored;
    ASSERT_TRUE(data.TryGet(StructuresSave::Key, stored));
    ASSERT_EQ(stored.Manufactures.size(), 1u);
    ASSERT_TRUE(stored.Manufactures[0].Durations.has_value());
    // A recipe's start is stored relative to the moment of saving: (now - 30) - now = -30. The
    // small difference fits a float, while the record's own timestamp stays a double.
    EXPECT_EQ(stored.Manufactures[0].Durations->at(0).second, -30.0f);
    ASSERT_EQ(stored.Structures.size(), 1u) << "landmarks keep nothing";

    // The next run: the same scene, closed for an hour.
    Ecs::World& next = Ecs::World::Create();
    StructurePointReactive nextPoints{*database, quendle};
    nextPoints.Subscribe(next);
    const Ecs::Entity forge2 =
        next.Create(StructurePoint{StructureId::Create("Tool", "Axe")}, Position({1, 0, 1}), SceneUid{3, 0});
    const Ecs::Entity camp2 =
        next.Create(StructurePoint{StructureId::Create("Weapon", "Bow")}, Position({5, 0, 5}), SceneUid{4, 0});
    clock->Now += 3600.0;
    StructuresSave load{next, *database, clock, nextPoints};
    // The points were never executed in this world: with a record present, the load processes them
    // itself before it applies the saved values.
    EXPECT_EQ(Run(load.Load(data)), 0);
    EXPECT_EQ(next.Get<Level>(forge2).Value, 2);
    EXPECT_EQ(next.Get<ManufactureLevel>(forge2).Value, 1);
    EXPECT_EQ(next.Get<EStructureState>(forge2), EStructureState::Working);
    const Ecs::Entity forgeView = next.Get<ViewReference>(forge2).View.Entity;
    EXPECT_EQ(next.Get<Prefab>(forgeView).Id, "Axe.2") << "the saved level's template";
    // The start is rebuilt as saved timestamp plus stored offset. With the first clock at
    // 1,700,000,000 that is 1,699,999,970, which is 3,630 seconds before the new time of
    // 1,700,003,600.
    EXPECT_EQ(next.Get<RecipeTimestamps>(forge2).Dictionary().at(recipe), clock->Now - 3600.0 - 30.0)
        << "the same wall-clock start: the closed hour counted as production time";
    EXPECT_EQ(next.Get<Level>(camp2).Value, 1);
    const Ecs::Entity campView = next.Get<ViewReference>(camp2).View.Entity;
    EXPECT_EQ(next.Get<StructureCoordinate>(campView).Point, "Camp.Home");
    // The figure had walked from its point at (5, 0, 5), so this is the view's saved position, not
    // the one the scene gives the structure.
    EXPECT_EQ(next.Get<Position>(campView).Vector, Platform::Vector3(7, 0, 8));
    EXPECT_TRUE(next.Has<Bang>(campView)) << "the \"!\" marker no graph sets again";
    EXPECT_FALSE(next.Has<Bang>(next.Get<ViewReference>(forge2).View.Entity));
    Ecs::World::Destroy(next);
    (void)well;
}

TEST_F(StructuresRecordTest, EntriesThatDoNotFitTheGameDataOrTheSceneAreLeftAloneAndNoRecordProcessesNothing) {
    StructuresSave save{game, *database, clock, points};
    const Ecs::Entity forge = Point("Tool", "Axe", 3, {1, 0, 1});
    DataHelper empty{std::make_shared<SharedDataStream>()};
    EXPECT_EQ(Run(save.Load(empty)), 0);
    EXPECT_FALSE(game.Has<EStructureType>(forge)) << "without a record the points wait for the next frame";

    StructuresSave::Data record;
    auto entry = [](std::int16_t uid, std::int16_t level) {
        StructuresSave::ManufactureSave m;
        m.Uid = {uid, 0};
        m.Id = ManufactureId::Create("Tool", "Axe");
        m.Level = level;
        m.State = EStructureState::Built;
        return m;
    };
    // Another structure's entry, then one at a level the structure does not have.
    record.Manufactures.push_back(entry(9, 1));
    // The uid 3 matches the forge, but its levels end at 2, so 7 has no template. The uid 9 above
    // belongs to no structure in this scene.
    record.Manufactures.push_back(entry(3, 7));
    data.Set(StructuresSave::Key, record);
    Platform::TestLogSink log;
    // Installed before the load so that its warning lands in the log examined below.
    Platform::ScopedLogSink scoped(log);
    EXPECT_EQ(Run(save.Load(data)), 0);
    // Level 0 and NotBuilt are what processing gives a fresh point. The rejected entry is skipped
    // whole, so its Built state isn't applied either.
    EXPECT_EQ(game.Get<Level>(forge).Value, 0) << "the scene's values";
    EXPECT_EQ(game.Get<EStructureState>(forge), EStructureState::NotBuilt);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "does not fit the game data"));
}

}  // namespace
}  // namespace PersistenceTest
