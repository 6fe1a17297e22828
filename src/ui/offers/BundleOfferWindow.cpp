/*
 * Carries the current bundle offer from the trade data into the window, and a purchase back into
 * the game. The model's OnOpen writes the offer into the presenter's properties; the panel listens
 * to those properties and draws them into its child widgets. A press on "Purchase" sends the shown
 * price to the shop, whose answer either gives the shown contents and moves on to the next offer,
 * or reports the missing currency. The presenter is the state both sides share, so OnOpen has to
 * fill it before the panel's Subscribe draws from it.
 */
#include "ui/offers/BundleOfferWindow.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "game/world/GameExtensions.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/offers/OfferPanels.hpp"

namespace Ui::BundleOfferWindow {

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowEvent;
using Tolvar::Trade::ECurrencyType;
using Tolvar::Trade::ProductEntry;

namespace {

// Hands its argument back, so the check can stand inside an expression. The result refers to the
// caller's entry, which must live as long as the result is used; OnOpen keeps both entries in
// locals for this.
const ProductEntry& RequireCurrency(const ProductEntry& entry) {
    if (entry.Price.Type != ECurrencyType::Currency) throw std::logic_error("NOT IMPLEMENTED!");
    return entry;
}

}  // namespace

BundleOfferModel::BundleOfferModel(std::shared_ptr<BundleOfferPresenter> presenter,
                                   std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                   std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> model,
                                   std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                   std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                                   std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                   std::shared_ptr<Ecs::Game::InventoryShop> shop,
                                   std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics,
                                   std::shared_ptr<Tolvar::Trade::IImpressionAnalytics> impressionAnalytics)
    : _presenter(std::move(presenter)),
      _windows(std::move(windows)),
      _model(std::move(model)),
      _localization(std::move(localization)),
      _trade(std::move(trade)),
      _sound(std::move(sound)),
      _shop(std::move(shop)),
      _analytics(std::move(analytics)),
      _impressionAnalytics(std::move(impressionAnalytics)) {}

// Looks the offer up anew at each call, since NextOffer can replace it between two calls. Closing
// and buying read it here too, so they also throw when the processor has no offer.
const Tolvar::Trade::BundleOffer& BundleOfferModel::Current() const {
    if (_model->Current == nullptr) throw std::logic_error("No current bundle offer.");
    return *_model->Current;
}

void BundleOfferModel::OnOpen(Ecs::Entity) {
    const Tolvar::Trade::BundleOffer& offer = Current();
    _impressionAnalytics->BundlesShow(offer.Id);
    _presenter->Header.SetValue(_localization->Get(offer.Name));
    _presenter->Description.SetValue(_localization->Get(offer.Description));
    _presenter->Icon.SetValue(offer.Icon);
    // The limits keep the cast defined: 2.0e9 lies below the largest 32-bit int, 2147483647, and a
    // float outside the int range must not be converted. The fraction is dropped, so a cooldown of
    // 90.7 s counts down from 90.
    _presenter->Duration.SetValue(static_cast<int>(std::clamp(_model->Cooldown(), -2.0e9f, 2.0e9f)));
    _presenter->HasTimer.SetValue(offer.TimeLimited);
    const ProductEntry entry = _trade->GetProduct(offer.Product);
    // A bundle paid in anything but currency stops here, before its price and contents reach the
    // presenter.
    RequireCurrency(entry);
    _presenter->Price.SetValue({entry.Price.Currency, static_cast<double>(entry.Price.Quantity)});
    // An offer without a former price is marked with -1, which DrawPricePrevious turns into an
    // empty label. A former price is a product entry of its own, of which the quantity alone is
    // used.
    if (offer.PriceWithOutDiscount.Text().empty()) {
        _presenter->PriceWithOutDiscount.SetValue(-1.0);
    } else {
        const ProductEntry previous = _trade->GetProduct(offer.PriceWithOutDiscount);
        _presenter->PriceWithOutDiscount.SetValue(static_cast<double>(RequireCurrency(previous).Price.Quantity));
    }
    // The same buffer goes to the shop after a purchase, so the player gets the contents that were
    // shown. Without the clear, the items of the offer opened before would be given again.
    std::vector<Price>& items = _presenter->Items();
    items.clear();
    for (const auto& record : entry.Items) items.push_back({record.Item, static_cast<double>(record.Quantity)});
    _presenter->Product.SetValue(items);
}

void BundleOfferModel::OnClose() {
    if (_sound) _sound->PlayUiClick();
    Ecs::Game::GameScope::Run(_windows->Back());
    _analytics->BundlesClose();
    // Nothing on this path calls NextOffer, so the id can still be read after the way back was
    // started.
    _impressionAnalytics->BundlesClose(Current().Id);
}

// Charges the price the presenter holds, which is the one on screen, rather than looking the
// product up again. The -1 fills the value argument of the shop's call; OnCompletePurchase leaves
// that parameter unused.
void BundleOfferModel::OnPurchase() {
    if (_sound) _sound->PlayUiClick();
    const std::array<Price, 1> price{_presenter->Price.Value()};
    _shop->Purchase<int>(price, -1, [this](const int& value, Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag) {
        OnCompletePurchase(value, state, bag);
    });
}

// Both reports go out first, while Current() is still the offer that was paid for; after NextOffer
// the id would belong to the following one. A state other than Success gives nothing, keeps the
// chain where it is and leaves the window open.
void BundleOfferModel::OnCompletePurchase(const int&, Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag) {
    const bool success = state == Ecs::Game::EPurchaseState::Success;
    _analytics->BundlesBuy(success);
    _impressionAnalytics->BundlesBuy(Current().Id, success);
    if (!success) {
        _shop->ShowNotEnoughCurrency(bag, false);
        return;
    }
    _shop->Give(_presenter->Items());
    _model->NextOffer();
    // Goes back directly instead of through OnClose, so a purchase is not also reported as a
    // close.
    Ecs::Game::GameScope::Run(_windows->Back());
}

BundleOfferPanel::BundleOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                   std::shared_ptr<BundleOfferPresenter> presenter,
                                   std::shared_ptr<BundleOfferModel> model,
                                   std::shared_ptr<Ecs::Game::IIconsDatabase> icons,
                                   std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                   std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics)
    : AFadingPanel(Name, std::move(loader), std::move(sound)),
      _presenter(std::move(presenter)),
      _model(std::move(model)),
      _icons(std::move(icons)),
      _analytics(std::move(analytics)) {}

void BundleOfferPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _opened = true;
    _model->OnOpen(request);
}

// The update handler is held from here on and not bound in Subscribe, so losing the focus does not
// remove it.
void BundleOfferPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    Hold(bus.Subscribe(EWindowEvent::OnUpdate, Callback<void()>::Bind<&BundleOfferPanel::OnUpdate>(this)));
}

// Lists a property, its value type and the method that draws it; Subscribe expands the list into
// one listener per row. A new property needs a row here and a direct draw call in Subscribe,
// because the listener is there for later changes and not for the value already set.
#define VV_BUNDLE_BINDINGS(X)                          \
    X(Product, std::vector<Price>, DrawProduct)        \
    X(Price, Price, DrawPrice)                         \
    X(PriceWithOutDiscount, double, DrawPricePrevious) \
    X(Icon, Tolvar::Identifier::IconId, DrawIcon)      \
    X(Header, std::string, DrawHeader)                 \
    X(Description, std::string, DrawDescription)       \
    X(Duration, int, DrawDuration)                     \
    X(HasTimer, bool, DrawHasTimer)

void BundleOfferPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Bind(*this, "Close", [this] { _model->OnClose(); });
    OfferPanels::Bind(*this, "Purchase", [this] { _model->OnPurchase(); });
#define VV_SUBSCRIBE(property, type, method) \
    _bindings.push_back(                     \
        _presenter->property.Subscribe(MutableProperty<type>::Listener::Bind<&BundleOfferPanel::method>(this)));
    VV_BUNDLE_BINDINGS(VV_SUBSCRIBE)
