// A state-machine runtime with the game's identifier factories over a small word list, a quest
// graph's pieces, and the quest nodes registered.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "fsm/FsmFixture.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/quests/QuestNodes.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/InventorySupport.hpp"
#include "game/world/WorldTestSupport.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"

namespace QuestTest {

using namespace FsmTest;
using Ecs::Game::EQuestState;
using Ecs::Game::Quest;
using Ecs::Game::QuestHub;
using Ecs::Game::QuestId;
using Tolvar::Identifier::ItemId;

// Graphs by name, handed out at once; a name it lacks fails the load.
class Graphs final : public Ecs::Game::IScriptableObjectProvider {
public:
    // A load hands out the stored pointer, so two loads of one name share a graph. Erasing an
    // entry makes the next load of that name fail.
    std::map<std::string, std::shared_ptr<ScriptableGraph>> ByName;
    // Raised before the lookup, so a load that fails counts too.
    int Loads = 0;
    bool Has(std::string_view key) const override { return ByName.count(std::string(key)) != 0; }

protected:
    // Runs as a coroutine without suspending, so the task is finished once started. The throw does
    // not reach the caller directly: it ends up in the task, as a fault that whoever awaits it or
    // asks for the result will meet.
    Platform::Task<Cached> Load(std::string name, std::type_index type, Reader) override {
        ++Loads;
        auto it = ByName.find(name);
        if (it == ByName.end()) throw std::runtime_error("no graph " + name);
        co_return Cached{type, it->second};
    }
};

// Remembers what the hub told it, as "start <id>" and "complete <id>".
class Listener final : public Ecs::Game::IOnQuestChangeStateListener {
public:
    // Writes to the same journal as the graphs' recording actions, so a test can check the order
    // of hub messages and node actions in one list.
    void QuestComplete(const Quest& quest) override { Journal().push_back("complete " + quest.Id.ToString()); }
    void QuestStart(const Quest& quest) override { Journal().push_back("start " + quest.Id.ToString()); }
};

// An entity variable that names whatever entity the test put there.
class FixedEntityValue : public ABlackboardVariableValue<Entity> {
public:
    // Static, so a test can set it without holding the variable, and variables of this type in
    // different graphs share it. A Set from a graph changes it for them too. The fixture's
    // constructor puts it back to Null.
    static inline Entity Value = Entity::Null;
    Entity Get(Entity, const std::string&) override { return Value; }
    void Set(Entity, const std::string&, const Entity& value) override { Value = value; }
    std::string ToString(Entity, const std::string&) override { return Value.ToString(); }
};

// Keeps events in the order sent, as the bare name or as the name, a space and the parameters as
// JSON text. Revenue and consent calls are dropped, so they add nothing to `Sent`.
class AnalyticsEvents final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    std::vector<std::string> Sent;
    void Log(const std::string& name) override { Sent.push_back(name); }
    void Log(const std::string& name, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        Sent.push_back(name + " " + parameters.dump());
    }
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
};

// Identifiers in these tests are put together from these words: Quest.Elder.Forge needs Quest,
// Elder and Forge. A test that brings in a new identifier part has to add it here.
inline WorldTest::Words QuestWords() {
    return WorldTest::Words({"None",        "Quest", "Tutorial", "Walk",    "Gather", "Elder",     "Forge", "Boars",
                             "Shaman",      "Name",  "Resource", "Wood",    "Block",  "Delivered", "Start", "End",
                             "Manufacture", "House", "Produced", "Upgrade", "Stone",  "Agent",     "Boar",  "Npc",
                             "a",           "b",     "c",        "d",       "e",      "f",         "g",     "h"});
}

// Members are built in the order they are declared, and many take earlier ones: Ids needs Words,
// Factory needs Context, Builder and Strategy, Stacks needs Items and InstanceFactory. Moving a
// member above one it takes would hand over an object that is not built yet. The hub comes last,
// in the constructor's body, when everything it takes exists.
class QuestFixture : public ::testing::Test {
protected:
    QuestFixture();
    ~QuestFixture() override;

    // Turns the JSON into text and sends it through the parser, so tests also cover reading a
    // graph document. Node and variable types are looked up in Registry, so a new type must be
    // registered before the call.
    std::shared_ptr<ScriptableGraph> Graph(const Json& nodes, const Json& variables = Json::array(),
                                           const std::string& name = "test") {
        return GraphDocument::Parse(Document(nodes.dump(), variables.dump()), name, Registry);
    }
    // One frame. The clock moves first, so the states run with the new time.
    void Tick() {
        Time->Now += Time->DeltaValue;
        Feature.Execute();
    }
    // Takes two steps because the brain holds just the id of its state, while the state's name
    // sits on an entity in the States world. The brain must still be alive: after an end state has
    // released it there is nothing to read.
    std::string StateOf(Entity brain) {
        const Entity state = Context->GetStateWithId(Context->Brains().Get<CurrentState>(brain).Id);
        return Context->States().Get<StateName>(state).Value;
    }

