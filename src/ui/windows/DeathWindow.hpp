#pragma once
// The window "Death": after the player's death it shows the health line, the resources death will
// take from the bag and the revive price in crystals. "Purchase" pays from the base storage and
// revives in place at full health; "Close" accepts death: the fade window moves the player to a
// delivery point at half health and the lost share of each bag stack drops where the player died.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/SoundContext.hpp"
#include "foundation/localization/LocalizationProvider.hpp"
#include "foundation/statistics/IStatistics.hpp"
#include "game/player/PlayerCharacteristics.hpp"
#include "game/world/AnalyticsContracts.hpp"
#include "game/world/IconsDatabase.hpp"
#include "game/world/InventoryContainer.hpp"
#include "game/world/WorldComponents.hpp"
#include "inventory/IStackManipulator.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/di/Scope.hpp"
#include "trade/Ads.hpp"
#include "trade/CurrencyBalanceAnalytics.hpp"
#include "ui/framework/FadingPanel.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"
#include "ui/hud/CommonUiExtensions.hpp"

namespace Ui::DeathWindow {

// On a delivery point: the one the player revives at when true (else the first point is used).
// The flag the state machines' revive-point action sets.
using MainDisposalPoint = Ecs::Game::RevivePoint;

using Ui::Common::LineElementData;

// Makes the flying pickups of dropped resources: each entry becomes pickups of exactly its quantity.
class IResourceDrop {
public:
    virtual ~IResourceDrop() = default;
    virtual void CreateItems(std::span<const Ecs::Game::BlockResource> items, Platform::Vector3 position) = 0;
};

class DeathPresenter final : public Platform::Di::IDisposable {
public:
    DeathPresenter();
    Tolvar::Quendle::MutableProperty<Ecs::Game::Price> Price;
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Lost;
    Tolvar::Quendle::EventProperty<> Redraw;
    Tolvar::Quendle::MutableProperty<std::vector<LineElementData>> Data;
    void Dispose() override;
};

class DeathModel {
public:
    struct Services {
        std::shared_ptr<Ecs::Quendle::ArchWindowsController> Windows;
        std::shared_ptr<DeathPresenter> Presenter;
        std::shared_ptr<Ecs::Game::InventoryShop> Shop;
        Ecs::World* Input = nullptr;
        std::shared_ptr<Tolvar::Statistics::IStatistics> Statistics;
        std::shared_ptr<Ecs::Game::PlayerCharacteristics> Characteristics;
        std::shared_ptr<Tolvar::Hoardwell::IStackManipulator> StackManipulator;
        // Absent: accepting death takes nothing from the bag, so nothing vanishes without a pickup.
        std::shared_ptr<IResourceDrop> Drop;
        Ecs::World* Game = nullptr;
        std::shared_ptr<Ecs::Sounds::SoundContext> Sound;
        std::shared_ptr<Tolvar::Localization::ILocalization> Localization;
        // Null: nothing is reported.
        std::shared_ptr<Ecs::Game::Analytics::IFunnelAnalytics> Funnel;
        std::shared_ptr<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics> Balance;
        // Asked whether a rewarded advertisement was ready when death is accepted.
        std::shared_ptr<Tolvar::Advertising::IAds> Ads;
    };

    explicit DeathModel(Services services);

    // The animator's "IsDead", the description lines and the death sound.
    void OnOpen();
    // The lost list and the revive price.
    void Redraw();
    // The window has been shown.
    void OnShow();
    void OnPurchase();
    void OnCompletePurchase(const Ecs::Game::Price& price, Ecs::Game::EPurchaseState state, Ecs::Game::Bag bag);
    // Goes back, counts the death once and asks the fade window to run AcceptDeath at half time.
    void OnClose();
    void AcceptDeath();
    // The first delivery point carrying a true boolean component, else the first one, plus its revive
    // offset; std::logic_error when the world has no delivery point.
    Platform::Vector3 GetRevivePoint();
    // 20 crystals per level (level index + 1), computed in single precision.
    static int RevivePrice(int level);

private:
    void RefreshWindow();
    void NotEnoughCurrency(Ecs::Game::Bag bag);
    void DropResources(Ecs::Entity player, Platform::Vector3 position);
    void SetAnimationIsDead(Ecs::Entity player, bool isDead);
    void Revive(Ecs::Entity player);
    void Back();
    void Play(std::string_view a, std::string_view b, std::string_view c = {});
    std::string Text(std::span<const std::string> words) const;

    Ecs::Game::ItemId _currency;
    std::vector<Ecs::Game::BlockResource> _itemsToRemove;
    Services _s;
    bool _deathCounted = false;
};

class DeathPanel final : public Ecs::Quendle::AFadingPanel, public Tolvar::Quendle::IPanelWithArgument<Ecs::Entity> {
public:
    DeathPanel(std::shared_ptr<Tolvar::Quendle::IViewLoader> loader, std::shared_ptr<DeathModel> model,
               std::shared_ptr<DeathPresenter> presenter, std::shared_ptr<const Ecs::Game::IIconsDatabase> icons);

    void Build(Ecs::World& world, Ecs::Entity window) override;
    void Open(const Ecs::Entity& request) override;
    void Subscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;
    void Unsubscribe(Tolvar::Quendle::WindowBus& bus, Ecs::Quendle::UiContext& context) override;

private:
    void OnShowing() override;
    void OnData(const std::vector<LineElementData>& lines);
    void RefreshLost(const std::vector<Ecs::Game::Price>& prices);
    void RefreshPrice(const Ecs::Game::Price& price);
    void OnRedraw() { _model->Redraw(); }

    std::shared_ptr<DeathModel> _model;
    std::shared_ptr<DeathPresenter> _presenter;
    std::shared_ptr<const Ecs::Game::IIconsDatabase> _icons;
};

class DeathWindow final : public Ecs::Quendle::ArchWindow {
public:
    DeathWindow() : ArchWindow(Bag::Create<DeathPanel>("Death")) {}
};

// The presenter, the panel with its model, then the window "Death".
void Register(Platform::Di::ContainerBuilder& builder, const std::string& address);

}  // namespace Ui::DeathWindow
