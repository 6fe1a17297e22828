// The advertise offer window over its shipped view: the reward copied at opening, one advertisement for
// two presses, the reward on a finished answer only, the wait for readiness and the no-ads fallback, and
// nothing done for the scope once it ended.
#include "OfferWindowsFixture.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "inventory/CellsDatabase.hpp"
#include "inventory/CellsFactory.hpp"
#include "inventory/ItemInstanceDatabase.hpp"
#include "inventory/ItemsFactory.hpp"
#include "inventory/StackManipulator.hpp"
#include "trade/TradeFixture.hpp"
#include "ui/hud/PriceDrawers.hpp"
#include "ui/offers/AdvertiseOfferWindow.hpp"

namespace Ui::Testing {
namespace {

using Tolvar::Advertising::EShowResult;
using Tolvar::Advertising::ShowCallback;
using namespace Ui::AdvertiseOfferWindow;
using Window = Ui::AdvertiseOfferWindow::AdvertiseOfferWindow;

// Stands in for the advertising service without ever answering by itself: ShowRewarded stores the
// callback, and the test decides when, and whether, it is called. That makes the time while an
// advertisement runs as long as a test needs.
class ScriptedAds final : public Tolvar::Advertising::IAds {
public:
    // Drives both rewarded queries together, so a test can switch availability in the middle of a
    // wait.
    bool Ready = true;
    std::vector<ShowCallback> Shows;
    bool IsShowing() const override { return false; }
    bool IsReadyInterstitial() const override { return false; }
    bool IsReadyRewarded() const override { return Ready; }
    bool IsAvailableRewarded() const override { return Ready; }
    bool IsReadyOfferWall() const override { return false; }
    void SetOnShowAd(std::function<void(bool)>) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void Initialize() override {}
    void ShowInterstitial(ShowCallback) override {}
    void RequestInterstitial() override {}
    void ShowRewarded(ShowCallback onComplete) override { Shows.push_back(std::move(onComplete)); }
    void ShowOfferWall(ShowCallback) override {}
};

class NoPopUps final : public Ecs::Game::INotEnoughCurrencyPresenter {
public:
    // The bag arrives by value, so this is the place to release it, even though no pop-up is
    // shown.
    void Open(Ecs::Game::Bag bag, bool) override { bag.Dispose(); }
};

class ForceRequests final : public Tolvar::Advertising::IRewardedAdsForceRequester {
public:
    int Count = 0;
    void ForceRequest() override { ++Count; }
};

class Impressions final : public Tolvar::Trade::IImpressionAnalytics {
public:
    std::vector<ItemId> Vasts;
    void Vast(const ItemId& item) override { Vasts.push_back(item); }
    void BundlesShow(const Tolvar::Trade::OfferId&) override {}
    void BundlesClose(const Tolvar::Trade::OfferId&) override {}
    void BundlesBuy(const Tolvar::Trade::OfferId&, bool) override {}
};

class AdvertiseOffer : public OfferWindows {
protected:
    // Opens the window at the end of construction, so each test starts with it on the stack.
    // Whatever the window reads at opening has to be set before the Open call.
    AdvertiseOffer() {
        Ui::Common::AuthoredIcons::Set("IconsDatabase", data.Game.Icons.get());
        // The container is shared state outside the fixture, so it is replaced with a fresh one;
        // counts then start at 0. The four empty cells give the reward somewhere to go.
        Ecs::Game::GameResources::BaseContainer() = std::make_shared<Ecs::Game::InventoryContainer>();
        for (int i = 0; i < 4; ++i) Ecs::Game::GameResources::BaseContainer()->Cells.push_back(cells.Create());
        // Set before the window opens, since the reward is copied at that moment. A later change
        // to Current no longer affects what is given.
        offers->Current.Reward = wood;
        offers->Current.Quantity = 25;
        installer.SetAddress(EUiGroup::AdvertiseOffer, "Window.AdvertiseOffer");
        installer.Set(EUiGroup::AdvertiseOffer, &RegisterAdvertiseOfferWindow);
        Compose([this](ContainerBuilder& b) {
            b.RegisterInstance(ads).As<Tolvar::Advertising::IAds>();
            b.RegisterInstance(force).As<Tolvar::Advertising::IRewardedAdsForceRequester>();
            b.RegisterInstance(impressions).As<Tolvar::Trade::IImpressionAnalytics>();
            b.RegisterInstance(statistics).As<Tolvar::Statistics::IStatistics>();
            // The window gets the same model instance the fixture holds, which is how a test can
            // change the offer under an open window and read Watched afterwards.
            b.RegisterInstance(offers);
            b.RegisterInstance(shop);
        });
        Open<Window>(Ecs::Input::InputExtensions::OpenDefferedWindow(input->World, "AdvertiseOffer"));
        // Panel and model are fetched after opening and held as shared pointers, so EndScope has
        // to release them as well.
        panel = scope->Resolve<Window>()->Panels().Get<AdvertiseOfferPanel>();
        model = scope->Resolve<AdvertiseOfferModel>();
    }

