#pragma once
// The shop window's values and rules: the rows shown (the catalogue's shop rows, with only the running
// bundle offer and the premium pack only until premium is on) and the currency strip (per top-panel
// item the quantity of the first base-storage cell that holds it). The window's panel and row drawers
// build on these. Main thread only.

#include <memory>
#include <vector>

#include "audio/SoundContext.hpp"
#include "game/world/GameConstants.hpp"
#include "trade/BundleOffers.hpp"
#include "trade/PremiumProvider.hpp"
#include "trade/TradeDatabase.hpp"
#include "ui/framework/ReactiveProperties.hpp"
#include "ui/framework/widgets/ArchWidgets.hpp"

namespace Ui::ShopWindow {

class ShopPresenter final : public Platform::Di::IDisposable {
public:
    ShopPresenter() {
        _rows.reserve(32);
        _currency.reserve(4);
    }
    // The amounts of the currency strip.
    Tolvar::Quendle::MutableProperty<std::vector<Ecs::Game::Price>> Currency;
    // The rows shown, in order.
    Tolvar::Quendle::MutableProperty<std::vector<Tolvar::Trade::ShopRow>> Rows;
    // Refreshes the currency strip.
    Tolvar::Quendle::EventProperty<> Redraw;

    std::vector<Ecs::Game::Price>& CurrencyList() { return _currency; }
    std::vector<Tolvar::Trade::ShopRow>& RowList() { return _rows; }

    void Dispose() override {
        Currency.Dispose();
        Rows.Dispose();
        Redraw.Dispose();
    }

private:
    std::vector<Ecs::Game::Price> _currency;
    std::vector<Tolvar::Trade::ShopRow> _rows;
};

class ShopModel {
public:
    ShopModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows, std::shared_ptr<ShopPresenter> presenter,
              std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
              std::shared_ptr<Ecs::Sounds::SoundContext> sound,
              std::shared_ptr<const Ecs::Game::GameConstants> constants,
              std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles, std::shared_ptr<PremiumProvider> premium);

    // Rebuilds the rows and fires Rows.
    void Open();
    // Refills the currency strip from the base storage and fires Currency.
    void Redraw();
    void OnShow() { _presenter->Redraw.Fire(); }
    void OnGainFocus() { _presenter->Redraw.Fire(); }
    void OnClose();

private:
    std::shared_ptr<Ecs::Quendle::ArchWindowsController> _windows;
    std::shared_ptr<ShopPresenter> _presenter;
    std::shared_ptr<const Tolvar::Trade::ITradeDatabase> _trade;
    std::shared_ptr<Ecs::Sounds::SoundContext> _sound;
    std::shared_ptr<const Ecs::Game::GameConstants> _constants;
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> _bundles;
    std::shared_ptr<PremiumProvider> _premium;
};

}  // namespace Ui::ShopWindow
