/*
 * Shows the premium pack and sells it through the store. Opening the panel makes the model look up
 * the pack and its bonus in the product database and put the product and a formatted line into the
 * presenter, whose two properties drive the panel's labels. A press on the purchase button sends
 * the presenter's product to the store, and the store's answer decides whether the window goes
 * back. The registration functions at the end connect these parts and the premium provider to the
 * container.
 */
#include "ui/offers/PremiumOfferWindow.hpp"

#include <stdexcept>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/StringExtensions.hpp"
#include "trade/PremiumProvider.hpp"
#include "trade/TradeIds.hpp"
#include "ui/offers/OfferPanels.hpp"

namespace Ui::PremiumOfferWindow {

using Tolvar::Quendle::MutableProperty;
using Tolvar::Trade::IProduct;
using Tolvar::Trade::ProductIdConstants;

PremiumOfferModel::PremiumOfferModel(std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                     std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                     std::shared_ptr<Tolvar::Trade::IStore> store,
                                     std::shared_ptr<PremiumOfferPresenter> presenter,
                                     std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                     std::shared_ptr<Tolvar::Trade::IProductDatabase> database)
    : _sound(std::move(sound)),
      _windows(std::move(windows)),
      _store(std::move(store)),
      _presenter(std::move(presenter)),
      _localization(std::move(localization)),
      _database(std::move(database)) {}

// The request itself is not read: what is shown comes from the database and the localization.
void PremiumOfferModel::OnOpen(Ecs::Entity) {
    std::shared_ptr<const IProduct> pack = _database->Get(ProductIdConstants::Premium());
    if (!pack) throw std::logic_error("The premium pack is not in the product database.");
    _presenter->Product.SetValue(pack);
    // The bonus is a product of its own, separate from the pack. Its outcome list is checked for
    // being empty because front() below needs at least one entry.
    const std::shared_ptr<const IProduct> bonus = _database->Get(ProductIdConstants::PremiumCrystals());
    if (!bonus || bonus->GetOutcome().List.empty())
        throw std::logic_error("The premium pack's bonus is not in the product database.");
    // Only the first outcome entry is shown. With a quantity of 500, the text "500" is put into
    // the localized line, and the finished string goes to the presenter.
    const std::string format = _localization->Get(Tolvar::Identifier::LocalizationId::Create("Premium", "Line", "2"));
    _presenter->Quantity.SetValue(Tolvar::Extensions::StringExtensions::FormatFrom(
        format, {std::to_string(bonus->GetOutcome().List.front().Quantity)}));
}

void PremiumOfferModel::OnClose() {
    if (_sound) _sound->PlayUiClick();
    Ecs::Game::GameScope::Run(_windows->Back());
}

// Buys the product the presenter holds, so the purchase matches the price on display. The window
// stays open until the store reports a result.
void PremiumOfferModel::OnPurchase() {
    if (_sound) _sound->PlayUiClick();
    const std::shared_ptr<const IProduct> product = _presenter->Product.Value();
    // Null until OnOpen has set a product; the press then only clicks.
    if (!product) return;
    _store->Buy(product->Id(), [this](const Tolvar::Trade::ProductId& id, Tolvar::Trade::EPurchaseResult result) {
        OnCompletePurchase(id, result);
    });
}

// Any result other than Success leaves the window as it is, so the player can try again or close
// it.
void PremiumOfferModel::OnCompletePurchase(const Tolvar::Trade::ProductId&, Tolvar::Trade::EPurchaseResult result) {
    if (result == Tolvar::Trade::EPurchaseResult::Success) Ecs::Game::GameScope::Run(_windows->Back());
}

PremiumOfferPanel::PremiumOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                     std::shared_ptr<PremiumOfferPresenter> presenter,
                                     std::shared_ptr<PremiumOfferModel> model,
                                     std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                     std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics)
    : AFadingPanel(Name, std::move(loader), std::move(sound)),
      _presenter(std::move(presenter)),
      _model(std::move(model)),
      _analytics(std::move(analytics)) {}

// The model must run before Subscribe, which draws whatever the presenter holds at that time.
void PremiumOfferPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _model->OnOpen(request);
}

