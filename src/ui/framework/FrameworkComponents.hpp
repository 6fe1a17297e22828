// Registers the window framework's document components ("SafeAreaBehaviour") so views can carry them.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Tolvar::Quendle {

void RegisterFrameworkComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

}  // namespace Tolvar::Quendle
