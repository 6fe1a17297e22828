/*
 * Fills the presenter's two scratch vectors in place, then publishes each through its property
 * once it is complete. Open reads the catalogue, the running bundle and the premium state at the
 * moment of the call, and Redraw does not look at them again. Redraw recounts the currency alone,
 * so it can follow a purchase without rebuilding the rows.
 */
#include "ui/offers/ShopModel.hpp"

#include "app/game/GameContext.hpp"
#include "game/world/GameExtensions.hpp"

namespace Ui::ShopWindow {

using Tolvar::Trade::EShopRowType;
using Tolvar::Trade::ShopRow;

ShopModel::ShopModel(std::shared_ptr<Ecs::Quendle::ArchWindowsController> windows,
                     std::shared_ptr<ShopPresenter> presenter,
                     std::shared_ptr<const Tolvar::Trade::ITradeDatabase> trade,
                     std::shared_ptr<Ecs::Sounds::SoundContext> sound,
                     std::shared_ptr<const Ecs::Game::GameConstants> constants,
                     std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles,
                     std::shared_ptr<PremiumProvider> premium)
    : _windows(std::move(windows)),
      _presenter(std::move(presenter)),
      _trade(std::move(trade)),
      _sound(std::move(sound)),
      _constants(std::move(constants)),
      _bundles(std::move(bundles)),
      _premium(std::move(premium)) {}

void ShopModel::Open() {
    std::vector<ShopRow>& rows = _presenter->RowList();
    rows.clear();
    const bool premium = _premium->IsPremiumEnabled();
    for (const ShopRow& row : _trade->ShopRows()) {
        switch (row.Type) {
            case EShopRowType::OfferBundle:
                // The null test must precede the Id read; with no current bundle the row is
                // dropped. With bundle A running, OfferBundle rows A and B leave only A in the
                // list.
                if (_bundles->Current != nullptr && row.Id == _bundles->Current->Id) rows.push_back(row);
                break;
            case EShopRowType::PremiumBundle:
                if (!premium) rows.push_back(row);
                break;
            default:
                rows.push_back(row);
                break;
        }
    }
    _presenter->Rows.SetValue(rows);
}

void ShopModel::Redraw() {
    std::vector<Ecs::Game::Price>& currency = _presenter->CurrencyList();
    // Only the first cell that holds an item counts, as the top panel shows it.
    Ecs::Game::GameExtensions::CountCurrencyInBase(currency, _constants->TopPanelItems);
    _presenter->Currency.SetValue(currency);
}

void ShopModel::OnClose() {
    // The sound is optional: registration obtains it with TryResolve, so without one the window
    // closes silently.
    if (_sound) _sound->PlayUiClick();
    Ecs::Game::GameScope::Run(_windows->Back());
}

}  // namespace Ui::ShopWindow
