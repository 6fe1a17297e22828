// The authored parts one by one: statements that act at once, body boxes, the projectile children,
// the state machines' actions and the combat database document.
#include <filesystem>

#include <gtest/gtest.h>

#include "app/ecs/ArchExtensions.hpp"
#include "combat/CombatActions.hpp"
#include "combat/CombatDatabaseReader.hpp"
#include "combat/CombatWorldFixture.hpp"
#include "fsm/FsmComponents.hpp"
#include "fsm/GraphDocument.hpp"
#include "game/player/PlayerWeapons.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/DistanceReferenceCache.hpp"
#include "platform/core/Random.hpp"
#include "platform/files/ResourceStore.hpp"
#include "platform/nav/NavMesh.hpp"
#include "platform/render/EngineComponents.hpp"

namespace CombatWorldTest {
namespace {

using Parts = CombatWorldFixture;

// The range is picked by comparing the size of the normal's x with the size of its z. When x is
// larger the wall counts as horizontal and the force runs from 0.025 to 0.05; otherwise it runs
// from 0.05 to 0.1.
TEST_F(Parts, ImpactPicksItsForceRangeByTheNormal) {
    CreateImpact impact;
    struct Case {
        Vector3 Normal;
        bool Horizontal;
    };
    // The third case is the tie: x and z are both 0.7, and the wider range wins, so the comparison
    // must stay strict. The fourth has a negative x of -0.9 and still counts as horizontal, which
    // pins that the sign is dropped before comparing.
    for (Case c : {Case{{0.6f, 0, 0.8f}, false}, Case{{0.8f, 0, 0.6f}, true}, Case{{0.7f, 0, 0.7f}, false},
                   Case{{-0.9f, 0, 0.1f}, true}}) {
        const Platform::Vector2 range = impact.ForceRange(c.Normal);
        EXPECT_EQ(range.x, c.Horizontal ? 0.025f : 0.05f) << c.Normal.x;
        EXPECT_EQ(range.y, c.Horizontal ? 0.05f : 0.1f) << c.Normal.x;
    }
}

TEST_F(Parts, JoltPushesFadingAndEndsAfterItsDuration) {
    World& combat = Start();
    const Entity wolf = AddTarget({});
    const Entity request = Request("Any", AddTarget({}), wolf);
    // The normal is the direction of the push. With it along +x the whole displacement shows up in
    // the wolf's x, which is what the distance check reads.
    combat.Set(request, Normal(Vector3{1, 0, 0}));
    CreateJolt jolt;
    // Equal bounds take the random draw out of the power, so each jolt pushes with exactly 10 and
    // the distance can be computed by hand.
    jolt.MinimalPower = jolt.MaximumPower = 10.0f;
    jolt.Duration = 0.5f;
    // Execute looks up its target by the request in CombatResources::Targets. Nothing has filled
    // that entry yet, so the lookup throws; the line after the check adds by hand what the damage
    // step provides when it runs a damage list.
    EXPECT_THROW(jolt.Execute(CombatContextExtensions::CommandBuffer(), request), Platform::KeyNotFoundException)
        << "only inside a damage list";
    CombatResources::Targets()[request] = MultiplierEntityReference(1.0f, wolf);
    // The same request is executed twice on purpose. Both jolts have to be kept as separate
    // entries on one target, since an entry that replaced the earlier one would halve the distance
    // expected below.
    jolt.Execute(CombatContextExtensions::CommandBuffer(), request);
    jolt.Execute(CombatContextExtensions::CommandBuffer(), request);
    time->DeltaTime = 0.1f;
    time->Now = 0.25f;  // k = 0.5 for both
    CreateJolt::Execute();
    // The static Execute moves the targets of all running jolts by one frame. Two jolts, a fade of
    // 0.5, power 10 and a frame of 0.1 give 2 * 0.5 * 10 * 0.1 = 1 unit.
    EXPECT_NEAR(game.Get<Position>(wolf).Vector.x, 2 * 0.5f * 10.0f * 0.1f, 1e-5) << "two jolts add up";
    // Now is just past the duration of 0.5, so this pass has to drop both entries instead of
    // pushing again.
    time->Now = 0.51f;
    CreateJolt::Execute();
    EXPECT_TRUE(CreateJolt::Targets().empty());

    // The request still has its Targets entry here, so Execute gets as far as the duration check.
    // A zero duration registers nothing, which means no later pass has to work out a fade over a
    // span of zero.
    CreateJolt still;
    still.Duration = 0.0f;
    still.Execute(CombatContextExtensions::CommandBuffer(), request);
    EXPECT_TRUE(CreateJolt::Targets().empty()) << "no duration, no jolt";
}

// A floor from (0, 0) to (8, 8): a jolt that would throw its target past the edge slides it to the
// edge and no further, so the player can still walk up to strike it.
struct Floor final : Platform::Physics::ITerrain {
    // One layer of solid cells at y = 0 puts the walkable surface at y = 1, which is why the wolf
    // below starts at that height. The last solid cell is 7 and ends at 8, so 8 is the edge in x
    // and z.
    bool IsSolid(Platform::int3 c) const override { return c.y == 0 && c.x >= 0 && c.x < 8 && c.z >= 0 && c.z < 8; }
};

TEST_F(Parts, AJoltNeverThrowsItsTargetOffTheWalkableGround) {
    Floor floor;
    Platform::Nav::NavSettings settings;
    // The bounds reach 8 units beyond the floor on each side, so the mesh ends where the ground
    // ends and not where the world does.
    settings.worldMin = {-8, -2, -8};
    settings.worldMax = {16, 8, 16};
    Platform::Nav::NavMesh mesh(floor, settings);
    // Constructing a NavMesh makes it the current one. The jolt is handed no mesh, so this has to
    // hold before the clamping below can mean anything.
    ASSERT_EQ(Platform::Nav::NavMesh::Current(), &mesh);
    // The mesh must be fully built before the first jolt pass, because the push is limited by the
    // walkable ground it describes.
    mesh.RebuildAll();
    mesh.BuildNow();
    World& combat = Start();
    const Entity wolf = AddTarget({6, 1, 4});
    const Entity request = Request("Any", AddTarget({}), wolf);
    combat.Set(request, Normal(Vector3{1, 0, 0}));
    CombatResources::Targets()[request] = MultiplierEntityReference(1.0f, wolf);
    CreateJolt jolt;
    // At full power a frame would cover 100 * 0.1 = 10 units, while the wolf at x = 6 has 2 units
    // of floor left. Without the limit it would be far past the edge after the first pass.
    jolt.MinimalPower = jolt.MaximumPower = 100.0f;
    jolt.Duration = 1.0f;
    jolt.Execute(CombatContextExtensions::CommandBuffer(), request);
    time->DeltaTime = 0.1f;
    // Three passes keep pushing at a wolf that has already reached the edge, so the test also
    // covers staying there and not creeping over it a little each frame.
    for (const float now : {0.1f, 0.2f, 0.3f}) {
        time->Now = now;
        CreateJolt::Execute();
    }
    const Vector3 at = game.Get<Position>(wolf).Vector;
    EXPECT_GT(at.x, 7.0f) << "pushed to the edge";
    EXPECT_LT(at.x, 8.0f) << "and no further";
    EXPECT_NEAR(at.z, 4.0f, 0.01f);
    // The range on x alone would accept a point hanging above or below the floor. Sampling within
    // 0.2 shows that the resting place really lies on the mesh.
    Platform::Nav::NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition(at, hit, 0.2f));
    // Now passes the one second duration, so this pass ends the jolt while the floor and the mesh
    // are still alive. The list of running jolts is static and would otherwise keep the entry
    // after this test.
    time->Now = 1.1f;
    CreateJolt::Execute();
}

TEST_F(Parts, PrefabStatementCopiesTheRequestAndNamesItsTemplate) {
    World& combat = Start();
    // The request is built by hand so that it carries no Target. The exact component count at the
    // end relies on that, since the runner passes a target on when there is one.
    const Entity request =
        combat.Create(ProjectileId("Shot"), ECombatEffectType::Projectile, Parent(game.Reference(AddTarget({}))),
                      Position(Vector3{1, 2, 3}), Normal(Vector3{0, 0, 1}));
    CreatePrefabStatement statement;
    statement.Prefab = "Arrow";
    const StatementList list{std::make_shared<CreatePrefabStatement>(statement)};
    // The last argument marks what the list creates with Main, which is the sixth component
    // counted below.
    CombatContextExtensions::ProcessProtype(combat, request, list, true);
    std::vector<Entity> shown;
    combat.GetEntities(Ecs::ArchExtensions::AllOf<Prefab>(), shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(combat.Get<Prefab>(shown[0]).Id, "Arrow");
    EXPECT_EQ(combat.Get<Position>(shown[0]).Vector, (Vector3{1, 2, 3}));
    // ECombatEffectType is what marks an entity as a request. If the copy kept it, the shown
    // projectile would itself be taken for a request.
    EXPECT_FALSE(combat.Has<ECombatEffectType>(shown[0])) << "not a request";
    EXPECT_FALSE(combat.Has<Target>(shown[0]));
    // The count catches a component that is copied without being meant to be. Adding one to the
    // copied set on purpose means changing this number as well.
    EXPECT_EQ(combat.GetComponentTypes(shown[0]).size(), 6u) << "id, parent, position, normal, template, Main";
}

// ---------------------------------------------------------------- body boxes and children

TEST_F(Parts, BodyBoxTouchesWithinTwoTenthsAndStaysAlignedWithTheWorld) {
    Platform::GameObject& bone = Platform::GameObject::Create("Bone");
    bone.GetTransform().SetPosition({0, 1, 0});
    // The bone is turned by 45 degrees to show that the box takes its position from the transform
    // and ignores the rotation.
    bone.GetTransform().SetRotation(Platform::Quaternion::Euler({0, 45, 0}));
    auto& box = bone.AddComponent<BboxColliderBehaviour>();
    box.Set({1, 1, 1});
    EXPECT_TRUE(box.IsCollideWith({0, 1, 0}));
    // Half the box is 0.5 and the tolerance is 0.2, so contact ends at 0.7 from the centre: 0.69
    // still touches and 0.71 does not.
    EXPECT_TRUE(box.IsCollideWith({0.5f + 0.19f, 1, 0}));
    EXPECT_FALSE(box.IsCollideWith({0.5f + 0.21f, 1, 0}));
    // On each axis 0.6 is below 0.7, so the aligned box contains the point. In a box turned with
    // the bone the point would lie along one axis at about 0.85 and be outside.
    EXPECT_TRUE(box.IsCollideWith({0.6f, 1, 0.6f})) << "the corner of the unturned box";

    auto& pincushion = bone.AddComponent<PincushionBehaviour>();
    // The collider hangs under the bone at y = 1 with an offset of 5, so its centre is at y = 6,
    // well clear of the first box.
    auto& far = PincushionBehaviour::CreateCollider(bone.GetTransform(), "Head", {1, 1, 1}, {0, 5, 0});
    // The far box comes first in the list, so finding the other one shows that the search tests
    // the point against the boxes and does not simply return the first entry. A point in no box
    // gives null.
    pincushion.Colliders = {Platform::Weak<BboxColliderBehaviour>::From(&far),
                            Platform::Weak<BboxColliderBehaviour>::From(&box)};
    EXPECT_EQ(pincushion.FindCollider({0, 1, 0}), &box);
    EXPECT_EQ(pincushion.FindCollider({0, 6, 0}), &far);
    EXPECT_EQ(pincushion.FindCollider({9, 9, 9}), nullptr);
}

// Gives each test a running combat world and one projectile entity at the origin facing +z,
// without a target. The tests wrap it in a behaviour made of chosen children, call Spawn once and
// then call Refresh by hand, so no system tick is involved.
class Children : public CombatWorldFixture {
protected:
    Children() {
        Start();
        shown = Combat().Create(ProjectileId("Shot"), Position(Vector3{0, 0, 0}), Normal(Vector3{0, 0, 1}));
    }
    // Takes ownership of the children and puts them on a new scene object. The returned reference
    // belongs to that object, and Spawn has to be called with the entity before Refresh.
    CombatBehaviour& Behaviour(std::vector<std::unique_ptr<ACombatChild>> children) {
        Platform::GameObject& object = Platform::GameObject::Create("Shot");
        auto& b = object.AddComponent<CombatBehaviour>();
        b._children = std::move(children);
        return b;
    }
    Entity shown;
};

// The tag depends on what the children are: AttachToBbox does its work at spawn and needs no
// refresh, while a single MoveForward is enough to have the whole behaviour refreshed. The same
// entity is spawned twice, which works because the first spawn leaves no tag.
TEST_F(Children, OnlyRefreshedChildrenMakeTheEntityRefresheable) {
    std::vector<std::unique_ptr<ACombatChild>> stuck;
    stuck.push_back(std::make_unique<AttachToBbox>());
    Behaviour(std::move(stuck)).Spawn(shown);
    EXPECT_FALSE(Combat().Has<Refresheable>(shown));
    std::vector<std::unique_ptr<ACombatChild>> flying;
    flying.push_back(std::make_unique<AttachToBbox>());
    flying.push_back(std::make_unique<MoveForward>());
    Behaviour(std::move(flying)).Spawn(shown);
    EXPECT_TRUE(Combat().Has<Refresheable>(shown));
}

// Every refreshed child steps, however many the behaviour holds, and a flying object under a turned
// parent flies along its world facing.
TEST_F(Children, EveryForwardChildStepsTheObjectAlongItsWorldFacing) {
    struct Case {
        int Children;
        bool UnderTurnedParent;
    };
    // The counts go up to five so that a loop stopping early would show as a short distance. The
    // last case puts the object under a turned parent, where local and world facing differ.
    for (const Case c : {Case{1, false}, Case{4, false}, Case{5, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.Children << " children, parented " << c.UnderTurnedParent);
        std::vector<std::unique_ptr<ACombatChild>> children;
        for (int i = 0; i < c.Children; ++i) {
            auto move = std::make_unique<MoveForward>();
            // The fixture's frame is 1/60 of a second, so a speed of 6 moves the object 0.1 per
            // child and five children move it 0.5.
            move->_speed = 6.0f;
            children.push_back(std::move(move));
        }
        CombatBehaviour& b = Behaviour(std::move(children));
        Vector3 start{0, 0, 0}, facing{0, 0, 1};
        if (c.UnderTurnedParent) {
            Platform::GameObject& holder = Platform::GameObject::Create("Holder");
            holder.GetTransform().SetPosition({10, 0, 0});
            holder.GetTransform().SetRotation(Platform::Quaternion::Euler({0, 90, 0}));
            // Passing false keeps the local pose, so the object jumps to the holder at (10, 0, 0).
            // The holder's 90 degree turn makes local +z point along world +x, and two children
            // end at x = 10.2.
            b.GetTransform().SetParent(&holder.GetTransform(), false);
            start = {10, 0, 0};
            facing = {1, 0, 0};
        }
        // The entity is shared by all cases and still holds the position written by the one
        // before. The expected value starts from the object's own place, so the transform is the
        // source of the movement and the entity's Position is only written from it.
        b.Spawn(shown);
        b.Refresh(shown);
        const Vector3 expected = start + facing * (0.1f * static_cast<float>(c.Children));
        EXPECT_LT((b.GetTransform().GetPosition() - expected).Magnitude(), 1e-4f);
        EXPECT_LT((Combat().Get<Position>(shown).Vector - expected).Magnitude(), 1e-4f);
    }
}

TEST_F(Children, TimeoutCompletesInTheFirstRefreshPastItsDuration) {
    std::vector<std::unique_ptr<ACombatChild>> children;
    auto timeout = std::make_unique<CompleteTimeout>();
    timeout->_duration = 2.0f;
    children.push_back(std::move(timeout));
    CombatBehaviour& b = Behaviour(std::move(children));
    // The clock starts at spawn, not at zero: spawned at 1 with a duration of 2, the limit is 3.
    // At exactly 3 the projectile is still running, and 3.01 completes it.
    time->Now = 1.0f;
    b.Spawn(shown);
    time->Now = 3.0f;
    b.Refresh(shown);
    EXPECT_FALSE(Combat().Has<Ecs::Input::Complete>(shown));
    time->Now = 3.01f;
    b.Refresh(shown);
    EXPECT_TRUE(Combat().Has<Ecs::Input::Complete>(shown));
}

TEST_F(Children, HomingStepsBySpeedAndCompletesWhenTheStepPassesTheTarget) {
    const Entity wolf = AddTarget({0, 0, 1});
    // The fixture's entity has no target, so it has to be added before Spawn for the homing child
    // to have something to follow.
    Combat().Add(shown, Target(game.Reference(wolf)));
    std::vector<std::unique_ptr<ACombatChild>> children;
    auto move = std::make_unique<MoveToTarget>();
    // One step is 10 / 60, about 0.167. The first refresh leaves about 0.83 to go, well outside
    // the contact radius of 0.1, so nothing completes yet.
    move->_speed = 10.0f;
    move->_contactRadius = 0.1f;
    children.push_back(std::move(move));
    CombatBehaviour& b = Behaviour(std::move(children));
    b.Spawn(shown);
    b.Refresh(shown);
    EXPECT_NEAR(Combat().Get<Position>(shown).Vector.z, 1.0f / 6.0f, 1e-5);
    EXPECT_FALSE(Combat().Has<Ecs::Input::Complete>(shown));
    // Moving the object by hand leaves 0.05 to the target while the step is still about 0.167, so
    // it ends near 1.117. Completion must not depend on the end point being close, or fast
    // projectiles would fly through.
    b.GetGameObject().GetTransform().SetPosition({0, 0, 0.95f});
    b.Refresh(shown);
    EXPECT_GT(Combat().Get<Position>(shown).Vector.z, 1.0f) << "the step ends past the centre";
    EXPECT_TRUE(Combat().Has<Ecs::Input::Complete>(shown));

    // The tag stays until it is removed. Without this the next check would pass on the earlier
    // contact.
    Combat().Remove<Ecs::Input::Complete>(shown);
    // With the object exactly on the target the direction has zero length, and normalising it
    // carelessly would write NaN into the Normal. The check after the refresh guards against that.
    b.GetGameObject().GetTransform().SetPosition({0, 0, 1});
    b.Refresh(shown);
    EXPECT_TRUE(Combat().Has<Ecs::Input::Complete>(shown)) << "standing on the target is a contact";
    EXPECT_FALSE(std::isnan(Combat().Get<Normal>(shown).Vector.z));

    Combat().Remove<Ecs::Input::Complete>(shown);
    // The Target component still holds its reference after the wolf is destroyed. The child has to
    // notice that it no longer resolves and finish, or the projectile would stay in the air for
    // good.
    game.Destroy(wolf);
    b.Refresh(shown);
    EXPECT_TRUE(Combat().Has<Ecs::Input::Complete>(shown)) << "a gone target completes at once";
}

TEST_F(Children, TrailFadesToHalfAlphaHalfwayAndThenStops) {
    std::vector<std::unique_ptr<ACombatChild>> children;
    auto trail = std::make_unique<TrailEffect>();
    trail->_duration = 2.0f;
    children.push_back(std::move(trail));
    CombatBehaviour& b = Behaviour(std::move(children));
    // The trail fades the LineRenderer on its own object, so the component is added before Spawn.
    auto& line = b.GetGameObject().AddComponent<Platform::Render::LineRenderer>();
    b.Spawn(shown);
    time->Now = 1.0f;
    b.Refresh(shown);
    EXPECT_FLOAT_EQ(line.startColor.a, 0.5f);
    EXPECT_FLOAT_EQ(line.endColor.a, 0.5f);
    time->Now = 2.0f;
    b.Refresh(shown);
    EXPECT_FLOAT_EQ(line.startColor.a, 0.0f);
    // A value the fade would never produce at this time. If the trail were still writing after its
    // duration, the refresh at 2.5 would overwrite the 0.75.
    line.startColor.a = 0.75f;
    time->Now = 2.5f;
    b.Refresh(shown);
    EXPECT_FLOAT_EQ(line.startColor.a, 0.75f) << "no longer updated";
}

// A game entity whose scene object carries a pincushion with one chest box.
class Bodies : public CombatWorldFixture {
protected:
    Bodies() { Start(); }
    // Builds both halves of a target: the scene object with its box and the game entity. The chest
    // is a unit box centred one unit above the given place, so for the origin it spans y from 0.5
    // to 1.5.
    Entity Body(Vector3 at) {
        Platform::GameObject& object = Platform::GameObject::Create("Wolf");
        object.GetTransform().SetPosition(at);
        auto& arch = object.AddComponent<Ecs::Game::ArchBehaviour>();
        auto& pincushion = object.AddComponent<PincushionBehaviour>();
        chest = &PincushionBehaviour::CreateCollider(object.GetTransform(), "Chest", {1, 1, 1}, {0, 1, 0});
        pincushion.Colliders.push_back(Platform::Weak<BboxColliderBehaviour>::From(chest));
        const Entity e = AddTarget(at);
        // This handle is the way from the game entity to its scene object. Without it the
        // pincushion could not be reached from a request's target.
        game.Add(e, Ecs::Game::GameResources::ArchBehaviours().Add(
                        {Platform::Weak<Ecs::Game::AArchBehaviour>::From(&arch)}));
        return e;
    }
    // Points at the box of the latest Body call, so a test that makes a second body has to compare
    // against the first box before doing so.
    BboxColliderBehaviour* chest = nullptr;
};

TEST_F(Bodies, ArrowStartingInsideABodyBoxSticksToIt) {
    const Entity wolf = Body({0, 0, 0});
    const Entity request = Request("Shot", AddTarget({}), wolf);  // starts at (0, 1, 0): in the chest
    auto show = std::make_shared<CreatePrefabStatement>();
    show->Prefab = "Arrow";
    // The builder runs while the statement creates the projectile. It looks for the box that
    // contains the request's position and records it for the new entity, where AttachToBbox finds
    // it at spawn.
    show->Builders.push_back(std::make_shared<AttachToBodyProjectileBuilder>());
    CombatContextExtensions::ProcessProtype(Combat(), request, StatementList{show}, true);
    std::vector<Entity> shown;
    Combat().GetEntities(Ecs::ArchExtensions::AllOf<Prefab>(), shown);
    ASSERT_EQ(shown.size(), 1u);
    BboxColliderBehaviour* box = nullptr;
    ASSERT_TRUE(CombatResources::TryGetBboxCollider(shown[0], box));
    EXPECT_EQ(box, chest);

    Platform::GameObject& arrow = Platform::GameObject::Create("Arrow");
    // The arrow sits 0.2 away from the centre of the chest, so a reparenting that kept the local
    // pose or snapped to the box would change its world position.
    arrow.GetTransform().SetPosition({0, 1, 0.2f});
    auto& behaviour = arrow.AddComponent<CombatBehaviour>();
    behaviour._children.push_back(std::make_unique<AttachToBbox>());
    behaviour.Spawn(shown[0]);
    EXPECT_EQ(arrow.GetTransform().GetParent(), &chest->GetGameObject().GetTransform());
    EXPECT_EQ(arrow.GetTransform().GetPosition(), (Vector3{0, 1, 0.2f})) << "kept where it was";

    // This request also starts at (0, 1, 0), but its target's chest is centred at (5, 1, 5). The
    // count of 1 is the entry left by the first arrow.
    const Entity missed = Request("Shot", AddTarget({}), Body({5, 0, 5}));
    CombatContextExtensions::ProcessProtype(Combat(), missed, StatementList{show}, true);
    EXPECT_EQ(CombatResources::BboxColliders().Count(), 1) << "a point outside every box sticks to none";
}

TEST_F(Bodies, WeaponActionLeavesAnOwnerWithoutAHolderAlone) {
    const Entity owner = Body({0, 0, 0});
    // The action runs on a brain entity and reaches the owner through Parent. The owner has a
    // scene object but no PlayerWeaponsBehaviour on it, so there is nothing to switch and the
    // action has to return quietly.
    const Entity brain = game.Create(Parent(game.Reference(owner)));
    SetWeaponInHand action;
    action._type = EInstrumentType::Sword;
    EXPECT_NO_THROW(action.Execute(brain));
}

// ---------------------------------------------------------------- actions

class Actions : public CombatWorldFixture {
protected:
    Actions() { Start(); }
    Entity Shooter(Vector3 at, float angle) {
        const Entity e = AddTarget(at);
        game.Add(e, Ecs::Game::Angle(angle));
        return e;
    }
    // Nothing ticks in these tests, so requests are not consumed and pile up. A count that stays
    // the same therefore means that the action made none.
    std::vector<Entity> Requests() {
        std::vector<Entity> out;
        Combat().GetEntities(Ecs::ArchExtensions::AllOf<ECombatEffectType>(), out);
        return out;
    }
};

TEST_F(Actions, ArrowLeavesThePlayerOneUnitUpAtTheNearestLiveEnemy) {
    const Entity player = Shooter({2, 3, 4}, 90.0f);
    game.Add(player, Ecs::Game::ControlledByPlayer{});
    // The destroyed enemy has the smaller cache key and would be chosen first. It stays in the
    // cache after its death, so the action has to skip dead entries and go on to the wolf.
    const Entity gone = AddTarget({1, 0, 0});
    const Entity wolf = AddTarget({3, 0, 0});
    auto& cache = Ecs::Game::GameResources::EnemiesCache();
    cache.Add(1.0f, gone);
    cache.Add(9.0f, wolf);
    game.Destroy(gone);
    // The acting agent stands far away with another angle, so the position and normal checked
    // below can only have come from the player.
    const Entity agent = Shooter({50, 0, 50}, 0.0f);
    const Entity brain = game.Create(Parent(game.Reference(agent)));
    CreateArrow().Execute(brain);
    const auto made = Requests();
    ASSERT_EQ(made.size(), 1u);
    World& c = Combat();
    EXPECT_EQ(c.Get<ProjectileId>(made[0]), ProjectileId("Projectile.Arrow"));
    EXPECT_EQ(c.Get<Parent>(made[0]).Reference, game.Reference(player)) << "always from the player";
    // The player stands at (2, 3, 4) and the arrow starts one unit higher. The normal is +x
    // because the player's angle is 90, although the wolf lies mostly towards -z: the facing sets
    // the normal and the enemy goes into Target.
    EXPECT_EQ(c.Get<Position>(made[0]).Vector, (Vector3{2, 4, 4}));
    EXPECT_NEAR(c.Get<Normal>(made[0]).Vector.x, 1.0f, 1e-5);
    EXPECT_EQ(c.Get<Target>(made[0]).Reference, game.Reference(wolf));

    game.Destroy(wolf);
    CreateArrow().Execute(brain);
    EXPECT_EQ(Requests().size(), 1u) << "no live enemy left: nothing";
    // The cache is shared through GameResources and outlives the test, so the entries for
    // destroyed entities are removed here.
    cache.Clear();
}

TEST_F(Actions, WeaponInHandShowsTheIndexOrTheToolsGrade) {
    using C = Ecs::Game::ECharacteristic;
    sheet->Characteristics.Tools[EInstrumentType::Sword].Set(C::Grade, 3.7);
    SetWeaponInHand action;
    action._type = EInstrumentType::Sword;
    // An index of -1 means that the tool's grade decides, and 3.7 is cut down to 3, not rounded to
    // 4. Other indices are returned as given, and 0 must not be mistaken for unset.
    EXPECT_EQ(action.GetItemIndex(Entity::Null, -1), 3);
    EXPECT_EQ(action.GetItemIndex(Entity::Null, 0), 0);
    action._type = EInstrumentType::Axe;
    EXPECT_THROW(action.GetItemIndex(Entity::Null, -1), Platform::KeyNotFoundException);

    Platform::GameObject& holder = Platform::GameObject::Create("Hands");
    auto& weapons = holder.AddComponent<Ecs::Game::PlayerWeaponsBehaviour>();
    Platform::GameObject& sword = Platform::GameObject::Create("Sword");
    // The children are selected by their order under the sword, so they have to be attached in the
    // order of the grades.
    for (const char* grade : {"0", "1", "2", "3"})
        Platform::GameObject::Create(grade).GetTransform().SetParent(&sword.GetTransform(), false);
    weapons.Objects[static_cast<int>(EInstrumentType::Sword)] = Platform::Weak<Platform::GameObject>::From(&sword);
    weapons.Set(EInstrumentType::Sword, 3);
    EXPECT_TRUE(sword.GetTransform().GetChild(3).GetGameObject().IsActiveSelf());
    EXPECT_FALSE(sword.GetTransform().GetChild(0).GetGameObject().IsActiveSelf());
    weapons.Set(EInstrumentType::None, 0);
    EXPECT_FALSE(sword.IsActiveSelf());
    EXPECT_THROW(weapons.Set(static_cast<EInstrumentType>(9), 0), Platform::ArgumentOutOfRangeException);
}

TEST(CombatNodes, GraphsNameTheThreeActions) {
    Ecs::Fsm::NodeTypeRegistry registry = Ecs::Fsm::NodeTypeRegistry::WithBuiltIns();
    RegisterCombatNodes(registry);
    for (const char* name : {"CreateArrow", "CreateProjectile", "SetWeaponInHand"}) {
        // The kind is filled in by Create. It starts as Node so that a registration that leaves it
        // alone fails the check for Action.
        Ecs::Fsm::NodeKind kind = Ecs::Fsm::NodeKind::Node;
        EXPECT_NE(registry.Create(name, kind), nullptr) << name;
        EXPECT_EQ(kind, Ecs::Fsm::NodeKind::Action) << name;
    }
    EXPECT_EQ(SetWeaponInHand()._itemIndex, 1);
}

// ---------------------------------------------------------------- the database document

using Document = CombatWorldFixture;

TEST_F(Document, ShippedDatabaseReadsWithEveryPrototype) {
    const auto store = Platform::Files::ResourceStore::Default();
    const auto bytes = store.Load("combat/CombatDatabase.json");
    ASSERT_TRUE(bytes);
    const auto db = ReadCombatDatabase(std::string(bytes->begin(), bytes->end()));
    std::vector<std::string> ids;
    for (const auto& p : db->Projectiles) ids.push_back(p.Id.ToString());
    // The ids are compared in document order, so adding, removing or moving a prototype in the
    // shipped file means updating this list.
    EXPECT_EQ(ids, (std::vector<std::string>{"Strike.Axe", "Strike.Pickaxe", "Strike.Sword", "Projectile.Arrow",
                                             "Projectile.Bolt", "Strike.Imp"}));
    const auto& arrow = db->GetProjectile(ProjectileId("Projectile.Arrow"));
    ASSERT_EQ(arrow.CreateEvent.size(), 1u);
    // Statements are held through their base type, so the cast checks that the type name in the
    // document produced the right class before its fields are read.
    auto* show = dynamic_cast<CreatePrefabStatement*>(arrow.CreateEvent[0].get());
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->Prefab, "Arrow");
    EXPECT_EQ(show->Builders.size(), 2u);
    auto* particles = dynamic_cast<CreateParticles*>(arrow.CompleteEvent[1].get());
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->_invertNormal);
    EXPECT_EQ(particles->_particlesCountRandom.y, 4);
}

TEST_F(Document, BrokenDocumentsFailWithTheirPlace) {
    // The common opening stops right before the value of Projectiles; each case adds its own list
    // and the closing brace.
    const std::string head = R"({"format": "vv-combat-database", "version": 1, "Projectiles": )";
    // Each pair holds a document and a piece of the message it must cause. The cases go from the
    // outside in: broken JSON, the header, an unknown statement, then single fields, such as 1e40,
    // which no int can hold.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"format": "vv-combat-database", "version": 1, "Projectiles": [{"Id": "A", "CreateEvent": [{"ty)",
         "not a JSON object"},
        {R"({"format": "other", "version": 1})", "the format must be"},
        {R"({"format": "vv-combat-database", "version": 2})", "only version 1"},
        {head + R"([{"Id": "A", "CreateEvent": [{"type": "Explode"}]}]})",
         "prototype 0 'A', CreateEvent 0: unknown statement type \"Explode\""},
        {head + R"([{"Id": "A", "DamageEvent": [{"type": "PlaySoundStatement", "fields": {"_id": "No.Such"}}]}]})",
         "the sound event 'No.Such' cannot be read"},
        {head +
             R"([{"Id": "A", "CreateEvent": [{"type": "CreateParticles", "fields": {"_particlesCountRandom": [1, 1e40]}}]}]})",
         "must be a list of two whole numbers"},
        {head + R"([{"Id": ""}]})", "needs a text \"Id\""},
        {head +
             R"([{"Id": "A", "CreateEvent": [{"type": "DealDamageStatement", "fields": {"_area": {"type": "TargetDamageArea"}}}]}]})",
         "needs an '_area' and a '_power'"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ReadCombatDatabase(text, "CombatDatabase");
            // Reached only when reading did not throw. ADD_FAILURE records it and lets the
            // remaining cases run; an exception of another type is not caught and fails the test.
            ADD_FAILURE() << text;
        } catch (const CombatDataError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            // A result of 0 from rfind with start 0 means that the message begins with the name
            // passed to the reader, so an error can be traced to its document.
            EXPECT_EQ(std::string(e.what()).rfind("CombatDatabase", 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace CombatWorldTest

namespace CombatWorldTest {
namespace {

// Outside the fixture: the check reads the game data with its own word list.
TEST(CombatDataCheck, ShippedCombatDataHasNoProblems) {
    // Comparing with an empty list instead of checking empty() makes a failure print the problems
    // themselves.
    EXPECT_EQ(CheckShippedCombatData(), std::vector<std::string>{});
}

}  // namespace
}  // namespace CombatWorldTest
