#pragma once
// The player's characteristic sheet: base values and base tools (Source), the active buffs, the
// levels of bought player upgrades, and the effective values and tools (Characteristics) that Reset
// computes from them. Everything that needs a player number reads the effective side.
//
// Setters never recompute: whoever changes base values, buffs, upgrade levels or tools calls Reset
// afterwards. Reset writes the new health maximum to the player entity, so it runs only once the
// player is placed. PlayerCharacteristicsInitializer fills the sheet when the player is placed.
// Main thread only; Reset allocates nothing once the tool tables exist.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "app/ecs/EcsTypes.hpp"
#include "game/player/Characteristics.hpp"
#include "game/player/IPlayerLevelProvider.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/GameIds.hpp"
#include "platform/core/Subscription.hpp"

namespace Ecs::Game {

// Callbacks run in the order added after every Reset. Each comes with a token that takes it out
// again, so a listener that goes before the sheet is never called.
class RefreshedCallbacks {
public:
    RefreshedCallbacks() = default;
    RefreshedCallbacks(const RefreshedCallbacks&) = delete;
    RefreshedCallbacks& operator=(const RefreshedCallbacks&) = delete;

    Platform::Subscription Add(std::function<void()> callback);
    // A callback may drop its own or another's token while the list runs.
    void Invoke();
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t Id;
        std::function<void()> Callback;  // empty once removed during Invoke
    };
    void Remove(std::uint64_t id) noexcept;

    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    bool _invoking = false;
    Platform::SubscriptionSource _source{
        this, [](void* self, std::uint64_t id) noexcept { static_cast<RefreshedCallbacks*>(self)->Remove(id); }};
};

class PlayerCharacteristics final : public Tolvar::Trade::IPlayerLevelProvider {
public:
    PlayerCharacteristics(World& game, const IGameDatabase& database) : _database(database), _game(game) {}

    // The player's level index (0 = the first level).
    int Level() const override { return _level; }
    void SetLevel(int level) { _level = level; }

    // The effective value; IndexOutOfRangeException outside 0..21 (also for Set).
    Characteristic Get(ECharacteristic type) const;
    // The base value; no recompute.
    void Set(ECharacteristic type, double value);
    // The effective value of a tool; KeyNotFoundException for a tool type or characteristic it lacks.
    Characteristic GetTool(EInstrumentType tool, ECharacteristic type) const;
    // The effective Range plus the Bow's Range, whatever is in hand.
    double GetAttackRange() const;
    // A tool value for the strike and for display: the Cooldown shortened by the instrument's
    // reduction (never below 1 % of it nor below 0.04 s), the attack range for Range, else the tool's
    // value. ArgumentOutOfRangeException for a characteristic after Grade.
    float GetToolFloat(EInstrumentType type, ECharacteristic characteristic) const;

    // Override by the base, add the upgrade levels' buff values, add the buffs, flatten, then write the
    // health maximum to the player (clipping its health) and run every OnRefreshed callback.
    void Reset();

    int GetUpgradeLevel(const UpgradeId& upgrade) const;
    void SetUpgradeLevel(const UpgradeId& upgrade, int newLevel) { Upgrades[upgrade] = newLevel; }
    // Replaces the first buff of the same source and characteristic in its place, else appends.
    void AddOrReplaceBuff(const Buff& newBuff);
    void RemoveBuff(const Buff& buff);
    // The tool record's values into the base tool of its instrument type (which must exist).
    void SetTool(const ItemId& tool);

    RefreshedCallbacks OnRefreshed;
    Game::Characteristics Source{false};
    Game::Characteristics Characteristics{true};
    std::vector<Buff> Buffs;
    std::unordered_map<UpgradeId, int> Upgrades;

private:
    int _level = 0;
    const IGameDatabase& _database;
    World& _game;
};

class PlayerCharacteristicsInitializer {
public:
    PlayerCharacteristicsInitializer(PlayerCharacteristics& characteristics, const IGameDatabase& database)
        : _characteristics(characteristics), _database(database) {}

    // The first character's first level as base values and a Character buff of its health, the four
    // starting tools, then Reset. The database must be the GameDatabase asset.
    void Initialize();
    // The record's table into the base and (a separate copy) the effective tools, under its type.
    void AddTool(const Tool& tool);
    static ToolCharacteristics ToTool(const Tool& tool);

    // A level's base values (speed, regeneration, critical hits, production, resistance, carry weight)
    // and the fixed ones (no lifesteal or damage, damage multiplier 1), as a new level sets them too.
    // No recompute.
    static void SetLevelValues(PlayerCharacteristics& characteristics, const CharacterLevel& level);

    // The first level of the first character; InvalidCastException when the database is not the
    // GameDatabase asset, IndexOutOfRangeException when it holds no character or level.
    static const CharacterLevel& FirstLevel(const IGameDatabase& database);

private:
    PlayerCharacteristics& _characteristics;
    const IGameDatabase& _database;
};

}  // namespace Ecs::Game
