// The "Quests" record: its bytes, bad and oversized input, and a save and load through the quest hub
// that rebuilds every active quest before any of them runs.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ecs/ArchExtensions.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/serialization/NetDataReader.hpp"
#include "foundation/serialization/NetDataWriter.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/FsmResources.hpp"
#include "fsm/Graph.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/world/GameIds.hpp"
#include "persistence/DataHelper.hpp"
#include "persistence/QuestSave.hpp"

namespace PersistenceTest {
namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Save;
using Ecs::Entity;
using Tolvar::DataService::DataHelper;
using Tolvar::DataService::SharedDataStream;
using Tolvar::Serialization::NetDataReader;
using Tolvar::Serialization::NetDataWriter;

// Tests the quest record at two levels: as raw bytes, and as a save and load through a quest hub.
// The fixture wires a state machine stack to one in-memory graph provider, so starting or
// restoring a quest finishes without a frame loop. The byte tests turn a record into bytes and
// then damage, cut or compare them. The hub tests start quests, write them into the fixture's data
// helper, empty the hub and load from that same helper. Restored values are checked before the
// feature is executed, because executing it moves the machines on.
class QuestWords final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Quest", "Elder", "Forge", "Boars", "Walk", "Manufacture", "House"};
};

// Copies just the first Length() bytes, so spare buffer space behind them cannot reach a size or
// equality check.
std::vector<std::uint8_t> Bytes(QuestSave::Data& record) {
    NetDataWriter writer;
    record.Serialize(writer);
    return std::vector<std::uint8_t>(writer.Data().begin(), writer.Data().begin() + writer.Length());
}

// A clock that stands still, so no result here depends on when the test runs. The graph has
// nothing but a start node and idle nodes, so no state needs time to pass.
class NoTime final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.1f; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
};

// One graph for every quest: Boot waits for "Create" or "Load"; "Progress" (a double) and "Steps"
// (an int) are remembered.
class OneGraph final : public IScriptableObjectProvider {
public:
    // Says yes to whatever key it is asked for, so the "Fsm.Quest.…" prefab names made by the
    // fixture need no resources behind them.
    bool Has(std::string_view) const override { return true; }
    // Raised once per graph load. It lets a test prove that a step asked for no graph at all.
    int Loads = 0;

protected:
    // Ignores the key and the reader and hands back the same graph under the requested type. There
    // is no co_await in the body, so the load never suspends; Started and the load tests rely on
    // that when they read a task right after starting it.
    Platform::Task<Cached> Load(std::string, std::type_index type, Reader) override {
        ++Loads;
        // The two exits of Boot show how a quest was begun: the trigger "Create" ends in "Created"
        // and "Load" ends in "Loaded". Steps starts at 2, so a restored value has to differ from 2
        // to prove anything. Label is declared but not remembered.
        const nlohmann::json doc = {
            {"format", "vv-fsm-graph"},
            {"version", 1},
            {"variables",
             {{{"name", "Progress"}, {"type", "DoubleBlackboardVariableValue"}},
              {{"name", "Steps"}, {"type", "IntBlackboardVariableValue"}, {"fields", {{"startValue", 2}}}},
              {{"name", "Label"}, {"type", "StringBlackboardVariableValue"}}}},
            {"remember", {"Progress", "Steps"}},
            {"nodes",
             {{{"id", 1}, {"type", "StartNode"}, {"outputs", {{{"to", 2}}}}},
              {{"id", 2},
               {"name", "Boot"},
               {"type", "IdleNode"},
               {"outputs", {{{"to", 3}, {"trigger", "Create"}}, {{"to", 4}, {"trigger", "Load"}}}}},
              {{"id", 3}, {"name", "Created"}, {"type", "IdleNode"}},
              {{"id", 4}, {"name", "Loaded"}, {"type", "IdleNode"}}}}};
        co_return Cached{type, Ecs::Fsm::GraphDocument::Parse(doc.dump(), "quest")};
    }
};

