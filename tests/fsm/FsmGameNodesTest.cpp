// Graph nodes over the game and the user interface: triggers and the joystick, entity references,
// world actions, window requests, the rate prompt, and the agents' brain owner with animation events.
#include <algorithm>

#include <gtest/gtest.h>

#include "AllocationCounter.hpp"
#include "FsmFixture.hpp"
#include "app/game/GameContext.hpp"
#include "app/input/InputComponents.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "foundation/tweeneditor/TweenAnimation.hpp"
#include "fsm/AgentBrains.hpp"
#include "fsm/FsmExtensions.hpp"
#include "fsm/nodes/RatePromptNodes.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/services/OsServices.hpp"

namespace FsmTest {
namespace {

using namespace Ecs::Game;
using Platform::Vector3;

// The word list that Ids is built from. The ids the tests create, such as Agent.Boar and
// Manufacture.House, are made of words found here, so look here first when a test uses a new id.
struct GameWords final : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> Words{"None", "Agent", "Boar", "Manufacture", "House", "Fsm"};
    const std::vector<std::string>& IdParts() const override { return Words; }
};

// Keeps a bare Entity on the brain's blackboard under the variable's name. Unlike an
// EntityReference it cannot tell that its entity was destroyed, and the stale reference test
// depends on that difference.
class EntityValue : public ABlackboardVariableValue<Entity> {
public:
    Entity Get(Entity brain, const std::string& name) override {
        // The result of TryGetObject is not checked, so starting from Null gives a defined value
        // when the lookup finds nothing.
        Entity e = Entity::Null;
        BlackboardOf(brain).TryGetObject(name, e);
        return e;
    }
    void Set(Entity brain, const std::string& name, const Entity& value) override {
        BlackboardOf(brain).Set(name, value);
    }
    std::string ToString(Entity brain, const std::string& name) override { return Get(brain, name).ToString(); }
};

// Builds an operand that names a constant instead of a variable: C("Float.0.25") gives the key
// Constants.Float.0.25.
Json C(const std::string& name) { return {{"type", "Constant"}, {"variable", "Constants." + name}}; }
// Empty fields are left out altogether, so the entry then holds just a name and a type.
Json Var(const std::string& name, const std::string& type, Json fields = Json::object()) {
    Json v = {{"name", name}, {"type", type}};
    if (!fields.empty()) v["fields"] = fields;
    return v;
}
// Nodes refer to such a variable by its name, not its text: with Str("Name", "Gate") a node's
// field holds "Name" and the node works with "Gate".
Json Str(const std::string& name, const std::string& value) {
    return Var(name, "StringBlackboardVariableValue", {{"startValue", value}});
}
Json Act(const std::string& type, Json fields = Json::object()) {
    Json a = {{"type", type}};
    if (!fields.empty()) a["fields"] = fields;
    return a;
}

// Holds a game world with a player at the origin and a separate Owner, which is the parent of the
// brains made here. Brain runs actions for their effects; Holds turns a condition into a yes or
// no. Each call makes a new graph and brain, but the game and input worlds are shared by the calls
// of one test, so effects of one call are seen by the next.
class GameNodesTest : public FsmFixture {
protected:
    GameNodesTest() {
        // The type name has to be known before a graph is parsed, and the tests' graphs declare
        // variables of it.
        Registry.Register<EntityValue>("EntityValue");
        // Points the shared game context at this test's own world, since each test creates a new
        // one.
        GameContext::Static() = &Game;
        Player = Game.Create(ControlledByPlayer{}, Position(Vector3{0, 0, 0}), Angle(0.0f));
        Owner = Game.Create(Position(Vector3{0, 0, 5}));
    }
    // Game is just a reference to a world obtained from World::Create, so the end of the member's
    // life would not release it; it is destroyed by hand.
    ~GameNodesTest() override { Ecs::World::Destroy(Game); }
    // Runs the given actions as the enter actions of state S. The tests look at the effects right
    // after the call, without a tick, so the actions must have run by the time Factory->Run
    // returns.
    Entity Brain(
        Json variables, Json enter, const std::function<void(Entity)>& prepare = [](Entity) {}) {
        const Json nodes = Json::array({Start(1), Actions(1, "S", Json::array(), enter)});
        const Entity brain = Factory->Create(Graph(nodes, variables), Game.Reference(Owner));
        // Comes between Create and Run: the blackboard needs a brain to belong to, and the enter
        // actions read the variables as soon as the brain runs. Entities are set this way because
        // the graph's JSON cannot name them.
        prepare(brain);
        Factory->Run(brain);
        return brain;
    }
    // Puts the condition on the way from Wait to Yes and reports whether the brain took it. A
    // condition that fails leaves the brain in Wait, which reads as false.
    bool Holds(
        Json condition, Json variables = Json::array(), const std::function<void(Entity)>& prepare = [](Entity) {}) {
        const Json nodes =
            Json::array({Start(1), Node(1, "Wait", "IdleNode", Json::array({To(2, Json::array({condition}))})),
                         Node(2, "Yes", "IdleNode")});
        const Entity brain = Factory->Create(Graph(nodes, variables), Game.Reference(Owner));
        prepare(brain);
        Factory->Run(brain);
        // Run stops in Wait; the one tick gives the condition its chance to let the brain pass.
        Tick();
        return StateOf(brain) == "Yes";
    }

