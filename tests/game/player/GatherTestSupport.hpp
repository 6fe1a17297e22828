/*
 * Builds, for each test that derives from the fixture, an ECS world with a database, constants,
 * inventory services and one player, and tears the world down afterwards. Id words feed the id
 * factories, the ids feed the database, and the database feeds the stack manipulator and the
 * characteristics sheet, so members are declared in that order. The world and the base storage are
 * also published through static accessors, which each construction sets anew. Time and loot labels
 * are replaced by small fakes that a test can set or read directly. Helpers count items in the bag
 * or the base and grow a choppable oak with its scene object and its entity.
 */
#pragma once
// A small world to gather in: wood (weight 1), stone (weight 1.5, stacks of 10) and weightless
// experience that goes straight to storage; an oak of three stages (health 10, 20, 30); a boar; a
// player with a bag of 8 cells and a carry limit of 30; a base storage of 4 cells; a loop with tweens.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game/GameContext.hpp"
#include "app/game/ITime.hpp"
#include "game/player/ILootDrawer.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/BlockAnimations.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace GatherTest {

using namespace Ecs::Game;
using Tolvar::Hoardwell::Item;

// Vocabulary for the id factories. The parts used in the ids of this header all appear in this
// list, so a new item, block or agent should bring its words along.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Resource", "Wood",  "Stone", "Experience", "Block",
                                    "Oak",  "Crown",    "Trunk", "Stump", "Agent",      "Boar"};
};

// A clock the test moves.
class Clock final : public Tolvar::ITime {
public:
    float Delta() const override { return DeltaTime; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return Stamp; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    // The three time values are independent: changing Now or Stamp does not move the others, and
    // nothing advances unless a test writes to it.
    float DeltaTime = 1.0f / 60.0f;
    float Now = 100.0f;
    double Stamp = 1000.0;
};

// Keeps a copy of each drawn item in call order, so a test can check what was shown without a real
// label.
class Labels final : public ILootDrawer {
public:
    void Draw(const BagItem& item) override { Drawn.push_back(item); }
    std::vector<BagItem> Drawn;
};

inline Item MakeItem(ItemId id, float weight, bool canBeDropped, int stackSize = 0) {
    Item item;
    item.Id = id;
    item.Weight = weight;
    item.CanBeDropped = canBeDropped;
    item.StackSize = stackSize;
    return item;
}

// The block gets a single drop with a chance of 1, so it is certain to roll and only the quantity
// between minimum and maximum varies.
inline Block MakeBlock(BlockId id, double health, double experience, ItemId drop, double minimum, double maximum) {
    Block block;
    block.Id = id;
    block.InstrumentType = EInstrumentType::Axe;
    block.GradeRequired = Tolvar::Hoardwell::EGrade::Common;
    block.Health = health;
    block.Experience = experience;
    block.Resources.push_back({drop, 1.0f, minimum, maximum});
    return block;
}

class GatherFixture : public ::testing::Test {
protected:
    // The world is created here and held by reference, so the destructor has to hand it back with
    // Destroy. The body runs after the members below are initialized, which is why it can already
    // use the ids, the database and the cell factory.
    GatherFixture() : game(Ecs::World::Create()) {
        GameContext::Static() = &game;
        database->Items = {MakeItem(wood, 1.0f, true), MakeItem(stone, 1.5f, true, 10),
                           MakeItem(experience, 0.0f, false)};
        // Listed in the order in which the oak is spent. One spent stage gives 1 to 2 wood for the
        // crown, 2 to 3 for the trunk and 1 to 2 for the stump, with 1, 1 and 2 experience.
        database->Blocks = {MakeBlock(crown, 10, 1, wood, 1, 2), MakeBlock(trunk, 20, 1, wood, 2, 3),
                            MakeBlock(stump, 30, 2, wood, 1, 2)};
        Agent boar;
        boar.Id = AgentId::Create("Agent", "Boar");
        boar.Experience = 6;
        // Equal minimum and maximum fix the reward at 2 stones, whatever the random generator
        // yields.
        boar.Rewards.push_back({stone, 1.0f, 2, 2});
        database->Agents.push_back(boar);
        constants->ExperienceResourceId = experience;
        constants->PickUpExperiencePhysics.Velocity = {2.5f, 4.0f};
        constants->PickUpExperiencePhysics.OnlyUp = true;
        constants->PickUpBlockPhysics.Friction = {0.85f, 0.5f};
        constants->PickUpSpeed = 0.1f;
        constants->PickUpDelay = 0.5f;
        // The curve runs from (0, 0) to (1, 0), so it is flat.
        constants->PickUpVerticalCurve = Platform::Tweening::AnimationCurve::Linear(0, 0, 1, 0);
        // The array is addressed through CharacteristicIndex, not by the enum value directly. The
        // multiplier is set to 1 so that it leaves the limit of 30 as it is.
        sheet->Characteristics.Array[CharacteristicIndex(ECharacteristic::Weight)] = 30.0;
        sheet->Characteristics.Array[CharacteristicIndex(ECharacteristic::WeightMultiplier)] = 1.0;
        // The base storage is static state, so a new container replaces whatever an earlier test
        // left there and the count in it starts from nothing.
        GameResources::BaseContainer() = std::make_shared<InventoryContainer>();
        for (int i = 0; i < 4; ++i) GameResources::BaseContainer()->Cells.push_back(cells.Create());
        // Starts at half health, 50 of 100, so a change in either direction can be seen.
        player = game.Create(ControlledByPlayer{}, Position(Platform::Vector3{0, 0, 0}), Angle(0.0f),
                             Health{50.0, 100.0}, InventoryContainer::Create(8, 100, cells));
        // Seeded as the last step, so random draws in a test body start from the same point on
        // each run, whatever the construction above has drawn.
        Platform::Random::Shared().SetSeed(11);
    }
    // The destructor body runs before the members are destroyed, so the sheet, which was built on
    // the world, still exists while the world goes away.
    ~GatherFixture() override { Ecs::World::Destroy(game); }

    // Looks the container up from the player entity on each call and returns a reference to it, so
    // changes made through it are changes to the real bag.
    InventoryContainer& Bag() { return GameResources::GetContainer(game, player); }
    int InBag(const ItemId& id) { return stacks->Count(Bag().View(), id); }
    int InBase(const ItemId& id) { return stacks->Count(GameResources::BaseContainer()->View(), id); }

    // An oak of the three stages, as its template makes it.
    Ecs::Entity AddOak(Platform::Vector3 at) {
        Platform::GameObject& object = scenes.CreateGameObject("Resource.Oak");
        object.GetTransform().SetPosition(at);
        auto& animation = object.AddComponent<BlockAnimationBehaviour>();
        // The stages are added in spending order, so their positions 0, 1 and 2 line up with
        // StaticResource::CurrentBlock.
        for (const BlockId& id : {crown, trunk, stump}) {
            BlockAnimation stage;
            stage.Block = id;
            stage.ResourcePosition = {0, 1, 0};
            animation.Animations.push_back(stage);
        }
        // The slot holds only a weak reference to the behaviour; the scene object stays with the
        // scene manager, and the entity carries just the handle.
        const auto handle = GameResources::BlockAnimations().Add(
            BlockAnimationSlot{Platform::Weak<Platform::Behaviour>::From(&animation)});
        // The entity begins at stage 0 with the crown's health, 10 of 10. The prefab name and the
        // scene id 180 are what mining analytics later reports for this tree.
        return game.Create(Position(at), StaticResource{0}, handle, Health{10, 10}, Alive{true}, Prefab("Resource.Oak"),
                           SceneUid{180, 0});
    }

    Words words;
    // Built from words, and declared ahead of the ids because members are initialized in
    // declaration order.
    GameIdFactories factories{words};
    ItemId wood = ItemId::Create("Resource", "Wood");
    ItemId stone = ItemId::Create("Resource", "Stone");
    ItemId experience = ItemId::Create("Resource", "Experience");
    BlockId crown = BlockId::Create("Block", "Oak", "Crown");
    BlockId trunk = BlockId::Create("Block", "Oak", "Trunk");
    BlockId stump = BlockId::Create("Block", "Oak", "Stump");
    Platform::PlayerLoop loop;
    Platform::Tweening::TweenRunner tweens{loop};
    Platform::SceneManager scenes;
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    std::shared_ptr<GameConstants> constants = std::make_shared<GameConstants>();
    std::shared_ptr<Clock> clock = std::make_shared<Clock>();
    // Must stay above the sheet, whose initializer takes this reference.
    Ecs::World& game;
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    // Cells are made with the item factory, and the stack manipulator shares that same factory, so
    // items in cells and stacks come from one registry.
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    std::shared_ptr<Tolvar::Hoardwell::StackManipulator> stacks =
        std::make_shared<Tolvar::Hoardwell::StackManipulator>(*database, instances);
    Ecs::Entity player;
};

}  // namespace GatherTest
