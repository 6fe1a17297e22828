/*
 * Turns published shop rows into drawers on screen, and clicks on those drawers into purchases.
 * The panel listens to the presenter and hands a new row list to the mediator, which takes a
 * drawer per row from its idle lists or the factory and lets the processor of the row's type fill
 * it. A buy click goes through that processor to its ShopPurchase; on completion, shelves and
 * bundles fire the presenter's Redraw to refresh the currency, while the premium row closes the
 * window. Build creates the mediator and attaches the listeners, so rows published by Open reach
 * the list only once it has run.
 */
#include "ui/offers/ShopWindow.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "game/world/GameExtensions.hpp"
#include "platform/scene/Clone.hpp"
#include "ui/offers/OfferPanels.hpp"

namespace Ui::ShopWindow {

using Ecs::Game::IconId;
using Ecs::Game::Price;
using Tolvar::Identifier::LocalizationId;
using Tolvar::Trade::BundleOffer;
using Tolvar::Trade::ECurrencyType;
using Tolvar::Trade::EPurchaseMethod;
using Tolvar::Trade::ProductEntry;

namespace {

// A failed lookup and a null result are treated alike, so callers use the result without a test.
// The reference points at the object the lookup delivered, not at a copy, and the processors keep
// it only as a local of Activate.
const BundleOffer& RequireBundle(const Tolvar::Trade::ITradeDatabase& trade, const ShopRow& row) {
    const BundleOffer* offer = nullptr;
    if (!trade.TryGetBundleOffer(row.Id, offer) || offer == nullptr)
        throw std::runtime_error(fmt::format("Can't find bundle offer with id '{0}' in database.", row.Id.Text()));
    return *offer;
}

const Tolvar::Trade::IProduct& RequireProduct(Tolvar::Trade::IProductDatabase& products, const ProductId& id) {
    const std::shared_ptr<const Tolvar::Trade::IProduct> product = products.Get(id);
    // A null product becomes an exception naming the id, so the row processors can read the result
    // without testing it.
    if (!product) throw Tolvar::Trade::TradeLookupException(fmt::format("Product with id '{0}' not found.", id.Text()));
    return *product;
}

// The quantity of the currency-priced reference product, or 0 when none is named.
double PreviousPrice(const Tolvar::Trade::ITradeDatabase& trade, const ProductId& reference) {
    // Tested before the lookup, so an empty reference never reaches GetProduct and yields the 0.0
    // that the drawers receive as their former price.
    if (reference.Text().empty()) return 0.0;
    const ProductEntry previous = trade.GetProduct(reference);
    // The quantity is returned as a plain amount without its type, so a former price of another
    // type is refused here.
    if (previous.Price.Type != ECurrencyType::Currency) throw std::logic_error("NOT POSSIBLE!");
    return static_cast<double>(previous.Price.Quantity);
}

// The reference form of dynamic_cast throws std::bad_cast instead of giving null. The processors
// cast before they write to the drawer, so a template carrying the wrong drawer class fails before
// it is filled.
template <class T>
T& As(AShopBehaviour& drawer) {
    return dynamic_cast<T&>(drawer);
}

}  // namespace

// Only Sound may be null; Analytics and Handler are used without a test and must be set. The order
// of the two pairs is the caller's choice: shelves pass the point first, bundle and premium rows
// the product type first. The completion is handed over to the handler and is not called here.
void ShopPurchase::Buy(const ProductId& id, const char* firstKey, const char* firstValue, const char* secondKey,
                       const char* secondValue, std::function<void()> onComplete) const {
    if (Sound) Sound->PlayUiClick();
    Analytics->StoreValue(firstKey, firstValue);
    Analytics->StoreValue(secondKey, secondValue);
    Handler->Purchase(id, std::move(onComplete));
}

// ---------------------------------------------------------------- header rows

void HeaderShopRowProcessor::Activate(int, const ShopRow& row, AShopBehaviour& drawer) {
    // Nothing is subscribed on a header, which is why this processor's Release is empty. The text
    // is overwritten on each call, so a reused drawer shows the new row's title.
    auto& header = As<ShopHeaderRowBehaviour>(drawer);
    header.Activate(row);
    header.SetText(_localization->Get(row.Header));
}

// ---------------------------------------------------------------- shelves

RowShopRowProcessor::RowShopRowProcessor(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                                         std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                         std::shared_ptr<Tolvar::Trade::IProductDatabase> products,
                                         ShopPurchase purchase, std::shared_ptr<ShopPresenter> presenter)
    : _trade(std::move(trade)),
      _localization(std::move(localization)),
      _products(std::move(products)),
      _purchase(std::move(purchase)),
      _presenter(std::move(presenter)) {}

void RowShopRowProcessor::Activate(int, const ShopRow& row, AShopBehaviour& drawer) {
    auto& shelf = As<ShopRowBehaviour>(drawer);
    shelf.Activate(row);
    const Tolvar::Trade::ShopShelf records = _trade->GetShopShelf(row.Id);
    // Emptied here as well as in Release, so the entries below start from an empty shelf even if
    // the same drawer is filled twice in a row.
    shelf.Clear();
    for (const Tolvar::Trade::ShopShelfRecord& record : records.Entries) {
        const Tolvar::Trade::IProduct& product = RequireProduct(*_products, record.Product);
        const auto& outcome = product.GetOutcome().List;
        // Only the first outcome item supplies the quantity: a product giving 50 of one item and 3
        // of another shows 50, and one with an empty outcome shows 0.
        shelf.Begin(record.Product)
            .SetIcon(record.Icon)
            .SetQuantity(outcome.empty() ? 0 : outcome.front().Quantity)
            .SetFlag(record.Flag)
            .SetLabel(_localization->Get(record.LocalizationId));
        // The handler holds a bare pointer to this processor, which must therefore outlive the
        // subscription. The mediator shares ownership of the processors, and Release clears the
        // shelf when its drawer goes idle.
        shelf.Subscribe([this](const ProductId& id) { OnClick(id); });
        // SetPrice passes no product id, so it has to run between this record's Begin and Flush,
        // as the icon and label do.
        SetPrice(shelf, record, product);
        shelf.Flush();
    }
}

void RowShopRowProcessor::SetPrice(ShopRowBehaviour& drawer, const Tolvar::Trade::ShopShelfRecord& record,
                                   const Tolvar::Trade::IProduct& product) {
    // The method is tested before the cast to CurrencyPrice further down, so a product sold
    // another way gives an error carrying the method's number rather than a bare std::bad_cast.
    const Tolvar::Trade::IPrice& price = product.Price();
    if (price.PurchaseMethod() != EPurchaseMethod::Currency)
        throw Tolvar::Extensions::ArgumentOutOfRangeException("",
                                                              std::to_string(static_cast<int>(price.PurchaseMethod())));
    // The former price is stored as the id of a second product, whose own price is the amount. A
    // record selling at 80 with a reference product priced 100 sends 80 and 100 to the drawer;
    // with an empty reference it sends 80 and 0.
    const double previous = PreviousPrice(*_trade, record.PriceWithOutDiscount);
    const auto& currency = dynamic_cast<const Tolvar::Trade::CurrencyPrice&>(price);
    drawer.SetPrice(Ecs::Game::Convert<IconId>(currency.GetItemId()), static_cast<double>(currency.GetAmount()),
                    previous);
}

// The completion captures the presenter rather than this processor, so the presenter stays alive
// until the purchase reports back. Firing Redraw makes the panel ask the model for a fresh
// currency count.
void RowShopRowProcessor::OnClick(const ProductId& id) {
    _purchase.Buy(id, CurrencyBalance::PointKey, CurrencyBalance::Shop, CurrencyBalance::ProductType,
                  CurrencyBalance::Item, [presenter = _presenter] { presenter->Redraw.Fire(); });
}

// ---------------------------------------------------------------- bundle rows

OfferBundleShopRowProcessor::OfferBundleShopRowProcessor(
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
    std::shared_ptr<Tolvar::Localization::ILocalization> localization,
    std::shared_ptr<Tolvar::Trade::IProductDatabase> products, ShopPurchase purchase,
    std::shared_ptr<ShopPresenter> presenter, std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles)
    : _trade(std::move(trade)),
      _localization(std::move(localization)),
      _products(std::move(products)),
      _purchase(std::move(purchase)),
      _presenter(std::move(presenter)),
      _bundles(std::move(bundles)) {
    _rewards.reserve(6);
}

void OfferBundleShopRowProcessor::Activate(int, const ShopRow& row, AShopBehaviour& drawer) {
    auto& bundle = As<ShopBundleDrawerBehaviour>(drawer);
    const BundleOffer& offer = RequireBundle(*_trade, row);
    const ProductEntry entry = _trade->GetProduct(offer.Product);
    // One vector serves every bundle row; without the clear, the previous bundle's rewards would
    // stand in front of this one's.
    _rewards.clear();
    for (const Tolvar::Trade::ProductRecord& record : entry.Items)
        _rewards.push_back({record.Item, static_cast<double>(record.Quantity)});
    std::string benefits;
    // The description may be missing, unlike the name, which goes through Get. Clearing on failure
    // also discards anything TryGet may have written.
    if (!_localization->TryGet(offer.Description, benefits)) benefits.clear();
    // Every bundle row carries the sale badge, whatever the offer's own flag.
    bundle.Begin(offer.Product)
        .SetHeader(_localization->Get(offer.Name))
        .SetBenifits(benefits)
        .SetDuration(_bundles->Cooldown())
        .SetReward(_rewards)
        .SetIcon(offer.Icon)
        .SetFlag(Tolvar::Trade::EOfferFlag::Sale, "Sale");
    // SetPrice throws for price types it does not handle. Running it before Subscribe means that a
    // refused bundle gets no click handler from this call.
    SetPrice(bundle, offer, entry);
    bundle.Subscribe([this](const ProductId& id) { OnClick(id); });
    bundle.Activate(row);
}

void OfferBundleShopRowProcessor::SetPrice(ShopBundleDrawerBehaviour& drawer, const BundleOffer& offer,
                                           const ProductEntry& entry) {
    switch (entry.Price.Type) {
        case ECurrencyType::Currency: {
            const double previous = PreviousPrice(*_trade, offer.PriceWithOutDiscount);
            drawer.SetPrice(Ecs::Game::Convert<IconId>(entry.Price.Currency), static_cast<double>(entry.Price.Quantity),
                            previous);
            return;
        }
        case ECurrencyType::Ads:
        case ECurrencyType::Free:
            throw std::logic_error("NOT IMPLEMENTED!");
    }
    // Reached only by a type that no case names, because the currency case returns and the others
    // throw.
    throw Tolvar::Extensions::ArgumentOutOfRangeException("", std::to_string(static_cast<int>(entry.Price.Type)));
}

// Marks the purchase as an offer, where shelves mark an item. The Redraw fired on completion
// refreshes the currency but does not rebuild the rows, so the bundle stays listed until the rows
// are next published.
void OfferBundleShopRowProcessor::OnClick(const ProductId& id) {
    _purchase.Buy(id, CurrencyBalance::ProductType, CurrencyBalance::Offer, CurrencyBalance::PointKey,
                  CurrencyBalance::Shop, [presenter = _presenter] { presenter->Redraw.Fire(); });
}

// ---------------------------------------------------------------- premium rows

OfferPremiumShopRowProcessor::OfferPremiumShopRowProcessor(
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
    std::shared_ptr<Tolvar::Localization::ILocalization> localization,
    std::shared_ptr<Tolvar::Trade::IProductDatabase> products, ShopPurchase purchase,
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows)
    : _trade(std::move(trade)),
      _localization(std::move(localization)),
      _products(std::move(products)),
      _purchase(std::move(purchase)),
      _windows(std::move(windows)) {}

void OfferPremiumShopRowProcessor::Activate(int, const ShopRow& row, AShopBehaviour& drawer) {
    const BundleOffer& offer = RequireBundle(*_trade, row);
    auto& premium = As<ShopPremiumDrawerBehaviour>(drawer);
    const Tolvar::Trade::IProduct& product = RequireProduct(*_products, offer.Product);
    // The amount in the second text line comes from this separate product, not from the offer
    // being sold. If its first outcome item has quantity 500, then 500 goes into the line; an
    // empty outcome gives 0.
    const Tolvar::Trade::IProduct& crystals =
        RequireProduct(*_products, Tolvar::Trade::ProductIdConstants::PremiumCrystals());
    const auto& gift = crystals.GetOutcome().List;
    // The pattern is localized text known only at run time, so fmt cannot check it during
    // compilation and needs fmt::runtime. One argument is supplied; a translation asking for a
    // second, or with a malformed placeholder, throws fmt::format_error.
    const std::string lineTwo =
        fmt::format(fmt::runtime(_localization->Get(LocalizationId::Create("Premium", "Line", "2"))),
                    gift.empty() ? 0 : gift.front().Quantity);
    // The price is the product's ready-made text, so no currency icon goes with it, and 0.0 is the
    // same value that other rows pass when no former price is named.
    premium.Begin(offer.Product)
        .SetHeader(_localization->Get(LocalizationId::Create("Premium", "Header")))
        .SetPrice(IconId::None(), product.Price().Text(), 0.0)
        .SetDescription(_localization->Get(LocalizationId::Create("Premium", "Line", "1")), 0)
        .SetDescription(lineTwo, 1)
        .SetDescription(_localization->Get(LocalizationId::Create("Premium", "Line", "3")), 2);
    // Release undoes this with Unsubscribe; otherwise a pooled drawer would keep the handler while
    // idle.
    premium.Subscribe([this](const ProductId& id) { OnClick(id); });
    premium.Activate(row);
}

// Completion goes to OnComplete and closes the window instead of firing Redraw. The row itself
// drops out at the next model Open that finds premium enabled.
void OfferPremiumShopRowProcessor::OnClick(const ProductId& id) {
    _purchase.Buy(id, CurrencyBalance::ProductType, CurrencyBalance::Offer, CurrencyBalance::PointKey,
                  CurrencyBalance::Shop, [this] { OnComplete(); });
}

void OfferPremiumShopRowProcessor::OnComplete() { _windows->Back().Forget(); }

// ---------------------------------------------------------------- factory and mediator

ShopDrawerFactory::ShopDrawerFactory(const ShopScrollRectBehaviour& list)
    : Parent(list.Container),
      NullParent(list.NullContainer),
      _bundlePrefab(list.BundlePrefab),
      _premiumPrefab(list.PremiumPrefab),
      _headerPrefab(list.HeaderPrefab),
      _rowPrefab(list.Row) {}

AShopBehaviour& ShopDrawerFactory::Create(const ShopRow& row) const {
    // Stays null when no case matches, and the test after the switch then throws before anything
    // is instantiated. A new row type needs a case here as well as a processor.
    const Platform::GameObject* prefab = nullptr;
    switch (row.Type) {
        case EShopRowType::Header:
            prefab = &_headerPrefab.Require().GetGameObject();
            break;
        case EShopRowType::OfferBundle:
            prefab = &_bundlePrefab.Require().GetGameObject();
            break;
        case EShopRowType::Row:
            prefab = &_rowPrefab.Require().GetGameObject();
            break;
        case EShopRowType::PremiumBundle:
            prefab = &_premiumPrefab.Require().GetGameObject();
            break;
    }
    if (prefab == nullptr)
        throw Tolvar::Extensions::ArgumentOutOfRangeException("", std::to_string(static_cast<int>(row.Type)));
    Platform::GameObject& made = Platform::Instantiate(*prefab, &Parent.Require());
    // Looked up by the base class, so one test covers all four templates; the processor later
    // casts to the concrete drawer.
    auto* drawer = made.GetComponent<AShopBehaviour>();
    if (drawer == nullptr) throw Platform::MissingReferenceError("A shop row template has no row drawer.");
    return *drawer;
}

ShopScrollRectMediator::ShopScrollRectMediator(ShopDrawerFactory factory,
                                               const std::vector<std::shared_ptr<IShopRowProcessor>>& processors)
    : _factory(std::move(factory)) {
    _active.reserve(32);
    // A later processor of a type replaces an earlier one.
    for (const auto& processor : processors) _processors[processor->Type()] = processor;
}

// A type without a processor is an error, not a skipped row, so each type that can appear in the
// published rows needs one registered.
IShopRowProcessor& ShopScrollRectMediator::Processor(EShopRowType type) const {
    const auto it = _processors.find(type);
    if (it == _processors.end())
        throw Platform::KeyNotFoundException(
            fmt::format("No shop row processor for the row type {0}.", static_cast<int>(type)));
    return *it->second;
}

// Uses find because operator[] would insert an empty list and cannot be called in a const method.
// The count may include drawers that no longer exist, since dead references are removed only by
// GetDrawer.
std::size_t ShopScrollRectMediator::Idle(EShopRowType type) const {
    const auto it = _cache.find(type);
    return it == _cache.end() ? 0 : it->second.size();
}

// Releases the whole old list before building the new one, so its drawers can be reused at once.
// For example, drawers H1, R1 and R2 for one header and two shelves go idle; a new list of one
// header and one shelf takes H1 and R2, the last one released, and R1 stays idle.
void ShopScrollRectMediator::OnRowsChanged(const std::vector<ShopRow>& rows) {
    for (const auto& weak : _active)
        if (AShopBehaviour* drawer = weak.Get()) Release(*drawer);
    _active.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Called in row order, and a reused drawer is placed as the last child each time, so the
        // order on screen follows the list.
        AShopBehaviour& drawer = GetDrawer(rows[i]);
        drawer.Activate(rows[i]);
        Processor(rows[i].Type).Activate(static_cast<int>(i), rows[i], drawer);
        // Only a weak reference is kept, so a drawer destroyed elsewhere reads as null at the next
        // change and is skipped.
        _active.push_back(Platform::Weak<AShopBehaviour>::From(&drawer));
    }
}