    // Must stay declared before Ids: members are initialised in this order and Ids is constructed
    // from Words.
    GameWords Words;
    GameIdFactories Ids{Words};
    Ecs::Input::InputContext Input;
    Ecs::World& Game = Ecs::World::Create();
    Entity Player, Owner;
};

// ---------------------------------------------------------------- triggers and the joystick

TEST_F(GameNodesTest, TriggersOfEveryEntityWithTheNameAreConsumedTogether) {
    for (int i = 0; i < 3; ++i) Game.Create(TriggerId{"Gate", 0});
    // A trigger with another name shows that consumption goes by name and does not clear every
    // TriggerId.
    const Entity other = Game.Create(TriggerId{"Forest", 0});
    const Json vars = Json::array({Str("Name", "Gate")});
    // The field holds the name of the variable; the trigger looked for is its value, "Gate".
    const Json check = {{"type", "CheckTriggersCondition"}, {"fields", {{"triggerId", "Name"}}}};
    EXPECT_TRUE(Holds(check, vars));
    Ecs::QueryDescription triggers;
    triggers.WithAll<TriggerId>();
    EXPECT_EQ(Game.CountEntities(triggers), 1u) << "the three are gone, the other stays";
    EXPECT_TRUE(Game.Has<TriggerId>(other));
    // The second call makes a new brain, so the false comes from the world having no Gate triggers
    // left, not from anything the first brain remembered.
    EXPECT_FALSE(Holds(check, vars)) << "nothing left to consume";
}

TEST_F(GameNodesTest, TheJoystickCountsOnlyOncePressed) {
    // The axis is deflected from the start, with length 1 since 0.36 + 0.64 = 1. Only the negative
    // Timestamp makes the first reading 0, so the test separates the press from the deflection.
    const Entity joystick = Input.World.Create(Ecs::Input::Tag{"Move"}, Ecs::Input::AxisVector{{0.6f, 0.8f}, 1.0f},
                                               Ecs::Input::Pressed{-1.0f});
    const Json greater = {{"type", "PlayeMoveInputValueCondition"},
                          {"fields", {{"condition", "Greater"}, {"value", C("Float.0.25")}}}};
    const Json equal = {{"type", "PlayeMoveInputValueCondition"},
                        {"fields", {{"condition", "Equal"}, {"value", C("Float.0.0")}}}};
    EXPECT_TRUE(Holds(equal)) << "never pressed: 0";
    // The axis is left alone and just the timestamp changes; the reading goes from 0 to 1, which
    // is above 0.25.
    Input.World.Get<Ecs::Input::Pressed>(joystick).Timestamp = 2.0f;
    EXPECT_TRUE(Holds(greater)) << "length 1";
}

// ---------------------------------------------------------------- entity references

TEST_F(GameNodesTest, ReferencesGoStaleWhilePlainEntitiesDoNot) {
    const Entity gone = Game.Create(Position(Vector3{}));
    const Ecs::EntityReference reference = Game.Reference(gone);
    Game.Destroy(gone);
    const Json vars = Json::array({Var("Ref", "EntityReferenceBlackboardVariableValue"), Var("Plain", "EntityValue")});
    // Both variables get the same destroyed entity, so the kind of variable is the one difference.
    // The reference notices that its target is gone; the plain handle still differs from
    // Entity::Null and so does not count as null.
    auto prepare = [&](Entity brain) {
        FsmExtensions::SetVariable(brain, "Ref", reference);
        FsmExtensions::SetVariable(brain, "Plain", gone);
    };
    EXPECT_TRUE(Holds({{"type", "EntityReferenceIsNullCondition"}, {"fields", {{"target", "Ref"}}}}, vars, prepare));
    EXPECT_FALSE(Holds({{"type", "EntityIsNullCondition"}, {"fields", {{"target", "Plain"}}}}, vars, prepare));
    // A reference copied by the action is the same reference.
    const Json copy = Json::array(
        {Var("From", "EntityReferenceBlackboardVariableValue"), Var("To", "EntityReferenceBlackboardVariableValue")});
    // To has no starting value, so what is read from it afterwards can only have come from the
    // action.
    const Entity brain = Brain(copy, Json::array({Act("SetEntityReferenceToAction", {{"from", "From"}, {"to", "To"}})}),
                               [&](Entity b) { FsmExtensions::SetVariable(b, "From", Game.Reference(Player)); });
    EXPECT_EQ(FsmExtensions::GetVariable<Ecs::EntityReference>(brain, "To"), Game.Reference(Player));
}

TEST_F(GameNodesTest, StructureByTemplateIsTheFirstInQueryOrderAndIsRemembered) {
    const Json vars =
        Json::array({Var("Elder", "EntityReferenceByPrefabBlackboardVariableValue", {{"target", "Structure.Elder.0"}}),
                     Var("Nobody", "EntityReferenceByPrefabBlackboardVariableValue", {{"target", "Structure.None"}})});
    // No enter actions: the brain is needed just as the owner of the two variables.
    const Entity brain = Brain(vars, Json::array());
    // Read before a matching structure exists. The Null answer must not be remembered, or the
    // later read would miss the structures created next.
    EXPECT_EQ(FsmExtensions::GetVariable<Ecs::EntityReference>(brain, "Elder"), Ecs::EntityReference::Null);
    const Entity first = Game.Create(Prefab("Structure.Elder.0"));
    const Entity second = Game.Create(Prefab("Structure.Elder.0"));
    // The order in which a query returns entities need not be the order of creation, so the test
    // asks the world for it and takes whichever of the two comes earlier as the expected answer.
    std::vector<Entity> order;
    Ecs::QueryDescription q;
    q.WithAll<Prefab>();
    Game.GetEntities(q, order);
    const Entity expected =
        std::find(order.begin(), order.end(), first) < std::find(order.begin(), order.end(), second) ? first : second;
    EXPECT_EQ(FsmExtensions::GetVariable<Ecs::EntityReference>(brain, "Elder").Entity, expected);
    // Looks into the storage directly, past the variable's own Get, to see that the search result
    // was kept. A read through the variable could not tell a remembered entity from one searched
    // for again.
    Ecs::EntityReference stored;
    EXPECT_TRUE(BlackboardStorage<>::Entities().TryGet(brain, "Elder", stored));
    EXPECT_EQ(stored.Entity, expected);
    EXPECT_EQ(FsmExtensions::GetVariable<Ecs::EntityReference>(brain, "Nobody"), Ecs::EntityReference::Null);
    // A search without a match leaves no entry, so a later read is free to search again.
    EXPECT_FALSE(BlackboardStorage<>::Entities().TryGet(brain, "Nobody", stored));
}

TEST_F(GameNodesTest, ThePlayerValuesAreReadOnlyAndNullBeforeThePlayerExists) {
    const Json vars =
        Json::array({Var("Me", "PlayerEntityVariableValue"), Var("MeRef", "PlayerEntityReferenceVariableValue")});
    const Entity brain = Brain(vars, Json::array());
    EXPECT_EQ(FsmExtensions::GetVariable<Entity>(brain, "Me"), Player);
    EXPECT_EQ(FsmExtensions::GetVariable<Ecs::EntityReference>(brain, "MeRef"), Game.Reference(Player));
    // A write throws instead of being ignored, so a graph that tries to assign the player fails
    // visibly.
    EXPECT_THROW(FsmExtensions::SetVariable<Entity>(brain, "Me", Owner), Tolvar::TweenEditor::NotImplementedException);
    // The same brain has already read the player once. Null after the destruction shows that the
    // value follows the world and is not held from the first read.
    Game.Destroy(Player);
    EXPECT_EQ(FsmExtensions::GetVariable<Entity>(brain, "Me"), Entity::Null);
    EXPECT_EQ(FsmExtensions::GetVariable<Ecs::EntityReference>(brain, "MeRef"), Ecs::EntityReference::Null);
}

// ---------------------------------------------------------------- world actions

TEST_F(GameNodesTest, RevivePointsFollowTheirTag) {
    const Entity village = Game.Create(ResourceDisposalPoint{}, Tag{"Revive.Village"});
    const Entity quarry = Game.Create(ResourceDisposalPoint{}, Tag{"Revive.Quarry"});
    // A point without any Tag must take part without trouble and end up false.
    const Entity untagged = Game.Create(ResourceDisposalPoint{});
    // The action goes over all points, not just the matching one: it sets the point carrying the
    // tag to true and the rest to false. Running it with another tag therefore moves the choice
    // instead of adding to it.
    Brain(Json::array({Str("Where", "Revive.Quarry")}), Json::array({Act("SetRevivePointState", {{"tag", "Where"}})}));
    EXPECT_FALSE(Game.Get<RevivePoint>(village).Value);
    EXPECT_TRUE(Game.Get<RevivePoint>(quarry).Value);
    EXPECT_FALSE(Game.Get<RevivePoint>(untagged).Value);
    Brain(Json::array({Str("Where", "Nowhere")}), Json::array({Act("SetRevivePointState", {{"tag", "Where"}})}));
    EXPECT_FALSE(Game.Get<RevivePoint>(quarry).Value) << "a tag nobody carries sets every point false";
}

TEST_F(GameNodesTest, ImmortalityAndSignals) {
    const Entity lever = Game.Create(SignalData{});
    const Json vars = Json::array({Var("Lever", "EntityValue")});
    // Given to Brain as its prepare step by the signal cases, whose target is this variable. The
    // immortality cases act on the player and leave Lever unset.
    auto lever_ = [&](Entity b) { FsmExtensions::SetVariable(b, "Lever", lever); };
    Brain(vars, Json::array({Act("SetImmortalityForPlayer", {{"isImmortal", C("False")}})}));
    EXPECT_FALSE(Game.Has<Immortal>(Player)) << "false on a mortal player does nothing";
    // Two actions in one state: the second finds the player already immortal and must cope with
    // the component being there.
    Brain(vars, Json::array({Act("SetImmortalityForPlayer", {{"isImmortal", C("True")}}),
                             Act("SetImmortalityForPlayer", {{"isImmortal", C("True")}})}));
    EXPECT_TRUE(Game.Has<Immortal>(Player));
    // A signal replaces the whole SignalData, not one half of it. Here the float becomes 0.5 with
    // the bool false.
    Brain(vars, Json::array({Act("SendFloatSignal", {{"target", "Lever"}, {"value", C("Float.0.5")}})}), lever_);
    EXPECT_EQ(Game.Get<SignalData>(lever), (SignalData{false, 0.5f}));
    // The bool signal turns the 0.5 left by the previous one back into 0.
    Brain(vars, Json::array({Act("SendBoolSignal", {{"target", "Lever"}, {"value", C("True")}})}), lever_);
    EXPECT_EQ(Game.Get<SignalData>(lever), (SignalData{true, 0.0f}));
}

TEST_F(GameNodesTest, StructureCoordinatesAreWrittenOnceUnlessForced) {
    // The coordinate lives on the view, not on the house. The action is given the structure's id
    // as text, and the write arrives at the view that the house's ViewReference points to.
    const Entity view = Game.Create(StructureCoordinate{true, ""});
    const Entity house =
        Game.Create(StructureId::Create("Manufacture", "House"), ViewReference{Game.Reference(view), {}});
    (void)house;
    int writes = 0;
    // Counts the Set notifications, because writing an equal value a second time would leave no
    // trace in the component itself.
    const auto id = Game.SubscribeSet<StructureCoordinate>([&](Entity, StructureCoordinate&) { ++writes; });
    // Each round runs the same action twice in one state. Unforced, the first writes "A" and the
    // second finds it already there, giving 1 write; forced, both write "B", giving 2. The points
    // differ between rounds so that the value left by the first cannot pass for the result of the
    // second.
    for (bool force : {false, true}) {
        writes = 0;
        const Json set =
            Act("SetStructureCoordinate",
                {{"targetString", "House"}, {"isVisible", C("True")}, {"destination", "Point"}, {"forceSet", force}});
        const Json vars = Json::array({Str("House", "Manufacture.House"), Str("Point", force ? "B" : "A")});
        Brain(vars, Json::array({set, set}));
        EXPECT_EQ(writes, force ? 2 : 1) << force;
        EXPECT_EQ(Game.Get<StructureCoordinate>(view).Point, force ? "B" : "A");
    }
    // The subscription captures the local counter by reference, while the world lives on until the
    // fixture is destroyed, so it has to end before the counter does.
    Game.Unsubscribe(id);
}

// ---------------------------------------------------------------- window requests

TEST_F(GameNodesTest, FadeDeliversOnFadeOnceAndWindowChecksFindTheirRequests) {
    const Entity brain = Brain(Json::array(), Json::array({Act("ShowFade")}));
    const Entity request = Ecs::Input::InputExtensions::FindSingleEntityWithDefferedWindow(Input.World, "Fade");
    ASSERT_NE(request, Entity::Null);
    // The callback is found through the request entity. It is called by hand here, in place of the
    // window that would report the end of the fade.
    auto* callback = Ecs::Input::InputExtensions::FindCallback(Input.World, request);
    ASSERT_NE(callback, nullptr);
    (*callback)();
    // No tick has run since the callback, so the trigger is still waiting in the brain's list.
    // Comparing the whole list also shows that it was queued exactly once.
    EXPECT_EQ(FsmResources::GetTransitionTriggers(brain), (TriggerList{"OnFade"}));

    const Json vars =
        Json::array({Str("Fade", "Fade"), Str("Forge", "Forge"), Str("House", "Manufacture.House"),
                     Var("House", "StringBlackboardVariableValue", {{"startValue", "Manufacture.House"}})});
    // Relies on the Fade request opened above, which is still in the input world after its
    // callback ran.
    EXPECT_TRUE(Holds({{"type", "CheckCurrentWindowCondition"}, {"fields", {{"windowName", "Fade"}}}}, vars));
    EXPECT_FALSE(Holds({{"type", "CheckCurrentWindowCondition"}, {"fields", {{"windowName", "Forge"}}}}, vars));
    const Entity forge = Ecs::Input::InputExtensions::OpenDefferedWindow(Input.World, "Forge");
    // With hasStructureId the window's name is not enough: the request must carry the structure id
    // too. The field names the variable House, whose text is Manufacture.House.
    Input.World.Add(forge, StructureId::Create("Manufacture", "House"));
    EXPECT_TRUE(Holds(
        {{"type", "CheckCurrentWindowCondition"}, {"fields", {{"windowName", "Forge"}, {"hasStructureId", "House"}}}},
        vars));
}

TEST_F(GameNodesTest, DialogAndStructureWindowsCarryTheirData) {
    Tolvar::Identifier::LocalizationIdFactory localization;
    // The parts of the ids used below, such as Dialog and Header in Dialog.Header, have to be
    // known before the graph's texts are turned into ids.
    for (const char* word : {"Dialog", "Header", "Text", "Ok"}) Tolvar::Localization::LocalizationIds::Add(word);
    const Json vars = Json::array({Str("A", "Dialog.Header"), Str("B", "Dialog.Text"), Str("Ok", "Dialog.Ok"),
                                   Str("Window", "Forge"), Var("House", "EntityValue")});
    const Entity house = Game.Create(StructureId::Create("Manufacture", "House"));
    // One state opens both windows in a row, so each request must keep its own data and not pick
    // up that of the other.
    const Entity brain = Brain(
        vars,
        Json::array(
            {Act("ShowDialogueWindow", {{"windowHeader", "A"}, {"header", "A"}, {"text", "B"}, {"buttonLabel", "Ok"}}),
             Act("ShowStructureWindow", {{"structure", "House"}, {"window", "Window"}, {"addBool", true}})}),
        [&](Entity b) { FsmExtensions::SetVariable(b, "House", house); });
    const Entity dialog = Ecs::Input::InputExtensions::FindSingleEntityWithDefferedWindow(Input.World, "Dialog");
    ASSERT_NE(dialog, Entity::Null);
    EXPECT_EQ(Input.World.Get<DialogData>(dialog).Text, Tolvar::Identifier::LocalizationId::Create("Dialog", "Text"));
    // The dialog refers to the brain that opened it, and the reference belongs to the world of
    // brains. The structure window below refers to the structure in the game world instead.
    EXPECT_EQ(Input.World.Get<Ecs::EntityReference>(dialog), Context->Brains().Reference(brain));
    const Entity forge = Ecs::Input::InputExtensions::FindSingleEntityWithDefferedWindow(Input.World, "Forge");
    ASSERT_NE(forge, Entity::Null);
    EXPECT_EQ(Input.World.Get<StructureId>(forge), StructureId::Create("Manufacture", "House"));
    EXPECT_EQ(Input.World.Get<Ecs::EntityReference>(forge), Game.Reference(house));
    // The flag the windows read (the quest prompt: its buttons only close).
    EXPECT_TRUE(Input.World.Get<Ecs::Input::RequestBool>(forge).Value);
    // The word list is static and would otherwise stay filled for the tests that run after this
    // one.
    Tolvar::Localization::LocalizationIds::ClearList();
}

// ---------------------------------------------------------------- the rate prompt

class RatePromptTest : public GameNodesTest {
protected:
    // The review service keeps its settings and launch count in static state. Resetting both here
    // and in the destructor keeps them from leaking in from earlier tests or out to later ones.
    RatePromptTest() { Platform::Services::StoreReview::Reset(); }
    ~RatePromptTest() override { Platform::Services::StoreReview::Reset(); }
    // Moves the clock before each frame, so code resumed by the loop sees the new time. Running
    // the loop alone would never let a timeout measured on this clock expire.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Time->Now += Time->DeltaValue;
            Loop.RunFrame();
        }
    }
    Platform::PlayerLoop Loop;
    Platform::TestLogSink Sink;
    // Declared after Sink so that it is destroyed first: the redirection ends while the sink it
    // points to still exists.
    Platform::ScopedLogSink Scope{Sink};
};

