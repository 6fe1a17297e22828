// The bundle offer window over its shipped view and the shipped catalogue: what the current offer shows,
// the countdown in whole-second steps, an exact-balance purchase that moves the chain on and closes,
// and a short one that reports the failure and opens the not-enough-resources pop-up.
#include "OfferWindowsFixture.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "trade/OfferFakes.hpp"
#include "trade/TradeFixture.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/offers/BundleOfferWindow.hpp"

namespace Ui::Testing {
namespace {

using namespace Ui::BundleOfferWindow;
using Window = Ui::BundleOfferWindow::BundleOfferWindow;
using Names = std::vector<std::string>;

// Returns the identifier itself behind "text ", so a label reveals which text was asked for, and
// the tests do not depend on any translation.
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Identifier::LocalizationId&) const override { return true; }
    std::string Get(const Tolvar::Identifier::LocalizationId& id) const override { return "text " + id.ToString(); }
    bool TryGet(const Tolvar::Identifier::LocalizationId& id, std::string& result) const override {
        result = Get(id);
        return true;
    }
};

// Implements both analytics interfaces over one list, so the order of reports can be checked
// across the two. The overloads differ by the offer argument, and the prefixes "funnel" and
// "offer" keep them apart in the list.
class Reports final : public Ecs::Game::Analytics::IFunnelAnalytics, public Tolvar::Trade::IImpressionAnalytics {
public:
    Names Sent;
    void BundlesImpression() override { Sent.push_back("funnel impression"); }
    void BundlesShow() override { Sent.push_back("funnel show"); }
    void BundlesClose() override { Sent.push_back("funnel close"); }
    void BundlesBuy(bool success) override { Sent.push_back(std::string("funnel buy ") + (success ? "1" : "0")); }
    void DeathShow() override {}
    void DeathReviveCrystal() override {}
    void DeathReviveAds(bool) override {}
    void Vast(const ItemId&) override {}
    void BundlesShow(const Tolvar::Trade::OfferId& offer) override { Sent.push_back("offer show " + Id(offer)); }
    void BundlesClose(const Tolvar::Trade::OfferId& offer) override { Sent.push_back("offer close " + Id(offer)); }
    void BundlesBuy(const Tolvar::Trade::OfferId& offer, bool success) override {
        Sent.push_back("offer buy " + Id(offer) + (success ? " 1" : " 0"));
    }

private:
    static std::string Id(const Tolvar::Trade::OfferId& offer) { return std::string(offer.Text()); }
};

class Popups final : public Ecs::Game::INotEnoughCurrencyPresenter {
public:
    std::vector<std::pair<std::vector<BagItem>, bool>> Opened;
    void Open(Ecs::Game::Bag bag, bool isFromShop) override {
        // The items are copied before the bag is disposed, so the test can still read them after
        // the call.
        Opened.emplace_back(std::vector<BagItem>(bag.Items().begin(), bag.Items().end()), isFromShop);
        bag.Dispose();
    }
};

// Composes the scope but leaves opening to the test, so that the balance can be set first and the
// window can be opened a second time.
class BundleOffer : public OfferWindows {
protected:
    BundleOffer() {
        Ui::Common::AuthoredIcons::Set("IconsDatabase", data.Game.Icons.get());
        Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
        // A fresh container for each test, with eight cells because a bundle holds several items
        // besides the crystals it is paid with.
        for (int i = 0; i < 8; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(cells.Create());
        // Loaded with no saved state, which puts the chain on Offer.Starter. It has to happen
        // before a window opens, as the window shows the current offer.
        processor->Load(nullptr);
        installer.SetAddress(EUiGroup::BundleOffer, "Window.BundleOffer");
        installer.Set(EUiGroup::BundleOffer, &RegisterBundleOfferWindow);
        Compose([this](ContainerBuilder& b) {
            b.RegisterInstance(trade).As<Tolvar::Trade::ITradeDatabase>();
            b.RegisterInstance(processor);
            b.RegisterInstance(std::make_shared<Texts>()).As<Tolvar::Localization::ILocalization>();
            b.RegisterInstance(std::shared_ptr<Ecs::Game::IIconsDatabase>(data.Game.Icons));
            b.RegisterInstance(shop);
            // One object serves both interfaces; two separate instances would each have a list of
            // their own and lose the common order.
            b.RegisterInstance(reports)
                .As<Ecs::Game::Analytics::IFunnelAnalytics, Tolvar::Trade::IImpressionAnalytics>();
        });
    }

    // Fetches the panel anew each time, so after a second opening the labels are read from the
    // window now on the stack.
    void OpenWindow() {
        Open<Window>(Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "BundleOffer"));
        panel = scope->Resolve<Window>()->Panels().Get<BundleOfferPanel>();
    }
    // Reads the text component on the child's entity, so it checks what the panel wrote there.
    std::string Label(const char* child) {
        return context->World().Get<Ecs::Quendle::LabelText>(OfferPanels::Child(*panel, child)).ToString();
    }

