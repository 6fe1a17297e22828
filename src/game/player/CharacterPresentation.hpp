#pragma once
// The player and the agents look and sound alive:
// - CharacterAnimation plays a character's strike with a speed that fits the strike's duration (an
//   agent's attack duration, the player's tool animation duration), clamped to 0.2-5;
// - PlayerStepSoundFeature hears a step each time the animator's pivot weight swings at least
//   StepThreshold away from the centre towards the side opposite the last step, and puffs ground
//   particles that depend on the block underfoot;
// - PlayerWeaponsBehaviour shows the model of the instrument in hand, the grade variant by index.
// Main thread only; the step feature only reads the animator and the player's components.

#include <memory>
#include <string>

#include "app/game/GameContracts.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/player/PlayerWeapons.hpp"
#include "game/world/GameConstants.hpp"
#include "game/world/GameDatabase.hpp"
#include "game/world/ResourceParticles.hpp"
#include "platform/render/EngineComponents.hpp"
#include "platform/scene/Component.hpp"

namespace Ecs::Sounds {
class SoundContext;
}

namespace Ecs::Game {

class CharacterAnimation {
public:
    static const int Chop;
    static const int ChopSpeedMultiplier;
    static const int Bow;
    static const int BowSpeedMultiplier;
    static constexpr float MinimumSpeed = 0.2f;
    static constexpr float MaximumSpeed = 5.0f;

    CharacterAnimation(std::shared_ptr<const GameConstants> constants,
                       std::shared_ptr<const PlayerCharacteristics> characteristics,
                       std::shared_ptr<const IGameDatabase> database);

    void Play(World& game, Entity agent, EInstrumentType instrument) const;
    float GetMultiplier(World& game, Entity agent, EInstrumentType instrument) const;
    void Play(World& game, Entity agent, float multiplier, EInstrumentType instrument) const;
    static void Play(Platform::Render::Animator& animator, int trigger, int speed, float multiplier);

private:
    std::shared_ptr<const GameConstants> _constants;
    std::shared_ptr<const PlayerCharacteristics> _characteristics;
    std::shared_ptr<const IGameDatabase> _database;
};

class PlayerStepSoundFeature final : public IGameExecuteFeature {
public:
    static constexpr float Centre = 0.02f;

    // sound may be null (steps are then only seen).
    PlayerStepSoundFeature(std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                           std::shared_ptr<const GameConstants> constants);
    void Execute(World& game) override;
    static EResourceParticle GetParticleType(Platform::Vector3 position);
    // The side of the last step: -1, 1, or 0 once the weight passed the centre.
    int Side() const { return _sign; }

private:
    int _sign = 0;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<const GameConstants> _constants;
};

}  // namespace Ecs::Game
