/*
 * Does the arithmetic of the characteristic sheet. For a sheet with operations the order matters:
 * OverrideBy loads the base amounts into the operations and zeroes the plain values, changes are
 * then stacked on the operations, and Flatten writes the results where Get reads them. Between
 * OverrideBy and Flatten, Get returns 0 plus whatever Increment has added.
 */
#include "game/player/Characteristics.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Errors.hpp"

namespace Ecs::Game {

Operation operator+(const Operation& a, const Operation& b) {
    Operation r;
    r.Add = a.Add + b.Add;
    r.Sub = a.Sub + b.Sub;
    r.Multiply = a.Multiply + b.Multiply - 1.0f;
    r.Flat = a.Flat + b.Flat;
    r.Final = a.Final + b.Final - 1.0;
    r.Amount = a.Amount + b.Amount;
    return r;
}

// Here multipliers compound: 1.5 and 1.5 give 2.25, where operator+ gives 2. The other terms are
// summed in the same way.
Operation operator*(const Operation& a, const Operation& b) {
    Operation r;
    r.Add = a.Add + b.Add;
    r.Sub = a.Sub + b.Sub;
    r.Multiply = a.Multiply * b.Multiply;
    r.Flat = a.Flat + b.Flat;
    r.Final = a.Final * b.Final;
    r.Amount = a.Amount + b.Amount;
    return r;
}

// Takes back what operator+ stacked: a Multiply of 2.0 less 1.5 gives 1.5. Final is clipped before
// the 1 is added back, so it does not end below 1: 1.2 less 1.5 gives 1.
Operation operator-(const Operation& a, const Operation& b) {
    Operation r;
    r.Add = std::max(a.Add - b.Add, 0.0);
    r.Sub = std::max(a.Sub - b.Sub, 0.0);
    r.Multiply = a.Multiply + 1.0f - b.Multiply;
    r.Flat = std::max(a.Flat - b.Flat, 0.0);
    r.Final = std::max(a.Final - b.Final, 0.0) + 1.0;
    r.Amount = std::max(a.Amount - b.Amount, 0.0);
    return r;
}

std::string Operation::ToString() const {
    return fmt::format("{:.2f} = {:.2f} * (({:.2f} + {:.2f}) * {:.2f} + ({:.2f} - {:.2f}))", Value(), Final, Amount,
                       Flat, Multiply, Add, Sub);
}

std::string Characteristic::ToString() const { return fmt::format("CH[{:.2f}]", Amount); }

// Zero is not neutral for Multiply and Final: adding this value with operator+ would lower both by
// 1, so it must not be stacked.
Buff BuffTime::ToBuff() const {
    Buff buff(Source, Characteristic, Operation());
    buff.Value.Multiply = 0.0f;
    buff.Value.Final = 0.0;
    return buff;
}

const std::array<ECharacteristic, 8> ToolCharacteristics::Base = {ECharacteristic::Damage,
                                                                  ECharacteristic::DamageMultiplier,
                                                                  ECharacteristic::AnimationDuration,
                                                                  ECharacteristic::Cooldown,
                                                                  ECharacteristic::CriticalChance,
                                                                  ECharacteristic::CriticalMultiplier,
                                                                  ECharacteristic::Range,
                                                                  ECharacteristic::Grade};

namespace {
std::string Name(ECharacteristic type) { return std::to_string(static_cast<int>(type)); }
}  // namespace

Characteristic ToolCharacteristics::Get(ECharacteristic type) const {
    const auto found = Characteristics.find(type);
    if (found == Characteristics.end())
        throw Platform::KeyNotFoundException("The given key '" + Name(type) + "' was not present in the dictionary.");
    return found->second;
}

// On a miss, value keeps what it held.
bool ToolCharacteristics::TryGet(ECharacteristic type, Characteristic& value) const {
    const auto found = Characteristics.find(type);
    if (found == Characteristics.end()) return false;
    value = found->second;
    return true;
}

// The map is emptied before other is read, so other must be a different object.
void ToolCharacteristics::OverrideBy(const ToolCharacteristics& other) {
    Characteristics.clear();
    Id = other.Id;
    for (const auto& [type, value] : other.Characteristics) Characteristics[type] = value;
}

// Damage 10, multiplier 1.5, animation 0.5, cooldown 1 and reduction 0.25 give 15 / (0.5 + 0.75) =
// 12. Throws when the tool lacks one of the four values.
double ToolCharacteristics::Dps(float cooldownReduction) const {
    const float left = 1.0f - cooldownReduction;
    return Get(ECharacteristic::Damage) * Get(ECharacteristic::DamageMultiplier) /
           (Get(ECharacteristic::AnimationDuration) + Get(ECharacteristic::Cooldown) * left);
}

std::size_t CharacteristicIndex(ECharacteristic id) {
    const auto index = static_cast<std::size_t>(id);
    if (index >= CharacteristicCount)
        throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    return index;
}

Characteristics::Characteristics(bool createOperations) {
    if (createOperations) Operations.resize(CharacteristicCount);
    Tools.reserve(3);
}

void Characteristics::OverrideBy(const Characteristics& source) {
    for (std::size_t i = 0; i < CharacteristicCount; ++i) {
        Array[i] = 0.0;
        // A fresh Operation drops what was stacked before. A sheet without operations gets only
        // the zeros, not the source's amounts.
        if (i < Operations.size()) Operations[i] = Operation(source.Array[i].Amount);
    }
    for (auto& [type, tool] : Tools) {
        const auto found = source.Tools.find(type);
        if (found == source.Tools.end())
            throw Platform::KeyNotFoundException("The given key '" + std::to_string(static_cast<int>(type)) +
                                                 "' was not present in the dictionary.");
        tool.OverrideBy(found->second);
    }
}

// Leaves the operations as they are, so it can run again after more changes are stacked. Without
// operations it changes nothing.
void Characteristics::Flatten() {
    for (std::size_t i = 0; i < CharacteristicCount && i < Operations.size(); ++i) Array[i] = Operations[i].Value();
}

double Characteristics::Get(ECharacteristic id) const { return Array[CharacteristicIndex(id)].Amount; }

// Changes the plain amount and not its operation, so a later Flatten of a sheet with operations
// overwrites it.
void Characteristics::Increment(ECharacteristic id, double amount) { Array[CharacteristicIndex(id)].Amount += amount; }

}  // namespace Ecs::Game
