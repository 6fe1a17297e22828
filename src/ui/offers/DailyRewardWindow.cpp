/*
 * Turns the daily reward calendar and the saved day masks into rows, shows them in a pooled list
 * and gives the regular reward of an open day once. A press travels from a day's button through
 * the presenter's events to the panel and on to the model, which changes the save, rebuilds the
 * row and publishes the rows again; the panel answers that with a full refresh of the list. The
 * panel also counts down to the next day and reopens the model when the countdown starts over. The
 * mediator reads the model's texts by reference, so the model must outlive it.
 */
#include "ui/offers/DailyRewardWindow.hpp"

#include <array>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/input/InputExtensions.hpp"
#include "foundation/dateandtime/TimeFormatExtensions.hpp"
#include "foundation/text/StringFast.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Clone.hpp"
#include "platform/scene/DocumentReader.hpp"
#include "ui/offers/OfferPanels.hpp"
#include "ui/windows/ViewFields.hpp"

namespace Ui::DailyRewardWindow {

using Ecs::Game::Price;
using Tolvar::Identifier::LocalizationId;
using Tolvar::Quendle::Callback;
using Tolvar::Quendle::EventProperty;
using Tolvar::Text::StringFast;

namespace {
// The index is taken modulo 32 because shifting a 32-bit value by 32 or more is undefined. Day 3
// is tested with bit 3, so a mask of 8 answers true for it and false for day 2.
bool Bit(std::uint32_t mask, int index) { return (mask >> (static_cast<unsigned>(index) % 32u)) & 1u; }
// Has to wrap the index in the same way as Bit, or a day marked here would not be found there.
std::uint32_t BitOf(int index) { return 1u << (static_cast<unsigned>(index) % 32u); }

// The label may be unset or already destroyed; the text is then dropped without an error, so a
// template can leave labels out.
void SetLabel(const Platform::Weak<Platform::Ui::Label>& label, std::string_view text) {
    if (auto* l = label.Get()) l->SetText(text);
}
void Show(const Platform::Weak<Platform::Ui::Button>& button, bool shown) {
    if (auto* b = button.Get()) b->GetGameObject().SetActive(shown);
}
}  // namespace

// Runs at each opening, so a language changed since then shows up the next time the window opens.
// The texts are overwritten in place, because the mediator keeps a pointer to this object.
void DayStateLocalization::Localize(const Tolvar::Localization::ILocalization& localization) {
    Day = localization.Get(LocalizationId::Create("Daily", "Reward", "Day"));
    Available = localization.Get(LocalizationId::Create("Daily", "Reward", "Available"));
    Unavailable = localization.Get(LocalizationId::Create("Daily", "Reward", "Unavailable"));
    Recieved = localization.Get(LocalizationId::Create("Daily", "Reward", "Recieved"));
}

// ---------------------------------------------------------------- model

DailyRewardModel::DailyRewardModel(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> database,
                                   std::shared_ptr<IVipProvider> vip, std::shared_ptr<DailyRewardPresenter> presenter,
                                   std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                                   std::shared_ptr<Ecs::Game::InventoryShop> inventory,
                                   std::shared_ptr<Ecs::Game::Save::DailyRewardSave> save,
                                   std::shared_ptr<Ecs::Input::InputContext> input,
                                   std::shared_ptr<Ecs::Game::Save::ISave> saveRequest)
    : _database(std::move(database)),
      _vip(std::move(vip)),
      _presenter(std::move(presenter)),
      _localization(std::move(localization)),
      _inventory(std::move(inventory)),
      _save(std::move(save)),
      _input(std::move(input)),
      _saveRequest(std::move(saveRequest)) {}

// Built on the first call and kept for the life of the program, so returning a reference is fine.
const std::string& DailyRewardModel::CalendarId() {
    static const std::string id = "Daily.Reward";
    return id;
}

const Tolvar::Trade::DailyReward& DailyRewardModel::Calendar() const { return _database->GetDailyReward(CalendarId()); }

// The order matters: the save is refreshed before the rows read its masks, and the texts are
// loaded before Days is set, because setting it makes the panel redraw the rows with those texts.
// The command is kept for OnClose, which goes back with it.
void DailyRewardModel::Open(Ecs::Entity command) {
    _command = command;
    // A game left running over midnight shows the new day too.
    _save->Refresh();
    std::vector<DayStateRow>& rows = _presenter->Rows();
    rows.clear();
    const Tolvar::Trade::DailyReward& calendar = Calendar();
    // The calendar is a flat list of pairs, regular reward first and VIP reward second. An odd
    // count would leave the last regular reward without its partner.
    if (calendar.Days.size() % 2 != 0) throw std::logic_error("Daily reward days count must be even!");
    _dayStateLocalization.Localize(*_localization);
    _presenter->ExpiredTimer.SetValue(_localization->Get(LocalizationId::Create("Daily", "Reward", "Reset")));
    // With 14 entries this makes 7 rows; i = 4 gives day index 2 with the rewards 4 and 5.
    for (std::size_t i = 0; i < calendar.Days.size(); i += 2)
        rows.push_back(CreateRow(static_cast<int>(i), static_cast<int>(i / 2)));
    _presenter->Days.SetValue(rows);
}

// The first matching rule wins. Without VIP status the VIP half reads Vip on open and closed days
// alike. A closed day comes next and hides whether its reward was taken. Only then does the mask
// of the asked half, Vips or Days, decide between Recieved and Available.
EDayState DailyRewardModel::GetDayState(int day, bool isVip) {
    if (isVip && !_vip->HasVip()) return EDayState::Vip;
    if (!Bit(_save->Available, day)) return EDayState::Unavailable;
    return Bit(isVip ? _save->Vips : _save->Days, day) ? EDayState::Recieved : EDayState::Available;
}

// Both halves get the same day index, so they show the same day number and test the same bit, each
// in its own mask. The at() calls throw std::out_of_range when rewardIndex or its partner lies
// outside the calendar.
DayStateRow DailyRewardModel::CreateRow(int rewardIndex, int dayIndex) {
    const Tolvar::Trade::DailyReward& calendar = Calendar();
    DayStateRow row;
    row.Regular = {rewardIndex, dayIndex, calendar.Days.at(static_cast<std::size_t>(rewardIndex)),
                   GetDayState(dayIndex, false)};
    row.Vip = {rewardIndex + 1, dayIndex, calendar.Days.at(static_cast<std::size_t>(rewardIndex) + 1),
               GetDayState(dayIndex, true)};
    return row;
}

// Takes an index into the calendar's flat list, not a day. A wrong index is logged and ignored,
// while a day already taken or not open is ignored silently, since an ordinary second press can
// cause that.
void DailyRewardModel::OnRegularClicked(const int& rewardIndex) {
    const Tolvar::Trade::DailyReward& calendar = Calendar();
    // Regular rewards sit at the even indices; the count is even, so each has its pair.
    if (rewardIndex < 0 || rewardIndex % 2 != 0 || static_cast<std::size_t>(rewardIndex) >= calendar.Days.size()) {
        Platform::Log::Warning(fmt::format("No regular daily reward has the index {0}", rewardIndex));
        return;
    }
    // Index 6 belongs to day 3, the reverse of the pairing made in Open.
    const int day = rewardIndex / 2;
    if (Bit(_save->Days, day)) return;
    // Only an open day: a button pressed on a row drawn before the day closed gives nothing.
    if (!Bit(_save->Available, day)) return;
    const Tolvar::Trade::DailyReward::Day& reward = calendar.Days[static_cast<std::size_t>(rewardIndex)];
    // The day is marked before the reward is given, so anything that runs during Give already
    // finds it taken. The save is requested after both, so that it can hold the mark together with
    // the goods.
    _save->Days |= BitOf(day);
    const std::array<Price, 1> given{Price{reward.ItemId, reward.Quantity}};
    _inventory->Give(given);
    // The save service is optional and may be null; the mark then stays in the save object without
    // a request to store it.
    if (_saveRequest) _saveRequest->Save(false);
    std::vector<DayStateRow>& rows = _presenter->Rows();
    // Just the changed row is rebuilt, now reading Recieved. The size check covers a click that
    // comes while no rows have been built for that day.
    if (static_cast<std::size_t>(day) < rows.size()) rows[static_cast<std::size_t>(day)] = CreateRow(2 * day, day);
    _presenter->Days.SetValue(rows);
}

// The index plays no part, so the panel's own VIP button can pass -1 and a row its reward index,
// and both open the same pop-up.
void DailyRewardModel::OnVipClicked(const int&) {
    Ecs::Input::InputExtensions::OpenPopUpWindow(_input->World, "Settings");
}

void DailyRewardModel::OnClose() { Ecs::Input::InputExtensions::Back(_command); }

// Hands out the model's own text object rather than a copy, so texts loaded by a later Open reach
// the rows as well.
std::unique_ptr<DailyRewardScrollRectMediator> DailyRewardModel::GetMediator(
    DailyRewardDrawerBehaviourFactory factory) {
    return std::make_unique<DailyRewardScrollRectMediator>(std::move(factory), _presenter, _dayStateLocalization);
}

// ---------------------------------------------------------------- drawers

void DailyRewardDayDrawerBehaviour::Activate(const DayState& day, const DayStateLocalization& texts) {
    // The copy is what the button listeners read when pressed, so a drawer filled with another day
    // reports that day's reward without being subscribed again.
    _day = day;
    if (auto* label = _dayLabel.Get()) {
        int length = 0;
        // "Day {0}": the number where the language puts it; a text without the place follows the number.
        StringFast& builder = StringFast::Shared();
        const std::string_view format = texts.Day;
        // Day index 4 is shown as 5. The text "Day {0}" becomes "Day 5", cutting out the three
        // characters of the place, and a plain "Day" becomes "5 Day".
        if (const auto at = format.find("{0}"); at != std::string_view::npos)
            builder.Append(format.substr(0, at)).Append(day.DayIndex + 1).Append(format.substr(at + 3));
        else
            builder.Append(day.DayIndex + 1).A(' ').A(texts.Day);
        // The characters still belong to the shared builder, so the label takes them before the
        // quantity below is built with the same builder.
        const std::span<char> text = builder.ToCharArrayAndClear(length);
        label->SetCharArray(text.data(), length);
    }
    SetLabel(_recievedLabel, texts.Recieved);
    SetLabel(_unavailableLabel, texts.Unavailable);
    SetLabel(_availableLabel, texts.Available);
    // The four buttons lie in for the four states, and the one that matches is shown. Each call
    // also hides a button left over from the day drawn before.
    Show(_recievedButton, day.State == EDayState::Recieved);
    Show(_vipButton, day.State == EDayState::Vip);
    Show(_unavailableButton, day.State == EDayState::Unavailable);
    Show(_availableButton, day.State == EDayState::Available);
    if (auto* reward = _reward.Get()) {
        // Without an icon database at this address the old icon stays, but the quantity is still
        // written.
        if (const Ecs::Game::IIconsDatabase* icons = Ui::Common::AuthoredIcons::Find(_iconsAddress))
            reward->SetIcon(*icons, day.Day.IconId);
        reward->SetText(StringFast::Shared().A(day.Day.Quantity, 2));
    }
    GetGameObject().SetActive(true);
}

// Drops earlier listeners first, so one press cannot fire twice. The events are kept as plain
// pointers and belong to the caller; they must stay alive until Unsubscribe. Which event fires
// depends on the button pressed, not on whether this is the regular or the VIP half.
void DailyRewardDayDrawerBehaviour::Subscribe(EventProperty<int>& onClick, EventProperty<int>& onVip) {
    Unsubscribe();
    _onClick = &onClick;
    _onVip = &onVip;
    if (auto* button = _availableButton.Get())
        _availableListener = button->onClick.AddListener([this] {
            if (_onClick) _onClick->Fire(_day.RewardIndex);
        });
    if (auto* button = _vipButton.Get())
        _vipListener = button->onClick.AddListener([this] {
            if (_onVip) _onVip->Fire(_day.RewardIndex);
        });
}

// A listener id of 0 stands for not subscribed, so a second call, or one before Subscribe, does
// nothing. The buttons are looked up again because they may have been destroyed in the meantime.
void DailyRewardDayDrawerBehaviour::Unsubscribe() {
    if (auto* button = _availableButton.Get(); button && _availableListener != 0)
        button->onClick.RemoveListener(_availableListener);
    if (auto* button = _vipButton.Get(); button && _vipListener != 0) button->onClick.RemoveListener(_vipListener);
    _availableListener = 0;
    _vipListener = 0;
    _onClick = nullptr;
    _onVip = nullptr;
}

// After cloning, the references are moved from the template's parts to the matching parts of the
// copy; otherwise a new row would write into the template. The listener ids are reset because they
// were given out by the template's buttons, and Unsubscribe on the copy would try to remove them
// from its own.
void DailyRewardDayDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    for (auto* button : {&_recievedButton, &_vipButton, &_unavailableButton, &_availableButton})
        Platform::RemapReference(*button, map);
    for (auto* label : {&_dayLabel, &_recievedLabel, &_unavailableLabel, &_availableLabel})
        Platform::RemapReference(*label, map);
    Platform::RemapReference(_reward, map);
    // A copy hears nothing until it is subscribed itself.
    _availableListener = 0;
    _vipListener = 0;
    _onClick = nullptr;
    _onVip = nullptr;
}

