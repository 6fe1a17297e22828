/*
 * Steps a physics world by hand or through a player loop and checks which trigger events a zone's
 * components receive as a player collider moves in and out. One component logs the events as text,
 * another lets a coroutine wait for the next stay. Destroying the collider, the wait's source or
 * the other object from within an event is covered as well.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/PlayerLoop.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/TriggerStaySource.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform::Physics {
namespace {

class Recorder : public Behaviour, public ITriggerReceiver {
public:
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.GetGameObject().GetName()); }
    void OnTriggerStay(Collider& other) override { events.push_back("stay " + other.GetGameObject().GetName()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.GetGameObject().GetName()); }
    std::vector<std::string> events;
};

class TriggerTest : public ::testing::Test {
protected:
    // The zone spans -2 to 2 on each axis and the player starts at x = 10, so nothing touches
    // until a test calls MoveTo.
    TriggerTest() {
        GameObject& zone = scenes.CreateGameObject("Zone");
        auto& box = zone.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
        recorder = &zone.AddComponent<Recorder>();
        source = &zone.AddComponent<TriggerStaySource>();
        GameObject& player = scenes.CreateGameObject("Player");
        player.GetTransform().SetPosition({10, 0, 0});
        capsule = &player.AddComponent<CapsuleCollider>();
    }
    void MoveTo(Vector3 p) { capsule->GetTransform().SetPosition(p); }

    PhysicsWorld world;
    SceneManager scenes;
    Recorder* recorder;
    TriggerStaySource* source;
    CapsuleCollider* capsule;
};

TEST_F(TriggerTest, EnterStayExitInStepOrder) {
    // The first step finds nobody inside and logs nothing. The second gives enter and the first
    // stay together, the third another stay, the fourth the exit, and the fifth stays silent.
    world.Step();
    MoveTo({1, 0, 0});
    world.Step();
    world.Step();
    MoveTo({10, 0, 0});
    world.Step();
    world.Step();
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"enter Player", "stay Player", "stay Player", "exit Player"}));
    EXPECT_EQ(source->StayCount(), 2u);
}

TEST_F(TriggerTest, AColliderDestroyedInsideLeavesWithoutExit) {
    MoveTo({0, 0, 0});
    world.Step();
    // The destroyed collider could no longer be handed to a receiver, so the zone drops it without
    // an exit.
    scenes.Destroy(capsule->GetGameObject());
    world.Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter Player", "stay Player"}));
}

TEST_F(TriggerTest, AReceiverThatDestroysTheOtherStopsItsEvents) {
    class Destroyer : public Behaviour, public ITriggerReceiver {
    public:
        void OnTriggerEnter(Collider& other) override { other.GetGameObject().Destroy(); }
    };
    // Without this component the single step would log a stay right after the enter. Its absence
    // shows that the rest of the step's events are dropped once the collider is gone.
    recorder->GetGameObject().AddComponent<Destroyer>();
    MoveTo({0, 0, 0});
    world.Step();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter Player"}));
}

// Counts through a reference so that a test can read the number while the task is still waiting;
// source and stays must therefore outlive the task. A false result from WaitStay, on cancellation
// or when the source goes, ends the loop.
Task<int> CountStays(TriggerStaySource& source, CancellationToken token, int& stays) {
    for (;;) {
        const bool stayed = co_await source.WaitStay(token);
        if (!stayed) break;
        ++stays;
    }
    co_return stays;
}

TEST_F(TriggerTest, StayWaitCompletesAtAStayAndEndsWithItsToken) {
    PlayerLoop loop;
    auto step = loop.Add(LoopPhase::Physics, "physics", [this] { world.Step(); });
    CancellationSource cancel;
    int stays = 0;
    auto task = CountStays(*source, cancel.Token(), stays);
    auto start = loop.Add(LoopPhase::Tick, "start", [&] { task.Start(); });  // tasks start inside a frame
    loop.RunFrames(3);
    EXPECT_EQ(stays, 0);  // nothing inside yet
    MoveTo({0, 0, 0});
    loop.RunFrames(4);
    // Four frames guarantee at least three stays, leaving one frame of slack for when the wait is
    // resumed.
    EXPECT_GE(stays, 3);
    EXPECT_EQ(source->LastOther(), capsule);
    cancel.Cancel();
    loop.RunFrames(2);
    EXPECT_TRUE(task.IsCompleted());
    // The player is still inside and the world still steps, so a count that stands still proves
    // the waiting has ended.
    const int final = stays;
    loop.RunFrames(3);
    EXPECT_EQ(stays, final);
    step.Reset();
}

TEST_F(TriggerTest, StayWaitEndsWhenTheSourceIsDestroyed) {
    PlayerLoop loop;
    int stays = 0;
    // The default token is never cancelled, so only destroying the source can complete this task.
    // The loop has no physics step, hence no stays.
    auto task = CountStays(*source, {}, stays);
    auto start = loop.Add(LoopPhase::Tick, "start", [&] { task.Start(); });
    loop.RunFrames(2);
    scenes.Destroy(*source);
    loop.RunFrames(2);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(stays, 0);
}

}  // namespace
}  // namespace Platform::Physics
