#pragma once
// The window "Manufacture": one row per recipe of a manufacture structure. A recipe is started (its
// ingredients paid from the base storage and its start time stored on the structure), waited for
// (the wait can be cut short for crystals) and collected (its results go into the base storage).
// Start times are saved with the structure, so production goes on while the window is closed.
//
// The rows are a pooled list: only the visible rows have views, each counting its production down by
// itself every frame; spare views are reused oldest parked first, and a warm scroll redraws rows
// without allocating (the rows' texts come from one cache, emptied each time the window shows).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game/ITime.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/InventoryContainer.hpp"
#include "platform/di/Scope.hpp"
#include "platform/scene/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "trade/Ads.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/PremiumProvider.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/PooledRows.hpp"
#include "ui/windows/UpgradeStructure.hpp"

namespace Ui::ManufactureWindow {

enum class ERecipeState : std::int32_t { NotStarted = 0, InProgress = 1, Finished = 2, Blocked = 3 };

struct ManufactureRecipeRecord {
    int Index = 0;
    ERecipeState State = ERecipeState::NotStarted;
    Ecs::Game::ManufactureRecipeLevel Recipe;
    // The presenter's counts, shared.
    const std::unordered_map<Ecs::Game::ItemId, double>* Currency = nullptr;
    // Seconds left at the refresh that made the record.
    float Duration = 0.0f;
    // The clock time of that refresh.
    double Timestamp = 0.0;
    double SpeedUpPrice = 0.0;
    bool IsNew = false;
    bool HasEnoughResources = false;
    std::string BlockedLabel;
    // The seconds left now.
    float GetCurrent(double now) const;
};

class ManufacturePresenter final : public Platform::Di::IDisposable {
public:
    ManufacturePresenter();
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Manufacture*> CurrentManufacture;
    Tolvar::Quendle::MutableProperty<Ecs::Entity> Structure;
    Tolvar::Quendle::EventProperty<int> OnClicked;
    Tolvar::Quendle::MutableProperty<bool> HasUpgrade;
    Tolvar::Quendle::MutableProperty<bool> MaxLevel;
    Tolvar::Quendle::MutableProperty<Tolvar::Localization::LocalizationId> Header;
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Currencies;
    Tolvar::Quendle::MutableProperty<std::vector<ManufactureRecipeRecord>> Recipes;
    Tolvar::Quendle::EventProperty<> Redraw;
    Tolvar::Quendle::EventProperty<> RedrawActive;
    std::unordered_map<Ecs::Game::ItemId, double> Currency;
    void Dispose() override;
};

class ManufactureScrollRectMediator;
class ManufactureDrawerBehaviourFactory;

class ManufactureModel {
public:
    struct Services {
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<ManufacturePresenter> Presenter;
        std::shared_ptr<const Ecs::Game::GameDatabase> Database;
        std::shared_ptr<Ecs::Game::InventoryShop> Shop;
        std::shared_ptr<Tolvar::ITime> Time;
        Ecs::World* Input = nullptr;
        Ecs::World* Game = nullptr;
        std::shared_ptr<Tolvar::Statistics::IStatistics> Statistics;
        std::shared_ptr<UpgradeStructureWindow::UpgradeStructure> Upgrade;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        std::shared_ptr<Ecs::Notifications::Notifications> Notifications;
        std::shared_ptr<Ecs::Notifications::IGameNotifications> Reminders;
        std::shared_ptr<Tolvar::Advertising::IAds> Ads;
        std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
        std::shared_ptr<Ui::PremiumProvider> Premium;
        // Null: nothing is reported.
        std::shared_ptr<Ecs::Game::Analytics::IProgressAnalytics> Progress;
        std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> Balance;
    };
    explicit ManufactureModel(Services services);
    ManufactureModel(const ManufactureModel&) = delete;
    ManufactureModel& operator=(const ManufactureModel&) = delete;

    void Open(Ecs::Entity structure);
    void RedrawFull();
    void RedrawActive();
    void OnBack() { RedrawFull(); }
    void OnShow() { _s.Presenter->Redraw.Fire(); }
    void Refresh();
    void CalculateCurrency();
    void RedrawCurrency();
    void RedrawHeader();
    void OnAfterShow();
    void OnClose();
    void OnUpgrade();
    std::unique_ptr<ManufactureScrollRectMediator> GetMediator(ManufactureDrawerBehaviourFactory factory);
    // Crystals for cutting a wait of `duration` seconds short: one per 20 s begun, at least one.
    static double GetSpeedUpPrice(double duration);

private:
    void OnSelected(const int& index);
    void SpeedUp(double quantity, const Ecs::Game::ManufactureRecipe& recipe);
    void OnCompletePurchase(const Ecs::Game::ItemId& recipeId, Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag);
    void OnSpeedUpPurchase(const std::pair<Ecs::Game::Price, Ecs::Game::ItemId>& product,
                           Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag);
    void CantPurchase(Ecs::Game::Bag bag);
    std::map<Ecs::Game::ItemId, double>& Timestamps() const;
    Ecs::Game::StructureId StructureOf() const;
    // What tells this structure's production of `recipe` apart among the completion reminders.
    std::string ReminderTag(const Ecs::Game::ItemId& recipe) const;
    std::string Text(const Tolvar::Localization::LocalizationId& id) const;
    void Click();

    Services _s;
    std::vector<Ecs::Game::ItemId> _currency;
    std::vector<Ecs::Game::ItemId> _currencies;
    Platform::Subscription _clicked;
};

// The rows' texts: each recipe result's name and description, and the fixed captions, looked up once.
class RecipeTexts {
public:
    enum class ECaption : std::int32_t { SpeedUp, Ingredients, Create, Take };

    explicit RecipeTexts(std::shared_ptr<Tolvar::Localization::ILocalization> localization)
        : _localization(std::move(localization)) {}
    // The texts of the item id's words followed by "Name" and "Description"; the item's dotted text for
    // a missing key.
    const std::pair<std::string, std::string>& Of(const Ecs::Game::ItemId& item);
    const std::string& Caption(ECaption caption);
    // The next lookups read the current language.
    void Clear();

private:
    std::string Lookup(const Tolvar::Localization::LocalizationId& id, const Ecs::Game::ItemId& fallback) const;

    std::shared_ptr<Tolvar::Localization::ILocalization> _localization;
    std::unordered_map<Ecs::Game::ItemId, std::pair<std::string, std::string>> _items;
    std::array<std::optional<std::string>, 4> _captions;
};

// The view of one row: the result's name and description, the ingredients against the storage, the
// results, the countdown and the button of its state.
class ManufactureDrawerBehaviour final : public Rows::RowDrawerBehaviour<ManufactureRecipeRecord> {
public:
    std::string TypeName() const override { return "ManufactureDrawerBehaviour"; }

    void Initialize(std::shared_ptr<RecipeTexts> texts) { _texts = std::move(texts); }
    void Activate(const ManufactureRecipeRecord& record);
    void Subscribe(Tolvar::Quendle::EventProperty<int>& onClick);
    void Unsubscribe();
    // The countdown of a production in progress.
    void Update() override;
    void RemapClonedReferences(const CloneMap& map) override;

    ERecipeState State() const { return _state; }
    float Countdown() const { return _countdown; }

    // Authored, in the view's order.
    Platform::Weak<Platform::Ui::Label> _duration;
    Platform::Weak<Platform::Ui::Label> _recipeName;
    Platform::Weak<Platform::Ui::Label> _recipeDescription;
    Platform::Weak<Platform::Ui::Label> _ingredientsLabel;
    Platform::Weak<Platform::Ui::Label> _speedUpPrice;
    Platform::Weak<Platform::Ui::Label> _craftLabel;
    Platform::Weak<Platform::Ui::Label> _speedUpLabel;
    Platform::Weak<Platform::Ui::Label> _blockedLabel;
    Platform::Weak<Platform::Ui::Button> _craft;
    Platform::Weak<Platform::Ui::Button> _speedUp;
    Platform::Weak<Platform::Ui::Button> _blocked;
    std::vector<Platform::Weak<Ui::Common::PriceDrawerBehaviour>> _price;
    std::vector<Platform::Weak<Ui::Common::PriceDrawerBehaviour>> _result;
    Platform::Weak<Platform::Ui::Image> _exclamation;
    std::string _icons = "IconsDatabase";
    // The icon ids of the "new" mark, then the "finished" mark, as dotted text.
    std::vector<std::string> _exclamationTypes;
    Platform::Weak<Platform::GameObject> _regularContainer;
    std::string _craftButtonSprite;
    std::string _completeButtonSprite;
    std::string _disabledButtonSprite;

private:
    void FillRegular(const ManufactureRecipeRecord& record);
    void FillDemand(const std::vector<Ecs::Game::Price>& prices,
                    const std::unordered_map<Ecs::Game::ItemId, double>* currency);
    void FillResult(const std::vector<Ecs::Game::Price>& prices);
    void Fill(ERecipeState state, bool isNew);
    void SetCraftSprite(const std::string& sprite);
    void SetCraftInteractable(bool interactable);
    bool RedrawTimer(bool force);
    void SetExclamation(std::size_t type);
    void OnClicked();
    const Ecs::Game::IIconsDatabase* Icons() const;

    int _index = -1;
    Tolvar::Quendle::EventProperty<int>* _onClick = nullptr;
    float _countdown = -1.0f;
    int _countdownInt = -1;
    std::shared_ptr<RecipeTexts> _texts;
    ERecipeState _state = ERecipeState::NotStarted;
    double _speedUpPriceValue = 0.0;
    bool _hasEnoughResources = false;
    // The sprite the craft button shows while it can be pressed.
    std::string _craftSprite;
    // _exclamationTypes as ids, parsed at the first drawing.
    std::vector<Ecs::Game::IconId> _exclamationIds;
};

class ManufacturePooledScrollRectBehaviour final : public Rows::RowListBehaviour<ManufactureRecipeRecord> {
public:
    std::string TypeName() const override { return "ManufacturePooledScrollRectBehaviour"; }
};

class ManufactureDrawerBehaviourFactory final : public Rows::RowFactory<ManufactureDrawerBehaviour> {
public:
    ManufactureDrawerBehaviourFactory(Platform::Transform& parent, Platform::Transform& nullParent,
                                      Platform::GameObject& prefab, std::shared_ptr<RecipeTexts> texts)
        : RowFactory(parent, nullParent, prefab), _texts(std::move(texts)) {}
    ManufactureDrawerBehaviourFactory(Ecs::Entity listWidget, std::shared_ptr<RecipeTexts> texts)
        : RowFactory(RowFactory::FromWidget<ManufacturePooledScrollRectBehaviour>(listWidget)),
          _texts(std::move(texts)) {}
    // A new row under Parent that reads the shared texts.
    ManufactureDrawerBehaviour& Create() {
        ManufactureDrawerBehaviour& row = RowFactory::Create();
        row.Initialize(_texts);
        return row;
    }

private:
    std::shared_ptr<RecipeTexts> _texts;
};

class ManufactureScrollRectMediator final
    : public Tolvar::PooledScrollList::IPooledScrollRectMediator<ManufactureRecipeRecord> {
public:
    ManufactureScrollRectMediator(ManufactureDrawerBehaviourFactory factory,
                                  std::shared_ptr<ManufacturePresenter> presenter)
        : _factory(std::move(factory)), _presenter(std::move(presenter)) {}

    std::vector<Drawer*>& ActiveElements() override { return _active; }
    int Count() const override { return static_cast<int>(_presenter->Recipes.Value().size()); }
    void RedrawElement(Drawer& drawer, int index) override;
    void UpdateActiveElement(Drawer& drawer, int index) override { RedrawElement(drawer, index); }
    Drawer* GetElement(int index) override;
    void ReturnElement(int index, Drawer* drawer) override;

private:
    std::vector<Drawer*> _active;
    Rows::RowParking<ManufactureDrawerBehaviour, true> _rewardsPool;
    ManufactureDrawerBehaviourFactory _factory;
    std::shared_ptr<ManufacturePresenter> _presenter;
};

class ManufacturePanel final : public Ecs::Quendle::AFadingPanel,
                               public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    ManufacturePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ManufactureModel> model,
                     std::shared_ptr<ManufacturePresenter> presenter,
                     std::shared_ptr<Tolvar::Localization::ILocalization> localization,
                     std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    // The request's referenced structure is shown; the request is kept until the window hides.
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    ManufacturePooledScrollRectBehaviour* List() const { return _list; }

private:
    void OnShowing() override;
    void OnBack() { _model->RedrawFull(); }
    void OnAfterShow() { _model->OnAfterShow(); }
    void OnCalculateCurrency() { _model->CalculateCurrency(); }
    void OnRedrawCurrencyCounts() { _model->RedrawCurrency(); }
    void OnRedrawHeader() { _model->RedrawHeader(); }
    void OnFullRefresh();
    void OnUpdateActive();
    void OnHeader(const Tolvar::Localization::LocalizationId& header);
    void OnHasUpgrade(const bool& isAvailable);
    void OnRedrawCurrency(const std::vector<Ecs::Game::Price>& price);
    void OnMaxLevel(const bool& maxLevel);
    void Bindings();

    std::shared_ptr<ManufactureModel> _model;
    std::shared_ptr<ManufacturePresenter> _presenter;
    std::shared_ptr<RecipeTexts> _texts;
    std::unique_ptr<ManufactureScrollRectMediator> _mediator;
    ManufacturePooledScrollRectBehaviour* _list = nullptr;
};

class ManufactureWindow final : public Ecs::Quendle::ArchWindow {
public:
    ManufactureWindow() : ArchWindow(Bag::Create<ManufacturePanel>("Manufacture")) {}
};

// The presenter, the panel with its model, then the window "Manufacture"; the panel's view is the view
// document at `address`.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::ManufactureWindow