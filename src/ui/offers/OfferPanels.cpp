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
