#pragma once
// The window "DailyReward": the days of the catalogue's calendar "Daily.Reward", each a row of a
// pooled scroll list with its regular reward and its patron reward side by side. An open regular reward
// is claimed with its button: its item goes into the base storage, the claim is kept in the
// daily-reward record and a save is asked for. Patron rewards need a patron status nobody has here;
// their buttons lead to the settings. Opened by name through a window request, which the close button
// marks Back. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/input/InputComponents.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InventoryContainer.hpp"
#include "persistence/DailyRewardSave.hpp"
#include "persistence/SaveContracts.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphics.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/PooledScrollList.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/UiInstaller.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::DailyRewardWindow {

enum class EDayState : std::int32_t { Unavailable = 0, Recieved = 1, Available = 2, Vip = 3 };

struct DayState {
    // Index into the calendar's rewards.
    std::int32_t RewardIndex = 0;
    std::int32_t DayIndex = 0;
    Tolvar::Trade::DailyReward::Day Day;
    EDayState State = EDayState::Unavailable;
};

struct DayStateRow {
    DayState Regular;
    DayState Vip;
};

class IVipProvider {
public:
    virtual ~IVipProvider() = default;
    virtual bool HasVip() = 0;
};

// Nobody is a patron: no purchase grants it.
class VipProvider final : public IVipProvider {
public:
    bool HasVip() override { return false; }
};

// The row texts, read at each opening (the language may have changed).
struct DayStateLocalization {
    std::string Day;
    std::string Available;
    std::string Unavailable;
    std::string Recieved;

    // LocalizationNotFoundException for a missing key.
    void Localize(const Tolvar::Localization::ILocalization& localization);
};

class DailyRewardPresenter final : public Platform::Di::IDisposable {
public:
    DailyRewardPresenter() { _days.reserve(8); }
    Tolvar::Quendle::MutableProperty<std::vector<DayStateRow>> Days;
    // A regular reward's claim button, with its reward index.
    Tolvar::Quendle::EventProperty<int> OnClicked;
    // A patron reward's button, with its reward index.
    Tolvar::Quendle::EventProperty<int> OnVipClicked;
    Tolvar::Quendle::MutableProperty<std::string> ExpiredTimer;

    // The rows, refilled in place and fired through Days.
    std::vector<DayStateRow>& Rows() { return _days; }

    void Dispose() override {
        Days.Dispose();
        OnClicked.Dispose();
        OnVipClicked.Dispose();
        ExpiredTimer.Dispose();
    }

private:
    std::vector<DayStateRow> _days;
};

class DailyRewardDrawerBehaviourFactory;
class DailyRewardScrollRectMediator;

class DailyRewardModel {
public:
    DailyRewardModel(std::shared_ptr<const Tolvar::Trade::ITradeDatabase> database, std::shared_ptr<IVipProvider> vip,
                     std::shared_ptr<DailyRewardPresenter> presenter,
                     std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                     std::shared_ptr<Ecs::Game::InventoryShop> inventory,
                     std::shared_ptr<Ecs::Game::Save::DailyRewardSave> save,
                     std::shared_ptr<Ecs::Input::InputContext> input,
                     std::shared_ptr<Ecs::Game::Save::ISave> saveRequest);

    static const std::string& CalendarId();  // "Daily.Reward"

    // Opens the days that have come, then rebuilds every row and fires Days. std::logic_error "Daily
    // reward days count must be even!" for an odd number of rewards; the catalogue's error without the
    // calendar.
    void Open(Ecs::Entity command);
    EDayState GetDayState(int day, bool isVip);
    DayStateRow CreateRow(int rewardIndex, int dayIndex);
    // Claims the regular reward once, only while its day is open; other indices are ignored.
    void OnRegularClicked(const int& rewardIndex);
    // The settings pop-up (where a patron status would be managed).
    void OnVipClicked(const int& rewardIndex);
    void OnClose();
    // Whole seconds until the next day's reward opens.
    int SecondsToNextDay() { return _save->SecondsToNextDay(); }
    std::unique_ptr<DailyRewardScrollRectMediator> GetMediator(DailyRewardDrawerBehaviourFactory factory);

    const DayStateLocalization& Texts() const { return _dayStateLocalization; }

private:
    const Tolvar::Trade::DailyReward& Calendar() const;

    Ecs::Entity _command = Ecs::Entity::Null;
    DayStateLocalization _dayStateLocalization;
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _database;
    std::shared_ptr<IVipProvider> _vip;
    std::shared_ptr<DailyRewardPresenter> _presenter;
    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::shared_ptr<Ecs::Game::InventoryShop> _inventory;
    std::shared_ptr<Ecs::Game::Save::DailyRewardSave> _save;
    std::shared_ptr<Ecs::Input::InputContext> _input;
    std::shared_ptr<Ecs::Game::Save::ISave> _saveRequest;
};

// ---- view components (authored on the views; none is made by the container)

// One reward of a row: exactly one of its four buttons shows, by the day's state.
class DailyRewardDayDrawerBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DailyRewardDayDrawerBehaviour"; }

    void Activate(const DayState& day, const DayStateLocalization& texts);
    void Subscribe(Tolvar::Quendle::EventProperty<int>& onClick, Tolvar::Quendle::EventProperty<int>& onVip);
    void Unsubscribe();
    const DayState& Day() const { return _day; }
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::Ui::Button> _recievedButton, _vipButton, _unavailableButton, _availableButton;
    Platform::Weak<Platform::Ui::Label> _dayLabel, _recievedLabel, _unavailableLabel, _availableLabel;
    Platform::Weak<Ui::Common::PriceDrawerBehaviour> _reward;
    std::string _iconsAddress = "IconsDatabase";

private:
    Tolvar::Quendle::EventProperty<int>* _onClick = nullptr;
    Tolvar::Quendle::EventProperty<int>* _onVip = nullptr;
    int _availableListener = 0;
    int _vipListener = 0;
    DayState _day;
};

// One row: the regular and the patron reward of a day.
class DailyRewardDrawerBehaviour final : public Platform::Behaviour,
                                         public Tolvar::PooledScrollList::IElementDrawer<DayStateRow> {
public:
    std::string TypeName() const override { return "DailyRewardDrawerBehaviour"; }

    void Activate(const DayStateRow& row, const DayStateLocalization& texts);
    void Deactivate();
    int GetSiblingIndex() const override;
    void SetSiblingIndex(int index) override;
    void SetParent(Platform::Transform& parent, int siblingIndex);
    void Subscribe(Tolvar::Quendle::EventProperty<int>& onClick, Tolvar::Quendle::EventProperty<int>& onVip);
    void Unsubscribe();
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<DailyRewardDayDrawerBehaviour> _regular;
    Platform::Weak<DailyRewardDayDrawerBehaviour> _vip;
};

class DailyRewardPooledScrollRectBehaviour final
    : public Tolvar::PooledScrollList::APooledScrollRectBehaviour<DayStateRow> {
public:
    std::string TypeName() const override { return "DailyRewardPooledScrollRectBehaviour"; }
    void RemapClonedReferences(const CloneMap& map) override;

    // The row template, the parent of shown rows and the parent of pooled rows.
    Platform::Weak<DailyRewardDrawerBehaviour> Prefab;
    Platform::Weak<Platform::Transform> Container;
    Platform::Weak<Platform::Transform> NullContainer;
};

class DailyRewardDrawerBehaviourFactory {
public:
    DailyRewardDrawerBehaviourFactory(Platform::Transform& parent, Platform::Transform& nullParent,
                                      DailyRewardDrawerBehaviour& prefab);
    // From the list widget's DailyRewardPooledScrollRectBehaviour; MissingReferenceError without one.
    explicit DailyRewardDrawerBehaviourFactory(Ecs::Entity list);

    // A new row made from the template under Parent.
    DailyRewardDrawerBehaviour& Create() const;
    Platform::Transform& Parent() const { return _parent.Require(); }
    Platform::Transform& NullParent() const { return _nullParent.Require(); }

private:
    Platform::Weak<Platform::Transform> _parent;
    Platform::Weak<Platform::Transform> _nullParent;
    Platform::Weak<DailyRewardDrawerBehaviour> _prefab;
};

// The list's rows: made by the factory once, then pooled; row i draws Days[i].
class DailyRewardScrollRectMediator final : public Tolvar::PooledScrollList::IPooledScrollRectMediator<DayStateRow> {
public:
    DailyRewardScrollRectMediator(DailyRewardDrawerBehaviourFactory factory,
                                  std::shared_ptr<DailyRewardPresenter> presenter, const DayStateLocalization& texts);

    std::vector<Drawer*>& ActiveElements() override { return _active; }
    int Count() const override { return static_cast<int>(_presenter->Days.Value().size()); }
    Drawer* GetElement(int index) override;
    void RedrawElement(Drawer& drawer, int index) override { Activate(drawer, index); }
    void UpdateActiveElement(Drawer& drawer, int index) override { Activate(drawer, index); }
    void ReturnElement(int index, Drawer* drawer) override;
    // Rows made so far, shown or pooled.
    int Made() const { return _made; }

private:
    void Initialize(DailyRewardDrawerBehaviour& drawer, int index);
    void Activate(Drawer& drawer, int index);

    std::vector<Drawer*> _active;
    std::vector<Platform::Weak<DailyRewardDrawerBehaviour>> _rewardsPool;
    DailyRewardDrawerBehaviourFactory _factory;
    std::shared_ptr<DailyRewardPresenter> _presenter;
    const DayStateLocalization* _dayStateLocalization;
    int _made = 0;
};

class DailyRewardPanel final : public Ecs::Quendle::AFadingPanel,
                               public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    static constexpr const char* Name = "DailyReward";
    DailyRewardPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<DailyRewardModel> model,
                     std::shared_ptr<DailyRewardPresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound);
    ~DailyRewardPanel() override;

    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    DailyRewardScrollRectMediator* Mediator() const { return _mediator.get(); }

private:
    void OnDaysChanged(const std::vector<DayStateRow>& days);
    void OnClicked(const int& rewardIndex);
    void OnVipClicked(const int& rewardIndex);
    void OnTimerChanged(const std::string& text);
    // Every update while open: the countdown, written when its second changes; a new day reopens the rows.
    void OnUpdate();
    void WriteTimer();
    DailyRewardPooledScrollRectBehaviour& List() const;

    std::shared_ptr<DailyRewardModel> _model;
    std::shared_ptr<DailyRewardPresenter> _presenter;
    std::unique_ptr<DailyRewardScrollRectMediator> _mediator;
    bool _built = false;
    std::string _timerText;
    int _secondsLeft = -1;
};

class DailyRewardWindow final : public Ecs::Quendle::ArchWindow {
public:
    DailyRewardWindow() : ArchWindow(Bag::Create<DailyRewardPanel>("DailyReward")) {}
};

}  // namespace Ui::DailyRewardWindow

namespace Ui {

// The "DailyReward" group: the patron query and the presenter, the panel with its model on the view
// document at `address`, then the window.
void RegisterDailyRewardWindow(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterDailyRewardComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui
