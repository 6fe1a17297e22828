#pragma once
// Building and upgrading the village's structures: the rule service that tells the forge,
// manufacture and house windows whether a structure's next level is open and affordable, and the
// values and rules of the window "UpgradeStructure", with the providers of what the next level opens.
//
// Element L of Structure.Levels shows the structure at level L and holds what going from L to L + 1
// needs; the entity's Level is L (0: not built); the last element is the maximum level.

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
#include "platform/ui/Graphics.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/PriceDrawers.hpp"

namespace Ui::UpgradeStructureWindow {

using Ecs::Game::IconId;
using Ecs::Game::StructureId;
using Tolvar::Localization::LocalizationId;

class UpgradeStructure {
public:
    UpgradeStructure(std::shared_ptr<const Ecs::Game::IGameDatabase> database,
                     std::shared_ptr<Ecs::Game::PlayerCharacteristics> characteristics,
                     std::shared_ptr<Ecs::Game::InventoryShop> shop, Ecs::World& game)
        : _database(std::move(database)),
          _characteristics(std::move(characteristics)),
          _shop(std::move(shop)),
          _game(&game) {}

    // Not at the last level and the player's level reaches the record's.
    bool IsAvailable(Ecs::Entity structure) const;
    // IsAvailable, and the base storage holds the record's price.
    bool IsAvailableAndAffordable(Ecs::Entity structure) const;

private:
    std::shared_ptr<const Ecs::Game::IGameDatabase> _database;
    std::shared_ptr<Ecs::Game::PlayerCharacteristics> _characteristics;
    std::shared_ptr<Ecs::Game::InventoryShop> _shop;
    Ecs::World* _game;
};

class INextLevelRecipeIconsProvider {
public:
    virtual ~INextLevelRecipeIconsProvider() = default;
    virtual void GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) = 0;
    // The label key, then the description key.
    virtual std::pair<LocalizationId, LocalizationId> GetLocalization(const StructureId& id) = 0;
};

class INextLevelRecipeIconsSubProvider {
public:
    virtual ~INextLevelRecipeIconsSubProvider() = default;
    virtual bool Accepts(const StructureId& id) = 0;
    virtual void GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) = 0;
    virtual std::pair<LocalizationId, LocalizationId> GetLocalization(const StructureId& id) = 0;
};

// The first sub-provider that accepts the id answers; std::runtime_error when none does.
class NextLevelRecipeIconsProvider final : public INextLevelRecipeIconsProvider {
public:
    explicit NextLevelRecipeIconsProvider(std::vector<std::shared_ptr<INextLevelRecipeIconsSubProvider>> providers)
        : _providers(std::move(providers)) {}
    void GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) override;
    std::pair<LocalizationId, LocalizationId> GetLocalization(const StructureId& id) override;

private:
    std::vector<std::shared_ptr<INextLevelRecipeIconsSubProvider>> _providers;
};

// The house: the player upgrades with a level that needs exactly this house level.
class UpgradeRecipeIconsSubProvider final : public INextLevelRecipeIconsSubProvider {
public:
    explicit UpgradeRecipeIconsSubProvider(std::shared_ptr<const Ecs::Game::GameDatabase> database)
        : _database(std::move(database)) {}
    bool Accepts(const StructureId& id) override;
    void GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) override;
    std::pair<LocalizationId, LocalizationId> GetLocalization(const StructureId& id) override;

private:
    std::shared_ptr<const Ecs::Game::GameDatabase> _database;
};

// The forge: the tools its recipes give at the level.
class ForgeRecipeIconsSubProvider final : public INextLevelRecipeIconsSubProvider {
public:
    explicit ForgeRecipeIconsSubProvider(std::shared_ptr<const Ecs::Game::GameDatabase> database)
        : _database(std::move(database)) {}
    bool Accepts(const StructureId& id) override;
    void GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) override;
    std::pair<LocalizationId, LocalizationId> GetLocalization(const StructureId& id) override;

private:
    std::shared_ptr<const Ecs::Game::GameDatabase> _database;
};

// Any other manufacture: its recipes available at the level.
class ManufactureRecipeIconsSubProvider final : public INextLevelRecipeIconsSubProvider {
public:
    explicit ManufactureRecipeIconsSubProvider(std::shared_ptr<const Ecs::Game::GameDatabase> database)
        : _database(std::move(database)) {}
    bool Accepts(const StructureId& id) override;
    void GetIcons(const StructureId& id, int level, std::vector<IconId>& icons) override;
    std::pair<LocalizationId, LocalizationId> GetLocalization(const StructureId& id) override;

private:
    std::shared_ptr<const Ecs::Game::GameDatabase> _database;
};

