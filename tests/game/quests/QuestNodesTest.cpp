// Building and upgrading structures from a graph, the quest analytics actions, and the quests the
// scene's quest givers start.

#include <gtest/gtest.h>

#include "QuestFixture.hpp"
#include "app/game/GameContext.hpp"
#include "game/quests/QuestNodes.hpp"
#include "game/world/CodeWords.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Log.hpp"

namespace QuestTest {
namespace {

using namespace Ecs::Game;

// Fixture with one structure definition in the database and a separate world for the structures
// and their views. Each structure test makes a structure, points the brain's Target variable at
// it, lets the action work on it, and then compares components, statistics and sent events.
class QuestNodesTest : public QuestFixture {
protected:
    // Four levels, indexed 0 to 3. Levels 2 and 3 share a prefab, so the step between them changes
    // the level without changing the view's template.
    QuestNodesTest() {
        Ecs::Game::Structure house;
        house.Id = StructureId::Create("Manufacture", "House");
        for (const char* prefab : {"House.0", "House.1", "House.2", "House.2"}) house.Levels.push_back({prefab, 0, {}});
        Database->Structures.push_back(house);
    }
    // Game is only a reference to a world obtained from World::Create, so nothing would destroy
    // that world along with the fixture.
    ~QuestNodesTest() override { Ecs::World::Destroy(Game); }

    // A brain whose variable Target names `target`, running the one action.
    Entity BrainWith(const Json& action) {
        const Json nodes = Json::array({Start(1), Actions(1, "Do", Json::array(), Json::array({action}))});
        // Target resolves to whatever FixedEntityValue holds when the action runs, so one brain
        // can serve several structures in turn.
        const Json variables = Json::array({Variable("Target", "FixedEntity")});
        const Entity brain = Factory->Create(Graph(nodes, variables), EntityReference::Null);
        Context->Brains().Add(brain, QuestId::Parse("Quest.Tutorial.Walk"));
        return brain;
    }
    // Makes a structure and its view, and leaves the structure as the current target. The state is
    // NotBuilt at any level, so a Built seen later must come from the action.
    Entity MakeStructure(int level, const std::string& viewPrefab) {
        const Entity view = Game.Create(Prefab(viewPrefab));
        const Entity structure =
            Game.Create(StructureId::Create("Manufacture", "House"), Level{level}, ManufactureLevel{level},
                        EStructureState::NotBuilt, ViewReference{Game.Reference(view), EntityReference::Null});
        FixedEntityValue::Value = structure;
        return structure;
    }
    // Totals add up over a whole test, so a test with several runs has to compare against a
    // running sum.
    double Count(const Tolvar::Identifier::StatisticsId& id) {
        return Statistics->Get(id)[Tolvar::Statistics::EValueKey::Total];
    }

    Ecs::World& Game = Ecs::World::Create();
    StructureId House = StructureId::Create("Manufacture", "House");
};

// Level 0 is a first build: it sets the state to Built, counts as produced and sends no event.
// From level 1 on it is an upgrade: the manufacture level rises too and a progress event goes out,
// while state and produced count stay as they were.
TEST_F(QuestNodesTest, UpgradeStructureBuildsOrUpgrades) {
    struct Case {
        int level;
        const char* view;
        int newLevel;
        const char* upgradeTo;  // null: no template change
        EStructureState state;
        double produced;
        bool analytics;
    };
    // The second row goes from level 2 to 3, where both levels use House.2, so no PrefabUpgrade
    // may appear. The other two rows move to a new prefab and expect one.
    const Case cases[] = {
        {0, "House.0", 1, "House.1", EStructureState::Built, 1, false},
        {2, "House.2", 3, nullptr, EStructureState::NotBuilt, 0, true},
        {1, "House.1", 2, "House.2", EStructureState::NotBuilt, 0, true},
    };
    double upgrades = 0;
    double produced = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Events pile up over the cases, and the comparison below is against the complete list.
        Events->Sent.clear();
        const Entity structure = MakeStructure(c.level, c.view);
        // The template change is put on the view entity and not on the structure, so the view is
        // looked up separately.
        const Entity view = Game.Get<ViewReference>(structure).View.Entity;
        const Entity brain = BrainWith(Action("UpgradeStructure", {{"target", "Target"}}));
        Factory->Run(brain);
        EXPECT_EQ(Game.Get<Level>(structure).Value, c.newLevel);
        EXPECT_EQ(Game.Get<EStructureState>(structure), c.state);
        if (c.upgradeTo)
            EXPECT_EQ(Game.Get<PrefabUpgrade>(view).NewId, c.upgradeTo);
        else
            EXPECT_FALSE(Game.Has<PrefabUpgrade>(view));
        // A first build raises Level from 0 to 1 but leaves the manufacture level at 0. An upgrade
        // raises both, for example from 2 to 3.
        EXPECT_EQ(Game.Get<ManufactureLevel>(structure).Value, c.level == 0 ? 0 : c.level + 1);
        produced += c.produced;
        // The first build counts as an upgrade as well, so this total runs 1, 2, 3 while the
        // produced total stays at 1 after the first case.
        EXPECT_EQ(Count(QuestStatistics::Upgrade(House)), ++upgrades);
        EXPECT_EQ(Count(QuestStatistics::Produced(House)), produced);
        if (c.analytics)
            EXPECT_EQ(Events->Sent,
                      (std::vector<std::string>{"progress {\"player\":{\"build\":{\"Manufacture.House\":\"" +
                                                std::to_string(c.newLevel) + "\"}}}"}));
        else
            EXPECT_TRUE(Events->Sent.empty());
    }
}

// Level 3 is the last index of the four levels, so looking up level 4 throws. The level and the
// count must be untouched afterwards, which means the lookup has to come before the first write.
TEST_F(QuestNodesTest, UpgradeStructureAtTheLastLevelChangesNothing) {
    const Entity structure = MakeStructure(3, "House.2");
    // This brain is never run. It only gives the action below its Target variable, and calling
    // Execute directly lets the exception reach the test.
    const Entity brain = BrainWith(Action("UpgradeStructure", {{"target", "Target"}}));
    Ecs::Game::UpgradeStructure action;
    action.Target.Variable = "Target";
    EXPECT_THROW(action.Execute(brain), std::out_of_range);
    EXPECT_EQ(Game.Get<Level>(structure).Value, 3);
    EXPECT_EQ(Count(QuestStatistics::Upgrade(House)), 0);
}

TEST_F(QuestNodesTest, UpgradeStructureOnALandmarkWithoutAManufactureLevelChangesNothingAndLogs) {
    const Entity structure = MakeStructure(1, "House.1");
    // Level 1 makes this an upgrade, the path that needs the component removed here. The action
    // must notice that before it changes level, view or statistics.
    Game.Remove<ManufactureLevel>(structure);
    const Entity view = Game.Get<ViewReference>(structure).View.Entity;
    const Entity brain = BrainWith(Action("UpgradeStructure", {{"target", "Target"}}));
    Ecs::Game::UpgradeStructure action;
    action.Target.Variable = "Target";
    Platform::TestLogSink log;
    {
        // The sink is active only inside this block, so the captured log belongs to this one call.
        // The log itself is declared outside because it is read afterwards.
        Platform::ScopedLogSink scoped(log);
        EXPECT_NO_THROW(action.Execute(brain));
    }
    EXPECT_EQ(Game.Get<Level>(structure).Value, 1);
    EXPECT_FALSE(Game.Has<PrefabUpgrade>(view));
    EXPECT_FALSE(Game.Has<ManufactureLevel>(structure));
    EXPECT_EQ(Count(QuestStatistics::Upgrade(House)), 0);
    EXPECT_TRUE(Events->Sent.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Manufacture.House")) << "nothing logged";

    // Its first build needs no manufacture level.
    const Entity unbuilt = MakeStructure(0, "House.0");
    Game.Remove<ManufactureLevel>(unbuilt);
    action.Execute(brain);
    EXPECT_EQ(Game.Get<Level>(unbuilt).Value, 1);
    EXPECT_EQ(Game.Get<EStructureState>(unbuilt), EStructureState::Built);
}

// The actions don't filter repeats: two end calls send two events and count two ends.
TEST_F(QuestNodesTest, QuestAnalyticsSendEveryTimeAndCount) {
    // Being in this list is what puts Walk's events under the tutorial key. The list has to be
    // filled before the first action runs.
    Constants->TutorialQuests.Quests.push_back(QuestId::Parse("Quest.Tutorial.Walk"));
    const Entity brain = BrainWith(Action("SendStartQuestAnalyticsBlackboardValue"));
    Factory->Run(brain);
    Ecs::Game::SendEndQuestAnalyticsBlackboardValue end;
    end.Execute(brain);
    end.Execute(brain);
    EXPECT_EQ(Events->Sent, (std::vector<std::string>{"progress {\"tutorial\":{\"Quest.Tutorial.Walk\":\"start\"}}",
                                                      "progress {\"tutorial\":{\"Quest.Tutorial.Walk\":\"end\"}}",
                                                      "progress {\"tutorial\":{\"Quest.Tutorial.Walk\":\"end\"}}"}));
    const QuestId walk = QuestId::Parse("Quest.Tutorial.Walk");
    EXPECT_EQ(Count(QuestStatistics::Start(walk)), 1);
    EXPECT_EQ(Count(QuestStatistics::End(walk)), 2);

    Events->Sent.clear();
    // Called directly with false as the last argument and for a quest outside the tutorial list,
    // the same event goes out under the quest key.
    QuestAnalyticsExtensions::QuestStart(*Dependencies.Analytics(), "Quest.Elder.Forge", false);
    EXPECT_EQ(Events->Sent, (std::vector<std::string>{"progress {\"quest\":{\"Quest.Elder.Forge\":\"start\"}}"}));
}

// Four givers cover the cases: a plain one, one at a structure, one whose quest is already active
// and one whose quest is complete. Only the first two lead to a new brain.
TEST_F(QuestNodesTest, QuestGiversStartTheirQuestsOnceAtSceneStart) {
    const Json nodes = Json::array({Start(1), Node(1, "Boot", "IdleNode")});
    for (const char* text : {"Quest.Tutorial.Walk", "Quest.Elder.Forge", "Quest.Elder.Boars", "Quest.Elder.Shaman"}) {
        AddQuest(text);
        AddGraph(text, nodes);
    }
    const QuestId walk = QuestId::Parse("Quest.Tutorial.Walk");
    const QuestId forge = QuestId::Parse("Quest.Elder.Forge");
    const QuestId boars = QuestId::Parse("Quest.Elder.Boars");
    const QuestId shaman = QuestId::Parse("Quest.Elder.Shaman");
    auto context = std::make_shared<GameContext>(std::vector<std::shared_ptr<GameContext::Listener>>{});
    Ecs::World& scene = context->World;
    scene.Create(walk);
    // The structure point carries the structure id that the quest's brain must receive. Walk's
    // giver has none, so its brain must have none either.
    scene.Create(forge, StructurePoint{House});
    scene.Create(boars);   // restored from the save
    scene.Create(shaman);  // rewarded already
    // Loads the quest through the hub before the feature runs, which puts its brain among the
    // active ones. The entity is kept to show that the feature leaves that brain in place instead
    // of making another.
    auto restore = Hub->LoadFsm(boars);
    restore.Start();
    const Entity restored = restore.Result();
    // Complete has to hold the quest before the feature runs, or its giver would start it again.
    Hub->Complete.push_back(shaman);

    CreateQuestFeature feature(Hub, context);
    feature.OnGameSceneInitialized();
    // Walk and Forge newly started plus the restored Boars. Shaman is complete and stays out.
    ASSERT_EQ(Hub->Active.size(), 3u);
    EXPECT_EQ(Hub->Active.At(boars), restored);
    EXPECT_FALSE(Context->Brains().Has<StructureId>(Hub->Active.At(walk)));
    EXPECT_EQ(Context->Brains().Get<StructureId>(Hub->Active.At(forge)), House);
    EXPECT_FALSE(Hub->Active.Contains(shaman));

    // A second pass starts nothing.
    feature.OnGameSceneInitialized();
    EXPECT_EQ(Hub->Active.size(), 3u);
}

}  // namespace
}  // namespace QuestTest