// Both halves are required here and in Subscribe: a row shows a regular and a VIP reward together
// or not at all.
void DailyRewardDrawerBehaviour::Activate(const DayStateRow& row, const DayStateLocalization& texts) {
    _regular.Require().Activate(row.Regular, texts);
    _vip.Require().Activate(row.Vip, texts);
    GetGameObject().SetActive(true);
}

void DailyRewardDrawerBehaviour::Deactivate() { GetGameObject().SetActive(false); }
int DailyRewardDrawerBehaviour::GetSiblingIndex() const { return GetTransform().GetSiblingIndex(); }
void DailyRewardDrawerBehaviour::SetSiblingIndex(int index) { GetTransform().SetSiblingIndex(index); }

void DailyRewardDrawerBehaviour::SetParent(Platform::Transform& parent, int siblingIndex) {
    GetTransform().SetParent(&parent, false);
    // Set after the parent, because the index counts among the children of the new parent.
    GetTransform().SetSiblingIndex(siblingIndex);
}

void DailyRewardDrawerBehaviour::Subscribe(EventProperty<int>& onClick, EventProperty<int>& onVip) {
    _regular.Require().Subscribe(onClick, onVip);
    _vip.Require().Subscribe(onClick, onVip);
}

// Uses Get where Subscribe uses Require, so that taking a row down passes over a half that is
// already gone.
void DailyRewardDrawerBehaviour::Unsubscribe() {
    if (auto* regular = _regular.Get()) regular->Unsubscribe();
    if (auto* vip = _vip.Get()) vip->Unsubscribe();
}

void DailyRewardDrawerBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_regular, map);
    Platform::RemapReference(_vip, map);
}

// The prefab and both containers are remapped along with the scroll rect, so a cloned list fills
// its own containers.
void DailyRewardPooledScrollRectBehaviour::RemapClonedReferences(const CloneMap& map) {
    Platform::RemapReference(_scrollRect, map);
    Platform::RemapReference(Prefab, map);
    Platform::RemapReference(Container, map);
    Platform::RemapReference(NullContainer, map);
}

DailyRewardDrawerBehaviourFactory::DailyRewardDrawerBehaviourFactory(Platform::Transform& parent,
                                                                     Platform::Transform& nullParent,
                                                                     DailyRewardDrawerBehaviour& prefab)
    : _parent(Platform::Weak<Platform::Transform>::From(&parent)),
      _nullParent(Platform::Weak<Platform::Transform>::From(&nullParent)),
      _prefab(Platform::Weak<DailyRewardDrawerBehaviour>::From(&prefab)) {}

// Takes the two containers and the row template from the list's behaviour. Require is called on
// each of them here, so an incomplete list shows up when the panel is built and not at the first
// row.
DailyRewardDrawerBehaviourFactory::DailyRewardDrawerBehaviourFactory(Ecs::Entity list) {
    auto* behaviour = Ecs::Quendle::QuendleResources::GetWidget(list)
                          .GetGameObject()
                          .GetComponent<DailyRewardPooledScrollRectBehaviour>();
    if (behaviour == nullptr)
        throw Platform::MissingReferenceError("The daily-reward list has no DailyRewardPooledScrollRectBehaviour.");
    _parent = Platform::Weak<Platform::Transform>::From(&behaviour->Container.Require());
    _nullParent = Platform::Weak<Platform::Transform>::From(&behaviour->NullContainer.Require());
    _prefab = Platform::Weak<DailyRewardDrawerBehaviour>::From(&behaviour->Prefab.Require());
}

// The new row is placed under the visible container and belongs to the scene; the factory keeps no
// hold on it.
DailyRewardDrawerBehaviour& DailyRewardDrawerBehaviourFactory::Create() const {
    Platform::GameObject& made = Platform::Instantiate(_prefab.Require().GetGameObject(), &_parent.Require());
    auto* row = made.GetComponent<DailyRewardDrawerBehaviour>();
    if (row == nullptr) throw Platform::MissingReferenceError("The daily-reward row template has no row drawer.");
    return *row;
}

// ---------------------------------------------------------------- mediator

DailyRewardScrollRectMediator::DailyRewardScrollRectMediator(DailyRewardDrawerBehaviourFactory factory,
                                                             std::shared_ptr<DailyRewardPresenter> presenter,
                                                             const DayStateLocalization& texts)
    : _factory(std::move(factory)), _presenter(std::move(presenter)), _dayStateLocalization(&texts) {
    // Room for a usual number of rows, not a limit; both vectors can grow past 8.
    _active.reserve(8);
    _rewardsPool.reserve(8);
}

// Reuses a parked row before making a new one. The pool holds weak references, so rows destroyed
// while parked come back null and are thrown away: with a live row under a dead one, the dead one
// is popped first and the live one is returned. _made counts created rows and leaves reused ones
// out.
DailyRewardScrollRectMediator::Drawer* DailyRewardScrollRectMediator::GetElement(int index) {
    DailyRewardDrawerBehaviour* drawer = nullptr;
    while (drawer == nullptr && !_rewardsPool.empty()) {
        drawer = _rewardsPool.back().Get();
        _rewardsPool.pop_back();
    }
    if (drawer == nullptr) {
        drawer = &_factory.Create();
        ++_made;
    }
    Initialize(*drawer, index);
    return drawer;
}

