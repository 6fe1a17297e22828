/*
 * Child turns a name into a widget entity, and showing, binding and unbinding all go through it,
 * so an unknown name throws before any widget or subscription is touched. The advertisement path
 * stands apart and uses no panel.
 */
#include "ui/windows/WindowPanels.hpp"

#include <stdexcept>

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

void WindowPanels::ShowAdvertisement(Tolvar::Advertising::IAds* ads,
                                     const std::shared_ptr<Ui::PremiumProvider>& premium) {
    // A null premium provider does not hold the advertisement back; there is then simply nobody to
    // pass the result to.
    if (ads == nullptr || (premium != nullptr && premium->IsPremiumEnabled())) return;
    // The callback keeps only a weak reference, so a pending advertisement does not prolong the
    // provider's life.
    ads->ShowInterstitial([weak = std::weak_ptr<Ui::PremiumProvider>(premium)](Tolvar::Advertising::EShowResult r) {
        if (auto provider = weak.lock()) provider->TryShowPremium(r);
    });
}

}  // namespace Ui
