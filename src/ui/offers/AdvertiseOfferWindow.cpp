/*
 * Offers a reward for watching an advertisement, from the press of "Watch" to the handing over of
 * the goods. The panel binds the buttons and draws, the model decides, and the presenter between
 * them holds the reward list that is both shown and given. A press either shows the advertisement
 * at once or waits behind a "Wait" pop-up until one is ready or the time runs out. Both paths meet
 * in InternalShowAd, and its result returns through OnComplete, which closes the pop-up, gives the
 * reward if the show finished and closes the window. Steps that span frames are coroutines that
 * hold their own copy of the model's cancellation token.
 */
#include "ui/offers/AdvertiseOfferWindow.hpp"

#include <string>

#include "app/game/GameContext.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/offers/OfferPanels.hpp"

namespace Ui::AdvertiseOfferWindow {

using Tolvar::Advertising::EShowResult;

// `sound` may be null, and Click checks for it; the other services are used without a check.
AdvertiseOfferModel::AdvertiseOfferModel(
    std::shared_ptr<AdvertiseOfferPresenter> presenter, std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
    std::shared_ptr<Tolvar::Advertising::IAds> ads, std::shared_ptr<Ecs::Game::InventoryShop> shop,
    std::shared_ptr<Tolvar::Statistics::IStatistics> statistics,
    std::shared_ptr<Tolvar::Trade::SmallOfferModel> smallOfferModel, std::shared_ptr<Ecs::Sounds::SoundContext> sound,
    std::shared_ptr<Ecs::Input::InputContext> input,
    std::shared_ptr<Tolvar::Advertising::IRewardedAdsForceRequester> forceRequester,
    std::shared_ptr<Tolvar::Trade::IImpressionAnalytics> analytics)
    : _presenter(std::move(presenter)),
      _windows(std::move(windows)),
      _ads(std::move(ads)),
      _shop(std::move(shop)),
      _statistics(std::move(statistics)),
      _smallOfferModel(std::move(smallOfferModel)),
      _sound(std::move(sound)),
      _input(std::move(input)),
      _forceRequester(std::move(forceRequester)),
      _analytics(std::move(analytics)) {}

// Both answers must be true, so an advertisement that is available but not yet ready still takes
// the waiting path.
bool AdvertiseOfferModel::AdsReady() const { return _ads->IsAvailableRewarded() && _ads->IsReadyRewarded(); }

void AdvertiseOfferModel::Click() {
    if (_sound) _sound->PlayUiClick();
}

// Refills the presenter's own list with exactly one price, then publishes it. GiveReward later
// reads that same list, so what is paid out is what was set here, even if the offer model's
// Current has changed since.
void AdvertiseOfferModel::OnOpen(Ecs::Entity) {
    _current = _smallOfferModel->Current;
    _isShowing = false;
    std::vector<Price>& items = _presenter->Items();
    items.clear();
    items.push_back({_current.Reward, _current.Quantity});
    _presenter->Reward.SetValue(items);
}

void AdvertiseOfferModel::OnClose() {
    Click();
    Ecs::Game::GameScope::Run(_windows->Back());
}

// Readiness is asked at the moment of the press, not when the window opens.
void AdvertiseOfferModel::TryShowAd() {
    if (AdsReady())
        OnShowAd();
    else
        OnNotReady();
}

void AdvertiseOfferModel::OnShowAd() {
    Click();
    // A press during a show still makes the click sound but opens no second "Wait" and requests no
    // second show.
    if (_isShowing) return;
    _waitEntity = Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "Wait");
    InternalShowAd();
}

