#pragma once
// How the rest of the game meets damage: the factory that turns a strike into a damage entity of the
// game world, the HUD's sink for damage numbers and the listeners of the player's death.

#include <cstdint>

#include "app/ecs/EcsTypes.hpp"
#include "game/world/GameEnums.hpp"
#include "game/world/GameIds.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Vector3.hpp"

namespace Ecs::Game {

// One damage number, handed over once the target's health has changed.
struct DamageValue {
    std::int32_t Value = 0;
    Platform::Vector3 Normal{};
    // The target's position at the hit.
    Platform::Vector3 Position{};
    EInstrumentType Type = EInstrumentType::None;
    bool IsCritical = false;
    bool ToPlayer = false;
    Entity Target{};
};

// Makes damage entities {Parent: the dealer, the target's reference, Damage} in the game world at
// once, so the damage feature applies them at its next execute.
class IDamageFactory {
public:
    virtual ~IDamageFactory() = default;
    // The player's own strike with the instrument, from the player's characteristics.
    virtual Entity Deal(Entity agent, Entity target, EInstrumentType instrument) = 0;
    // The prototype with its power scaled by the multiplier.
    virtual Entity Deal(Entity agent, Entity target, const Damage& prototype, float multiplier) = 0;
};

class IDamageDrawer {
public:
    virtual ~IDamageDrawer() = default;
    virtual void Draw(const DamageValue& value) = 0;
};

class IOnDeathListener {
public:
    virtual ~IOnDeathListener() = default;
    // The player was killed by a damage dealt by `agentId`.
    virtual void OnDeath(const AgentId& agentId) = 0;
};

}  // namespace Ecs::Game
