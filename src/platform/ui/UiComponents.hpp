// Registers the UI component types ("RectTransform", "Canvas", "CanvasGroup", "Image", "RawImage",
// "Label", "Button", "ScrollRect", "HorizontalLayoutGroup", "VerticalLayoutGroup", "GridLayoutGroup",
// "LayoutElement", "ContentSizeFitter", "Slider", "InputField", "Dropdown") with their field readers, so UI views can be documents.
// Field names are listed in docs/formats/scene-document.md.
#pragma once

#include "platform/scene/ComponentRegistry.hpp"

namespace Platform::Ui {

void RegisterUiComponents(ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace Platform::Ui
