/*
 * Fills the container builder with the player's objects: the characteristic sheet, the start
 * handler, control, movement, level-up, structures and buffs. Most entries are lambdas that
 * resolve dependencies and build the object when asked for it, so a type may be registered below
 * the one that needs it. Many constructors take plain references; those factories pass Keeping the
 * new object together with the shared pointers behind the references. What a type is registered as
 * decides who can reach it: by its own name, as a game feature, or both.
 */
#include "game/player/PlayerRegistrations.hpp"

#include <memory>
#include <tuple>

#include "app/game/GameContext.hpp"
#include "audio/SoundContext.hpp"
#include "game/player/Buffs.hpp"
#include "game/player/ControlPlayerEntityFeature.hpp"
#include "game/player/InitializeGameHandler.hpp"
#include "game/player/LevelUp.hpp"
#include "game/player/MoveEntityFeature.hpp"
#include "game/player/Structures.hpp"
#include "platform/di/Scope.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"

namespace Ecs::Game {

namespace {

using Platform::Di::Resolver;

using Platform::Di::Keeping;

}  // namespace

void RegisterPlayerCharacteristics(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<PlayerCharacteristics>([](Resolver& r) {
            auto game = r.Resolve<GameContext>();
            auto database = r.Resolve<IGameDatabase>();
            // World is reached through the game context, so the context goes to Keeping as well as
            // the database.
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
            // The handler was given references to all five, so each of them has to be passed on
            // with it.
            return Keeping(handler, game, pool, database, initializer, constants);
        })
        .As<IOnGameSceneLoaded>();
}

void RegisterPlayerControl(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<ControlPlayerEntityFeature>([](Resolver& r) {
            // The constructor receives the shared pointers themselves, so no Keeping is needed
            // here.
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

void RegisterLevelUp(Platform::Di::ContainerBuilder& scope) {
    // The upgrade is registered before the model it resolves, which gives the order upgrade, then
    // level-up among the game features. Moving the model up to satisfy the dependency would change
    // that order.
    scope
        .Register<UpgradePlayerFeature>([](Resolver& r) {
            auto model = r.Resolve<PlayerLevelUpModel>();
            auto quendle = r.Resolve<Ecs::Quendle::QuendleContext>();
            // Sound is optional: when the owner has no sound context, the feature receives a null
            // pointer from sound.get().
            auto sound = r.Owner().TryResolve<Ecs::Sounds::SoundContext>();
            auto sheet = r.Resolve<PlayerCharacteristics>();
            // The upgrade asks for the concrete GameDatabase while the model below takes
            // IGameDatabase, so the scope has to provide both.
            auto database = r.Resolve<GameDatabase>();
            // The level listeners are gathered once, while the feature is being built.
            auto feature = std::make_shared<UpgradePlayerFeature>(*model, *quendle, sound.get(), *sheet, *database,
                                                                  r.ResolveAll<IPlayerLevelListener>());
            return Keeping(feature, model, quendle, sound, sheet, database);
        })
        .As<IGameExecuteFeature>();
    // Registered as itself for the upgrade's factory above, and as a feature so that it also gets
    // executed.
    scope
        .Register<PlayerLevelUpModel>([](Resolver& r) {
            auto sheet = r.Resolve<PlayerCharacteristics>();
            auto database = r.Resolve<IGameDatabase>();
            auto stacks = r.Resolve<Tolvar::Hoardwell::IStackManipulator>();
            return Keeping(std::make_shared<PlayerLevelUpModel>(*sheet, *database, *stacks), sheet, database, stacks);
        })
        .AsSelfAnd<IGameExecuteFeature>();
}

void RegisterStructures(Platform::Di::ContainerBuilder& scope) {
    using SubscribeFeature = IContextSubscribeFeature<GameContext>;
    // Needs no factory lambda. Both structure types also carry the subscribe interface for
    // GameContext, so dropping it would leave them executed but not subscribed.
    scope.Register<StructureCoordinateReactive>().As<IGameExecuteFeature, SubscribeFeature>();
    scope
        .Register<StructurePointReactive>([](Resolver& r) {
            auto database = r.Resolve<IGameDatabase>();
            auto quendle = r.Resolve<Ecs::Quendle::QuendleContext>();
            return Keeping(std::make_shared<StructurePointReactive>(*database, *quendle), database, quendle);
        })
        .AsSelfAnd<IGameExecuteFeature, SubscribeFeature>();
}

void RegisterBuffs(Platform::Di::ContainerBuilder& scope) {
    // The order of registration counts here too: the premium potion comes first and RuntimeBuffs
    // stays at the end, although both other types resolve it.
    scope
        .Register<PremiumBuffProcessor>([](Resolver& r) {
            auto database = r.Resolve<GameDatabase>();
            auto buffs = r.Resolve<RuntimeBuffs>();
            auto time = r.Resolve<Tolvar::ITime>();
            return Keeping(std::make_shared<PremiumBuffProcessor>(*database, *buffs, *time), database, buffs, time);
        })
        .AsSelfAnd<IGameExecuteFeature>();
    scope
        .Register<BuffTimerProvider>([](Resolver& r) {
            auto buffs = r.Resolve<RuntimeBuffs>();
            return Keeping(std::make_shared<BuffTimerProvider>(*buffs), buffs);
        })
        .AsSelf();
    // Its own type has to stay exposed, because the processor and the timer provider above resolve
    // it by that name.
    scope
        .Register<RuntimeBuffs>([](Resolver& r) {
            auto sheet = r.Resolve<PlayerCharacteristics>();
            return Keeping(std::make_shared<RuntimeBuffs>(*sheet), sheet);
        })
        .AsSelfAnd<IGameExecuteFeature>();
}

}  // namespace Ecs::Game
