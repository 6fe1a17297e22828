// Scene behaviours becoming entities: the root's one playback, SceneUid only for buffered entities,
// handle slots taken and freed, parts in order, and the handler that finds the root.

#include <stdexcept>
#include <vector>

#include "SceneFixture.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/SceneSubs.hpp"
#include "platform/core/Task.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Entity;

class SceneObjectsTest : public SceneFixture {};

TEST_F(SceneObjectsTest, RootMakesOneEntityPerBehaviourWithSceneUidsAndWaitsAFrame) {
    ArchBehaviour& house = MakeBehaviour("House", {1, 0, 2});
    house.AssignUid(140);
    // AddSub returns the shared part after attaching it, so its fields can still be set as long as
    // that happens before the spawn.
    AddSub<PositionSub>(house)->_type = EPosition::Start;
    ArchBehaviour& twin = MakeBehaviour("Twin");
    twin.AssignUid(140);  // nothing checks uniqueness
    RootBehaviour& root = scenes.CreateGameObject("Root").AddComponent<RootBehaviour>();
    // Fills by hand the list that a scene document gives as "behaviours".
    root._behaviours = {Platform::Weak<AArchBehaviour>::From(&house), Platform::Weak<AArchBehaviour>::From(&twin)};

    auto task = root.Initialize(game);
    // Taken after Initialize has returned, so the difference covers the run alone. One frame for
    // two behaviours shows that the wait is not per behaviour.
    int framesBefore = loop.Time().FrameCount;
    loop.RunUntilComplete(task);
    EXPECT_EQ(loop.Time().FrameCount - framesBefore, 1);

    ASSERT_EQ(game.Size(), 2u);
    // Agent holds the real entity once the buffer has been played back, not the placeholder that
    // the buffer handed out.
    const Entity first = house.Agent();
    const Entity second = twin.Agent();
    ASSERT_TRUE(game.IsAlive(first));
    ASSERT_TRUE(game.IsAlive(second));
    EXPECT_EQ(game.Get<SceneUid>(first)._value, 140);
    EXPECT_EQ(game.Get<SceneUid>(second)._value, 140);
    EXPECT_EQ(game.Get<Position>(first).Vector, (Platform::Vector3{1, 0, 2}));
    // Compares addresses: the entity's handle must lead to the scene object's own behaviour.
    EXPECT_EQ(&GameResources::GetArchBehaviour(game, first), &house);
    EXPECT_EQ(GameResources::ArchBehaviours().Count(), 2);
}

// The frame passes even with nothing to spawn, so a caller sees the same timing for an empty root.
TEST_F(SceneObjectsTest, AnEmptyRootStillWaitsAFrame) {
    RootBehaviour& root = scenes.CreateGameObject("Root").AddComponent<RootBehaviour>();
    auto task = root.Initialize(game);
    const int before = loop.Time().FrameCount;
    loop.RunUntilComplete(task);
    EXPECT_EQ(loop.Time().FrameCount - before, 1);
    EXPECT_EQ(game.Size(), 0u);
}

TEST_F(SceneObjectsTest, ExistingEntitiesGetNoSceneUidAndDespawnFreesTheSlotForReuse) {
    ArchBehaviour& a = MakeBehaviour("A");
    a.AssignUid(200);
    ArchBehaviour& b = MakeBehaviour("B");
    // Created directly in the world, not through a buffer. That makes it an existing entity, and
    // it gets no SceneUid although the behaviour has uid 200.
    const Entity existing = game.Create(Position());
    SpawnExisting(a, existing);
    EXPECT_FALSE(game.Has<SceneUid>(existing));
    // Remembered to show that `b` must get another slot while this one is held, and that it is
    // handed out again once freed.
    const int slot = game.Get<ArchBehaviourHandle>(existing).Id;
    const Entity other = SpawnNew(b);
    EXPECT_NE(game.Get<ArchBehaviourHandle>(other).Id, slot);

    // Takes the handle off the entity, clears the behaviour's Agent and frees the slot; the count
    // falls from two to one because `b` keeps its own.
    a.Despawn(game, existing);
    EXPECT_FALSE(game.Has<ArchBehaviourHandle>(existing));
    EXPECT_TRUE(a.Agent().IsNull());
    EXPECT_EQ(GameResources::ArchBehaviours().Count(), 1);
    // The freed slot is given out again with the same Id, so an Id kept past a despawn can come to
    // mean another behaviour.
    const Entity again = SpawnNew(a);
    EXPECT_EQ(game.Get<ArchBehaviourHandle>(again).Id, slot);
}

