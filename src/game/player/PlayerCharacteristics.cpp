/*
 * Computes the player's effective numbers in one direction: setters change the base side, buffs or
 * upgrade levels, Reset rebuilds the effective side from them, and getters read only that result.
 * A change therefore stays invisible to readers until Reset has run. The initializer must fill the
 * base values and the tool table first, because tool lookups and replacements throw for an
 * instrument type that has no entry. Reset ends by running the refresh callbacks, which may add or
 * remove callbacks while the list is being walked.
 */
#include "game/player/PlayerCharacteristics.hpp"

#include <algorithm>
#include <string>

#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/EGrade.hpp"
#include "platform/core/Errors.hpp"

namespace Ecs::Game {

Characteristic PlayerCharacteristics::Get(ECharacteristic type) const {
    return Characteristics.Array[CharacteristicIndex(type)];
}

void PlayerCharacteristics::Set(ECharacteristic type, double value) { Source.Array[CharacteristicIndex(type)] = value; }

Characteristic PlayerCharacteristics::GetTool(EInstrumentType tool, ECharacteristic type) const {
    const auto found = Characteristics.Tools.find(tool);
    if (found == Characteristics.Tools.end())
        throw Platform::KeyNotFoundException("The given key '" + std::to_string(static_cast<int>(tool)) +
                                             "' was not present in the dictionary.");
    return found->second.Get(type);
}

double PlayerCharacteristics::GetAttackRange() const {
    return Get(ECharacteristic::Range) + GetTool(EInstrumentType::Bow, ECharacteristic::Range);
}

// For Range the tool type is ignored, so an axe also reports the sheet's Range plus the Bow's.
float PlayerCharacteristics::GetToolFloat(EInstrumentType type, ECharacteristic characteristic) const {
    if (characteristic == ECharacteristic::Cooldown) {
        const double reduction = type == EInstrumentType::Bow ? Get(ECharacteristic::CooldownReduction)
                                                              : Get(ECharacteristic::ProductionCooldownReduction);
        // The first floor keeps a reduction of 100 % or more from giving a zero or negative time,
        // the second bounds the result in seconds. A 2 s cooldown with reduction 0.25 gives 1.5 s;
        // with reduction 1.5 the factor becomes 0.01, giving 0.02 s, which is raised to 0.04 s.
        const auto cooldown =
            static_cast<float>(GetTool(type, characteristic) * std::max(1.0 - reduction, static_cast<double>(0.01f)));
        return std::max(cooldown, 0.04f);
    }
    if (characteristic == ECharacteristic::Range) return static_cast<float>(GetAttackRange());
    // Compares enum order: a characteristic declared after Grade ends in the exception, so where a
    // new one is inserted decides whether it can be read here.
    if (static_cast<int>(characteristic) <= static_cast<int>(ECharacteristic::Grade))
        return static_cast<float>(GetTool(type, characteristic));
    throw Platform::ArgumentOutOfRangeException("characteristic", std::to_string(static_cast<int>(characteristic)));
}

void PlayerCharacteristics::Reset() {
    // Starts again from the base, so the upgrades and buffs below are applied to fresh values.
    Characteristics.OverrideBy(Source);
    for (const auto& [id, level] : Upgrades) {
        const Upgrade& upgrade = _database.GetUpgrade(id);
        // The level index addresses the list directly: only that level's values apply.
        if (level < 0 || static_cast<std::size_t>(level) >= upgrade.Levels.size())
            throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
        for (const BuffValue& value : upgrade.Levels[static_cast<std::size_t>(level)].Buffs) {
            Operation& operation = Characteristics.Operations[CharacteristicIndex(value.Type)];
            // Multipliers of several upgrades add up rather than compound: 0.1 and 0.2 contribute
            // 0.3.
            operation.Multiply += static_cast<float>(value.Multiplier);
            operation.Amount += value.Add;
        }
    }
    for (const Buff& buff : Buffs) {
        Operation& operation = Characteristics.Operations[CharacteristicIndex(buff.Characteristic)];
        operation = operation + buff.Value;
    }
    // Must precede the health update: upgrades and buffs were written to Operations, while Get
    // reads Array.
    Characteristics.Flatten();
    const Entity player = GameExtensions::GetPlayer(_game);
    Health& health = _game.Get<Health>(player);
    health.Maximum = Get(ECharacteristic::HealthMaximum);
    // Only ever lowers health. With 80 of 100, a new maximum of 120 leaves 80 and a new maximum of
    // 60 leaves 60.
    health.Amount = std::min(health.Amount, health.Maximum);
    OnRefreshed.Invoke();
}

Platform::Subscription RefreshedCallbacks::Add(std::function<void()> callback) {
    const std::uint64_t id = _nextId++;
    _entries.push_back({id, std::move(callback)});
    return _source.Make(id);
}

// While _invoking is set, Remove blanks entries instead of erasing them, so positions hold still.
// Were the first of three callbacks erased during its own call, the second would slide into its
// place and be skipped. The blanked entries are swept out after the loop.
void RefreshedCallbacks::Invoke() {
    _invoking = true;
    // By index: a callback may add another, which then runs in this pass too.
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].Callback) {
            // Runs a copy, because the callback may blank its own entry or make the vector
            // reallocate by adding another, either of which would destroy the function while it
            // executes.
            auto callback = _entries[i].Callback;
            callback();
        }
    _invoking = false;
    std::erase_if(_entries, [](const Entry& e) { return !e.Callback; });
}

std::size_t RefreshedCallbacks::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return static_cast<bool>(e.Callback); }));
}

// Ids are handed out once and never reused, so an id that is already gone matches nothing and the
// call has no effect.
void RefreshedCallbacks::Remove(std::uint64_t id) noexcept {
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
        if (it->Id == id) {
            if (_invoking)
                it->Callback = nullptr;
            else
                _entries.erase(it);
            return;
        }
}

// Reads 0 both for an upgrade without an entry and for one stored at level 0. Reset tells them
// apart: only the stored one applies the values of its level index 0.
int PlayerCharacteristics::GetUpgradeLevel(const UpgradeId& upgrade) const {
    const auto found = Upgrades.find(upgrade);
    return found == Upgrades.end() ? 0 : found->second;
}

void PlayerCharacteristics::AddOrReplaceBuff(const Buff& newBuff) {
    const auto found = std::find(Buffs.begin(), Buffs.end(), newBuff);
    if (found != Buffs.end())
        *found = newBuff;
    else
        Buffs.push_back(newBuff);
}

// Matches with the same equality as AddOrReplaceBuff and removes the first match; without one
// nothing changes.
void PlayerCharacteristics::RemoveBuff(const Buff& buff) {
    const auto found = std::find(Buffs.begin(), Buffs.end(), buff);
    if (found != Buffs.end()) Buffs.erase(found);
}

void PlayerCharacteristics::SetTool(const ItemId& id) {
    const Tool& tool = _database.GetTool(id);
    // Looked up before anything is written, so a missing instrument type throws with the base
    // tools untouched.
    const auto found = Source.Tools.find(tool.Type);
    if (found == Source.Tools.end())
        throw Platform::KeyNotFoundException("The given key '" + std::to_string(static_cast<int>(tool.Type)) +
                                             "' was not present in the dictionary.");
    ToolCharacteristics& base = found->second;
    base.Id = tool.Id;
    base.Set(ECharacteristic::Damage, tool.Damage);
    base.Set(ECharacteristic::DamageMultiplier, tool.DamageMultiplier);
    base.Set(ECharacteristic::CriticalChance, tool.CriticalChance);
    base.Set(ECharacteristic::CriticalMultiplier, tool.CriticalChanceMultiplier);
    base.Set(ECharacteristic::AnimationDuration, tool.AnimationDuration);
    base.Set(ECharacteristic::Range, tool.Range);
    base.Set(ECharacteristic::Cooldown, tool.Cooldown);
    base.Set(ECharacteristic::Grade, Tolvar::Hoardwell::EGradeExtensions::ToInt(tool.Grade));
}

// ---------------------------------------------------------------- initializer

