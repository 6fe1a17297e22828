#pragma once
// The game scope's analytics listeners, in their run order: quest listeners ProgressAnalytics then
// CurrencyOnQuestStateListener, death listeners ProgressAnalytics then LocationAnalytics. The scope must
// hold IAnalytics, IStatistics, GameConstants and CurrencyBalanceAnalytics.

#include "platform/di/Scope.hpp"

namespace Ecs::Game::Analytics {

void RegisterGameAnalytics(Platform::Di::ContainerBuilder& builder);

}  // namespace Ecs::Game::Analytics
