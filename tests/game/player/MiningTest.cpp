// Spent stages and killed agents drop one pickup of items and one of experience; the stage health,
// the bag's weight, the launch and the floor of a drop.
#include <gtest/gtest.h>

#include "GatherTestSupport.hpp"
#include "game/player/Mining.hpp"
#include "game/player/ResourceStages.hpp"
#include "platform/core/Log.hpp"

namespace {

using namespace GatherTest;

// Keeps mining reports as text of the form location/target/index and ignores the other events, so
// a test can compare a whole report at once.
class Locations final : public Ecs::Game::Analytics::ILocationAnalytics {
public:
    void MineResources(std::string_view location, const std::string& target, std::uint16_t index) override {
        Calls.push_back(std::string(location) + "/" + target + "/" + std::to_string(index));
    }
    void Died(std::string_view, const std::string&) override {}
    void Visit(std::string_view) override {}
    void InventoryFull(std::string_view) override {}
    std::vector<std::string> Calls;
};

class MiningTest : public GatherFixture {
protected:
    // Finds pickups by their Bag component. The order is the world's own, so tests that read entry
    // 0 make sure there is just one.
    std::vector<Ecs::Entity> Pickups() {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Game::Bag>();
        std::vector<Ecs::Entity> found;
        game.GetEntities(query, found);
        return found;
    }
    // Marks the entity as struck down without touching its health; the next Execute of the feature
    // is what reacts to it.
    void Strike(Ecs::Entity entity) { game.Get<Alive>(entity).IsYes = false; }

