/*
 * Binds the store, the event handler and the manager so that resolving IStatistics pulls in the
 * other two. The manager's factory asks for the handler by its internal interface, so that name
 * must stay in the handler's As list.
 */
#include "foundation/statistics/StatisticsInstaller.hpp"

#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"

namespace Tolvar::Statistics {

void StatisticsInstaller::InstallBindings(Platform::Di::ContainerBuilder& builder) {
    builder.Register<StatisticsDictionary>().AsSelf();
    builder
        .RegisterEntryPoint<StatisticsEventEventHandler>([](Platform::Di::Resolver& resolver) {
            // Listeners are gathered when this factory runs, not when it is registered.
            return std::make_shared<StatisticsEventEventHandler>(resolver.ResolveAll<IStatisticsChangedListener>());
        })
        .As<IStatisticsEventHandler, IInternalStatisticsEventHandler, Platform::Di::IDisposable>();
    builder
        .RegisterEntryPoint<StatisticsManager>([](Platform::Di::Resolver& resolver) {
            return std::make_shared<StatisticsManager>(resolver.Resolve<IInternalStatisticsEventHandler>(),
                                                       resolver.Resolve<StatisticsDictionary>());
        })
        .As<IStatistics>();
}

}  // namespace Tolvar::Statistics
