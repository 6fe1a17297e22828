// Pickups fly to the player within the carry limit and are stored at the next run: delay and reach,
// the weight budget (with pickups already in flight), storage by kind, the free flight and the arrival.
#include <stdexcept>

#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "app/game/UiButtons.hpp"
#include "game/player/Mining.hpp"
#include "game/player/PickUpMoveFeature.hpp"
#include "game/world/PrefabPools.hpp"
#include "support/CountingAllocator.hpp"

namespace {

using namespace GatherTest;

// Drives PickUpMoveFeature through a pickup's whole course: waiting, being chosen, flying and
// being stored. Execute chooses pickups and stores what has landed, while loop.RunFrame advances
// the flights, so the tests control the moment between landing and storing by the order of these
// calls. The first Execute only finds the bag, which is why tests that need a flight run it once
// beforehand. Drop makes the pickups, and the bag and the base storage are read back to see where
// a load went. The last two tests count allocations, for this feature and for mining.
class Pool final : public IPrefabPool {
public:
    // Throwing turns any attempt to make an instance into a test failure.
    InstanceRequest Spawn(std::string_view, Platform::Vector3, Platform::Quaternion, bool) override {
        throw std::logic_error("pick-up movement makes no instances");
    }
    void Despawn(std::string_view templateId, Platform::GameObject&) override { Despawned.emplace_back(templateId); }
    std::vector<std::string> Despawned;
};

class PickUpMoveTest : public GatherFixture {
protected:
    // The flag is static and would otherwise carry over from a test that ran earlier in the same
    // process.
    PickUpMoveTest() { Tolvar::UiButtons::TooMuchToHandle(false); }

    // A pickup of `quantity` of `id` at `at`, made `age` seconds ago, resting on its floor.
    Ecs::Entity Drop(ItemId id, double quantity, float weight, Platform::Vector3 at, double age = 1.0) {
        // The weight is passed separately from the quantity, so a test can set the load against
        // the carry limit without regard to the item.
        std::span<BagItem> items = BagItemArrayPool::Rent(1);
        items[0] = BagItem(id, quantity);
        // OnFloor starts true, so gravity leaves the pickup alone. The spawn time is set back by
        // `age`: the default of 1 second is old enough to be taken, 0.4 is not.
        return game.Create(Ecs::Game::Bag(items, 1, weight), Icon3D(id), Position(at), PickUpPhysics{0.1f, true, 0.0f},
                           Velocity(), PickUpSpawnTime(clock->Stamp - age));
    }
    // Runs the feature and the loop until no pickup flies (at most `frames` frames).
    void Fly(int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            feature.Execute(game);
            loop.RunFrame();
        }
        // A flight may end in the last loop frame, and its load is stored only by a later Execute,
        // hence one more run.
        feature.Execute(game);
    }
    // The IsAlive test comes first because an arrived pickup is destroyed, and that must not count
    // as waiting.
    bool Waiting(Ecs::Entity pickup) { return game.IsAlive(pickup) && !game.Has<PickUpTween>(pickup); }

    std::shared_ptr<Pool> pool = std::make_shared<Pool>();
    std::shared_ptr<Labels> labels = std::make_shared<Labels>();
    // The pool and the labels are handed over here, so both must be declared above the feature.
    PickUpMoveFeature feature{constants, database, clock, pool, stacks, sheet, nullptr, labels};
};

TEST_F(PickUpMoveTest, TheFirstRunOnlyFindsTheBagAndAYoungOrFarPickupWaits) {
    const Ecs::Entity young = Drop(wood, 1, 1, {0, 0, 0}, 0.4);
    const Ecs::Entity far = Drop(wood, 1, 1, {5.01f, 0, 0});
    // The reach includes its limit: 3 and 4 along the axes give a distance of 5, which is taken,
    // while 5.01 is not.
    const Ecs::Entity edge = Drop(wood, 1, 1, {3, 0, 4});  // exactly 5 away
    feature.Execute(game);
    EXPECT_TRUE(Waiting(edge)) << "the first run takes the bag and stops";
    feature.Execute(game);
    EXPECT_TRUE(Waiting(young));
    EXPECT_TRUE(Waiting(far));
    EXPECT_TRUE(game.Has<PickUpTween>(edge));
    EXPECT_FALSE(game.Has<Velocity>(edge));
    EXPECT_FALSE(game.Has<Icon3D>(edge));
    EXPECT_EQ(feature.Flying(), 1);
}