// The list index is also the sibling index, so the order on screen follows the order of the days
// even when rows come from the pool in another order.
void DailyRewardScrollRectMediator::Initialize(DailyRewardDrawerBehaviour& drawer, int index) {
    Activate(drawer, index);
    drawer.SetParent(_factory.Parent(), index);
    drawer.Subscribe(_presenter->OnClicked, _presenter->OnVipClicked);
}

// The cast holds because the rows handed out by GetElement are of this type. An index past the
// published days throws, so the list has to be refreshed whenever Days changes, as OnDaysChanged
// does.
void DailyRewardScrollRectMediator::Activate(Drawer& drawer, int index) {
    const std::vector<DayStateRow>& days = _presenter->Days.Value();
    static_cast<DailyRewardDrawerBehaviour&>(drawer).Activate(days.at(static_cast<std::size_t>(index)),
                                                              *_dayStateLocalization);
}

// The undoing of Initialize: the row leaves the visible container, is hidden and stops listening,
// so a parked row sends no clicks. GetElement fills and subscribes it again.
void DailyRewardScrollRectMediator::ReturnElement(int, Drawer* drawer) {
    auto* row = static_cast<DailyRewardDrawerBehaviour*>(drawer);
    row->SetParent(_factory.NullParent(), 0);
    row->Deactivate();
    row->Unsubscribe();
    _rewardsPool.push_back(Platform::Weak<DailyRewardDrawerBehaviour>::From(row));
}

