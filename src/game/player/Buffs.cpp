/*
 * A timed buff lives in two places, the countdown list here and the player's sheet, and
 * RuntimeBuffs changes both together. The potion's path runs from DoBuffs through Buff to AddBuff;
 * after a restart, Load reaches the same AddBuff with a shortened copy. The cooldown is not
 * counted down but worked out from the clock on each ask. Clock sums saturate, so an odd reading
 * gives an extreme but defined number.
 */
#include "game/player/Buffs.hpp"

#include <cmath>
#include <limits>

#include "platform/core/Errors.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Ecs::Game {

namespace {

// 64-bit arithmetic held to the 64-bit range (a clock outside it reads as the smallest integer).
std::int64_t Add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both terms have the same sign, so the sign of b tells which end
    // was passed.
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t Subtract(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    // Here overflow needs opposite signs: taking away a negative b can only run past the top.
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// A whole number of seconds held to the int range.
std::int32_t ToSeconds(float seconds) {
    // As a float the int maximum rounds up to 2147483648, so this test must include equality; the
    // next float below, 2147483520, still fits the cast.
    if (seconds >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // Written as a negation so that NaN, which fails every comparison, also ends here and never
    // reaches the cast.
    if (!(seconds > static_cast<float>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(seconds);
}

}  // namespace

// ---------------------------------------------------------------- runtime buffs

void RuntimeBuffs::AddBuff(const Consumable& consumable, EBuffSource source) {
    for (const ItemBuff& item : consumable.ItemBuffs) {
        _buffs.push_back(BuffTime{item.Buff, source, static_cast<float>(consumable.Duration)});
        _player.AddOrReplaceBuff(Game::Buff(source, item.Buff, Operation(item.Value, item.Multiplier)));
    }
    _player.Reset();
}

void RuntimeBuffs::Execute(World&) {
    if (_buffs.empty()) return;
    // Without any loop no time passes, though an entry already at 0 still ends.
    const Platform::PlayerLoop* loop = _loop ? _loop : Platform::PlayerLoop::Current();
    const float dt = loop ? loop->Time().DeltaTime : 0.0f;
    // Going backwards keeps the erase harmless: it shifts only later entries, which were already
    // counted down this frame.
    for (std::size_t i = _buffs.size(); i-- > 0;) {
        BuffTime& entry = _buffs[i];
        entry.Duration -= dt;
        if (entry.Duration > 0.0f) continue;
        // Copied before the erase, which leaves the entry reference pointing at another element or
        // past the end.
        const Game::Buff ended = entry.ToBuff();
        _buffs.erase(_buffs.begin() + static_cast<std::ptrdiff_t>(i));
        _player.RemoveBuff(ended);
        _player.Reset();
    }
}

bool RuntimeBuffs::TryGet(const Game::Buff& buff, BuffTime& time) const {
    // Entries stand in the order they were added: if a 10 second buff is taken again after 4
    // seconds, this finds the 6 left on the older one.
    for (const BuffTime& entry : _buffs)
        if (entry.Characteristic == buff.Characteristic && entry.Source == buff.Source) {
            time = entry;
            return true;
        }
    time = BuffTime{};
    return false;
}

float RuntimeBuffs::GetRemain(const Game::Buff& buff) const {
    BuffTime time;
    return TryGet(buff, time) ? time.Duration : 0.0f;
}

float BuffTimerProvider::GetDuration(const Game::Buff& buff) const {
    if (buff.Source != EBuffSource::Premium) return std::numeric_limits<float>::infinity();
    return _runtimeBuffs.GetRemain(buff);
}

// ---------------------------------------------------------------- premium potion

std::int64_t PremiumBuffProcessor::WholeSeconds(double timestamp) {
    // 2^63 as a double: every reading below it and above -2^63 truncates into range.
    constexpr double limit = 9223372036854775808.0;
    // The negated test catches NaN as well as readings too large to cast.
    if (!(timestamp < limit && timestamp > -limit)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(timestamp);
}

const Consumable& PremiumBuffProcessor::GetBuff(const ItemId& id) const {
    for (const Consumable& consumable : _consumables)
        if (consumable.Id == id) return consumable;
    throw Platform::KeyNotFoundException("Item [" + id.ToString() + "] is not consumable (not found in db)");
}

float PremiumBuffProcessor::GetCooldown() const {
    if (_data.BuffItem == ItemId::None()) return -1.0f;
    const Consumable& potion = GetBuff(_data.BuffItem);
    // Used at 1000 with a cooldown of 300, the potion has 200 left at 1100, 0 at 1300 and -10 at
    // 1310.
    const std::int64_t ends = Add(_data.LastUseTimestamp, potion.Cooldown);
    return static_cast<float>(Subtract(ends, WholeSeconds(_time.Timestamp())));
}

// Does not check the cooldown itself; that is left to the caller, through Ready. The potion is
// looked up first, so a database without it throws with the record unchanged.
void PremiumBuffProcessor::DoBuffs() {
    const Consumable& potion = GetBuff(ItemId::Create("Premium", "Boost", "Potion"));
    _data.BuffItem = potion.Id;
    _data.Timeout = static_cast<float>(potion.Duration);
    _data.LastUseTimestamp = WholeSeconds(_time.Timestamp());
    Buff(potion);
}

void PremiumBuffProcessor::Buff(const Consumable& consumable) {
    _runtimeBuffs.AddBuff(consumable, EBuffSource::Premium);
}

void PremiumBuffProcessor::Execute(World&) {
    // At exactly 0 Ready is still false; clearing the item here makes the next GetCooldown return
    // -1.
    if (GetCooldown() > 0.0f) return;
    _data.BuffItem = ItemId::None();
}

void PremiumBuffProcessor::Load(const Record* saved) {
    _data = saved ? *saved : Record{};
    if (_data.BuffItem == ItemId::None()) return;
    const Consumable& potion = GetBuff(_data.BuffItem);
    // Uses the duration, not the cooldown: used at 1000 for 600 seconds and loaded at 1250, the
    // buff has 350 left. The cooldown needs no such step, as it follows from the record.
    const std::int64_t ends = Add(_data.LastUseTimestamp, potion.Duration);
    // Rounded half to even, as the float of a whole number of seconds.
    const float remaining = std::nearbyint(static_cast<float>(Subtract(ends, WholeSeconds(_time.Timestamp()))));
    if (!(remaining > 0.0f)) return;
    // A copy, so the shortened duration does not alter the database's own entry.
    Consumable rest = potion;
    rest.Duration = ToSeconds(remaining);
    _runtimeBuffs.AddBuff(rest, EBuffSource::Premium);
}

}  // namespace Ecs::Game
