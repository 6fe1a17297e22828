/*
 * Registers the state machine's services with the container, from the context and builder to the
 * per-frame feature. The feature depends on the strategy, the strategy on the implementations, and
 * those on the registered IFsmState objects.
 */
#include "fsm/FsmInstaller.hpp"

#include "fsm/AgentBrains.hpp"
#include "fsm/FsmContext.hpp"
#include "fsm/FsmDependencies.hpp"
#include "fsm/FsmFactory.hpp"
#include "fsm/FsmFeature.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/GameDatabase.hpp"

namespace Ecs::Fsm {

using Platform::Di::Resolver;

// A local installer is enough, because none of the factory lambdas in Install captures it.
void FsmInstaller::DoInstall(Platform::Di::ContainerBuilder& builder) {
    FsmInstaller installer;
    installer.Install(builder);
}

void FsmInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    builder
        .RegisterEntryPoint<FsmContext>(
            [](Resolver& r) { return std::make_shared<FsmContext>(r.Resolve<Tolvar::ITime>()); })
        .AsSelf();
    // Services a scope lacks stay unpublished; the nodes that need them fail with a clear message.
    builder.RegisterEntryPoint<FsmDependencies>([](Resolver& r) {
        Platform::Di::Scope& scope = r.Owner();
        // Time is the one service here obtained through Resolve; the others go through TryResolve
        // on the owning scope, as a scope may lack them.
        return std::make_shared<FsmDependencies>(scope.TryResolve<Tolvar::Statistics::IStatistics>(),
                                                 scope.TryResolve<Tolvar::Hoardwell::IStackManipulator>(),
                                                 scope.TryResolve<Tolvar::Analytics::IAnalytics>(),
                                                 r.Resolve<Tolvar::ITime>(), scope.TryResolve<Game::IGameDatabase>(),
                                                 scope.TryResolve<Game::PlayerCharacteristics>());
    });
    builder
        .RegisterEntryPoint<FsmBuilder>(
            [](Resolver& r) { return std::make_shared<FsmBuilder>(r.Resolve<FsmContext>()); })
        .As<IFsmBuilder>();
    // The strategy's constructor asks for the Actions implementation at once and keeps its address
    // if it is the plain ActionsState, which enables the shortcut for actions nodes.
    builder
        .RegisterEntryPoint<FsmStateStrategy>(
            [](Resolver& r) { return std::make_shared<FsmStateStrategy>(r.Resolve<IFsmImplementations>()); })
        .As<IFsmStateStrategy>();
    // Gathers the states registered as IFsmState, so a new kind needs only its own registration
    // under that interface. If two share a kind, the later one in the gathered list wins.
    builder
        .RegisterEntryPoint<FsmImplementations>(
            [](Resolver& r) { return std::make_shared<FsmImplementations>(r.ResolveAll<IFsmState>()); })
        .As<IFsmImplementations>();
    builder.RegisterEntryPoint<IdleState>([](Resolver&) { return std::make_shared<IdleState>(); }).As<IFsmState>();
    builder.RegisterEntryPoint<EndState>([](Resolver&) { return std::make_shared<EndState>(); }).As<IFsmState>();
    // Without this registration or another for the same kind, looking up an actions state's
    // implementation would throw.
    builder.RegisterEntryPoint<ActionsState>([](Resolver&) { return std::make_shared<ActionsState>(); })
        .As<IFsmState>();
    builder
        .RegisterEntryPoint<FsmFactory>([](Resolver& r) {
            return std::make_shared<FsmFactory>(r.Resolve<FsmContext>(), r.Resolve<IFsmBuilder>(),
                                                r.Resolve<IFsmStateStrategy>());
        })
        .As<IFsmFactory>();
    builder.Register<GraphPreloader>([](Resolver&) { return std::make_shared<GraphPreloader>(); })
        .As<Game::IGraphPreloader>();
    builder.Register<BrainRelease>([](Resolver&) { return std::make_shared<BrainRelease>(); })
        .As<Game::IBrainRelease>();
    // Takes the strategy by interface. With the FsmStateStrategy registered above, the feature's
    // cast succeeds and its passes hand over state objects they already hold.
    builder
        .Register<FsmFeature>([](Resolver& r) {
            return std::make_shared<FsmFeature>(r.Resolve<FsmContext>(), r.Resolve<IFsmStateStrategy>());
        })
        .AsSelf();
}

}  // namespace Ecs::Fsm
