#pragma once
// The window "Forge": one row per tool line of the forge's manufacture record, offering the next tool
// of the line for its price from the base storage. A line whose next tool needs a higher manufacture
// level of the forge is locked and opens the structure-upgrade pop-up; a line already at its last
// tool is not shown. The header counts the items the shown prices need.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/InventoryContainer.hpp"
#include "trade/Ads.hpp"
#include "trade/Premium.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/windows/UpgradeStructure.hpp"

namespace Ui::ForgeWindow {

using Ecs::Game::EGrade;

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
    const std::map<std::string, std::string>* Localizations = nullptr;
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

// After a window was shown: an interstitial advertisement unless premium is on.
void ShowAdvertisementAfterShow(Tolvar::Advertising::IAds* ads, Tolvar::Trade::IPremiumStorage* premium);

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
        std::shared_ptr<Tolvar::Trade::IPremiumStorage> Premium;
    };
    explicit ForgeModel(Services services);
    ~ForgeModel();
    ForgeModel(const ForgeModel&) = delete;
    ForgeModel& operator=(const ForgeModel&) = delete;

    void Open(Ecs::Entity structure);
    // Builds the rows afresh; fires nothing.
    void OnBack();
    void Redraw();
    void RedrawHeader();
    void OnShow() { _s.Presenter->Redraw.Fire(); }
    void OnAfterShow() { ShowAdvertisementAfterShow(_s.Ads.get(), _s.Premium.get()); }
    void OnClose();
    void OnUpgrade();

    // (current, next) level indices of the line for the player's tool; next -1 when complete.
    std::pair<int, int> GetLevels(const Ecs::Game::ManufactureRecipe& recipe, Ecs::Game::ItemId& oldToolId) const;
    static int GetCurrentLevel(const std::vector<Ecs::Game::ManufactureRecipeLevel>& levels,
                               const Ecs::Game::ItemId& previousId);
    // The row title: the text of "Forge.<Type>.<Grade>" with the level text 1 to 5 ("0" for none).
    std::string GetName(const Ecs::Game::Tool& current, int level) const;
    const std::map<std::string, std::string>& Localizations() const { return _localizations; }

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
    std::map<std::string, std::string> _localizations;
    std::vector<Ecs::Game::ItemId> _currency;
};

}  // namespace Ui::ForgeWindow
