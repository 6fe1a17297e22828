#include "game/player/PlayerRegistrations.hpp"

#include <memory>
#include <tuple>

#include "app/game/GameContext.hpp"
#include "game/player/ControlPlayerEntityFeature.hpp"
#include "game/player/InitializeGameHandler.hpp"
#include "game/player/MoveEntityFeature.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

namespace {

using Platform::Di::Resolver;

// `made` with its dependencies kept alive as long as it is.
template <class T, class... D>
std::shared_ptr<T> Keeping(std::shared_ptr<T> made, std::shared_ptr<D>... dependencies) {
    auto holder = std::make_shared<std::tuple<std::shared_ptr<T>, std::shared_ptr<D>...>>(made, dependencies...);
    return std::shared_ptr<T>(holder, made.get());
}

}  // namespace

void RegisterPlayerCharacteristics(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<PlayerCharacteristics>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto database = r.Resolve<IGameDatabase>();
            return Keeping(std::make_shared<PlayerCharacteristics>(game->World, *database), game, database);
        })
        .AsSelfAnd<Tolvar::Trade::IPlayerLevelProvider>();
    scope
        .Register<PlayerCharacteristicsInitializer>([](Resolver& r) {
            auto sheet = r.Resolve<PlayerCharacteristics>();
            auto database = r.Resolve<IGameDatabase>();
            return Keeping(std::make_shared<PlayerCharacteristicsInitializer>(*sheet, *database), sheet, database);
        })
        .AsSelf();
}

void RegisterPlayerStart(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<InitializeGameHandler>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto pool = r.Resolve<IPrefabPool>();
            auto database = r.Resolve<IGameDatabase>();
            auto initializer = r.Resolve<PlayerCharacteristicsInitializer>();
            auto constants = r.Resolve<GameConstants>();
            auto handler =
                std::make_shared<InitializeGameHandler>(game->World, *pool, *database, *initializer, *constants);
            return Keeping(handler, game, pool, database, initializer, constants);
        })
        .As<IOnGameSceneLoaded>();
}

void RegisterPlayerControl(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<ControlPlayerEntityFeature>([](Resolver& r) {
            return std::make_shared<ControlPlayerEntityFeature>(
                r.Resolve<Ecs::Input::InputContext>(), r.Resolve<GameConstants>(), r.Resolve<PlayerCharacteristics>());
        })
        .As<IGameExecuteFeature>();
}

void RegisterEntityMovement(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<MoveEntityFeature>(
            [](Resolver& r) { return std::make_shared<MoveEntityFeature>(r.Resolve<Tolvar::ITime>()); })
        .As<IGameExecuteFeature>();
}

}  // namespace Ecs::Game