TEST_F(RatePromptTest, OnePromptPerRunThatLaunchesAfterASuccessfulRequest) {
    // Asks three times: twice within one state and once more from a second brain, so the limit
    // cannot be held by a single action or brain.
    Brain(Json::array(), Json::array({Act("ShowRateGamePopUp"), Act("ShowRateGamePopUp")}));
    Brain(Json::array(), Json::array({Act("ShowRateGamePopUp")}));
    // The request is carried out over several frames, so the launch can be counted only after the
    // loop has run.
    Frames(5);
    EXPECT_EQ(Platform::Services::StoreReview::GetLaunchCount(), 1) << "asked once whatever asks again";
    EXPECT_TRUE(Sink.Messages(Platform::LogLevel::Error).empty());
}

TEST_F(RatePromptTest, AFailedRequestLogsItsCodeAndTimesOutTenSecondsLater) {
    // Of the two codes the first fails the request, while the second leaves the launch without an
    // error. The launch count of 0 at the end therefore comes from the failed request.
    Platform::Services::StoreReview::Configure(1, Platform::Services::ReviewErrorCode::ErrorRequestingFlow,
                                               Platform::Services::ReviewErrorCode::NoError);
    Brain(Json::array(), Json::array({Act("ShowRateGamePopUp")}));
    Frames(10);
    // Compares the whole list of errors, so the timeout message must not have appeared within
    // these first frames.
    EXPECT_EQ(Sink.Messages(Platform::LogLevel::Error),
              (std::vector<std::string>{"[RateUsAndroidProvider.Error] ErrorRequestingFlow"}));
    // With the 10 frames before, this makes 610. At a sixtieth of a second each that is about 10.2
    // s, just past the timeout; a shorter time step in the fixture would call for more frames.
    Frames(600);
    EXPECT_TRUE(Sink.Contains(Platform::LogLevel::Error, "Don't received _info object for 10 seconds! Timeout!"));
    EXPECT_EQ(Platform::Services::StoreReview::GetLaunchCount(), 0);
}