#undef VV_SUBSCRIBE
    // The window opens before its panels subscribe; coming back from a pop-up keeps the countdown.
    DrawPricePrevious(_presenter->PriceWithOutDiscount.Value());
    DrawIcon(_presenter->Icon.Value());
    DrawHeader(_presenter->Header.Value());
    DrawDescription(_presenter->Description.Value());
    DrawHasTimer(_presenter->HasTimer.Value());
    // The first Subscribe after an opening starts the countdown from the offer's value and clears
    // the flag. A panel that opened at 600 s and has 560 s left when the focus returns writes 560,
    // where DrawDuration would start over at 600.
    if (std::exchange(_opened, false))
        DrawDuration(_presenter->Duration.Value());
    else
        DrawTimer();
    DrawPrice(_presenter->Price.Value());
    DrawProduct(_presenter->Product.Value());
}

void BundleOfferPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
    OfferPanels::Unbind(*this, "Purchase");
    // Ends the property listeners, so the next Subscribe does not add a second set.
    _bindings.clear();
}

#undef VV_BUNDLE_BINDINGS

void BundleOfferPanel::DrawProduct(const std::vector<Price>& product) {
    Platform::GameObject& reward =
        Ecs::Quendle::QuendleResources::GetWidget(OfferPanels::Child(*this, "Reward")).GetGameObject();
    if (auto* drawer = reward.GetComponent<Ui::Common::CurrencyDrawerBehaviour>())
        drawer->Initialize(std::span<const Price>(product));
}

void BundleOfferPanel::DrawPrice(const Price& price) {
    Platform::GameObject& object =
        Ecs::Quendle::QuendleResources::GetWidget(OfferPanels::Child(*this, "Price")).GetGameObject();
    auto* drawer = object.GetComponent<Ui::Common::PriceDrawerBehaviour>();
    if (drawer == nullptr) return;
    // The icon follows the price's own id, so the picture matches the currency the offer is paid
    // in.
    drawer->SetIcon(*_icons, Ecs::Game::Convert<Tolvar::Identifier::IconId>(price.Id));
    drawer->SetText(Tolvar::Text::StringFast::Shared().A(price.Quantity, 2));
}

// Anything below 0.01 counts as no former price: the -1 from OnOpen as well as the 0.0 the
// property starts with. The label is then emptied, which also removes the text of an earlier
// offer.
void BundleOfferPanel::DrawPricePrevious(const double& price) {
    if (price < 0.01) {
        OfferPanels::SetLabel(*this, "PricePrevious", std::string());
        return;
    }
    int length = 0;
    // The span does not own its characters, so the label has to be set before the shared builder
    // is used again.
    const std::span<char> text = Tolvar::Text::StringFast::Shared().A(price, 2).ToCharArrayAndClear(length);
    OfferPanels::SetLabel(*this, "PricePrevious", std::span<const char>(text.data(), static_cast<std::size_t>(length)));
}

void BundleOfferPanel::DrawIcon(const Tolvar::Identifier::IconId& icon) {
    const Ecs::Game::Icon* found = nullptr;
    // An icon id the database does not know leaves the picture that is already there.
    if (!_icons->TryGetIcon(icon, found) || found == nullptr) return;
    Platform::GameObject& object =
        Ecs::Quendle::QuendleResources::GetWidget(OfferPanels::Child(*this, "BundleIcon")).GetGameObject();
    if (auto* image = object.GetComponent<Platform::Ui::Image>()) image->SetSprite(found->Image);
}

void BundleOfferPanel::DrawHeader(const std::string& header) { OfferPanels::SetLabel(*this, "Header", header); }

