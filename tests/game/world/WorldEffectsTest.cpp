/*
 * Checks what game objects show and report in the world: particle bursts, block animations made of
 * key frames, animation events and waypoints. Particles and animations are observed through one
 * shared context, whose systems record each burst, and through a tween runner that the tests tick
 * by hand with exact times. Events and waypoints go through behaviour parts that are spawned onto
 * an entity and despawned again. The two kinds of particle count differ at their upper end, which
 * is why each has its own test.
 */
#include <set>

#include <gtest/gtest.h>

#include "SceneFixture.hpp"
#include "game/world/AnimationEvents.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Platform::Vector3;

class WorldEffectsTest : public SceneFixture {
protected:
    // Each of the nine fields gets a system of its own, so a burst can be traced to the kind that
    // asked for it. The fixed seed makes the random counts the same on each run.
    WorldEffectsTest() {
        Platform::GameObject& object = scenes.CreateGameObject("Particles");
        for (auto* field :
             {&context()._leafs, &context()._woodChips, &context()._sword, &context()._stone, &context()._dust,
              &context()._grass, &context()._fire, &context()._flare, &context()._arrowHit}) {
            Platform::GameObject& child = scenes.CreateGameObject("System", &object.GetTransform());
            auto& system = child.AddComponent<Platform::Render::ParticleSystem>();
            system.shape = Platform::Render::ParticleShape::None;
            *field = Platform::Weak<Platform::Render::ParticleSystem>::From(&system);
        }
        Platform::Random::Shared().SetSeed(7);
    }
    // Created on first use and kept, so later calls and ParticlesContext::Instance give the same
    // object. The constructor can already call it, because `_context` is set to null before its
    // body runs.
    ParticlesContext& context() {
        if (!_context) _context = &scenes.CreateGameObject("Context").AddComponent<ParticlesContext>();
        return *_context;
    }
    Platform::Transform& Part(const std::string& name, Vector3 at = {}) {
        Platform::GameObject& object = scenes.CreateGameObject(name);
        object.GetTransform().SetPosition(at);
        return object.GetTransform();
    }
    // The list refers to the parts weakly; the scene owns them.
    static TargetList Targets(std::initializer_list<Platform::Transform*> parts) {
        TargetList list;
        for (auto* p : parts) list.push_back(Platform::Weak<Platform::Transform>::From(p));
        return list;
    }

    ParticlesContext* _context = nullptr;
    Platform::Tweening::TweenRunner runner{loop};
};