class QuestSaveTest : public ::testing::Test {
protected:
    // Runs after the members below are built, so the id factories already exist when the three
    // quest ids are parsed.
    QuestSaveTest() {
        for (const char* text : {"Quest.Elder.Forge", "Quest.Elder.Boars", "Quest.Walk"}) {
            Quest quest;
            quest.Id = QuestId::Parse(text);
            quest.Fsm = Prefab(std::string("Fsm.") + text);
            database->Quests.push_back(quest);
        }
        // This slot lies outside the fixture and outlives it. Each new fixture overwrites it, so a
        // test sees its own hub and not that of the test before.
        Ecs::Game::GameDependencies::QuestHub() = hub;
    }
    // Disposes the context in the destructor body, while the strategy, factory and hub that were
    // built around it are still alive.
    ~QuestSaveTest() override { context->Dispose(); }
    Entity Started(const char* text) {
        // Nothing here could resume a suspended task, so Result() right after Start() depends on
        // the graph load finishing at once.
        auto task = hub->CreateFsmAndRun(QuestId::Parse(text));
        task.Start();
        return task.Result();
    }
    std::string StateOf(Entity brain) {
        // Goes from the brain to its state in two steps: the brain holds the id of its current
        // state, and the entity with that id, kept in the separate States() world, holds the name.
        const Entity state = context->GetStateWithId(context->Brains().Get<Ecs::Fsm::CurrentState>(brain).Id);
        return context->States().Get<Ecs::Fsm::StateName>(state).Value;
    }

    // Members are built in this order and several take earlier ones. The factories refer to words,
    // the context takes the clock, the builder and strategy go into the factory, and the hub takes
    // the factory, graphs and database. Moving one above something it uses would hand over an
    // unbuilt object.
    QuestWords words;
    GameIdFactories factories{words};
    std::shared_ptr<NoTime> time = std::make_shared<NoTime>();
    std::shared_ptr<Ecs::Fsm::FsmContext> context = std::make_shared<Ecs::Fsm::FsmContext>(time);
    std::shared_ptr<Ecs::Fsm::FsmStateStrategy> strategy =
        std::make_shared<Ecs::Fsm::FsmStateStrategy>(std::make_shared<Ecs::Fsm::FsmImplementations>(
            std::vector<std::shared_ptr<Ecs::Fsm::IFsmState>>{std::make_shared<Ecs::Fsm::IdleState>()}));
    std::shared_ptr<Ecs::Fsm::FsmFactory> factory =
        std::make_shared<Ecs::Fsm::FsmFactory>(context, std::make_shared<Ecs::Fsm::FsmBuilder>(context), strategy);
    Ecs::Fsm::FsmFeature feature{context, strategy};
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    std::shared_ptr<OneGraph> graphs = std::make_shared<OneGraph>();
    std::shared_ptr<QuestHub> hub = std::make_shared<QuestHub>(
        factory, graphs, database, std::vector<std::shared_ptr<IOnQuestChangeStateListener>>{}, nullptr);
    // A test saves and loads through this one stream, so the quest tests need no file on disk.
    std::shared_ptr<SharedDataStream> stream = std::make_shared<SharedDataStream>();
    DataHelper data{stream};
    QuestSave save{hub};
};

TEST_F(QuestSaveTest, RecordBytesRoundTrip) {
    QuestSave::Data empty;
    // The six bytes are the version, a two-byte count of completed quests, and one-byte counts for
    // active quests, structures and variables.
    EXPECT_EQ(Bytes(empty), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0}));

    QuestSave::Data record;
    const QuestId forge = QuestId::Parse("Quest.Elder.Forge");
    const QuestId boars = QuestId::Parse("Quest.Elder.Boars");
    // The same id twice on purpose: the list keeps duplicates, so the count below is 2 and both
    // entries come back.
    record.Complete = {forge, forge};
    record.Active = {boars};
    record.Structures = {{boars, StructureId::Parse("Manufacture.House")}};
    // The record holds variables as doubles whatever their type in the graph, so the int Steps is
    // given as -1.0.
    record.Variables = {{boars, "Progress", 2.5}, {boars, "Steps", -1.0}};
    std::vector<std::uint8_t> bytes = Bytes(record);
    // The version follows from the content: with no given rewards the record is written as version
    // 0. The next two bytes are the count of 2, low byte first.
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 2);
    EXPECT_EQ(bytes[2], 0);
    NetDataReader reader(bytes);
    QuestSave::Data read;
    read.Deserialize(reader);
    EXPECT_EQ(read.Complete, record.Complete);
    EXPECT_EQ(read.Active, record.Active);
    EXPECT_EQ(read.Structures, record.Structures);
    EXPECT_EQ(read.Variables, record.Variables);
    EXPECT_TRUE(read.Given.empty());
    // Nothing may be left over. A reader that skipped a field could still return equal lists but
    // would leave bytes behind.
    EXPECT_EQ(reader.AvailableBytes(), 0);

    // Given rewards make the second form: version 1, their list after the variables.
    record.Given = {{boars, "5.onEnter.3;"}};
    const std::vector<std::uint8_t> given = Bytes(record);
    EXPECT_EQ(given[0], 1);
    // An id of three parts takes 6 bytes: a count byte, one byte for the first part and two for
    // each of the others. The text takes a length byte and its 12 characters, so the record grows
    // by 20 bytes.
    EXPECT_EQ(given.size(), bytes.size() + 1 + 6 + 1 + 12);  // count, id, text
    NetDataReader second(given);
    // Reads into the object that the first pass already filled. The variables must equal the two
    // in the record, so reading replaces the lists and does not append to them.
    read.Deserialize(second);
    EXPECT_EQ(read.Given, record.Given);
    EXPECT_EQ(read.Variables, record.Variables);
    EXPECT_EQ(second.AvailableBytes(), 0);
}

