#pragma once
// The window "Forge": one row per tool line of the forge's manufacture record, offering the next tool
// of the line for its price from the base storage. A line whose next tool needs a higher manufacture
// level of the forge is locked and opens the structure-upgrade pop-up; a line already at its last
// tool is not shown. The header counts the items the shown prices need.
//
// The rows are a pooled list: only the visible rows have views, spare views are reused last parked
// first, and a warm scroll redraws rows without allocating.

#include <functional>
#include <map>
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
#include "trade/Ads.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "trade/PremiumProvider.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/windows/PooledRows.hpp"
#include "ui/windows/UpgradeStructure.hpp"

namespace Ui::ForgeWindow {

using Ecs::Game::EGrade;
// Texts by cache key, looked up without making a key string.
using TextCache = std::map<std::string, std::string, std::less<>>;

// One row.
struct ForgeRecipe {
    int RecipeIndex = 0;
    // The player's current tool of the line's instrument.
    Ecs::Game::ItemId Tool{};
    std::string ItemName;
    bool IsEnabled = false;
    Ecs::Game::ManufactureRecipeLevel Recipe;
    std::string Blocked;
    bool HasEnoughCurrency = false;
    const Ecs::Game::Tool* Current = nullptr;
    const Ecs::Game::Tool* Reward = nullptr;
    // The model's text cache, shared.
    const TextCache* Localizations = nullptr;
    // The blocks the next tool mines, by grade, in the order first met.
    std::vector<std::pair<EGrade, const Ecs::Game::Block*>> Blocks;
};

class ForgePresenter final : public Platform::Di::IDisposable {
public:
    ForgePresenter();
    Tolvar::Quendle::MutableProperty<const Ecs::Game::Manufacture*> Current;
    Tolvar::Quendle::MutableProperty<Ecs::Entity> Structure;
    Tolvar::Quendle::EventProperty<int> OnClicked;
    Tolvar::Quendle::MutableProperty<bool> HasUpgrade;
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Currency;
    Tolvar::Quendle::MutableProperty<bool> MaxLevel;
    Tolvar::Quendle::MutableProperty<std::vector<ForgeRecipe>> Recipes;
    Tolvar::Quendle::EventProperty<> Redraw;
    // Every property but Current.
    void Dispose() override;
};

class ForgeScrollRectMediator;
class ForgeDrawerBehaviourFactory;

class ForgeModel {
public:
    struct Services {
        std::shared_ptr<ForgePresenter> Presenter;
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<const Ecs::Game::GameDatabase> Database;
        std::shared_ptr<Ecs::Game::PlayerCharacteristics> Characteristics;
        std::shared_ptr<Ecs::Game::InventoryShop> Shop;
        Ecs::World* Input = nullptr;
        Ecs::World* Game = nullptr;
        std::shared_ptr<Tolvar::Statistics::IStatistics> Statistics;
        std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        std::shared_ptr<UpgradeStructureWindow::UpgradeStructure> Upgrade;
        std::shared_ptr<Tolvar::Advertising::IAds> Ads;
        std::shared_ptr<Ui::PremiumProvider> Premium;
        // Null: nothing is reported.
        std::shared_ptr<Ecs::Game::Analytics::IProgressAnalytics> Progress;
        std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> Balance;
    };
    explicit ForgeModel(Services services);
    ForgeModel(const ForgeModel&) = delete;
    ForgeModel& operator=(const ForgeModel&) = delete;

    void Open(Ecs::Entity structure);
    // Builds the rows afresh; fires nothing.
    void OnBack();
    void Redraw();
    void RedrawHeader();
    void OnShow() { _s.Presenter->Redraw.Fire(); }
    void OnAfterShow();
    void OnClose();
    void OnUpgrade();
    std::unique_ptr<ForgeScrollRectMediator> GetMediator(ForgeDrawerBehaviourFactory factory);

    // (current, next) level indices of the line for the player's tool; next -1 when complete.
    std::pair<int, int> GetLevels(const Ecs::Game::ManufactureRecipe& recipe, Ecs::Game::ItemId& oldToolId) const;
    static int GetCurrentLevel(const std::vector<Ecs::Game::ManufactureRecipeLevel>& levels,
                               const Ecs::Game::ItemId& previousId);
    // The row title: the text of "Forge.<Type>.<Grade>" with the level text 1 to 5 ("0" for none).
    std::string GetName(const Ecs::Game::Tool& current, int level) const;
    const TextCache& Localizations() const { return _localizations; }

private:
    void OnSelected(const int& index);
    void OnCompletePurchase(const std::pair<Ecs::Game::ItemId, Ecs::Game::ManufactureRecipeLevel>& recipe,
                            Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag);
    void CantPurchase(Ecs::Game::Bag bag);
    std::vector<std::pair<EGrade, const Ecs::Game::Block*>> GetBlocks(const Ecs::Game::Tool& tool) const;
    void CacheLocalizations();
    std::string Text(const Tolvar::Localization::LocalizationId& id) const;
    void Click();

    Services _s;
    TextCache _localizations;
    std::vector<Ecs::Game::ItemId> _currency;
    Platform::Subscription _clicked;
};

// The view of one row: the player's tool of the line, its stat lines against the next tool, the price
// and the upgrade button, or the locked overlay.
class ForgeDrawerBehaviour final : public Rows::RowDrawerBehaviour<ForgeRecipe> {
public:
    std::string TypeName() const override { return "ForgeDrawerBehaviour"; }

    void Activate(int index, const ForgeRecipe& recipe);
    void Subscribe(Tolvar::Quendle::EventProperty<int>& onClick);
    void Unsubscribe();
    void RemapClonedReferences(const CloneMap& map) override;

