#pragma once
// The offer windows' groups of the user-interface installer that this library sets on its own, and the
// view components of their documents. A window's view document is the installer's address for its panel.

#include "platform/scene/ComponentRegistry.hpp"
#include "ui/framework/UiInstaller.hpp"

namespace Ui {

// The "Shop" and "DailyReward" groups.
void InstallOfferWindows(UiInstaller& ui);
void RegisterOfferWindowComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui
