// Document components of the entity-driven widgets, so authored views carry them: "ArchPanelView"
// (its widgets by id, in order), "ArchWidget" (its name and its parts, in order) and
// "TouchAnchoredJoystickBehaviour". Fields are listed in docs/formats/scene-document.md.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Ecs::Quendle {

void RegisterWidgetComponents(Platform::ComponentRegistry& registry);

}  // namespace Ecs::Quendle