// Expects "Wait" to be open already, with its entity in _waitEntity; the pop-up stays up during
// the show and is closed by OnCompleteInternal.
void AdvertiseOfferModel::InternalShowAd() {
    // Set before the request, so that a result arriving during the call itself would clear the
    // flag after this line and not be overwritten by it.
    _isShowing = true;
    // Nothing reads the copy's state; it marks the show as started.
    _current.State = Tolvar::Trade::ESmallOfferState::Pause;
    // The advertisement service outlives the game scope and this window's model: a result that comes
    // after either ended finds no window to answer.
    _ads->ShowRewarded(Ecs::Game::GameScope::Guard([this, alive = _alive.Token()](EShowResult result) {
        // The token is captured by value, so this test does not go through `this`, which may no
        // longer exist.
        if (!alive.IsCancellationRequested()) OnComplete(result);
    }));
}

void AdvertiseOfferModel::OnNotReady() { Ecs::Game::GameScope::Run(OnNotReadyInternal()); }

// Asks for an advertisement, then checks once a frame until one is ready or WaitSeconds is used
// up. If WaitSeconds were 1 and each frame took 0.25 s, the loop would check four times and the
// test after it a fifth.
Platform::Task<> AdvertiseOfferModel::OnNotReadyInternal() {
    const Platform::CancellationToken alive = _alive.Token();
    Click();
    _waitEntity = Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "Wait");
    _forceRequester->ForceRequest();
    float timeout = WaitSeconds;
    while (timeout > 0.0f) {
        const bool ready = AdsReady();
        if (ready) break;
        const Platform::PlayerLoop* loop = Platform::PlayerLoop::Current();
        // Without a current player loop nothing is subtracted, so the countdown stands still.
        timeout -= loop ? loop->Time().DeltaTime : 0.0f;
        auto frame = Platform::NextFrame(alive);
        // After a false result the model may be gone, so the coroutine leaves without touching a
        // member.
        if (!co_await frame) co_return;
    }
    // Asked again because the advertisement may have become ready during the last awaited frame.
    // On success "Wait" is left open for the completion to close.
    if (AdsReady()) {
        InternalShowAd();
        co_return;
    }
    Ecs::Input::InputExtensions::Close(_waitEntity);
    // "NoAds" opens a frame after "Wait" is closed, not in the same one.
    auto frame = Platform::NextFrame(alive);
    if (!co_await frame) co_return;
    Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "NoAds");
}

void AdvertiseOfferModel::OnComplete(EShowResult result) { Ecs::Game::GameScope::Run(OnCompleteInternal(result)); }

// Clears the flag and closes "Wait" for every result, before looking at which it was. None, Failed
// and Skipped give nothing but still close the window, as Finished does.
Platform::Task<> AdvertiseOfferModel::OnCompleteInternal(EShowResult result) {
    const Platform::CancellationToken alive = _alive.Token();
    _isShowing = false;
    Ecs::Input::InputExtensions::Close(_waitEntity);
    switch (result) {
        case EShowResult::None:
        case EShowResult::Failed:
        case EShowResult::Skipped:
            break;
        case EShowResult::Finished:
            // Given before the first await, so a model that ends during the next frame has already
            // paid the reward.
            GiveReward();
            break;
        default:
            // A value outside the enumeration leaves here, before the window is closed.
            throw Tolvar::Extensions::ArgumentOutOfRangeException("result",
                                                                  std::to_string(static_cast<std::int32_t>(result)));
    }
    auto frame = Platform::NextFrame(alive);
    if (!co_await frame) co_return;
    // The advertisement's own cover may still be above it.
    Platform::Task<> back = _windows->Close<AdvertiseOfferWindow>();
    co_await back;
}

void AdvertiseOfferModel::GiveReward() {
    const std::vector<Price>& reward = _presenter->Items();
    _shop->Give(reward);
    _statistics->Increment(Tolvar::Identifier::StatisticsId::Create("Ads", "Watched"), 1.0);
    // Only the first price's id is reported; the test is needed because front() on an empty vector
    // is undefined.
    if (!reward.empty()) _analytics->Vast(reward.front().Id);
    // Kept as the offers expect: the record current now is the one marked, whichever was shown.
    Tolvar::Trade::SmallOffer watched = _smallOfferModel->Current;
    watched.Watched = true;
    _smallOfferModel->Current = watched;
}

