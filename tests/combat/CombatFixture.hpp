/*
 * Gives each combat test a fresh world and small in-memory services whose state is set or read
 * through plain fields. Entities are built in layers: a player or a wolf is a target with one more
 * component. The constructor creates the world and fills the agent record, and the destructor
 * destroys the world. Features under test belong in a derived fixture or the test body, so that
 * they end before it.
 */
#pragma once
// A game world with id factories over a few words, the player's sheet, a clock the test moves, a
// statistics store that remembers counters by text, and a game database with the agent "Agent.Wolf".

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ecs/EcsTypes.hpp"
#include "app/game/ITime.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "foundation/statistics/StatisticsDictionary.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/WorldComponents.hpp"

namespace CombatTest {

using namespace Ecs::Game;

// Holds the parts the ids of these tests are made of; a test that needs a new id part adds it
// here.
class Words final : public Tolvar::Identifier::IIdDatabase {
public:
    const std::vector<std::string>& IdParts() const override { return _words; }

private:
    std::vector<std::string> _words{"None", "Agent", "Wolf", "Bear", "Killed", "Player", "Death"};
};

// Time stands still unless a test writes `Now`. `DeltaTime` is independent of it, so changing one
// does not move the other, and the timestamp and dates are constant.
class FakeTime final : public Tolvar::ITime {
public:
    float Delta() const override { return DeltaTime; }
    float RealtimeSinceStartup() const override { return Now; }
    float RealtimeSinceLoad() const override { return Now; }
    double Timestamp() const override { return 0.0; }
    Platform::DateTime DateTime() const override { return {}; }
    Platform::DateTime GetDayStart(int = 0) const override { return {}; }
    float DeltaTime = 0.1f;
    float Now = 0.0f;
};

class CountingStatistics final : public Tolvar::Statistics::IStatistics {
public:
    void Print() override {}
    void Increment(const Tolvar::Statistics::StatisticsId& id, double value) override {
        // A new key starts at 0.0, so the first increment needs no setup. Has then reports the id,
        // even if the value added was 0.
        Counts[id.ToString()] += value;
    }
    bool Has(const Tolvar::Statistics::StatisticsId& id) const override { return Counts.contains(id.ToString()); }
    // Counted values are not reported here or by TryGet and GetGroup; a test reads them from
    // `Counts`.
    Tolvar::Statistics::StatisticsEntry Get(const Tolvar::Statistics::StatisticsId&) const override { return {}; }
    bool TryGet(const Tolvar::Statistics::StatisticsId&, Tolvar::Statistics::StatisticsEntry&) const override {
        return false;
    }
    Tolvar::Statistics::StatisticsDictionary GetGroup(const Tolvar::Statistics::StatisticsId&) const override {
        return {};
    }
    std::map<std::string, double> Counts;
};

class CombatFixture : public ::testing::Test {
protected:
    // The id factories and the database are members, so they exist before this body creates an id
    // and adds the record.
    CombatFixture() : game(Ecs::World::Create()) {
        Agent wolf;
        wolf.Id = AgentId::Create("Agent", "Wolf");
        wolf.Health = 50.0;
        wolf.Defense = 5.0;
        wolf.DefensePercentage = 0.5f;
        wolf.HealthIdleDuration = 4.0f;
        database->Agents.push_back(wolf);
    }
    // Members of a derived fixture are already destroyed here, so a feature subscribed to the
    // world goes before the world does.
    ~CombatFixture() override { Ecs::World::Destroy(game); }

    void SetCharacteristic(ECharacteristic id, double value) {
        // Replaces the stored value; nothing is added to what was there.
        sheet->Characteristics.Array[CharacteristicIndex(id)] = value;
    }
    void SetTool(EInstrumentType instrument, double damage, double multiplier) {
        // Bound by reference, so both values land in the sheet itself and not in a copy.
        ToolCharacteristics& tool = sheet->Characteristics.Tools[instrument];
        tool.Set(ECharacteristic::Damage, damage);
        tool.Set(ECharacteristic::DamageMultiplier, multiplier);
    }
    // A damageable entity as spawned scene objects are: full health, alive, nothing applied yet.
    Ecs::Entity AddTarget(double health) {
        // AddTarget(10) gives Health{10, 10}. Each target starts at the same place, so a test that
        // depends on distance must move them.
        return game.Create(Position(Platform::Vector3{1, 2, 3}), Health{health, health}, Alive{true}, DamageApplied{},
                           LifestealApplied{});
    }
    Ecs::Entity AddPlayer(double health) {
        const Ecs::Entity player = AddTarget(health);
        game.Add(player, ControlledByPlayer{});
        return player;
    }
    Ecs::Entity AddWolf(double health) {
        // The health comes from the argument; the 50 in the agent record is not applied here.
        const Ecs::Entity wolf = AddTarget(health);
        game.Add(wolf, AgentId::Create("Agent", "Wolf"));
        return wolf;
    }

    // Members are built in the order of declaration: the words before the factories that read
    // them, and the database and the world before the sheet that takes both.
    Words words;
    GameIdFactories factories{words};
    std::shared_ptr<GameDatabase> database = std::make_shared<GameDatabase>();
    Ecs::World& game;
    std::shared_ptr<PlayerCharacteristics> sheet = std::make_shared<PlayerCharacteristics>(game, *database);
    std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
    std::shared_ptr<CountingStatistics> statistics = std::make_shared<CountingStatistics>();
};

}  // namespace CombatTest
