/*
 * Supplies the fixed data and world that player tests start from. The fixture first sets up the id
 * factories over its word list, then its constructor builds ids from those words and fills the
 * database with them, so member order decides whether the ids can be made. Tests read the database
 * and add a player entity to the world, which the fixture destroys at the end. The clock stands
 * apart from the fixture: a test creates it itself and sets the frame time by hand.
 */
#pragma once
// A game database with one character of two levels, the four starting tools and a better axe, and one
// player upgrade of two levels; the id factories over its words; a game world with a player entity.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/ITime.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"

namespace PlayerTest {

using namespace Ecs::Game;

class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    // Holds the parts of the ids made in the fixture; the level texts "0" and "1" are words too,
    // because a tool id has three parts.
    std::vector<std::string> _words{"None",  "Character", "Player", "Tool", "Axe",     "Pickaxe", "Weapon",
                                    "Sword", "Bow",       "0",      "1",    "Upgrade", "Speed",   "Health"};
};

// Takes what differs between the tools and fixes the rest, so a test can compare tools by damage,
// range, cooldown and grade alone.
inline Tool MakeTool(const char* kind, const char* type, const char* level, EInstrumentType instrument, double damage,
                     float range, float cooldown, EGrade grade) {
    Tool tool;
    tool.Id = ItemId::Create(kind, type, level);
    tool.Type = instrument;
    tool.Damage = damage;
    tool.DamageMultiplier = 1.0f;
    tool.CriticalChance = 0.1f;
    tool.CriticalChanceMultiplier = 1.5f;
    tool.AnimationDuration = 0.5f;
    tool.Range = range;
    tool.Cooldown = cooldown;
    tool.Grade = grade;
    return tool;
}

class SheetFixture : public ::testing::Test {
protected:
    SheetFixture() : game(Ecs::World::Create()) {
        CharacterLevel first;
        first.Health = 100.0;
        first.HealthRegeneration = 1.0f;
        first.Speed = 4.0f;
        first.SpeedMultiplier = 1.0f;
        first.CriticalHitChance = 0.05f;
        first.CriticalHitMultiplier = 1.5f;
        first.ProductionMultiplier = 1.0f;
        first.ResourceLostMultiplier = 0.5f;
        first.Resistance = 2.0;
        first.ResistanceMultiplier = 0.1f;
        first.CarryWeight = 30.0f;
        first.CarryWeightMultiplier = 1.0f;
        // The copy is taken once all fields are set, so the two levels differ in health alone, 100
        // against 120.
        CharacterLevel second = first;
        second.Health = 120.0;
        database->Characters.push_back({CharacterId::Create("Character", "Player"), {first, second}});
        database->Tools = {
            MakeTool("Tool", "Axe", "0", EInstrumentType::Axe, 5, 1.6f, 0.4f, EGrade::Common),
            MakeTool("Tool", "Axe", "1", EInstrumentType::Axe, 8, 1.6f, 0.35f, EGrade::Uncommon),
            MakeTool("Tool", "Pickaxe", "0", EInstrumentType::Pickaxe, 5, 1.6f, 0.45f, EGrade::Common),
            MakeTool("Weapon", "Sword", "0", EInstrumentType::Sword, 6, 1.8f, 0.5f, EGrade::Common),
            MakeTool("Weapon", "Bow", "0", EInstrumentType::Bow, 4, 6.0f, 1.0f, EGrade::Common),
        };
        Upgrade speed;
        speed.Id = UpgradeId::Create("Upgrade", "Speed");
        UpgradeLevel level0, level1;
        // Level 1 raises the speed buff and adds a second characteristic, so a reader of the buffs
        // has to handle more than one per level.
        level0.Buffs = {{ECharacteristic::Speed, 1.0, 0.1}};
        level1.Buffs = {{ECharacteristic::Speed, 2.0, 0.2}, {ECharacteristic::HealthMaximum, 10.0, 0.0}};
        speed.Levels = {level0, level1};
        database->Upgrades.push_back(speed);
    }
    // The world is held by reference, so nothing else here would release it; the body runs before
    // the members go, so the database outlives the world.
    ~SheetFixture() override { Ecs::World::Destroy(game); }

    // The player entity, as player start makes it for the sheet: with its health.
    Ecs::Entity AddPlayer(double amount, double maximum) {
        return game.Create(ControlledByPlayer{}, Health{amount, maximum});
    }

    // Declared before the factories, which are built over it, and therefore destroyed after them.
    Words words;
    GameIdFactories factories{words};
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    Ecs::World& game;
};

}  // namespace PlayerTest

namespace PlayerTest {

// A clock whose frame time the test sets.
class FakeTime final : public Tolvar::ITime {
public:
    float Delta() const override { return DeltaTime; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float RealtimeSinceLoad() const override { return 0.0f; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    // One frame at 60 frames a second unless the test changes it; the other clocks stay at zero.
    float DeltaTime = 1.0f / 60.0f;
};

}  // namespace PlayerTest
