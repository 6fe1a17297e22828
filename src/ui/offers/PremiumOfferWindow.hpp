#pragma once
// The window "PremiumOffer": the premium pack with its price and the size of its one-time bonus, bought
// through the store, whose outcome step switches premium on. A successful purchase closes the window; a
// failed or unaffordable one leaves it open. Main thread only.

#include <memory>
#include <string>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "trade/Products.hpp"
#include "trade/Store.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::PremiumOfferWindow {

class PremiumOfferPresenter {
public:
    Tolvar::Quendle::MutableProperty<std::shared_ptr<const Tolvar::Trade::IProduct>> Product;
    Tolvar::Quendle::MutableProperty<std::string> Quantity;
};

class PremiumOfferModel {
public:
    PremiumOfferModel(std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                      std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                      std::shared_ptr<Tolvar::Trade::IStore> store, std::shared_ptr<PremiumOfferPresenter> presenter,
                      std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                      std::shared_ptr<Tolvar::Trade::IProductDatabase> database);

    // std::logic_error when the catalogue lacks the pack or its bonus.
    void OnOpen(Ecs::Entity request);
    void OnClose();
    void OnPurchase();
    void OnCompletePurchase(const Tolvar::Trade::ProductId& id, Tolvar::Trade::EPurchaseResult result);

private:
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<Tolvar::Trade::IStore> _store;
    std::shared_ptr<PremiumOfferPresenter> _presenter;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Tolvar::Trade::IProductDatabase> _database;
};

class PremiumOfferPanel final : public Ecs::Quendle::AFadingPanel,
                                public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "PremiumOffer";
    PremiumOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                      std::shared_ptr<PremiumOfferPresenter> presenter, std::shared_ptr<PremiumOfferModel> model,
                      std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                      std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics);

    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void OnShowing() override;
    void DrawProduct(const std::shared_ptr<const Tolvar::Trade::IProduct>& product);
    void DrawQuantity(const std::string& quantity);

    std::shared_ptr<PremiumOfferPresenter> _presenter;
    std::shared_ptr<PremiumOfferModel> _model;
    std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> _analytics;
    Platform::Subscription _product, _quantity;  // while the panel has focus
};

class PremiumOfferWindow final : public Ecs::Quendle::ArchWindow, public Tolvar::Quendle::IPopUp {
public:
    PremiumOfferWindow() : ArchWindow(Bag::Create<PremiumOfferPanel>("PremiumOffer")) {}
};

}  // namespace Ui::PremiumOfferWindow

namespace Ui {

// The "PremiumProvider" group: the provider, first of the installer's registrations.
void RegisterPremiumProvider(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);
// The "PremiumOffer" group.
void RegisterPremiumOfferWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui
