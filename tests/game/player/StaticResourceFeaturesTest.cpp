// The resource cache's rhythm and reach, healing of resources that were left behind, the block health
// of new resources, the linear regeneration with its pause after a hit, and agents shown near the view.
#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "game/player/StaticResourceFeatures.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/StaticResourcesMap.hpp"
#include "platform/render/Camera.hpp"

namespace {

using namespace GatherTest;

// Runs the resource and visibility features by hand on a small world and reads back the components
// they leave. The tests place entities around the player, set the clock or pass a time themselves,
// and call Execute or Regenerate as often as the case needs, since results depend on the number of
// calls as well as on time. Resources go through two shared places: the map that Resource() fills
// and the cache list that Cached() reads. The last two tests build their own feature, one fed by a
// subscription and one by a camera.
class StaticResourcesTest : public GatherFixture {
protected:
    // The entity and its entry in the shared map use the same point, so both agree on where it
    // stands. Maximum is fixed at 10, so an amount of 4 gives a damaged resource. The last hit at
    // -100 lies far in the past and keeps the pause after a hit out of tests that don't ask for
    // it.
    Ecs::Entity Resource(Platform::Vector3 at, double amount = 10.0) {
        const Ecs::Entity entity = game.Create(Position(at), StaticResource{0}, Health{amount, 10.0}, Alive{true},
                                               DamageApplied{0.0, -100.0f});
        StaticResourcesMap::Shared().Add(at, entity);
        return entity;
    }
    // Drops the distances but keeps the list's order, so comparing the result also checks the
    // sorting.
    std::vector<Ecs::Entity> Cached() {
        std::vector<Ecs::Entity> out;
        for (const DistancedEntityReference& entry : GameResources::ResourcesCache().List)
            out.push_back(entry.Reference.Entity);
        return out;
    }