TEST_F(RatePromptTest, TheProviderDropsItsServiceAndInformationAfterTheLaunch) {
    // Uses the provider directly, without a brain, because its HasInfo and HasManager cannot be
    // asked through the action.
    RateUsAndroidProvider provider;
    auto review = provider.RequestReview();
    Loop.RunUntilComplete(review, 20);
    EXPECT_FALSE(provider.HasInfo());
    EXPECT_FALSE(provider.HasManager());
    EXPECT_EQ(Platform::Services::StoreReview::GetLaunchCount(), 1);
}

// ---------------------------------------------------------------- the agents' brain owner

class GraphSource final : public IScriptableObjectProvider {
public:
    // The one graph handed out whatever name is asked for; it must be set before a load finishes.
    std::shared_ptr<ScriptableGraph> Graph;
    bool Has(std::string_view) const override { return true; }

protected:
    // Waits for the next frame before answering, so a load cannot complete inside the call that
    // starts it. That gap is what lets a test destroy an entity, or add one, while a graph is
    // still on its way.
    Platform::Task<Cached> Load(std::string, std::type_index type, Reader) override {
        auto frame = Platform::NextFrame();
        co_await frame;
        co_return Cached{type, Graph};
    }
};

TEST_F(GameNodesTest, AgentsGetTheirRecordsBrainOnceTheGraphLoadsAndEventsBecomeTriggers) {
    Platform::PlayerLoop loop;
    auto database = std::make_shared<GameDatabase>();
    // The record ties the agent's id to the name of its graph. An entity carries just the id, so
    // the feature has to go through the database to learn which graph to load.
    Agent boar;
    boar.Id = AgentId::Create("Agent", "Boar");
    boar.Fsm = Prefab("Fsm.Agent.Boar");
    database->Agents.push_back(boar);
    auto source = std::make_shared<GraphSource>();
    source->Graph = Graph(Json::array(
        {Start(1), Node(1, "Idle", "IdleNode", Json::array({OnTrigger(2, "Hit")})), Node(2, "Struck", "IdleNode")}));
    FsmGameFeature feature(Factory, source, database);
    // Subscribed before the agents are created, so that their ids are noticed as they are added.
    feature.Subscribe(Game);

    const Entity agent = Game.Create(Position(Vector3{}), boar.Id);
    const Entity lost = Game.Create(Position(Vector3{}), boar.Id);
    // Starts the loads, which wait for a frame. The next line destroys one agent in that gap, and
    // the frames after it let the loads finish with one agent gone.
    feature.Execute(Game);
    Game.Destroy(lost);
    loop.RunFrames(3);
    ASSERT_TRUE(Game.Has<FsmReference>(agent));
    const Entity brain = Game.Get<FsmReference>(agent).Value.Entity;
    EXPECT_EQ(Context->Brains().Get<Ecs::Parent>(brain).Reference, Game.Reference(agent));
    // The destroyed agent can no longer be asked for its brain, so the active brains are counted
    // instead: one for the surviving agent and no other.
    EXPECT_EQ(Context->Brains().CountEntities(Ecs::QueryDescription().WithAll<Active>()), 1u)
        << "the agent gone before its graph loaded got none";

    // The id set again makes no second brain.
    Game.Set(agent, boar.Id);
    feature.Execute(Game);
    loop.RunFrames(3);
    EXPECT_EQ(Game.Get<FsmReference>(agent).Value.Entity, brain);

    // Events of the frame become the brain's triggers; lists of entities without a brain are emptied.
    auto events = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Hit"});
    auto stray = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Hit"});
    // The slot shares the list with the test through a shared pointer, so the test can push events
    // and see the list emptied without going back to the resources.
    Game.Add(agent, GameResources::AnimationEvents().Add(AnimationEventsSlot{events}));
    // Has events but no FsmReference. Its list must still be emptied, or events would pile up
    // there frame after frame.
    const Entity pooled = Game.Create(GameResources::AnimationEvents().Add(AnimationEventsSlot{stray}));
    AgentPassAnimationExecuteEventToStateSystem pass(
        {std::make_shared<::Ecs::Fsm::PassAnimationEventToFsmTriggersExecuteEventProcessor>()});
    pass.Execute(Game);
    EXPECT_TRUE(events->empty());
    EXPECT_TRUE(stray->empty());
    // The pass only queues the trigger; the move from Idle to Struck happens when the brain is
    // next updated.
    Tick();
    EXPECT_EQ(StateOf(brain), "Struck");

    // An entity despawned into its pool loses its events' slot yet lives on: the next frame's events
    // still reach the others.
    Game.Remove<AnimationEventsHandle>(pooled);
    events->push_back("Hit");
    EXPECT_NO_THROW(pass.Execute(Game));
    // The removed handle must not end the pass early: the agent's list, filled again just before,
    // is still handled.
    EXPECT_TRUE(events->empty());
}

