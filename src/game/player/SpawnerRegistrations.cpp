/*
 * Registers the spawn pass and the two post-factories with the game scope, each through a lambda
 * that resolves its dependencies from the container.
 */
#include "game/player/SpawnerRegistrations.hpp"

#include <memory>
#include <tuple>

#include "game/player/SpawnerFeature.hpp"
#include "game/player/SpawnerPostFactories.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

using Platform::Di::Keeping;

void RegisterSpawners(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<SpawnerFeature>(
            [](Platform::Di::Resolver& r) { return std::make_shared<SpawnerFeature>(r.Resolve<Tolvar::ITime>()); })
        .As<IGameExecuteFeature>();
    // The instance factory runs its post-steps in this order.
    scope
        .Register<AgentSpawnerPostFactory>([](Platform::Di::Resolver& r) {
            auto database = r.Resolve<IGameDatabase>();
            // The factory stores the database as a plain reference, so the shared pointer is
            // handed to Keeping with it; the local pointer alone would end with this lambda.
            return Keeping(std::make_shared<AgentSpawnerPostFactory>(*database), database);
        })
        .As<ISpawnerPostFactory>();
    // Registered second, so an agent, which both factories accept, has its stats before this step
    // sees it.
    scope
        .Register<ResourceSpawnerPostFactory>([](Platform::Di::Resolver& r) {
            auto database = r.Resolve<IGameDatabase>();
            return Keeping(std::make_shared<ResourceSpawnerPostFactory>(r.Resolve<Tolvar::ITime>(), *database),
                           database);
        })
        .As<ISpawnerPostFactory>();
}

}  // namespace Ecs::Game
