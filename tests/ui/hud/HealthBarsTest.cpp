// Health bars: given within the attack range and taken away beyond it, the guaranteed reward of agents
// and resources (summed over the remaining stages, at most five), shakes on critical hits and stage
// changes, the fade after a death.
#include <cmath>

#include <gmock/gmock.h>

#include "HudWorldFixture.hpp"
#include "game/world/BlockAnimations.hpp"
#include "ui/hud/HealthBars.hpp"

namespace HudWorldTest {
namespace {

using Ui::HudWindow::HealthBarBehaviour;
using Ui::HudWindow::HealthBarsModel;
using Ui::HudWindow::Price;
using Platform::Rect;

// Runs the model on a bar prefab made of a group, a behaviour and a label, with a player to
// measure the range from. Tests change the components of game entities, call CameraUpdate and then
// read the bar through Find or View.
class HealthBarsTest : public HudWorldFixture {
protected:
    HealthBarsTest() {
        Platform::GameObject& prefab = Object("Bar");
        auto& group = prefab.AddComponent<Platform::Ui::CanvasGroup>();
        auto& bar = prefab.AddComponent<HealthBarBehaviour>();
        bar._group = Platform::Weak<Platform::Ui::CanvasGroup>::From(&group);
        Platform::GameObject& label = Object("Label", &prefab.GetTransform());
        bar._label = Platform::Weak<Platform::Ui::Label>::From(&label.AddComponent<Platform::Ui::Label>());
        // The prefab serves as the pattern for the factory and must not be on show itself.
        prefab.SetActive(false);
        model.Build(Factory("Hud.HealthBars.Factory", prefab));
        AddPlayer();
        // A fixed frame of 0.1 s lets a test count a fade in calls of CameraUpdate.
        loop.Time().DeltaTime = 0.1f;
    }

    // Position and Health are enough to be given a bar. Tests add an AgentId or a StaticResource
    // on top to turn the target into an agent or a resource.
    Ecs::Entity Target(Vector3 at, double health = 10.0, double maximum = 10.0) {
        return game.Create(Position(at), Health{health, maximum});
    }
    // Goes through Find without a check, so the entity must hold a bar: call it after a
    // CameraUpdate that gave one, and not after the bar was taken away.
    HealthBarBehaviour& View(Ecs::Entity e) { return *model.Find(e)->Behaviour.Get(); }
    // The upper amount lies one above the minimum, so a bag that showed it instead of the
    // guaranteed minimum would not match the expected lists.
    static BlockResource Drop(const char* b, float chance, double minimum) {
        return {ItemId::Create("Resource", b), chance, minimum, minimum + 1};
    }
    // Stored under the one id Agent.Wolf, which tests then put on their entities. The model
    // already shares this database, so the entry can come after its construction.
    void AddAgent(std::vector<BlockResource> rewards) {
        Agent wolf;
        wolf.Id = AgentId::Create("Agent", "Wolf");
        wolf.Rewards = std::move(rewards);
        database->Agents.push_back(wolf);
    }
    // A resource of the given stages (block words), each block with its drops.
    Ecs::Entity AddResource(Vector3 at, const std::vector<std::pair<const char*, std::vector<BlockResource>>>& stages) {
        // Each stage becomes a database block with the drops and an entry in the animation list
        // with the block's id. The order of the list is the order in which the stages are spent.
        auto& animations = Object("Stages").AddComponent<BlockAnimationBehaviour>();
        for (const auto& [word, drops] : stages) {
            Block block;
            block.Id = BlockId::Create("Block", word);
            block.Resources = drops;
            database->Blocks.push_back(block);
            BlockAnimation stage;
            stage.Block = block.Id;
            animations.Animations.push_back(stage);
        }
        const Ecs::Entity e = Target(at);
        // Starts at stage 0, so the drops of all stages still count as remaining.
        game.Add(e, StaticResource{0});
        // The entity stores what Add returns, not the behaviour. The slot refers to the behaviour
        // weakly, so the "Stages" object has to stay alive as long as the rewards are read.
        game.Add(e, GameResources::BlockAnimations().Add(
                        BlockAnimationSlot{Platform::Weak<Platform::Behaviour>::From(&animations)}));
        return e;
    }
    // Turns prices into pairs of text and number, which can be compared with a written-out list
    // and are readable when a test fails.
    static std::vector<std::pair<std::string, double>> Items(std::span<const Price> prices) {
        std::vector<std::pair<std::string, double>> out;
        for (const Price& p : prices) out.emplace_back(p.Id.ToString(), p.Quantity);
        return out;
    }