// What a script's first state finds when it is entered.
struct ScriptStart {
    // Static because the action is created by the registry while the graph is parsed, which leaves
    // the test no instance to ask.
    static inline bool HasScriptId = false;
    static inline EntityReference Parent;
    static inline bool OwnerHasBrain = false;
};
class SeeScriptStart final : public IFsmAction {
public:
    void Execute(Entity brain) override {
        // The brain and its owner live in different worlds, so each world is taken from the entity
        // it belongs to.
        Ecs::World& brains = Ecs::ArchExtensions::GetWorld(brain);
        ScriptStart::HasScriptId = brains.Has<ScriptId>(brain);
        ScriptStart::Parent = brains.Get<Ecs::Parent>(brain).Reference;
        // IsAlive is tested first and stops the expression for a dead or null parent, so the
        // owner's world is asked only about an entity that exists.
        ScriptStart::OwnerHasBrain =
            ScriptStart::Parent.IsAlive() &&
            Ecs::ArchExtensions::GetWorld(ScriptStart::Parent.Entity).Has<FsmReference>(ScriptStart::Parent.Entity);
    }
};

TEST_F(GameNodesTest, ASceneScriptGetsItsGraphsBrainOnceTheSceneIsReadyWithItsEntityAsParent) {
    // Must come before Graph below, whose parsing needs the action's type name.
    Registry.Register<SeeScriptStart>("SeeScriptStart");
    Platform::PlayerLoop loop;
    auto source = std::make_shared<GraphSource>();
    source->Graph = Graph(
        Json::array({Start(1), Actions(1, "Closed", Json::array(), Json::array({Json{{"type", "SeeScriptStart"}}}))}));
    CreateScriptFeature feature(Game, source, Factory);
    // Exists before the scene is announced as ready and so gets a brain; the otherwise equal
    // entity created after the announcement does not, though its graph could be loaded in the same
    // frames.
    const Entity lever = Game.Create(Position(Vector3{}), ScriptId{"Fsm.Script.Gate"});
    feature.OnGameSceneInitialized();
    const Entity late = Game.Create(Position(Vector3{}), ScriptId{"Fsm.Script.Gate"});
    loop.RunFrames(3);
    ASSERT_TRUE(Game.Has<FsmReference>(lever));
    const Entity brain = Game.Get<FsmReference>(lever).Value.Entity;
    EXPECT_EQ(StateOf(brain), "Closed");
    EXPECT_EQ(Context->Brains().Get<ScriptId>(brain).value, "Fsm.Script.Gate");
    EXPECT_EQ(Context->Brains().Get<Ecs::Parent>(brain).Reference, Game.Reference(lever));
    // The owner is kept as a Parent component on the brain entity. The Parent in the brain's own
    // record is a different thing and stays null for a script.
    EXPECT_TRUE(FsmResources::GetBrain(brain).Parent.IsNull()) << "the brain's record has no parent";
    // These values were taken while the first state was being entered. The checks above see only
    // the final result and would also pass if a component had been added too late.
    EXPECT_TRUE(ScriptStart::HasScriptId && ScriptStart::OwnerHasBrain) << "all three are in place before it starts";
    EXPECT_EQ(ScriptStart::Parent, Game.Reference(lever));
    EXPECT_FALSE(Game.Has<FsmReference>(late)) << "scripts that appear later get no brain";
}

