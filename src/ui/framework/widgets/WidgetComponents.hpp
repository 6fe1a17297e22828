// Document components of the entity-driven widgets, so authored views carry them: "ArchPanelView"
// (its widgets by id, in order), "ArchWidget" (its name and its parts, in order) and
// "TouchAnchoredJoystickBehaviour". Fields are listed in docs/formats/scene-document.md.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/ComponentRegistry.hpp"

namespace Ecs::Quendle {

class ArchWidgetPart;

void RegisterWidgetComponents(Platform::ComponentRegistry& registry);

// Part kinds of the subsystems above the framework (the HUD's message part, say): an "ArchWidget" entry
// whose "part" is `kind` is read by `reader`, after the framework's own kinds. Process-wide; a second
// reader of one kind replaces the first.
using WidgetPartReader =
    std::function<std::unique_ptr<ArchWidgetPart>(const Platform::Json& entry, const Platform::DocumentContext& ctx)>;
void RegisterWidgetPart(const std::string& kind, WidgetPartReader reader);

}  // namespace Ecs::Quendle
