/*
 * Registers three factories, each of which fetches its dependencies from the resolver when it
 * runs. The user-id provider asks for the wrapper by its own type, while the analytics builder
 * asks for IAnalyticsProvider, so the wrapper must stay registered under both.
 */
#include "foundation/analytics/AnalyticsInstaller.hpp"

#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/analytics/AnalyticsServiceWrapper.hpp"
#include "foundation/analytics/UserIdProvider.hpp"

namespace Tolvar::Analytics {

void AnalyticsInstaller::Install(Platform::Di::ContainerBuilder& builder) {
    using Wrappers::AnalyticsServiceSettings;
    using Wrappers::AnalyticsServiceWrapper;
    builder
        .Register<UserIdProvider>([](Platform::Di::Resolver& resolver) {
            return std::make_shared<UserIdProvider>(resolver.Resolve<AnalyticsServiceWrapper>());
        })
        .As<IUserIdProvider>();
    builder
        .RegisterEntryPoint<AnalyticsServiceWrapper>([](Platform::Di::Resolver& resolver) {
            // The settings are copied, so later changes to the registered object do not reach the
            // wrapper.
            return std::make_shared<AnalyticsServiceWrapper>(*resolver.Resolve<AnalyticsServiceSettings>(),
                                                             resolver.Resolve<Platform::Services::IAnalyticsService>());
        })
        .AsSelfAnd<IAnalyticsProvider, Platform::Di::IInitializable>();
    builder
        .Register<AnalyticsController>([](Platform::Di::Resolver& resolver) {
            // No clock is passed, so timestamps come from the player loop or the process clock.
            return std::make_shared<AnalyticsController>(resolver.Resolve<IAnalyticsProvider>());
        })
        .AsSelfAnd<IAnalytics>();
}

}  // namespace Tolvar::Analytics
