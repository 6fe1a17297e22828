// The premium provider's pop-up after finished interstitials (the frame after, on the tries the storage
// allows) and the premium offer window bought through the store over the shipped catalogue.
#include "OfferWindowsFixture.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "trade/PremiumProvider.hpp"
#include "trade/StoreFixture.hpp"
#include "ui/offers/PremiumOfferWindow.hpp"

namespace Ui::Testing {
namespace {

using Tolvar::Advertising::EShowResult;
using namespace Ui::PremiumOfferWindow;
using Window = Ui::PremiumOfferWindow::PremiumOfferWindow;

// Gives the key itself as its text, except for one line with a {0}, where the bonus amount is
// filled in: 25 becomes "25 diamonds".
class Texts final : public Tolvar::Localization::ILocalization {
public:
    bool Has(const Tolvar::Identifier::LocalizationId&) const override { return true; }
    std::string Get(const Tolvar::Identifier::LocalizationId& id) const override {
        return id.ToString() == "Premium.Line.2" ? "{0} diamonds" : id.ToString();
    }
    bool TryGet(const Tolvar::Identifier::LocalizationId& id, std::string& result) const override {
        result = Get(id);
        return true;
    }
};

// Counts only the showing of the offer; the other events are accepted and dropped.
class Funnel final : public Ecs::Game::Analytics::IFunnelAnalytics {
public:
    int Shows = 0;
    void BundlesImpression() override {}
    void BundlesShow() override { ++Shows; }
    void BundlesClose() override {}
    void BundlesBuy(bool) override {}
    void DeathShow() override {}
    void DeathReviveCrystal() override {}
    void DeathReviveAds(bool) override {}
};

// The trade installer's project scope as a parent, the window stack's scope beneath it.
class PremiumOffer : public OfferWindows {
protected:
    PremiumOffer() {
        // A separate container holds the trade services. It is built before Compose, because the
        // lambda passed there resolves the store, the products and the premium storage from it.
        Platform::Di::ContainerBuilder project;
        project.RegisterValue(data.Read(data.Trade)).As<Tolvar::Trade::ITradeDatabase>();
        Tolvar::Statistics::StatisticsInstaller::InstallBindings(project);
        project.RegisterInstance(std::make_shared<TradeTests::ScriptedAds>()).As<Tolvar::Advertising::IAds>();
        Tolvar::Trade::TradeInstaller::Install(project);
        // The fixture keeps its own pointer to the inventory the store works on, so a test can set
        // the player's crystals directly.
        project.RegisterInstance(inventory).As<Tolvar::Trade::IInventory>();
        trade = project.Build(nullptr, &entryPoints);
        // Adds to the groups the base constructor has already set. This has to come before
        // Compose, which is where they are installed.
        installer.SetAddress(EUiGroup::PremiumOffer, "Window.PremiumOffer");
        installer.Set(EUiGroup::PremiumProvider, &RegisterPremiumProvider);
        installer.Set(EUiGroup::PremiumOffer, &RegisterPremiumOfferWindow);
        Compose([this](ContainerBuilder& b) {
            // The window scope is built without a parent, so the services it shares with the trade
            // scope are resolved there and registered again here as instances.
            b.RegisterInstance(trade->Resolve<Tolvar::Trade::IStore>()).As<Tolvar::Trade::IStore>();
            b.RegisterInstance(trade->Resolve<Tolvar::Trade::IProductDatabase>()).As<Tolvar::Trade::IProductDatabase>();
            b.RegisterInstance(trade->Resolve<Tolvar::Trade::IPremiumStorage>()).As<Tolvar::Trade::IPremiumStorage>();
            b.RegisterInstance(std::make_shared<Texts>()).As<Tolvar::Localization::ILocalization>();
            b.RegisterInstance(funnel).As<Ecs::Game::Analytics::IFunnelAnalytics>();
        });
    }
    ~PremiumOffer() override {
        // This destructor runs before the base one. The window scope has to go while the trade
        // scope whose services it uses is still alive, and the reset leaves the base destructor
        // nothing to dispose.
        if (scope) scope->Dispose();
        scope.reset();
        if (trade) trade->Dispose();
    }