TEST_F(QuestSaveTest, BadRecordsFailClearlyAndLeaveTheRecordAsItWas) {
    QuestSave::Data good;
    good.Complete = {QuestId::Parse("Quest.Walk")};
    good.Variables = {{QuestId::Parse("Quest.Elder.Forge"), "Progress", 1.0}};
    const std::vector<std::uint8_t> bytes = Bytes(good);
    std::vector<std::uint8_t> version = bytes;
    version[0] = 2;
    std::vector<std::uint8_t> noGiven = bytes;  // the second form without its given list
    noGiven[0] = 1;
    QuestSave::Data withGiven = good;
    withGiven.Given = {{QuestId::Parse("Quest.Walk"), "5.onEnter.3;"}};
    const std::vector<std::uint8_t> givenBytes = Bytes(withGiven);
    // The length byte still promises 12 characters but 10 are left, so the read runs out inside
    // the text.
    std::vector<std::uint8_t> givenCut(givenBytes.begin(), givenBytes.end() - 2);
    std::vector<std::uint8_t> givenCount = givenBytes;
    // Both forms match after the version byte up to the end of the variables, so the length of the
    // shorter one is the index of the count of given rewards.
    givenCount[bytes.size()] = 0xFF;  // 255 quests with given rewards in a few bytes
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 3);
    // Both bytes of the two-byte count are set, which makes it 65535 entries with almost no data
    // behind them.
    std::vector<std::uint8_t> count = bytes;
    count[1] = 0xFF;  // 255 completed quests in a few bytes
    count[2] = 0xFF;
    std::vector<std::uint8_t> none;
    // A null message means that any std::exception will do; otherwise the text must match exactly.
    // The inputs are held by pointer, so the vectors above must outlive the loop.
    struct Case {
        const char* name;
        std::vector<std::uint8_t>* input;
        const char* message;
    };
    for (const Case& c :
         {Case{"version", &version, "Invalid version 2 but expected 1"}, Case{"cut short", &cut, nullptr},
          Case{"count", &count, nullptr}, Case{"empty", &none, nullptr}, Case{"no given list", &noGiven, nullptr},
          Case{"given cut short", &givenCut, nullptr}, Case{"given count", &givenCount, nullptr}}) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so a record changed by one failing case cannot affect the
        // next.
        QuestSave::Data record = good;
        NetDataReader reader(*c.input);
        try {
            record.Deserialize(reader);
            // ADD_FAILURE does not throw, so the catch below cannot swallow it and the remaining
            // cases still run.
            ADD_FAILURE() << "read a bad record";
        } catch (const std::exception& e) {
            if (c.message) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
        EXPECT_EQ(record.Complete, good.Complete);
        EXPECT_EQ(record.Variables, good.Variables);
    }

    // Counts that do not fit their field fail before anything is written.
    QuestSave::Data tooMany;
    // One more than the 255 that the one-byte count can hold.
    tooMany.Active.assign(256, QuestId::Parse("Quest.Walk"));
    NetDataWriter writer;
    EXPECT_THROW(tooMany.Serialize(writer), std::runtime_error);
    // The same writer goes through the three failing calls and must still be empty after each one,
    // which shows that the limits are checked before the first byte is written.
    EXPECT_EQ(writer.Length(), 0);
    QuestSave::Data longName;
    longName.Variables = {{QuestId::Parse("Quest.Walk"), std::string(256, 'x'), 1.0}};
    EXPECT_THROW(longName.Serialize(writer), std::runtime_error);
    EXPECT_EQ(writer.Length(), 0);
    QuestSave::Data longGiven;
    longGiven.Given = {{QuestId::Parse("Quest.Walk"), std::string(256, 'x')}};
    EXPECT_THROW(longGiven.Serialize(writer), std::runtime_error);
    EXPECT_EQ(writer.Length(), 0);
}

