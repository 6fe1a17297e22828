#pragma once
// The trade library's project-scope registrations, in their fixed order: the product database and its
// factories and filler, the affordance checkers (currency, advertisement, free), the purchasers facades
// and purchasers (advertisement, currency, free), the rewarded-advertisement adapter, the inventory port,
// the store and the premium outcome. The scope must hold the ITradeDatabase, IStatistics and IAds.

#include "platform/di/Scope.hpp"

namespace Tolvar::Trade {

struct TradeInstaller {
    static void Install(Platform::Di::ContainerBuilder& builder);
    static void InstallStorage(Platform::Di::ContainerBuilder& builder);
};

}  // namespace Tolvar::Trade