// Counts what it is handed; allocates nothing.
class CountingProcessor final : public IAnimationExecuteEventProcessor {
public:
    // Accepts every entity, so the agents here can go without a brain and still have their events
    // counted.
    bool Apply(Entity) override { return true; }
    void Process(Entity, const std::vector<std::string>& events) override { Events += events.size(); }
    std::size_t Events = 0;
};

// A long session: the pass over a few agents does in its 20,000th frame what it did in its first and
// takes no memory once warm. Its work is counted (events handed on, lists left), not timed: a clock
// would let the machine's load decide.
TEST_F(GameNodesTest, TheAnimationEventPassStaysFlatOverALongSession) {
    std::vector<std::shared_ptr<std::vector<std::string>>> lists;
    for (int i = 0; i < 8; ++i) {
        lists.push_back(std::make_shared<std::vector<std::string>>());
        // Room for the single event per frame is taken in advance, so the lists do not grow while
        // allocations are being counted.
        lists.back()->reserve(4);
        Game.Create(Position(Vector3{}), GameResources::AnimationEvents().Add(AnimationEventsSlot{lists.back()}));
    }
    auto counter = std::make_shared<CountingProcessor>();
    AgentPassAnimationExecuteEventToStateSystem pass({counter});
    // The events one stretch of frames hands on; each list must be empty after every frame.
    const auto run = [&](int frames) {
        const std::size_t before = counter->Events;
        bool leftOver = false;
        for (int f = 0; f < frames; ++f) {
            for (auto& list : lists) list->push_back("Hit");
            pass.Execute(Game);
            // Once set, leftOver stays set, so one bad frame among thousands is still reported at
            // the end of the stretch.
            for (const auto& list : lists) leftOver = leftOver || !list->empty();
        }
        EXPECT_FALSE(leftOver) << "a frame left events behind";
        return counter->Events - before;
    };
    // Warms up before the allocation count is read, so memory taken once in the first frames does
    // not count against the pass.
    run(100);
    const long before = Allocations();
    const std::size_t first = run(2000);
    run(16000);
    const std::size_t last = run(2000);
    // One event for each of 8 lists over 2000 frames makes 16000.
    EXPECT_EQ(first, 2000u * lists.size());
    EXPECT_EQ(last, first) << "the last frames hand on what the first did";
    // The frames add up as 100 + 2000 + 16000 + 2000 = 20100, the warm-up included; with 8 lists
    // that is 160800 events.
    EXPECT_EQ(counter->Events, 20100u * lists.size()) << "every event of every frame handed on once";
    // Allocations are checked only in builds that count them; the event counts above are checked
    // in every build.
    if (VV_COUNT_ALLOCATIONS) {
        EXPECT_EQ(Allocations() - before, 0) << "the pass keeps nothing from frame to frame";
    }
}

}  // namespace
}  // namespace FsmTest
