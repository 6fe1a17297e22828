// The agents' nodes in brains over a small game world: paths, destinations, straight walks, senses,
// the melee hit, the record's values, animator parameters and minions.
#include <cmath>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "FsmFixture.hpp"
#include "app/game/GameContext.hpp"
#include "foundation/identifier/IIdDatabase.hpp"
#include "fsm/nodes/AgentNodes.hpp"
#include "fsm/nodes/MovementNodes.hpp"
#include "fsm/nodes/NavigationNodes.hpp"
#include "fsm/nodes/NodeSupport.hpp"
#include "game/world/AnimationEvents.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"

namespace FsmTest {
namespace {

using namespace Ecs::Game;
using Platform::Vector3;

// An entity kept in the brain's blackboard, so tests can point nodes at any entity.
class EntityValue : public ABlackboardVariableValue<Entity> {
public:
    // The result of TryGetObject is ignored on purpose: a name never written leaves e at Null,
    // which is then the answer.
    Entity Get(Entity brain, const std::string& name) override {
        Entity e = Entity::Null;
        BlackboardOf(brain).TryGetObject(name, e);
        return e;
    }
    // The generic Set boxes the entity, which is the form TryGetObject looks for in Get.
    void Set(Entity brain, const std::string& name, const Entity& value) override {
        BlackboardOf(brain).Set(name, value);
    }
    std::string ToString(Entity brain, const std::string& name) override { return Get(brain, name).ToString(); }
};

// IdParts returns a reference to the member, so this object has to outlive the factories that are
// built from it.
struct AgentWords final : Tolvar::Identifier::IIdDatabase {
    std::vector<std::string> Words{"None", "Agent", "Boar", "Imp"};
    const std::vector<std::string>& IdParts() const override { return Words; }
};

// A node field that reads from the constants table instead of a variable: C("Float.1") becomes
// {"type": "Constant", "variable": "Constants.Float.1"}.
Json C(const std::string& name) { return {{"type", "Constant"}, {"variable", "Constants." + name}}; }
// Empty fields are left out of the JSON altogether, so the value type gets no "fields" key rather
// than an empty one. Act below does the same for actions.
Json Var(const std::string& name, const std::string& type, Json fields = Json::object()) {
    Json v = {{"name", name}, {"type", type}};
    if (!fields.empty()) v["fields"] = fields;
    return v;
}
Json Vec(const std::string& name) { return Var(name, "VectorBlackboardVariableValue"); }
Json Flt(const std::string& name, float value) {
    return Var(name, "FloatBlackboardVariableValue", {{"startValue", value}});
}
Json Bool(const std::string& name) { return Var(name, "BoolBlackboardVariableValue"); }
Json Ref(const std::string& name) { return Var(name, "EntityReferenceBlackboardVariableValue"); }
// Works only in this fixture, whose constructor registers the type name "EntityValue" before any
// graph is made.
Json Ent(const std::string& name) { return Var(name, "EntityValue"); }
Json Act(const std::string& type, Json fields = Json::object()) {
    Json a = {{"type", type}};
    if (!fields.empty()) a["fields"] = fields;
    return a;
}

// Two worlds are in play: the brains live in Context->Brains(), the bodies in Game. A brain
// reaches its body through the reference handed to Factory->Create. Unless a test moves them, the
// player stands at the origin and the agent at z 5, both with angle 0.
class AgentNodesTest : public FsmFixture {
protected:
    AgentNodesTest() {
        Registry.Register<EntityValue>("EntityValue");
        // The base fixture's dependencies are disposed of before a new set is made that also
        // carries the agents' database.
        Dependencies.Dispose();
        Services = std::make_unique<FsmDependencies>(Statistics, nullptr, nullptr, Time, Db);
        // Code that takes the world from the static context has to find this test's world, not one
        // left by another test.
        GameContext::Static() = &Game;
        Agent boar;
        boar.Id = AgentId::Create("Agent", "Boar");
        boar.AttackRadius = 1.0f;
        boar.AttackPower = 6.0;
        boar.CriticalDamageMultiplier = 1.5f;
        boar.Speed = 1.5f;
        boar.AttackCooldown = 1.25f;
        boar.AttackDuration = 0.6f;
        // push_back stores a copy, so later changes to boar would not reach the database.
        Db->Agents.push_back(boar);
        Player = Game.Create(ControlledByPlayer{}, Position(Vector3{0, 0, 0}), Angle(0.0f));
        // The record's id on the entity is what links this agent to the values above, such as
        // speed 1.5 and attack power 6.
        Me = Game.Create(Position(Vector3{0, 0, 5}), Angle(0.0f), boar.Id);
    }
    ~AgentNodesTest() override {
        // The services go while the world still exists. The world itself needs an explicit Destroy
        // because the fixture only holds a reference to it.
        Services.reset();
        Ecs::World::Destroy(Game);
    }

    // A brain for `owner` whose state "S" runs `enter` once and `update` every tick.
    Entity Brain(Json variables, Json enter, Json update = Json::array(), Entity owner = Entity::Null) {
        // The brain is created but not run. Tests first set its variables and then call
        // Factory->Run, because the enter actions read them during that call. A Null owner stands
        // for the usual agent.
        const Json nodes = Json::array({Start(1), Actions(1, "S", Json::array(), enter, update)});
        const Entity brain =
            Factory->Create(Graph(nodes, variables), Game.Reference(owner == Entity::Null ? Me : owner));
        return brain;
    }
    // Whether the condition holds for a brain of the agent at the first tick.
    bool Holds(
        Json condition, Json variables = Json::array(), const std::function<void(Entity)>& prepare = [](Entity) {}) {
        // The condition is the only way out of "Wait", so ending in "Yes" means that it held and
        // staying means that it did not.
        const Json nodes =
            Json::array({Start(1), Node(1, "Wait", "IdleNode", Json::array({To(2, Json::array({condition}))})),
                         Node(2, "Yes", "IdleNode")});
        const Entity brain = Factory->Create(Graph(nodes, variables), Game.Reference(Me));
        // Runs between Create and Run, so the variables are in place before the condition is first
        // evaluated.
        prepare(brain);
        Factory->Run(brain);
        Tick();
        return StateOf(brain) == "Yes";
    }
    // This is a reference into the world's storage. Use it at once: adding a component moves an
    // entity to another archetype, and a reference kept from before would no longer be its
    // position.
    Vector3& PositionOf(Entity e) { return Game.Get<Position>(e).Vector; }

