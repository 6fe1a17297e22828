#pragma once
// The window "Manufacture": one row per recipe of a manufacture structure. A recipe is started (its
// ingredients paid from the base storage and its start time stored on the structure), waited for
// (the wait can be cut short for crystals) and collected (its results go into the base storage).
// Start times are saved with the structure, so production goes on while the window is closed.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/game/ITime.hpp"
#include "app/notifications/GameNotifications.hpp"
#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/world/InventoryContainer.hpp"
#include "trade/Ads.hpp"
#include "trade/Premium.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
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
        std::shared_ptr<Tolvar::Trade::IPremiumStorage> Premium;
    };
    explicit ManufactureModel(Services services);
    ~ManufactureModel();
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
    std::string Text(const Tolvar::Localization::LocalizationId& id) const;
    void Click();

    Services _s;
    std::vector<Ecs::Game::ItemId> _currency;
    std::vector<Ecs::Game::ItemId> _currencies;
};

}  // namespace Ui::ManufactureWindow
