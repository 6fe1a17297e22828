#pragma once
// What the interface shows, widget by widget, for the run report's "layout" key
// (docs/formats/run-report.md): every visible image and label with its screen rectangle, the panel of
// the view it belongs to and its text, so a check can find what a player would see as broken.

#include <nlohmann/json.hpp>

namespace Tolvar::Composition {

// The visible widgets of every root canvas, sorted by path.
nlohmann::json LayoutReport();

}  // namespace Tolvar::Composition
