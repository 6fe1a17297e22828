// The quest hub: starting and restoring brains, quest states, the offer of a queue, rewards, and the
// nodes that complete, reward, end and start quests.

#include <algorithm>

#include <gtest/gtest.h>

#include "QuestFixture.hpp"
#include "app/input/InputComponents.hpp"
#include "game/quests/QuestNodes.hpp"

namespace QuestTest {
namespace {

using Ecs::Game::Price;
using Ecs::Game::QuestQueue;
using Ecs::Game::QuestQueueId;

// Boot waits for "Create" or "Load"; each road journals its name, then waits in Running, which the
// trigger "Finish" leaves through CompleteQuestAction to an end node.
Json QuestNodes(bool andReward = true) {
    // Node() takes no fields, so they are set afterwards. With `andReward` true the end node pays
    // the reward itself; with false it just ends the quest.
    Json end = Node(5, "End", "EndQuestNode");
    end["fields"] = {{"andReward", andReward}};
    return Json::array({
        Start(1),
        Node(1, "Boot", "IdleNode", Json::array({OnTrigger(2, "Create"), OnTrigger(3, "Load")})),
        Actions(2, "Created", Json::array({To(4)}), Json::array({Rec("created")})),
        Actions(3, "Loaded", Json::array({To(4)}), Json::array({Rec("loaded")})),
        Node(4, "Running", "IdleNode", Json::array({OnTrigger(6, "Finish")})),
        Actions(6, "Done", Json::array({OnTrigger(5, "End")}), Json::array({Action("CompleteQuestAction")})),
        end,
    });
}

// Four quests, each with a graph and a reward of 2.7 Wood, and one queue that lists them as Forge,
// Boars, Shaman, Walk. Tests about the offer rely on that order, and the fraction lets a test see
// that payment rounds down.
class QuestHubTest : public QuestFixture {
protected:
    QuestHubTest() {
        for (const char* text :
             {"Quest.Elder.Forge", "Quest.Elder.Boars", "Quest.Elder.Shaman", "Quest.Tutorial.Walk"}) {
            AddQuest(text, {{Wood, 2.7}});
            AddGraph(text, QuestNodes());
        }
        QuestQueue queue;
        queue.Id = QuestQueueId::Create("Npc", "Elder");
        for (const char* text : {"Quest.Elder.Forge", "Quest.Elder.Boars", "Quest.Elder.Shaman", "Quest.Tutorial.Walk"})
            queue.Value.push_back(QuestId::Parse(text));
        Database->QuestQueues.push_back(queue);
    }
    // Gives the text "null" when nothing is on offer, so that case can be compared like the
    // others. An unknown queue is different: the hub throws.
    std::string Offered() {
        const Quest* quest = Hub->GetQuestFor(QuestQueueId::Create("Npc", "Elder"));
        return quest ? quest->Id.ToString() : "null";
    }
    QuestId Forge = QuestId::Parse("Quest.Elder.Forge");
    QuestId Boars = QuestId::Parse("Quest.Elder.Boars");
    QuestId Shaman = QuestId::Parse("Quest.Elder.Shaman");
    QuestId Walk = QuestId::Parse("Quest.Tutorial.Walk");
};

TEST_F(QuestHubTest, AQueueIsOfferedStrictlyInOrder) {
    EXPECT_EQ(Offered(), "Quest.Elder.Forge");
    // The second quest active: it is the offer even though the first was never done.
    StartNow("Quest.Elder.Boars");
    EXPECT_EQ(Offered(), "Quest.Elder.Boars");
    // Ends the first case. An active quest is offered ahead of the rest, so Boars would hide what
    // the rewarded list decides.
    Hub->Active.Clear();
    // 1 and 3 rewarded, 2 neither: the one after the last rewarded.
    Hub->Complete = {Forge, Shaman};
    EXPECT_EQ(Offered(), "Quest.Tutorial.Walk");
    // Walk is last in the queue, and once it is rewarded nothing follows it.
    Hub->Complete = {Forge, Boars, Shaman, Walk};
    EXPECT_EQ(Offered(), "null");
    EXPECT_THROW(Hub->GetQuestFor(QuestQueueId::Create("Npc", "Forge")), std::out_of_range);
}

TEST_F(QuestHubTest, AStartedQuestRunsWithCreateAndMovesThroughItsStates) {
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::None);
    const Entity brain = StartNow("Quest.Elder.Forge");
    // The listener hears of the start before the first frame, while the graph's own "created"
    // needs a Tick.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"start Quest.Elder.Forge"}));
    EXPECT_EQ(Context->Brains().Get<QuestId>(brain), Forge);
    EXPECT_EQ(Context->Brains().Get<Quest>(brain).Fsm.Id, "Fsm.Quest.Elder.Forge");
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::InProgress);
    Tick();
    EXPECT_EQ(Journal().back(), "created");
    EXPECT_EQ(StateOf(brain), "Created");