// With a range of 1 to 3, two hundred draws give only 1 and 2. The top value is never drawn.
TEST_F(WorldEffectsTest, ParticleBurstsExcludeTheTopOfTheirCountRange) {
    EXPECT_EQ(ParticlesContext::Instance(), &context());
    std::set<int> counts;
    auto& system = context().GetSystem(EResourceParticle::Dust);
    for (int i = 0; i < 200; ++i) {
        context().CreateParticleAt({1, 2, 3}, EResourceParticle::Dust, Int2{1, 3}, 0.0f);
        counts.insert(system.GetBursts().back().count);
        // A radius of 0 emits at the position itself.
        EXPECT_EQ(system.GetBursts().back().position, (Vector3{1, 2, 3}));
    }
    EXPECT_EQ(counts, (std::set<int>{1, 2}));
    // This overload also takes a velocity, which the burst carries on unchanged.
    context().CreateParticleAt({0, 0, 0}, EResourceParticle::Grass, {0, 0, -1}, Int2{1, 3}, 0.33f);
    EXPECT_EQ(context().GetSystem(EResourceParticle::Grass).GetBursts().back().velocity, (Vector3{0, 0, -1}));
    EXPECT_EQ(&context().GetSystem(EResourceParticle::ArrowHit), context()._arrowHit.Get());
    // None has no system, and neither has a number outside the known kinds; both throw and do not
    // fall back to some default.
    EXPECT_THROW(context().GetSystem(EResourceParticle::None), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(context().GetSystem(static_cast<EResourceParticle>(10)), Platform::ArgumentOutOfRangeException);
}

// Here 4 to 9 means six possible counts, 9 included, unlike the range given to CreateParticleAt.
// Bursts scatter around the target within 0.33 units, compared as squares with a little room for
// rounding.
TEST_F(WorldEffectsTest, KeyFrameParticleQuantitiesIncludeBothEnds) {
    RotateBlockAnimationKeyFrame frame;
    frame.Particle = EResourceParticle::Stone;
    frame.ParticleQuantity = {4, 9};
    auto& system = context().GetSystem(EResourceParticle::Stone);
    Platform::Transform& part = Part("Part", {5, 0, 5});
    std::set<int> counts;
    for (int i = 0; i < 400; ++i) {
        frame.CreateParticle(system, Targets({&part}));
        counts.insert(system.GetBursts().back().count);
        const Vector3 offset = system.GetBursts().back().position - Vector3{5, 0, 5};
        EXPECT_LE(offset.SqrMagnitude(), 0.33f * 0.33f + 1e-6f);
    }
    EXPECT_EQ(counts, (std::set<int>{4, 5, 6, 7, 8, 9}));
}

// Frame i starts at i × 0.2 s and turns its part by 90 degrees in 0.1 s. At 0.15 s the first is
// done and the second has not begun. At 0.25 s the second is halfway, at 45 degrees, and at 0.45 s
// the third is. The linear ease is what makes half the time half the angle.
TEST_F(WorldEffectsTest, KeyFramesStartAtTheirDelayBetweenFrames) {
    BlockAnimation animation;
    animation._delayBetweenFrames = 0.2f;
    std::vector<Platform::Transform*> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(&Part("Part"));
        auto frame = std::make_shared<RotateBlockAnimationKeyFrame>();
        frame->_vector.StartValue = {0, 0, 0};
        frame->_vector.EndValue = {0, 90, 0};
        frame->_vector.Duration = 0.1f;
        frame->_vector.Ease = Platform::Tweening::Ease::Linear;
        animation._frames.push_back({Targets({parts.back()}), frame});
    }
    auto shake = std::make_shared<ShakeBlockAnimationKeyFrame>();
    shake->_settings.Duration = 1.0f;
    shake->_shakeType = 0;
    shake->Particle = EResourceParticle::Leafs;
    shake->ParticleQuantity = {1, 1};
    Platform::Transform& shaken = Part("Shaken", {2, 0, 0});
    // As the fourth entry this would start at 0.6 s if the delay applied to it, but it already
    // moves its part within the first tick.
    animation._frames.push_back({Targets({&shaken}), shake});

    // The burst is counted before the runner has ticked, so it comes from planning and not from
    // the frame's start time.
    animation.Plan(&context());
    EXPECT_EQ(context().GetSystem(EResourceParticle::Leafs).GetBursts().size(), 1u) << "particles fly at once";
    auto yaw = [&](int i) { return parts[static_cast<std::size_t>(i)]->GetLocalEulerAngles().y; };
    runner.Tick(0.15f, 0.15f);
    EXPECT_NEAR(yaw(0), 90.0f, 1e-3f);
    EXPECT_NEAR(yaw(1), 0.0f, 1e-3f);
    EXPECT_NE(shaken.GetLocalPosition(), (Vector3{2, 0, 0})) << "a shake starts at 0 whatever its place";
    runner.Tick(0.1f, 0.1f);
    EXPECT_NEAR(yaw(1), 45.0f, 1e-2f) << "the second frame ran from 0.2 s";
    EXPECT_NEAR(yaw(2), 0.0f, 1e-3f);
    runner.Tick(0.2f, 0.2f);
    EXPECT_NEAR(yaw(2), 45.0f, 1e-2f) << "the third frame ran from 0.4 s";

    BlockAnimationBehaviour& behaviour = Part("Resource").GetGameObject().AddComponent<BlockAnimationBehaviour>();
    // The copy refers to the same parts, so clearing the behaviour acts on the transforms turned
    // above.
    behaviour.Animations.push_back(animation);
    behaviour.Clear();
    EXPECT_NEAR(yaw(0), 90.0f, 1e-3f) << "never played: nothing changes";
    shaken.SetLocalRotation(Platform::Quaternion::Euler(0, 30, 0));
    const Vector3 left = shaken.GetLocalPosition();
    // The flag is set by hand because the animation was planned directly and not through the
    // behaviour. Clear does nothing without it and lowers it again when done.
    behaviour.IsPlayed = true;
    behaviour.Clear();
    EXPECT_FALSE(behaviour.IsPlayed);
    EXPECT_NEAR(yaw(0), 0.0f, 1e-3f);
    // The 30 degrees given above are gone although the shake never set them: clearing resets the
    // rotation whatever it was.
    EXPECT_EQ(shaken.GetLocalRotation(), Platform::Quaternion::Identity());
    EXPECT_EQ(shaken.GetLocalPosition(), left) << "a position shake keeps where it left the part";
}

