#pragma once
// The records of the game database: authored data with public fields, read-only for the whole run.
// Apart from Agent::GetParameter and the three queries of Spawner they carry no logic.

#include <cstdint>
#include <string>
#include <vector>

#include "game/world/GameComponents.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/QuestData.hpp"
#include "inventory/EGrade.hpp"

namespace Ecs::Game {

using Tolvar::Hoardwell::EGrade;

// A drop: it happens unless a random value exceeds Chance; the quantity is drawn in [Minimum, Maximum].
struct BlockResource {
    ItemId Id{};
    float Chance = 0.0f;
    double Minimum = 0.0;
    double Maximum = 0.0;
    friend bool operator==(const BlockResource&, const BlockResource&) = default;
};

struct Agent {
    AgentId Id{};
    Prefab Fsm;
    std::vector<BlockResource> Rewards;
    double Experience = 0.0;
    double Health = 0.0;
    float HealthRegeneration = 0.0f;
    float HealthIdleDuration = 0.0f;
    double Defense = 0.0;
    float DefensePercentage = 0.0f;
    EInstrumentType AttackType = EInstrumentType::None;
    double AttackPower = 0.0;
    float AttackDuration = 0.0f;
    float AttackRadius = 0.0f;
    float AttackCooldown = 0.0f;
    float AttackPause = 0.0f;
    float CriticalChance = 0.0f;
    float CriticalDamageMultiplier = 0.0f;
    float Speed = 0.0f;
    float SpeedVigilant = 0.0f;
    float SpeedPursuit = 0.0f;
    float SpeedTransformationDuration = 0.0f;
    float PerceptionRadius = 0.0f;
    float PursuitDuration = 0.0f;
    SoundEventId Pain{};
    SoundEventId Death{};
    SoundEventId Attack{};

    // The field of the same name, widened; a value outside the enumeration throws
    // ArgumentOutOfRangeException for "parameter".
    double GetParameter(EAgentParameter parameter) const;
    // "DB.Agent[Agent.Boar]"
    std::string ToString() const;
};

struct Block {
    BlockId Id{};
    EInstrumentType InstrumentType = EInstrumentType::None;
    EGrade GradeRequired = EGrade::None;
    // Health of one stage.
    double Health = 0.0;
    double Experience = 0.0;
    std::vector<BlockResource> Resources;
    SoundEventId DestroySound{};
};

struct CharacterAttack {
    EInstrumentType Type = EInstrumentType::None;
    double Damage = 0.0;
    float DamageMultiplier = 0.0f;
    double AoeDamage = 0.0;
    float AoeDamageMultiplier = 0.0f;
    double Lifesteal = 0.0;
    float LifestealMultiplier = 0.0f;
};

struct CharacterLevel {
    // Experience needed to leave this level.
    std::int64_t NextLevelExperience = 0;
    float ExperienceMultiplier = 0.0f;
    double Health = 0.0;
    float HealthRegeneration = 0.0f;
    std::vector<CharacterAttack> Attack;
    double Resistance = 0.0;
    float ResistanceMultiplier = 0.0f;
    float CarryWeight = 0.0f;
    float CarryWeightMultiplier = 0.0f;
    float Speed = 0.0f;
    float SpeedMultiplier = 0.0f;
    float CriticalHitChance = 0.0f;
    float CriticalHitMultiplier = 0.0f;
    float ResourceMultiplierChance = 0.0f;
    float ProductionMultiplier = 0.0f;
    // Share of carried resources lost on death.
    float ResourceLostMultiplier = 0.0f;
};

struct Character {
    CharacterId Id{};
    // One per player level, from level 0.
    std::vector<CharacterLevel> Levels;
};

struct ToolEffect {
    ECharacteristic Type = ECharacteristic::HealthMaximum;
    double Add = 0.0;
    float Multiply = 0.0f;
};

struct Tool {
    ItemId Id{};
    EInstrumentType Type = EInstrumentType::None;
    double Damage = 0.0;
    float DamageMultiplier = 0.0f;
    float CriticalChance = 0.0f;
    float CriticalChanceMultiplier = 0.0f;
    float AnimationDuration = 0.0f;
    float Range = 0.0f;
    float Cooldown = 0.0f;
    EGrade Grade = EGrade::None;
    std::vector<ToolEffect> Effects;
};

struct BuffValue {
    ECharacteristic Type = ECharacteristic::HealthMaximum;
    double Add = 0.0;
    double Multiplier = 0.0;
};

struct UpgradeLevel {
    // House level needed.
    std::int32_t Requirement = 0;
    std::vector<Game::Price> Price;
    std::vector<BuffValue> Buffs;
};

struct Upgrade {
    UpgradeId Id{};
    std::vector<UpgradeLevel> Levels;
};

struct ManufactureRecipeLevel {
    std::int32_t RequiredLevel = 0;
    std::vector<Price> Result;
    std::vector<Price> Requirements;
    float Duration = 0.0f;
};

struct ManufactureRecipe {
    // The product.
    ItemId Id{};
    std::vector<ManufactureRecipeLevel> Levels;

    // The entry of exactly manufactureLevel, else the last entry below it in list order (not the one of
    // the highest level); false when every entry is above it, the result then being the first entry.
    // IndexOutOfRangeException for a recipe without levels.
    bool TryGetForLevel(std::int32_t manufactureLevel, const ManufactureRecipeLevel*& result) const;
    // The index of the first entry whose results have the recipe's count and first item; -1 when none.
    std::int32_t TryGetLevelForRecipe(const ManufactureRecipeLevel& recipe) const;
};

struct Manufacture {
    ManufactureId Id{};
    std::vector<ManufactureRecipe> Recipes;
};

struct StructureLevel {
    // Object-template name of the structure at this level.
    std::string Prefab;
    std::int32_t PlayerLevel = 0;
    std::vector<Game::Price> Price;
};

struct Structure {
    StructureId Id{};
    EStructureType Type = EStructureType::Landmark;
    bool IsVisible = false;
    // The window opened for the structure.
    std::string Window;
    std::vector<StructureLevel> Levels;
};

struct SpawnRecord {
    Game::Prefab Prefab;
    Game::AgentId AgentId{};
    // Seconds until respawn.
    float Cooldown = 0.0f;
    std::uint8_t Quantity = 0;
};

// Also the component of spawner entities.
struct Spawner {
    SpawnerId Id{};
    std::vector<SpawnRecord> Entries;

    // The first entry whose template name equals the given one; none throws
    // "Entry with id '<name>' was not found!".
    const SpawnRecord& Get(const Prefab& prefab) const;
    bool Has(const AgentId& agentId) const;
    // The sum of Quantity over the entries of that agent.
    std::int32_t Count(const AgentId& agentId) const;
};

struct ItemBuff {
    ECharacteristic Buff = ECharacteristic::HealthMaximum;
    float Value = 0.0f;
    float Multiplier = 0.0f;
};

// A timed buff item.
struct Consumable {
    ItemId Id{};
    std::int32_t Cooldown = 0;
    std::int32_t Duration = 0;
    std::vector<ItemBuff> ItemBuffs;
};

}  // namespace Ecs::Game
