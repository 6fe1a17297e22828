/*
 * Plays the strike first and the struck one's answer second, choosing each by whether the entity
 * has ControlledByPlayer or by its agent record.
 */
#include "game/world/SoundExtensions.hpp"

#include "audio/SoundContext.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

void SoundExtensions::PlayDamage(Sounds::SoundContext& sound, std::string_view type, World& game, Entity agent,
                                 Entity target, const IGameDatabase& database) {
    if (game.Has<ControlledByPlayer>(agent))
        sound.Play("Damage", type);
    else
        sound.Play(GameExtensions::GetAgent(game, agent, database).Attack);
    // Filled by TryGetAgent and read just when that returns true; a target that is neither player
    // nor agent stays silent.
    const Agent* struck = nullptr;
    if (game.Has<ControlledByPlayer>(target))
        sound.Play("Player", "Damage");
    else if (GameExtensions::TryGetAgent(game, target, database, struck))
        sound.Play(struck->Pain);
}

// Takes no target and checks none: the caller must already know that the player was struck.
void SoundExtensions::PlayEnemyDamage(Sounds::SoundContext& sound, World& game, Entity agent,
                                      const IGameDatabase& database) {
    sound.Play(GameExtensions::GetAgent(game, agent, database).Attack);
    sound.Play("Player", "Damage");
}

}  // namespace Ecs::Game