    HealthBarsModel model{game, database, sheet};
};

using List = std::vector<std::pair<std::string, double>>;

TEST_F(HealthBarsTest, ABarIsGivenUpToTheAttackRangeAndTakenAwayBeyondItWithoutFade) {
    // The height is left out of the distance: sqrt(3 * 3 + 4 * 4) = 5, although y is 7. The limit
    // itself still counts as in range.
    const Ecs::Entity edge = Target({3, 7, 4});  // ground distance 5 = the range
    const Ecs::Entity far = Target({5.01f, 0, 0});
    model.CameraUpdate(converter);
    ASSERT_NE(model.Find(edge), nullptr);
    EXPECT_EQ(model.Find(far), nullptr);
    // The bar sits 3 above the entity, 7 + 3 = 10; x stays 3.
    EXPECT_EQ(model.Find(edge)->Transform.Get()->GetAnchoredPosition(), (Vector2{3, 10})) << "3 units above";
    game.Get<Position>(edge).Vector = {5.01f, 0, 0};
    model.CameraUpdate(converter);
    EXPECT_EQ(model.Count(), 0u);
    // Leaving the range takes the bar away at once; it does not join the fading bars as a dead
    // entity's does.
    EXPECT_EQ(model.Fading(), 0u);
}

TEST_F(HealthBarsTest, AnAgentShowsItsGuaranteedDropsOnly) {
    // Wood passes both limits. Stone fails on its chance of 0.98 while Iron passes with 0.99; Gold
    // fails on its amount of 0.5 while Iron passes with 0.9.
    AddAgent({Drop("Wood", 1.0f, 2), Drop("Stone", 0.98f, 3), Drop("Gold", 1.0f, 0.5), Drop("Iron", 0.99f, 0.9f)});
    const Ecs::Entity wolf = Target({1, 0, 0});
    game.Add(wolf, AgentId::Create("Agent", "Wolf"));
    model.CameraUpdate(converter);
    // The cast matters: 0.9f widened to double is not the double 0.9, and the lists are compared
    // exactly.
    EXPECT_EQ(Items(View(wolf).Bag()), (List{{"Resource.Wood", 2.0}, {"Resource.Iron", static_cast<double>(0.9f)}}));
}

// The list holds five items: further guaranteed drops are left out instead of written past it.
TEST_F(HealthBarsTest, AtMostFiveItemsAreShown) {
    AddAgent({Drop("Wood", 1, 1), Drop("Stone", 1, 1), Drop("Gold", 1, 1), Drop("Iron", 1, 1), Drop("Coal", 1, 1),
              Drop("Gem", 1, 1)});
    EXPECT_EQ(model.GetRewardFromAgent(AgentId::Create("Agent", "Wolf")).size(), 5u);
    const Ecs::Entity rock = AddResource(
        {1, 0, 0}, {{"Oak", {Drop("Wood", 1, 1), Drop("Stone", 1, 1), Drop("Gold", 1, 1)}},
                    {"Hut", {Drop("Iron", 1, 1), Drop("Coal", 1, 1), Drop("Gem", 1, 1), Drop("Wood", 1, 4)}}});
    // Wood comes in both stages and adds up to 1 + 4 = 5. Gem would be the sixth item and is left
    // out, yet the Wood listed after it still counts, because a full list goes on adding to items
    // it already holds.
    EXPECT_EQ(Items(model.GetRewardFromStaticResource(rock, 0)), (List{{"Resource.Wood", 5},
                                                                       {"Resource.Stone", 1},
                                                                       {"Resource.Gold", 1},
                                                                       {"Resource.Iron", 1},
                                                                       {"Resource.Coal", 1}}));
}

TEST_F(HealthBarsTest, AResourceShowsTheRemainingStagesAndShakesWhenAStageIsSpent) {
    const Ecs::Entity rock =
        AddResource({1, 0, 0}, {{"Oak", {Drop("Wood", 1, 1)}}, {"Hut", {Drop("Wood", 1, 2), Drop("Stone", 1, 3)}}});
    model.CameraUpdate(converter);
    // At stage 0 both blocks remain: Wood 1 + 2 = 3, Stone 3.
    EXPECT_EQ(Items(View(rock).Bag()), (List{{"Resource.Wood", 3}, {"Resource.Stone", 3}}));
    EXPECT_EQ(View(rock).CriticalCount(), 0) << "the first show does not shake";
    game.Get<StaticResource>(rock).CurrentBlock = 1;
    // The stage has moved on, but a loss of 0.05 is too small to refresh the bar, so it keeps the
    // sum of the old stage.
    game.Get<Health>(rock).Amount = 10.0 - 0.05;
    model.CameraUpdate(converter);
    EXPECT_EQ(Items(View(rock).Bag()), (List{{"Resource.Wood", 3}, {"Resource.Stone", 3}})) << "below a tenth";
    // A loss of 4 does refresh it. Just the second block is left, so Wood drops to 2, and the
    // changed stage shakes the bar once.
    game.Get<Health>(rock).Amount = 6.0;
    model.CameraUpdate(converter);
    EXPECT_EQ(Items(View(rock).Bag()), (List{{"Resource.Wood", 2}, {"Resource.Stone", 3}}));
    EXPECT_EQ(View(rock).CriticalCount(), 1);
}

TEST_F(HealthBarsTest, ACriticalHitShakesOnceEvenBelowATenth) {
    const Ecs::Entity target = Target({1, 0, 0});
    model.CameraUpdate(converter);
    // Marks the entity directly, as drawing a critical number would. Its health never changes in
    // this test, so the mark alone must cause the shake.
    HealthBarsModel::RecievedCriticalDamage().Add(target);
    model.CameraUpdate(converter);
    EXPECT_EQ(View(target).CriticalCount(), 1);
    // The update empties the set; a mark left in it would shake the bar again on the next frame.
    EXPECT_TRUE(HealthBarsModel::RecievedCriticalDamage().Empty());
    model.CameraUpdate(converter);
    EXPECT_EQ(View(target).CriticalCount(), 1);
}

TEST_F(HealthBarsTest, ADeadEntitysBarFadesWhereItWasAndIsNotGivenAgain) {
    const Ecs::Entity target = Target({1, 0, 0});
    model.CameraUpdate(converter);
    // Kept before the death, since the bar then leaves the model's count and can no longer be
    // looked up by its entity.
    HealthBarBehaviour& view = View(target);
    game.Add(target, Dead{});
    model.CameraUpdate(converter);
    EXPECT_EQ(model.Count(), 0u);
    EXPECT_EQ(model.Fading(), 1u);
    EXPECT_TRUE(view.IsHidding());
    EXPECT_TRUE(view.GetGameObject().IsActiveSelf());
    // Three frames make 0.3 s, just over the fade of 0.25 s; two would leave the bar still fading.
    for (int i = 0; i < 3; ++i) model.CameraUpdate(converter);
    EXPECT_EQ(model.Fading(), 0u) << "0.25 s in frames of 0.1 s";
    EXPECT_FALSE(view.GetGameObject().IsActiveSelf());
    // The dead entity still has its position and health and stands in range, so Dead is what keeps
    // it from getting a new bar.
    EXPECT_EQ(model.Count(), 0u);
}

TEST_F(HealthBarsTest, ADestroyedEntitysBarGoesAtOnce) {
    const Ecs::Entity target = Target({1, 0, 0});
    model.CameraUpdate(converter);
    // Unlike a dead entity, a destroyed one is gone from the world, and its bar is dropped without
    // a fade.
    game.Destroy(target);
    model.CameraUpdate(converter);
    EXPECT_EQ(model.Count(), 0u);
    EXPECT_EQ(model.Fading(), 0u);
}

// In a fight the boars' bars move out of the player's own (the largest), and out of each other's.
TEST_F(HealthBarsTest, ThreeBoarsOnThePlayerLeaveItsOwnBarClear) {
    const Ecs::Entity player = GameExtensions::GetPlayer(game);
    game.Add(player, Health{80.0, 100.0});
    AddAgent({Drop("Wood", 1.0f, 2)});
    std::vector<Ecs::Entity> boars;
    // All three stand within 0.5 of the player, so without moving apart their bars would lie on
    // each other and on the player's.
    for (const Vector3 at : {Vector3{0, 0, 0.5f}, Vector3{0.3f, 0.1f, 0}, Vector3{-0.4f, 0, -0.3f}}) {
        boars.push_back(Target(at));
        game.Add(boars.back(), AgentId::Create("Agent", "Wolf"));
    }
    for (int frame = 0; frame < 2; ++frame) model.CameraUpdate(converter);
    const std::optional<Rect> own = model.Covered(player);
    // Covered is empty for a bar that does not show, so it is checked before its value is used.
    ASSERT_TRUE(own.has_value());
    for (std::size_t i = 0; i < boars.size(); ++i) {
        const std::optional<Rect> bar = model.Covered(boars[i]);
        ASSERT_TRUE(bar.has_value()) << i;
        EXPECT_GT(own->width, bar->width);
        EXPECT_GT(own->height, View(boars[i]).Size().y) << "the player's number is the largest";
        EXPECT_FALSE(bar->Overlaps(*own)) << "boar " << i << " covers the player's bar";
        // Compares with the earlier boars, which takes each pair once: 1 on 0, 2 on 0, 2 on 1.
        // Their rectangles were already checked to exist in earlier rounds.
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(bar->Overlaps(*model.Covered(boars[j]))) << i << " on " << j;
    }
}

TEST_F(HealthBarsTest, AResourcesBarShowsOnlyWhileItTakesDamage) {
    const Ecs::Entity rock = AddResource({1, 0, 0}, {{"Oak", {Drop("Wood", 1, 1)}}});
    const Ecs::Entity boar = Target({-1, 0, 0});
    // Refreshes the view before reading, so that the alpha belongs to the time last set and not to
    // an earlier one.
    const auto alpha = [&](Ecs::Entity e) {
        View(e).Refresh();
        return model.Find(e)->Group.Get()->alpha;
    };
    SetNow(1.0);
    model.CameraUpdate(converter);
    SetNow(2.0);
    model.CameraUpdate(converter);
    EXPECT_FALSE(model.Covered(rock).has_value()) << "walked past, not hit";
    EXPECT_EQ(alpha(rock), 0.0f);
    EXPECT_EQ(alpha(boar), 1.0f) << "an agent's bar shows unhurt";
    // The loss is noticed by the update at time 2.0, and from there the time on show is counted.
    game.Get<Health>(rock).Amount = 6.0;
    model.CameraUpdate(converter);
    SetNow(2.5);
    EXPECT_TRUE(model.Covered(rock).has_value());
    EXPECT_EQ(alpha(rock), 1.0f);
    // Half a second past the end of that time. No further damage came, so the bar hides again,
    // though the rock is still in range and hurt.
    SetNow(2.0 + HealthBarBehaviour::ShownAfterHurt + 0.5);
    model.CameraUpdate(converter);
    EXPECT_FALSE(model.Covered(rock).has_value()) << "left alone again";
    EXPECT_EQ(alpha(rock), 0.0f);
}

// No maximum would divide by zero; the bar shows empty instead of NaN.
TEST_F(HealthBarsTest, AHealthWithoutMaximumShowsAnEmptyBar) {
    const Ecs::Entity target = Target({1, 0, 0}, 0.0, 0.0);
    model.CameraUpdate(converter);
    EXPECT_EQ(View(target).HealthSegment().Value, 0.0f);
    // An amount without a maximum is the second case: 3 / 0 would be infinite, and reckoning on
    // with infinity can end in NaN.
    game.Get<Health>(target).Amount = 3.0;
    model.CameraUpdate(converter);
    EXPECT_FALSE(std::isnan(View(target).HealthSegment().Next));
}

}  // namespace
}  // namespace HudWorldTest
