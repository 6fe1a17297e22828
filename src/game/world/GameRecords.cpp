/*
 * Reads values out of authored records: an agent's fields by enumerator, spawner entries by
 * template name or agent, and recipe levels by manufacture level or by result. The list queries
 * walk their entries in order, so where several match, the authored order decides which one is
 * returned. References and pointers handed out point into the record's own vectors and hold only
 * while those stay unmodified.
 */
#include "game/world/GameRecords.hpp"

#include <string>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/core/Errors.hpp"

namespace Ecs::Game {

double Agent::GetParameter(EAgentParameter parameter) const {
    // There is no default case: a value without a case of its own leaves the switch and reaches
    // the throw, which puts its number in the message.
    switch (parameter) {
        case EAgentParameter::Health:
            return Health;
        case EAgentParameter::Defense:
            return Defense;
        case EAgentParameter::DefensePercentage:
            return DefensePercentage;
        case EAgentParameter::HealthRegeneration:
            return HealthRegeneration;
        case EAgentParameter::AttackPower:
            return AttackPower;
        case EAgentParameter::AttackDuration:
            return AttackDuration;
        case EAgentParameter::AttackRadius:
            return AttackRadius;
        case EAgentParameter::CriticalChance:
            return CriticalChance;
        case EAgentParameter::CriticalDamageMultiplier:
            return CriticalDamageMultiplier;
        case EAgentParameter::Speed:
            return Speed;
        case EAgentParameter::SpeedVigilant:
            return SpeedVigilant;
        case EAgentParameter::SpeedPursuit:
            return SpeedPursuit;
        case EAgentParameter::SpeedTransformationDuration:
            return SpeedTransformationDuration;
        case EAgentParameter::PerceptionRadius:
            return PerceptionRadius;
        case EAgentParameter::PursuitDuration:
            return PursuitDuration;
    }
    throw Tolvar::Extensions::ArgumentOutOfRangeException("parameter", std::to_string(static_cast<int>(parameter)));
}

std::string Agent::ToString() const { return "DB.Agent[" + Id.ToString() + "]"; }

const SpawnRecord& Spawner::Get(const Game::Prefab& prefab) const {
    for (const SpawnRecord& entry : Entries)
        if (entry.Prefab.Id == prefab.Id) return entry;
    throw Tolvar::Database::KeyNotFoundException("Entry with id '" + prefab.Id + "' was not found!");
}

bool Spawner::Has(const Game::AgentId& agentId) const {
    for (const SpawnRecord& entry : Entries)
        if (entry.AgentId == agentId) return true;
    return false;
}

std::int32_t Spawner::Count(const Game::AgentId& agentId) const {
    std::int32_t count = 0;
    // Entries of 3 and 2 for one agent give 5. The sum is 32 bits wide, so it can pass the 255
    // that a single Quantity can hold. An entry with Quantity 0 adds nothing here, yet Has still
    // reports its agent.
    for (const SpawnRecord& entry : Entries)
        if (entry.AgentId == agentId) count += entry.Quantity;
    return count;
}

bool ManufactureRecipe::TryGetForLevel(std::int32_t manufactureLevel, const ManufactureRecipeLevel*& result) const {
    if (Levels.empty()) throw Platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    // Set before the walk, so the caller gets a readable entry even when the answer is false.
    result = &Levels.front();
    bool found = false;
    for (const ManufactureRecipeLevel& level : Levels) {
        if (level.RequiredLevel == manufactureLevel) {
            result = &level;
            return true;
        }
        // With entries for levels 1, 3 and 5 and a manufacture at 4, the walk takes 1, replaces it
        // with 3, passes over 5 and returns true with 3. Listed as 3, 1, 5 it would end on 1, so
        // the nearest lower level wins only in ascending lists.
        if (level.RequiredLevel < manufactureLevel) {
            result = &level;
            found = true;
        }
    }
    return found;
}

std::int32_t ManufactureRecipe::TryGetLevelForRecipe(const ManufactureRecipeLevel& recipe) const {
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const std::vector<Price>& result = Levels[i].Result;
        // Equal sizes also guard the front() calls below: once one list is known to hold an item,
        // so does the other.
        if (result.size() != recipe.Result.size()) continue;
        // Two recipes without results match by their count alone.
        if (result.empty() || result.front().Id == recipe.Result.front().Id) return static_cast<std::int32_t>(i);
    }
    return -1;
}

}  // namespace Ecs::Game
