#include "fsm/FsmDependencies.hpp"

#include <stdexcept>

#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"

namespace Ecs::Fsm {

FsmDependencies::FsmDependencies(std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                                 std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                                 std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                                 std::shared_ptr<const Tolvar::ITime> time,
                                 std::shared_ptr<const Game::IGameDatabase> database,
                                 std::shared_ptr<Game::PlayerCharacteristics> characteristics) {
    if (_owner) throw std::logic_error("The state-machine services are already published by another scope");
    _owner = this;
    _statistics = std::move(statistics);
    _stackManipulator = std::move(stackManipulator);
    _analytics = std::move(analytics);
    _time = std::move(time);
    _database = std::move(database);
    _characteristics = std::move(characteristics);
}

FsmDependencies::~FsmDependencies() { Dispose(); }

void FsmDependencies::Dispose() {
    if (_owner != this) return;
    _owner = nullptr;
    _statistics.reset();
    _stackManipulator.reset();
    _analytics.reset();
    _time.reset();
    _database.reset();
    _characteristics.reset();
}

}  // namespace Ecs::Fsm
