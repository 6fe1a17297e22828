// The sample village's tutorial graphs: the chain runs on them from the first step to the fourth quest.
// (That every quest's graph reads is checked with the game's node types, in tests/main.)

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "app/game/UiButtons.hpp"
#include "app/input/InputComponents.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/quests/QuestHub.hpp"
#include "game/quests/QuestInfoEntry.hpp"
#include "game/quests/QuestNodes.hpp"
#include "game/quests/QuestRegistrations.hpp"
#include "game/quests/Tutorial.hpp"
#include "game/world/GameData.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/assets/AssetCatalog.hpp"
#include "platform/files/ResourceStore.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ecs::Fsm;
using Ecs::Entity;

// Time stands still between calls: nothing here advances Now, so the test decides how much passes.
// Delta is fixed at 0.1, which makes ten steps one second, and the calendar values are left at
// their defaults.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return 0.1f; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int) const override { return {}; }
    float Now = 0.0f;
};

// Graphs from the shipped documents, read with the test's registry.
class StoreGraphs final : public IScriptableObjectProvider {
public:
    explicit StoreGraphs(const NodeTypeRegistry& registry) : _registry(registry) {}
    // Every name is claimed to exist, so a name without a document is only found out when Load
    // tries to read it.
    bool Has(std::string_view) const override { return true; }

protected:
    Platform::Task<Cached> Load(std::string name, std::type_index type, Reader) override {
        // Nothing is awaited, so the load finishes within the run that started it. The test relies
        // on this when it asserts IsCompleted straight after Start.
        co_return Cached{type, GraphDocument::Load(_store, name, _registry)};
    }

private:
    Platform::Files::ResourceStore _store = Platform::Files::ResourceStore::Default();
    // Held by reference, so the registry has to live as long as graphs are loaded through this
    // provider. The fixture declares Registry above Hub, so it is built before the provider binds
    // to it.
    const NodeTypeRegistry& _registry;
};

NodeTypeRegistry QuestRegistry() {
    // The quest nodes are added on top of the built-in ones, because one graph may use both kinds
    // and is read with a single registry.
    NodeTypeRegistry registry = NodeTypeRegistry::WithBuiltIns();
    RegisterQuestNodes(registry);
    return registry;
}

GameData ShippedData() {
    const auto store = Platform::Files::ResourceStore::Default();
    std::vector<std::string> problems;
    auto documents = LoadGameDataDocuments(store, Platform::Assets::AssetCatalog::Load(store), problems);
    // A value-returning function cannot use the ASSERT macros, so this is an EXPECT: problems fail
    // the test, but reading carries on with what was loaded.
    EXPECT_TRUE(problems.empty());
    return ReadGameData(documents);
}

