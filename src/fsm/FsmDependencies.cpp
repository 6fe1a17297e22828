#include "fsm/FsmDependencies.hpp"

#include <stdexcept>

namespace Ecs::Fsm {

FsmDependencies::FsmDependencies(std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                                 std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                                 std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics,
                                 std::shared_ptr<const Tolvar::ITime> time) {
    if (_owner) throw std::logic_error("The state-machine services are already published by another scope");
    _owner = this;
    _statistics = std::move(statistics);
    _stackManipulator = std::move(stackManipulator);
    _analytics = std::move(analytics);
    _time = std::move(time);
}

FsmDependencies::~FsmDependencies() { Dispose(); }

void FsmDependencies::Dispose() {
    if (_owner != this) return;
    _owner = nullptr;
    _statistics.reset();
    _stackManipulator.reset();
    _analytics.reset();
    _time.reset();
}

}  // namespace Ecs::Fsm