class UpgradeStructurePresenter final : public Platform::Di::IDisposable {
public:
    UpgradeStructurePresenter();
    Tolvar::Quendle::MutableProperty<std::string> LevelsLabel;
    Tolvar::Quendle::MutableProperty<std::string> BlockedLabel;
    Tolvar::Quendle::MutableProperty<bool> IsBlocked;
    bool BlockedBecauseOfLevel = false;
    Tolvar::Quendle::MutableProperty<bool> IsBackEnabled;
    Tolvar::Quendle::MutableProperty<bool> IsMaximum;
    Tolvar::Quendle::MutableProperty<std::string> Name;
    // Empty at the maximum level.
    Tolvar::Quendle::MutableProperty<std::optional<std::vector<Ecs::Game::Price>>> Price;
    Tolvar::Quendle::EventProperty<> Redraw;
    Tolvar::Quendle::MutableProperty<Ecs::Entity> Structure;
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Currency;
    Tolvar::Quendle::MutableProperty<std::vector<IconId>> RecipeIcons;
    Tolvar::Quendle::MutableProperty<std::string> RecipeLabel;
    Tolvar::Quendle::MutableProperty<std::string> RecipeDescription;
    void Dispose() override;
};

class UpgradeStructureModel {
public:
    struct Services {
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<UpgradeStructurePresenter> Presenter;
        std::shared_ptr<const Ecs::Game::GameDatabase> Database;
        std::shared_ptr<Ecs::Game::InventoryShop> Shop;
        Ecs::World* Input = nullptr;
        Ecs::World* Game = nullptr;
        std::shared_ptr<Tolvar::Statistics::IStatistics> Statistics;
        std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
        std::shared_ptr<Ecs::Game::PlayerCharacteristics> Characteristics;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        std::shared_ptr<INextLevelRecipeIconsProvider> Icons;
        // Null: nothing is reported.
        std::shared_ptr<Ecs::Game::Analytics::IProgressAnalytics> Progress;
    };
    explicit UpgradeStructureModel(Services services);

    void Open(Ecs::Entity structure);
    void Redraw();
    void OnClose();
    void OnBack();
    void OnPurchase();
    void OnBlocked();

private:
    void CheckPlayerLevel(const Ecs::Game::StructureLevel& level);
    void RedrawCurrency();
    void OnCompletePurchase(const Ecs::Game::StructureLevel& bought, Ecs::Game::EPurchaseState state,
                            Ecs::Game::Bag bag);
    void NotEnoughCurrency(Ecs::Game::Bag bag);
    std::string Text(const LocalizationId& id) const;
    void Click();

    Services _s;
    std::vector<Ecs::Game::ItemId> _currencies;
};

// The icon row: one image per icon, images past the list hidden.
class DrawIconsBehaviour : public Platform::Behaviour {
public:
    std::string TypeName() const override { return "DrawIconsBehaviour"; }
    void Redraw(const std::vector<IconId>& icons);
    void RemapClonedReferences(const CloneMap& map) override;

    std::vector<Platform::Weak<Platform::Ui::Image>> _icons;
    // Null: the icons the views find by address.
    const Ecs::Game::IIconsDatabase* _db = nullptr;
};

class UpgradeStructurePanel final : public Ecs::Quendle::AFadingPanel,
                                    public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    UpgradeStructurePanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader,
                          std::shared_ptr<UpgradeStructureModel> model,
                          std::shared_ptr<UpgradeStructurePresenter> presenter,
                          std::shared_ptr<Ui::Common::IPriceProvider> prices,
                          std::shared_ptr<Ecs::Sounds::SoundContext> sound);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    using Prices = std::optional<std::vector<Ecs::Game::Price>>;
    void OnPrice(const Prices& price);
    void OnLevels(const std::string& text) { SetLabel("Levels", text); }
    void OnName(const std::string& text) { SetLabel("Header", text); }
    void OnBlockedLabel(const std::string& text) { SetLabel("BlockedLabel", text); }
    void OnBlocked(const bool& value);
    void OnBackEnabled(const bool& value);
    void OnMaximum(const bool& value);
    void OnCurrency(const std::vector<Ecs::Game::Price>& currency);
    void OnRecipeIcons(const std::vector<IconId>& icons);
    void OnRecipeLabel(const std::string& text) { SetLabel("StageRecipes", text); }
    void OnRecipeDescription(const std::string& text) { SetLabel("StageLocalizations", text); }
    void OnRedraw() { _model->Redraw(); }
    void SetLabel(const std::string& child, const std::string& text);
    void Bindings();

    std::shared_ptr<UpgradeStructureModel> _model;
    std::shared_ptr<UpgradeStructurePresenter> _presenter;
    std::shared_ptr<Ui::Common::IPriceProvider> _prices;
};

class UpgradeStructureWindow final : public Ecs::Quendle::ArchWindow {
public:
    UpgradeStructureWindow() : ArchWindow(Bag::Create<UpgradeStructurePanel>("UpgradeStructure")) {}
};

// The three sub-providers, the provider, the price text provider, the presenter, the rule service, the
// panel with its model, then the window "UpgradeStructure".
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);
void RegisterComponents(Platform::ComponentRegistry& registry);

}  // namespace Ui::UpgradeStructureWindow