TEST_F(PickUpMoveTest, ABagOverTheCarryLimitIsRefusedAndALighterOneTakenInTheSameFrame) {
    feature.Execute(game);
    ASSERT_TRUE(stacks->Put(Bag().View(), stone, 18));  // 27 of 30 carried
    const Ecs::Entity light = Drop(wood, 2, 2, {1, 0, 0});
    // With 27 carried, 4 more would make 31 and are refused, while 2 make 29 and fit. As the heavy
    // one is met first, a refusal must not end the pass.
    const Ecs::Entity heavy = Drop(wood, 4, 4, {0, 0, 1});  // visited first: newest rows first
    feature.Execute(game);
    EXPECT_TRUE(Waiting(heavy));
    EXPECT_TRUE(Tolvar::UiButtons::TooMuchToHandle());
    EXPECT_TRUE(Tolvar::UiButtons::TooMuchToHandleDispose());
    EXPECT_TRUE(game.Has<PickUpTween>(light));
}

TEST_F(PickUpMoveTest, PickupsInFlightCountAgainstTheCarryLimit) {
    feature.Execute(game);
    const Ecs::Entity first = Drop(wood, 20, 20, {1, 0, 0});
    // No loop frame runs in this test, so the first load stays in the air and 20 + 20 would exceed
    // 30 while the bag itself is still empty.
    feature.Execute(game);
    ASSERT_TRUE(game.Has<PickUpTween>(first));
    const Ecs::Entity second = Drop(wood, 20, 20, {0, 0, 1});
    feature.Execute(game);
    EXPECT_TRUE(Waiting(second)) << "20 are on their way to a bag of 30";
    const Ecs::Entity coins = Drop(experience, 3, 0, {0, 0, 1});
    feature.Execute(game);
    EXPECT_TRUE(game.Has<PickUpTween>(coins)) << "a weightless bag is never refused";
}

// A bag that landed is stored only at the end of the next run, after that run chose what to take: the
// landed weight must count there, or a second bag of 20 slips past a limit of 30.
TEST_F(PickUpMoveTest, ABagThatLandedCountsAgainstTheCarryLimitUntilItIsStored) {
    feature.Execute(game);
    Drop(wood, 20, 20, {1, 0, 0});
    feature.Execute(game);
    ASSERT_EQ(feature.Flying(), 1);
    // Execute is left out on purpose, as it would store the load at once. The cap of 600 frames
    // keeps a flight that never ends from hanging the test.
    for (int i = 0; i < 600 && feature.Flying() > 0; ++i) loop.RunFrame();  // the flight ends between runs
    ASSERT_EQ(feature.Flying(), 0);
    ASSERT_EQ(InBag(wood), 0) << "landed, not stored yet";
    const Ecs::Entity second = Drop(wood, 20, 20, {0, 0, 1});
    // This single run both refuses the second bag, as 20 + 20 is over 30, and stores the first.
    // From here on the weight counts as bag content.
    feature.Execute(game);
    EXPECT_TRUE(Waiting(second)) << "20 landed in a bag of 30";
    EXPECT_EQ(InBag(wood), 20);
    Fly(120);
    EXPECT_TRUE(Waiting(second)) << "and stay in it";
    EXPECT_EQ(InBag(wood), 20);
}

TEST_F(PickUpMoveTest, AnArrivalIsAnnouncedDestroyedAndStoredAtTheNextRunByKind) {
    feature.Execute(game);
    const Ecs::Entity logs = Drop(wood, 7.9, 7, {1, 0, 0});
    const Ecs::Entity coins = Drop(experience, 3, 0, {0, 0, 1});
    // Only the logs get a Prefab, so arrivals with and without a template name are both covered.
    game.Add(logs, Prefab("Resource.Wood"));
    Fly();
    EXPECT_FALSE(game.IsAlive(logs));
    EXPECT_FALSE(game.IsAlive(coins));
    EXPECT_EQ(InBag(wood), 7) << "7.9 stores 7";
    EXPECT_EQ(InBase(experience), 3) << "what cannot be dropped goes to the storage";
    EXPECT_EQ(InBag(experience), 0);
    EXPECT_EQ(labels->Drawn.size(), 2u);
    EXPECT_EQ(feature.Flying(), 0);
}

TEST_F(PickUpMoveTest, WhatTheBagCannotHoldGoesToTheStorage) {
    feature.Execute(game);
    // Breaking every cell leaves the bag unable to hold anything while the weight budget is still
    // free, so the pickup flies and must not be lost on arrival.
    for (auto& cell : Bag().Cells) cell->SetBroken(true);
    Drop(wood, 3, 3, {1, 0, 0});
    Fly();
    EXPECT_EQ(InBag(wood), 0);
    EXPECT_EQ(InBase(wood), 3);
}

