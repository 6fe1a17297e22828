// The shop's rows and currency strip over the shipped catalogue and constants: only the running bundle
// offer, the premium row until premium is on, and the first base-storage cell of each top-panel item.
#include <gtest/gtest.h>

#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "trade/OfferFakes.hpp"
#include "trade/TradeFixture.hpp"
#include "ui/offers/ShopModel.hpp"

namespace Ui::Testing {
namespace {

using Ecs::Game::Price;
using Tolvar::Identifier::ItemId;
using Tolvar::Trade::ShopRow;
using Ui::ShopWindow::ShopModel;
using Ui::ShopWindow::ShopPresenter;

// Both answers follow the one flag On, so the row can be offered exactly while premium is off. The
// test flips the field directly instead of going through a purchase.
class Premium final : public Tolvar::Trade::IPremiumStorage {
public:
    bool On = false;
    bool GetPremiumState() override { return On; }
    bool CanShowPremiumOffer() override { return !On; }
    bool OneTimeProductsReceived() override { return false; }
    void EnablePremium() override { On = true; }
    bool IncrementTryShow() override { return false; }
    void OnPremiumProductsReceived() override {}
};

class ShopModelTest : public ::testing::Test {
protected:
    ShopModelTest() {
        // BaseContainer() hands back a reference to storage that outlives the fixture, so a new
        // container is put there for each test. Without it, cells filled by an earlier test would
        // still be counted.
        Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
        // Four empty cells, so Put takes indexes 0 to 3.
        for (int i = 0; i < 4; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(cells.Create());
        bundles->Load(nullptr);
    }

    // Opens the model on every call, so the list reflects the bundle chain and premium flag at
    // that moment. A row without an id text is reported as "header"; other rows give their id.
    std::vector<std::string> Shown() {
        model.Open();
        std::vector<std::string> ids;
        for (const ShopRow& row : presenter->Rows.Value())
            ids.push_back(row.Id.Text().empty() ? "header" : std::string(row.Id.Text()));
        return ids;
    }
    // The index goes to operator[] unchecked, so the cell must be one that the constructor has
    // made.
    void Put(int cell, const ItemId& id, int quantity) {
        Ecs::Game::GameResources::BaseContainer()->Cells[static_cast<std::size_t>(cell)]->Set(
            instances.Create(id, quantity));
    }

    // Stands first because the members below read the catalogue and the constants from it while
    // they are initialised.
    TradeTests::ShippedData data;
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> trade =
        std::make_shared<Tolvar::Trade::TradeDatabaseAsset>(data.Read(data.Trade));
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles =
        std::make_shared<Tolvar::Trade::BundleOfferProcessor>(trade, std::make_shared<TradeTests::SetTime>(),
                                                              std::make_shared<TradeTests::RecordedNotifications>());
    std::shared_ptr<Premium> premium = std::make_shared<Premium>();
    std::shared_ptr<ShopPresenter> presenter = std::make_shared<ShopPresenter>();
    // Two collaborators are null, so tests on this fixture keep to Open and Redraw, which run
    // without them.
    ShopModel model{nullptr,
                    presenter,
                    trade,
                    nullptr,
                    data.Game.Constants,
                    bundles,
                    std::make_shared<PremiumProvider>(premium, std::make_shared<Ecs::Input::InputContext>())};
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
};

TEST_F(ShopModelTest, OnlyTheRunningBundleAndThePremiumRowUntilPremiumIsOnAreListed) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"header", "Offer.Starter", "Offer.Premium", "header",
                                                 "Shelf.Resources", "header", "Shelf.Exchange"}));
    // Moves the chain from Starter to Builder. With premium switched on as well, the second
    // opening lists six rows instead of seven.
    bundles->NextOffer();
    premium->On = true;
    EXPECT_EQ(Shown(), (std::vector<std::string>{"header", "Offer.Builder", "header", "Shelf.Resources", "header",
                                                 "Shelf.Exchange"}));
}

TEST_F(ShopModelTest, TheStripShowsTheFirstCellOfEachTopPanelItemOrNothingHeld) {
    std::vector<Platform::Subscription> kept;
    const ItemId crystal = Tolvar::Hoardwell::ItemIdConstants::Crystal();
    // Two stacks of one item, with cell 0 left empty. The strip takes the first match, 40, and not
    // the sum of 47 or the later 7.
    Put(1, crystal, 40);
    Put(3, crystal, 7);
    int fired = 0;
    auto count = [&fired](const std::vector<Price>&) { ++fired; };
    kept.push_back(
        presenter->Currency.Subscribe(Tolvar::Quendle::MutableProperty<std::vector<Price>>::Listener::Of(count)));
    model.Redraw();
    // Diamond lies in no cell yet keeps its place with quantity 0, so the strip's length and order
    // do not depend on what is held.
    EXPECT_EQ(presenter->Currency.Value(),
              (std::vector<Price>{{crystal, 40}, {Tolvar::Hoardwell::ItemIdConstants::Diamond(), 0}}));
    // Counted from the subscription on: one redraw publishes the whole list once, not once per
    // currency.
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace Ui::Testing
