#include "game/world/GameRecords.hpp"

#include <string>

#include "foundation/database/DatabaseErrors.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"

namespace Ecs::Game {

double Agent::GetParameter(EAgentParameter parameter) const {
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
    for (const SpawnRecord& entry : Entries)
        if (entry.AgentId == agentId) count += entry.Quantity;
    return count;
}

}  // namespace Ecs::Game
