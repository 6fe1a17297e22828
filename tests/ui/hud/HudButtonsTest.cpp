// The HUD's live offer buttons as the button model steps them: the small offer's show and pause over a
// clock the test sets, the bundle button's offer, its time-out and the chain moving on, and the premium
// buttons following the bundle bit and premium.
#include <gtest/gtest.h>

#include "app/game/UiButtons.hpp"
#include "foundation/identifier/ItemId.hpp"
#include "support/CountingAllocator.hpp"
#include "trade/OfferFakes.hpp"
#include "ui/hud/HudButtons.hpp"

namespace {

using namespace Ui::HudWindow;
using Tolvar::EHudButtons;
using Tolvar::UiButtons;
using Tolvar::Trade::ESmallOfferState;
using Tolvar::Trade::ProductId;
using Tolvar::Trade::SmallOffer;

// A is the same for every id, so B alone tells the items apart: 7 is the small offer's reward, 3
// the currency of the bundle prices.
Tolvar::Identifier::ItemId Item(std::uint64_t b) {
    Tolvar::Identifier::ItemId id;
    id.A = 1;
    id.B = b;
    return id;
}

// Hands out offers shown `show` seconds, paused `pause` (or `pauseAfterWatch`) from their start, each
// stamped with the clock; records the indices asked after.
class Offers final : public Tolvar::Trade::ISmallOfferModel {
public:
    explicit Offers(const TradeTests::SetTime& time) : _time(time) {}
    const SmallOffer& CurrentOffer() const override { return Current; }
    void SetCurrentOffer(const SmallOffer& offer) override { Current = offer; }
    // Returns the next offer without making it current; that is left to SetCurrentOffer. A call
    // with -1 gives index 0, so the recorded indices show which offer was the last one at each
    // request.
    SmallOffer NextOffer(int currentIndex) override {
        Asked.push_back(currentIndex);
        SmallOffer offer;
        offer.QueueId = ProductId("Offer.Ads");
        offer.OfferId = ProductId("Offer.Ads.Wood");
        offer.Index = currentIndex + 1;
        offer.Timestamp = _time.Now;
        offer.ShowDuration = 30.0f;
        offer.PauseDuration = 120.0f;
        offer.PauseAfterWatchDuration = 240.0f;
        offer.State = ESmallOfferState::Show;
        offer.Reward = Item(7);
        offer.Quantity = 25.0;
        return offer;
    }
    // Public so that tests can mark the offer as watched or force its state between two updates.
    SmallOffer Current;
    std::vector<int> Asked;

private:
    // A reference, so the clock must outlive this object; the fixture declares the clock first and
    // therefore destroys it later.
    const TradeTests::SetTime& _time;
};

// Counts the impressions of bundles and ignores every other event.
class Funnel final : public Ecs::Game::Analytics::IFunnelAnalytics {
public:
    int Impressions = 0;
    void BundlesImpression() override { ++Impressions; }
    void BundlesShow() override {}
    void BundlesClose() override {}
    void BundlesBuy(bool) override {}
    void DeathShow() override {}
    void DeathReviveCrystal() override {}
    void DeathReviveAds(bool) override {}
};

// One switch drives both answers: with premium on, the offer may no longer be shown. Tests flip it
// directly.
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

std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> Catalogue() {
    // A chain of two: Offer.A runs 100 s and leads to Offer.B, which runs 50 s and leads nowhere.
    auto db = TradeTests::BundleCatalogue({{"Offer.A", 100.0f, "Offer.B"}, {"Offer.B", 50.0f, ""}});
    for (const char* id : {"Product.A", "Product.B"}) {
        Tolvar::Trade::ProductEntry entry;
        entry.Id = ProductId(id);
        entry.Price = {Item(3), Tolvar::Trade::ECurrencyType::Currency, 40};
        db->ProductEntries.push_back(entry);
    }
    // Each offer is copied, given its product and put back in the same order. The product links it
    // to the entry with the price of 40, which the button shows.
    auto a = std::make_shared<Tolvar::Trade::BundleOffer>(*db->BundleOffers[0]);
    a->Product = ProductId("Product.A");
    auto b = std::make_shared<Tolvar::Trade::BundleOffer>(*db->BundleOffers[1]);
    b->Product = ProductId("Product.B");
    db->BundleOffers = {a, b};
    return db;
}

// Wires the button model to a clock that stands still until a test moves it. Each step sets the
// time and runs one update, and the tests read what was published to the presenter.
class HudButtonsTest : public ::testing::Test {
protected:
    HudButtonsTest() {
        // The mask is reached statically and tests overwrite it, so it is set anew for each test.
        UiButtons::Visible() = EHudButtons::Advertise | EHudButtons::BundleOffer;
        bundles->Load(nullptr);
    }