// Bindings and subscriptions made here are undone one for one in Unsubscribe. The listeners hear
// only later changes, so the current values are drawn by hand at the end.
void PremiumOfferPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Bind(*this, "Close", [this] { _model->OnClose(); });
    OfferPanels::Bind(*this, "PurchaseButton", [this] { _model->OnPurchase(); });
    _product = _presenter->Product.Subscribe(
        MutableProperty<std::shared_ptr<const IProduct>>::Listener::Bind<&PremiumOfferPanel::DrawProduct>(this));
    _quantity = _presenter->Quantity.Subscribe(
        MutableProperty<std::string>::Listener::Bind<&PremiumOfferPanel::DrawQuantity>(this));
    // The window opens before its panels subscribe.
    DrawProduct(_presenter->Product.Value());
    DrawQuantity(_presenter->Quantity.Value());
}

void PremiumOfferPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
    OfferPanels::Unbind(*this, "PurchaseButton");
    // Without these resets the labels would still be redrawn while the panel has no focus.
    _product.Reset();
    _quantity.Reset();
}

// A null product, as before the first successful OnOpen, empties the price label instead of being
// dereferenced.
void PremiumOfferPanel::DrawProduct(const std::shared_ptr<const IProduct>& product) {
    OfferPanels::SetLabel(*this, "PriceLabel", product ? product->Price().Text() : std::string());
}

// The text arrives fully formatted from the model and is shown unchanged.
void PremiumOfferPanel::DrawQuantity(const std::string& quantity) {
    OfferPanels::SetLabel(*this, "Description.1", quantity);
}

// Reports each showing of the panel. There is no null check because the analytics are resolved as
// required, unlike the sound.
void PremiumOfferPanel::OnShowing() { _analytics->BundlesShow(); }

}  // namespace Ui::PremiumOfferWindow

namespace Ui {

// The installer argument is unused, since the provider has no view; the parameter keeps the
// signature in line with the window registration below.
void RegisterPremiumProvider(Platform::Di::ContainerBuilder& builder, const UiInstaller&) {
    builder
        .Register<PremiumProvider>([](Platform::Di::Resolver& r) {
            return std::make_shared<PremiumProvider>(r.Resolve<Tolvar::Trade::IPremiumStorage>(),
                                                     r.Resolve<Ecs::Input::InputContext>());
        })
        .AsSelf();
}

void RegisterPremiumOfferWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using namespace PremiumOfferWindow;
    using Ecs::Quendle::ContainerUiExtensions;
    using Platform::Di::Resolver;
    // The model fills this presenter and the panel draws from it, so both must resolve the same
    // instance.
    builder.Register<PremiumOfferPresenter>().AsSelf();
    ContainerUiExtensions::RegisterPanel<PremiumOfferPanel, PremiumOfferModel>(
        builder, ui.Address(EUiGroup::PremiumOffer),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<PremiumOfferPanel>> loader, Resolver& r) {
            return std::make_shared<PremiumOfferPanel>(
                std::move(loader), r.Resolve<PremiumOfferPresenter>(), r.Resolve<PremiumOfferModel>(),
                r.Owner().TryResolve<Ecs::Sounds::SoundContext>(), r.Resolve<Ecs::Game::Analytics::IFunnelAnalytics>());
        },
        [](Resolver& r) {
            // The sound may be missing, and the model checks it before each click; the other five
            // dependencies are used unchecked and so must be registered.
            return std::make_shared<PremiumOfferModel>(
                r.Owner().TryResolve<Ecs::Sounds::SoundContext>(), r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                r.Resolve<Tolvar::Trade::IStore>(), r.Resolve<PremiumOfferPresenter>(),
                r.Resolve<Tolvar::Localization::ILocalization>(), r.Resolve<Tolvar::Trade::IProductDatabase>());
        });
    // Requests open the window by this name; the address of its view is the installer's.
    ContainerUiExtensions::RegisterWindow<PremiumOfferWindow::PremiumOfferWindow>(builder, "PremiumOffer");
}

}  // namespace Ui
