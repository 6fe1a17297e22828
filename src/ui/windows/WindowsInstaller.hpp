#pragma once
// The game windows' groups of the user-interface installer. A window's view document is the
// installer's address for its panel.

#include "platform/scene/ComponentRegistry.hpp"
#include "ui/framework/UiInstaller.hpp"

namespace Ui {

void InstallGameWindows(UiInstaller& ui);
// The view components of the game windows' documents.
void RegisterGameWindowComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui
