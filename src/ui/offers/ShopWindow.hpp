#pragma once
// The window "Shop": the catalogue's shop rows in one list (section headers, the running bundle offer,
// the premium pack until it is owned, shelves of products), the currency strip and a close button.
// Each row type has its processor, which fills the row's drawer and buys through the shop purchase
// handler, storing the buy point for the currency balance report first. Drawers are pooled by row type
// and only moved and switched on or off: none is destroyed while the panel lives. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/Products.hpp"
#include "trade/ShopPurchaseHandler.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/offers/ShopDrawers.hpp"
#include "ui/offers/ShopModel.hpp"

namespace Ui::ShopWindow {

using CurrencyBalance = Tolvar::Trade::Analytics::CurrencyBalanceAnalytics;

class IShopRowProcessor {
public:
    virtual ~IShopRowProcessor() = default;
    virtual EShopRowType Type() const = 0;
    // Fills the row's drawer (the row is drawer's type; std::bad_cast otherwise).
    virtual void Activate(int index, const ShopRow& row, AShopBehaviour& drawer) = 0;
    // Undoes what Activate subscribed on a drawer about to go idle.
    virtual void Release(AShopBehaviour& drawer) = 0;
};

class HeaderShopRowProcessor final : public IShopRowProcessor {
public:
    explicit HeaderShopRowProcessor(std::shared_ptr<Tolvar::Localization::ILocalization> localization)
        : _localization(std::move(localization)) {}
    EShopRowType Type() const override { return EShopRowType::Header; }
    void Activate(int index, const ShopRow& row, AShopBehaviour& drawer) override;
    void Release(AShopBehaviour&) override {}

private:
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
};

// What the buying processors share: the sound, the handler and the buy point.
struct ShopPurchase {
    std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
    std::shared_ptr<Ecs::Game::IShopPurchaseHandler> Handler;
    std::shared_ptr<CurrencyBalance> Analytics;

    // The click sound, the two buy-point values in order, then the purchase.
    void Buy(const ProductId& id, const char* firstKey, const char* firstValue, const char* secondKey,
             const char* secondValue, std::function<void()> onComplete) const;
};

class RowShopRowProcessor final : public IShopRowProcessor {
public:
    RowShopRowProcessor(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                        std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                        std::shared_ptr<Tolvar::Trade::IProductDatabase> products, ShopPurchase purchase,
                        std::shared_ptr<ShopPresenter> presenter);
    EShopRowType Type() const override { return EShopRowType::Row; }
    // ArgumentOutOfRangeException for a product not priced in currency; "NOT POSSIBLE!" for a previous
    // price not priced in currency; the catalogue's errors for missing shelves and products.
    void Activate(int index, const ShopRow& row, AShopBehaviour& drawer) override;
    void Release(AShopBehaviour& drawer) override { dynamic_cast<ShopRowBehaviour&>(drawer).Clear(); }
    void OnClick(const ProductId& id);

private:
    void SetPrice(ShopRowBehaviour& drawer, const Tolvar::Trade::ShopShelfRecord& record,
                  const Tolvar::Trade::IProduct& product);

    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Tolvar::Trade::IProductDatabase> _products;
    ShopPurchase _purchase;
    std::shared_ptr<ShopPresenter> _presenter;
};

class OfferBundleShopRowProcessor final : public IShopRowProcessor {
public:
    OfferBundleShopRowProcessor(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                                std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                std::shared_ptr<Tolvar::Trade::IProductDatabase> products, ShopPurchase purchase,
                                std::shared_ptr<ShopPresenter> presenter,
                                std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles);
    EShopRowType Type() const override { return EShopRowType::OfferBundle; }
    // "Can't find bundle offer with id '{0}' in database." for a row naming no bundle offer; "NOT
    // IMPLEMENTED!" for a bundle not priced in currency.
    void Activate(int index, const ShopRow& row, AShopBehaviour& drawer) override;
    void Release(AShopBehaviour& drawer) override { dynamic_cast<ShopBundleDrawerBehaviour&>(drawer).Unsubscribe(); }
    void OnClick(const ProductId& id);

private:
    void SetPrice(ShopBundleDrawerBehaviour& drawer, const Tolvar::Trade::BundleOffer& offer,
                  const Tolvar::Trade::ProductEntry& entry);

    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Tolvar::Trade::IProductDatabase> _products;
    ShopPurchase _purchase;
    std::shared_ptr<ShopPresenter> _presenter;
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> _bundles;
    // Refilled for every bundle row.
    std::vector<Ecs::Game::Price> _rewards;
};

class OfferPremiumShopRowProcessor final : public IShopRowProcessor {
public:
    OfferPremiumShopRowProcessor(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                                 std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                 std::shared_ptr<Tolvar::Trade::IProductDatabase> products, ShopPurchase purchase,
                                 std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows);
    EShopRowType Type() const override { return EShopRowType::PremiumBundle; }
    void Activate(int index, const ShopRow& row, AShopBehaviour& drawer) override;
    void Release(AShopBehaviour& drawer) override { dynamic_cast<ShopPremiumDrawerBehaviour&>(drawer).Unsubscribe(); }
    void OnClick(const ProductId& id);
    // The shop closes, bought or not.
    void OnComplete();

private:
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Tolvar::Trade::IProductDatabase> _products;
    ShopPurchase _purchase;
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
};

class ShopDrawerFactory {
public:
    // From the widget's ShopScrollRectBehaviour; MissingReferenceError without one.
    explicit ShopDrawerFactory(const ShopScrollRectBehaviour& list);
    // A new drawer made from the row type's template under Parent; ArgumentOutOfRangeException for a
    // type outside the enumeration.
    AShopBehaviour& Create(const ShopRow& row) const;

    Platform::Weak<Platform::Transform> Parent;
    Platform::Weak<Platform::Transform> NullParent;

private:
    Platform::Weak<ShopBundleDrawerBehaviour> _bundlePrefab;
    Platform::Weak<ShopPremiumDrawerBehaviour> _premiumPrefab;
    Platform::Weak<ShopHeaderRowBehaviour> _headerPrefab;
    Platform::Weak<ShopRowBehaviour> _rowPrefab;
};

// Every drawer it made is either shown (in row order under Parent) or idle in its type's list (under
// NullParent, inactive).
class ShopScrollRectMediator {
public:
    ShopScrollRectMediator(ShopDrawerFactory factory,
                           const std::vector<std::shared_ptr<IShopRowProcessor>>& processors);

    void OnRowsChanged(const std::vector<ShopRow>& rows);
    AShopBehaviour& GetDrawer(const ShopRow& row);
    void Release(AShopBehaviour& drawer);

    const std::vector<Platform::Weak<AShopBehaviour>>& Active() const { return _active; }
    std::size_t Idle(EShopRowType type) const;

private:
    IShopRowProcessor& Processor(EShopRowType type) const;

    std::vector<Platform::Weak<AShopBehaviour>> _active;
    std::map<EShopRowType, std::vector<Platform::Weak<AShopBehaviour>>> _cache;
    ShopDrawerFactory _factory;
    std::map<EShopRowType, std::shared_ptr<IShopRowProcessor>> _processors;
};

class ShopPanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "Shop";
    ShopPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ShopModel> model,
              std::shared_ptr<ShopPresenter> presenter, std::vector<std::shared_ptr<IShopRowProcessor>> processors,
              std::shared_ptr<Ecs::Sounds::SoundContext> sound);
    ~ShopPanel() override;

    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Open(const Ecs::Entity& message) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    ShopScrollRectMediator* Mediator() const { return _shopScrollRectMediator.get(); }

private:
    void OnShowing() override;
    void OnGainFocus();
    void OnRedraw();
    void OnRedrawCurrency(const std::vector<Ecs::Game::Price>& currency);
    void OnRowsChanged(const std::vector<ShopRow>& rows);

    std::unique_ptr<ShopScrollRectMediator> _shopScrollRectMediator;
    std::shared_ptr<ShopModel> _model;
    std::shared_ptr<ShopPresenter> _presenter;
    std::vector<std::shared_ptr<IShopRowProcessor>> _processors;
    bool _built = false;
};

class ShopWindow final : public Ecs::Quendle::ArchWindow {
public:
    ShopWindow() : ArchWindow(Bag::Create<ShopPanel>("Shop")) {}
};

}  // namespace Ui::ShopWindow

namespace Ui {

// The "Shop" group: the four processors (premium, bundle, header, shelf), the presenter, the panel with
// its model on the view document at `address`, then the window.
void RegisterShopWindow(Platform::Di::ContainerBuilder& builder, const std::string& address);

}  // namespace Ui
