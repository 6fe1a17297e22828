#pragma once
// Heals the living player in fixed ticks of the tuning's PerEachSecond (at least 0.02 s) by the
// HealthRegeneration characteristic: health per second paid each tick when MultiplyByTick, else
// health per tick. The first tick comes one second after the feature loop starts. A dead player and
// a rate below 0.001 heal nothing. Main thread only.

#include <memory>

#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameConstants.hpp"

namespace Ecs::Game {

class PlayerHealthRegenerationFeature final : public IGameExecuteFeature {
public:
    static constexpr float ShortestTick = 0.02f;
    static constexpr float SmallestRate = 0.001f;

    PlayerHealthRegenerationFeature(std::shared_ptr<const PlayerCharacteristics> characteristics,
                                    std::shared_ptr<const GameConstants> constants,
                                    std::shared_ptr<const Tolvar::ITime> time);

    void Execute(World& game) override;

private:
    float _cooldown = 1.0f;
    std::shared_ptr<const PlayerCharacteristics> _characteristics;
    std::shared_ptr<const GameConstants> _constants;
    std::shared_ptr<const Tolvar::ITime> _time;
};

}  // namespace Ecs::Game
