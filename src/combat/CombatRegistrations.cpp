/*
 * Registers the combat features that live in the game scope, each through a factory that resolves
 * its constructor arguments. The functions are separate so that the caller can place each one
 * among the other game features, since their order matters to the loop. Most are visible just
 * through the feature interfaces the loop collects.
 */
#include "combat/CombatRegistrations.hpp"

#include <memory>
#include <tuple>

#include "app/game/GameContext.hpp"
#include "combat/BangFeature.hpp"
#include "combat/DamageFactory.hpp"
#include "combat/DamageFeature.hpp"
#include "combat/PlayerHealthRegenerationFeature.hpp"
#include "combat/PositionForEnemyFeature.hpp"
#include "combat/RefreshEnemyCacheFeature.hpp"
#include "fsm/nodes/MovementNodes.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

namespace {

using Platform::Di::Resolver;

using Platform::Di::Keeping;

}  // namespace

// Registered under the interface alone, so other services cannot resolve the cache feature by its
// class.
void RegisterEnemyCache(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<RefreshEnemyCacheFeature>([](Resolver& r) {
            return std::make_shared<RefreshEnemyCacheFeature>(r.Resolve<PlayerCharacteristics>(),
                                                              r.Resolve<IGameDatabase>(), r.Resolve<Tolvar::ITime>());
        })
        .As<IGameExecuteFeature>();
}

void RegisterEnemyPositions(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<PositionForEnemyFeature>([](Resolver& r) {
            return std::make_shared<PositionForEnemyFeature>(r.Resolve<GameConstants>(), r.Resolve<Tolvar::ITime>());
        })
        .As<IGameExecuteFeature>();
}

void RegisterHealthRegeneration(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<PlayerHealthRegenerationFeature>([](Resolver& r) {
            return std::make_shared<PlayerHealthRegenerationFeature>(
                r.Resolve<PlayerCharacteristics>(), r.Resolve<GameConstants>(), r.Resolve<Tolvar::ITime>());
        })
        .As<IGameExecuteFeature>();
}

void RegisterDamage(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<DamageFactory>([](Resolver& r) {
            // The factory works on the game context's World, so the context is handed to Keeping
            // together with it. Without that tie the World could go while the factory is still in
            // use.
            auto game = r.Resolve<GameContext>();
            return Keeping(std::make_shared<DamageFactory>(r.Resolve<PlayerCharacteristics>(), game->World), game);
        })
        .As<IDamageFactory>();
    scope
        .Register<DamageFeature>([](Resolver& r) {
            // The drawer is optional and may be null, and the death listeners may be none. The
            // other arguments come through Resolve and have to be registered.
            return std::make_shared<DamageFeature>(
                r.Owner().TryResolve<IDamageDrawer>(), r.Resolve<Tolvar::Statistics::IStatistics>(),
                r.Resolve<PlayerCharacteristics>(), r.Resolve<Ecs::Input::InputContext>(),
                r.ResolveAll<IOnDeathListener>(), r.Resolve<IGameDatabase>(), r.Resolve<Tolvar::ITime>());
        })
        .As<IGameExecuteFeature, IGameSubscribeFeature>();
}

// Unlike the other features here, this one is also registered as itself, so it can be resolved by
// class.
void RegisterBangs(Platform::Di::ContainerBuilder& scope) {
    scope.Register<BangFeature>([](Resolver& r) { return std::make_shared<BangFeature>(r.Resolve<IPrefabPool>()); })
        .AsSelfAnd<IGameExecuteFeature, IGameSubscribeFeature>();
}

}  // namespace Ecs::Game
