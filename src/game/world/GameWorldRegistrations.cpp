/*
 * Wires the game world's systems into the dependency container, mostly through factories that run
 * when a service is resolved. Simple systems are registered by type alone. Those built on a
 * reference to another service are placed in a small holder beside the shared pointer to that
 * service, and the container receives a pointer to the inner object that owns the whole holder.
 * The combined call at the end makes a fixed sequence of these registrations, leaving the pop-up
 * to a separate call.
 */
#include "game/world/GameWorldRegistrations.hpp"

#include <memory>
#include <stdexcept>

#include "app/input/InputComponents.hpp"
#include "game/world/ArchBehaviour.hpp"
#include "game/world/GameLocalization.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/SignalObjects.hpp"
#include "game/world/TriggerSub.hpp"
#include "platform/di/Scope.hpp"

namespace Ecs::Game {

using Platform::Di::Resolver;
using SubscribeFeature = IContextSubscribeFeature<GameContext>;

// Wraps the world's address in a callback and forwards to the overload below, so both forms share
// one registration. The world is not copied, so the pointer must still be good when the handler is
// resolved.
void RegisterGameSceneHandler(Platform::Di::ContainerBuilder& scope, World& game) {
    World* world = &game;
    RegisterGameSceneHandler(scope, [world](Resolver&) -> World& { return *world; });
}

void RegisterGameSceneHandler(Platform::Di::ContainerBuilder& scope, GameWorldOf game) {
    // An empty callback is refused at registration; otherwise it would surface only at resolve
    // time, as a std::bad_function_call far from the caller that passed it.
    if (!game) throw std::invalid_argument("The game scene handler needs the game world");
    scope
        .Register<GameSceneHandler>(
            [game = std::move(game)](Resolver& r) { return std::make_shared<GameSceneHandler>(game(r)); })
        .As<IOnGameSceneLoaded>();
}

void RegisterTriggerInitialization(Platform::Di::ContainerBuilder& scope) {
    scope.Register<InitializeTriggersSystem>().As<IGameExecuteFeature, SubscribeFeature>();
}

void RegisterGameLocalization(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<GameLocalizationFeature>([](Resolver& r) {
            auto localization = r.Resolve<Tolvar::Localization::ILocalization>();
            // The feature keeps a reference; the holder keeps the provider alive with it.
            struct Holder {
                explicit Holder(std::shared_ptr<Tolvar::Localization::ILocalization> p)
                    : provider(std::move(p)), feature(*provider) {}
                // Must stay declared before the feature: members are built in declaration order
                // and destroyed in reverse, so the provider exists when the feature binds to it
                // and outlasts the feature at teardown.
                std::shared_ptr<Tolvar::Localization::ILocalization> provider;
                GameLocalizationFeature feature;
            };
            auto holder = std::make_shared<Holder>(localization);
            // Aliasing constructor: the pointer addresses the feature but shares ownership of the
            // holder, so the last release destroys both the feature and its hold on the provider.
            return std::shared_ptr<GameLocalizationFeature>(holder, &holder->feature);
        })
        .As<IGameExecuteFeature, SubscribeFeature, Tolvar::Localization::IOnLanguageChangedListener>();
}

void RegisterSignalObjects(Platform::Di::ContainerBuilder& scope) {
    scope.Register<SignalObjectFeature>().As<IGameExecuteFeature, SubscribeFeature>();
}

void RegisterInventoryCreation(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<CreateInventorySystem>([](Resolver& r) {
            auto factory = r.Resolve<Tolvar::Hoardwell::ICellsFactory>();
            struct Holder {
                explicit Holder(std::shared_ptr<Tolvar::Hoardwell::ICellsFactory> f)
                    : factory(std::move(f)), system(*factory) {}
                // Same order rule as in the localization holder: the system is constructed from
                // *factory, so the factory has to come first.
                std::shared_ptr<Tolvar::Hoardwell::ICellsFactory> factory;
                CreateInventorySystem system;
            };
            auto holder = std::make_shared<Holder>(factory);
            return std::shared_ptr<CreateInventorySystem>(holder, &holder->system);
        })
        .As<IGameExecuteFeature>();
}

void RegisterNotEnoughCurrencyPopUp(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<NotEnoughCurrencyPopUp>([](Resolver& r) {
            auto input = r.Resolve<Ecs::Input::InputContext>();
            return Platform::Di::Keeping(std::make_shared<NotEnoughCurrencyPopUp>(input->World), input);
        })
        .As<INotEnoughCurrencyPresenter>();
}

// Resolving the shop also resolves the presenter, so an INotEnoughCurrencyPresenter has to be
// registered by then, for instance through RegisterNotEnoughCurrencyPopUp.
void RegisterInventoryShop(Platform::Di::ContainerBuilder& scope) {
    scope
        .Register<InventoryShop>([](Resolver& r) {
            auto stacks = r.Resolve<Tolvar::Hoardwell::IStackManipulator>();
            auto presenter = r.Resolve<INotEnoughCurrencyPresenter>();
            struct Holder {
                Holder(std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> s,
                       std::shared_ptr<INotEnoughCurrencyPresenter> p)
                    : stacks(std::move(s)), presenter(std::move(p)), shop(*stacks, *presenter) {}
                // Both services precede the shop because its constructor takes references to them
                // and it must be destroyed before they are released.
                std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> stacks;
                std::shared_ptr<INotEnoughCurrencyPresenter> presenter;
                InventoryShop shop;
            };
            auto holder = std::make_shared<Holder>(stacks, presenter);
            return std::shared_ptr<InventoryShop>(holder, &holder->shop);
        })
        .AsSelfAnd<IInventory>();
}

void RegisterGameWorldFeatures(Platform::Di::ContainerBuilder& scope, World& game) {
    World* world = &game;
    RegisterGameWorldFeatures(scope, [world](Resolver&) -> World& { return *world; });
}

// Does not register the currency pop-up, although the shop registered last resolves a presenter;
// the scope's owner has to supply one. Only the scene handler needs the world, so the callback can
// be moved into it.
void RegisterGameWorldFeatures(Platform::Di::ContainerBuilder& scope, GameWorldOf game) {
    RegisterGameSceneHandler(scope, std::move(game));
    RegisterTriggerInitialization(scope);
    RegisterGameLocalization(scope);
    RegisterSignalObjects(scope);
    RegisterInventoryCreation(scope);
    RegisterInventoryShop(scope);
}

}  // namespace Ecs::Game
