#pragma once
// The sounds of a hit, by who struck and who was struck: the player's strike is heard as "Damage."
// followed by its instrument's name, an agent's as its record's attack; the player struck says
// "Player.Damage", an agent its record's pain, anything else nothing. Main thread only; an agent whose
// record the database lacks fails with the database's message.

#include <string_view>

#include "app/ecs/EcsTypes.hpp"

namespace Ecs::Sounds {
class SoundContext;
}

namespace Ecs::Game {

class IGameDatabase;

struct SoundExtensions {
    // `type`: the instrument's name ("Sword"), the second word of the player's strike sound.
    static void PlayDamage(Sounds::SoundContext& sound, std::string_view type, World& game, Entity agent, Entity target,
                           const IGameDatabase& database);
    // An agent's hit on the player: its attack, then "Player.Damage".
    static void PlayEnemyDamage(Sounds::SoundContext& sound, World& game, Entity agent, const IGameDatabase& database);
};

}  // namespace Ecs::Game