const CharacterLevel& PlayerCharacteristicsInitializer::FirstLevel(const IGameDatabase& database) {
    const auto* asset = dynamic_cast<const GameDatabase*>(&database);
    if (asset == nullptr) throw Platform::InvalidCastException("The game database is not the GameDatabase asset.");
    if (asset->Characters.empty() || asset->Characters.front().Levels.empty())
        throw Platform::IndexOutOfRangeException("The game database holds no character level.");
    return asset->Characters.front().Levels.front();
}

// Leaves HealthMaximum and Range alone; Initialize sets those itself.
void PlayerCharacteristicsInitializer::SetLevelValues(PlayerCharacteristics& c, const CharacterLevel& r) {
    c.Set(ECharacteristic::Lifesteal, 0.0);
    c.Set(ECharacteristic::Speed, r.Speed);
    c.Set(ECharacteristic::SpeedMultiplier, r.SpeedMultiplier);
    c.Set(ECharacteristic::HealthRegeneration, r.HealthRegeneration);
    c.Set(ECharacteristic::CriticalChance, r.CriticalHitChance);
    c.Set(ECharacteristic::CriticalMultiplier, r.CriticalHitMultiplier);
    c.Set(ECharacteristic::Damage, 0.0);
    c.Set(ECharacteristic::DamageMultiplier, 1.0);
    c.Set(ECharacteristic::Production, 0.0);
    c.Set(ECharacteristic::ProductionMultiplier, r.ProductionMultiplier);
    c.Set(ECharacteristic::ResourceLostMultiplier, r.ResourceLostMultiplier);
    c.Set(ECharacteristic::Resistance, r.Resistance);
    c.Set(ECharacteristic::ResistanceMultiplier, r.ResistanceMultiplier);
    c.Set(ECharacteristic::Weight, r.CarryWeight);
    c.Set(ECharacteristic::WeightMultiplier, r.CarryWeightMultiplier);
}

void PlayerCharacteristicsInitializer::Initialize() {
    const CharacterLevel& r = FirstLevel(_database);
    PlayerCharacteristics& c = _characteristics;
    // Health enters as a buff while the base maximum is set to 0, so it counts once. This appends
    // without looking for an existing entry, so Initialize is meant to run once per sheet.
    c.Buffs.emplace_back(EBuffSource::Character, ECharacteristic::HealthMaximum, r.Health);
    c.Set(ECharacteristic::HealthMaximum, 0.0);
    SetLevelValues(c, r);
    c.Set(ECharacteristic::Range, 0.0);
    AddTool(_database.GetTool(ItemId::Create("Tool", "Axe", "0")));
    AddTool(_database.GetTool(ItemId::Create("Tool", "Pickaxe", "0")));
    AddTool(_database.GetTool(ItemId::Create("Weapon", "Sword", "0")));
    AddTool(_database.GetTool(ItemId::Create("Weapon", "Bow", "0")));
    c.Reset();
}

// The key is the record's Type, not its id, so a second record of the same type replaces the first
// on both sides.
void PlayerCharacteristicsInitializer::AddTool(const Tool& tool) {
    _characteristics.Source.Tools.insert_or_assign(tool.Type, ToTool(tool));
    _characteristics.Characteristics.Tools.insert_or_assign(tool.Type, ToTool(tool));
}

ToolCharacteristics PlayerCharacteristicsInitializer::ToTool(const Tool& tool) {
    ToolCharacteristics t;
    t.Id = tool.Id;
    t.Set(ECharacteristic::Damage, tool.Damage);
    t.Set(ECharacteristic::DamageMultiplier, tool.DamageMultiplier);
    t.Set(ECharacteristic::AnimationDuration, tool.AnimationDuration);
    t.Set(ECharacteristic::Cooldown, tool.Cooldown);
    t.Set(ECharacteristic::CriticalChance, tool.CriticalChance);
    t.Set(ECharacteristic::CriticalMultiplier, tool.CriticalChanceMultiplier);
    t.Set(ECharacteristic::Range, tool.Range);
    t.Set(ECharacteristic::Grade, Tolvar::Hoardwell::EGradeExtensions::ToInt(tool.Grade));
    return t;
}

}  // namespace Ecs::Game
