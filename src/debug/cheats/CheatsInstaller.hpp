// The cheats panel's builders, layout, drawer and icon lookup, one of each per scope; the builders and
// the drawer share the one layout. The button factory (ICheatButtonFactory) comes from the panel's host.
#pragma once

#include "platform/di/Scope.hpp"

namespace Tolvar::Cheats {

struct CheatsInstaller {
    static void Install(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Tolvar::Cheats
