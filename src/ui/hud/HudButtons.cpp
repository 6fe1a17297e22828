/*
 * Runs the HUD's buttons in two halves that share the static flag set
 * Tolvar::UiButtons::Visible(). ButtonVisibilitySystem compares those flags with the ones it last
 * applied and switches the matching widgets on or off. On a window update the model works out the
 * small, bundle and premium offers and the premium buff, and writes them as records to the
 * presenter, whose listeners in the panel pass them on to the widgets. Clicks go the other way,
 * from the panel's table of child names to the model's methods. Build has to run before records
 * can reach widgets, because it makes those listeners.
 */
#include "ui/hud/HudButtons.hpp"

#include <stdexcept>

#include "app/game/UiButtons.hpp"
#include "app/input/InputExtensions.hpp"
#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "platform/scene/Clone.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/CommonUiExtensions.hpp"

namespace Ui::HudWindow {

using Ecs::Quendle::QuendleExtensions;
using Ecs::Quendle::QuendleResources;

// ---------------------------------------------------------------- visibility

ButtonVisibilitySystem::ButtonVisibilitySystem(const Ecs::Game::GameConstants& constants, Ecs::World& quendle)
    : _quendle(&quendle) {
    // The default flags are OR-ed in, so buttons made visible before this stay so, and a setting
    // without Default leaves its bit as it was. Paths are keyed by the button's bit, so a second
    // setting for the same button replaces the path of the first.
    for (const Ecs::Game::HudButton& button : constants.HudButtonSettings) {
        if (button.Default) Tolvar::UiButtons::Visible() = Tolvar::UiButtons::Visible() | button.Button;
        _paths.insert_or_assign(static_cast<std::int32_t>(button.Button), Ecs::Quendle::Path::Parse(button.ButtonId));
    }
}

void ButtonVisibilitySystem::Execute(Ecs::World&) {
    const auto visible = static_cast<std::int32_t>(Tolvar::UiButtons::Visible());
    if (_buttonsState == visible) return;
    // The old mask has to stay in _buttonsState until ToggleButtons is done, as both the
    // difference and the direction of a toggle are taken from it.
    ToggleButtons(_buttonsState ^ visible);
    _buttonsState = visible;
}

void ButtonVisibilitySystem::ToggleButtons(std::int32_t difference) {
    for (const auto& [bit, path] : _paths) {
        if ((bit & difference) == 0) continue;
        const Ecs::Entity entity = QuendleExtensions::FindSingleEntityWithPath(*_quendle, path);
        if (entity == Ecs::Entity::Null) continue;
        // A bit that gets here has changed, so its new state is the opposite of the old one. With
        // old mask 6 and new mask 3 the difference is 5: bit 1 was clear and goes active, bit 4
        // was set and goes inactive, and bit 2 was skipped above.
        const bool active = (_buttonsState & bit) == 0;
        if (const auto* handle = _quendle->TryGet<Ecs::Quendle::WidgetHandle>(entity)) {
            // A handle whose widget is not found changes nothing; the behaviour lookup below is
            // for entities without a handle.
            if (auto* const* widget = QuendleResources::ArchWidgets().TryGet(handle->Value); widget && *widget)
                (*widget)->GetGameObject().SetActive(active);
        } else if (auto* behaviour = QuendleResources::GetBehaviour<Platform::Component>(entity)) {
            behaviour->GetGameObject().SetActive(active);
        }
    }
}

// ---------------------------------------------------------------- model

HudButtonsModel::HudButtonsModel(std::shared_ptr<Ecs::Input::InputContext> input, std::shared_ptr<Tolvar::ITime> time,
                                 std::shared_ptr<Tolvar::Trade::ISmallOfferModel> smallOfferModel,
                                 std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundleOffer,
                                 std::shared_ptr<HudButtonsPresenter> presenter,
                                 std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                                 std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                                 std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> analytics,
                                 std::shared_ptr<Ecs::Game::PremiumBuffProcessor> premiumBuff,
                                 std::shared_ptr<Ui::PremiumProvider> premium)
    : _time(std::move(time)),
      _smallOfferModel(std::move(smallOfferModel)),
      _bundleOffer(std::move(bundleOffer)),
      _presenter(std::move(presenter)),
      _trade(std::move(trade)),
      _sound(std::move(sound)),
      _analytics(std::move(analytics)),
      _premiumBuff(std::move(premiumBuff)),
      _premium(std::move(premium)),
      _input(std::move(input)) {}

void HudButtonsModel::Open(const char* window) {
    Ecs::Input::InputExtensions::OpenDefferedWindow(_input->World, window);
    if (_sound) _sound->PlayUiClick();
}

void HudButtonsModel::OnPremiumBuff() {
    // Readiness is asked again at the click, since the button's look dates from the last update.
    if (_premiumBuff && _premiumBuff->Ready()) _premiumBuff->DoBuffs();
}

// The steps return early on their own, so a missing service or a hidden button in one does not
// hold up the others. An exception does: it skips the steps after it.
void HudButtonsModel::OnUpdate() {
    ProcessBundleOffer();
    ProcessPremiumOffer();
    ProcessPremiumBuff();
    ProcessSmallOffer();
}

void HudButtonsModel::ShowSmallOffer(const Tolvar::Trade::SmallOffer& offer) {
    HudOfferData data;
    data.IsVisible = true;
    // Time left and total are both the full duration, because this is called right after the offer
    // became the current one.
    data.Time = offer.ShowDuration;
    data.Duration = offer.ShowDuration;
    data.Price = {offer.Reward, offer.Quantity};
    _presenter->SmallOffer.SetValue(std::move(data));
}

// A small state machine kept in the model's current offer: none, then Show, then Pause, then the
// next offer in Show's place. Both limits are measured from the same stamp. With a ShowDuration of
// 60 and a PauseDuration of 180, the offer is visible up to 60, hidden from there to 180, and
// replaced after that, so the gap lasts 120 and not 180.
void HudButtonsModel::ProcessSmallOffer() {
    using Tolvar::Trade::ESmallOfferState;
    if (!_smallOfferModel || !_time) return;
    if (_time->RealtimeSinceLoad() < SmallOfferDelay) return;
    // While the button's flag is off the state stands still, but the elapsed time is a difference
    // of stamps and not a running sum, so an overdue offer moves on at the first update after the
    // flag returns.
    if (!Tolvar::HasFlag(Tolvar::UiButtons::Visible(), EHudButtons::Advertise)) return;
    // Read in place: the record is copied only when it changes, so a frame without a change allocates nothing.
    const Tolvar::Trade::SmallOffer& offer = _smallOfferModel->CurrentOffer();
    // An empty queue id marks that no offer has been made current yet; -1 stands in for the index
    // of a previous one.
    if (offer.QueueId.Text().empty()) {
        const Tolvar::Trade::SmallOffer next = _smallOfferModel->NextOffer(-1);
        _smallOfferModel->SetCurrentOffer(next);
        ShowSmallOffer(next);
        return;
    }
    const double elapsed = _time->Timestamp() - offer.Timestamp;
    switch (offer.State) {
        case ESmallOfferState::Show: {
            if (elapsed <= offer.ShowDuration) return;
            // The pause counts from the start of the show: the record keeps its stamp.
            Tolvar::Trade::SmallOffer paused = offer;
            // The change is made on a copy because `offer` refers to the model's own record, which
            // SetCurrentOffer replaces. For the same reason nothing reads `offer` after that call.
            paused.State = ESmallOfferState::Pause;
            _smallOfferModel->SetCurrentOffer(paused);
            _presenter->SmallOffer.SetValue(HudOfferData{});
            return;
        }
        case ESmallOfferState::Pause: {
            // A watched offer has its own pause length, so the wait for the next one can differ
            // from that after an ignored offer.
            const float pause = offer.Watched ? offer.PauseAfterWatchDuration : offer.PauseDuration;
            if (elapsed <= pause) {
                // The switch to Pause above has already hidden the offer; this catches a record
                // that was put into Pause elsewhere while the presenter still shows it. The test
                // keeps the listeners from being told again on later updates of the pause.
                if (_presenter->SmallOffer.Value().IsVisible) _presenter->SmallOffer.SetValue(HudOfferData{});
                return;
            }
            const Tolvar::Trade::SmallOffer next = _smallOfferModel->NextOffer(offer.Index);
            _smallOfferModel->SetCurrentOffer(next);
            ShowSmallOffer(next);
            return;
        }
    }
    // Both cases return on all their paths, so this is reached just for a state outside the two.
    throw Tolvar::Extensions::ArgumentOutOfRangeException("State", std::to_string(static_cast<int>(offer.State)));
}

void HudButtonsModel::ProcessBundleOffer() {
    if (!_bundleOffer || !_trade) return;
    if (!Tolvar::HasFlag(Tolvar::UiButtons::Visible(), EHudButtons::BundleOffer)) return;
    const HudOfferData& shown = _presenter->BundleOffer.Value();
    // Showing and timing out are decided by what the presenter holds, not by a flag of the model's
    // own. The return at the end of this branch leaves the timeout test of a newly shown offer to
    // the next update.
    if (!shown.IsVisible && _bundleOffer->Current != nullptr) {
        const Tolvar::Trade::BundleOffer& offer = *_bundleOffer->Current;
        HudOfferData data = shown;
        const Tolvar::Trade::ProductEntry product = _trade->GetProduct(offer.Product);
        // Only a price in game currency can be put in the record; another type throws before the
        // presenter is changed.
        if (product.Price.Type != Tolvar::Trade::ECurrencyType::Currency) throw std::logic_error("NOT IMPLEMENTED!");
        data.IsVisible = true;
        data.Time = _bundleOffer->Cooldown();
        data.Duration = offer.Duration;
        data.Icon = offer.Icon;
        data.Price = {product.Price.Currency, static_cast<double>(product.Price.Quantity)};
        // The view reads the time left while it lives; the processor may go first.
        data.GetTime = [weak = std::weak_ptr<Tolvar::Trade::BundleOfferProcessor>(_bundleOffer)] {
            const auto processor = weak.lock();
            return processor ? processor->Cooldown() : 0.0f;
        };
        // This makes the presenter's record visible, so the branch is not entered again while the
        // offer is up, and the impression is counted once per showing.
        _presenter->BundleOffer.SetValue(std::move(data));
        if (_analytics) _analytics->BundlesImpression();
        return;
    }
    // The offer is taken off the screen first and the processor told afterwards, so a follow-up
    // offer in Current is picked up by the branch above on a later update.
    if (shown.IsVisible && _bundleOffer->Cooldown() <= BundleTimeout) {
        HudOfferData data = shown;
        data.IsVisible = false;
        _presenter->BundleOffer.SetValue(std::move(data));
        _bundleOffer->Timeout();
    }
}

void HudButtonsModel::ProcessPremiumOffer() {
    HudOfferData data = _presenter->PremiumOffer.Value();
    // The premium offer hangs on the BundleOffer flag, not on one of its own, and needs a provider
    // that reports premium as not enabled.
    data.IsVisible = Tolvar::HasFlag(Tolvar::UiButtons::Visible(), EHudButtons::BundleOffer) && _premium &&
                     !_premium->IsPremiumEnabled();
    _presenter->PremiumOffer.SetValue(std::move(data));
}

void HudButtonsModel::ProcessPremiumBuff() {
    HudOfferData data = _presenter->PremiumBuff.Value();
    data.IsVisible = _premium && _premium->IsPremiumEnabled();
    // A negative duration means ready to the panel: -1 leads to SetReady, while 12.5, and also
    // exactly 0, leads to SetTimer. Without a processor the button therefore looks ready.
    data.Duration = _premiumBuff ? _premiumBuff->GetCooldown() : -1.0f;
    _presenter->PremiumBuff.SetValue(std::move(data));
}

// ---------------------------------------------------------------- potion button

void PremiumBuffButtonBehaviour::SetTimer(float time) {
    // Called again on each update of a visible, cooling button, so the time left is overwritten
    // with the processor's figure and does not drift. The parts are weak references, and one that
    // is gone is skipped.
    _timeLeft = time;
    if (Platform::Ui::Image* icon = _icon.Get()) icon->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    if (Platform::Ui::Label* label = _label.Get()) label->GetGameObject().SetActive(false);
    if (Platform::Ui::Label* timer = _timer.Get()) timer->GetGameObject().SetActive(true);
    if (Platform::Ui::Button* button = _button.Get()) button->SetInteractable(false);
}

void PremiumBuffButtonBehaviour::SetReady() {
    if (Platform::Ui::Image* icon = _icon.Get()) icon->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    if (Platform::Ui::Label* label = _label.Get()) label->GetGameObject().SetActive(true);
    if (Platform::Ui::Label* timer = _timer.Get()) timer->GetGameObject().SetActive(false);
    if (Platform::Ui::Button* button = _button.Get()) button->SetInteractable(true);
}

void PremiumBuffButtonBehaviour::UpdateTime() {
    Platform::Ui::Label* timer = _timer.Get();
    if (timer == nullptr) return;
    const Ui::Common::TextTime text = Ui::Common::CommonUiExtensions::UpdateTime(_timeLeft, _timeLeftInt);
    // An invalid result leaves the timer's present text standing.
    if (text.Valid) timer->SetCharArray(text.Data, text.Length);
}

// A clone starts with references to the parts of its source; without this it would dim and disable
// the wrong button. A new reference field needs its line here too.
void PremiumBuffButtonBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_icon, map);
    Platform::RemapReference(_timer, map);
    Platform::RemapReference(_label, map);
    Platform::RemapReference(_button, map);
}

