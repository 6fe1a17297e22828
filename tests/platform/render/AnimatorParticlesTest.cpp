/*
 * Drives animators and particle systems by hand with fixed time steps and checks states, events,
 * emission and lifetimes. An agent is built from a template with three states, and a listener
 * beside its animator logs events and state exits and counts the move callbacks. Parameters set
 * between steps take effect at the next Step, which picks the transitions. The particle tests call
 * Emit, Simulate and Stop directly, so no frame loop is needed.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/RenderLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TemplateLibrary.hpp"

namespace Platform::Render {
namespace {

// Takes three kinds of animator callback in one component. Events and exits share one log so that
// their order relative to each other can be checked.
class Listener : public Behaviour,
                 public IAnimationEventReceiver,
                 public IAnimatorStateExitReceiver,
                 public IAnimatorMoveReceiver {
public:
    void ExecuteEvent(const std::string& name) override { log.push_back("event " + name); }
    void OnStateExit(Animator&, const std::string& state) override { log.push_back("exit " + state); }
    void OnAnimatorMove(Animator&) override { ++moves; }
    std::vector<std::string> log;
    int moves = 0;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        ComponentRegistry registry;
        RegisterRenderComponents(registry);
        TemplateLibrary templates(registry);
        // State lengths are in seconds, while event and exit times are fractions of the state: the
        // hit at 0.5 falls a quarter second into the half-second Chop. The transition from Any
        // stands last in the list on purpose for the test of its precedence.
        templates.Add("Agent", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
            {"type": "Animator", "fields": {"controller": {
              "default": "Idle",
              "states": [
                {"name": "Idle", "length": 1.0, "pivotCycle": true},
                {"name": "Chop", "length": 0.5, "loop": false, "speedParameter": "ChopSpeed",
                 "events": [{"time": 0.5, "key": "Hit"}]},
                {"name": "Dead", "length": 1.0}],
              "transitions": [
                {"from": "Idle", "to": "Chop", "conditions": [{"parameter": "Chop", "mode": "If"}]},
                {"from": "Chop", "to": "Idle", "exitTime": 1.0},
                {"from": "Any", "to": "Dead", "conditions": [{"parameter": "Health", "mode": "Less", "threshold": 1}]}]
            }}}]}})"));
        GameObject& agent = templates.Instantiate("Agent", nullptr, scenes);
        animator = agent.GetComponent<Animator>();
        listener = &agent.AddComponent<Listener>();
        // Keeps Health above the threshold of 1, so the transition to Dead waits until a test
        // lowers it.
        animator->SetInteger("Health", 10);
    }
    SceneManager scenes;
    Animator* animator;
    Listener* listener;
};

TEST_F(AnimatorTest, TriggerPlaysAStateWhoseEventFiresThenExitTimeReturns) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->Step(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("Chop");
    // This step only takes the transition: Chop starts at 0 and none of the 0.1 seconds is spent
    // on it.
    animator->Step(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Chop");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Chop")));  // consumed
    // From here a step of 0.1 covers 0.2 seconds, or 0.4 of Chop.
    animator->speed = 2.0f;
    animator->Step(0.1f);  // 0.4 of the state
    EXPECT_TRUE(listener->log == std::vector<std::string>{"exit Idle"});
    animator->Step(0.1f);  // 0.8: past the event at 0.5
    // Would reach 1.2, but Chop does not loop and stops at 1.0. That meets the exit time, and the
    // return to Idle happens within the same step.
    animator->Step(0.1f);  // 1.0: the exit time
    EXPECT_EQ(listener->log, (std::vector<std::string>{"exit Idle", "event Hit", "exit Chop"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    // One call per Step, the two steps that changed the state included.
    EXPECT_EQ(listener->moves, 5);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndPivotSwings) {
    animator->Step(0.25f);
    // The pivot peaks a quarter into the one-second cycle and is at its lowest after three
    // quarters.
    EXPECT_NEAR(animator->pivotWeight, 1.0f, 1e-4f);
    animator->Step(0.5f);
    EXPECT_NEAR(animator->pivotWeight, 0.0f, 1e-4f);
    // Both transitions are now possible, though Idle to Chop is listed earlier. A trigger is used
    // up only by the transition that is taken, so Chop's stays set.
    animator->SetTrigger("Chop");
    animator->SetInteger("Health", 0);
    animator->Step(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dead");
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Chop")));  // the Chop transition was not taken
}

TEST_F(AnimatorTest, ASpeedParameterScalesItsStateAndAHeldConditionDoesNotRestartIt) {
    animator->SetFloat("ChopSpeed", 2.5f);
    animator->SetTrigger("Chop");
    animator->Step(0.01f);  // enters Chop
    animator->Step(0.1f);   // 0.1 s x 2.5 of a 0.5 s state
    EXPECT_EQ(animator->GetCurrentStateName(), "Chop");
    // 0.1 s times 2.5 is 0.25 s, half of the state. Landing exactly on the event's time is enough
    // to fire it.
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_EQ(listener->log, (std::vector<std::string>{"exit Idle", "event Hit"}));
    // Dead is held by its condition: it plays through instead of starting over each step.
    animator->SetInteger("Health", 0);
    // Enters Dead at time 0. Health stays below 1, so restarting on the held condition would keep
    // the time at 0 and log an exit on each step; five more steps must reach 0.5 instead.
    animator->Step(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dead");
    for (int i = 0; i < 5; ++i) animator->Step(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dead");
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_EQ(std::count(listener->log.begin(), listener->log.end(), "exit Dead"), 0);
}

// A walk at frame steps puts the whole weight on each foot in every stride (the step sounds need it),
// and a state's speed parameter scales how fast it plays once it is set.
TEST_F(AnimatorTest, APivotCycleRestsOnEachFootAtFrameStepsAndASpeedParameterScalesAState) {
    int left = 0, right = 0;
    for (int frame = 0; frame < 60; ++frame) {
        animator->Step(1.0f / 60.0f);
        // The comparison is exact on purpose: the weight has to rest at 0 and at 1 for several
        // frames. A curve that merely touched its extremes would miss the count of more than 10 in
        // 60 frames.
        left += animator->pivotWeight == 0.0f;
        right += animator->pivotWeight == 1.0f;
    }
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);

    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    // With no default named, the animator starts in its only state.
    templates.Add("Striker", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Animator", "fields": {"controller": {"states": [
          {"name": "Chop", "length": 1.0, "loop": false, "speedParameter": "ChopSpeed"}]}}}]}})"));
    auto* striker = templates.Instantiate("Striker", nullptr, scenes).GetComponent<Animator>();
    striker->Step(0.25f);
    EXPECT_FLOAT_EQ(striker->GetNormalizedTime(), 0.25f) << "unset, the parameter counts as 1";
    // A quarter second at double speed adds 0.5 to the 0.25 already played.
    striker->SetFloat("ChopSpeed", 2.0f);
    striker->Step(0.25f);
    EXPECT_FLOAT_EQ(striker->GetNormalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStill) {
    animator->SetEnabled(false);
    // Neither the trigger nor a full second may move a disabled animator, so the time is still
    // exactly 0.
    animator->SetTrigger("Chop");
    animator->Step(1.0f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetNormalizedTime(), 0.0f);
}

// The receivers are found once and kept: a part added, disabled or destroyed after the first steps must
// still be heard or left out as it is now, not as it was when they were found.
TEST_F(AnimatorTest, EachStepTellsTheMoveReceiversTheObjectHasNow) {
    animator->Step(0.1f);
    EXPECT_EQ(listener->moves, 1);
    Listener& late = animator->GetGameObject().AddComponent<Listener>();
    animator->Step(0.1f);
    EXPECT_EQ(listener->moves, 2);
    EXPECT_EQ(late.moves, 1) << "a receiver added after the first step";
    listener->SetEnabled(false);
    animator->Step(0.1f);
    EXPECT_EQ(listener->moves, 2) << "a disabled receiver";
    EXPECT_EQ(late.moves, 2);
    // The reference to the second listener is dead after this and must not be read again; only the
    // first one is counted below.
    scenes.Destroy(late);
    listener->SetEnabled(true);
    animator->Step(0.1f);
    EXPECT_EQ(listener->moves, 3) << "the step after another receiver was destroyed";
}

TEST(AnimatorDocument, AnUnknownStateInATransitionIsAnError) {
    ComponentRegistry registry;
    RegisterRenderComponents(registry);
    TemplateLibrary templates(registry);
    SceneManager scenes;
    templates.Add("Bad", Json::parse(R"({"format": "vv-template", "version": 1, "root": {"components": [
        {"type": "Animator", "fields": {"controller": {"states": [{"name": "A"}],
          "transitions": [{"from": "A", "to": "Nowhere"}]}}}]}})"));
    // The document is accepted by Add; the unknown target state comes to light when the animator
    // is built. Any exception type will do here.
    EXPECT_ANY_THROW(templates.Instantiate("Bad", nullptr, scenes));
}

TEST(ParticleSystemTest, BurstsSimulateAndStopEitherWay) {
    // Spawn positions are random, so a fixed seed makes the run repeatable.
    Random::Shared().SetSeed(5);
    SceneManager scenes;
    GameObject& root = scenes.CreateGameObject("Leaves");
    auto& system = root.AddComponent<ParticleSystem>();
    system.shapeRadius = 0.5f;
    system.startLifetime = 1.0f;
    system.gravityModifier = 1.0f;
    // Emits at once, without Play. The particles scatter within shapeRadius around the given point
    // but share one exact velocity.
    system.Emit(6, {10, 0, 0}, {0, 2, 0});
    ASSERT_EQ(system.ParticleCount(), 6);
    for (const auto& p : system.GetParticles()) {
        EXPECT_LE(Vector3::Distance(p.position, {10, 0, 0}), 0.5f + 1e-5f);
        EXPECT_EQ(p.velocity, (Vector3{0, 2, 0}));
    }
    system.Simulate(0.5f);
    EXPECT_LT(system.GetParticles()[0].velocity.y, 2.0f);  // gravity
    system.Stop(true, ParticleStopBehavior::StopEmitting);
    EXPECT_EQ(system.ParticleCount(), 6);  // emitted particles finish
    // Brings their age to 1.1 seconds, past the lifetime of 1. Stopping the emission did not stop
    // the ageing.
    system.Simulate(0.6f);
    EXPECT_EQ(system.ParticleCount(), 0);  // their lifetime ended
    system.Emit(3);
    // Stop without arguments also clears the live particles, unlike StopEmitting above.
    system.Stop();
    EXPECT_EQ(system.ParticleCount(), 0);
    // Both Emit calls remain on record even though their particles are gone.
    EXPECT_EQ(system.GetBursts().size(), 2u);
}

TEST(ParticleSystemTest, RateEmissionWhilePlayingAndTheCap) {
    SceneManager scenes;
    GameObject& root = scenes.CreateGameObject("Fire");
    auto& system = root.AddComponent<ParticleSystem>();
    GameObject& child = scenes.CreateGameObject("Sparks");
    child.GetTransform().SetParent(&root.GetTransform());
    auto& sparks = child.AddComponent<ParticleSystem>();
    system.emissionRate = 10.0f;
    // Far longer than the four seconds simulated, so no particle dies and the count shows emission
    // and cap alone.
    system.startLifetime = 100.0f;
    system.maxParticles = 25;
    // Starts the child system too, although only the parent is told to play.
    system.Play();
    EXPECT_TRUE(sparks.IsPlaying());
    for (int i = 0; i < 10; ++i) system.Simulate(0.1f);
    EXPECT_EQ(system.ParticleCount(), 10);
    // Thirty more would make 40, but emission stops at the cap of 25.
    for (int i = 0; i < 30; ++i) system.Simulate(0.1f);
    EXPECT_EQ(system.ParticleCount(), 25);
    // False leaves the child playing, while the system's own particles are still cleared: the
    // count after the next Emit is 5, not 25.
    system.Stop(false);
    EXPECT_TRUE(sparks.IsPlaying());
    system.Emit(5);
    EXPECT_EQ(system.ParticleCount(), 5);
}

}  // namespace
}  // namespace Platform::Render
