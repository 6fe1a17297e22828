#pragma once
// What the offer windows' panels share: their widgets by child name, button bindings and labels. Main
// thread only.

#include <span>
#include <string>

#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/windows/WindowPanels.hpp"

namespace Ui {

// Children and bindings are the game windows' own; labels are the offers' addition.
class OfferPanels : public WindowPanels {
public:
    OfferPanels() = delete;

    // The label widget's text, redrawn now.
    static void SetLabel(const Ecs::Quendle::AArchPanel& panel, const std::string& label, std::string text);
    static void SetLabel(const Ecs::Quendle::AArchPanel& panel, const std::string& label, std::span<const char> text);
};

}  // namespace Ui