    // Leads from Created to Running, the node that listens for "Finish". Triggered a frame
    // earlier, the brain would still be in a node with no such way out.
    Tick();
    FsmResources::DoTrigger(brain, "Finish");
    Tick();
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::Completed);
    EXPECT_TRUE(Hub->IsComplete(Forge));

    Hub->RewardQuest(Forge);
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::Rewarded);
    EXPECT_EQ(BaseCount(Wood), 2) << "2.7 pays 2";
    EXPECT_EQ(Journal().back(), "complete Quest.Elder.Forge");
    EXPECT_EQ(Saves, 1);
    // The brain waits in Done for the trigger "End", which this test doesn't send, so it outlives
    // the reward.
    EXPECT_TRUE(Context->Brains().IsAlive(brain)) << "the end state releases the brain, not the reward";
}

TEST_F(QuestHubTest, StartingAnActiveQuestFailsAndKeepsOneBrain) {
    StartNow("Quest.Elder.Forge");
    // Taken after the first start, so it is the number that the refused second start must leave as
    // it was.
    const std::size_t brains = Context->Brains().Size();
    auto again = Hub->CreateFsmAndRun(Forge);
    again.Start();
    // The refusal does not leave CreateFsmAndRun or Start as an exception. It is kept in the task
    // and comes out when Result is asked.
    ASSERT_TRUE(again.IsFaulted());
    EXPECT_THROW(again.Result(), std::logic_error);
    EXPECT_EQ(Context->Brains().Size(), brains);
    EXPECT_EQ(Hub->Active.size(), 1u);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "start Quest.Elder.Forge"), 1);

    // A graph that cannot load registers nothing.
    Provider->ByName.erase("Fsm.Quest.Elder.Boars");
    auto missing = Hub->CreateFsmAndRun(Boars);
    missing.Start();
    EXPECT_TRUE(missing.IsFaulted());
    EXPECT_FALSE(Hub->Active.Contains(Boars));
}

TEST_F(QuestHubTest, ARestoredQuestGetsLoadAndNoListenerHearsOfIt) {
    // Loading already makes the quest active and InProgress, but its graph gets its "Load" trigger
    // from Run below. That gap lets a caller look at the brain before it moves.
    auto load = Hub->LoadFsm(Forge);
    load.Start();
    const Entity brain = load.Result();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::InProgress);
    // The graph declares no variables at all, so the answer is false rather than an error.
    EXPECT_FALSE(Hub->QuestHasVariable(Forge, "CloseWindow"));
    Hub->Run(Forge);
    Tick();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(StateOf(brain), "Loaded");
    EXPECT_THROW(Hub->Run(Boars), std::out_of_range) << "not active";
}

