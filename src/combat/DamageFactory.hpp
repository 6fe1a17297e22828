#pragma once
// The game scope's damage factory. A player strike takes its power from the instrument's tool and
// the player's characteristics (production for the gathering tools, damage for the weapons) and
// rolls its critical hit on the engine's shared random source when it is made. A dealer or target
// that is already gone is stored as the null reference; the damage feature then drops the damage.

#include <memory>

#include "combat/DamageContracts.hpp"
#include "game/player/PlayerCharacteristics.hpp"

namespace Ecs::Game {

class DamageFactory final : public IDamageFactory {
public:
    DamageFactory(std::shared_ptr<const PlayerCharacteristics> player, World& game)
        : _player(std::move(player)), _game(game) {}

    Entity Deal(Entity agent, Entity target, EInstrumentType instrument) override;
    Entity Deal(Entity agent, Entity target, const Damage& prototype, float multiplier) override;

    // KeyNotFoundException when the player has no tool of the instrument; ArgumentOutOfRangeException
    // ("instrument") for an instrument that is neither a gathering tool nor a weapon.
    double GetPower(EInstrumentType instrument) const;
    double GetLifesteal(EInstrumentType instrument) const;

private:
    Entity Create(Entity agent, Entity target, const Damage& damage);

    std::shared_ptr<const PlayerCharacteristics> _player;
    World& _game;
};

}  // namespace Ecs::Game
