#pragma once
// What the offer windows' panels share: their widgets by child name, button bindings, and the fade of
// the view's canvas group that their show and hide steps await. Main thread only.

#include <span>
#include <string>

#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui {

// Children, bindings and the fade are the game windows' own; labels are the offers' addition.
class OfferPanels : public WindowPanels {
public:
    OfferPanels() = delete;

    // The label widget's text, redrawn now.
    static void SetLabel(const Ecs::Quendle::AArchPanel& panel, const std::string& label, std::string text);
    static void SetLabel(const Ecs::Quendle::AArchPanel& panel, const std::string& label, std::span<const char> text);
};

}  // namespace Ui