    RefreshStaticResourcesCacheFeature cache{sheet, clock};
};

TEST_F(StaticResourcesTest, TheCacheHoldsResourcesStrictlyWithinFiveNearestFirstRebuiltEveryTwentiethCall) {
    // Seen from the origin the distances are 5.0, 4.99 and about 1.41. The first sits exactly on
    // the limit and must be left out, which a test at 5.1 would not prove.
    const Ecs::Entity far = Resource({5.0f, 0, 0});
    const Ecs::Entity edge = Resource({0, 0, 4.99f});
    const Ecs::Entity near = Resource({1.0f, 0, 1.0f});
    cache.Execute(game);  // call 0 rebuilds
    EXPECT_EQ(Cached(), (std::vector<Ecs::Entity>{near, edge}));
    // From here `far` is at distance 0, `near` at about 4.12 and `edge` at about 7.06, so a
    // rebuild must change the list's front.
    game.Get<Position>(player).Vector = {5.0f, 0, 0};
    for (int call = 1; call < RefreshStaticResourcesCacheFeature::EveryFrame; ++call) cache.Execute(game);
    EXPECT_EQ(Cached(), (std::vector<Ecs::Entity>{near, edge})) << "calls 1-19 leave it";
    cache.Execute(game);  // call 20
    EXPECT_EQ(Cached().front(), far);
}

TEST_F(StaticResourcesTest, AResourceLeftBehindHealsOverOneSecondUnlessItIsDead) {
    const Ecs::Entity tree = Resource({1, 0, 0}, 4.0);
    const Ecs::Entity spent = Resource({0, 0, 1}, 0.0);
    cache.Execute(game);
    // Marked dead after the first rebuild, so it is already in the cache when the player walks
    // away.
    game.Add(spent, Dead{});
    game.Get<Position>(player).Vector = {50, 0, 0};
    clock->Now = 200.0f;
    // The loop includes EveryFrame itself, so its last pass is call 20, the next rebuild, which
    // finds the player 50 away and the clock at 200.
    for (int call = 1; call <= RefreshStaticResourcesCacheFeature::EveryFrame; ++call) cache.Execute(game);
    ASSERT_TRUE(game.Has<RegenerateHealth>(tree));
    EXPECT_DOUBLE_EQ(game.Get<RegenerateHealth>(tree).Timestamp, 200.0);
    EXPECT_DOUBLE_EQ(game.Get<RegenerateHealth>(tree).From, 4.0);
    EXPECT_FLOAT_EQ(game.Get<RegenerateHealth>(tree).Duration, 1.0f);
    EXPECT_FALSE(game.Has<RegenerateHealth>(spent));
}

TEST_F(StaticResourcesTest, RegenerationRisesLinearlyFromItsStartAndWaitsASecondAfterAHit) {
    const Ecs::Entity tree = Resource({1, 0, 0}, 4.0);
    game.Add(tree, RegenerateHealth{100.0, 4.0, 2.0f});
    struct Step {
        double Time;
        float LastHit;
        double Expected;
        bool Running;
    };
    // The steps share one entity, so their order matters. Healing from 4 to 10 over 2 seconds
    // gives 4 + 6 * 0.5 = 7 at 101. At 101.5 the hit is 0.5 seconds old and the 7 stays, where the
    // line would give 8.5. At 102 the hit is a full second old and the amount jumps to 10: the
    // pause does not push the end back.
    for (const Step& s : {Step{101.0, -100.0f, 7.0, true}, Step{101.5, 101.0f, 7.0, true},
                          Step{102.0, 101.0f, 10.0, true}, Step{102.1, 101.0f, 10.0, false}}) {
        game.Get<DamageApplied>(tree).LastHitTimestamp = s.LastHit;
        VisibilityForCatchableEntityFeature::Regenerate(game, tree, s.Time, game.Get<Health>(tree),
                                                        game.Get<RegenerateHealth>(tree),
                                                        game.Get<DamageApplied>(tree));
        EXPECT_DOUBLE_EQ(game.Get<Health>(tree).Amount, s.Expected) << "at " << s.Time;
        EXPECT_EQ(game.Has<RegenerateHealth>(tree), s.Running) << "at " << s.Time << ": t = 1 keeps it";
    }
}

TEST_F(StaticResourcesTest, ANewResourceTakesItsBlocksHealthAndOneWithoutABlockKeepsItsOwn) {
    SetHealthForStaticResourcesFeature feature(database);
    feature.Subscribe(game);
    const Ecs::Entity oak = game.Create(Health{20, 20}, StaticResource{0}, trunk);
    const Ecs::Entity placed = game.Create(Health{20, 20}, StaticResource{0});
    feature.Execute(game);
    EXPECT_DOUBLE_EQ(game.Get<Health>(oak).Amount, 20.0);  // the trunk's record
    // Setting the component again hands oak to the feature a second time. Block and health change
    // after that and before Execute, so the expected 10 shows that the block is read when Execute
    // runs, not when the component was set.
    game.Set(oak, StaticResource{0});
    game.Get<BlockId>(oak) = crown;
    game.Set(oak, Health{1, 1});
    feature.Execute(game);
    EXPECT_DOUBLE_EQ(game.Get<Health>(oak).Amount, 10.0);
    EXPECT_DOUBLE_EQ(game.Get<Health>(oak).Maximum, 10.0);
    EXPECT_DOUBLE_EQ(game.Get<Health>(placed).Amount, 20.0);
}

TEST_F(StaticResourcesTest, OnlyAgentsNearTheViewAreShown) {
    Platform::GameObject& eye = scenes.CreateGameObject("Camera");
    eye.GetTransform().SetPosition({0, 20, 0});
    // A pitch of 90 degrees turns the camera, 20 units up, straight down onto the ground near the
    // origin.
    eye.GetTransform().SetEulerAngles({90, 0, 0});
    auto& camera = eye.AddComponent<Platform::Render::Camera>();
    auto geometry = std::make_shared<Tolvar::Cameras::CameraGeometry>(&camera);
    VisibilityForCatchableEntityFeature feature(geometry, clock);
    // The entity reaches its scene object through a handle into the behaviour table, which holds a
    // weak reference. Returning both lets a test compare the component on the entity with the
    // active flag on the object.
    auto agent = [&](const char* name, Platform::Vector3 at) {
        Platform::GameObject& object = scenes.CreateGameObject(name);
        auto& behaviour = object.AddComponent<ArchBehaviour>();
        const auto handle =
            GameResources::ArchBehaviours().Add(ArchBehaviourSlot{Platform::Weak<AArchBehaviour>::From(&behaviour)});
        return std::pair{game.Create(Position(at), handle, Catchable{}), &object};
    };
    auto [seen, seenObject] = agent("Boar.Near", {1, 0, 1});
    auto [hidden, hiddenObject] = agent("Boar.Far", {500, 0, 0});
    feature.Execute(game);
    EXPECT_TRUE(game.Has<InCameraFrustum>(seen));
    EXPECT_TRUE(seenObject->IsActiveSelf());
    EXPECT_FALSE(game.Has<InCameraFrustum>(hidden));
    EXPECT_FALSE(hiddenObject->IsActiveSelf()) << "never in view: hidden at its first frame outside";
    // Moving the position component alone is enough: the next Execute takes the frustum mark away
    // and switches the object off.
    game.Get<Position>(seen).Vector = {-500, 0, 0};
    feature.Execute(game);
    EXPECT_FALSE(game.Has<InCameraFrustum>(seen));
    EXPECT_FALSE(seenObject->IsActiveSelf());
}

}  // namespace
