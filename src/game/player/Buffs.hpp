#pragma once
// Timed buffs on the characteristic sheet, and the premium boost potion that makes them.
//
// RuntimeBuffs keeps the running timed buffs: each consumable's item buffs go onto the sheet and come
// off once their time is up. Their time runs on the engine's frame time, so it stops while the game is
// closed or paused. PremiumBuffProcessor uses the potion, holds its cooldown on the wall clock across
// restarts (its record is saved under "PremiumBuff") and gives back the rest of a running buff at load.
// BuffTimerProvider tells the buff list how long a sheet buff has left. Main thread only; the per-frame
// passes allocate nothing.

#include <cstdint>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/player/Characteristics.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"

namespace Platform {
class PlayerLoop;
}

namespace Ecs::Game {

class RuntimeBuffs final : public IGameExecuteFeature {
public:
    // Without a loop the current one gives the frame time.
    explicit RuntimeBuffs(PlayerCharacteristics& player, Platform::PlayerLoop* loop = nullptr)
        : _player(player), _loop(loop) {}

    // One timed entry and one sheet buff (of that source) per item buff, then one Reset. A second entry
    // of the same source and characteristic is appended all the same; its sheet buff replaces the first.
    void AddBuff(const Consumable& consumable, EBuffSource source);
    // Counts every entry down by the frame time, last to first; an entry at 0 or below takes its sheet
    // buff off (even while another entry of the same buff still runs: the sheet holds one per source and
    // characteristic) and Resets the sheet.
    void Execute(World& game) override;
    // The first entry of the buff's source and characteristic; false and an all-zero time when none.
    bool TryGet(const Game::Buff& buff, BuffTime& time) const;
    float GetRemain(const Game::Buff& buff) const;

    const std::vector<BuffTime>& Entries() const { return _buffs; }

private:
    std::vector<BuffTime> _buffs;
    PlayerCharacteristics& _player;
    Platform::PlayerLoop* _loop;
};

class BuffTimerProvider {
public:
    explicit BuffTimerProvider(const RuntimeBuffs& runtimeBuffs) : _runtimeBuffs(runtimeBuffs) {}
    // Seconds left of a Premium buff; every other source lasts for ever (positive infinity).
    float GetDuration(const Game::Buff& buff) const;

private:
    const RuntimeBuffs& _runtimeBuffs;
};

class PremiumBuffProcessor final : public IGameExecuteFeature {
public:
    static constexpr const char* Key = "PremiumBuff";

    // What the save keeps of the potion: the consumable on cooldown (ItemId None when none is), its
    // duration when it was used, and the whole second of its use.
    struct Record {
        ItemId BuffItem{};
        float Timeout = 0.0f;
        std::int64_t LastUseTimestamp = 0;
        friend bool operator==(const Record&, const Record&) = default;
    };

    PremiumBuffProcessor(const GameDatabase& database, RuntimeBuffs& runtimeBuffs, const Tolvar::ITime& time)
        : _consumables(database.Consumables), _runtimeBuffs(runtimeBuffs), _time(time) {}

    // Seconds until the potion may be used again: -1 when none is on cooldown, 0 or below once it is over.
    float GetCooldown() const;
    bool Ready() const { return GetCooldown() < 0.0f; }
    // Uses the potion "Premium.Boost.Potion" now: records the use and adds its Premium buffs.
    void DoBuffs();
    // Clears the record once the cooldown is over.
    void Execute(World& game) override;
    void Buff(const Consumable& consumable);
    // The first consumable of the id; "Item [...] is not consumable (not found in db)" when none.
    const Consumable& GetBuff(const ItemId& id) const;

    const Record& Data() const { return _data; }
    // The saved record (none: a new one) becomes the state; a buff whose time has not run out yet is
    // started again with the seconds left.
    void Load(const Record* saved);

    // Whole seconds of a clock reading; a reading outside the 64-bit range (infinity, NaN) gives the
    // smallest 64-bit integer, as the stored timestamps always have.
    static std::int64_t WholeSeconds(double timestamp);

private:
    Record _data{};
    const std::vector<Consumable>& _consumables;
    RuntimeBuffs& _runtimeBuffs;
    const Tolvar::ITime& _time;
};

}  // namespace Ecs::Game
