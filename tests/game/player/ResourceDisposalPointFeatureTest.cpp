// Delivery at a disposal point: the pass rhythm, the radius, what moves and is counted, the heal
// steps and their guard, the chest, and a storage too full for all of it.
#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "app/game/UiButtons.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "game/player/ResourceDisposalPointFeature.hpp"

namespace {

using namespace GatherTest;
using Tolvar::Identifier::StatisticsId;

// Sets up one disposal point at the origin with radius 3 and a chest behind it, and counts the
// saves the feature asks for. Tests drive the feature by calling Execute directly, so its pauses
// are counted in calls and not in seconds.
class DisposalTest : public GatherFixture {
protected:
    DisposalTest() {
        Platform::GameObject& object = scenes.CreateGameObject("Chest.Village");
        chest = &object.AddComponent<ChestBehaviour>();
        // The chest slot holds a weak reference; the scene's object owns the component.
        point = game.Create(
            ResourceDisposalPoint{3.0f, {}}, Position(Platform::Vector3{0, 0, 0}),
            GameResources::Components().Add(ComponentSlot{Platform::Weak<Platform::Component>::From(chest)}));
    }
    // Runs passes until the first one that looks at the points (the 51st call).
    void FirstPass() {
        // The first FirstPause calls only wait, and the one after them does the work, hence the
        // extra call.
        for (int i = 0; i < ResourceDisposalPointFeature::FirstPause + 1; ++i) feature.Execute(game);
    }
    void Carry(const ItemId& id, int quantity) { ASSERT_TRUE(stacks->Put(Bag().View(), id, quantity)); }
    // Deliveries are counted under the item's own id extended by "Delivered", so wood and stone
    // have separate totals.
    double Delivered(const ItemId& id) {
        return statistics->Get(StatisticsId::Create(Convert<StatisticsId>(id), "Delivered")).Total;
    }