    // The row's stat line: caption, current value, the arrow and the next value in the upgrade style.
    static void SetValue(Platform::Ui::Label& text, std::string_view caption, double current, double next);
    // The quality line: one grade name, or the current and the next joined by the arrow.
    static void SetQuality(Platform::Ui::Label& text, const Ecs::Game::Tool& current, const Ecs::Game::Tool& next,
                           const TextCache& cache);

    // Authored, in the view's order.
    Platform::Weak<Platform::Ui::Label> _recipeLabel;
    Platform::Weak<Platform::Ui::Button> _button;
    Platform::Weak<Platform::Ui::Button> _blocked;
    Platform::Weak<Platform::Ui::Label> _blockedLabel;
    Platform::Weak<Platform::Ui::Label> _buttonLabel;
    std::vector<Platform::Weak<Ui::Common::PriceDrawerBehaviour>> _price;
    Platform::Weak<Ui::Common::ForgeItemDrawerBehaviour> _nextTool;
    std::string _icons = "IconsDatabase";
    Platform::Weak<Platform::GameObject> _regularBlock;
    Platform::Weak<Platform::GameObject> _weaponContainer;
    Platform::Weak<Platform::Ui::Label> _weaponDamage;
    Platform::Weak<Platform::Ui::Label> _weaponCritChance;
    Platform::Weak<Platform::Ui::Label> _weaponCritDamage;
    Platform::Weak<Platform::Ui::Label> _weaponSpeed;
    Platform::Weak<Platform::Ui::Label> _weaponQuality;
    Platform::Weak<Platform::GameObject> _toolContainer;
    Platform::Weak<Platform::Ui::Label> _toolSpeed;
    Platform::Weak<Platform::Ui::Label> _toolQuality;
    Platform::Weak<Platform::Ui::Label> _toolResources;
    std::vector<Platform::Weak<Platform::Ui::Image>> _toolImageList;

    int Index() const { return _index; }

private:
    void SetAsRegular(const ForgeRecipe& recipe);
    void FillPrice(const std::vector<Ecs::Game::Price>& prices);
    void DrawWeapon(const ForgeRecipe& recipe);
    void DrawTool(const ForgeRecipe& recipe);
    void OnClicked();
    const Ecs::Game::IIconsDatabase* Icons() const;

    int _index = -1;
    Tolvar::Quendle::EventProperty<int>* _onClick = nullptr;
};

class ForgePooledScrollRectBehaviour final : public Rows::RowListBehaviour<ForgeRecipe> {
public:
    std::string TypeName() const override { return "ForgePooledScrollRectBehaviour"; }
};

class ForgeDrawerBehaviourFactory final : public Rows::RowFactory<ForgeDrawerBehaviour> {
public:
    using RowFactory::RowFactory;
    explicit ForgeDrawerBehaviourFactory(Ecs::Entity listWidget)
        : RowFactory(RowFactory::FromWidget<ForgePooledScrollRectBehaviour>(listWidget)) {}
    explicit ForgeDrawerBehaviourFactory(RowFactory factory) : RowFactory(std::move(factory)) {}
};

class ForgeScrollRectMediator final : public Tolvar::PooledScrollList::IPooledScrollRectMediator<ForgeRecipe> {
public:
    ForgeScrollRectMediator(ForgeDrawerBehaviourFactory factory, std::shared_ptr<ForgePresenter> presenter)
        : _factory(std::move(factory)), _presenter(std::move(presenter)) {}

    std::vector<Drawer*>& ActiveElements() override { return _active; }
    int Count() const override { return static_cast<int>(_presenter->Recipes.Value().size()); }
    void RedrawElement(Drawer& drawer, int index) override;
    void UpdateActiveElement(Drawer&, int) override {}
    Drawer* GetElement(int index) override;
    void ReturnElement(int index, Drawer* drawer) override;

private:
    std::vector<Drawer*> _active;
    Rows::RowParking<ForgeDrawerBehaviour, false> _rewardsPool;
    ForgeDrawerBehaviourFactory _factory;
    std::shared_ptr<ForgePresenter> _presenter;
};

class ForgePanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    ForgePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<ForgeModel> model,
               std::shared_ptr<ForgePresenter> presenter, std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void InjectBus(Tolvar::Quendle::WindowBus& bus) override;
    // The request's referenced structure is shown; the request is kept until the window hides.
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

    ForgePooledScrollRectBehaviour* List() const { return _list; }

private:
    void OnShowing() override;
    void OnBack();
    void OnAfterShow() { _model->OnAfterShow(); }
    void OnRedraw() { _model->Redraw(); }
    void OnRedrawList();
    void OnRedrawHeader() { _model->RedrawHeader(); }
    void OnRedrawCurrency(const std::vector<Ecs::Game::Price>& price);
    void OnHasUpgrade(const bool& isAvailable);
    void OnMaxLevel(const bool& maxLevel);
    void Bindings();

    std::shared_ptr<ForgeModel> _model;
    std::shared_ptr<ForgePresenter> _presenter;
    std::unique_ptr<ForgeScrollRectMediator> _mediator;
    ForgePooledScrollRectBehaviour* _list = nullptr;
};

class ForgeWindow final : public Ecs::Quendle::ArchWindow {
public:
    ForgeWindow() : ArchWindow(Bag::Create<ForgePanel>("Forge")) {}
};

// The presenter, the panel with its model, then the window "Forge"; the panel's view is the view
// document at `address`.
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::ForgeWindow
