#include "game/player/SpawnerRegistrations.hpp"

#include <memory>

#include "game/player/SpawnerFeature.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

void RegisterSpawners(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<SpawnerFeature>(
            [](Platform::Di::Resolver& r) { return std::make_shared<SpawnerFeature>(r.Resolve<Tolvar::ITime>()); })
        .As<IGameExecuteFeature>();
}

}  // namespace Ecs::Game