AShopBehaviour& ShopScrollRectMediator::GetDrawer(const ShopRow& row) {
    auto& idle = _cache[row.Type];
    while (!idle.empty()) {
        AShopBehaviour* drawer = idle.back().Get();
        // Removed before the null test, so dead references leave the list and the loop is certain
        // to end. When no living drawer remains, the factory makes a new one.
        idle.pop_back();
        if (drawer == nullptr) continue;
        // The engine caps the place at the end: the drawer becomes the last child.
        drawer->SetParent(_factory.Parent.Require(), 1000);
        drawer->GetGameObject().SetActive(true);
        return *drawer;
    }
    return _factory.Create(row);
}

void ShopScrollRectMediator::Release(AShopBehaviour& drawer) {
    // The processor drops its subscriptions first, so a drawer entering the idle list no longer
    // carries the click handler of its old row.
    Processor(drawer.Type()).Release(drawer);
    // Filed under the drawer's own type, while GetDrawer searches by the row's type. The two must
    // agree, or the drawer would be offered to rows of the wrong type.
    _cache[drawer.Type()].push_back(Platform::Weak<AShopBehaviour>::From(&drawer));
    drawer.SetParent(_factory.NullParent.Require(), 0);
    drawer.GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------- panel

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowEvent;
using PricesListener = Tolvar::Quendle::MutableProperty<std::vector<Price>>::Listener;
using RowsListener = Tolvar::Quendle::MutableProperty<std::vector<ShopRow>>::Listener;
using RedrawListener = Tolvar::Quendle::EventProperty<>::Listener;

ShopPanel::ShopPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ShopModel> model,
                     std::shared_ptr<ShopPresenter> presenter,
                     std::vector<std::shared_ptr<IShopRowProcessor>> processors,
                     std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel(Name, std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _processors(std::move(processors)) {}

ShopPanel::~ShopPanel() {
    // A disposed presenter has dropped its listeners already.
    if (!_built || _presenter->Rows.ListenerCount() == 0) return;
    // These bindings must name the same methods and object as those in Build, or the listener
    // would not be recognized and would stay attached to a presenter that can outlive the panel.
    _presenter->Redraw.Unsubscribe(RedrawListener::Bind<&ShopPanel::OnRedraw>(this));
    _presenter->Rows.Unsubscribe(RowsListener::Bind<&ShopPanel::OnRowsChanged>(this));
    _presenter->Currency.Unsubscribe(PricesListener::Bind<&ShopPanel::OnRedrawCurrency>(this));
}

void ShopPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    // Gaining focus ends in a currency refresh: the model fires Redraw, OnRedraw calls the model
    // back, and the recounted amounts arrive in OnRedrawCurrency.
    Hold(bus.Subscribe(EWindowEvent::OnGainFocus, Callback<void()>::Bind<&ShopPanel::OnGainFocus>(this)));
}

void ShopPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    auto* list = OfferPanels::ChildBehaviour<ShopScrollRectBehaviour>(*this, "Elements");
    if (list == nullptr) throw Platform::MissingReferenceError("The child 'Elements' has no ShopScrollRectBehaviour.");
    // Created before the subscriptions below, because OnRowsChanged uses the mediator without a
    // null test.
    _shopScrollRectMediator = std::make_unique<ShopScrollRectMediator>(ShopDrawerFactory(*list), _processors);
    // The model keeps no listener of its own: the panel hands the presenter's redraw to it.
    Hold(_presenter->Redraw.Subscribe(RedrawListener::Bind<&ShopPanel::OnRedraw>(this)));
    Hold(_presenter->Rows.Subscribe(RowsListener::Bind<&ShopPanel::OnRowsChanged>(this)));
    Hold(_presenter->Currency.Subscribe(PricesListener::Bind<&ShopPanel::OnRedrawCurrency>(this)));
    // Set once all three listeners are attached; the destructor leaves the presenter alone while
    // this is false.
    _built = true;
}