class ShippedTutorial : public ::testing::Test {
protected:
    // The members below are already built when this body runs; it only connects them to the static
    // places and fills the worlds.
    ShippedTutorial() {
        // The base container is static and shared between tests, so a new one is put in place
        // here. Stock left by an earlier test would otherwise be counted by Stored.
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 39; ++i) GameResources::BaseContainer()->Cells.push_back(Cells.Create());
        // The lines' labels are localization keys; the shipped table's words are not loaded here.
        for (const char* quest : {"Walk", "Gather", "Deliver"})
            for (const char* line : {"1", "2"})
                Tolvar::Identifier::LocalizationId::Create("Quest", "Tutorial", quest, "Line", line);
        // The same hub is published statically and used directly by the test, so both see one set
        // of quest states.
        Ecs::Game::GameDependencies::QuestHub() = Hub;
        Hint = Ui.World().Create(Tolvar::Identifier::Path::Create("Tutorial.Movement"));
        // The stick starts centred with a press time before zero. Push later overwrites both
        // values on this same entity.
        Joystick = Input.World.Create(Ecs::Input::Tag{"Move"}, Ecs::Input::AxisVector{{0.0f, 0.0f}, 1.0f},
                                      Ecs::Input::Pressed{-1.0f});
    }
    // A destructor's body runs before its members are destroyed, so the context is disposed while
    // the hub, the strategy and the worlds still exist.
    ~ShippedTutorial() override { Context->Dispose(); }
    int Stored(const char* item) {
        return Stacks->Count(GameResources::BaseContainer()->View(), Tolvar::Identifier::ItemId::Parse(item));
    }
    // Only the statistic is raised, for example "Resource.Wood.Block.Delivered" by 4. No item is
    // put into the base container, so Stored does not follow from calls to this.
    void Deliver(const char* item, double quantity) {
        Statistics->Increment(Tolvar::Identifier::StatisticsId::Parse(std::string(item) + ".Delivered"), quantity);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the feature runs, so states see the new time in the same
            // frame. Frames(12) is twelve steps of 0.1, about 1.2 seconds.
            Time->Now += Time->Delta();
            Feature.Execute();
        }
    }
    QuestId Id(const char* text) { return QuestId::Parse(text); }
    void Push(float x, float y) {
        Input.World.Get<Ecs::Input::AxisVector>(Joystick).Value = {x, y};
        // The press is stamped with the current clock along with the value, so a push looks fresh
        // to code that compares times.
        Input.World.Get<Ecs::Input::Pressed>(Joystick).Timestamp = Time->Now;
    }
    bool HintShown() { return Ui.World().Get<Alive>(Hint).IsYes; }
    // The compass arrows the graphs show, by what they point at (a removed one fades out as Dead).
    std::vector<std::string> Arrows() {
        std::vector<std::string> pointed;
        Ecs::QueryDescription query;
        // Leaving out Dead matters because a retired arrow is still an entity with a Compass, and
        // would be listed beside its replacement.
        query.WithAll<Compass>().WithNone<Dead>();
        std::vector<Entity> arrows;
        Game->World.GetEntities(query, arrows);
        for (const Entity arrow : arrows) {
            const Compass& compass = Game->World.Get<Compass>(arrow);
            // An arrow at an item is named by the item; one at an entity has no such id and is
            // reported as plain "object".
            pointed.push_back(compass.Type == ECompassType::Resource ? compass.ItemId.ToString()
                                                                     : std::string("object"));
        }
        // Sorting keeps comparisons independent of the order in which the world returns its
        // entities.
        std::sort(pointed.begin(), pointed.end());
        return pointed;
    }

    // Members are initialised in the order they are declared. The data comes first because Stacks
    // and Hub below take its database and constants.
    GameData Data = ShippedData();
    Tolvar::Identifier::LocalizationIdFactory Localization;
    NodeTypeRegistry Registry = QuestRegistry();
    // One clock is shared by the context and the dependencies, so a single change of Now moves
    // time for both.
    std::shared_ptr<Clock> Time = std::make_shared<Clock>();
    std::shared_ptr<FsmContext> Context = std::make_shared<FsmContext>(Time);
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> Statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    Tolvar::Identifier::PathFactory Paths;
    // These four are chained by reference: Items uses Instances, and Cells uses CellRegistry and
    // Items. Keep each below what it refers to.
    Tolvar::Hoardwell::ItemInstanceDatabase Instances;
    Tolvar::Hoardwell::ItemsFactory Items{Instances};
    Tolvar::Hoardwell::CellsDatabase CellRegistry;
    Tolvar::Hoardwell::CellsFactory Cells{CellRegistry, Items};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> Stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(*Data.Database, Items);
    FsmDependencies Dependencies{Statistics, Stacks, nullptr, Time};
    // One handler per kind of state, in a single list that both the factory and the feature reach
    // through Strategy.
    std::shared_ptr<FsmImplementations> Implementations = std::make_shared<FsmImplementations>(
        std::vector<std::shared_ptr<IFsmState>>{std::make_shared<EndQuestState>(), std::make_shared<IdleState>(),
                                                std::make_shared<EndState>(), std::make_shared<ActionsState>()});
    std::shared_ptr<FsmStateStrategy> Strategy = std::make_shared<FsmStateStrategy>(Implementations);
    std::shared_ptr<FsmFactory> Factory =
        std::make_shared<FsmFactory>(Context, std::make_shared<FsmBuilder>(Context), Strategy);
    // The feature has the same context and strategy as the factory, which is why executing it
    // steps the graphs that the hub starts.
    FsmFeature Feature{Context, Strategy};
    // The hub gets an empty listener list, so quest changes are observed only by asking it for
    // states.
    std::shared_ptr<QuestHub> Hub = std::make_shared<QuestHub>(
        Factory, std::make_shared<StoreGraphs>(Registry), Data.Database,
        std::vector<std::shared_ptr<IOnQuestChangeStateListener>>{}, nullptr, Data.Constants);
    std::shared_ptr<GameContext> Game =
        std::make_shared<GameContext>(std::vector<std::shared_ptr<GameContext::Listener>>{});
    Ecs::Quendle::QuendleContext Ui;
    Ecs::Input::InputContext Input;
    Entity Hint, Joystick;
};