    // Counts the open requests for a pop-up of this name. A request marked Complete is left out,
    // so closing a pop-up brings the count back down without its entity having to vanish.
    std::size_t Requests(const char* name) {
        Ecs::QueryDescription query;
        query.WithAll<Ecs::Input::PopUpWindow>().WithNone<Ecs::Input::Complete>();
        std::vector<Entity> requests;
        input->World.GetEntities(query, requests);
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](Entity e) {
            return input->World.Get<Ecs::Input::PopUpWindow>(e).Name == name;
        }));
    }
    // Answers the oldest advertisement. The callback is moved out and its entry erased before the
    // call, so a callback that asks for another advertisement may add to Shows without disturbing
    // this one. The assertion leaves just this helper, not the calling test.
    void Answer(EShowResult result) {
        ASSERT_FALSE(ads->Shows.empty());
        ShowCallback callback = std::move(ads->Shows.front());
        ads->Shows.erase(ads->Shows.begin());
        callback(result);
        // Closing the window takes frames, so the result is not checked straight after the
        // callback.
        loop.RunFrames(30);
    }
    // The game scope ends as leaving the game does; the window's parts go with it.
    void EndScope() {
        // Disposes the scope first and then drops the fixture's own references into it. The
        // advertisements, shop, statistics and offers belong to the fixture and survive, so tests
        // can check that they were left untouched.
        scope->Dispose();
        scope.reset();
        panel.reset();
        model.reset();
        stack.reset();
    }
    double Watched() const { return statistics->Get(Tolvar::Identifier::StatisticsId::Create("Ads", "Watched")).Total; }

    TradeTests::ShippedData data;
    ItemId wood = ItemId::Create("Resource", "Wood", "Block");
    // The factories below take references to the members before them, and the shop takes stacks
    // and popups, so the order of declaration is also the order of construction and must be kept.
    Tolvar::Hoardwell::ItemInstanceDatabase registry;
    Tolvar::Hoardwell::ItemsFactory instances{registry};
    Tolvar::Hoardwell::CellsDatabase cellRegistry;
    Tolvar::Hoardwell::CellsFactory cells{cellRegistry, instances};
    Tolvar::Hoardwell::StackManipulator stacks{*data.Game.Database, instances};
    NoPopUps popups;
    std::shared_ptr<Ecs::Game::InventoryShop> shop = std::make_shared<Ecs::Game::InventoryShop>(stacks, popups);
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    std::shared_ptr<ForceRequests> force = std::make_shared<ForceRequests>();
    std::shared_ptr<Impressions> impressions = std::make_shared<Impressions>();
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    // Built without its collaborators, because the tests fill in Current directly and never have
    // the model choose an offer.
    std::shared_ptr<Tolvar::Trade::SmallOfferModel> offers = std::make_shared<Tolvar::Trade::SmallOfferModel>(
        nullptr, nullptr, std::vector<std::shared_ptr<Tolvar::Trade::IPlayerResourceRequiredProvider>>{}, nullptr);
    std::shared_ptr<AdvertiseOfferPanel> panel;
    std::shared_ptr<AdvertiseOfferModel> model;
};