TEST_F(QuestSaveTest, ALoadRestoresEveryQuestBeforeRunningAny) {
    const Entity forge = Started("Quest.Elder.Forge");
    const Entity boars = Started("Quest.Elder.Boars");
    // The structure is a component on the quest's brain and not a graph variable, so it travels in
    // its own list. The forge quest gets none, which is checked after the load.
    context->Brains().Add(boars, StructureId::Parse("Manufacture.House"));
    Ecs::Fsm::FsmExtensions::SetVariable<double>(forge, "Progress", 1.5);
    // The quests hold different values under one variable name, so a load that mixed them up would
    // show.
    Ecs::Fsm::FsmExtensions::SetVariable<double>(boars, "Progress", 7.0);
    Ecs::Fsm::FsmExtensions::SetVariable<int>(boars, "Steps", 4);
    // The graph does not declare this variable. It goes straight onto the blackboard and is saved
    // as the quest's given rewards.
    Ecs::Fsm::BlackboardOf(boars).Set(Ecs::Fsm::IGivingAction::GivenVariable, "5.onEnter.3;");
    hub->Complete = {QuestId::Parse("Quest.Walk")};
    save.Save(data);

    // The next run: an empty hub.
    hub->Active.Clear();
    hub->Complete.clear();
    // The old machines are released once the hub has let go of them, so the quests found after the
    // load have to be newly built ones.
    context->Release(forge);
    context->Release(boars);
    auto load = save.Load(data);
    load.Start();
    ASSERT_TRUE(load.IsCompleted());
    load.Result();
    EXPECT_EQ(hub->Complete, (std::vector<QuestId>{QuestId::Parse("Quest.Walk")}));
    // An ASSERT, because the lookups below need both quests to be there.
    ASSERT_EQ(hub->Active.size(), 2u);
    const Entity forge2 = hub->Active.At(QuestId::Parse("Quest.Elder.Forge"));
    const Entity boars2 = hub->Active.At(QuestId::Parse("Quest.Elder.Boars"));
    EXPECT_EQ(Ecs::Fsm::FsmExtensions::GetVariable<double>(forge2, "Progress"), 1.5);
    EXPECT_EQ(Ecs::Fsm::FsmExtensions::GetVariable<double>(boars2, "Progress"), 7.0);
    EXPECT_EQ(Ecs::Fsm::FsmExtensions::GetVariable<int>(boars2, "Steps"), 4);
    std::string given;
    EXPECT_TRUE(Ecs::Fsm::BlackboardOf(boars2).TryGetValue(Ecs::Fsm::IGivingAction::GivenVariable, given));
    EXPECT_EQ(given, "5.onEnter.3;") << "what the quest gave stays given";
    // A quest that gave nothing gets no entry at all, not an empty text.
    EXPECT_FALSE(Ecs::Fsm::BlackboardOf(forge2).TryGetValue(Ecs::Fsm::IGivingAction::GivenVariable, given));
    EXPECT_FALSE(context->Brains().Has<StructureId>(forge2));
    EXPECT_EQ(context->Brains().Get<StructureId>(boars2), StructureId::Parse("Manufacture.House"));
    // The checks above ran before this first execution, so the values were put back by the load
    // itself. This one call then takes both machines from Boot to Loaded, not to Created.
    feature.Execute();
    EXPECT_EQ(StateOf(forge2), "Loaded");
    EXPECT_EQ(StateOf(boars2), "Loaded");
}

TEST_F(QuestSaveTest, NoRecordLeavesTheHubAsItIsAndAFreshStartDoesNothing) {
    hub->Complete = {QuestId::Parse("Quest.Walk")};
    auto load = save.Load(data);
    load.Start();
    ASSERT_TRUE(load.IsCompleted());
    EXPECT_EQ(hub->Complete.size(), 1u);
    EXPECT_TRUE(hub->Active.empty());
    save.Start();
    EXPECT_TRUE(hub->Active.empty());
    // Checked before Quest.Walk is started, because that start loads a graph and would raise the
    // count.
    EXPECT_EQ(graphs->Loads, 0);

    // A text variable cannot be remembered as a number.
    const Entity walk = Started("Quest.Walk");
    EXPECT_THROW(QuestSave::ReadNumber(walk, "Label"), std::exception);
}

}  // namespace
}  // namespace PersistenceTest
