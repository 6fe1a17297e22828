// The player's level from the experience in the base storage: thresholds, several levels in one
// frame with one announcement, the last level, the message by what the level opens, and the rings.
#include <gtest/gtest.h>

#include "foundation/identifier/Path.hpp"
#include "foundation/localization/LocalizationId.hpp"
#include "game/player/LevelUp.hpp"
#include "game/player/PlayerTestSupport.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace {

using namespace Ecs::Game;
using Tolvar::Identifier::LocalizationId;

// Records each announced level in order, so a test can tell one announcement from several.
class Levels final : public IPlayerLevelListener {
public:
    void PlayerLevel(int level) override { Heard.push_back(level); }
    std::vector<int> Heard;
};

// Sets up a character of four levels, a structure with two levels, a base storage and a message
// label, then lets tests store experience and run the feature one frame at a time.
class LevelUpTest : public PlayerTest::SheetFixture {
protected:
    LevelUpTest() {
        Tolvar::Hoardwell::Item item;
        item.Id = experience;
        // Large enough for the largest amount stored here, 5000, to fit in one stack, so the first
        // cell can hold the whole total.
        item.StackSize = 1000000;
        database->Items.push_back(item);
        // Four levels: 10, 30 and 60 experience to leave levels 0 to 2; level 3 is the last.
        Character& player = database->Characters.front();
        // New levels are copies of the last one, so fields that the loop below doesn't set keep
        // valid values.
        player.Levels.resize(4, player.Levels.back());
        const std::int64_t thresholds[] = {10, 30, 60, 1000};
        for (std::size_t i = 0; i < 4; ++i) {
            // Level i gets 100 + 10 * i health and 4 + i speed. Level 1 therefore has 110 and 5,
            // values that differ from those of its neighbours and show which level is in force.
            player.Levels[i].NextLevelExperience = thresholds[i];
            player.Levels[i].Health = 100.0 + 10.0 * static_cast<double>(i);
            player.Levels[i].Speed = 4.0f + static_cast<float>(i);
        }
        Structure house;
        house.Id = StructureId::Create("Upgrade", "Health");
        // The second number is the player level at which that structure level opens: 0 for the
        // first and 2 for the second. This decides which message a level-up shows.
        house.Levels = {{"House.0", 0, {}}, {"House.1", 2, {}}};
        database->Structures.push_back(house);
        const ContainerHandle base = InventoryContainer::Create(8, 100000000, cells);
        // The base storage shares the container that the handle refers to, so what Store puts in
        // is what the model counts.
        GameResources::BaseContainer() = GameResources::Containers().Get(base).Value;
        AddPlayer(100, 100);
        // Comes after the level table is edited, so the sheet starts from level 0 of the table
        // above.
        initializer.Initialize();
        label = quendle.World().Create(Tolvar::Identifier::Path::Parse("Hud.Message.Label"));
    }
    // Adds to what is already stored, so calls accumulate. A failed assertion here ends only this
    // helper, not the test that called it.
    void Store(int quantity) { ASSERT_TRUE(stacks.Put(GameResources::BaseContainer()->View(), experience, quantity)); }

    Tolvar::Identifier::PathFactory paths;
    Tolvar::Identifier::LocalizationIdFactory keys;
    ItemId experience = ItemId::Create("Resource", "Experience");
    Tolvar::Hoardwell::ItemInstanceDatabase instances;
    Tolvar::Hoardwell::ItemsFactory items{instances};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, items};
    Tolvar::Hoardwell::StackManipulator stacks{*database, items};
    Ecs::Quendle::QuendleContext quendle;
    Ecs::Entity label{};
    PlayerCharacteristics sheet{game, *database};
    PlayerCharacteristicsInitializer initializer{sheet, *database};
    // Works on the same sheet, database and stacks as the tests, so stored experience counts at
    // the next call without any notification.
    PlayerLevelUpModel model{sheet, *database, stacks};
    std::shared_ptr<Levels> levels = std::make_shared<Levels>();
    UpgradePlayerFeature feature{model, quendle, nullptr, sheet, *database, {levels}};
};

// The threshold is inclusive: 9 of 10 changes nothing, and 9 + 1 = 10 gives level 1.
TEST_F(LevelUpTest, TheStoredExperienceReachingTheThresholdGainsALevel) {
    Store(9);
    EXPECT_FALSE(model.CanLevelUp()) << "one less than the threshold";
    feature.Execute(game);
    EXPECT_EQ(sheet.Level(), 0);
    EXPECT_TRUE(levels->Heard.empty());
    Store(1);
    EXPECT_TRUE(model.CanLevelUp());
    feature.Execute(game);
    EXPECT_EQ(sheet.Level(), 1);
    EXPECT_EQ(levels->Heard, std::vector<int>{1});
    EXPECT_NEAR(sheet.Get(ECharacteristic::Speed).Amount, 5.0, 1e-5) << "the new level's base values";
    EXPECT_NEAR(sheet.Get(ECharacteristic::HealthMaximum).Amount, 110.0, 1e-9) << "the character buff replaced";
    // The buff of level 0 must be gone, since a second one beside it would stack the health of
    // both levels.
    EXPECT_EQ(sheet.Buffs.size(), 1u);
    EXPECT_EQ(quendle.World().Get<LocalizationId>(label),
              LocalizationId::Create("Message", "Level", "Upgrade", "Only"));
    // Thresholds are compared with the total, so after level 1 at 10 the next level needs 20 more
    // to reach 30, not 30 more.
    EXPECT_EQ(GameResources::BaseContainer()->Cells.front()->Quantity(), 10) << "counted, never spent";
}

