/*
 * Turns a strike into one entity of the game world that carries the damage, its dealer and its
 * target. Both Deal overloads only fill in a Damage and end in Create, so health is not touched
 * here. The player's strike reads power, lifesteal and critical values from the characteristics;
 * the other overload copies them from a prototype and scales the power.
 */
#include "combat/DamageFactory.hpp"

#include <string>

#include "app/ecs/Parent.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Random.hpp"

namespace Ecs::Game {

// Flat values are added first, then multiplied. Both multipliers count 1 as neutral, so one is
// subtracted from their sum: base 10, tool 5 and multipliers 1.5 and 1.2 give 15 * 1.7 = 25.5. The
// tool is looked up before the switch, so a missing tool throws ahead of the
// unsupported-instrument error.
double DamageFactory::GetPower(EInstrumentType instrument) const {
    const double toolDamage = _player->GetTool(instrument, ECharacteristic::Damage);
    const double toolMultiplier = _player->GetTool(instrument, ECharacteristic::DamageMultiplier);
    switch (instrument) {
        case EInstrumentType::Axe:
        case EInstrumentType::Pickaxe:
        case EInstrumentType::Shovel:
            return (_player->Get(ECharacteristic::Production) + toolDamage) *
                   (_player->Get(ECharacteristic::ProductionMultiplier) + toolMultiplier - 1.0);
        case EInstrumentType::Sword:
        case EInstrumentType::Bow:
            return (_player->Get(ECharacteristic::Damage) + toolDamage) *
                   (_player->Get(ECharacteristic::DamageMultiplier) + toolMultiplier - 1.0);
        default:
            throw Platform::ArgumentOutOfRangeException("instrument", std::to_string(static_cast<int>(instrument)));
    }
}

double DamageFactory::GetLifesteal(EInstrumentType instrument) const {
    return instrument == EInstrumentType::Sword ? _player->Get(ECharacteristic::Lifesteal).Amount : 0.0;
}

Entity DamageFactory::Deal(Entity agent, Entity target, EInstrumentType instrument) {
    Damage damage;
    damage.Power = GetPower(instrument);
    damage.Lifesteal = GetLifesteal(instrument);
    damage.IsCritical = _player->Get(ECharacteristic::CriticalChance).Amount > Platform::Random::Shared().Value();
    damage.CriticalMultiplier = _player->Get(ECharacteristic::CriticalMultiplier);
    damage.Type = instrument;
    return Create(agent, target, damage);
}

Entity DamageFactory::Deal(Entity agent, Entity target, const Damage& prototype, float multiplier) {
    // Dealer and normal stay empty: a player killed by a scaled damage is reported with the empty id.
    Damage damage;
    // Only the power is scaled: 40 at multiplier 0.5 becomes 20, while lifesteal and the critical
    // result, which is not rolled again, pass through unchanged.
    damage.Power = prototype.Power * static_cast<double>(multiplier);
    damage.Lifesteal = prototype.Lifesteal;
    damage.Type = prototype.Type;
    damage.IsCritical = prototype.IsCritical;
    damage.CriticalMultiplier = prototype.CriticalMultiplier;
    return Create(agent, target, damage);
}

// Each entity is resolved through its own WorldId, because dealer and target need not belong to
// the game world.
Entity DamageFactory::Create(Entity agent, Entity target, const Damage& damage) {
    auto referenceOf = [](Entity entity) {
        World* world = World::Get(entity.WorldId);
        return world && world->IsAlive(entity) ? world->Reference(entity) : EntityReference::Null;
    };
    return _game.Create(Parent(referenceOf(agent)), referenceOf(target), damage);
}

}  // namespace Ecs::Game
