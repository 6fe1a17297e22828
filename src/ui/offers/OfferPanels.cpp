#include "ui/offers/OfferPanels.hpp"

#include <stdexcept>

#include "platform/tween/TweenRunner.hpp"

namespace Ui {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::QuendleResources;

Ecs::Entity OfferPanels::Child(const AArchPanel& panel, const std::string& name) {
    if (panel.Children) {
        const auto it = panel.Children->find(name);
        if (it != panel.Children->end()) return it->second;
    }
    throw std::out_of_range("The panel '" + panel.PanelName() + "' has no child '" + name + "'.");
}

void OfferPanels::Bind(const AArchPanel& panel, const std::string& button, std::function<void()> onClick) {
    QuendleResources::Subscribe(Child(panel, button), std::move(onClick));
}

void OfferPanels::Unbind(const AArchPanel& panel, const std::string& button) {
    QuendleResources::Unsubscribe(Child(panel, button));
}

namespace {
void SetText(Ecs::Entity widget, Ecs::Quendle::LabelText text) {
    Ecs::World& world = *Ecs::World::Get(widget.WorldId);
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

void OfferPanels::SetChildActive(const AArchPanel& panel, const std::string& name, bool active) {
    QuendleResources::GetWidget(Child(panel, name)).GetGameObject().SetActive(active);
}

Platform::Task<> OfferPanels::Fade(const AArchPanel& panel, float from, float to, float seconds) {
    auto* view = dynamic_cast<Platform::Component*>(panel.ViewLoader().View());
    if (view == nullptr || view->IsDestroyed()) co_return;
    Platform::Ui::CanvasGroup* group = view->GetGameObject().GetComponent<Platform::Ui::CanvasGroup>();
    if (group == nullptr) co_return;
    group->alpha = from;
    auto* runner = Platform::Tweening::TweenRunner::Current();
    if (runner == nullptr || seconds <= 0.0f) {
        group->alpha = to;
        co_return;
    }
    auto weak = Platform::Weak<Platform::Ui::CanvasGroup>::From(group);
    auto tween = runner->To(from, to, seconds, [weak](float alpha) {
        if (auto* g = weak.Get()) g->alpha = alpha;
    });
    Platform::Task<bool> finished = runner->WaitForCompletion(tween.Handle());
    co_await finished;
}

}  // namespace Ui
