#include "ui/offers/OffersInstaller.hpp"

#include "ui/offers/DailyRewardWindow.hpp"
#include "ui/offers/ShopDrawers.hpp"
#include "ui/offers/ShopWindow.hpp"

namespace Ui {

namespace {
std::string Address(const std::string& authored, const char* window) {
    return authored.empty() ? std::string("Window.") + window : authored;
}
}  // namespace

void InstallOfferWindows(UiInstaller& ui) {
    ui.Set(EUiGroup::Shop, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        RegisterShopWindow(builder, Address(installer._shopPanel, "Shop"));
    });
    ui.Set(EUiGroup::DailyReward, [](Platform::Di::ContainerBuilder& builder, const UiInstaller& installer) {
        RegisterDailyRewardWindow(builder, Address(installer._dailyRewardPanel, "DailyReward"));
    });
}

void RegisterOfferWindowComponents(Platform::ComponentRegistry& registry) {
    RegisterDailyRewardComponents(registry);
    ShopWindow::RegisterShopDrawerComponents(registry);
}

}  // namespace Ui
