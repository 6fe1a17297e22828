#pragma once
// The window "BundleOffer": the current bundle offer's header, description, picture, countdown, price,
// former price and contents, bought with currency from the base storage. A purchase gives the contents,
// moves the chain to its next offer and closes the window; short currency opens "NotEnoughResources"
// (not from the shop). Shows, closes and purchases go to the funnel and impression reports. The
// countdown runs from the whole seconds left at opening. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InventoryContainer.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/offers/OfferAnalytics.hpp"

namespace Ui::BundleOfferWindow {

using Ecs::Game::Price;
using Tolvar::Quendle::MutableProperty;

class BundleOfferPresenter {
public:
    BundleOfferPresenter() { _product.reserve(6); }
    MutableProperty<std::vector<Ecs::Game::Price>> Product;
    MutableProperty<Ecs::Game::Price> Price;
    // -1 for none.
    MutableProperty<double> PriceWithOutDiscount{0.0};
    MutableProperty<Tolvar::Identifier::IconId> Icon;
    MutableProperty<std::string> Header;
    MutableProperty<std::string> Description;
    MutableProperty<int> Duration;
    MutableProperty<bool> HasTimer;
    std::vector<Ecs::Game::Price>& Items() { return _product; }

private:
    std::vector<Ecs::Game::Price> _product;
};

class BundleOfferModel {
public:
    BundleOfferModel(std::shared_ptr<BundleOfferPresenter> presenter,
                     std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                     std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> model,
                     std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                     std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                     std::shared_ptr<Ecs::Sounds::SoundContext> sound, std::shared_ptr<Ecs::Game::InventoryShop> shop,
                     std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics,
                     std::shared_ptr<Tolvar::Trade::IImpressionAnalytics> impressionAnalytics);

    // std::logic_error "NOT IMPLEMENTED!" for a bundle or former price not paid in currency.
    void OnOpen(Ecs::Entity request);
    void OnClose();
    void OnPurchase();
    void OnCompletePurchase(const int& value, Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag);

private:
    const Tolvar::Trade::BundleOffer& Current() const;

    std::shared_ptr<BundleOfferPresenter> _presenter;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> _model;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<Ecs::Game::InventoryShop> _shop;
    std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> _analytics;
    std::shared_ptr<Tolvar::Trade::IImpressionAnalytics> _impressionAnalytics;
};

class BundleOfferPanel final : public Ecs::Quendle::AFadingPanel,
                               public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "BundleOffer";
    BundleOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                     std::shared_ptr<BundleOfferPresenter> presenter, std::shared_ptr<BundleOfferModel> model,
                     std::shared_ptr<Ecs::Game::IIconsDatabase> icons, std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                     std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics);

    void Open(const Ecs::Entity& request) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    // The seconds the countdown shows now.
    float Duration() const { return _duration; }

private:
    void OnShowing() override;
    void OnUpdate();
    void DrawProduct(const std::vector<Price>& product);
    void DrawPrice(const Price& price);
    void DrawPricePrevious(const double& price);
    void DrawIcon(const Tolvar::Identifier::IconId& icon);
    void DrawHeader(const std::string& header);
    void DrawDescription(const std::string& description);
    void DrawDuration(const int& duration);
    void DrawHasTimer(const bool& hasTimer);
    void DrawTimer();

    bool _opened = false;
    bool _hasTimer = false;
    float _duration = 0.0f;
    float _time = 0.0f;
    std::shared_ptr<BundleOfferPresenter> _presenter;
    std::shared_ptr<BundleOfferModel> _model;
    std::shared_ptr<Ecs::Game::IIconsDatabase> _icons;
    std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> _analytics;
    std::vector<Platform::Subscription> _bindings;  // while the panel has focus
};

class BundleOfferWindow final : public Ecs::Quendle::ArchWindow {
public:
    BundleOfferWindow() : ArchWindow(Bag::Create<BundleOfferPanel>("BundleOffer")) {}
};

}  // namespace Ui::BundleOfferWindow

namespace Ui {

// After the bundle offer processor in the "BundleOffer" group.
void RegisterBundleOfferWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui);

}  // namespace Ui
