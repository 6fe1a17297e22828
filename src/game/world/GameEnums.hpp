/*
 * Fixes the numeric values of the game's enumerations and pairs member names with members through
 * EnumNames specializations, which code reading or writing names can look up by type. Two of the
 * tables cover the inventory's own EGrade and EItemType. Values, names and table sizes are written
 * out by hand, so adding or renaming a member means changing the enumeration and its table
 * together. EStructureState, EStopState and ECompassType are plain values without a name table in
 * this header.
 */
#pragma once
// Enumerations that the game records and components share, with their name tables (the data
// documents spell the members by name).

#include <array>
#include <cstdint>

#include "foundation/extensions/EnumNames.hpp"
#include "inventory/EGrade.hpp"
#include "inventory/EItemType.hpp"

namespace Ecs::Game {

// None is zero, so a value-initialized field means no instrument.
enum class EInstrumentType : std::int32_t { None = 0, Axe = 1, Pickaxe = 2, Shovel = 3, Sword = 4, Bow = 5 };

// One byte; the characteristic sheet's arrays are indexed by it.
enum class ECharacteristic : std::uint8_t {
    // The values serve as array indices, so they run from 0 without gaps. Zero is a real
    // characteristic here: a value-initialized ECharacteristic means HealthMaximum, not an absent
    // one.
    HealthMaximum = 0,
    Lifesteal = 1,
    Speed = 2,
    SpeedMultiplier = 3,
    CriticalChance = 4,
    CriticalMultiplier = 5,
    Damage = 6,
    DamageMultiplier = 7,
    AnimationDuration = 8,
    Production = 9,
    ProductionMultiplier = 10,
    Cooldown = 11,
    Range = 12,
    ResourceLostMultiplier = 13,
    HealthRegeneration = 14,
    Weight = 15,
    WeightMultiplier = 16,
    Resistance = 17,
    ResistanceMultiplier = 18,
    Grade = 19,
    CooldownReduction = 20,
    ProductionCooldownReduction = 21,
    // The end marker rather than a characteristic: the real ones take 0 to 21, so its value equals
    // their count, and an array of that size has one slot for each. A new characteristic goes
    // before it, taking 22 and moving the marker to 23.
    LastCharacteristic = 22,
};

// Several names also occur in ECharacteristic with other numbers: Speed is 9 here and 2 there,
// HealthRegeneration 3 here and 14 there. Convert between the two member by member, never by
// casting the number.
enum class EAgentParameter : std::int32_t {
    Health = 0,
    Defense = 1,
    DefensePercentage = 2,
    HealthRegeneration = 3,
    AttackPower = 4,
    AttackDuration = 5,
    AttackRadius = 6,
    CriticalChance = 7,
    CriticalDamageMultiplier = 8,
    Speed = 9,
    SpeedVigilant = 10,
    SpeedPursuit = 11,
    SpeedTransformationDuration = 12,
    PerceptionRadius = 13,
    PursuitDuration = 14,
};

// There is no empty member; a value-initialized type reads as Landmark.
enum class EStructureType : std::int32_t { Landmark = 0, Manufacture = 1, Agent = 2 };
// A value-initialized state is NotBuilt.
enum class EStructureState : std::int32_t { NotBuilt = 0, Building = 1, Built = 2, Upgrading = 3, Working = 4 };
enum class EStopState : std::int32_t { None = 0, ByAnimation = 1, ByAbility = 2 };
// Zero is Object, so absence has to be expressed by something other than this type.
enum class ECompassType : std::int32_t { Object = 0, Structure = 1, Position = 2, Home = 3, Resource = 4, Agent = 5 };

}  // namespace Ecs::Game

