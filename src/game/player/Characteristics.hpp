#pragma once
// The vocabulary of the player's characteristic sheet: how a value is built up (Operation), a value
// (Characteristic), a change to one characteristic from one source (Buff, BuffTime), the values of one
// tool (ToolCharacteristics) and a whole sheet (Characteristics).
//
// An Operation's value is Final × (Add − Sub + (Amount + Flat) × Multiply), in double precision.
// Adding operations stacks their multipliers additively (+50 % and +50 % make +100 %), which the
// buffs and upgrades of saved games are balanced on. Plain values, copied freely.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/identifier/ItemId.hpp"
#include "game/world/GameEnums.hpp"

namespace Ecs::Game {

using Tolvar::Identifier::ItemId;

enum class EBuffSource : std::uint8_t {
    Undefined = 0,
    Weapon = 1,
    Armor = 2,
    Tool = 3,
    Bonus = 4,
    Character = 5,
    Premium = 6,
};

inline constexpr std::size_t CharacteristicCount = static_cast<std::size_t>(ECharacteristic::LastCharacteristic);

struct Operation {
    double Add = 0.0;
    double Sub = 0.0;
    float Multiply = 1.0f;
    double Flat = 0.0;
    double Final = 1.0;
    double Amount = 0.0;

    Operation() = default;
    explicit Operation(double amount) : Amount(amount) {}
    // A multiplier of 0.25 means +25 %.
    Operation(double amount, float multiplier) : Multiply(multiplier + 1.0f), Amount(amount) {}

    double Value() const { return Final * (Add - Sub + (Amount + Flat) * Multiply); }
    // "Value = Final * ((Amount + Flat) * Multiply + (Add - Sub))", two decimals each.
    std::string ToString() const;

    friend Operation operator+(const Operation& a, const Operation& b);
    friend Operation operator*(const Operation& a, const Operation& b);
    // Sums clipped at 0; the multiplier is not clipped.
    friend Operation operator-(const Operation& a, const Operation& b);
    // The value of (the Operation of amount) + b.
    friend double operator+(double amount, const Operation& b) { return (Operation(amount) + b).Value(); }
    friend bool operator==(const Operation&, const Operation&) = default;
};

struct Characteristic {
    double Amount = 0.0;

    Characteristic() = default;
    Characteristic(double amount) : Amount(amount) {}
    operator double() const { return Amount; }
    // "CH[1.50]"
    std::string ToString() const;
};

struct Buff {
    EBuffSource Source = EBuffSource::Undefined;
    ECharacteristic Characteristic = ECharacteristic::HealthMaximum;
    Operation Value;

    Buff() = default;
    Buff(EBuffSource source, ECharacteristic characteristic, Operation value)
        : Source(source), Characteristic(characteristic), Value(value) {}
    Buff(EBuffSource source, ECharacteristic characteristic, double amount)
        : Source(source), Characteristic(characteristic), Value(amount) {}

    bool IsUnique() const { return false; }
    // One buff per source and characteristic: the value is not compared.
    friend bool operator==(const Buff& a, const Buff& b) {
        return a.Source == b.Source && a.Characteristic == b.Characteristic;
    }
};

struct BuffTime {
    ECharacteristic Characteristic = ECharacteristic::HealthMaximum;
    EBuffSource Source = EBuffSource::Undefined;
    float Duration = 0.0f;

    // A buff good only for matching: its value is all zero.
    Buff ToBuff() const;
};

class ToolCharacteristics {
public:
    using Map = std::unordered_map<ECharacteristic, Game::Characteristic>;

    // The characteristics a tool carries, in display order.
    static const std::array<ECharacteristic, 8> Base;

    ToolCharacteristics() { Characteristics.reserve(16); }

    // KeyNotFoundException when the tool lacks the characteristic.
    Game::Characteristic Get(ECharacteristic type) const;
    bool TryGet(ECharacteristic type, Game::Characteristic& value) const;
    void Set(ECharacteristic type, Game::Characteristic value) { Characteristics[type] = value; }
    // Becomes a copy of other (its id and exactly its values).
    void OverrideBy(const ToolCharacteristics& other);
    // Damage × DamageMultiplier / (AnimationDuration + Cooldown × (1 − cooldownReduction)).
    double Dps(float cooldownReduction) const;

    ItemId Id{};
    Map Characteristics;
};

class Characteristics {
public:
    explicit Characteristics(bool createOperations);

    // Each amount := 0 and each operation := the Operation of the source's amount; each tool present
    // here is overwritten from the source's tool of its type (KeyNotFoundException when the source lacks
    // it). Tools only the source has are not copied.
    void OverrideBy(const Characteristics& source);
    // Each amount := the value of its operation.
    void Flatten();
    // IndexOutOfRangeException outside 0..21.
    double Get(ECharacteristic id) const;
    void Increment(ECharacteristic id, double amount);

    std::array<Game::Characteristic, CharacteristicCount> Array{};
    std::vector<Operation> Operations;
    std::unordered_map<EInstrumentType, ToolCharacteristics> Tools;
};

// The index of a characteristic in the sheet's arrays; IndexOutOfRangeException outside 0..21.
std::size_t CharacteristicIndex(ECharacteristic id);

}  // namespace Ecs::Game
