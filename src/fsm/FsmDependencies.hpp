#pragma once
// Services for graph nodes, which the graph document makes and the container never sees. Published
// in the game scope's state by its entry point and cleared when it goes, so a later scope can publish
// again; a second one in the same state while the first is alive fails.

#include <memory>

#include "app/game/GameState.hpp"
#include "app/game/ITime.hpp"
#include "foundation/analytics/IAnalytics.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/di/EntryPoints.hpp"

namespace Ecs::Game {
class IGameDatabase;
class PlayerCharacteristics;
}  // namespace Ecs::Game

namespace Ecs::Fsm {

class FsmDependencies : public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    FsmDependencies(std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
                    std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stackManipulator,
                    std::shared_ptr<Tolvar::Analytics::IAnalytics> analytics, std::shared_ptr<const Tolvar::ITime> time,
                    std::shared_ptr<const Game::IGameDatabase> database = nullptr,
                    std::shared_ptr<Game::PlayerCharacteristics> characteristics = nullptr);
    ~FsmDependencies() override;
    FsmDependencies(const FsmDependencies&) = delete;
    FsmDependencies& operator=(const FsmDependencies&) = delete;

    void Initialize() override {}
    // Unpublishes, when this one is the publisher.
    void Dispose() override;

    // Null while no game scope is running.
    static Tolvar::Statistics::IStatistics* Statistics() { return Published().Statistics.get(); }
    static Tolvar::Hoardwell::IStackManipulator* StackManipulator() { return Published().StackManipulator.get(); }
    static Tolvar::Analytics::IAnalytics* Analytics() { return Published().Analytics.get(); }
    // The clock state timers read (real time since start-up); null while no game scope is running.
    static const Tolvar::ITime* Time() { return Published().Time.get(); }
    // The game data and the player's characteristic sheet; null while no game scope with them runs.
    static const Game::IGameDatabase* Database() { return Published().Database.get(); }
    static Game::PlayerCharacteristics* Characteristics() { return Published().Characteristics.get(); }

private:
    struct Services {
        std::shared_ptr<Tolvar::Statistics::IStatistics> Statistics;
        std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> StackManipulator;
        std::shared_ptr<Tolvar::Analytics::IAnalytics> Analytics;
        std::shared_ptr<const Tolvar::ITime> Time;
        std::shared_ptr<const Game::IGameDatabase> Database;
        std::shared_ptr<Game::PlayerCharacteristics> Characteristics;
        const FsmDependencies* Owner = nullptr;
    };
    static Services& Published() { return Game::GameState::Of<Services>(); }
};

}  // namespace Ecs::Fsm