AdvertiseOfferPanel::AdvertiseOfferPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                         std::shared_ptr<AdvertiseOfferPresenter> presenter,
                                         std::shared_ptr<AdvertiseOfferModel> model,
                                         std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel(Name, std::move(loader), std::move(sound)),
      _presenter(std::move(presenter)),
      _model(std::move(model)) {}

// Fills the reward before Subscribe listens for it, which is why Subscribe draws once by hand.
void AdvertiseOfferPanel::Open(const Ecs::Entity& request) {
    _request = request;
    _model->OnOpen(request);
}

void AdvertiseOfferPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Bind(*this, "Close", [this] { _model->OnClose(); });
    OfferPanels::Bind(*this, "Watch", [this] { _model->TryShowAd(); });
    _reward = _presenter->Reward.Subscribe(
        Tolvar::Quendle::MutableProperty<std::vector<Price>>::Listener::Bind<&AdvertiseOfferPanel::Redraw>(this));
    // The window opens before its panels subscribe.
    Redraw(_presenter->Reward.Value());
}

// Undoes Subscribe: the button handlers and the listener all hold `this`, so none may stay behind.
void AdvertiseOfferPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
    OfferPanels::Unbind(*this, "Watch");
    _reward.Reset();
}

void AdvertiseOfferPanel::Redraw(const std::vector<Price>& reward) {
    Platform::GameObject& drawer =
        Ecs::Quendle::QuendleResources::GetWidget(OfferPanels::Child(*this, "Reward")).GetGameObject();
    // A "Reward" widget without this component is left as it is. The span only views the
    // presenter's vector and copies no prices.
    if (auto* currency = drawer.GetComponent<Ui::Common::CurrencyDrawerBehaviour>())
        currency->Initialize(std::span<const Price>(reward));
}

}  // namespace Ui::AdvertiseOfferWindow

namespace Ui {

void RegisterAdvertiseOfferWindow(Platform::Di::ContainerBuilder& builder, const UiInstaller& ui) {
    using namespace AdvertiseOfferWindow;
    using Ecs::Quendle::ContainerUiExtensions;
    using Platform::Di::Resolver;
    // Panel and model communicate through this object, so both must resolve the same instance.
    builder.Register<AdvertiseOfferPresenter>().AsSelf();
    ContainerUiExtensions::RegisterPanel<AdvertiseOfferPanel, AdvertiseOfferModel>(
        builder, ui.Address(EUiGroup::AdvertiseOffer),
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<AdvertiseOfferPanel>> loader, Resolver& r) {
            // Sound is looked up with TryResolve, so the window can also be built where no sound
            // context is registered.
            return std::make_shared<AdvertiseOfferPanel>(std::move(loader), r.Resolve<AdvertiseOfferPresenter>(),
                                                         r.Resolve<AdvertiseOfferModel>(),
                                                         r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            return std::make_shared<AdvertiseOfferModel>(
                r.Resolve<AdvertiseOfferPresenter>(), r.Resolve<Ecs::Quendle::ArchWindowsController>(),
                r.Resolve<Tolvar::Advertising::IAds>(), r.Resolve<Ecs::Game::InventoryShop>(),
                r.Resolve<Tolvar::Statistics::IStatistics>(), r.Resolve<Tolvar::Trade::SmallOfferModel>(),
                r.Owner().TryResolve<Ecs::Sounds::SoundContext>(), r.Resolve<Ecs::Input::InputContext>(),
                r.Resolve<Tolvar::Advertising::IRewardedAdsForceRequester>(),
                r.Resolve<Tolvar::Trade::IImpressionAnalytics>());
        });
    ContainerUiExtensions::RegisterWindow<AdvertiseOfferWindow::AdvertiseOfferWindow>(builder, "AdvertiseOffer");
}

}  // namespace Ui