    // Built anew for each test, so delivered totals do not carry over from one test to the next.
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    int saves = 0;
    // A forced save fails the test that caused it, so all deliveries here must ask for the
    // ordinary kind.
    ResourceDisposalPointFeature feature{stacks, statistics,
                                         [this](bool force) {
                                             EXPECT_FALSE(force);
                                             ++saves;
                                         },
                                         clock};
    ChestBehaviour* chest = nullptr;
    Ecs::Entity point;
};

// Calls 1 to 50 leave the 3 wood in the bag and call 51 moves them. Five more calls leave the next
// 2 wood alone, and the sixth brings the base to 5. Both passes delivered something, so two saves
// are asked.
TEST_F(DisposalTest, TheFirstPassIsThe51stCallThenEverySixth) {
    Carry(wood, 3);
    for (int i = 0; i < ResourceDisposalPointFeature::FirstPause; ++i) feature.Execute(game);
    EXPECT_EQ(InBag(wood), 3);
    feature.Execute(game);
    EXPECT_EQ(InBase(wood), 3);
    Carry(wood, 2);
    for (int i = 0; i < ResourceDisposalPointFeature::PauseDuration; ++i) feature.Execute(game);
    EXPECT_EQ(InBag(wood), 2);
    feature.Execute(game);
    EXPECT_EQ(InBase(wood), 5);
    EXPECT_DOUBLE_EQ(Delivered(wood), 5.0);
    EXPECT_EQ(saves, 2);
}

TEST_F(DisposalTest, EveryFilledCellMovesAndIsCountedAndOneSaveIsAsked) {
    Carry(wood, 4);
    Carry(stone, 25);  // three cells of at most 10
    // Raised beforehand, so that the check below shows the pass clearing it and not just its
    // starting value.
    Tolvar::UiButtons::TooMuchToHandle(true);
    FirstPass();
    EXPECT_EQ(InBag(wood) + InBag(stone), 0);
    EXPECT_EQ(InBase(wood), 4);
    EXPECT_EQ(InBase(stone), 25);
    EXPECT_DOUBLE_EQ(Delivered(stone), 25.0);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(Tolvar::UiButtons::TooMuchToHandleDispose()) << "the full-bag hint is dismissed at the base";
    EXPECT_EQ(feature.OpenChest(), chest);
}

// The distance test includes the edge: 3 equals the radius and opens the chest, 3.01 does not. The
// chest opens even when there is nothing to deliver.
TEST_F(DisposalTest, ARadiusAwayCountsAsInsideAndLeavingClosesTheChest) {
    game.Get<Position>(player).Vector = {3, 0, 0};
    FirstPass();
    EXPECT_EQ(feature.OpenChest(), chest);
    EXPECT_EQ(saves, 0) << "an empty bag asks no save";
    game.Get<Position>(player).Vector = {3.01f, 0, 0};
    // Six calls are the five of the pause and the pass that notices the player has left.
    for (int i = 0; i < 6; ++i) feature.Execute(game);
    EXPECT_EQ(feature.OpenChest(), nullptr);
}

TEST_F(DisposalTest, AFullStorageLeavesTheRestInTheBag) {
    // A broken cell takes nothing, so breaking all and mending one leaves room for a single stack.
    for (auto& cell : GameResources::BaseContainer()->Cells) cell->SetBroken(true);
    GameResources::BaseContainer()->Cells[0]->SetBroken(false);
    Carry(stone, 15);  // the storage's one open cell takes 10
    FirstPass();
    EXPECT_EQ(InBase(stone), 10);
    EXPECT_EQ(InBag(stone), 5);
    // The statistic follows what the storage accepted, 10, and not the 15 that were carried.
    EXPECT_DOUBLE_EQ(Delivered(stone), 10.0);
}

// A step is the maximum divided by 20 and rounded, with halves going to the even number. For 30
// that is 1.5, which becomes 2, so 10 rises to 12; for 50 it is 2.5, which also becomes 2, where
// rounding up would have given 13. Full health stays at 100.
TEST_F(DisposalTest, HealingStepsAreATwentiethRoundedToEvenAtMostOnceIn200Milliseconds) {
    struct Case {
        double Amount, Maximum, Expected;
    };
    for (const Case& c : {Case{95, 100, 100}, Case{10, 30, 12}, Case{10, 50, 12}, Case{100, 100, 100}}) {
        game.Get<Health>(player) = Health{c.Amount, c.Maximum};
        // A second passes before each case, so the 200 millisecond guard left by the previous one
        // cannot block the step.
        clock->Now += 1.0f;
        feature.HealPlayer(game, player);
        EXPECT_DOUBLE_EQ(game.Get<Health>(player).Amount, c.Expected) << c.Amount << "/" << c.Maximum;
    }
    game.Get<Health>(player) = Health{10, 100};
    clock->Now += 1.0f;
    feature.HealPlayer(game, player);
    clock->Now += 0.19f;
    feature.HealPlayer(game, player);
    EXPECT_DOUBLE_EQ(game.Get<Health>(player).Amount, 15.0);
    // Now 0.21 s after the step that healed. The refused call at 0.19 s must not restart the wait,
    // or this one would be refused too.
    clock->Now += 0.02f;
    feature.HealPlayer(game, player);
    EXPECT_DOUBLE_EQ(game.Get<Health>(player).Amount, 20.0);
}

// Adding a second chest replaces the remembered one. Removing the first, or null, then changes
// nothing; removing the second leaves none remembered.
TEST_F(DisposalTest, OnlyTheRememberedChestIsClosed) {
    Platform::GameObject& other = scenes.CreateGameObject("Chest.Quarry");
    auto* second = &other.AddComponent<ChestBehaviour>();
    feature.AddChest(chest);
    feature.AddChest(second);
    EXPECT_EQ(feature.OpenChest(), second);
    feature.RemoveChest(chest);
    EXPECT_EQ(feature.OpenChest(), second);
    feature.RemoveChest(nullptr);
    feature.RemoveChest(second);
    EXPECT_EQ(feature.OpenChest(), nullptr);
}

}  // namespace

namespace {

using namespace GatherTest;

TEST_F(DisposalTest, TheChestTurnsItsLidOpenAndShutFromWhereItIs) {
    Platform::GameObject& lid = scenes.CreateGameObject("Lid");
    chest->_lid = Platform::Weak<Platform::Transform>::From(&lid.GetTransform());
    // The closed rotation keeps its default target, which the last check expects to be no rotation
    // at all.
    chest->_open.To = {-100, 0, 0};
    chest->_open.Duration = 0.3f;
    chest->_closed.Duration = 0.3f;
    chest->OnChanged(SignalData{true, 0.0f});
    // At 60 frames a second this is 0.5 s, enough for the 0.3 s turn to finish.
    loop.RunFrames(30);
    const Platform::Quaternion open = lid.GetTransform().GetLocalRotation();
    EXPECT_NEAR(Platform::Quaternion::Angle(open, Platform::Quaternion::Euler(-100, 0, 0)), 0.0f, 0.5f);
    chest->OnChanged(SignalData{false, 0.0f});
    loop.RunFrames(30);
    EXPECT_NEAR(Platform::Quaternion::Angle(lid.GetTransform().GetLocalRotation(), Platform::Quaternion::Identity()),
                0.0f, 0.5f);
}

}  // namespace