    // Members are built in the order they are declared, so Words has to stay above Ids, which
    // takes it in its constructor.
    AgentWords Words;
    GameIdFactories Ids{Words};
    std::shared_ptr<GameDatabase> Db = std::make_shared<GameDatabase>();
    std::unique_ptr<FsmDependencies> Services;
    Ecs::World& Game = Ecs::World::Create();
    Entity Player, Me;
};

// ---------------------------------------------------------------- paths

TEST_F(AgentNodesTest, NavigationPassesNearCornersAndKeepsTheLastDirection) {
    Navigation nav;
    nav.Path.corners = {{0.05f, 0, 0}, {0, 0, 5}};
    Vector3 direction;
    ASSERT_TRUE(nav.TryGetDirection({0, 0, 0}, direction));
    EXPECT_EQ(nav.Current, 1) << "the corner 0.05 away is passed by";
    // With the first corner passed, the aim is (0, 0, 5), which lies straight along +z.
    EXPECT_NEAR(direction.z, 1.0f, 1e-6f);

    nav.Path.corners = {{2, 0, 0}, {2.05f, 0, 0}};
    // Current still points at index 1 from the path before. Replacing the corners does not reset
    // it, so each new path needs this line.
    nav.Current = 0;
    ASSERT_TRUE(nav.TryGetDirection({0, 0, 0}, direction));
    // Seen from (2, 0, 0) the corners are 0 and 0.05 away, so both count as reached in a single
    // call and nothing is left to aim at.
    EXPECT_FALSE(nav.TryGetDirection({2, 0, 0}, direction)) << "every corner reached";
    EXPECT_TRUE(nav.IsComplete());
    EXPECT_NEAR(direction.x, 1.0f, 1e-6f) << "the previous direction";

    // Speed 2 at delta 0.5 makes a step of 1: the corner 0.8 away is passed, the next one used.
    nav.Path.corners = {{0.8f, 0, 0}, {0.8f, 0, 4}};
    nav.Current = 0;
    const Vector3 step = nav.GetVelocity({0, 0, 0}, 2.0f, 0.5f);
    EXPECT_EQ(nav.Current, 1);
    // The result is the step for this delta, not a speed per second: its length is 2 * 0.5 = 1.
    EXPECT_NEAR(step.Magnitude(), 1.0f, 1e-5f);
    EXPECT_EQ(nav.GetVelocity({0.8f, 0, 4}, 2.0f, 0.5f), Vector3::Zero()) << "complete: no velocity";
}

TEST_F(AgentNodesTest, HeadingsOfDirections) {
    struct Case {
        Vector3 Direction;
        float Heading;
    };
    // Headings count from +z towards +x and keep their sign, so (-1, 0, 0) gives -90.
    // LookAtTarget, tested further down, reports the same direction as 270.
    for (const Case& c : {Case{{1, 0, 0}, 90.0f}, Case{{-1, 0, 0}, -90.0f}, Case{{0, 0, 1}, 0.0f}})
        EXPECT_NEAR(HeadingOf(c.Direction), c.Heading, 1e-4f) << c.Direction.x;
}

TEST_F(AgentNodesTest, FollowPathWalksTheCornersAndReportsCompletion) {
    const Json vars = Json::array({Var("Nav", "NavigationBlackboardVariableValue"), Bool("Done"), Flt("Speed", 6.0f)});
    const Json follow = Act("FollowPath", {{"speed", "Speed"}, {"navigation", "Nav"}, {"complete", "Done"}});
    // The action sits in the update list, so every tick walks one step and can report completion.
    const Entity brain = Brain(vars, Json::array(), Json::array({follow}));
    Factory->Run(brain);
    // A navigation that never had a path is complete at once.
    Tick();
    EXPECT_TRUE(FsmExtensions::GetVariable<bool>(brain, "Done"));

    // NavigationPointer shares its object with the brain, so the changes made through nav below
    // take effect without another SetVariable.
    auto nav = FsmExtensions::GetVariable<NavigationPointer>(brain, "Nav");
    nav->Path.corners = {{1, 0, 5}};
    nav->Current = 0;
    // The first tick left this at true. It is cleared so that a later true can only come from the
    // new path.
    FsmExtensions::SetVariable<bool>(brain, "Done", false);
    Tick();
    EXPECT_NEAR(PositionOf(Me).x, 0.1f, 1e-5f) << "speed 6 over 1/60 s";
    // The agent stands at (0, 0, 5) and the corner at (1, 0, 5), so it walks along +x, which is
    // heading 90.
    EXPECT_NEAR(Game.Get<Angle>(Me).Value, 90.0f, 1e-3f);
    EXPECT_FALSE(FsmExtensions::GetVariable<bool>(brain, "Done"));
    // Nine or ten steps of 0.1 are enough for the distance of 1. The ticks beyond that check that
    // the agent stays put instead of walking past the corner.
    for (int i = 0; i < 20; ++i) Tick();
    EXPECT_TRUE(FsmExtensions::GetVariable<bool>(brain, "Done"));
    // The tolerance leaves room for one step either way, because float rounding can decide whether
    // a corner about 0.1 away already counts as reached.
    EXPECT_NEAR(PositionOf(Me).x, 0.9f, 0.11f) << "stops within 0.1 of the last corner";

    // Corners all within 0.1: no move, the heading from the previous direction, complete.
    nav->Path.corners = {PositionOf(Me) + Vector3{0.05f, 0, 0}, PositionOf(Me) + Vector3{0, 0, 0.05f}};
    nav->Current = 0;
    const Vector3 before = PositionOf(Me);
    FsmExtensions::SetVariable<bool>(brain, "Done", false);
    Tick();
    EXPECT_EQ(PositionOf(Me), before);
    EXPECT_NEAR(Game.Get<Angle>(Me).Value, 90.0f, 1e-3f);
    EXPECT_TRUE(FsmExtensions::GetVariable<bool>(brain, "Done"));
}

// ---------------------------------------------------------------- destinations and walks

TEST_F(AgentNodesTest, StraightWalksTurnAndMoveAndTheOtherStopsInsideItsRadius) {
    const Json vars = Json::array({Vec("Goal"), Flt("Speed", 6.0f), Ent("Other")});
    // Only 0.05 from the goal that both agents are given, so this one is already inside the
    // stopping radius while the brain's owner still has a long way to go.
    const Entity other = Game.Create(Position(Vector3{3, 0, 0.05f}), Angle(0.0f));
    const Entity brain =
        Brain(vars, Json::array(),
              Json::array({Act("MoveAgentByStraightLineAction", {{"speed", "Speed"}, {"destination", "Goal"}}),
                           Act("MoveOtherAgentByStraightLineAction",
                               {{"targetEntity", "Other"}, {"speed", "Speed"}, {"destination", "Goal"}})}));
    FsmExtensions::SetVariable<Vector3>(brain, "Goal", Vector3{3, 0, 0});
    FsmExtensions::SetVariable<Entity>(brain, "Other", other);
    Factory->Run(brain);
    Tick();
    // The way from (0, 0, 5) to (3, 0, 0) is (3, 0, -5), which gives a heading of about 149
    // degrees; 57.29578 turns radians into degrees.
    EXPECT_NEAR(Game.Get<Angle>(Me).Value, std::atan2(3.0f, -5.0f) * 57.29578f, 1e-3f);
    EXPECT_NEAR((PositionOf(Me) - Vector3{0, 0, 5}).Magnitude(), 0.1f, 1e-5f);
    EXPECT_EQ(PositionOf(other), (Vector3{3, 0, 0.05f})) << "0.05 from the goal: turns only";
    EXPECT_NEAR(Game.Get<Angle>(other).Value, 180.0f, 1e-3f);
}

// The walk keeps finding its owner as the owner's world changes shape under it: the owner moved to
// another archetype, that archetype grown past its room, the rows before the owner's taken out.
TEST_F(AgentNodesTest, StraightWalksFollowTheOwnerThroughChangesOfItsWorld) {
    const Json vars = Json::array({Vec("Goal"), Flt("Speed", 6.0f)});
    const Entity brain =
        Brain(vars, Json::array(),
              Json::array({Act("MoveAgentByStraightLineAction", {{"speed", "Speed"}, {"destination", "Goal"}})}));
    // The goal is too far to be reached in four steps and has the agent's own z, so the walk stays
    // on +x and the heading at 90 throughout.
    FsmExtensions::SetVariable<Vector3>(brain, "Goal", Vector3{100, 0, 5});
    Factory->Run(brain);
    // Copied by value, since the agent changes archetype below and a reference into its old place
    // would not follow.
    const AgentId kind = Game.Get<AgentId>(Me);
    // Has the same components the agent will have once it gets StopState, and is made first, so it
    // takes a row before the agent's. Its odd position and angle make a write to the wrong row
    // visible.
    const Entity ahead = Game.Create(Position(Vector3{-7, 0, 0}), Angle(33.0f), kind, StopState{});
    std::vector<Entity> crowd;
    int walked = 0;
    // Each call is exactly one tick and expects x to be walked * 0.1. A step lost or made twice
    // during a change of the world therefore fails right after that change, and the text names it.
    auto walk = [&](const char* after) {
        Tick();
        ++walked;
        EXPECT_NEAR(PositionOf(Me).x, static_cast<float>(walked) * 6.0f * Time->DeltaValue, 1e-4f) << after;
        EXPECT_NEAR(Game.Get<Angle>(Me).Value, 90.0f, 1e-3f) << after;
    };
    walk("a first step");
    // Moves the agent into the archetype where `ahead` already lives.
    Game.Add(Me, StopState{});
    walk("a move to another archetype");
    for (int i = 0; i < 40; ++i)
        crowd.push_back(Game.Create(Position(Vector3{-1, 0, -1}), Angle(5.0f), kind, StopState{}));
    walk("the archetype grew");
    // If the walk wrote through a row it remembered from before, one of these bystanders would
    // have moved.
    for (const Entity e : crowd) EXPECT_EQ(PositionOf(e), (Vector3{-1, 0, -1}));
    EXPECT_EQ(PositionOf(ahead), (Vector3{-7, 0, 0}));
    for (const Entity e : crowd) Game.Destroy(e);
    Game.Destroy(ahead);
    walk("the rows before it went");
}

TEST_F(AgentNodesTest, RoutesLoopOneWayAndPauseAtTheirPoints) {
    const Entity spawner = Game.Create(Position(Vector3{0, 0, 0}));
    // A square route in which only the first point has a pause. Its corners have the indexes 0 to
    // 3, which the checks below count in.
    auto route = std::make_shared<std::vector<Waypoint>>(
        std::vector<Waypoint>{{{0, 0, 0}, 2.0f}, {{10, 0, 0}, 0.0f}, {{10, 0, 10}, 0.0f}, {{0, 0, 10}, 0.0f}});
    // The waypoints belong to the spawner, while the progress along them is kept in the agent's
    // own WaypointState. Agents of one spawner can thus be at different points.
    Game.Add(spawner, Waypoints{route});
    PositionOf(Me) = {0, 0, 0};
    Game.Add(Me, WaypointState{0, false, 0.0f, false});
    Vector3 point;
    float pause = 0;
    // Standing on a point with a pause of 2: the pause starts and holds the point for 2 s.
    Time->Now = 100.0f;
    ASSERT_TRUE(SelectPointInSpawnAreaAction::TryGetWaypoint(Game, Me, spawner, point, pause));
    EXPECT_EQ(point, (Vector3{0, 0, 0}));
    EXPECT_EQ(pause, 2.0f);
    // The pause began at 100, so this is its very end. The next point is due only once more than 2
    // s have passed.
    Time->Now = 102.0f;
    SelectPointInSpawnAreaAction::TryGetWaypoint(Game, Me, spawner, point, pause);
    EXPECT_EQ(pause, 2.0f) << "exactly 2 s: still pausing";
    Time->Now = 102.1f;
    SelectPointInSpawnAreaAction::TryGetWaypoint(Game, Me, spawner, point, pause);
    EXPECT_EQ(Game.Get<WaypointState>(Me).Index, 3) << "backwards from 0 goes to 3";
    EXPECT_EQ(point, (Vector3{0, 0, 10}));
    EXPECT_EQ(pause, 0.0f);
    // A point without a pause is passed at once.
    PositionOf(Me) = {0, 0, 10};
    // The agent now stands on point 3, whose pause is 0. The clock has not moved since the last
    // call, and still the index goes on to 2 within this one.
    SelectPointInSpawnAreaAction::TryGetWaypoint(Game, Me, spawner, point, pause);
    EXPECT_EQ(Game.Get<WaypointState>(Me).Index, 2);
    // No route: an infinite point and pause -1.
    const Entity bare = Game.Create(Position(Vector3{}));
    // The outputs are overwritten even on failure, so a caller must check the result before it
    // walks anywhere.
    EXPECT_FALSE(SelectPointInSpawnAreaAction::TryGetWaypoint(Game, Me, bare, point, pause));
    EXPECT_TRUE(std::isinf(point.x));
    EXPECT_EQ(pause, -1.0f);
}

TEST_F(AgentNodesTest, RingSlotsAroundTheParentAreHandedOutInTurnAndStartOver) {
    std::vector<RingSlot> slots;
    float radius = 0;
    SelectPointAroundParentAction::MakeRing(slots, 2.0f, 0.5f, radius);
    EXPECT_FLOAT_EQ(radius, 3.5f);
    // A post of radius 0.5 on a circle of radius 3.5 takes up an angle of 2 * asin(0.5 / 3.5),
    // about 0.287 rad. The full circle holds 21.9 of these, rounded down to 21 so that posts do
    // not overlap.
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(std::floor(std::numbers::pi / std::asin(0.5 / 3.5))));
    EXPECT_EQ(slots.size(), 21u);

