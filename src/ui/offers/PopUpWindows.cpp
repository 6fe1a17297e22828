/*
 * Runs three pop-ups that are requested as entities in the input world, and registers them with
 * the container. For a simulated advertisement, service events open and close a request entity,
 * and the panel checks that entity on each update to know when to leave. For missing resources,
 * the model moves the request's bag into a presenter, whose Reward property makes the panel
 * redraw. The missing-advertisement notice only leads back to the root window.
 */
#include "ui/offers/PopUpWindows.hpp"

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "game/world/Bag.hpp"
#include "game/world/InventoryContainer.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/offers/OfferPanels.hpp"

namespace Ui::NoAdsWindow {

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowAsyncEvent;

void NoAdsModel::OnClose() { Ecs::Game::GameScope::Run(_windows->Root()); }

NoAdsPanel::NoAdsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<NoAdsModel> model,
                       std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel(Name, std::move(loader), std::move(sound)), _model(std::move(model)) {}

// The handler captures this, so Unsubscribe has to take it off again under the same child name.
void NoAdsPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Bind(*this, "Close", [this] { OnClose(); });
}

void NoAdsPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
}

void NoAdsPanel::OnClose() {
    // The sound context is resolved as optional, so it can be null here.
    if (_sound) _sound->PlayUiClick();
    _model->OnClose();
}

}  // namespace Ui::NoAdsWindow

namespace Ui::SimulatedAdvertisementWindow {

using Platform::Services::AdEvent;
using Platform::Services::AdKind;
using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowAsyncEvent;
using Tolvar::Quendle::EWindowEvent;

void SimulatedAdvertisementPlaceholder::Initialize() {
    // With no service, or with a real one, both subscriptions stay empty: OnAdEvent is not called
    // and no window is requested.
    if (!_service || !_service->IsSimulated()) return;
    _events = _service->Subscribe(AdKind::Rewarded, *this);
    // An interstitial mutes the game as long as a rewarded one: without the window the screen would
    // stay silent with nothing on it.
    _interstitialEvents = _service->Subscribe(AdKind::Interstitial, *this);
}

// The subscriptions go first, so that no late Displayed event can open a new request after Finish
// has closed the last one.
void SimulatedAdvertisementPlaceholder::Dispose() {
    _events.Reset();
    _interstitialEvents.Reset();
    Finish();
}

void SimulatedAdvertisementPlaceholder::OnAdEvent(AdEvent event, const Platform::Services::AdEventData&) {
    switch (event) {
        case AdEvent::Displayed: {
            // Closes what an earlier show may have left. Two Displayed events without a Hidden
            // between them thus still leave one open request, the second.
            Finish();
            Ecs::World& input = _input->World;
            // Kept as a reference, not a bare entity, so that Finish can tell whether the request
            // still exists when the show ends.
            _request = input.Reference(Ecs::Input::InputExtensions::OpenPopUpWindow(input, WindowName));
            return;
        }
        // A show that fails before it was displayed has no request; Finish then changes nothing.
        case AdEvent::Hidden:
        case AdEvent::DisplayFailed:
            Finish();
            return;
        default:
            return;
    }
}

// Can be called at any time and repeatedly: a null or dead reference skips the close, and the
// field ends up null either way. Closing completes the request, which is what the panel's OnUpdate
// waits for.
void SimulatedAdvertisementPlaceholder::Finish() {
    if (_request.IsAlive()) {
        Ecs::Entity request = _request.Entity;
        Ecs::Input::InputExtensions::Close(request);
    }
    _request = Ecs::EntityReference::Null;
}

// The base gets no sound context, so this panel has no open or close sound to play.
SimulatedAdvertisementPanel::SimulatedAdvertisementPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                                         std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows)
    : AFadingPanel(Name, std::move(loader), nullptr), _windows(std::move(windows)) {}

// The update callback is bound to the bare this and must not stay on a bus that outlives the
// panel.
SimulatedAdvertisementPanel::~SimulatedAdvertisementPanel() {
    // The bus may have been disposed or freed with its window already.
    if (auto bus = _bus.lock()) {
        bus->Unsubscribe(EWindowEvent::OnUpdate, Callback<void()>::Bind<&SimulatedAdvertisementPanel::OnUpdate>(this));
    }
}

// Runs for a new show and also when OnUpdate raises the window. For request A, the first call
// clears _raised; OnUpdate may then set it and reopen with A, and since the reference is equal the
// flag stays set. Each request is therefore raised at most once, while a following request B
// clears the flag again.
void SimulatedAdvertisementPanel::Open(const Ecs::Entity& request) {
    // The flag may still be set from the previous show, and OnUpdate does nothing while it is.
    _leaving = false;
    Ecs::World* world = Ecs::World::Get(request.WorldId);
    // A request that is already dead becomes null, which OnUpdate takes as finished, so the window
    // closes on its next update.
    Ecs::EntityReference next =
        world && world->IsAlive(request) ? world->Reference(request) : Ecs::EntityReference::Null;
    // Raising it again hands it the same request.
    if (!(next == _advertisement)) _raised = false;
    _advertisement = next;
}