TEST_F(QuestHubTest, RewardsCountTwiceAndAnEmptyRewardStillMovesTheQuest) {
    AddQuest("Quest.Tutorial.Gather");
    const QuestId gather = QuestId::Parse("Quest.Tutorial.Gather");
    // This quest was not started and has no graph. Rewarding needs just its record: it is added to
    // Complete, the listener is told and a save is asked for, even with nothing to pay.
    Hub->RewardQuest(gather);
    EXPECT_EQ(Hub->Complete, (std::vector<QuestId>{gather}));
    EXPECT_EQ(Journal().back(), "complete Quest.Tutorial.Gather");
    EXPECT_EQ(Saves, 1);
    // Complete is a plain list and is not checked for duplicates, so a second reward adds the id
    // again. Callers that must pay once have to look at the state first.
    Hub->RewardQuest(gather);
    EXPECT_EQ(Hub->Complete, (std::vector<QuestId>{gather, gather}));

    // Restarted by force while rewarded: the state stays Rewarded.
    StartNow("Quest.Elder.Forge");
    // The quest is now active and in Complete at once. The rewarded list wins, or the state would
    // read InProgress.
    Hub->Complete.push_back(Forge);
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::Rewarded);
}

TEST_F(QuestHubTest, ARewardThatFindsNoRoomIsLoggedAndTheQuestStillMoves) {
    for (const auto& cell : Ecs::Game::GameResources::BaseContainer()->Cells)
        cell->Set(InstanceFactory.Create(Stone, 1));
    // The four cells each hold one Stone, so Wood has neither a cell of its own kind nor an empty
    // one. Nothing is paid, yet the state changes and the save still happens.
    EXPECT_NO_THROW(Hub->RewardQuest(Forge));
    EXPECT_EQ(BaseCount(Wood), 0);
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::Rewarded);
    EXPECT_EQ(Saves, 1);
}

TEST_F(QuestHubTest, AnEndNodeWithRewardPaysAndReleasesTheBrainInOneFrame) {
    const Entity brain = StartNow("Quest.Elder.Forge");
    // The frames go Boot to Created, Created to Running, Running to Done after "Finish", and Done
    // to End after "End". The checks follow that fourth frame at once, so payment, save and
    // release must have happened within it.
    Tick();
    Tick();
    FsmResources::DoTrigger(brain, "Finish");
    Tick();
    FsmResources::DoTrigger(brain, "End");
    Tick();
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::Rewarded);
    EXPECT_EQ(Saves, 1);
    EXPECT_EQ(Journal().back(), "complete Quest.Elder.Forge");
    EXPECT_FALSE(Context->Brains().IsAlive(brain));
    EXPECT_FALSE(Hub->Active.Contains(Forge));
}

