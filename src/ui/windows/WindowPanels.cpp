#include "ui/windows/WindowPanels.hpp"

#include <stdexcept>

#include "platform/tween/TweenRunner.hpp"

namespace Ui {

using Ecs::Quendle::AArchPanel;
using Ecs::Quendle::QuendleResources;

Ecs::Entity WindowPanels::Child(const AArchPanel& panel, const std::string& name) {
    if (panel.Children) {
        const auto it = panel.Children->find(name);
        if (it != panel.Children->end()) return it->second;
    }
    throw std::out_of_range("The panel '" + panel.PanelName() + "' has no child '" + name + "'.");
}

void WindowPanels::SetChildActive(const AArchPanel& panel, const std::string& name, bool active) {
    QuendleResources::GetWidget(Child(panel, name)).GetGameObject().SetActive(active);
}

void WindowPanels::Bind(const AArchPanel& panel, const std::string& button, std::function<void()> onClick) {
    QuendleResources::Subscribe(Child(panel, button), std::move(onClick));
}

void WindowPanels::Unbind(const AArchPanel& panel, const std::string& button) {
    QuendleResources::Unsubscribe(Child(panel, button));
}

Platform::Ui::CanvasGroup* WindowPanels::Group(const AArchPanel& panel) {
    auto* view = dynamic_cast<Platform::Component*>(panel.ViewLoader().View());
    if (view == nullptr || view->IsDestroyed()) return nullptr;
    return view->GetGameObject().GetComponent<Platform::Ui::CanvasGroup>();
}

Platform::Task<> WindowPanels::Fade(const AArchPanel& panel, float from, float to, float seconds) {
    Platform::Ui::CanvasGroup* group = Group(panel);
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

void WindowPanels::ShowAdvertisement(Tolvar::Advertising::IAds* ads,
                                     const std::shared_ptr<Ui::PremiumProvider>& premium) {
    if (ads == nullptr || (premium != nullptr && premium->IsPremiumEnabled())) return;
    ads->ShowInterstitial([weak = std::weak_ptr<Ui::PremiumProvider>(premium)](Tolvar::Advertising::EShowResult r) {
        if (auto provider = weak.lock()) provider->TryShowPremium(r);
    });
}

}  // namespace Ui