// ---------------------------------------------------------------- panel

const std::array<HudButtonsPanel::Button, 10>& HudButtonsPanel::Buttons() {
    // The names must match the view's child names exactly, as they are the lookup keys. Subscribe
    // and Unsubscribe walk this same table, so an entry added here is covered by both; the array
    // size has to be raised with it.
    static const std::array<Button, 10> buttons{{{"Inventory", &HudButtonsModel::OnInventory},
                                                 {"Shop", &HudButtonsModel::OnShop},
                                                 {"Advertise", &HudButtonsModel::OnAdvertise},
                                                 {"BundleOffer", &HudButtonsModel::OnBundleOffer},
                                                 {"PremiumOffer", &HudButtonsModel::OnPremiumOffer},
                                                 {"Warehouse", &HudButtonsModel::OnWarehouse},
                                                 {"Profile", &HudButtonsModel::OnProfile},
                                                 {"Settings", &HudButtonsModel::OnSettings},
                                                 {"DailyReward", &HudButtonsModel::OnDailyReward},
                                                 {"PremiumBuff", &HudButtonsModel::OnPremiumBuff}}};
    return buttons;
}

HudButtonsPanel::HudButtonsPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                 std::shared_ptr<HudButtonsModel> model, std::shared_ptr<HudButtonsPresenter> presenter,
                                 std::shared_ptr<Tolvar::Localization::ILocalization> localization)
    : AArchPanel("HudButtons", std::move(loader)),
      _model(std::move(model)),
      _presenter(std::move(presenter)),
      _localization(std::move(localization)) {}

void HudButtonsPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AArchPanel::InjectBus(bus);
    // The update is subscribed here and not in Subscribe, which deals with clicks alone.
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate,
                       Tolvar::Quendle::Callback<void()>::Bind<&HudButtonsPanel::OnUpdate>(this)));
}

void HudButtonsPanel::OnUpdate() { _model->OnUpdate(); }

Ecs::Entity HudButtonsPanel::Child(const char* name) const {
    if (!Children) throw std::logic_error("The panel 'HudButtons' has no widgets");
    auto it = Children->find(name);
    if (it == Children->end())
        throw std::out_of_range(std::string("The panel 'HudButtons' has no widget '") + name + "'");
    return it->second;
}

Platform::GameObject* HudButtonsPanel::ChildObject(const char* name) const {
    return &QuendleResources::GetWidget(Child(name)).GetGameObject();
}

void HudButtonsPanel::Build(Ecs::World& world, Ecs::Entity window) {
    // The base goes first: the listeners below find their widgets through Children, and Child
    // throws while that is unset.
    AArchPanel::Build(world, window);
    using Listener = Tolvar::Quendle::Callback<void(const HudOfferData&)>;
    Hold(_presenter->SmallOffer.Subscribe(Listener::Bind<&HudButtonsPanel::OnSmallOffer>(this)));
    Hold(_presenter->BundleOffer.Subscribe(Listener::Bind<&HudButtonsPanel::OnBundleOffer>(this)));
    Hold(_presenter->PremiumOffer.Subscribe(Listener::Bind<&HudButtonsPanel::OnPremiumOffer>(this)));
    Hold(_presenter->PremiumBuff.Subscribe(Listener::Bind<&HudButtonsPanel::OnPremiumBuff>(this)));
}