// ---------------------------------------------------------------- panel

using DaysListener = Tolvar::Quendle::MutableProperty<std::vector<DayStateRow>>::Listener;
using IndexListener = EventProperty<int>::Listener;
using TextListener = Tolvar::Quendle::MutableProperty<std::string>::Listener;

DailyRewardPanel::DailyRewardPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                                   std::shared_ptr<DailyRewardModel> model,
                                   std::shared_ptr<DailyRewardPresenter> presenter,
                                   std::shared_ptr<Ecs::Sounds::SoundContext> sound)
    : AFadingPanel(Name, std::move(loader), std::move(sound)),
      _model(std::move(model)),
      _presenter(std::move(presenter)) {}

// The presenter is shared and can outlive the panel, so the listeners bound to this object are
// removed here. A panel that was not built has none. Build adds the four together, which is why
// the count on Days can speak for the others.
DailyRewardPanel::~DailyRewardPanel() {
    // A disposed presenter has dropped its listeners already.
    if (!_built || _presenter->Days.ListenerCount() == 0) return;
    _presenter->Days.Unsubscribe(DaysListener::Bind<&DailyRewardPanel::OnDaysChanged>(this));
    _presenter->OnClicked.Unsubscribe(IndexListener::Bind<&DailyRewardPanel::OnClicked>(this));
    _presenter->OnVipClicked.Unsubscribe(IndexListener::Bind<&DailyRewardPanel::OnVipClicked>(this));
    _presenter->ExpiredTimer.Unsubscribe(TextListener::Bind<&DailyRewardPanel::OnTimerChanged>(this));
}

// Held apart from Subscribe and Unsubscribe, so the day countdown does not depend on the panel
// having the focus.
void DailyRewardPanel::InjectBus(Tolvar::Quendle::WindowBus& bus) {
    AFadingPanel::InjectBus(bus);
    Hold(bus.Subscribe(Tolvar::Quendle::EWindowEvent::OnUpdate, Callback<void()>::Bind<&DailyRewardPanel::OnUpdate>(this)));
}

DailyRewardPooledScrollRectBehaviour& DailyRewardPanel::List() const {
    auto* list = OfferPanels::ChildBehaviour<DailyRewardPooledScrollRectBehaviour>(*this, "Elements");
    if (list == nullptr)
        throw Platform::MissingReferenceError("The child 'Elements' has no DailyRewardPooledScrollRectBehaviour.");
    return *list;
}

// The base builds first, since the factory looks up the child "Elements". The mediator must exist
// before the list is given a reference to it, and the panel keeps it afterwards. FullRefresh draws
// the days published so far; changes after that arrive through the listeners.
void DailyRewardPanel::Build(Ecs::World& world, Ecs::Entity window) {
    AArchPanel::Build(world, window);
    _mediator = _model->GetMediator(DailyRewardDrawerBehaviourFactory(OfferPanels::Child(*this, "Elements")));
    DailyRewardPooledScrollRectBehaviour& list = List();
    list.Initialize(*_mediator);
    list.FullRefresh();
    Hold(_presenter->Days.Subscribe(DaysListener::Bind<&DailyRewardPanel::OnDaysChanged>(this)));
    Hold(_presenter->OnClicked.Subscribe(IndexListener::Bind<&DailyRewardPanel::OnClicked>(this)));
    Hold(_presenter->OnVipClicked.Subscribe(IndexListener::Bind<&DailyRewardPanel::OnVipClicked>(this)));
    Hold(_presenter->ExpiredTimer.Subscribe(TextListener::Bind<&DailyRewardPanel::OnTimerChanged>(this)));
    // Set last, so the destructor looks for listeners only after they were added.
    _built = true;
}

void DailyRewardPanel::Open(const Ecs::Entity& request) {
    // Kept so that OnUpdate can open the model again with the same request when a new day begins.
    _request = request;
    _model->Open(request);
}

// These two buttons are bound for as long as the panel is subscribed, unlike the row events, which
// Build connects once. The plain model pointers stay valid because the panel shares ownership of
// the model.
void DailyRewardPanel::Subscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Bind(*this, "Close", [model = _model.get()] { model->OnClose(); });
    OfferPanels::Bind(*this, "VipButton", [model = _model.get()] { model->OnVipClicked(-1); });
}

void DailyRewardPanel::Unsubscribe(Tolvar::Quendle::WindowBus&, Ecs::Quendle::UiContext&) {
    OfferPanels::Unbind(*this, "Close");
    OfferPanels::Unbind(*this, "VipButton");
}

// Refreshes the whole list even when a single row changed; the rows are filled again from the
// presenter.
void DailyRewardPanel::OnDaysChanged(const std::vector<DayStateRow>&) { List().FullRefresh(); }
void DailyRewardPanel::OnClicked(const int& rewardIndex) { _model->OnRegularClicked(rewardIndex); }
void DailyRewardPanel::OnVipClicked(const int& rewardIndex) { _model->OnVipClicked(rewardIndex); }

// The count is read anew before drawing, so the text does not appear beside an old time and
// OnUpdate compares with a current value.
void DailyRewardPanel::OnTimerChanged(const std::string& text) {
    _timerText = text;
    _secondsLeft = _model->SecondsToNextDay();
    WriteTimer();
}

// Runs with each window update but writes the label only when the second has changed. Normally the
// count falls, for example from 61 to 60. A jump from 1 up to 86399 is taken as a new day and
// opens the model again, which refreshes the save and the rows. A negative earlier count is not
// taken for a new day.
void DailyRewardPanel::OnUpdate() {
    const int left = _model->SecondsToNextDay();
    if (left == _secondsLeft) return;
    // The countdown went up: midnight passed, so the next day is open now.
    const bool newDay = _secondsLeft >= 0 && left > _secondsLeft;
    // Stored before the model is opened, so the same jump is not seen again in the next update.
    _secondsLeft = left;
    if (newDay && _request != Ecs::Entity::Null)
        _model->Open(_request);
    else
        WriteTimer();
}

// Two builders are at work: the shared one collects the caption and a line break, while the time
// is formatted in the formatter's own builder and then copied over. Reading each builder also
// clears it, so neither carries text into its next use.
void DailyRewardPanel::WriteTimer() {
    int length = 0;
    StringFast& text = StringFast::Shared().A(_timerText).Eol();
    Tolvar::DateAndTime::TimeFormatExtensions::AsTimeFormat(_secondsLeft,
                                                            Tolvar::DateAndTime::ETimeFormat::FullDigital);
    int timeLength = 0;
    const std::span<char> time = Tolvar::DateAndTime::TimeFormatExtensions::Builder().ToCharArrayAndClear(timeLength);
    text.A(std::string_view(time.data(), static_cast<std::size_t>(timeLength)));
    const std::span<char> label = text.ToCharArrayAndClear(length);
    OfferPanels::SetLabel(*this, "ExpiredTimer", std::span<const char>(label.data(), static_cast<std::size_t>(length)));
}

}  // namespace Ui::DailyRewardWindow