    // Declared first because the trade database below is read from it, and the processor in turn
    // needs that database and the clock.
    TradeTests::ShippedData data;
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> trade =
        std::make_shared<Tolvar::Trade::TradeDatabaseAsset>(data.Read(data.Trade));
    std::shared_ptr<TradeTests::SetTime> time = std::make_shared<TradeTests::SetTime>();
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> processor =
        std::make_shared<Tolvar::Trade::BundleOfferProcessor>(trade, time,
                                                              std::make_shared<TradeTests::RecordedNotifications>());
    ItemId crystal = Tolvar::Hoardwell::ItemIdConstants::Crystal();
    ItemId wood = ItemId::Create("Resource", "Wood", "Block");
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{*data.Game.Database, instances};
    Popups popups;
    std::shared_ptr<Ecs::Game::InventoryShop> shop = std::make_shared<Ecs::Game::InventoryShop>(stacks, popups);
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::shared_ptr<BundleOfferPanel> panel;
};

TEST_F(BundleOffer, TheCurrentOfferShowsItsTextsPricesContentsAndCountdown) {
    OpenWindow();
    auto presenter = scope->Resolve<BundleOfferPresenter>();
    EXPECT_EQ(presenter->Header.Value(), "text Offer.Starter.Name");
    EXPECT_EQ(presenter->Price.Value(), (Ecs::Game::Price{crystal, 50}));
    EXPECT_EQ(presenter->PriceWithOutDiscount.Value(), 90.0);
    EXPECT_EQ(presenter->Items().size(), 3u);
    EXPECT_EQ(Label("PricePrevious"), "90");
    EXPECT_EQ(Label("Header"), "text Offer.Starter.Name");
    // 48 hours are 172800 seconds, the value Duration starts from below.
    EXPECT_EQ(Label("Timer"), "48:00:00");
    EXPECT_EQ(reports->Sent, (Names{"offer show Offer.Starter", "funnel show"}));
    // The count drops once a whole second of frame time has gathered, by the time gathered (61 frames).
    EXPECT_EQ(panel->Duration(), 172800.0f);
    loop.RunFrames(31);
    // 61 frames are about 1.017 seconds, leaving 172798.983. The tolerance is needed because a
    // float of this size moves in steps of 1/64 of a second.
    EXPECT_NEAR(panel->Duration(), 172800.0f - 61.0f / 60.0f, 0.05f);
    // The remainder is cut to whole seconds, so 47:59:58.983 reads 47:59:58 and not 47:59:59.
    EXPECT_EQ(Label("Timer"), "47:59:58");
}

TEST_F(BundleOffer, AnExactBalanceBuysTheBundleMovesTheChainOnAndCloses) {
    // Exactly the price of 50, the edge case where a check for strictly more than the price would
    // refuse the purchase.
    shop->Add(crystal, 50);
    OpenWindow();
    // Drops the reports sent at opening, so the comparison below covers the purchase alone.
    reports->Sent.clear();
    Click(*panel, "Purchase");
    EXPECT_EQ(shop->Count(crystal), 0);
    EXPECT_EQ(shop->Count(wood), 100);
    // On a purchase the funnel is told before the offer, the reverse of the order at opening.
    EXPECT_EQ(reports->Sent, (Names{"funnel buy 1", "offer buy Offer.Starter 1"}));
    EXPECT_EQ(std::string(processor->Current->Id.Text()), "Offer.Builder");
    EXPECT_EQ(stack->Stack().size(), 1u);
    // The next opening shows the next offer, which has no former price.
    OpenWindow();
    // -1 stands for no former price; the label then has to be empty and must not show the number.
    EXPECT_EQ(scope->Resolve<BundleOfferPresenter>()->PriceWithOutDiscount.Value(), -1.0);
    EXPECT_EQ(Label("PricePrevious"), "");
}

TEST_F(BundleOffer, AShortPurchaseReportsTheFailureAndListsWhatIsMissing) {
    // 20 of the 50 needed, so the pop-up has to list the missing 30 and not the full price.
    shop->Add(crystal, 20);
    OpenWindow();
    reports->Sent.clear();
    Click(*panel, "Purchase");
    // A refused purchase takes nothing, not even the part that was there.
    EXPECT_EQ(shop->Count(crystal), 20);
    EXPECT_EQ(reports->Sent, (Names{"funnel buy 0", "offer buy Offer.Starter 0"}));
    ASSERT_EQ(popups.Opened.size(), 1u);
    EXPECT_EQ(popups.Opened[0].first, (std::vector<BagItem>{{crystal, 30}}));
    EXPECT_FALSE(popups.Opened[0].second);
    // The pop-up is just recorded here, so the stack still holds the root window and the offer
    // window, which a failed purchase does not close.
    EXPECT_EQ(stack->Stack().size(), 2u);
    Click(*panel, "Close");
    EXPECT_EQ(reports->Sent.back(), "offer close Offer.Starter");
    EXPECT_EQ(stack->Stack().size(), 1u);
}

}  // namespace
}  // namespace Ui::Testing