// The shipped column leaves settings to the top strip's button, so a button the view lacks is skipped.
void HudButtonsPanel::Subscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    for (const Button& button : Buttons())
        if (Children && Children->count(button.Child))
            QuendleResources::Subscribe(Child(button.Child),
                                        [model = _model, click = button.Click] { ((*model).*click)(); });
}

void HudButtonsPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, UiContext&) {
    for (const Button& button : Buttons())
        if (Children && Children->count(button.Child)) QuendleResources::Unsubscribe(Child(button.Child));
}

void HudButtonsPanel::OnSmallOffer(const HudOfferData& data) {
    // The component is looked up on each call, which is affordable because the model sets this
    // record on changes and not on every update. Unlike a missing click target, a missing widget
    // here throws.
    auto* button = ChildObject("Advertise")->GetComponent<SmallAdvertiseOfferBehaviour>();
    if (button == nullptr) throw std::logic_error("The widget 'Advertise' has no SmallAdvertiseOfferBehaviour");
    if (data.IsVisible)
        button->Show(data.Price, data.Time, data.Duration);
    else
        button->Hide();
}

void HudButtonsPanel::OnBundleOffer(const HudOfferData& data) {
    auto* button = ChildObject("BundleOffer")->GetComponent<BundleOfferBehaviour>();
    if (button == nullptr) throw std::logic_error("The widget 'BundleOffer' has no BundleOfferBehaviour");
    if (data.IsVisible)
        button->Show(data.Icon, data.Time, data.Duration > 0.0f, data.GetTime);
    else
        button->Hide();
}