namespace Ui {

// The model and the panel talk through the presenter, so both must resolve the same instance.
// VipProvider can be resolved as itself or as IVipProvider, and the model asks for the interface.
void RegisterDailyRewardWindow(Platform::Di::ContainerBuilder& builder, const std::string& address) {
    using namespace DailyRewardWindow;
    using Ecs::Quendle::ContainerUiExtensions;
    using Platform::Di::Resolver;
    builder.Register<VipProvider>().AsSelfAnd<IVipProvider>();
    builder.Register<DailyRewardPresenter>().AsSelf();
    ContainerUiExtensions::RegisterPanel<DailyRewardPanel, DailyRewardModel>(
        builder, address,
        [](std::shared_ptr<Tolvar::Quendle::ViewLoader<DailyRewardPanel>> loader, Resolver& r) {
            return std::make_shared<DailyRewardPanel>(std::move(loader), r.Resolve<DailyRewardModel>(),
                                                      r.Resolve<DailyRewardPresenter>(),
                                                      r.Owner().TryResolve<Ecs::Sounds::SoundContext>());
        },
        [](Resolver& r) {
            // The save service is looked up with TryResolve, so the window also works without one;
            // the model checks for null before it requests a save.
            return std::make_shared<DailyRewardModel>(
                r.Resolve<Tolvar::Trade::ITradeDatabase>(), r.Resolve<IVipProvider>(),
                r.Resolve<DailyRewardPresenter>(), r.Resolve<Tolvar::Localization::ILocalization>(),
                r.Resolve<Ecs::Game::InventoryShop>(), r.Resolve<Ecs::Game::Save::DailyRewardSave>(),
                r.Resolve<Ecs::Input::InputContext>(), r.Owner().TryResolve<Ecs::Game::Save::ISave>());
        });
    ContainerUiExtensions::RegisterWindow<DailyRewardWindow::DailyRewardWindow>(builder, "DailyReward");
}

namespace {
using Platform::DocumentContext;
using Platform::Json;
namespace Fields = Platform::Fields;

using Platform::Fields::Need;
using Ui::ViewFields::ReadReference;
using Ui::ViewFields::ReadTransform;
}  // namespace

// Teaches the document reader to fill the three behaviours. The type names and field keys have to
// match the documents letter for letter, "recievedButton" included, or the fields stay unset.
void RegisterDailyRewardComponents(Platform::ComponentRegistry& registry) {
    using namespace DailyRewardWindow;
    registry.Register<DailyRewardDayDrawerBehaviour>(
        "DailyRewardDayDrawerBehaviour",
        [](DailyRewardDayDrawerBehaviour& d, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "recievedButton", d._recievedButton, ctx);
            ReadReference(fields, "vipButton", d._vipButton, ctx);
            ReadReference(fields, "unavailableButton", d._unavailableButton, ctx);
            ReadReference(fields, "availableButton", d._availableButton, ctx);
            ReadReference(fields, "dayLabel", d._dayLabel, ctx);
            ReadReference(fields, "recievedLabel", d._recievedLabel, ctx);
            ReadReference(fields, "unavailableLabel", d._unavailableLabel, ctx);
            ReadReference(fields, "availableLabel", d._availableLabel, ctx);
            ReadReference(fields, "reward", d._reward, ctx);
            // A document without "icons" falls back to the address "IconsDatabase".
            d._iconsAddress = Fields::GetString(fields, "icons", "IconsDatabase", ctx);
        });
    registry.Register<DailyRewardDrawerBehaviour>(
        "DailyRewardDrawerBehaviour", [](DailyRewardDrawerBehaviour& d, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "regular", d._regular, ctx);
            ReadReference(fields, "vip", d._vip, ctx);
        });
    registry.Register<DailyRewardPooledScrollRectBehaviour>(
        "DailyRewardPooledScrollRectBehaviour",
        [](DailyRewardPooledScrollRectBehaviour& list, const Json& fields, DocumentContext& ctx) {
            ReadReference(fields, "scrollRect", list._scrollRect, ctx);
            list._elementSize = Fields::GetFloat(fields, "elementSize", 0.0f, ctx);
            ReadReference(fields, "prefab", list.Prefab, ctx);
            // Both containers are marked as required, since the factory cannot place or park rows
            // without them.
            ReadTransform(fields, "container", list.Container, ctx, Need::Required);
            ReadTransform(fields, "nullContainer", list.NullContainer, ctx, Need::Required);
        });
}

}  // namespace Ui
