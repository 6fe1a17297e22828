#pragma once
// What the game windows' panels share: their widgets by child name, button bindings, and showing and
// hiding a child. Main thread only.

#include <functional>
#include <string>

#include "platform/core/Task.hpp"
#include "platform/ui/Canvas.hpp"
#include "trade/Ads.hpp"
#include "trade/PremiumProvider.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui {

class WindowPanels {
public:
    WindowPanels() = delete;

    // The widget entity of the panel's child; std::out_of_range naming the panel and child when the
    // view has none.
    static Ecs::Entity Child(const Ecs::Quendle::AArchPanel& panel, const std::string& name);
    // The child's behaviour of type T, or null when the child has none.
    template <class T>
    static T* ChildBehaviour(const Ecs::Quendle::AArchPanel& panel, const std::string& name) {
        return Ecs::Quendle::QuendleResources::GetBehaviour<T>(Child(panel, name));
    }
    // The child widget's own object shown or hidden.
    static void SetChildActive(const Ecs::Quendle::AArchPanel& panel, const std::string& name, bool active);
    // The button child calls `onClick` until Unbind.
    static void Bind(const Ecs::Quendle::AArchPanel& panel, const std::string& button, std::function<void()> onClick);
    static void Unbind(const Ecs::Quendle::AArchPanel& panel, const std::string& button);


    // After a window was shown: an interstitial advertisement unless premium is on; one watched to its
    // end may bring up the premium offer (the provider decides). The answer is dropped once the provider
    // is gone. Nothing without advertisements.
    static void ShowAdvertisement(Tolvar::Advertising::IAds* ads, const std::shared_ptr<Ui::PremiumProvider>& premium);
};

}  // namespace Ui