TEST_F(SceneObjectsTest, TryGetArchBehaviourReadsADestroyedBehaviourAsAbsent) {
    ArchBehaviour& a = MakeBehaviour("A");
    const Entity entity = SpawnNew(a);
    AArchBehaviour* found = nullptr;
    EXPECT_TRUE(GameResources::TryGetArchBehaviour(game, entity, found));
    EXPECT_EQ(found, &a);
    // `found` still points to `a` from the call above, so the null check proves that a failed
    // lookup clears its output.
    EXPECT_FALSE(GameResources::TryGetArchBehaviour(game, game.Create(Position()), found));
    EXPECT_EQ(found, nullptr);
    // Destroys the scene object without a despawn, so the entity keeps a handle to something gone.
    // The Try form answers false, while the Get form throws.
    scenes.Destroy(a.GetGameObject());
    EXPECT_FALSE(GameResources::TryGetArchBehaviour(game, entity, found));
    EXPECT_THROW(GameResources::GetArchBehaviour(game, entity), Platform::MissingReferenceError);
}

TEST_F(SceneObjectsTest, ComponentHandlesGiveOnlyTheAskedType) {
    ArchBehaviour& a = MakeBehaviour("A");
    auto part = AddSub<BehaviourSub>(a);
    // The part refers to the behaviour's own component, which gives the lookups below a known type
    // to match or miss.
    part->_behaviour = Platform::Weak<Platform::Component>::From(&a);
    const Entity entity = SpawnNew(a);
    EXPECT_EQ(GameResources::GetComponent<ArchBehaviour>(game, entity), &a);
    // The handle is valid but its component is of another type, so the answer is null, not a wrong
    // cast.
    EXPECT_EQ(GameResources::GetComponent<RootBehaviour>(game, entity), nullptr);
    EXPECT_EQ(GameResources::FindComponent<ArchBehaviour>(game, game.Create(Position())), nullptr);
    a.Despawn(game, entity);
    EXPECT_EQ(GameResources::Components().Count(), 0);
}

TEST_F(SceneObjectsTest, PartsAddTheirComponentsAndDespawnTakesThemOff) {
    // The object stands away from the origin so that points turned into world space differ from
    // the authored ones.
    ArchBehaviour& a = MakeBehaviour("Spot", {10, 0, 20});
    AddSub<AddAngleSub>(a)->_angle = 90.0f;
    AddSub<AddTagSub>(a)->_tag = "Revive";
    AddSub<DamageableSub>(a);
    // Added before the points part on purpose: both write Shape, and order decides which one
    // stays.
    AddSub<CircleShapeSub>(a)->Radius = 3.0f;
    auto points = AddSub<PointsShapeSub>(a);
    // Local points: (1, 0, 0) becomes (11, 0, 20) and (0, 0, -1) becomes (10, 0, 19) in the
    // entity's data.
    points->_points = {{1, 0, 0}, {0, 0, -1}};
    auto disposal = AddSub<ResourceDisposablePointSub>(a);
    disposal->_radius = 2.0f;
    disposal->_offset = {0, 0, 1};
    AddSub<StartScriptSub>(a)->_scriptId = "Intro";
    AddSub<TransformSub>(a);
    const Entity entity = SpawnNew(a);

    EXPECT_EQ(game.Get<Angle>(entity).Value, 90.0f);
    EXPECT_EQ(game.Get<Tag>(entity).Value, "Revive");
    // The damageable part was left at its defaults, which give 20 of 20 and an entity that is
    // alive.
    EXPECT_EQ(game.Get<Health>(entity).Amount, 20.0);
    EXPECT_EQ(game.Get<Health>(entity).Maximum, 20.0);
    EXPECT_TRUE(game.Get<Alive>(entity).IsYes);
    // The later shape part replaces the earlier one's Shape; each keeps its own data component.
    EXPECT_EQ(game.Get<Shape>(entity), Shape(EShape::Points, false));
    EXPECT_EQ(game.Get<Radius>(entity).Value, 3.0f);
    EXPECT_EQ(game.Get<ShapePoints>(entity).Value, (std::vector<Platform::Vector3>{{11, 0, 20}, {10, 0, 19}}));
    EXPECT_EQ(game.Get<ResourceDisposalPoint>(entity).Radius, 2.0f);
    // The disposal part's offset of (0, 0, 1) is not added here; Position stays at the object's
    // own place.
    EXPECT_EQ(game.Get<Position>(entity).Vector, (Platform::Vector3{10, 0, 20}));
    EXPECT_EQ(game.Get<ScriptId>(entity).value, "Intro");
    EXPECT_EQ(GameResources::Transforms().Get(game.Get<TransformHandle>(entity)).Value.Get(), &a.GetTransform());

    a.Despawn(game, entity);
    // Lists what is left instead of asking for each type, so a part that forgets to remove
    // something is caught whatever it added.
    const auto left = game.GetComponentTypes(entity);
    ASSERT_EQ(left.size(), 1u) << "every part removed its share";
    EXPECT_EQ(left[0].Name(), "SceneUid") << "the saves' id stays with the scene object";
    EXPECT_EQ(GameResources::Transforms().Count(), 0);
}

TEST_F(SceneObjectsTest, StructureCoordinateKeepsTheOneAnExistingEntityHas) {
    ArchBehaviour& a = MakeBehaviour("View");
    auto part = AddSub<StructureCoordinateSub>(a);
    part->_isVisible = true;
    part->_point = "Authored";
    // Three cases follow. An existing entity with a coordinate keeps "Chosen", an existing one
    // without gets "Authored", and a new one takes the part's values, visibility included.
    const Entity chosen = game.Create(StructureCoordinate{false, "Chosen"});
    SpawnExisting(a, chosen);
    EXPECT_EQ(game.Get<StructureCoordinate>(chosen).Point, "Chosen");
    const Entity bare = SpawnExisting(a, game.Create(Position()));
    EXPECT_EQ(game.Get<StructureCoordinate>(bare).Point, "Authored");
    const Entity fresh = SpawnNew(a);
    EXPECT_TRUE(game.Get<StructureCoordinate>(fresh).IsVisible);
}

TEST_F(SceneObjectsTest, ContainerPartRequestsAContainerAndDespawnCopesWithAnUnservedRequest) {
    ArchBehaviour& a = MakeBehaviour("Chest");
    auto part = AddSub<CreateContainerSub>(a);
    part->_maximumWeight = 50;
    part->_cellsCount = 10;
    const Entity unserved = SpawnNew(a);
    // Nothing serves the request in this test, so it is still on the entity, with the weight of 50
    // first and the 10 cells second.
    EXPECT_EQ(game.Get<CreateInventoryContainer>(unserved), (CreateInventoryContainer{50, 10}));
    // Despawn has to remove the request itself and cope with a ContainerHandle that was never
    // added.
    a.Despawn(game, unserved);
    EXPECT_FALSE(game.Has<CreateInventoryContainer>(unserved));
    EXPECT_FALSE(game.Has<ContainerHandle>(unserved));
}

TEST_F(SceneObjectsTest, EmptyPointListRecordsAnEmptyArray) {
    ArchBehaviour& a = MakeBehaviour("Area");
    // Only the random flag is set. The entity must still get a ShapePoints, empty, so readers need
    // not test for its presence.
    AddSub<PointsShapeSub>(a)->_random = true;
    const Entity entity = SpawnNew(a);
    EXPECT_TRUE(game.Get<ShapePoints>(entity).Value.empty());
    EXPECT_TRUE(game.Get<Shape>(entity).Random);
}

class RecordingProgress {
public:
    // The callback holds `this`, so a copied or moved recorder would still write to the first one.
    // `values` is built after this member, so nothing may be reported before the constructor body.
    Ecs::Game::LoadSceneProgress progress{[this](float v) { values.push_back(v); }};
    std::vector<float> values;
    RecordingProgress() { progress.SetPart(0.0f, 1.0f); }
};

TEST_F(SceneObjectsTest, HandlerReportsProgressPerObjectUpToTheRootThenOne) {
    std::vector<Platform::GameObject*> roots{&scenes.CreateGameObject("Light"), &scenes.CreateGameObject("Ground"),
                                             &scenes.CreateGameObject("Root"), &scenes.CreateGameObject("After")};
    // Given no behaviours, so the values below come from the search for the root and not from
    // spawning.
    roots[2]->AddComponent<RootBehaviour>();
    GameSceneHandler handler(game);
    RecordingProgress recorder;
    auto task = handler.OnGameSceneLoaded(recorder.progress, roots);
    loop.RunUntilComplete(task);
    // Each object reports its index over four: 0, 0.25, then 0.5 for "Root" at index 2. The search
    // stops there, so "After" never gives 0.75, and 1.0 closes the load.
    EXPECT_EQ(recorder.values, (std::vector<float>{0.0f, 0.25f, 0.5f, 1.0f}));
}

TEST_F(SceneObjectsTest, HandlerFailsWithoutARootObject) {
    std::vector<Platform::GameObject*> roots{&scenes.CreateGameObject("Light")};
    RecordingProgress recorder;
    try {
        // GetRoot is static and takes no world, so the failures can be checked without running a
        // task.
        GameSceneHandler::GetRoot(recorder.progress, roots);
        FAIL() << "no root";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "There are should be element with name 'Root'!");
    }
    // A "Root" without its behaviour is named, not dereferenced.
    roots.push_back(&scenes.CreateGameObject("Root"));
    try {
        GameSceneHandler::GetRoot(recorder.progress, roots);
        FAIL() << "no root behaviour";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The root object 'Root' has no RootBehaviour!");
    }
}

}  // namespace
}  // namespace WorldTest