    const Entity spawner = Game.Create(Position(Vector3{0, 0, 0}));
    const Entity second = Game.Create(Position(Vector3{0, 0, 5}), Angle(0.0f));
    // The agents' reference to the spawner makes it their common parent, so both draw from the
    // same ring. It stands at the origin, which lets the test read the ring's radius as the length
    // of the goal.
    Game.Add(Me, Game.Reference(spawner));
    Game.Add(second, Game.Reference(spawner));
    const Json vars = Json::array({Vec("Goal"), Flt("Parent", 2.0f), Flt("Post", 0.5f)});
    const Json select = Act("SelectPointAroundParentAction",
                            {{"destination", "Goal"}, {"parentRadius", "Parent"}, {"postRadius", "Post"}});
    // Points are kept as whole hundredths, because floats that differ in the last digit would
    // count as different slots. Neighbouring slots are about 1 apart, so rounding cannot merge two
    // of them.
    std::set<std::pair<int, int>> handed;
    // Every request comes from a new brain. The record of slots already handed out therefore
    // cannot live in the asking brain, or each request would start over.
    auto ask = [&](Entity agent) {
        const Entity brain = Brain(vars, Json::array({select}), Json::array(), agent);
        Factory->Run(brain);
        const Vector3 goal = FsmExtensions::GetVariable<Vector3>(brain, "Goal");
        EXPECT_NEAR(goal.Magnitude(), 3.5f, 1e-4f);
        return std::pair{static_cast<int>(std::lround(goal.x * 100)), static_cast<int>(std::lround(goal.z * 100))};
    };
    // The two agents take turns, so 21 different points also prove that neither gets a slot the
    // other one has.
    for (int i = 0; i < 21; ++i) handed.insert(ask(i % 2 ? second : Me));
    EXPECT_EQ(handed.size(), 21u) << "every slot once";
    // The ring is used up: the next request starts over and prefers the agent's side.
    const auto again = ask(Me);
    // The agent stands at z 5 and the ring's centre at 0, so its side is the half with positive z.
    EXPECT_GT(again.second, 0);
}

TEST_F(AgentNodesTest, PlayerPositionLeadsOnlyWhenThePlayerFacesAway) {
    const Json vars = Json::array({Vec("Goal")});
    const Json get = Act("GetPlayerPosition", {{"destination", "Goal"}, {"predictionDistance", C("Float.1")}});
    auto goal = [&](float facing) {
        // The angle has to be set before the brain runs, since the enter action reads it during
        // Factory->Run.
        Game.Get<Angle>(Player).Value = facing;
        const Entity brain = Brain(vars, Json::array({get}));
        Factory->Run(brain);
        return FsmExtensions::GetVariable<Vector3>(brain, "Goal");
    };
    EXPECT_NEAR(goal(0.0f).z, 0.0f, 1e-5f) << "facing the agent (+z): no lead";
    // Heading 180 looks along -z, so 1 ahead of the player at the origin is (0, 0, -1).
    EXPECT_NEAR(goal(180.0f).z, -1.0f, 1e-5f) << "facing away: 1 ahead";
}

TEST_F(AgentNodesTest, LookingAtATargetGivesAHeadingFrom0To360) {
    const Json vars = Json::array({Ref("Target")});
    struct Case {
        Vector3 Target;
        float Heading;
    };
    // The agent is at (0, 0, 5). The first two targets share its z and lie to either side; the
    // last is straight down -z. The left one must give 270, not -90.
    for (const Case& c : {Case{{1, 0, 5}, 90.0f}, Case{{-1, 0, 5}, 270.0f}, Case{{0, 0, 0}, 180.0f}}) {
        const Entity target = Game.Create(Position(c.Target));
        const Entity brain = Brain(vars, Json::array({Act("LookAtTarget", {{"gameEntity", "Target"}})}));
        FsmExtensions::SetVariable(brain, "Target", Game.Reference(target));
        Factory->Run(brain);
        EXPECT_NEAR(Game.Get<Angle>(Me).Value, c.Heading, 1e-3f) << c.Target.x;
    }
    // A target gone leaves the heading alone.
    const Entity gone = Game.Create(Position(Vector3{}));
    // Taken while the target is alive, so that destroying it leaves a reference that once was
    // valid.
    const Ecs::EntityReference stale = Game.Reference(gone);
    Game.Destroy(gone);
    // A look at the spot where the target stood would give 180, so an angle still at 12 shows that
    // nothing was written.
    Game.Get<Angle>(Me).Value = 12.0f;
    const Entity brain = Brain(vars, Json::array({Act("LookAtTarget", {{"gameEntity", "Target"}})}));
    FsmExtensions::SetVariable(brain, "Target", stale);
    Factory->Run(brain);
    EXPECT_EQ(Game.Get<Angle>(Me).Value, 12.0f);
}

// The look finds its target again after the target moved to another archetype, and a target that
// died is not taken for the entity that got its id.
TEST_F(AgentNodesTest, LookingAtATargetFollowsItThroughChangesOfItsWorld) {
    const Json vars = Json::array({Ref("Target")});
    const Entity target = Game.Create(Position(Vector3{1, 0, 5}));
    // Here the look is an update action, so it has to find the target anew on each tick instead of
    // once.
    const Entity brain = Brain(vars, Json::array(), Json::array({Act("LookAtTarget", {{"gameEntity", "Target"}})}));
    FsmExtensions::SetVariable(brain, "Target", Game.Reference(target));
    Factory->Run(brain);
    Tick();
    EXPECT_NEAR(Game.Get<Angle>(Me).Value, 90.0f, 1e-3f);
    Game.Add(target, Ecs::Game::StopState{});
    // Set after the Add, through a fresh lookup. A look that still read the target's old place
    // would keep seeing x 1 and give 90 instead of 270.
    PositionOf(target) = Vector3{-1, 0, 5};
    Tick();
    EXPECT_NEAR(Game.Get<Angle>(Me).Value, 270.0f, 1e-3f);
    Game.Destroy(target);
    // The heir stands where a look would give 180. An unchanged 270 therefore proves that the
    // reference is told apart by more than its id.
    const Entity heir = Game.Create(Position(Vector3{0, 0, 0}));
    // Without reuse of the id the last check would pass for the wrong reason, so the test stops
    // here if that does not happen.
    ASSERT_EQ(heir.Id, target.Id) << "the id is handed on";
    Tick();
    EXPECT_NEAR(Game.Get<Angle>(Me).Value, 270.0f, 1e-3f) << "the dead target is not looked at";
}

TEST_F(AgentNodesTest, StopFlagsAreSetAndClearedOneByOne) {
    Game.Add(Me, StopState{});
    // The actions run in list order: two flags are set, then the first is cleared. ByAbility alone
    // must remain, so setting must not overwrite the other flag and clearing must not reset them
    // all.
    const Entity brain =
        Brain(Json::array(), Json::array({Act("SetStopStateAction", {{"state", "ByAnimation"}, {"setTo", true}}),
                                          Act("SetStopStateAction", {{"state", "ByAbility"}, {"setTo", true}}),
                                          Act("SetStopStateAction", {{"state", "ByAnimation"}, {"setTo", false}})}));
    Factory->Run(brain);
    EXPECT_EQ(Game.Get<StopState>(Me).Value, EStopState::ByAbility);
}

// ---------------------------------------------------------------- the melee hit and the senses

TEST_F(AgentNodesTest, TheBiteReachesOnlyWithinTheAttackRangeOfALivingAgent) {
    // A hit is an entity of its own: Damage holds the numbers, Parent the attacker and
    // EntityReference the one who is hit.
    Ecs::QueryDescription damages;
    damages.WithAll<Damage, Ecs::Parent, Ecs::EntityReference>();
    struct Case {
        float Distance;
        bool Dead;
        std::size_t Damages;
    };
    // The record's AttackRadius is 1, yet a bite from 1.65 still lands, so the reach is more than
    // that radius. The dead agent is well within reach, which leaves Dead as the only reason for
    // no damage. That row must stay last, because Dead is never taken off again.
    for (const Case& c : {Case{1.65f, false, 1}, Case{1.66f, false, 0}, Case{1.0f, true, 0}}) {
        PositionOf(Me) = {0, 0, c.Distance};
        if (c.Dead) Game.Add(Me, Dead{});
        // Hits from earlier rows stay in the world, so only the difference between the two lists
        // belongs to this bite.
        std::vector<Entity> before;
        Game.GetEntities(damages, before);
        const Entity brain = Brain(Json::array(), Json::array({Act("DealDamage")}));
        Factory->Run(brain);
        std::vector<Entity> after;
        Game.GetEntities(damages, after);
        ASSERT_EQ(after.size() - before.size(), c.Damages) << c.Distance;
        if (c.Damages == 0) continue;
        // The new hit is the one entity that was not there before the brain ran.
        Entity made = Entity::Null;
        for (Entity e : after)
            if (std::find(before.begin(), before.end(), e) == before.end()) made = e;
        const Damage& d = Game.Get<Damage>(made);
        EXPECT_EQ(d.Power, 6.0);
        // Dealer names the kind of agent by its record id, while Parent below points at the very
        // entity that bit.
        EXPECT_EQ(d.Dealer, AgentId::Create("Agent", "Boar"));
        EXPECT_DOUBLE_EQ(d.CriticalMultiplier, 1.5);
        EXPECT_NEAR(d.Normal.z, -1.0f, 1e-6f) << "from the agent to the player";
        EXPECT_EQ(Game.Get<Ecs::EntityReference>(made).Entity, Player);
        EXPECT_EQ(Game.Get<Ecs::Parent>(made).Reference.Entity, Me);
    }
}

TEST_F(AgentNodesTest, SensesOfTheAgent) {
    const Json vars = Json::array({Flt("Far", 6.0f), Ref("Target")});
    EXPECT_TRUE(
        Holds({{"type", "CanSeePlayerCondition"}, {"fields", {{"distance", "Far"}, {"isAlsoAlive", true}}}}, vars));
    // Exactly the distance given in "Far". The check before passed from 5 away.
    PositionOf(Me) = {0, 0, 6};
    EXPECT_FALSE(Holds({{"type", "CanSeePlayerCondition"}, {"fields", {{"distance", "Far"}}}}, vars))
        << "strictly inside";
    PositionOf(Me) = {0, 0, 0};
    Game.Add(Player, Dead{});
    EXPECT_FALSE(
        Holds({{"type", "CanSeePlayerCondition"}, {"fields", {{"distance", "Far"}, {"isAlsoAlive", true}}}}, vars))
        << "a dead player is not seen, even at distance 0";
    // Never hit: false whatever the comparison.
    for (const char* condition : {"Less", "Greater", "NotEqual"})
        EXPECT_FALSE(Holds({{"type", "CheckLastHitTimestampCondition"},
                            {"fields", {{"duration", C("Float.1")}, {"condition", condition}}}},
                           vars))
            << condition;
    // The hit is at time 10 and the clock is then set to 10.5, so 0.5 s have passed, which is less
    // than the 1 s of the constant.
    Game.Add(Me, DamageApplied{5.0, 10.0f});
    Time->Now = 10.5f;
    EXPECT_TRUE(Holds(
        {{"type", "CheckLastHitTimestampCondition"}, {"fields", {{"duration", C("Float.1")}, {"condition", "Less"}}}},
        vars));
    // A destroyed target is dead; so is the agent once it has Dead.
    const Entity gone = Game.Create(Position(Vector3{}));
    const Ecs::EntityReference goneRef = Game.Reference(gone);
    Game.Destroy(gone);
    // The reference goes in through prepare, because the brain is made inside Holds and the
    // condition needs its target before the first tick.
    EXPECT_TRUE(Holds({{"type", "EntityIsDeadCondition"}, {"fields", {{"target", "Target"}}}}, vars,
                      [&](Entity brain) { FsmExtensions::SetVariable(brain, "Target", goneRef); }));
    // Checked before Dead is added, so the true that follows can only come from that component.
    EXPECT_FALSE(Holds({{"type", "ParentIsDeadCondition"}}));
    Game.Add(Me, Dead{});
    EXPECT_TRUE(Holds({{"type", "ParentIsDeadCondition"}}));
}

TEST_F(AgentNodesTest, VigilantAndBangMarksAreAddedOnceAndRemovedWhenPresent) {
    const Json vars = Json::array({Ref("Target")});
    // The same action runs twice in a row: marking an agent that is already marked has to be
    // harmless.
    Entity brain = Brain(vars, Json::array({Act("MarkAsVigilantAction", {{"isVigilant", C("True")}}),
                                            Act("MarkAsVigilantAction", {{"isVigilant", C("True")}})}));
    Factory->Run(brain);
    EXPECT_TRUE(Game.Has<Vigilant>(Me));
    // The second removal finds nothing to remove and must pass quietly. SetBang marks the entity
    // in "Target", here the player, whereas the vigilant mark goes to the brain's owner.
    brain = Brain(vars, Json::array({Act("MarkAsVigilantAction", {{"isVigilant", C("False")}}),
                                     Act("MarkAsVigilantAction", {{"isVigilant", C("False")}}),
                                     Act("SetBang", {{"target", "Target"}, {"isBang", C("True")}}),
                                     Act("SetBang", {{"target", "Target"}, {"isBang", C("True")}})}));
    FsmExtensions::SetVariable(brain, "Target", Game.Reference(Player));
    Factory->Run(brain);
    EXPECT_FALSE(Game.Has<Vigilant>(Me));
    EXPECT_TRUE(Game.Has<Bang>(Player));
}

TEST_F(AgentNodesTest, DistanceConditionsCompareSquaredLengthsWithTheThreshold) {
    const Json vars = Json::array({Vec("A"), Vec("B"), Flt("Two", 2.0f)});
    auto points = [&](Vector3 a, Vector3 b) {
        // Captures by copy, because a and b are parameters of the outer lambda and are gone by the
        // time Holds calls the inner one.
        return [=](Entity brain) {
            FsmExtensions::SetVariable(brain, "A", a);
            FsmExtensions::SetVariable(brain, "B", b);
        };
    };
    EXPECT_FALSE(
        Holds({{"type", "CheckDistanceBetweenPointsCondition"}, {"fields", {{"source", "A"}, {"destination", "B"}}}},
              vars, points({0, 0, 0}, {0.1f, 0, 0})))
        << "exactly 0.1 apart is not closer than 0.1";
    EXPECT_TRUE(
        Holds({{"type", "CheckDistanceBetweenPointsCondition"}, {"fields", {{"source", "A"}, {"destination", "B"}}}},
              vars, points({0, 0, 0}, {0.09f, 0, 0})));
    // The agent is at z 5 and "A" at 5.05. This condition measures from the agent itself, so "B"
    // gets a zero vector and plays no part.
    EXPECT_TRUE(
        Holds({{"type", "CheckDistanceCondition"}, {"fields", {{"destination", "A"}, {"condition", "LessOrEqual"}}}},
              vars, points({0, 0, 5.05f}, {})))
        << "without a distance the epsilon 0.1 counts";
    // The points differ only in height, so y counts as well: 3 squared is 9, which is greater than
    // 2 squared, 4.
    EXPECT_TRUE(Holds({{"type", "CheckDistanceBetweenCondition"},
                       {"fields", {{"a", "A"}, {"b", "B"}, {"distance", "Two"}, {"condition", "Greater"}}}},
                      vars, points({0, 0, 0}, {0, 3, 0})));
    // The condition gets a Velocity to read, still at its default, and 0 is not greater than 0.
    Game.Add(Me, Velocity());
    EXPECT_FALSE(Holds({{"type", "SpeedCondition"}, {"fields", {{"greaterThan", C("Float.0.0")}}}}, vars))
        << "standing";
}

TEST_F(AgentNodesTest, ValuesOfTheAgentsRecordAndRandomPoints) {
    // "Damage" can be declared without an error although no value exists for it; it fails only
    // when it is read further down.
    const Json vars = Json::array(
        {Var("Speed", "AgentParameterBlackboardVariableValue", {{"parameter", "Speed"}}),
         Var("Cooldown", "GetAgentFloatVariableValue", {{"characteristic", "Cooldown"}}),
         Var("Damage", "GetAgentFloatVariableValue", {{"characteristic", "Damage"}}),
         Var("Around", "RandomVector3InARadiusVariableValue", {{"radius", C("Float.2")}, {"onRadius", true}})});
    const Entity brain = Brain(vars, Json::array());
    EXPECT_FLOAT_EQ(FsmExtensions::GetVariable<float>(brain, "Speed"), 1.5f);
    // Reading the speed above has left the agent's record cached under the brain's id.
    EXPECT_TRUE(GameResources::HasBrainAgent(brain.Id));
    EXPECT_FLOAT_EQ(FsmExtensions::GetVariable<float>(brain, "Cooldown"), 1.25f);
    try {
        FsmExtensions::SetVariable<float>(brain, "Speed", 3.0f);
        ADD_FAILURE() << "an agent parameter cannot be written";
    } catch (const Tolvar::TweenEditor::NotImplementedException& e) {
        EXPECT_STREQ(e.what(), "It is not possible!");
    }
    try {
        FsmExtensions::GetVariable<float>(brain, "Damage");
        ADD_FAILURE() << "no record value for Damage";
    } catch (const Platform::ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "NotImplemented:Damage");
    }
    // The points are random, so one draw would prove little. With onRadius each must lie on the
    // circle and not merely inside it. The result is an offset around the origin: the agent's own
    // position at z 5 is not added.
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = FsmExtensions::GetVariable<Vector3>(brain, "Around");
        EXPECT_NEAR(std::hypot(p.x, p.z), 2.0f, 1e-5f);
        EXPECT_EQ(p.y, 0.0f);
    }
    // The cached record goes with the brain.
    Game.Add(Me, StopState{});
    // The brain is only marked here, and the next tick carries out the removal. Ids are handed on
    // to new entities, so a record left in the cache could answer for a later brain.
    Context->Brains().Add<Destroyed>(brain);
    Tick();
    EXPECT_FALSE(GameResources::HasBrainAgent(brain.Id));
}