void BundleOfferPanel::DrawDescription(const std::string& description) {
    OfferPanels::SetLabel(*this, "Description", description);
}

void BundleOfferPanel::DrawDuration(const int& duration) {
    _duration = static_cast<float>(duration);
    // Drops the part of a second gathered so far, which would otherwise be taken off the new
    // duration.
    _time = 0.0f;
    DrawTimer();
}

void BundleOfferPanel::DrawHasTimer(const bool& hasTimer) {
    // OnUpdate reads this flag, so an offer without a time limit keeps its duration untouched.
    _hasTimer = hasTimer;
    OfferPanels::SetChildActive(*this, "Timer", hasTimer);
}

// Gathers frame times and redraws about once a second. The whole gathered time is subtracted, not
// a flat second, so nothing is lost: frames of 0.4 s reach 1.2 s at the third one, and 10 s
// becomes 8.8 s. Without a player loop the time stands still.
void BundleOfferPanel::OnUpdate() {
    if (!_hasTimer || _duration < 0.0f) return;
    const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
    _time += loop ? loop->Time().DeltaTime : 0.0f;
    if (_time < 1.0f) return;
    _duration -= _time;
    _time = 0.0f;
    DrawTimer();
}

// Shows whole seconds, rounded down, so 8.8 reads as 8. The last step can take the duration below
// zero, for example from 0.5 to -0.5; the lower limit shows that as 0, and OnUpdate stops counting
// from then on.
void BundleOfferPanel::DrawTimer() {
    int length = 0;
    const std::span<char> text = Tolvar::DateAndTime::TimeFormatExtensions::AsTime(
        static_cast<int>(std::max(_duration, 0.0f)), Tolvar::DateAndTime::ETimeFormat::DigitalMinutesRequired, length);
    OfferPanels::SetLabel(*this, "Timer", std::span<const char>(text.data(), static_cast<std::size_t>(length)));
}

// This is the funnel's report, tied to the panel being shown; the impression report is made by the
// model in OnOpen.
void BundleOfferPanel::OnShowing() { _analytics->BundlesShow(); }

}  // namespace Ui::BundleOfferWindow

namespace Ui {

// The model writes the presenter and the panel reads it, so both factories have to get the same
// instance. The sound context comes through TryResolve and may be missing, which is why the model
// checks it before each click.
void RegisterBundleOfferWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using namespace BundleOfferWindow;
    using Ecs::Quendle::ContainerUiExtensions;
    using Platform::Di::Resolver;
    builder.Register<BundleOfferPresenter>().AsSelf();
    ContainerUiExtensions::RegisterPanel<BundleOfferPanel, BundleOfferModel>(
        builder, ui.Address(EUiGroup::BundleOffer),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<BundleOfferPanel>> loader, Resolver& r) {
            return std::make_shared<BundleOfferPanel>(
                std::move(loader), r.Resolve<BundleOfferPresenter>(), r.Resolve<BundleOfferModel>(),
                r.Resolve<Ecs::Game::IIconsDatabase>(), r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                r.Resolve<Ecs::Game::Analytics::IFunnelAnalytics>());
        },
        [](Resolver& r) {
            return std::make_shared<BundleOfferModel>(
                r.Resolve<BundleOfferPresenter>(), r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                r.Resolve<Tolvar::Trade::BundleOfferProcessor>(), r.Resolve<Tolvar::Localization::ILocalization>(),
                r.Resolve<Tolvar::Trade::ITradeDatabase>(), r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                r.Resolve<Ecs::Game::InventoryShop>(), r.Resolve<Ecs::Game::Analytics::IFunnelAnalytics>(),
                r.Resolve<Tolvar::Trade::IImpressionAnalytics>());
        });
    ContainerUiExtensions::RegisterWindow<BundleOfferWindow::BundleOfferWindow>(builder, "BundleOffer");
}

}  // namespace Ui