// Listens to updates from here and not from Subscribe, which lasts only while a panel has focus:
// under the show's "Wait" this panel must still notice that the advertisement has ended.
void SimulatedAdvertisementPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    _bus = bus.weak_from_this();
    Hold(bus.Subscribe(EWindowEvent::OnUpdate, Callback<void()>::Bind<&SimulatedAdvertisementPanel::OnUpdate>(this)));
}

// Polls the request: while it is alive and not complete, the window stays and is brought to the
// top if needed; otherwise the window is closed once.
void SimulatedAdvertisementPanel::OnUpdate() {
    if (_leaving) return;
    // The order matters: only a live reference may be followed to its world and asked for the
    // Complete component.
    const bool done = !_advertisement.IsAlive() ||
                      Ecs::World::Get(_advertisement.Entity.WorldId)->Has<Ecs::Input::Complete>(_advertisement.Entity);
    if (!done) {
        // An advertisement covers everything while it plays: the show's "Wait", asked for on the same
        // frame, may have landed above it.
        const auto& stack = _windows->Stack();
        // Raising waits until no other window is opening, since the top of the stack may still
        // change until then. If this window is already on top, _raised stays false and a "Wait"
        // that lands later is still handled.
        if (!_raised && !_windows->IsOpenInProgress() && !stack.empty() &&
            stack.back() != _windows->Find(typeid(SimulatedAdvertisementWindow))) {
            // Set before the call, so that the updates that follow do not ask for the same raise
            // again.
            _raised = true;
            _windows
                ->Open<SimulatedAdvertisementWindow>(Tolvar::Quendle::EWindowOpenMethod::Default, _advertisement.Entity)
                .Forget();
        }
        return;
    }
    // Asked once: the stack stops this event before the hide begins. The show's "Wait" may stand
    // above it: only this one goes.
    _leaving = true;
    _windows->Close<SimulatedAdvertisementWindow>().Forget();
}

}  // namespace Ui::SimulatedAdvertisementWindow

namespace Ui::NotEnoughResourcesOfferWindow {

using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EWindowAsyncEvent;

NotEnoughResourcesOfferModel::NotEnoughResourcesOfferModel(std::shared_ptr<NotEnoughResourcesOfferPresenter> presenter,
                                                           std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                                                           std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                                           std::shared_ptr<Ecs::Input::InputContext> input)
    : _presenter(std::move(presenter)),
      _windows(std::move(windows)),
      _sound(std::move(sound)),
      _input(std::move(input)) {}

// Moves the request's data into the presenter. The list is cleared before the bag is looked for,
// so a request without a bag leaves Items empty and does not set Reward.
void NotEnoughResourcesOfferModel::OnOpen(Ecs::Entity request) {
    Ecs::World& input = _input->World;
    std::vector<Price>& items = _presenter->Items();
    items.clear();
    const auto* fromShop = input.TryGet<Ecs::Game::IsFromShop>(request);
    // A missing component counts the same as a false one: not from the shop.
    _presenter->IsFromShop = fromShop != nullptr && fromShop->Value;
    Ecs::Game::Bag* bag = input.TryGet<Ecs::Game::Bag>(request);
    if (bag == nullptr) return;
    // The amounts are copied out before the bag is disposed. A bag with 30 of one item and 5 of
    // another gives two prices, 30 and 5, in the bag's order.
    for (const Ecs::Game::BagItem& item : bag->Items()) items.push_back({item.Id, item.Quantity});
    bag->Dispose();
    // The pointer refers to the component removed here, so bag must not be used below this line.
    input.Remove<Ecs::Game::Bag>(request);
    _presenter->Reward.SetValue(items);
}

void NotEnoughResourcesOfferModel::OnClose() {
    if (_sound) _sound->PlayUiClick();
    Ecs::Game::GameScope::Run(_windows->Back());
}

// Goes back first, so that this pop-up is on its way out when the shop is requested. With the flag
// set, going back is enough; with it false, a "Shop" request follows. The flag is the one the
// latest OnOpen read.
void NotEnoughResourcesOfferModel::OnPurchase() {
    if (_sound) _sound->PlayUiClick();
    Ecs::Game::GameScope::Run(_windows->Back());
    if (!_presenter->IsFromShop) Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "Shop");
}

NotEnoughResourcesOfferPanel::NotEnoughResourcesOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                                           std::shared_ptr<NotEnoughResourcesOfferPresenter> presenter,
                                                           std::shared_ptr<NotEnoughResourcesOfferModel> model,
                                                           std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel(Name, std::move(loader), std::move(sound)),
      _presenter(std::move(presenter)),
      _model(std::move(model)) {}

// The request is kept because it is completed when the panel hides; the model fills the presenter
// before Subscribe draws it.
void NotEnoughResourcesOfferPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _model->OnOpen(request);
}

void NotEnoughResourcesOfferPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Bind(*this, "Close", [this] { _model->OnClose(); });
    OfferPanels::Bind(*this, "Purchase", [this] { _model->OnPurchase(); });
    // OnOpen has already set Reward by now, so this listener hears only later changes; the direct
    // Redraw below shows the current value.
    _reward = _presenter->Reward.Subscribe(
        Tolvar::Quendle::MutableProperty<std::vector<Price>>::Listener::Bind<&NotEnoughResourcesOfferPanel::Redraw>(
            this));
    // The window opens before its panels subscribe.
    Redraw(_presenter->Reward.Value());
}

void NotEnoughResourcesOfferPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
    OfferPanels::Unbind(*this, "Purchase");
    // Ends the redraws while the panel is without focus; the next Subscribe draws the current
    // value again.
    _reward.Reset();
}

// Hands the whole list to the drawer on the "Required" widget. Without that component nothing is
// drawn. The span only views the list and does not own it.
void NotEnoughResourcesOfferPanel::Redraw(const std::vector<Price>& reward) {
    Platform::GameObject& required =
        Ecs::Quendle::QuendleResources::GetWidget(OfferPanels::Child(*this, "Required")).GetGameObject();
    if (auto* drawer = required.GetComponent<Ui::Common::CurrencyDrawerBehaviour>())
        drawer->Initialize(std::span<const Price>(reward));
}

}  // namespace Ui::NotEnoughResourcesOfferWindow

namespace Ui {

using Ecs::Quendle::ContainerUiExtensions;
using Platform::Di::Resolver;
using Tolvar::Quendle::ViewLoader;

// Sound is looked up with TryResolve and may be absent, whereas the model and the windows
// controller are required.
void RegisterNoAdsWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using namespace NoAdsWindow;
    ContainerUiExtensions::RegisterPanel<NoAdsPanel, NoAdsModel>(
        builder, ui.Address(EUiGroup::NoAds),
        [](std::shared_ptr<ViewLoader<NoAdsPanel>> loader, Resolver& r) {
            return std::make_shared<NoAdsPanel>(std::move(loader), r.Resolve<NoAdsModel>(),
                                                r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) { return std::make_shared<NoAdsModel>(r.Resolve<Ecs::Quendle::ArchWindowsController>()); });
    ContainerUiExtensions::RegisterWindow<NoAdsWindow::NoAdsWindow>(builder, "NoAds");
    using namespace SimulatedAdvertisementWindow;
    // As an entry point the placeholder is started with the scope, without any window asking for
    // it. The advertising service is optional: without one, Initialize returns at once.
    builder
        .RegisterEntryPoint<SimulatedAdvertisementPlaceholder>([](Resolver& r) {
            return std::make_shared<SimulatedAdvertisementPlaceholder>(
                r.Owner().TryResolve<Platform::Services::IAdService>(), r.Resolve<Ecs::Input::InputContext>());
        })
        .AsSelf();
    ContainerUiExtensions::RegisterPanel<SimulatedAdvertisementPanel>(
        builder, "Window.SimulatedAdvertisement",
        [](std::shared_ptr<ViewLoader<SimulatedAdvertisementPanel>> loader, Resolver& r) {
            return std::make_shared<SimulatedAdvertisementPanel>(std::move(loader),
                                                                 r.Resolve<Ecs::Quendle::ArchWindowsController>());
        });
    // Uses the same constant the placeholder opens its request with, so the two names cannot drift
    // apart.
    ContainerUiExtensions::RegisterWindow<SimulatedAdvertisementWindow::SimulatedAdvertisementWindow>(
        builder, SimulatedAdvertisementPlaceholder::WindowName);
}

void RegisterNotEnoughResourcesWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using namespace NotEnoughResourcesOfferWindow;
    // Panel and model each resolve the presenter and must receive the same instance: the model
    // writes what the panel listens to.
    builder.Register<NotEnoughResourcesOfferPresenter>().AsSelf();
    ContainerUiExtensions::RegisterPanel<NotEnoughResourcesOfferPanel, NotEnoughResourcesOfferModel>(
        builder, ui.Address(EUiGroup::NotEnoughResourcesOffer),
        [](std::shared_ptr<ViewLoader<NotEnoughResourcesOfferPanel>> loader, Resolver& r) {
            return std::make_shared<NotEnoughResourcesOfferPanel>(
                std::move(loader), r.Resolve<NotEnoughResourcesOfferPresenter>(),
                r.Resolve<NotEnoughResourcesOfferModel>(), r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            return std::make_shared<NotEnoughResourcesOfferModel>(
                r.Resolve<NotEnoughResourcesOfferPresenter>(), r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                r.Owner().TryResolve<Ecs::Sounds::SoundContext>(), r.Resolve<Ecs::Input::InputContext>());
        });
    // This is the name requests must use; the view address comes from the installer's group
    // instead.
    ContainerUiExtensions::RegisterWindow<NotEnoughResourcesOfferWindow::NotEnoughResourcesOfferWindow>(
        builder, "NotEnoughResources");
}

}  // namespace Ui