// ---------------------------------------------------------------- animator and minions

TEST_F(AgentNodesTest, AnimatorParametersFollowTheAnimatorsStateButTriggersAlwaysFire) {
    // Owns the object and its animator, so it has to live until the end of the test; the slot
    // below holds only a weak pointer.
    Platform::SceneManager scenes;
    Platform::GameObject& object = scenes.CreateGameObject("Boar");
    auto* animator = &object.AddComponent<Platform::Render::Animator>();
    Game.Add(Me,
             GameResources::Animators().Add(AnimatorSlot{Platform::Weak<Platform::Render::Animator>::From(animator)}));
    // The actions take parameter names from string variables. "Walk" serves as the name of both a
    // bool and a trigger, which shows that the two are kept apart.
    const Json vars = Json::array({Var("Walk", "StringBlackboardVariableValue", {{"startValue", "Walk"}}),
                                   Var("Count", "StringBlackboardVariableValue", {{"startValue", "Count"}}),
                                   Var("Three", "IntBlackboardVariableValue", {{"startValue", 3}})});
    // With isBoolOrInt false the value goes to the integer parameter, as the GetInteger checks
    // show.
    const Json actions =
        Json::array({Act("SetAnimatorBoolValueAction", {{"name", "Walk"}, {"value", C("True")}}),
                     Act("SetAnimatorValueAction", {{"name", "Count"}, {"value", "Three"}, {"isBoolOrInt", false}}),
                     Act("SetAnimatorTriggerAction", {{"triggerName", "Walk"}})});
    // A disabled animator must skip the bool and the integer, which stay at false and 0.
    animator->SetEnabled(false);
    Factory->Run(Brain(vars, actions));
    EXPECT_FALSE(animator->GetBool(Platform::Render::Animator::StringToHash("Walk")));
    EXPECT_EQ(animator->GetInteger(Platform::Render::Animator::StringToHash("Count")), 0);
    EXPECT_TRUE(animator->IsTriggerSet(Platform::Render::Animator::StringToHash("Walk"))) << "triggers fire anyway";
    animator->SetEnabled(true);
    // A new brain is needed, because enter actions run once and the first brain has already spent
    // them.
    Factory->Run(Brain(vars, actions));
    EXPECT_TRUE(animator->GetBool(Platform::Render::Animator::StringToHash("Walk")));
    EXPECT_EQ(animator->GetInteger(Platform::Render::Animator::StringToHash("Count")), 3);
}