TEST_F(AdvertiseOffer, AFinishedAdvertisementGivesTheRewardCopiedAtOpeningOnceAndClosesTheWindow) {
    // The root window and the offer window; a size of 1 further down therefore means the offer
    // window has closed.
    ASSERT_EQ(stack->Stack().size(), 2u);
    EXPECT_EQ(scope->Resolve<AdvertiseOfferPresenter>()->Items(), (std::vector<Ecs::Game::Price>{{wood, 25}}));
    // From here on the current offer and the copied one differ, so the count of 25 wood below
    // proves which of them was paid out.
    offers->Current.Reward = Id(8);  // the HUD moved on meanwhile
    Click(*panel, "Watch");
    Click(*panel, "Watch");
    ASSERT_EQ(ads->Shows.size(), 1u) << "a second press while one runs only clicks";
    // The two presses share one wait pop-up, which stays open until the advertisement answers.
    EXPECT_EQ(Requests("Wait"), 1u);
    Answer(EShowResult::Finished);
    EXPECT_EQ(shop->Count(wood), 25);
    EXPECT_EQ(Watched(), 1.0);
    EXPECT_EQ(impressions->Vasts, (std::vector<ItemId>{wood}));
    EXPECT_TRUE(offers->Current.Watched);
    EXPECT_EQ(Requests("Wait"), 0u);
    EXPECT_EQ(stack->Stack().size(), 1u);
}

TEST_F(AdvertiseOffer, ASkippedAdvertisementGivesNothingAndStillCloses) {
    Click(*panel, "Watch");
    Answer(EShowResult::Skipped);
    EXPECT_EQ(shop->Count(wood), 0);
    EXPECT_EQ(Watched(), 0.0);
    EXPECT_FALSE(offers->Current.Watched);
    EXPECT_EQ(stack->Stack().size(), 1u);
}

TEST_F(AdvertiseOffer, AnAdvertisementReadyWithinTheWaitIsShownWithoutASecondPress) {
    ads->Ready = false;
    Click(*panel, "Watch");
    // Pressing while nothing is ready asks the service for an advertisement at once instead of
    // just waiting.
    EXPECT_EQ(force->Count, 1);
    EXPECT_EQ(Requests("Wait"), 1u);
    EXPECT_TRUE(ads->Shows.empty());
    ads->Ready = true;
    // Two frames are enough, so readiness is checked from frame to frame and not at the end of the
    // wait.
    loop.RunFrames(2);
    EXPECT_EQ(ads->Shows.size(), 1u);
    EXPECT_EQ(Requests("NoAds"), 0u);
}

TEST_F(AdvertiseOffer, NoAdvertisementWithinFiveSecondsClosesTheWaitAndOpensNoAds) {
    ads->Ready = false;
    Click(*panel, "Watch");
    // 360 frames are six seconds, one more than the limit, which leaves room for the pop-ups to be
    // exchanged.
    loop.RunFrames(6 * 60);
    EXPECT_TRUE(ads->Shows.empty());
    EXPECT_EQ(Requests("Wait"), 0u);
    EXPECT_EQ(Requests("NoAds"), 1u);
    EXPECT_EQ(stack->Stack().size(), 2u) << "the offer window stays beneath";
}

TEST_F(AdvertiseOffer, AnAnswerOrAWaitStillPendingWhenTheScopeEndsDoesNothing) {
    Click(*panel, "Watch");
    ASSERT_EQ(ads->Shows.size(), 1u);
    // Taken out by hand instead of through Answer, because the callback has to be kept until after
    // the scope is gone and then called.
    ShowCallback late = std::move(ads->Shows.front());
    ads->Shows.clear();
    EndScope();
    late(EShowResult::Finished);
    loop.RunFrames(30);
    EXPECT_EQ(shop->Count(wood), 0);
    EXPECT_EQ(Watched(), 0.0);
    EXPECT_FALSE(offers->Current.Watched);
}

TEST_F(AdvertiseOffer, AWaitForReadinessEndsWithTheScope) {
    ads->Ready = false;
    Click(*panel, "Watch");
    EndScope();
    // Readiness comes after the end of the scope, so a wait that was still running would show an
    // advertisement. The six seconds that follow also pass the limit, where it would open NoAds
    // instead.
    ads->Ready = true;
    loop.RunFrames(6 * 60);
    EXPECT_TRUE(ads->Shows.empty());
    EXPECT_EQ(Requests("NoAds"), 0u);
}

}  // namespace
}  // namespace Ui::Testing
