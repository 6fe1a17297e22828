#include "app/game/GameContext.hpp"

namespace Ecs::Game {

GameContext::GameContext(const std::vector<std::shared_ptr<Listener>>& listeners) : World(Ecs::World::Create()) {
    Static = &World;
    try {
        for (const auto& listener : listeners) listener->Subscribe(World);
    } catch (...) {
        Static = nullptr;
        Ecs::World::Destroy(World);
        throw;
    }
}

GameContext::~GameContext() {
    if (Static == &World) Static = nullptr;
    Ecs::World::Destroy(World);
}

GameDependencies::GameDependencies(std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                   std::shared_ptr<Tolvar::ITime> time,
                                   std::shared_ptr<const Tolvar::GameConstants> gameConstants) {
    Localization = std::move(localization);
    Time = std::move(time);
    GameConstants = std::move(gameConstants);
}

void GameDependencies::Dispose() {
    if (!_published) return;
    _published = false;
    Localization.reset();
    Time.reset();
    GameConstants.reset();
}

}  // namespace Ecs::Game