TEST_F(ShippedTutorial, TheFirstTutorialQuestsLeadFromOneToTheNext) {
    // The forest exists before the graph starts, so the first arrow has something to point at. It
    // has no TriggerId yet, which keeps the walk unfinished.
    const Entity forest = Game->World.Create(Ecs::Input::Tag{"Trigger.Forest"}, Position());
    auto start = Hub->CreateFsmAndRun(Id("Quest.Tutorial.Walk"));
    // The task does not run until Start is called; it has to be complete before the frames that
    // follow mean anything.
    start.Start();
    ASSERT_TRUE(start.IsCompleted());
    start.Result();
    Frames(3);
    // The walk locks what later quests open, shows the joystick hint and points at the forest.
    EXPECT_EQ(TutorialVariables::BlockedStructures().size(), 3u);
    QuestInfoEntry line;
    EXPECT_TRUE(QuestInfoEntry::TryGet(Id("Quest.Tutorial.Walk"), 1, line));
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.Walk")), EQuestState::InProgress);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(Arrows(), std::vector<std::string>{"object"});

    // A light touch of the joystick is not a walk; a real push hides the hint.
    Push(0.1f, 0.1f);
    Frames(3);
    EXPECT_TRUE(HintShown());
    Push(0.0f, 0.9f);
    Frames(3);
    EXPECT_FALSE(HintShown());
    // Hiding the hint is separate from finishing the quest, which still waits for the trigger.
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.Walk")), EQuestState::InProgress);

    // The trigger at the forest ends the walk: its reward a second later, the next quest at once.
    Game->World.Add(forest, TriggerId{"Forest"});
    // Three frames are 0.3 seconds: enough to complete the quest, too few for its delayed reward.
    // The twelve frames further down bring the total to 1.5 seconds, past the one-second wait.
    Frames(3);
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.Walk")), EQuestState::Completed);
    EXPECT_TRUE(Hub->Active.Contains(Id("Quest.Tutorial.Gather")));
    // The line for the finished walk is gone, so the lookup that succeeded earlier now fails.
    EXPECT_FALSE(QuestInfoEntry::TryGet(Id("Quest.Tutorial.Walk"), 1, line));
    Frames(12);
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.Walk")), EQuestState::Rewarded);
    EXPECT_EQ(Stored("Currency.Crystal"), 5);
    // Gathering points at the wood first, then at the stone once the wood is in.
    EXPECT_EQ(Arrows(), std::vector<std::string>{"Resource.Wood.Block"});

    // Gathering counts from the quest's start: deliveries before it do not count.
    Deliver("Resource.Wood.Block", 4);
    Frames(3);
    // The ASSERT stops the test here if the line is missing, since the values read next would be
    // left over from an earlier lookup.
    ASSERT_TRUE(QuestInfoEntry::TryGet(Id("Quest.Tutorial.Gather"), 1, line));
    EXPECT_EQ(line.Value, 4.0);
    EXPECT_EQ(line.Demand, 10.0);
    // The flags are cast to integers to test the one bit; whichever other buttons are visible
    // makes no difference.
    EXPECT_NE(static_cast<int>(Tolvar::UiButtons::Visible()) & static_cast<int>(Tolvar::EHudButtons::Weight), 0);
    // With the 4 from before this makes 10, the line's demand, so the arrow moves from wood to
    // stone.
    Deliver("Resource.Wood.Block", 6);
    Frames(3);
    EXPECT_EQ(Arrows(), std::vector<std::string>{"Resource.Stone.Block"});
    Deliver("Resource.Stone.Block", 5);
    // One and a half seconds cover both the completion and the reward that comes after it.
    Frames(15);
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.Gather")), EQuestState::Rewarded);
    EXPECT_EQ(Stored("Resource.Experience"), 5);

    // Delivering counts the whole total: ten logs are in, so the house is next.
    Frames(15);
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.Deliver")), EQuestState::Rewarded);
    // Deliver puts nothing into the container, so these twenty come from the quests themselves.
    EXPECT_EQ(Stored("Resource.Wood.Block"), 20);
    EXPECT_EQ(Hub->GetQuestState(Id("Quest.Tutorial.House")), EQuestState::InProgress);
    // The house quest guides through the interface, so its pointer is found in the interface's
    // list and not among the compass arrows.
    EXPECT_EQ(Ecs::Quendle::QuendleResources::Pointers().size(), 1u);
}

}  // namespace
