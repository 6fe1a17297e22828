// The debug tools' scene components, by the names scene, template and view documents use:
// "CheatButtonBehaviour", "CheatsPanelBehaviour", "MonoGizmo", "TestFovBehaviour", "ZelboBehaviour",
// "Grid" and "TestGraffenBehaviour".
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Tolvar::Cheats {

void RegisterDebugComponents(Platform::ComponentRegistry& registry = Platform::ComponentRegistry::Global());

}  // namespace Tolvar::Cheats
