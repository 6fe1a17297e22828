// Registers analytics into the calling scope, in this order: the user-id provider as its interface,
// the service wrapper as itself and its interfaces (provider, initialize entry point), the builder as
// itself and IAnalytics. The scope must hold AnalyticsServiceSettings and a
// Platform::Services::IAnalyticsService.
#pragma once

#include "platform/di/Scope.hpp"

namespace Tolvar::Analytics {

struct AnalyticsInstaller {
    static void Install(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Tolvar::Analytics
