/*
 * Hooks the shop and daily reward windows into the installer by handing it their registration
 * functions, and separately registers the view components their documents use.
 */
#include "ui/offers/OffersInstaller.hpp"

#include "ui/offers/DailyRewardWindow.hpp"
#include "ui/offers/ShopDrawers.hpp"
#include "ui/offers/ShopWindow.hpp"

namespace Ui {

void InstallOfferWindows(UiInstaller& ui) {
    ui.Set(EUiGroup::Shop, &RegisterShopWindow);
    ui.Set(EUiGroup::DailyReward, &RegisterDailyRewardWindow);
}

void RegisterOfferWindowComponents(Platform::ComponentRegistry& registry) {
    RegisterDailyRewardComponents(registry);
    ShopWindow::RegisterShopDrawerComponents(registry);
}

}  // namespace Ui
