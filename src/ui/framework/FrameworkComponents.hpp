// Registers the window framework's document components ("SafeAreaBehaviour", the canvas provider, the
// interface scene's "QuendleInstaller", text-sized boxes and scrolling sprites) so views and scenes can
// carry them.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Tolvar::Quendle {

void RegisterFrameworkComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

}  // namespace Tolvar::Quendle
