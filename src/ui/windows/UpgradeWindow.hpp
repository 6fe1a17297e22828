#pragma once
// The window "Upgrade": the player's permanent upgrades bought at the village house. Each upgrade not
// yet at its last level is a row with its icon, name, the value of the current and of the next level,
// the level reached (3/10) and the price of the next level, paid from the base storage; a level the
// house is too low for is locked and opens the house's upgrade pop-up instead. The header shows the
// storage's count of every item the rows' prices need and the house's own upgrade button.
//
// The rows are a pooled list: only the visible rows have views, spare views are reused oldest parked
// first. The rows' data is built when the list is rebuilt or a level is bought, so a warm scroll
// redraws rows without allocating.

#include <memory>
#include <string>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/hud/TutorialArrowOverlay.hpp"
#include "ui/windows/PooledRows.hpp"
#include "ui/windows/UpgradeStructure.hpp"

namespace Ui::UpgradeWindow {

using Ecs::Game::Upgrade;
using Ecs::Game::UpgradeId;

struct UpgradeDrawerData {
    int Index = 0;
    UpgradeId Id{};
    std::string Name;
    // The description with the current and the next value in place.
    std::string Description;
    // The house is below the next level's requirement.
    bool IsNeedUpgrade = false;
    std::string NeedUpgradeText;
    int MaximumLevel = 0;
    int CurrentLevel = 0;
    std::vector<Ecs::Game::Price> Price;
    bool HasEnoughCurrency = false;
};

class IUpgradeDrawerDataProvider {
public:
    virtual ~IUpgradeDrawerDataProvider() = default;
    virtual const UpgradeDrawerData& GetData(int index) = 0;
    virtual void OnClicked(int index) = 0;
};

class UpgradePanelPresenter final : public Platform::Di::IDisposable {
public:
    UpgradePanelPresenter();
    Tolvar::Quendle::MutableProperty<Ecs::Entity> Structure;
    Tolvar::Quendle::MutableProperty<bool> HasUpgrade;
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Currency;
    Tolvar::Quendle::MutableProperty<bool> MaxLevel;
    // The rows, in display order; records of the game database.
    Tolvar::Quendle::MutableProperty<std::vector<const Upgrade*>> Upgrades;
    Tolvar::Quendle::EventProperty<> Redraw;
    const Upgrade& GetUpgradeAt(int index) const { return *Upgrades.Value().at(static_cast<std::size_t>(index)); }
    void Dispose() override;
};

class UpgradeScrollRectMediator;
class UpgradeDrawerBehaviourFactory;
class UpgradePooledScrollRectBehaviour;

class UpgradeModel final : public IUpgradeDrawerDataProvider {
public:
    enum class EDigitsDescriptionType : std::int32_t { Number = 0, Percent = 1 };

    struct Services {
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<UpgradePanelPresenter> Presenter;
        std::shared_ptr<const Ecs::Game::GameDatabase> Database;
        std::shared_ptr<Ecs::Game::PlayerCharacteristics> Characteristics;
        std::shared_ptr<Ecs::Game::InventoryShop> Shop;
        std::shared_ptr<Tolvar::Statistics::IStatistics> Statistics;
        Ecs::World* Game = nullptr;
        Ecs::World* Input = nullptr;
        std::shared_ptr<UpgradeStructureWindow::UpgradeStructure> Upgrade;
        std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        // Null: nothing is reported.
        std::shared_ptr<Ecs::Game::Analytics::IProgressAnalytics> Progress;
    };
    explicit UpgradeModel(Services services) : _s(std::move(services)) {}

    // Keeps the list for in-place redraws after a purchase.
    std::unique_ptr<UpgradeScrollRectMediator> GetMediator(UpgradeDrawerBehaviourFactory factory,
                                                           UpgradePooledScrollRectBehaviour& list);
    // Shows the house, whatever the request carries. "Can't find a house!" without one.
    void Open();
    // Rebuilds the rows and the header's upgrade mark, then fires Redraw.
    void OnBack();
    void OnClose();
    // The house's own upgrade pop-up.
    void OnUpgrade();
    void RedrawCurrency();
    void RedrawHeader();

    const UpgradeDrawerData& GetData(int index) override;
    void OnClicked(int index) override;

    static EDigitsDescriptionType GetDigitsDescriptionType(const Upgrade& upgrade, int level);
    // The current and the next value as the row shows them: percent with at most 1 decimal, numbers
    // with at most 2 decimals, or 3 when either is below 0.01.
    static std::pair<std::string, std::string> GetValue(EDigitsDescriptionType type, double current, double next);

private:
    UpgradeDrawerData MakeData(int index) const;
    void RefreshData();
    std::string GetUpgradeText(bool isNeedUpgrade, int requirement) const;
    void GetAllCurrenciesFromRecipes();
    void OnCompletePurchase(int index, Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag);
    void CantPurchase(Ecs::Game::Bag bag);
    std::string Text(const Tolvar::Localization::LocalizationId& id) const;
    void Click();

    Services _s;
    std::vector<Ecs::Game::ItemId> _currency;
    std::vector<UpgradeDrawerData> _data;
    UpgradePooledScrollRectBehaviour* _list = nullptr;
};

class UpgradeDrawerBehaviour final : public Rows::RowDrawerBehaviour<Upgrade> {
public:
    std::string TypeName() const override { return "UpgradeDrawerBehaviour"; }

    void Activate(const UpgradeDrawerData& data);
    void Subscribe(IUpgradeDrawerDataProvider& provider);
    void Unsubscribe();
    void RemapClonedReferences(const CloneMap& map) override;
    // The upgrade's position in the list it was last activated with.
    int Index() const { return _index; }

    // Authored, in the view's order.
    Platform::Weak<Platform::Ui::Image> _icon;
    Platform::Weak<Platform::Ui::Label> _name;
    Platform::Weak<Platform::Ui::Label> _description;
    Platform::Weak<Platform::Ui::Label> _levels;
    Platform::Weak<Platform::Ui::Label> _blockedLabel;
    Platform::Weak<Platform::GameObject> _blockedButtonBackground;
    Platform::Weak<Platform::Ui::Button> _button;
    Platform::Weak<Platform::Ui::Button> _blocked;
    std::vector<Platform::Weak<Ui::Common::PriceDrawerBehaviour>> _price;
    std::string _icons = "IconsDatabase";
    Platform::Weak<Platform::GameObject> _notBlockedHeader;
    Platform::Weak<Platform::GameObject> _blockedHeader;
    Platform::Weak<Platform::Ui::Label> _blockedHeaderLabel;

private:
    void SetIcon(const UpgradeDrawerData& data);
    void RedrawPrice(const UpgradeDrawerData& data);
    void OnClicked();

    int _index = -1;
    IUpgradeDrawerDataProvider* _onClick = nullptr;
};

class UpgradePooledScrollRectBehaviour final : public Rows::RowListBehaviour<Upgrade>,
                                               public Ui::TutorialArrow::ITutorialArrowHolder {
public:
    std::string TypeName() const override { return "UpgradePooledScrollRectBehaviour"; }
    // Where the tutorial points inside the list (may be none); kept drawn above the rows.
    Platform::Weak<Platform::Transform> TutorialArrow;
    void RemapClonedReferences(const CloneMap& map) override;
    // The arrow moved to the middle of the drawn row of upgrade `index` (its own side kept), or null
    // when the list has no arrow or that row is not drawn now.
    Platform::GameObject* TutorialArrowObject(int index) override;

protected:
    void UpdateContent(int& lastElementsCulledAbove) override;
};

class UpgradeDrawerBehaviourFactory final : public Rows::RowFactory<UpgradeDrawerBehaviour> {
public:
    using RowFactory::RowFactory;
    explicit UpgradeDrawerBehaviourFactory(Ecs::Entity listWidget)
        : RowFactory(RowFactory::FromWidget<UpgradePooledScrollRectBehaviour>(listWidget)) {}
};

class UpgradeScrollRectMediator final : public Tolvar::PooledScrollList::IPooledScrollRectMediator<Upgrade> {
public:
    UpgradeScrollRectMediator(std::shared_ptr<UpgradePanelPresenter> presenter, UpgradeDrawerBehaviourFactory factory,
                              IUpgradeDrawerDataProvider& provider)
        : _presenter(std::move(presenter)), _factory(std::move(factory)), _provider(&provider) {}

    std::vector<Drawer*>& ActiveElements() override { return _active; }
    int Count() const override { return static_cast<int>(_presenter->Upgrades.Value().size()); }
    void RedrawElement(Drawer& drawer, int index) override;
    void UpdateActiveElement(Drawer& drawer, int index) override { RedrawElement(drawer, index); }
    Drawer* GetElement(int index) override;
    void ReturnElement(int index, Drawer* drawer) override;

private:
    std::vector<Drawer*> _active;
    Rows::RowParking<UpgradeDrawerBehaviour, true> _rewardsPool;
    std::shared_ptr<UpgradePanelPresenter> _presenter;
    UpgradeDrawerBehaviourFactory _factory;
    IUpgradeDrawerDataProvider* _provider;
};

class UpgradePanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    UpgradePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<UpgradeModel> model,
                 std::shared_ptr<UpgradePanelPresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    // The first opening sets up the list; every opening shows the house.
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    UpgradePooledScrollRectBehaviour* List() const { return _list; }

private:
    void OnBack() { _model->OnBack(); }
    void OnRedrawCurrencyStep() { _model->RedrawCurrency(); }
    void OnRedrawHeaderStep() { _model->RedrawHeader(); }
    void OnFullRefresh();
    void OnRedrawCurrency(const std::vector<Ecs::Game::Price>& prices);
    void OnHasUpgrade(const bool& value);
    void OnMaxLevel(const bool& value);
    void Bindings();

    bool _initialized = false;
    std::shared_ptr<UpgradeModel> _model;
    std::shared_ptr<UpgradePanelPresenter> _presenter;
    std::unique_ptr<UpgradeScrollRectMediator> _mediator;
    UpgradePooledScrollRectBehaviour* _list = nullptr;
};

class UpgradeWindow final : public Ecs::Quendle::ArchWindow {
public:
    UpgradeWindow() : ArchWindow(Bag::Create<UpgradePanel>("Upgrade")) {}
};

// An authoring component: fills a rectangle of the ground with grass instances, each turned and scaled
// at random when asked. Nothing in the running game calls Generate.
class GrassGeneratorBehaviour final : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "GrassGeneratorBehaviour"; }
    // Replaces the instances made before; the object moves to whole units first.
    void Generate();
    void RemapClonedReferences(const CloneMap& map) override;

    Platform::Weak<Platform::GameObject> _prefab;
    // x, y (along the world z axis), width, height.
    Platform::Rect _collider;
    std::vector<Platform::Weak<Platform::GameObject>> _grass;
    bool _scale = false;
    bool _rotation = false;

private:
    void Create(Platform::Vector3 position);
};

// The presenter, the panel with its model, then the window "Upgrade"; the panel's view is the view
// document at `address`.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::UpgradeWindow
