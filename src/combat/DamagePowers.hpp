#pragma once
// Whom a damage request reaches and how hard: the damage powers compute the Damage record once per
// request, the area says whom it reaches, and the combat damage dealer makes one damage entity of the
// game world per target through the game's damage factory and runs the prototype's damage lists.
//
// The dealer skips (and destroys) a request without a Damage record or whose dealer is gone, skips a
// target that is gone, never leaves a Targets entry behind and releases the request's curve handle.

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatTypes.hpp"
#include "combat/DamageContracts.hpp"
#include "game/world/GameEnums.hpp"
#include "platform/core/Pools.hpp"

namespace Ecs::Game {
class PlayerCharacteristics;
}

namespace Ecs::Combat {

using Game::EInstrumentType;

class PlayerDamagePower final : public ADamagePower {
public:
    void Calculate(CommandBuffer& buffer, Entity projectile, Entity damage) override;

    // The player's strike power with the instrument; KeyNotFoundException without its tool,
    // ArgumentOutOfRangeException ("instrument") for one that is neither a gathering tool nor a weapon.
    static double GetPower(const Game::PlayerCharacteristics& player, EInstrumentType instrument);
    static double GetPower(EInstrumentType instrument);
    // The formula with its four values, "(PP[5.00]+TD[3.00]) * (PPM[1.20]+TDM[1.50]-1)".
    static std::string GetPowerString(const Game::PlayerCharacteristics& player, EInstrumentType instrument);
    static std::string GetPowerString(EInstrumentType instrument);
    // The sword steals life; every other instrument none.
    static double GetLifesteal(const Game::PlayerCharacteristics& player, EInstrumentType instrument);

    EInstrumentType _type = EInstrumentType::None;
};

class AgentDamage final : public ADamagePower {
public:
    void Calculate(CommandBuffer& buffer, Entity projectile, Entity damage) override;
};

class BaseDamagePower final : public ADamagePower {
public:
    void Calculate(CommandBuffer& buffer, Entity projectile, Entity damage) override;

    EInstrumentType _type = EInstrumentType::None;
    float _power = 0.0f;
    float _criticalChance = 0.0f;
    float _criticalMultiplier = 0.0f;
};

// The request's own target, at full strength.
class TargetDamageArea final : public ADamageArea {
public:
    void Build(CommandBuffer& buffer, Entity projectile, Entity damage) override;
};

using AreaList = Platform::PooledList<MultiplierEntityReference>;

class IAreaDamageFilter {
public:
    virtual ~IAreaDamageFilter() = default;
    virtual bool Accepts(Entity combat) = 0;
    virtual AreaList ProcessArea(Entity combat) = 0;
};

class TargetAreaDamageFilter final : public IAreaDamageFilter {
public:
    bool Accepts(Entity combat) override;
    AreaList ProcessArea(Entity combat) override;
};

class IAreaPowerCalculator {
public:
    virtual ~IAreaPowerCalculator() = default;
    virtual float GetPower(Entity combat, float linearPower) = 0;
};

class ClampAreaPowerCalculator final : public IAreaPowerCalculator {
public:
    float GetPower(Entity combat, float linearPower) override;
};

class CombatDamageDealer {
public:
    CombatDamageDealer(std::vector<std::shared_ptr<IAreaDamageFilter>> filters,
                       std::shared_ptr<Game::IDamageFactory> damage);

    void DealDamage(Entity combat);

private:
    bool TryGetFilter(Entity combat, IAreaDamageFilter*& filter);
    void DealDamageToAgent(Entity combat, const MultiplierEntityReference& value);
    void PropagateDamageEvent(Entity request, const MultiplierEntityReference& target);
    void PropagateDamageEventOnce(Entity request);

    std::vector<std::shared_ptr<IAreaDamageFilter>> _filters;
    std::shared_ptr<Game::IDamageFactory> _damage;
};

}  // namespace Ecs::Combat
