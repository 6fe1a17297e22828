// Trigger areas: indices from 1000, marks at most once per frame once the entity is known, and
// nothing after despawn.

#include "SceneFixture.hpp"
#include "game/world/TriggerSub.hpp"
#include "platform/physics/PhysicsWorld.hpp"

namespace WorldTest {
namespace {

using namespace Ecs::Game;
using Ecs::Entity;
namespace Physics = Platform::Physics;

// The player's capsule starts at x 50, away from the areas the tests make at x 0 and 20, so
// nothing is touched until Stand moves it. `step` is declared after `physics`, which its callback
// uses, and is therefore destroyed before it.
class TriggersTest : public SceneFixture {
protected:
    TriggersTest() {
        step = loop.Add(Platform::LoopPhase::Physics, "physics", [this] { physics.Step(); });
        Platform::GameObject& player = scenes.CreateGameObject("Player");
        player.GetTransform().SetPosition({50, 0, 0});
        capsule = &player.AddComponent<Physics::CapsuleCollider>();
    }

    // A trigger area behaviour named `id` at `position`.
    std::shared_ptr<TriggerSub> MakeTrigger(const std::string& id, Platform::Vector3 position) {
        // `behaviours` keeps the order of the calls, so behaviours[0] belongs to the first trigger
        // made. The part holds its collider only weakly; the game object owns it.
        ArchBehaviour& behaviour = MakeBehaviour(id, position);
        auto& box = behaviour.GetGameObject().AddComponent<Physics::BoxCollider>();
        box.isTrigger = true;
        box.size = {4, 4, 4};
        auto sub = AddSub<TriggerSub>(behaviour);
        sub->_collider = Platform::Weak<Physics::Collider>::From(&box);
        sub->_id = id;
        behaviours.push_back(&behaviour);
        return sub;
    }
    // Spawns inside a frame, as scene loading does.
    Entity SpawnInFrame(AArchBehaviour& behaviour) {
        Entity entity;
        // The callback writes to the local `entity` during RunFrame. It is removed straight
        // afterwards, or the next frame would spawn the behaviour again.
        auto id = loop.Add(Platform::LoopPhase::Tick, "spawn", [&] { entity = SpawnNew(behaviour); });
        loop.RunFrame();
        id.Reset();
        return entity;
    }
    void Stand(Platform::Vector3 p) { capsule->GetTransform().SetPosition(p); }

    Physics::PhysicsWorld physics;
    Platform::Subscription step;
    Physics::CapsuleCollider* capsule;
    std::vector<ArchBehaviour*> behaviours;
};

// Expected values are counted from `first`, since other tests in the same process may already have
// used indices. Reading NextIndex does not use one up: the first spawn gets `first` itself and the
// second first + 1. Spawning the first behaviour again gives first + 2, not its old index.
TEST_F(TriggersTest, IndicesCountUpFromOneThousandAcrossObjects) {
    const int first = TriggerSub::NextIndex();
    auto a = MakeTrigger("Gate", {0, 0, 0});
    auto b = MakeTrigger("Cave", {20, 0, 0});
    const Entity ea = SpawnInFrame(*behaviours[0]);
    const Entity eb = SpawnInFrame(*behaviours[1]);
    EXPECT_GE(first, 1000);
    EXPECT_EQ(game.Get<TriggerIndex>(ea).Value, first);
    EXPECT_EQ(game.Get<TriggerIndex>(eb).Value, first + 1);
    EXPECT_EQ(&TriggerSub::Get(first), a.get());
    behaviours[0]->Despawn(game, ea);
    EXPECT_EQ(TriggerSub::Alive().count(first), 0u) << "a despawned part leaves the registry";
    const Entity again = SpawnInFrame(*behaviours[0]);
    EXPECT_EQ(game.Get<TriggerIndex>(again).Value, first + 2) << "indices are never reused";
}

// Standing inside is not enough for a mark. The part learns its entity only when
// InitializeTriggersSystem executes, so the first three frames leave nothing behind.
TEST_F(TriggersTest, StayingInsideMarksOncePerFrameOnlyAfterTheEntityIsKnown) {
    MakeTrigger("Gate", {0, 0, 0});
    InitializeTriggersSystem init;
    init.Subscribe(game);
    const Entity entity = SpawnInFrame(*behaviours[0]);
    Stand({0, 0, 0});
    loop.RunFrames(3);
    EXPECT_FALSE(game.Has<TriggerId>(entity)) << "no reference yet: nothing is marked";

    init.Execute(game);
    std::vector<int> frames;
    // Removing the mark lets the next one be seen as new. Without that, the watcher would read one
    // lingering mark again and again.
    auto watch = loop.Add(Platform::LoopPhase::LateTick, "watch", [&] {
        if (TriggerId* id = game.TryGet<TriggerId>(entity)) {
            EXPECT_EQ(id->Value, "Gate");
            frames.push_back(id->Frame);
            game.Remove<TriggerId>(entity);  // a condition consumes it
        }
    });
    loop.RunFrames(8);
    watch.Reset();
    ASSERT_GE(frames.size(), 3u);
    // Frame numbers run 0, 1, 2 without a gap or a repeat, which shows one mark per frame and a
    // count that starts with the loop.
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], static_cast<int>(i));
    EXPECT_LE(frames.size(), 8u);
}

TEST_F(TriggersTest, DespawnEndsTheLoop) {
    MakeTrigger("Gate", {0, 0, 0});
    InitializeTriggersSystem init;
    init.Subscribe(game);
    const Entity entity = SpawnInFrame(*behaviours[0]);
    init.Execute(game);
    Stand({0, 0, 0});
    loop.RunFrames(3);
    EXPECT_TRUE(game.Has<TriggerId>(entity));
    behaviours[0]->Despawn(game, entity);
    // The mark set before the despawn is taken away by hand, so one found after the next five
    // frames could only come from a loop still running.
    game.Remove<TriggerId>(entity);
    loop.RunFrames(5);
    EXPECT_FALSE(game.Has<TriggerId>(entity));
    // Despawn also takes the stay source off the game object, though the object itself lives on.
    EXPECT_EQ(behaviours[0]->GetGameObject().GetComponent<Physics::TriggerStaySource>(), nullptr);
}

// The scene going away with a live trigger (no despawn): its part leaves the registry and its loop
// ends without touching the destroyed objects.
TEST_F(TriggersTest, ATriggerTornDownWithItsSceneEndsItsLoop) {
    MakeTrigger("Gate", {0, 0, 0});
    InitializeTriggersSystem init;
    init.Subscribe(game);
    const Entity entity = SpawnInFrame(*behaviours[0]);
    // The index is read while the entity's part is alive, as it is the key for looking into the
    // registry after the scene object is gone.
    const int index = game.Get<TriggerIndex>(entity).Value;
    init.Execute(game);
    Stand({0, 0, 0});
    loop.RunFrames(3);
    ASSERT_TRUE(game.Has<TriggerId>(entity));
    // The list holds plain pointers to components of the destroyed object, so it is cleared at
    // once and not used again.
    scenes.Destroy(behaviours[0]->GetGameObject());
    behaviours.clear();
    game.Remove<TriggerId>(entity);
    loop.RunFrames(5);
    EXPECT_FALSE(game.Has<TriggerId>(entity));
    EXPECT_EQ(TriggerSub::Alive().count(index), 0u);
}

}  // namespace
}  // namespace WorldTest