    WorldTest::Words Words = QuestWords();
    WorldTest::Factories Ids{Words};
    Tolvar::Identifier::LocalizationIdFactory LocalizationIds;
    std::shared_ptr<FakeTime> Time = std::make_shared<FakeTime>();
    std::shared_ptr<FsmContext> Context = std::make_shared<FsmContext>(Time);
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> Statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    std::vector<std::shared_ptr<IFsmState>> States{std::make_shared<Ecs::Game::EndQuestState>(),
                                                   std::make_shared<IdleState>(), std::make_shared<EndState>(),
                                                   std::make_shared<ActionsState>()};
    std::shared_ptr<FsmImplementations> Implementations = std::make_shared<FsmImplementations>(States);
    std::shared_ptr<FsmStateStrategy> Strategy = std::make_shared<FsmStateStrategy>(Implementations);
    std::shared_ptr<FsmBuilder> Builder = std::make_shared<FsmBuilder>(Context);
    std::shared_ptr<FsmFactory> Factory = std::make_shared<FsmFactory>(Context, Builder, Strategy);
    FsmFeature Feature{Context, Strategy};
    // Starts with the general test nodes. The constructor adds the quest nodes and the FixedEntity
    // variable.
    NodeTypeRegistry Registry = TestRegistry();

    // The quest services: a database of quests, graphs by name, the base storage and the hub.
    std::shared_ptr<Ecs::Game::GameDatabase> Database = std::make_shared<Ecs::Game::GameDatabase>();
    std::shared_ptr<Graphs> Provider = std::make_shared<Graphs>();
    ItemId Wood = ItemId::Create("Resource", "Wood", "Block");
    ItemId Stone = ItemId::Create("Resource", "Stone", "Block");
    // The item database knows Wood and Stone, so both are declared above it.
    WorldTest::Items Items{{Wood, Stone}};
    Tolvar::Hoardwell::ItemInstanceDatabase Instances;
    Tolvar::Hoardwell::ItemsFactory InstanceFactory{Instances};
    Tolvar::Hoardwell::CellsDatabase CellRegistry;
    Tolvar::Hoardwell::CellsFactory Cells{CellRegistry, InstanceFactory};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> Stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(Items, InstanceFactory);
    std::shared_ptr<AnalyticsEvents> Events = std::make_shared<AnalyticsEvents>();
    FsmDependencies Dependencies{Statistics, Stacks, std::make_shared<Tolvar::Analytics::AnalyticsController>(Events),
                                 Time};
    // Counts calls of the save callback given to the hub. The flag passed with the call is
    // ignored.
    int Saves = 0;
    std::shared_ptr<Ecs::Game::GameConstants> Constants = std::make_shared<Ecs::Game::GameConstants>();
    std::shared_ptr<QuestHub> Hub;

    // Quest `text` with graph "Fsm.<text>", the given rewards and conditions.
    Quest& AddQuest(const std::string& text, std::vector<Ecs::Game::Price> rewards = {},
                    std::vector<Ecs::Game::QuestCondition> conditions = {}) {
        // Adds the record alone. Quest.Elder.Forge will ask for the graph Fsm.Quest.Elder.Forge,
        // and without a matching AddGraph starting it faults, though rewarding it still works.
        Quest quest;
        quest.Id = QuestId::Parse(text);
        quest.Fsm = Ecs::Game::Prefab("Fsm." + text);
        quest.Rewards = std::move(rewards);
        quest.Conditions = std::move(conditions);
        Database->Quests.push_back(std::move(quest));
        return Database->Quests.back();
    }
    void AddGraph(const std::string& quest, const Json& nodes, const Json& variables = Json::array()) {
        // Assigns by key, so a second call for the same quest replaces its graph. A test can swap
        // the one its fixture added, provided it does so before the quest starts.
        Provider->ByName["Fsm." + quest] = Graph(nodes, variables, "Fsm." + quest);
    }
    // Starts the quest and returns its brain (the fake provider loads at once).
    Entity StartNow(const std::string& quest) {
        // Starting the task runs it to its end, as the provider does not suspend. If the start
        // failed, Result throws the stored exception, so the test stops here instead of going on
        // with a brain that doesn't exist.
        auto task = Hub->CreateFsmAndRun(QuestId::Parse(quest));
        task.Start();
        return task.Result();
    }
    int BaseCount(const ItemId& id) { return Stacks->Count(Ecs::Game::GameResources::BaseContainer()->View(), id); }
};

inline QuestFixture::QuestFixture() {
    // The journal, the fixed entity, the base container and the hub accessor outlive a single
    // test, so the constructor sets them anew. Leftovers from the previous test would otherwise
    // show up in this one.
    Journal().clear();
    Ecs::Game::RegisterQuestNodes(Registry);
    Registry.Register<FixedEntityValue>("FixedEntity");
    FixedEntityValue::Value = Entity::Null;
    Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
    // Four empty cells are all the room the base has, so a test can fill it with four single
    // items.
    for (int i = 0; i < 4; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(Cells.Create());
    Hub = std::make_shared<QuestHub>(
        Factory, Provider, Database,
        std::vector<std::shared_ptr<Ecs::Game::IOnQuestChangeStateListener>>{std::make_shared<Listener>()},
        [this](bool) { ++Saves; }, Constants);
    // Nodes are created from graph documents and are not handed a hub, so the same hub is also
    // published here for them.
    Ecs::Game::GameDependencies::QuestHub() = Hub;
}

inline QuestFixture::~QuestFixture() {
    // Disposes the context while the members are still alive. The journal is cleared afterwards,
    // so entries written during disposal go as well.
    Context->Dispose();
    Journal().clear();
}

// A value declaration of the graph's variables list.
inline Json Variable(const std::string& name, const std::string& type, Json fields = Json::object()) {
    return {{"name", name}, {"type", type}, {"fields", std::move(fields)}};
}
// Serves for conditions as well as actions, since both are written as a type with its fields.
inline Json Action(const std::string& type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

}  // namespace QuestTest
