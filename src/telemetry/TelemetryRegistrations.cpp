/*
 * Tells the container how to build the analytics objects and under which types to hand them out.
 * Each factory looks up its dependencies through the resolver it is given. LocationAnalytics is
 * the shared piece: the scene and inventory reporters are both built on it.
 */
#include "telemetry/TelemetryRegistrations.hpp"

#include "platform/services/AdService.hpp"
#include "telemetry/AnalyticsHooks.hpp"
#include "telemetry/ProgressAnalytics.hpp"
#include "telemetry/ReportAnalytics.hpp"

namespace Ecs::Game::Analytics {

using Platform::Di::Resolver;
using Tolvar::Analytics::IAnalytics;
using Tolvar::Statistics::IStatistics;

// The order of these statements matters to the listeners named in the header: ProgressAnalytics
// has to stay ahead of LocationAnalytics and CurrencyOnQuestStateListener.
void RegisterGameAnalytics(Platform::Di::ContainerBuilder& builder) {
    builder
        .Register<ProgressAnalytics>([](Resolver& r) {
            return std::make_shared<ProgressAnalytics>(r.Resolve<IAnalytics>(), r.Resolve<IStatistics>(),
                                                       *r.Resolve<GameConstants>());
        })
        .AsSelfAnd<IOnQuestChangeStateListener, IOnDeathListener, IPlayerLevelListener, IProgressAnalytics>();
    builder.Register<AdAnalytics>([](Resolver& r) { return std::make_shared<AdAnalytics>(r.Resolve<IAnalytics>()); })
        .AsSelf();
    // The concrete type must stay published next to the interfaces, because two factories below
    // resolve LocationAnalytics by its class.
    builder
        .Register<LocationAnalytics>([](Resolver& r) {
            return std::make_shared<LocationAnalytics>(r.Resolve<IAnalytics>(), r.Resolve<IStatistics>());
        })
        .AsSelfAnd<IOnDeathListener, ILocationAnalytics>();
    builder
        .Register<SceneLoadedAnalytics>(
            [](Resolver& r) { return std::make_shared<SceneLoadedAnalytics>(r.Resolve<LocationAnalytics>()); })
        .AsSelfAnd<IOnGameSceneInitialized>();
    // Published under no listener interface, so the entry-point registration is what ties it to
    // the scope.
    builder
        .RegisterEntryPoint<InventoryFullAnalytics>(
            [](Resolver& r) { return std::make_shared<InventoryFullAnalytics>(r.Resolve<LocationAnalytics>()); })
        .AsSelf();
    builder
        .Register<FunnelAnalytics>(
            [](Resolver& r) { return std::make_shared<FunnelAnalytics>(r.Resolve<IAnalytics>()); })
        .AsSelfAnd<IFunnelAnalytics>();
    builder
        .Register<ImpressionAnalytics>(
            [](Resolver& r) {
                // The advertising service is optional here. Without one, ads is null and the flag
                // is false; with one, the flag is whatever IsSimulated answers at this moment.
                const auto ads = r.Owner().TryResolve<Platform::Services::IAdService>();
                return std::make_shared<ImpressionAnalytics>(r.Resolve<IAnalytics>(), ads && ads->IsSimulated());
            })
        .AsSelfAnd<Tolvar::Trade::IImpressionAnalytics>();
    builder
        .Register<CurrencyOnQuestStateListener>([](Resolver& r) {
            return std::make_shared<CurrencyOnQuestStateListener>(
                r.Resolve<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>());
        })
        .AsSelfAnd<IOnQuestChangeStateListener>();
    builder.Register<UiAnalytics>([](Resolver& r) { return std::make_shared<UiAnalytics>(r.Resolve<IAnalytics>()); })
        .AsSelfAnd<IUiAnalytics>();
}

}  // namespace Ecs::Game::Analytics