    std::shared_ptr<MiningHelper> helper = std::make_shared<MiningHelper>(constants, game, clock, database);
    std::shared_ptr<Locations> analytics = std::make_shared<Locations>();
    // Shares its helper with the tests, so a drop made by the feature and one made by a direct
    // call go through the same code and the same clock.
    MineResourceFeature feature{database, {}, clock, helper, nullptr, analytics};
};

// A tree that authors its own stage animations plays the one of each stage as it is spent.
TEST_F(MiningTest, ATreesOwnStageAnimationsPlayAlongItsSpentStages) {
    const Ecs::Entity oak = AddOak({4, 0, 0});
    auto& slot = GameResources::BlockAnimations().Get(game.Get<BlockAnimationHandle>(oak));
    // The tree part is put on the same scene object as the block animations, which is reached here
    // through the entity's handle.
    auto& tree = slot.Value.Get()->GetGameObject().AddComponent<TreeBehaviour>();
    tree._stage._animations.resize(3);
    for (int stage = 1; stage <= 3; ++stage) {
        // Has to be repeated in each round, because the feature sets the oak alive again after a
        // stage that isn't the last.
        Strike(oak);
        feature.Execute(game);
        EXPECT_EQ(tree.Next(), stage);
    }
    EXPECT_TRUE(game.Has<Dead>(oak));
}

TEST_F(MiningTest, EachSpentStageDropsAndRefillsWithThatStagesHealthAndTheLastOneDies) {
    const Ecs::Entity oak = AddOak({4, 0, 0});
    struct Step {
        double Health;  // after the stage is spent
        int Stage;
    };
    // The refill is the spent stage's health (10, 20), not the next one's.
    for (const Step& step : {Step{10, 1}, Step{20, 2}}) {
        Strike(oak);
        feature.Execute(game);
        EXPECT_TRUE(game.Get<Alive>(oak).IsYes);
        EXPECT_DOUBLE_EQ(game.Get<Health>(oak).Amount, step.Health);
        EXPECT_DOUBLE_EQ(game.Get<Health>(oak).Maximum, step.Health);
        EXPECT_EQ(game.Get<StaticResource>(oak).CurrentBlock, step.Stage);
        EXPECT_FALSE(game.Has<Dead>(oak));
    }
    feature.Execute(game);  // alive: nothing more drops
    // Each spent stage leaves one pickup of wood and one of experience, so two stages make 4; the
    // third brings it to 6.
    EXPECT_EQ(Pickups().size(), 4u);
    Strike(oak);
    // Moved away from the initial 1000 so that the timestamp on Dead can only come from the moment
    // of the last stage.
    clock->Stamp = 2000.0;
    feature.Execute(game);
    ASSERT_TRUE(game.Has<Dead>(oak));
    EXPECT_DOUBLE_EQ(game.Get<Dead>(oak).Timestamp, 2000.0);
    EXPECT_FLOAT_EQ(game.Get<Dead>(oak).Duration, 3.0f);
    EXPECT_EQ(game.Get<Dead>(oak).FrameDuration, 60);
    // The index stays on the last stage and does not step past the end of the three.
    EXPECT_EQ(game.Get<StaticResource>(oak).CurrentBlock, 2);
    EXPECT_EQ(Pickups().size(), 6u);
    // One report for the whole tree, not one per stage; 180 is the scene id given in AddOak.
    EXPECT_EQ(analytics->Calls, std::vector<std::string>{"Start/Resource.Oak/180"});
    feature.Execute(game);  // dead: left alone
    EXPECT_EQ(Pickups().size(), 6u);
}

TEST_F(MiningTest, APickupHoldsEveryRolledItemAndWeighsUnitWeightTimesQuantity) {
    // Equal bounds make the quantities exact, and the chance of 0 on the third entry means it
    // can't roll, so the bag must hold two items, not three.
    const std::vector<BlockResource> drops = {{wood, 1.0f, 2, 2}, {stone, 1.0f, 3, 3}, {wood, 0.0f, 5, 5}};
    helper->CreateItems(drops, {1, 2, 3});
    const auto pickups = Pickups();
    ASSERT_EQ(pickups.size(), 1u);
    const Ecs::Entity pickup = pickups[0];
    const Ecs::Game::Bag& bag = game.Get<Ecs::Game::Bag>(pickup);
    ASSERT_EQ(bag.ArrayLength, 2);
    EXPECT_EQ(bag.Items()[0], BagItem(wood, 2));
    EXPECT_EQ(bag.Items()[1], BagItem(stone, 3));
    // 2 * 1.0 + 3 * 1.5 = 6.5.
    EXPECT_FLOAT_EQ(bag.Weight, 2 * 1.0f + 3 * 1.5f);
    EXPECT_EQ(game.Get<Icon3D>(pickup).Id, wood);
    EXPECT_EQ(game.Get<Position>(pickup).Vector, (Platform::Vector3{1, 2, 3}));
    // This weight belongs to the flight of the pickup and is separate from the 6.5 of its
    // contents.
    EXPECT_FLOAT_EQ(game.Get<PickUpPhysics>(pickup).Weight, 0.1f);
    EXPECT_FALSE(game.Get<PickUpPhysics>(pickup).OnFloor);
    EXPECT_DOUBLE_EQ(game.Get<PickUpSpawnTime>(pickup).Value, 1000.0);
    // Nothing rolled, nothing made.
    helper->CreateItems(std::vector<BlockResource>{{wood, 0.0f, 1, 1}}, {0, 0, 0});
    // These drops would roll, but the 0 passed with them must suppress the pickup altogether.
    helper->CreateItems(drops, 0, {0, 0, 0});
    EXPECT_EQ(Pickups().size(), 1u);
}

TEST_F(MiningTest, ExperienceDropsFromATenthAndWeighsNothing) {
    // The limit is inclusive: 0.09 makes nothing and 0.1 makes a pickup holding that fraction, not
    // a rounded quantity.
    helper->CreateExperience(0.09, {0, 0, 0});
    EXPECT_TRUE(Pickups().empty());
    helper->CreateExperience(0.1, {0, 0, 0});
    ASSERT_EQ(Pickups().size(), 1u);
    const Ecs::Game::Bag& bag = game.Get<Ecs::Game::Bag>(Pickups()[0]);
    EXPECT_EQ(bag.Items()[0], BagItem(experience, 0.1));
    EXPECT_FLOAT_EQ(bag.Weight, 0.0f);
}

TEST_F(MiningTest, WithoutANavigationMeshADropFallsToThePlayersHeightAndLaunchesUpward) {
    game.Get<Position>(player).Vector.y = 4.0f;
    // Launch directions are random, so twenty drops are made to test the lower bound on more than
    // one direction.
    for (int i = 0; i < 20; ++i) helper->CreateExperience(1.0, {0, 6, 0});
    for (const Ecs::Entity pickup : Pickups()) {
        EXPECT_FLOAT_EQ(game.Get<PickUpPhysics>(pickup).MinimumHeight, 4.0f);
        EXPECT_GE(game.Get<Velocity>(pickup).Vector.y, 4.0f) << "only up: the vertical part is offset by 4";
    }
    PickUpBlockPhysicsSettings settings;
    settings.Velocity = {2.5f, 4.0f};
    // The sideways part is 0.6 * 2.5 = 1.5. The direction points down, yet the vertical part comes
    // out as +3.2, which is 0.8 * 4 turned upward; with OnlyUp it becomes 4.8 and x stays the
    // same.
    EXPECT_EQ(MiningHelper::GetVelocity({0.6f, -0.8f, 0.0f}, settings), (Platform::Vector3{1.5f, 3.2f, 0.0f}));
    settings.OnlyUp = true;
    EXPECT_EQ(MiningHelper::GetVelocity({0.6f, -0.8f, 0.0f}, settings), (Platform::Vector3{1.5f, 4.8f, 0.0f}));
}

TEST_F(MiningTest, AKilledAgentDropsItsRewardsAboveItOnceAndAnyMortalGetsDead) {
    // Three cases side by side: a boar with an entry in the database, a crate without an agent id
    // that gets Dead but drops nothing, and a living entity that must be left alone.
    const Ecs::Entity boar =
        game.Create(Position(Platform::Vector3{2, 0, 2}), Alive{false}, AgentId::Create("Agent", "Boar"));
    const Ecs::Entity crate = game.Create(Position(Platform::Vector3{5, 0, 5}), Alive{false});
    const Ecs::Entity living = game.Create(Position(Platform::Vector3{6, 0, 6}), Alive{true});
    feature.Execute(game);
    EXPECT_TRUE(game.Has<Dead>(boar));
    EXPECT_TRUE(game.Has<Dead>(crate));
    EXPECT_FALSE(game.Has<Dead>(living));
    const auto pickups = Pickups();
    ASSERT_EQ(pickups.size(), 2u);  // experience and the reward
    // The drops appear one unit above the boar, at y = 1 instead of 0.
    for (const Ecs::Entity pickup : pickups) EXPECT_EQ(game.Get<Position>(pickup).Vector, (Platform::Vector3{2, 1, 2}));
    // The boar still isn't alive, so it is the Dead component that keeps it from dropping its
    // rewards a second time.
    feature.Execute(game);
    EXPECT_EQ(Pickups().size(), 2u);
    EXPECT_TRUE(analytics->Calls.empty());
}

// The prefab name is the item's id parts joined by a dot, so Resource and Stone give
// Resource.Stone.
TEST_F(MiningTest, APickupWithoutTemplateIsNamedAfterItsFirstItem) {
    helper->CreateItems(std::vector<BlockResource>{{stone, 1.0f, 1, 1}}, {0, 0, 0});
    feature.Execute(game);
    EXPECT_EQ(game.Get<Prefab>(Pickups()[0]).Id, "Resource.Stone");
}

}  // namespace