// The rows do not come back as a result: the model publishes them on the presenter, and they reach
// this panel through OnRowsChanged.
void ShopPanel::Open(const Ecs::Entity& message) {
    _request = message;
    _model->Open();
}

void ShopPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    // The handler holds a bare pointer to the model, which the panel's shared pointer keeps alive.
    // Unsubscribe removes the handler by the same child name, so the two names must change
    // together.
    OfferPanels::Bind(*this, "Close", [model = _model.get()] { model->OnClose(); });
}

void ShopPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
}

void ShopPanel::OnGainFocus() { _model->OnGainFocus(); }
void ShopPanel::OnRedraw() { _model->Redraw(); }
void ShopPanel::OnRowsChanged(const std::vector<ShopRow>& rows) { _shopScrollRectMediator->OnRowsChanged(rows); }

void ShopPanel::OnRedrawCurrency(const std::vector<Price>& currency) {
    // The currency strip is optional, unlike the 'Elements' child that Build insists on: without
    // it the amounts are simply not drawn. The span is only a view of the published vector and
    // owns nothing.
    if (auto* drawer = OfferPanels::ChildBehaviour<Ui::Common::CurrencyDrawerBehaviour>(*this, "Currency"))
        drawer->Initialize(std::span<const Price>(currency));
}

