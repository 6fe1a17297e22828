/*
 * Turns character state into animator calls, step sounds and ground puffs. Both classes find the
 * animator through one lookup by entity, but a strike throws when it is missing while the step
 * feature skips the call. A strike goes from the instrument to a speed multiplier, then to a
 * trigger and a speed parameter. The step feature carries just the side of the last step from one
 * Execute to the next.
 */
#include "game/player/CharacterPresentation.hpp"

#include <algorithm>
#include <cmath>

#include "audio/SoundContext.hpp"
#include "game/world/GameExtensions.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/VoxelFeature.hpp"
#include "game/world/WorldComponents.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Game {

namespace {

// Null when the entity has no handle, the handle has no slot or the slot holds no animator, so
// callers must test the result.
Platform::Render::Animator* AnimatorOf(World& game, Entity entity) {
    const AnimatorHandle* handle = game.TryGet<AnimatorHandle>(entity);
    if (handle == nullptr) return nullptr;
    const AnimatorSlot* slot = GameResources::Animators().TryGet(*handle);
    return slot ? slot->Value.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- CharacterAnimation

const int CharacterAnimation::Chop = Platform::Render::Animator::StringToHash("Chop");
const int CharacterAnimation::ChopSpeedMultiplier = Platform::Render::Animator::StringToHash("ChopSpeedMultiplier");
const int CharacterAnimation::Bow = Platform::Render::Animator::StringToHash("Bow");
const int CharacterAnimation::BowSpeedMultiplier = Platform::Render::Animator::StringToHash("BowSpeedMultiplier");

CharacterAnimation::CharacterAnimation(std::shared_ptr<const GameConstants> constants,
                                       std::shared_ptr<const PlayerCharacteristics> characteristics,
                                       std::shared_ptr<const IGameDatabase> database)
    : _constants(std::move(constants)), _characteristics(std::move(characteristics)), _database(std::move(database)) {}

// Divides the instrument's animation speed by the strike's duration: speed 1 and duration 0.5 give
// 2. The result is not yet clamped.
float CharacterAnimation::GetMultiplier(World& game, Entity agent, EInstrumentType instrument) const {
    const float speed = _constants->AnimationSpeed.Get(instrument);
    const Agent* record = nullptr;
    // An entity without an AgentId, or with no agent record, falls through to the player's tool
    // duration.
    if (game.Has<AgentId>(agent) && GameExtensions::TryGetAgent(game, agent, *_database, record))
        return speed / record->AttackDuration;
    const double duration = _characteristics->GetTool(instrument, ECharacteristic::AnimationDuration).Amount;
    return speed / static_cast<float>(duration);
}

void CharacterAnimation::Play(World& game, Entity agent, EInstrumentType instrument) const {
    Play(game, agent, GetMultiplier(game, agent, instrument), instrument);
}

void CharacterAnimation::Play(World& game, Entity agent, float multiplier, EInstrumentType instrument) const {
    Platform::Render::Animator* animator = AnimatorOf(game, agent);
    if (animator == nullptr) throw Platform::MissingReferenceError("The character's animator is gone");
    switch (instrument) {
        // None shares the Chop trigger with the melee tools, so it still plays a strike. A value
        // not listed leaves the switch and throws.
        case EInstrumentType::None:
        case EInstrumentType::Axe:
        case EInstrumentType::Pickaxe:
        case EInstrumentType::Shovel:
        case EInstrumentType::Sword:
            Play(*animator, Chop, ChopSpeedMultiplier, multiplier);
            return;
        case EInstrumentType::Bow:
            Play(*animator, Bow, BowSpeedMultiplier, multiplier);
            return;
    }
    throw Platform::ArgumentOutOfRangeException("instrument", std::to_string(static_cast<int>(instrument)));
}

void CharacterAnimation::Play(Platform::Render::Animator& animator, int trigger, int speed, float multiplier) {
    animator.SetTrigger(trigger);
    // A multiplier of 8 plays at 5 and one of 0.1 at 0.2.
    animator.SetFloat(speed, std::clamp(multiplier, MinimumSpeed, MaximumSpeed));
}

// ---------------------------------------------------------------- PlayerStepSoundFeature

PlayerStepSoundFeature::PlayerStepSoundFeature(std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                               std::shared_ptr<const GameConstants> constants)
    : _sound(std::move(sound)), _constants(std::move(constants)) {}

void PlayerStepSoundFeature::Execute(World& game) {
    const Entity player = GameExtensions::GetPlayer(game);
    if (player == Entity::Null) return;
    const Platform::Render::Animator* animator = AnimatorOf(game, player);
    if (animator == nullptr) return;
    const float a = animator->pivotWeight - 0.5f;
    // Passing the centre forgets the last side, so the next swing counts even if it returns to the
    // same side.
    if (std::abs(a) < Centre) _sign = 0;
    const int s = a > 0.0f ? 1 : -1;
    // With a StepThreshold of 0.2, weight 0.75 gives a = 0.25 and a step on side 1; going on to
    // 0.8 gives none, and 0.25 gives a = -0.25 and a step on side -1.
    if (s == _sign || std::abs(a) < _constants->PlayerMovement.StepThreshold) return;
    _sign = s;
    if (_sound) _sound->Play("Player", "Steps");
    ParticlesContext* particles = ParticlesContext::Instance();
    if (particles == nullptr) return;
    const Platform::Vector3 position = game.Get<Position>(player).Vector;
    const Angle* angle = game.TryGet<Angle>(player);
    // The puff goes backwards from the heading; without an Angle that is plain -Z.
    const Platform::Quaternion heading = angle ? angle->ToQuaternion() : Platform::Quaternion::Identity();
    particles->CreateParticleAt(position + Platform::Vector3{0.0f, 0.1f, 0.0f}, GetParticleType(position),
                                heading * Platform::Vector3{0.0f, 0.0f, -1.0f}, Int2{1, 3}, 0.33f);
}

EResourceParticle PlayerStepSoundFeature::GetParticleType(Platform::Vector3 position) {
    std::string block;
    // A position without a block name gives wood chips, while a named block not listed below gives
    // dust.
    if (!VoxelFeature::TryGetBlockNameAt(position, block)) return EResourceParticle::WoodChips;
    if (block == "Pavement.Block" || block == "Pavement.Block.Grassy") return EResourceParticle::Dust;
    if (block == "Grassy.Block") return EResourceParticle::Grass;
    if (block == "Planks.Block") return EResourceParticle::WoodChips;
    return EResourceParticle::Dust;
}

}  // namespace Ecs::Game