TEST_F(QuestHubTest, StartQuestAndStateConditionsFollowTheHub) {
    // A driver graph: "Start" starts Forge unless it runs; "Force" always; Watch waits for Forge to be
    // Completed, then for it to be Rewarded.
    const Json variables =
        Json::array({Variable("Other", "StringBlackboardVariableValue", {{"startValue", "Quest.Elder.Forge"}})});
    // The fields `questId` and `questIdString` hold the name of a blackboard variable, not a
    // quest. "Other" is looked up on the driver, and its start value Quest.Elder.Forge names the
    // quest.
    const Json nodes = Json::array({
        Start(1),
        Node(1, "Idle", "IdleNode",
             Json::array({OnTrigger(2, "Start"), OnTrigger(3, "Force"),
                          To(4, Json::array({Action("CheckQuestStateCondition",
                                                    {{"questId", "Other"}, {"state", "Completed"}})}))})),
        Actions(2, "Start", Json::array({To(1)}), Json::array({Action("StartQuest", {{"questIdString", "Other"}})})),
        Actions(3, "Force", Json::array({To(1)}),
                Json::array({Action("StartQuest", {{"questIdString", "Other"}, {"forceCreate", true}})})),
        Node(4, "Completed", "IdleNode",
             Json::array({To(5, Json::array({Action("CheckQuestStateCondition",
                                                    {{"questId", "Other"}, {"state", "Rewarded"}})}))})),
        Node(5, "Rewarded", "IdleNode"),
    });
    // Comes straight from the factory and not from the hub, so the driver is an ordinary brain and
    // no quest itself.
    const Entity driver = Factory->CreateAndRun(Graph(nodes, variables), EntityReference::Null);
    FsmResources::DoTrigger(driver, "Start");
    Tick();
    ASSERT_TRUE(Hub->Active.Contains(Forge));
    // Kept because the brain is marked and later released by hand.
    const Entity forge = Hub->Active.At(Forge);
    // Takes the driver back from its Start node to Idle. Without this frame the second "Start"
    // trigger would come while no node listens for it.
    Tick();
    FsmResources::DoTrigger(driver, "Start");
    Tick();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "start Quest.Elder.Forge"), 1) << "InProgress: nothing";

    // The mark on the brain is enough for the hub to report Completed, so Forge's own graph need
    // not be led to its end.
    Context->Brains().Add<Ecs::Input::Complete>(forge);
    // The first frame brings the driver back to Idle, the second lets Idle see the Completed state
    // and move on.
    Tick();
    Tick();
    EXPECT_EQ(StateOf(driver), "Completed");
    Hub->RewardQuest(Forge);
    Tick();
    EXPECT_EQ(StateOf(driver), "Rewarded");

    // Rewarded (and its brain released, as its end state would): only a forced start runs it again.
    Context->Release(forge);
    // The first driver has come to rest in Rewarded, which has no way out, so a fresh one is
    // needed.
    const Entity driver2 = Factory->CreateAndRun(Graph(nodes, variables), EntityReference::Null);
    FsmResources::DoTrigger(driver2, "Start");
    Tick();
    // Lets the second driver return to Idle, where "Force" is heard.
    Tick();
    EXPECT_FALSE(Hub->Active.Contains(Forge));
    FsmResources::DoTrigger(driver2, "Force");
    Tick();
    EXPECT_TRUE(Hub->Active.Contains(Forge));
    // Forge runs again but is still in Complete from its first round, and that entry decides the
    // state.
    EXPECT_EQ(Hub->GetQuestState(Forge), EQuestState::Rewarded);
}

TEST_F(QuestHubTest, ThisQuestStateTurnsCompletedThenRewarded) {
    const Json nodes = Json::array({
        Start(1),
        Node(1, "Boot", "IdleNode", Json::array({OnTrigger(2, "Create")})),
        Actions(2, "Complete",
                Json::array({To(3, Json::array({Action("CheckThisQuestStateCondition", {{"state", "Completed"}})}))}),
                Json::array({Action("CompleteQuestAction")})),
        Node(3, "WaitClaim", "IdleNode",
             Json::array({To(4, Json::array({Action("CheckThisQuestStateCondition", {{"state", "Rewarded"}})}))})),
        [] {
            // The reward comes from outside, through RewardQuest. With true here the end node
            // would reward again, and Complete would list Boars twice.
            Json end = Node(4, "End", "EndQuestNode");
            end["fields"] = {{"andReward", false}};
            return end;
        }(),
    });
    // Replaces the graph that the fixture's constructor gave this quest.
    AddGraph("Quest.Elder.Boars", nodes);
    const Entity brain = StartNow("Quest.Elder.Boars");
    // The first frame enters Complete and runs its action, the second finds the quest Completed
    // and moves to WaitClaim, where it stays until the reward.
    Tick();
    Tick();
    EXPECT_EQ(StateOf(brain), "WaitClaim");
    EXPECT_EQ(Hub->GetQuestState(Boars), EQuestState::Completed);
    Hub->RewardQuest(Boars);
    Tick();
    EXPECT_FALSE(Context->Brains().IsAlive(brain)) << "ended without a second reward";
    EXPECT_EQ(Hub->Complete, (std::vector<QuestId>{Boars}));

    Ecs::Game::CompleteQuestAction complete;
    // Made by the factory without the hub, so this brain belongs to no quest, which the action
    // must refuse.
    const Entity plain = Factory->Create(Graph(nodes), EntityReference::Null);
    // Written out with try and catch because the message is compared too. FAIL covers the case
    // where nothing is thrown.
    try {
        complete.Execute(plain);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "It is not a quest!");
    }
}

}  // namespace
}  // namespace QuestTest