TEST_F(LevelUpTest, EnoughForSeveralLevelsGainsThemAllInOneFrameWithOneAnnouncement) {
    int resets = 0;
    const Platform::Subscription counting = sheet.OnRefreshed.Add([&resets] { ++resets; });
    // A total of 30 passes the thresholds 10 and 30 but not 60, so the player ends at level 2.
    Store(30);
    feature.Execute(game);
    EXPECT_EQ(sheet.Level(), 2);
    EXPECT_EQ(resets, 2) << "one Reset per level";
    EXPECT_EQ(levels->Heard, std::vector<int>{2}) << "one announcement with the final level";
    EXPECT_EQ(quendle.World().Get<LocalizationId>(label),
              LocalizationId::Create("Message", "Level", "Upgrade", "Recipes"))
        << "a structure level opens at player level 2";
}

TEST_F(LevelUpTest, TheLastLevelEndsAllFurtherChecks) {
    // A total of 5000 exceeds even the 1000 set on level 3, but there is no level after it, so
    // that threshold has no effect.
    Store(5000);
    feature.Execute(game);
    EXPECT_EQ(sheet.Level(), 3);
    EXPECT_TRUE(model.IsMaximumLevel());
    EXPECT_FALSE(model.CanLevelUp());
    // A second frame at the last level must not announce it again; the list still holds the single
    // 3.
    feature.Execute(game);
    EXPECT_EQ(levels->Heard, std::vector<int>{3});
    // The house has something that opens at level 0 and nothing that opens at level 1, so the
    // answer depends on an exact match and not on levels already passed.
    EXPECT_TRUE(feature.IsAnyStructureHasUpgrade(0));
    EXPECT_FALSE(feature.IsAnyStructureHasUpgrade(1));
}

TEST_F(LevelUpTest, ACharacterOfOneLevelNeverLeavesIt) {
    database->Characters.front().Levels.resize(1);
    // Built after the list is cut to one level, because the constructor reads the character; the
    // fixture's model was made while there were four.
    PlayerLevelUpModel single{sheet, *database, stacks};
    Store(5000);
    EXPECT_FALSE(single.CanLevelUp());
    EXPECT_FALSE(single.TryLevelUp());
    EXPECT_EQ(sheet.Level(), 0);
}

TEST_F(LevelUpTest, WithoutTheHudOrABaseStorageTheLevelIsStillKept) {
    // Without the label the message has no target, yet the sheet must still move to level 1.
    quendle.World().Destroy(label);
    Store(10);
    feature.Execute(game);
    EXPECT_EQ(sheet.Level(), 1) << "nowhere to show the message";
    GameResources::BaseContainer().reset();
    // With no base storage there is no experience to count, so the answer is no rather than an
    // error.
    EXPECT_FALSE(model.CanLevelUp());
    database->Characters.clear();
    // A missing character is reported when the model is constructed, not at the first level check.
    EXPECT_THROW(PlayerLevelUpModel(sheet, *database, stacks), std::out_of_range);
}

}  // namespace

namespace {

// Gives the player entity a scene object with a child that holds the range circle and the
// countdown arc, so the model can find both through the entity's behaviour.
class RingsTest : public LevelUpTest {
protected:
    RingsTest() {
        Platform::GameObject& object = scenes.CreateGameObject("Player");
        auto& behaviour = object.AddComponent<ArchBehaviour>();
        Platform::GameObject& rings = scenes.CreateGameObject("Rings", &object.GetTransform());
        rings.AddComponent<Platform::Render::MeshFilter>();
        circle = &rings.AddComponent<CircleGeneratorBehaviour>();
        arc = &rings.AddComponent<SemiCircleGeneratorBehaviour>();
        const Ecs::Entity player = GameExtensions::GetPlayer(game);
        // The player entity already exists from the base fixture; this links the scene behaviour
        // to it through a weak slot.
        game.Add(player, GameResources::ArchBehaviours().Add(
                             ArchBehaviourSlot{Platform::Weak<AArchBehaviour>::From(&behaviour)}));
        // With 0.25 of 1.0 on the countdown, the arc should show 1 - 0.25 / 1.0 = 0.75.
        game.Add(player, Countdown{0.25f, 1.0f});
    }
    Platform::SceneManager scenes;
    CircleGeneratorBehaviour* circle = nullptr;
    SemiCircleGeneratorBehaviour* arc = nullptr;
};

TEST_F(RingsTest, TheRingFollowsTheAttackRangeAndTheArcTheStrikeCountdown) {
    model.Execute(game);  // finds the rings: the sheet was refreshed by the initializer
    EXPECT_NEAR(circle->Vertices().front().x, 6.0f, 1e-5f) << "the sheet's range plus the bow's";
    model.Execute(game);
    EXPECT_NEAR(arc->Amount(), 0.75f, 1e-6f);
    const Ecs::Entity player = GameExtensions::GetPlayer(game);
    // The divisor has a floor of 0.01, so the result is 1 - 1 / 0.01 = -99: far out of range, but
    // finite.
    game.Set(player, Countdown{1.0f, 0.0f});
    model.Execute(game);
    EXPECT_LT(arc->Amount(), -90.0f) << "a zero maximum divides by 0.01";
    // The countdown still holds 1.0 and 0.0, so an amount of 0 shows that the complete marker
    // takes precedence over its numbers.
    game.Add(player, CountdownComplete{});
    model.Execute(game);
    EXPECT_EQ(arc->Amount(), 0.0f) << "complete: empty";
}

}  // namespace
