#pragma once
// Delivery at the base. Every sixth frame (after the first 50) the player standing within a disposal
// point's Radius opens its chest, is healed a little (at most one step in any 0.2 s of real time), and
// every filled cell of the bag moves into the base storage, each moved quantity counted in the item's
// "Delivered" statistic; a burst of at most four delivery sounds plays and a save is requested.
// Leaving the radius closes the chest. Only what the storage takes leaves the bag: the rest stays in
// its cell and is logged.
// Main thread only; a pass allocates nothing.

#include <functional>
#include <memory>

#include "app/game/GameContracts.hpp"
#include "app/game/ITime.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/world/Chest.hpp"
#include "game/world/GameComponents.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/tween/TweenRunner.hpp"

namespace Ecs::Game {

class ResourceDisposalPointFeature final : public IGameExecuteFeature {
public:
    static constexpr int PauseDuration = 5;
    static constexpr int FirstPause = 50;
    static constexpr float HealPause = 0.2f;
    static constexpr int MostSounds = 4;

    // save(force) requests a save of the whole game.
    ResourceDisposalPointFeature(std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                                 std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                                 std::function<void(bool)> save, std::shared_ptr<const Tolvar::ITime> time);

    void Execute(World& game) override;
    void ProcessResourcePoints(World& game, Entity entity, Entity player, const ResourceDisposalPoint& point,
                               const Position& position);
    void AddChest(ChestBehaviour* chest);
    void RemoveChest(ChestBehaviour* chest);
    void HealPlayer(World& game, Entity player);

    ChestBehaviour* OpenChest() const { return _chest.Get(); }

private:
    Platform::Weak<ChestBehaviour> _chest;
    int _pauseBeforeUpdate = FirstPause;
    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> _stackManipulator;
    std::shared_ptr<Tolvar::Statistics::IStatistics> _statistics;
    std::function<void(bool)> _save;
    std::shared_ptr<const Tolvar::ITime> _time;
    float _previousHeal = 0.0f;
    QueryDescription _points;
};

}  // namespace Ecs::Game