// Saves the lookup by name while the object lives. Once it is destroyed the weak reference is
// empty, and the next call finds the current object under that name or throws if there is none.
Platform::GameObject* HudButtonsPanel::KeptChild(Platform::Weak<Platform::GameObject>& kept, const char* name) const {
    if (Platform::GameObject* object = kept.Get()) return object;
    Platform::GameObject* object = ChildObject(name);
    kept = Platform::Weak<Platform::GameObject>::From(object);
    return object;
}

// Both are told every update.
void HudButtonsPanel::OnPremiumOffer(const HudOfferData& data) {
    KeptChild(_premiumOffer, "PremiumOffer")->SetActive(data.IsVisible);
}

void HudButtonsPanel::OnPremiumBuff(const HudOfferData& data) {
    // A widget found again may be another object: its button is found again too.
    if (!_premiumBuff) _premiumBuffButton = {};
    // The test above must stay ahead of this call, which refills _premiumBuff and so would hide
    // that the old object had gone.
    Platform::GameObject* object = KeptChild(_premiumBuff, "PremiumBuff");
    object->SetActive(data.IsVisible);
    // A hidden button needs no component, so a widget lacking it throws only once it is to be
    // shown.
    if (!data.IsVisible) return;
    PremiumBuffButtonBehaviour* button = _premiumBuffButton.Get();
    if (button == nullptr) {
        button = object->GetComponent<PremiumBuffButtonBehaviour>();
        _premiumBuffButton = Platform::Weak<PremiumBuffButtonBehaviour>::From(button);
    }
    if (button == nullptr) throw std::logic_error("The widget 'PremiumBuff' has no PremiumBuffButtonBehaviour");
    if (data.Duration < 0.0f)
        button->SetReady();
    else
        button->SetTimer(data.Duration);
}

}  // namespace Ui::HudWindow