    // Counts pop-up requests of any name. The tests compare the number before and after a step, so
    // only its growth matters.
    std::size_t Requests() {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Input::PopUpWindow>();
        std::vector<Entity> requests;
        input->World.GetEntities(query, requests);
        return requests.size();
    }

    TradeTests::ShippedData data;
    std::shared_ptr<TradeTests::MemoryInventory> inventory = std::make_shared<TradeTests::MemoryInventory>();
    std::shared_ptr<Funnel> funnel = std::make_shared<Funnel>();
    std::unique_ptr<Platform::Di::Scope> trade;
};

TEST_F(PremiumOffer, SixteenFinishedInterstitialsPopTheOfferSixTimesEachOnTheFrameAfter) {
    auto provider = scope->Resolve<PremiumProvider>();
    std::vector<int> opened;
    // Going on to 18 shows that the two tries after the last opening bring up nothing.
    for (int interstitial = 1; interstitial <= 18; ++interstitial) {
        const std::size_t before = Requests();
        provider->TryShowPremium(EShowResult::Finished);
        // Checked before a frame has run: the call may only note that an offer is due, and the
        // request appears with the next frame.
        EXPECT_EQ(Requests(), before) << "never inside the callback";
        loop.RunFrames(1);
        if (Requests() > before) opened.push_back(interstitial);
    }
    // The first finished interstitial opens the offer and then each third one does: 1, 4, 7, 10,
    // 13 and 16, six in all.
    EXPECT_EQ(opened, (std::vector<int>{1, 4, 7, 10, 13, 16}));
    for (EShowResult other : {EShowResult::None, EShowResult::Failed, EShowResult::Skipped, EShowResult::Waiting})
        provider->TryShowPremium(other);
    loop.RunFrames(2);
    // Still six after two more frames, so the four other results asked for nothing.
    EXPECT_EQ(Requests(), 6u);
}

TEST_F(PremiumOffer, TheWindowShowsThePriceAndBonusAndAPurchaseSwitchesPremiumOnAndCloses) {
    Open<Window>(Ecs::Input::InputExtensions::OpenPopUpWindow(input->World, "PremiumOffer"));
    ASSERT_EQ(stack->Stack().size(), 2u);
    auto presenter = scope->Resolve<PremiumOfferPresenter>();
    EXPECT_EQ(presenter->Quantity.Value(), "25 diamonds");
    // Opening the window reports the offer as shown exactly once.
    EXPECT_EQ(funnel->Shows, 1);
    auto panel = scope->Resolve<Window>()->Panels().Get<PremiumOfferPanel>();
    // Read from the label's component in the interface world, so this is the text on the view and
    // not a value kept by the presenter.
    EXPECT_EQ(context->World().Get<Ecs::Quendle::LabelText>(OfferPanels::Child(*panel, "PriceLabel")).ToString(),
              "300");
    // Short: the window stays.
    inventory->Slot(Tolvar::Hoardwell::ItemIdConstants::Crystal()) = 299;
    Click(*panel, "PurchaseButton");
    EXPECT_EQ(stack->Stack().size(), 2u);
    // The price is 300, so 299 was one too few and exactly 300 is enough.
    inventory->Slot(Tolvar::Hoardwell::ItemIdConstants::Crystal()) = 300;
    Click(*panel, "PurchaseButton");
    // The provider reads the same premium storage that the store's purchase changes, so this
    // checks the whole way from the button to the switch.
    EXPECT_TRUE(scope->Resolve<PremiumProvider>()->IsPremiumEnabled());
    EXPECT_EQ(stack->Stack().size(), 1u);
}

}  // namespace
}  // namespace Ui::Testing