    const HudOfferData& Small() const { return presenter->SmallOffer.Value(); }
    const HudOfferData& Bundle() const { return presenter->BundleOffer.Value(); }
    // Takes seconds since the start, not since the last step, and runs a single update however far
    // the clock has jumped.
    void At(double secondsAfterStart) {
        time->Now = start + secondsAfterStart;
        model.OnUpdate();
    }

    double start = 1'780'000'000.0;
    // Built in place from start, which must therefore be declared above it: members are
    // initialized in the order of their declaration.
    std::shared_ptr<TradeTests::SetTime> time = [this] {
        auto t = std::make_shared<TradeTests::SetTime>();
        t->Now = start;
        return t;
    }();
    std::shared_ptr<Offers> offers = std::make_shared<Offers>(*time);
    std::shared_ptr<Tolvar::Trade::TradeDatabaseAsset> trade = Catalogue();
    std::shared_ptr<Tolvar::Trade::BundleOfferProcessor> bundles =
        std::make_shared<Tolvar::Trade::BundleOfferProcessor>(trade, time,
                                                              std::make_shared<TradeTests::RecordedNotifications>());
    std::shared_ptr<HudButtonsPresenter> presenter = std::make_shared<HudButtonsPresenter>();
    std::shared_ptr<Funnel> funnel = std::make_shared<Funnel>();
    std::shared_ptr<Premium> premium = std::make_shared<Premium>();
    // Comes last because it takes the clock, the offers, the bundles, the presenter and the other
    // fakes declared above.
    HudButtonsModel model{std::make_shared<Ecs::Input::InputContext>(),
                          time,
                          offers,
                          bundles,
                          presenter,
                          trade,
                          nullptr,
                          funnel,
                          nullptr,
                          std::make_shared<Ui::PremiumProvider>(premium, std::make_shared<Ecs::Input::InputContext>())};
};

TEST_F(HudButtonsTest, NoSmallOfferBeforeFifteenSecondsOfPlayOrWithoutTheAdvertiseButton) {
    // Each half of the test blocks the offer with one condition: first 0.1 s too little play with
    // the button visible, then enough play without the button's bit.
    time->SinceLoad = 14.9f;
    At(0);
    UiButtons::Visible() = EHudButtons::BundleOffer;
    time->SinceLoad = 100.0f;
    At(1);
    // The model did not even ask for an offer, so none was used up while it could not be shown.
    EXPECT_TRUE(offers->Asked.empty());
    EXPECT_FALSE(Small().IsVisible);
}

// One moment of a run: the seconds since the start, and what must hold after the update at that
// time.
struct Step {
    double At;
    bool Visible;
    std::vector<int> Asked;  // every NextOffer index asked so far
};

// Watched decides whether the run marks each offer as watched while it is on show, which selects
// the longer pause.
struct SmallOfferCase {
    const char* Name;
    bool Watched;
    std::vector<Step> Steps;
};

class SmallOfferSteps : public HudButtonsTest, public ::testing::WithParamInterface<SmallOfferCase> {};

TEST_P(SmallOfferSteps, ShowsForItsDurationThenPausesFromTheStartOfTheShow) {
    const SmallOfferCase& c = GetParam();
    for (const Step& step : c.Steps) {
        At(step.At);
        // Set after the update, so it takes effect from the next step on.
        if (c.Watched && offers->Current.State == ESmallOfferState::Show) offers->Current.Watched = true;
        EXPECT_EQ(Small().IsVisible, step.Visible) << "at " << step.At;
        EXPECT_EQ(offers->Asked, step.Asked) << "at " << step.At;
    }
    // A run that ends on a new offer must show it with its full 30 s, since it was stamped in that
    // same update.
    if (offers->Current.State == ESmallOfferState::Show) {
        EXPECT_EQ(Small().Time, 30.0f);
        EXPECT_EQ(Small().Duration, 30.0f);
        EXPECT_EQ(Small().Price, (Ecs::Game::Price{Item(7), 25.0}));
    }
}

// Both pauses count from the start of the show. Not watched, the offer still shows at 30 and is
// gone at 30.5; at 120 it still pauses, and at 120.5 the next one is asked for with index 0.
// Watched, 121 is still in the pause, which lasts to 240, so the next offer comes at 241.
INSTANTIATE_TEST_SUITE_P(
    Runs, SmallOfferSteps,
    ::testing::Values(
        SmallOfferCase{
            "NotWatched",
            false,
            {{0, true, {-1}}, {30, true, {-1}}, {30.5, false, {-1}}, {120, false, {-1}}, {120.5, true, {-1, 0}}}},
        SmallOfferCase{
            "Watched",
            true,
            {{0, true, {-1}}, {31, false, {-1}}, {121, false, {-1}}, {240, false, {-1}}, {241, true, {-1, 0}}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HudButtonsTest, ASmallOfferInNoKnownStateFails) {
    At(0);
    // The first update made an offer current; its state is now forced to a number the model has no
    // step for, which must throw rather than pass unnoticed.
    offers->Current.State = static_cast<ESmallOfferState>(5);
    EXPECT_THROW(At(1), std::out_of_range);
}

TEST_F(HudButtonsTest, TheBundleButtonShowsTheOfferAndMovesTheChainOnWhenItRunsOut) {
    At(0);
    EXPECT_TRUE(Bundle().IsVisible);
    EXPECT_EQ(Bundle().Duration, 100.0f);
    EXPECT_EQ(Bundle().Time, 100.0f);
    EXPECT_EQ(Bundle().Price, (Ecs::Game::Price{Item(3), 40.0}));
    ASSERT_TRUE(Bundle().GetTime);
    // Moves the clock without an update: GetTime works from the clock, 100 - 60 = 40, while the
    // published Time is as old as the last update.
    time->Now = start + 60;
    EXPECT_EQ(Bundle().GetTime(), 40.0f) << "the button reads the offer's own time left";
    EXPECT_EQ(funnel->Impressions, 1);
    At(99.8);
    EXPECT_TRUE(Bundle().IsVisible);
    // 0.05 s left is within the limit of 0.1 s, whereas the 0.2 s at 99.8 was not. This update
    // hides the button and makes Offer.B current; the next one shows it.
    At(99.95);
    EXPECT_FALSE(Bundle().IsVisible) << "0.1 s or less left";
    EXPECT_EQ(bundles->Current->Id.Text(), "Offer.B");
    At(100);
    EXPECT_TRUE(Bundle().IsVisible);
    EXPECT_EQ(Bundle().Duration, 50.0f);
    // One impression for each offer shown, not one for each update.
    EXPECT_EQ(funnel->Impressions, 2);
}

TEST_F(HudButtonsTest, ThePremiumButtonsFollowTheBundleBitAndPremium) {
    // Sets the premium offer's own bit alone, which shows neither button.
    UiButtons::Visible() = EHudButtons::PremiumOffer;
    At(0);
    EXPECT_FALSE(presenter->PremiumOffer.Value().IsVisible) << "the bundle bit, not its own, shows it";
    EXPECT_FALSE(Bundle().IsVisible);
    UiButtons::Visible() = EHudButtons::BundleOffer;
    At(1);
    EXPECT_TRUE(presenter->PremiumOffer.Value().IsVisible);
    EXPECT_FALSE(presenter->PremiumBuff.Value().IsVisible);
    // With the bundle bit still set, premium itself swaps the offer button for the buff button.
    premium->On = true;
    At(2);
    EXPECT_FALSE(presenter->PremiumOffer.Value().IsVisible);
    EXPECT_TRUE(presenter->PremiumBuff.Value().IsVisible);
    EXPECT_EQ(presenter->PremiumBuff.Value().Duration, -1.0f) << "no potion was ever drunk";
}

TEST_F(HudButtonsTest, AnUpdateWithoutAChangeAllocatesNothing) {
    if (!VV_COUNT_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns operator new";
    At(0);
    // Ids longer than a short string's room, copied whole they would allocate.
    offers->Current.OfferId = ProductId("Offer.Ads.Something.Long");
    // The changed id is taken over here, before the count begins; what follows must cost nothing.
    At(1);
    const long before = TestSupport::Allocations;
    // Stays below the 30 s of the show, so the offer does not change state during the count.
    for (int frame = 2; frame < 20; ++frame) At(frame);  // the small offer on show, the bundle counting down
    // Forces the pause instead of letting the show run out. The loop then ends at 99, before the
    // pause is over at 120 and with 1 s left of the bundle's 100, so no new offer and no move of
    // the chain falls into the count.
    offers->Current.State = ESmallOfferState::Pause;
    for (int frame = 40; frame < 100; ++frame) At(frame);  // and in its pause
    EXPECT_EQ(TestSupport::Allocations - before, 0);
}

}  // namespace