TEST_F(AgentNodesTest, MinionsAreCountedAndTriggeredWhileAlive) {
    const Json vars = Json::array({Var("Minions", "CountMinionsBlackboardVariableValue"), Vec("At"),
                                   Var("Imp", "StringBlackboardVariableValue", {{"startValue", "Agent.Imp"}}),
                                   Var("Go", "StringBlackboardVariableValue", {{"startValue", "Attack"}})});
    const Entity summoner = Brain(vars, Json::array(), Json::array());
    Factory->Run(summoner);
    EXPECT_EQ(FsmExtensions::GetVariable<int>(summoner, "Minions"), 0);
    // The number is worked out from the minions in the world, so there is nothing that could be
    // written.
    EXPECT_THROW(FsmExtensions::SetVariable<int>(summoner, "Minions", 1), Tolvar::TweenEditor::NotImplementedException);

    // One brain summons three imps and, on "Send", sends them "Attack".
    const Json spawn = Json::array({Act("SpawnAgentAt", {{"position", "At"}, {"prefab", "Imp"}}),
                                    Act("SpawnAgentAt", {{"position", "At"}, {"prefab", "Imp"}}),
                                    Act("SpawnAgentAt", {{"position", "At"}, {"prefab", "Imp"}})});
    // The spawner summons on entering its first state and moves to "Send" only on the trigger of
    // that name, so the test decides when the minions are called.
    const Json nodes = Json::array(
        {Start(1), Actions(1, "Summon", Json::array({OnTrigger(2, "Send")}), spawn),
         Actions(2, "Send", Json::array(), Json::array({Act("SendTriggerToMinionsTarget", {{"triggerId", "Go"}})}))});
    const Entity spawner = Factory->Create(Graph(nodes, vars), Game.Reference(Me));
    // Set before Run, since the summoning happens inside it: the imps are looked up below without
    // a tick in between.
    FsmExtensions::SetVariable(spawner, "At", Vector3{4, 0, 4});
    Factory->Run(spawner);
    Ecs::QueryDescription minions;
    minions.WithAll<Minion>();
    std::vector<Entity> made;
    Game.GetEntities(minions, made);
    ASSERT_EQ(made.size(), 3u);
    for (Entity m : made) {
        EXPECT_EQ(Game.GetComponentTypes(m).size(), 4u) << "Position, Angle, Prefab and Minion only";
        EXPECT_EQ(Game.Get<Prefab>(m).Id, "Agent.Imp");
        EXPECT_EQ(PositionOf(m), (Vector3{4, 0, 4}));
        // The heading may be any multiple of 90, so the test checks the remainder and not a fixed
        // angle.
        EXPECT_EQ(std::fmod(Game.Get<Angle>(m).Value, 90.0f), 0.0f);
        // The parent is the summoning brain, not its body. The other brain of the same agent made
        // above therefore does not own these imps.
        EXPECT_EQ(Game.Get<Minion>(m).Parent, Context->Brains().Reference(spawner));
    }
    // One dies; the two living ones hear the trigger on their own brains.
    Game.Add(made[0], Dead{});
    // No tick lies between the death and this read, so the count is taken afresh each time and
    // leaves out the dead.
    EXPECT_EQ(FsmExtensions::GetVariable<int>(spawner, "Minions"), 2);
    const Json listen = Json::array(
        {Start(1), Node(1, "Guard", "IdleNode", Json::array({OnTrigger(2, "Attack")})), Node(2, "Heard", "IdleNode")});
    std::vector<Entity> minds;
    // The dead imp gets a mind as well. Its silence later on is then due to Dead and not to a
    // missing listener.
    for (Entity m : made) {
        const Entity mind = Factory->CreateAndRun(Graph(listen), Game.Reference(m));
        // The mind already knows its body from its creation; this adds the way back, from the body
        // to the mind that should hear the trigger.
        Game.Add(m, FsmReference{Context->Brains().Reference(mind)});
        minds.push_back(mind);
    }
    FsmResources::DoTrigger(spawner, "Send");
    // Two transitions follow one another: the spawner takes "Send" and passes on "Attack", then
    // the minds take "Attack". The second tick lets a mind react even if it was updated before the
    // spawner in the first.
    Tick();
    Tick();
    EXPECT_EQ(StateOf(minds[0]), "Guard") << "a dead minion hears nothing";
    EXPECT_EQ(StateOf(minds[1]), "Heard");
    EXPECT_EQ(StateOf(minds[2]), "Heard");
}

}  // namespace
}  // namespace FsmTest