TEST_F(PickUpMoveTest, TheFlightEndsBehindThePlayersBackAtTheStartHeight) {
    feature.Execute(game);
    game.Get<Angle>(player).Value = 90.0f;  // facing +x: the back is at -x
    // A curve that is 1 throughout takes the vertical curve out of the sums below.
    constants->PickUpVerticalCurve = Platform::Tweening::AnimationCurve::Linear(0, 1, 1, 1);
    const Ecs::Entity pickup = Drop(wood, 1, 1, {2, 0.5f, 2});
    feature.Execute(game);
    BoxedEntity boxed;
    boxed.Reference = game.Reference(pickup);
    boxed.Source = {2, 0.5f, 2};
    // Called directly with a hand-filled BoxedEntity, so the position is checked at an exact
    // progress without depending on loop timing.
    feature.OnValueChanged(game, boxed, 1.0f);
    const Platform::Vector3 at = game.Get<Position>(pickup).Vector;
    EXPECT_NEAR(at.x, -0.33f, 1e-5);
    EXPECT_NEAR(at.z, 0.0f, 1e-5);
    // y = S.y + c * ((B.y - (S.y + c * (B.y - S.y))) + 0.5) * k with S.y 0.5, B.y 1, c = k = 1
    EXPECT_NEAR(at.y, 1.0f, 1e-5);
    // Halfway, the inner height is 0.5 + 0.5 * 0.5 = 0.75, so y is 0.5 + 0.5 * (0.25 + 0.5) =
    // 0.875.
    feature.OnValueChanged(game, boxed, 0.5f);
    EXPECT_NEAR(game.Get<Position>(pickup).Vector.y, 0.5f + 0.5f * ((1.0f - 0.75f) + 0.5f), 1e-5);
}

TEST_F(PickUpMoveTest, AFallingPickupLandsOnItsFloorAndItsBounceDecays) {
    PickUpPhysics physics{0.1f, false, 1.0f};
    Velocity velocity(Platform::Vector3{1, -2, 0});
    Position position(Platform::Vector3{0, 1.2f, 0});
    // The step leads from 1.2 to 1.0, below the resting height of 1.1, so y is set to 1.1. The
    // bounce takes half of the -2 with its sign turned, and x keeps 0.85 of its speed.
    feature.ApplyVelocityAndGravity(0.1f, physics, velocity, position);
    EXPECT_FLOAT_EQ(position.Vector.y, 1.1f) << "landed at the floor + 0.1";
    EXPECT_TRUE(physics.OnFloor);
    EXPECT_FLOAT_EQ(velocity.Vector.x, 0.85f);
    EXPECT_FLOAT_EQ(velocity.Vector.y, 1.0f) << "|-2 x 0.5|";
    feature.ApplyVelocityAndGravity(0.1f, physics, velocity, position);
    EXPECT_FLOAT_EQ(velocity.Vector.y, 0.5f) << "no gravity once landed";
    PickUpPhysics airborne{0.1f, false, 0.0f};
    Velocity up(Platform::Vector3{0, 1, 0});
    Position high(Platform::Vector3{0, 5, 0});
    // Position moves by the speed from before gravity: 5 + 1 * 0.5 = 5.5. Applying gravity first
    // would give 3.05.
    feature.ApplyVelocityAndGravity(0.5f, airborne, up, high);
    EXPECT_FLOAT_EQ(high.Vector.y, 5.5f);
    EXPECT_FLOAT_EQ(up.Vector.y, 1.0f - 9.8f * 0.5f);
    EXPECT_FALSE(airborne.OnFloor);
}

#if VV_COUNT_ALLOCATIONS
TEST_F(PickUpMoveTest, ASteadyFrameOfWaitingAndFallingPickupsAllocatesNothing) {
    feature.Execute(game);
    // At x 10 they are beyond the reach of 5, so no flight starts while allocations are counted.
    for (int i = 0; i < 50; ++i) Drop(wood, 1, 1, {10, 2, static_cast<float>(i)});
    // A warm-up run outside the count, so that only the steady state is measured.
    feature.Execute(game);
    const long before = TestSupport::Allocations.load();
    for (int i = 0; i < 10; ++i) feature.Execute(game);
    EXPECT_EQ(TestSupport::Allocations.load(), before);
}

TEST_F(PickUpMoveTest, ASteadyFrameOfMiningAllocatesNothing) {
    auto helper = std::make_shared<MiningHelper>(constants, game, clock, database);
    MineResourceFeature mining(database, {}, clock, helper, nullptr, nullptr);
    // Oaks, living entities and a pickup give the pass something to walk over, so a count of zero
    // does not come from an empty world.
    for (int i = 0; i < 20; ++i) AddOak({static_cast<float>(i), 0, 10});
    for (int i = 0; i < 20; ++i) game.Create(Position(), Alive{true});
    Drop(wood, 1, 1, {10, 0, 0});
    mining.Execute(game);  // names the pickup's template
    const long before = TestSupport::Allocations.load();
    for (int i = 0; i < 10; ++i) mining.Execute(game);
    EXPECT_EQ(TestSupport::Allocations.load(), before);
}
#endif

}  // namespace
