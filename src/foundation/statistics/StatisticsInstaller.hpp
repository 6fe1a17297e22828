// Registers the statistics store into the scope that calls it: the store as itself, then the event
// handler (with every registered IStatisticsChangedListener, in registration order) and the manager
// as entry points under the interfaces they implement.
#pragma once

#include "platform/di/Scope.hpp"

namespace Tolvar::Statistics {

struct StatisticsInstaller {
    static void InstallBindings(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Tolvar::Statistics
