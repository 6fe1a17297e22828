/*
 * Writes text into the offer panels' label widgets: both overloads find the child by name, wrap
 * the text as a label component and share one helper that stores and redraws it.
 */
#include "ui/offers/OfferPanels.hpp"

namespace Ui {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::QuendleResources;

namespace {
void SetText(Ecs::Entity widget, Ecs::Quendle::LabelText text) {
    Ecs::World& world = *Ecs::World::Get(widget.WorldId);
    // Add only serves a widget without a label yet.
    if (auto* label = world.TryGet<Ecs::Quendle::LabelText>(widget))
        *label = std::move(text);
    else
        world.Add(widget, std::move(text));
    QuendleResources::Refresh(widget);
}
}  // namespace

void OfferPanels::SetLabel(const AArchPanel& panel, const std::string& label, std::string text) {
    SetText(Child(panel, label), Ecs::Quendle::LabelText(std::move(text)));
}

void OfferPanels::SetLabel(const AArchPanel& panel, const std::string& label, std::span<const char> text) {
    SetText(Child(panel, label), Ecs::Quendle::LabelText(text));
}

}  // namespace Ui