// Showing the window takes the same route as gaining focus, so the currency is recounted each time
// it appears.
void ShopPanel::OnShowing() { _model->OnShow(); }

}  // namespace Ui::ShopWindow

namespace Ui {

void RegisterShopWindow(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using namespace ShopWindow;
    using Ecs::Quendle::ContainerUiExtensions;
    using Platform::Di::Resolver;
    using Tolvar::Localization::ILocalization;
    using Tolvar::Trade::IProductDatabase;
    using Tolvar::Trade::ITradeDatabase;
    // Builds the purchase bundle for the three processors that sell something. The sound comes
    // through TryResolve and may be null, which Buy allows for. The factories below capture this
    // lambda by value because they can run after this function has returned.
    const auto purchase = [](Resolver& r) {
        return ShopPurchase{r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                            r.Resolve<Ecs::Game::IShopPurchaseHandler>(), r.Resolve<CurrencyBalance>()};
    };
    // Registered under IShopRowProcessor like the next three, which is how ResolveAll finds them
    // for the panel. This one takes the windows controller instead of the presenter, since its
    // completion closes the shop.
    builder
        .Register<OfferPremiumShopRowProcessor>([purchase](Resolver& r) {
            return std::make_shared<OfferPremiumShopRowProcessor>(
                r.Resolve<ITradeDatabase>(), r.Resolve<ILocalization>(), r.Resolve<IProductDatabase>(), purchase(r),
                r.Resolve<Ecs::Quendle::ArchWindowsController>());
        })
        .As<IShopRowProcessor>();
    builder
        .Register<OfferBundleShopRowProcessor>([purchase](Resolver& r) {
            return std::make_shared<OfferBundleShopRowProcessor>(
                r.Resolve<ITradeDatabase>(), r.Resolve<ILocalization>(), r.Resolve<IProductDatabase>(), purchase(r),
                r.Resolve<ShopPresenter>(), r.Resolve<Tolvar::Trade::BundleOfferProcessor>());
        })
        .As<IShopRowProcessor>();
    builder
        .Register<HeaderShopRowProcessor>(
            [](Resolver& r) { return std::make_shared<HeaderShopRowProcessor>(r.Resolve<ILocalization>()); })
        .As<IShopRowProcessor>();
    builder
        .Register<RowShopRowProcessor>([purchase](Resolver& r) {
            return std::make_shared<RowShopRowProcessor>(r.Resolve<ITradeDatabase>(), r.Resolve<ILocalization>(),
                                                         r.Resolve<IProductDatabase>(), purchase(r),
                                                         r.Resolve<ShopPresenter>());
        })
        .As<IShopRowProcessor>();
    // The model, the panel and the processors have to share one presenter: rows published or a
    // Redraw fired on another instance would never reach the panel's listeners.
    builder.Register<ShopPresenter>().AsSelf();
    ContainerUiExtensions::RegisterPanel<ShopPanel, ShopModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<ShopPanel>> loader, Resolver& r) {
            // The mediator keeps one processor per row type from this list, so a processor
            // registered above needs no further wiring here.
            return std::make_shared<ShopPanel>(std::move(loader), r.Resolve<ShopModel>(), r.Resolve<ShopPresenter>(),
                                               r.ResolveAll<IShopRowProcessor>(),
                                               r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            return std::make_shared<ShopModel>(
                r.Resolve<Ecs::Quendle::ArchWindowsController>(), r.Resolve<ShopPresenter>(),
                r.Resolve<ITradeDatabase>(), r.Owner().TryResolve<Ecs::Sounds::SoundContext>(),
                r.Resolve<Ecs::Game::GameConstants>(), r.Resolve<Tolvar::Trade::BundleOfferProcessor>(),
                r.Resolve<PremiumProvider>());
        });
    ContainerUiExtensions::RegisterWindow<ShopWindow::ShopWindow>(builder, "Shop");
}

}  // namespace Ui
