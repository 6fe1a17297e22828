/*
 * Counts a cooldown down by the frame's delta and, when it runs out, adds one tick of health
 * directly to the player's Health, capped at Maximum.
 */
#include "combat/PlayerHealthRegenerationFeature.hpp"

#include <algorithm>

#include "game/world/GameExtensions.hpp"
#include "game/world/WorldComponents.hpp"

namespace Ecs::Game {

PlayerHealthRegenerationFeature::PlayerHealthRegenerationFeature(
    std::shared_ptr<const PlayerCharacteristics> characteristics, std::shared_ptr<const GameConstants> constants,
    std::shared_ptr<const Tolvar::ITime> time)
    : _characteristics(std::move(characteristics)), _constants(std::move(constants)), _time(std::move(time)) {}

void PlayerHealthRegenerationFeature::Execute(World& game) {
    _cooldown -= _time->Delta();
    if (_cooldown > 0.0f) return;
    const HealthRegeneration& settings = _constants->PlayerHealthRegeneration;
    const float tick = std::max(settings.PerEachSecond, ShortestTick);
    // Set before the checks below, so a dead or missing player also waits a full tick; overshot
    // time is dropped, not carried over.
    _cooldown = tick;

    const Entity player = GameExtensions::GetPlayer(game);
    if (player == Entity::Null || game.Has<Dead>(player)) return;
    Health* health = game.TryGet<Health>(player);
    if (health == nullptr) return;
    const auto rate = static_cast<float>(_characteristics->Get(ECharacteristic::HealthRegeneration).Amount);
    if (rate < SmallestRate) return;
    // With tick 0.5 and rate 4, a tick pays 2 when MultiplyByTick, else 4.
    const float gain = settings.MultiplyByTick ? tick * rate : rate;
    health->Amount = std::min(health->Amount + static_cast<double>(gain), health->Maximum);
}

}  // namespace Ecs::Game