TEST_F(WorldEffectsTest, AnimationEventsBeyondThirtyTwoEmptyTheList) {
    Platform::GameObject& agent = scenes.CreateGameObject("Agent");
    agent.AddComponent<Platform::Render::Animator>();
    auto& receiver = agent.AddComponent<AnimationEventsReceiverBehaviour>();
    auto& behaviour = agent.AddComponent<ArchBehaviour>();
    auto sub = AddSub<AnimationEventsReceiverSub>(behaviour);
    sub->_behavior = Platform::Weak<AnimationEventsReceiverBehaviour>::From(&receiver);
    const Ecs::Entity entity = SpawnNew(behaviour);
    ASSERT_TRUE(game.Has<AnimationEventsHandle>(entity));
    ASSERT_TRUE(game.Has<AnimatorHandle>(entity));
    // This is the list behind the entity's handle, and the receiver adds to it directly. It is not
    // read again after the despawn, which gives the handle's entry back.
    auto& events = *GameResources::AnimationEvents().Get(game.Get<AnimationEventsHandle>(entity)).Value;
    for (int i = 0; i < 32; ++i) receiver.ExecuteEvent("Hit");
    EXPECT_EQ(events.size(), 32u);
    // The thirty-third event empties the list and is itself lost, so the next one, Step, stands
    // alone.
    receiver.ExecuteEvent("Hit");
    EXPECT_TRUE(events.empty());
    receiver.ExecuteEvent("Step");
    EXPECT_EQ(events, (std::vector<std::string>{"Step"}));

    behaviour.Despawn(game, entity);
    EXPECT_FALSE(game.Has<AnimationEventsHandle>(entity));
    EXPECT_FALSE(game.Has<AnimatorHandle>(entity));
    EXPECT_TRUE(receiver.Events().empty());
    EXPECT_EQ(GameResources::AnimationEvents().Count(), 0);
}

// The path is stored in the route's local space and handed out in world space, so the parent's
// scale, turn and place all count.
TEST_F(WorldEffectsTest, WaypointsAreWorldSpaceAndSharedBetweenSpawns) {
    Platform::GameObject& parent = scenes.CreateGameObject("Spawner");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Platform::Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    Platform::GameObject& route = scenes.CreateGameObject("Route", &parent.GetTransform());
    auto& waypoints = route.AddComponent<WaypointBehaviour>();
    waypoints.Path = {{{0, 0, 1}, 1.5f}, {{1, 0, 0}, 0.0f}};
    auto& behaviour = route.AddComponent<ArchBehaviour>();
    auto sub = AddSub<WaypointSub>(behaviour);
    sub->_waypoint = Platform::Weak<WaypointBehaviour>::From(&waypoints);

    const Ecs::Entity a = SpawnNew(behaviour);
    const Ecs::Entity b = SpawnNew(behaviour);
    const auto& path = *game.Get<Waypoints>(a).Value;
    ASSERT_EQ(path.size(), 2u);
    // +z turned a quarter to +x, doubled, moved by the parent.
    EXPECT_TRUE(Platform::Approximately(path[0].Position, Vector3{12, 0, 0})) << path[0].Position.x;
    // (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and moves by the parent to (10, 0, -2).
    EXPECT_TRUE(Platform::Approximately(path[1].Position, Vector3{10, 0, -2}));
    EXPECT_EQ(path[0].PauseTime, 1.5f);
    EXPECT_EQ(game.Get<Waypoints>(a).Value, game.Get<Waypoints>(b).Value) << "one array object";
    behaviour.Despawn(game, a);
    EXPECT_FALSE(game.Has<Waypoints>(a));

    // The world path was already built for the spawns above, yet emptying the source makes GetPath
    // return an empty one.
    waypoints.Path.clear();
    EXPECT_TRUE(waypoints.GetPath().empty());
}

}  // namespace
}  // namespace WorldTest