namespace Tolvar::Extensions {

// The specializations sit in this namespace because the language wants them in one that encloses
// the primary template. They must be visible before the first use that would instantiate EnumNames
// for the type, so code that needs the names includes this header.
template <>
struct EnumNames<Ecs::Game::EInstrumentType> {
    using E = Ecs::Game::EInstrumentType;
    // Plain text, so renaming the enumeration does not update it.
    static constexpr std::string_view TypeName = "EInstrumentType";
    // The second pair of braces opens the array inside std::array; without it the first entry
    // would be taken as the initializer of that whole array and the rest would not compile. The
    // size must match the list: a smaller one is refused by the compiler, while a larger one would
    // pad the end with value-initialized entries.
    static constexpr std::array<EnumName<E>, 6> Entries{{{"None", E::None},
                                                         {"Axe", E::Axe},
                                                         {"Pickaxe", E::Pickaxe},
                                                         {"Shovel", E::Shovel},
                                                         {"Sword", E::Sword},
                                                         {"Bow", E::Bow}}};
};

template <>
struct EnumNames<Ecs::Game::ECharacteristic> {
    using E = Ecs::Game::ECharacteristic;
    static constexpr std::string_view TypeName = "ECharacteristic";
    // One entry fewer than the enumeration has members: LastCharacteristic is left out, so the
    // marker has no name in the table. A new characteristic raises this 22 to 23 along with the
    // marker.
    static constexpr std::array<EnumName<E>, 22> Entries{
        {{"HealthMaximum", E::HealthMaximum},
         {"Lifesteal", E::Lifesteal},
         {"Speed", E::Speed},
         {"SpeedMultiplier", E::SpeedMultiplier},
         {"CriticalChance", E::CriticalChance},
         {"CriticalMultiplier", E::CriticalMultiplier},
         {"Damage", E::Damage},
         {"DamageMultiplier", E::DamageMultiplier},
         {"AnimationDuration", E::AnimationDuration},
         {"Production", E::Production},
         {"ProductionMultiplier", E::ProductionMultiplier},
         {"Cooldown", E::Cooldown},
         {"Range", E::Range},
         {"ResourceLostMultiplier", E::ResourceLostMultiplier},
         {"HealthRegeneration", E::HealthRegeneration},
         {"Weight", E::Weight},
         {"WeightMultiplier", E::WeightMultiplier},
         {"Resistance", E::Resistance},
         {"ResistanceMultiplier", E::ResistanceMultiplier},
         {"Grade", E::Grade},
         {"CooldownReduction", E::CooldownReduction},
         {"ProductionCooldownReduction", E::ProductionCooldownReduction}}};
};

template <>
struct EnumNames<Ecs::Game::EAgentParameter> {
    using E = Ecs::Game::EAgentParameter;
    static constexpr std::string_view TypeName = "EAgentParameter";
    // The 15 entries cover the values 0 to 14.
    static constexpr std::array<EnumName<E>, 15> Entries{
        {{"Health", E::Health},
         {"Defense", E::Defense},
         {"DefensePercentage", E::DefensePercentage},
         {"HealthRegeneration", E::HealthRegeneration},
         {"AttackPower", E::AttackPower},
         {"AttackDuration", E::AttackDuration},
         {"AttackRadius", E::AttackRadius},
         {"CriticalChance", E::CriticalChance},
         {"CriticalDamageMultiplier", E::CriticalDamageMultiplier},
         {"Speed", E::Speed},
         {"SpeedVigilant", E::SpeedVigilant},
         {"SpeedPursuit", E::SpeedPursuit},
         {"SpeedTransformationDuration", E::SpeedTransformationDuration},
         {"PerceptionRadius", E::PerceptionRadius},
         {"PursuitDuration", E::PursuitDuration}}};
};

template <>
struct EnumNames<Ecs::Game::EStructureType> {
    using E = Ecs::Game::EStructureType;
    static constexpr std::string_view TypeName = "EStructureType";
    // Manufacture and Agent here name kinds of structure, not the records of the same names.
    static constexpr std::array<EnumName<E>, 3> Entries{
        {{"Landmark", E::Landmark}, {"Manufacture", E::Manufacture}, {"Agent", E::Agent}}};
};

template <>
struct EnumNames<Tolvar::Hoardwell::EGrade> {
    using E = Tolvar::Hoardwell::EGrade;
    static constexpr std::string_view TypeName = "EGrade";
    // None has an entry as well, so an absent grade can be spelled out by name.
    static constexpr std::array<EnumName<E>, 10> Entries{{{"None", E::None},
                                                          {"Common", E::Common},
                                                          {"Uncommon", E::Uncommon},
                                                          {"Rare", E::Rare},
                                                          {"Epic", E::Epic},
                                                          {"Legendary", E::Legendary},
                                                          {"Mythical", E::Mythical},
                                                          {"Mathematical", E::Mathematical},
                                                          {"Chemical", E::Chemical},
                                                          {"Astronomical", E::Astronomical}}};
};

template <>
struct EnumNames<Tolvar::Hoardwell::EItemType> {
    using E = Tolvar::Hoardwell::EItemType;
    static constexpr std::string_view TypeName = "EItemType";
    // Unlike the grades, this table has no None entry.
    static constexpr std::array<EnumName<E>, 3> Entries{
        {{"Resource", E::Resource}, {"Tool", E::Tool}, {"Key", E::Key}}};
};

}  // namespace Tolvar::Extensions
