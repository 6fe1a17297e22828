// Bang markers follow their tagged entities and go back to the pool.
#include <gtest/gtest.h>

#include "combat/BangFeature.hpp"
#include "combat/CombatFixture.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace CombatTest {
namespace {

// Hands out new objects, after `Delay` frames when that is above 0, and keeps what comes back.
class FakePool final : public IPrefabPool {
public:
    InstanceRequest Spawn(std::string_view name, Platform::Vector3 position, Platform::Quaternion,
                          bool isActive) override {
        // Noted when the request is made, not when the object arrives, so a delayed marker is
        // listed at once.
        Spawned.emplace_back(name);
        Platform::GameObject& made = Platform::GameObject::Create(std::string(name));
        made.GetTransform().SetPosition(position);
        made.SetActive(isActive);
        const Instance instance = Instance::From(&made);
        // Without a delay the request is already complete, so such tests need no frames.
        if (Delay == 0) return InstanceRequest(instance);
        return InstanceRequest(Later(instance, Delay));
    }
    void Despawn(std::string_view name, Platform::GameObject& instance) override {
        // Only records the return. The object is neither destroyed nor moved, so a test can still
        // read its last position.
        Returned.emplace_back(std::string(name), &instance);
    }
    // Both parameters are taken by value: the coroutine keeps its own copies, which outlive the
    // Spawn call that started it.
    static Platform::Task<Instance> Later(Instance instance, int frames) {
        auto wait = Platform::Frames(frames);
        co_await wait;
        co_return instance;
    }
    int Delay = 0;
    std::vector<std::string> Spawned;
    std::vector<std::pair<std::string, Platform::GameObject*>> Returned;
};

class BangTest : public CombatFixture {
protected:
    // Members are built before this body, and the pool before the feature that takes it. Each test
    // thus starts with the feature already subscribed.
    BangTest() { feature->Subscribe(game); }

    Platform::PlayerLoop loop;
    Platform::SceneManager scenes;
    std::shared_ptr<FakePool> pool = std::make_shared<FakePool>();
    std::unique_ptr<BangFeature> feature = std::make_unique<BangFeature>(pool);
};

TEST_F(BangTest, MarkerFollowsTheEntityUntilTheTagIsRemoved) {
    const Ecs::Entity wolf = AddWolf(10.0);
    game.Add(wolf, Bang{});
    ASSERT_EQ(pool->Spawned, std::vector<std::string>{"Bang"});
    EXPECT_EQ(feature->Count(), 1u);

    game.Get<Position>(wolf).Vector = {5, 0, 7};
    // The wolf starts at (1, 2, 3). Execute carries the new position to the marker, which the last
    // check reads from the returned object.
    feature->Execute(game);
    ASSERT_TRUE(pool->Returned.empty());

    // Removing the tag returns the marker straight away, without another Execute.
    game.Remove<Bang>(wolf);
    EXPECT_EQ(feature->Count(), 0u);
    ASSERT_EQ(pool->Returned.size(), 1u);
    EXPECT_EQ(pool->Returned[0].first, "Bang");
    EXPECT_EQ(pool->Returned[0].second->GetTransform().GetPosition(), (Platform::Vector3{5, 0, 7}));
}

// A loaded game tags the elder before the features subscribe: the marker comes at the subscription.
TEST_F(BangTest, AnEntityTaggedBeforeTheSubscriptionGetsItsMarkerThen) {
    const Ecs::Entity wolf = AddWolf(10.0);
    const Ecs::Entity calm = AddWolf(10.0);
    game.Add(wolf, Bang{});
    // A second feature on the same pool. The fixture's own feature has already reacted to the tag,
    // so the checks look only at this one.
    BangFeature later(pool);
    EXPECT_FALSE(later.Shows(game.Reference(wolf)));
    later.Subscribe(game);
    EXPECT_TRUE(later.Shows(game.Reference(wolf)));
    EXPECT_FALSE(later.Shows(game.Reference(calm)));
    EXPECT_EQ(later.Count(), 1u);
}

TEST_F(BangTest, TagRemovedBeforeTheMarkerArrivesLeavesNoMarker) {
    pool->Delay = 2;
    const Ecs::Entity wolf = AddWolf(10.0);
    game.Add(wolf, Bang{});
    loop.RunFrame();
    // One of the two frames of delay has passed, so the marker is still on its way. The three
    // frames below are enough for it to arrive and be turned away.
    game.Remove<Bang>(wolf);
    loop.RunFrames(3);
    EXPECT_EQ(feature->Count(), 0u);
    EXPECT_EQ(pool->Returned.size(), 1u) << "the late marker went straight back";
}

TEST_F(BangTest, ReaddedTagKeepsOneMarkerAndAGoneEntityReturnsItsMarker) {
    pool->Delay = 2;
    const Ecs::Entity wolf = AddWolf(10.0);
    game.Add(wolf, Bang{});
    game.Remove<Bang>(wolf);
    game.Add(wolf, Bang{});
    // Both requests, one for each time the tag was added, complete here: one marker is kept and
    // the other goes back.
    loop.RunFrames(3);
    EXPECT_EQ(feature->Count(), 1u);
    EXPECT_EQ(pool->Returned.size(), 1u);

    game.Destroy(wolf);
    // Execute finds that the tagged entity is gone and returns the marker, bringing the total from
    // 1 to 2.
    feature->Execute(game);
    EXPECT_EQ(feature->Count(), 0u);
    EXPECT_EQ(pool->Returned.size(), 2u);
}

}  // namespace
}  // namespace CombatTest
