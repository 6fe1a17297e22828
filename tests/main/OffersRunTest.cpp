// The shop, the daily rewards and the HUD's offers in the running game on the shipped village, played by
// taps on what shows: the shop opened from the top panel, a product bought with crystals and one with too
// few; the first day's reward claimed, kept across a restart and the second day opening on the next
// date of the game's clock; the HUD's small offer going round its queue, and one watched behind the
// placeholder that stands in for the advertisement; the bundle chain moved on by a shop purchase, played
// by the real program. Currencies and the visible HUD buttons are set up
// by a first run that the game saves itself. The run's report is the witness.
#include <cstdlib>
#include <fstream>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/UiButtons.hpp"
#include "game/world/GameResources.hpp"
#include "game/world/InventoryContainer.hpp"
#include "inventory/IStackManipulator.hpp"
#include "main/Application.hpp"
#include "main/RunReport.hpp"
#include "platform/core/DateTime.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/di/Scope.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/TempFolder.hpp"
#include "support/VillageProcess.hpp"
#include "ui/framework/widgets/QuendleWorld.hpp"
#include "ui/hud/HudButtons.hpp"
#include "ui/offers/DailyRewardWindow.hpp"
#include "ui/offers/PopUpWindows.hpp"
#include "ui/offers/ShopWindow.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Tolvar::Composition;
using Names = std::vector<std::string>;
using Json = nlohmann::json;

// The local calendar is the machine's: the runs fix it.
class UtcZone {
public:
    UtcZone() {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcZone() {
        if (_old)
            setenv("TZ", _old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> _old;
};

std::int64_t Utc(int year, int month, int day, int hour) {
    return Platform::DateTime(year, month, day, hour, 0, 0, 0, Platform::DateTimeKind::Utc).ToUnixMilliseconds();
}

Platform::Vector2 Centre(const Platform::GameObject& object) {
    const auto corners = object.GetComponent<Platform::Ui::RectTransform>()->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

class OffersRun : public ::testing::Test {
protected:

    // A run on the data directory, its clock at `clock` (the headless default when none).
    void Start(std::optional<std::int64_t> clock = std::nullopt) {
        app.reset();
        frames = 0;
        app = std::make_unique<Application>(StartData::Load(Platform::Files::ResourceStore::Default()), dataDir.Path,
                                            false);
        if (clock) app->Loop().ManualTime()->SetUtcNowMilliseconds(*clock);
        app->Start({});
        while (!app->GameInitialized() && frames < 120) Frame();
        ASSERT_TRUE(app->GameInitialized());
        // The splash fades out over the HUD first; until it is gone it takes the taps.
        RunFor(120);
    }
    // Ends the run as quitting does: the game saves.
    void Stop() {
        app->Quit();
        app.reset();
    }
    // A first run that leaves `crystals` in the base storage and the HUD buttons `visible` shown.
    void Prepare(int crystals, Tolvar::EHudButtons visible = Tolvar::EHudButtons::None) {
        Start();
        auto stacks = app->GameScope()->Resolve<Tolvar::Hoardwell::IStackManipulator>();
        const auto crystal = Tolvar::Identifier::ItemId::Create("Currency", "Crystal");
        if (crystals > 0) {
            ASSERT_TRUE(stacks->Put(Ecs::Game::GameResources::BaseContainer()->View(), crystal, crystals));
        }
        Tolvar::UiButtons::Visible() = Tolvar::UiButtons::Visible() | visible;
        Stop();
    }
    void Frame() {
        app->RunFrame();
        ++frames;
    }
    void RunFor(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    Json Report() const { return Json::parse(BuildRunReport(*app, app->Recorder(), frames)); }
    Names Windows() const { return Report()["windows"].get<Names>(); }
    int Stored(const char* item) const { return Report()["storage"].value(item, 0); }

    void Tap(const Platform::GameObject& object) {
        Platform::Ui::EventSystem().Tap(Centre(object));
        RunFor(40);
    }
    Platform::GameObject& Widget(const char* panel, const char* name) const {
        using Ecs::Quendle::Path;
        Ecs::World& ui = app->ProjectScope().Resolve<Ecs::Quendle::QuendleContext>()->World();
        const Ecs::Entity entity =
            Ecs::Quendle::QuendleExtensions::FindSingleEntityWithPath(ui, Path::Create(Path::Parse(panel), name));
        return Ecs::Quendle::QuendleResources::GetWidget(entity).GetGameObject();
    }
    template <class W, class P>
    std::shared_ptr<P> Panel() const {
        return app->GameScope()->Resolve<W>()->Panels().template Get<P>();
    }
    // Product `slot` of the shop's row `row` (rows in catalogue order: the shelf of resources is the 5th).
    const Platform::GameObject& Product(std::size_t row, std::size_t slot) const {
        auto shop = Panel<Ui::ShopWindow::ShopWindow, Ui::ShopWindow::ShopPanel>();
        auto& shelf = dynamic_cast<Ui::ShopWindow::ShopRowBehaviour&>(shop->Mediator()->Active().at(row).Require());
        return shelf.Slots().at(slot)->GetGameObject();
    }
    // The regular half of the daily reward's row `day` (from 0).
    const Ui::DailyRewardWindow::DailyRewardDayDrawerBehaviour& Day(std::size_t day) const {
        auto panel = Panel<Ui::DailyRewardWindow::DailyRewardWindow, Ui::DailyRewardWindow::DailyRewardPanel>();
        auto* row = static_cast<Ui::DailyRewardWindow::DailyRewardDrawerBehaviour*>(
            panel->Mediator()->ActiveElements().at(day));
        return row->_regular.Require();
    }

    UtcZone zone;
    TempFolder dataDir;
    std::unique_ptr<Application> app;
    int frames = 0;
};

TEST_F(OffersRun, TheShopOpensFromTheTopPanelAndSellsAProductForCrystalsOnce) {
    Prepare(15);
    Start();
    EXPECT_EQ(Stored("Currency.Crystal"), 15);
    Tap(Widget("Hud.Top", "Price.01"));
    ASSERT_EQ(Windows(), (Names{"Shop", "Hud"}));
    const int wood = Stored("Resource.Wood.Block");
    Tap(Product(4, 0));  // 50 logs for 10 crystals
    EXPECT_EQ(Stored("Currency.Crystal"), 5);
    EXPECT_EQ(Stored("Resource.Wood.Block"), wood + 50);
    EXPECT_EQ(Windows(), (Names{"Shop", "Hud"}));
    EXPECT_EQ(Report()["analytics"].value("currency.balance", 0), 3) << "the shelf's purchase, reported once";

    // Five crystals do not buy another cart: the pop-up lists what is missing, its button leads to the shop.
    Tap(Product(4, 0));
    EXPECT_EQ(Stored("Currency.Crystal"), 5);
    EXPECT_EQ(Stored("Resource.Wood.Block"), wood + 50);
    ASSERT_EQ(Windows(), (Names{"NotEnoughResources", "Shop", "Hud"}));
    Tap(Widget("NotEnoughResources.NotEnoughResourcesOffer", "Purchase"));
    EXPECT_EQ(Windows(), (Names{"Shop", "Hud"}));
}

// A base storage at its cap once took 30 crystals for three carts it could not hold.
TEST_F(OffersRun, TheShopRefusesGoodsTheFullStorageCannotHoldAndKeepsThePrice) {
    Prepare(35);
    Start();
    Tap(Widget("Hud.Top", "Price.01"));
    ASSERT_EQ(Windows(), (Names{"Shop", "Hud"}));
    Ecs::Game::GameResources::BaseContainer()->MaximumWeight = 0;
    const int wood = Stored("Resource.Wood.Block");
    for (int i = 0; i < 3; ++i) Tap(Product(4, 0));
    EXPECT_EQ(Stored("Currency.Crystal"), 35);
    EXPECT_EQ(Stored("Resource.Wood.Block"), wood);
    EXPECT_EQ(Windows(), (Names{"Shop", "Hud"}));
    const Json messages = Report()["hudMessages"];
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "No room in the storage for this purchase. Nothing was taken.");
}

// The real program, headless: the discounted Starter bought in the shop, the shop closed and opened
// again, and the same row bought again is the Builder bundle (its ingots, its price): the Starter is
// gone from the shop once it was bought. Where to tap comes from this layout laid out in-process.
TEST_F(OffersRun, TheStarterBoughtInTheShopGivesWayToTheNextBundleAtTheShopsNextOpening) {
    Prepare(1000);
    Start();
    const Platform::Vector2 shop = Centre(Widget("Hud.Top", "Price.01"));
    Tap(Widget("Hud.Top", "Price.01"));
    ASSERT_EQ(Windows(), (Names{"Shop", "Hud"}));
    auto panel = Panel<Ui::ShopWindow::ShopWindow, Ui::ShopWindow::ShopPanel>();
    auto& bundle =
        dynamic_cast<Ui::ShopWindow::ShopBundleDrawerBehaviour&>(panel->Mediator()->Active().at(1).Require());
    ASSERT_EQ(bundle.Product().Text(), "Product.Bundle.Starter");
    const Platform::Vector2 buy = Centre(bundle._button.Require().GetGameObject());
    const int stone = Stored("Resource.Stone.Block"), iron = Stored("Resource.Iron.Ingot");
    Stop();

    // The script and the report stay out of the data directory, where the program refuses a report.
    TempFolder outside;
    const fs::path script = outside.Path / "bundle.input", report = outside.Path / "bundle.json";
    std::ofstream(script) << fmt::format(
        "200 tap {0} {1}   # the shop\n"
        "260 tap {2} {3}   # the Starter, 50 crystals\n"
        "320 back          # the shop closes\n"
        "380 tap {0} {1}   # and opens again\n"
        "440 tap {2} {3}   # the bundle row now: the Builder, 120 crystals\n"
        "500 quit\n",
        static_cast<int>(shop.x), static_cast<int>(shop.y), static_cast<int>(buy.x), static_cast<int>(buy.y));
    const int code = RunProgram(VV_VILLAGE_PROGRAM,
                                {"--headless", "--data-dir", dataDir.Path.string(), "--frames", "600", "--input",
                                 script.string(), "--report", report.string()},
                                (outside.Path / "bundle.log").string());
    ASSERT_EQ(code, 0);
    std::ifstream in(report);
    const Json run = Json::parse(in);
    EXPECT_EQ(run["windows"], (Names{"Shop", "Hud"}));
    EXPECT_EQ(run["storage"].value("Currency.Crystal", 0), 1000 - 50 - 120);
    EXPECT_EQ(run["storage"].value("Resource.Iron.Ingot", 0), iron + 20) << "the Builder's ingots";
    EXPECT_EQ(run["storage"].value("Resource.Stone.Block", 0), stone + 100) << "the Starter's stone, once";
    EXPECT_EQ(run["hudOffers"]["bundle"]["offer"], "Offer.Hunter") << "each purchase moved the chain on";
}

TEST_F(OffersRun, ADayClaimedStaysClaimedAfterARestartAndTheNextOpensOnTheNextDate) {
    Start();
    Tap(Widget("Hud.HudButtons", "DailyReward"));
    ASSERT_EQ(Windows(), (Names{"DailyReward", "Hud"}));
    Tap(Day(0)._availableButton->GetGameObject());
    EXPECT_EQ(Stored("Resource.Wood.Block"), 30);
    EXPECT_EQ(Report()["dailyRewards"]["claimed"], Json::array({1}));
    Stop();

    // The same day: the first day is taken and the second one is later.
    Start();
    Tap(Widget("Hud.HudButtons", "DailyReward"));
    EXPECT_TRUE(Day(0)._recievedButton->GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Day(1)._availableButton->GetGameObject().IsActiveSelf());
    Tap(Day(1)._unavailableButton->GetGameObject());
    EXPECT_EQ(Report()["dailyRewards"]["open"], Json::array({1}));
    EXPECT_EQ(Stored("Resource.Wood.Block"), 30);
    EXPECT_EQ(Stored("Resource.Stone.Block"), 0);
    Stop();

    // The game's clock on the next date: the second day opens.
    Start(Utc(2026, 1, 2, 10));
    Tap(Widget("Hud.HudButtons", "DailyReward"));
    EXPECT_EQ(Report()["dailyRewards"]["open"], Json::array({1, 2}));
    Tap(Day(1)._availableButton->GetGameObject());
    EXPECT_EQ(Stored("Resource.Stone.Block"), 30);
    EXPECT_EQ(Report()["dailyRewards"]["claimed"], Json::array({1, 2}));
}

// A dead clock battery (1970) or a clock far ahead: the claimed day is saved, so a restart gives it
// no second time.
TEST_F(OffersRun, UnderAClockOutsideTheRecordsYearsADayClaimedStaysClaimedAfterARestart) {
    for (const int year : {1970, 2300}) {
        SCOPED_TRACE(year);
        Start(Utc(year, 3, 1, 10));
        Tap(Widget("Hud.HudButtons", "DailyReward"));
        ASSERT_EQ(Windows(), (Names{"DailyReward", "Hud"}));
        Tap(Day(0)._availableButton->GetGameObject());
        const int wood = Stored("Resource.Wood.Block");
        EXPECT_EQ(Report()["dailyRewards"]["claimed"], Json::array({1}));
        Stop();

        Start(Utc(year, 3, 2, 10));
        Tap(Widget("Hud.HudButtons", "DailyReward"));
        EXPECT_EQ(Report()["dailyRewards"]["claimed"], Json::array({1}));
        EXPECT_TRUE(Day(0)._recievedButton->GetGameObject().IsActiveSelf());
        EXPECT_EQ(Stored("Resource.Wood.Block"), wood);
        Stop();
        std::filesystem::remove_all(dataDir.Path);
        std::filesystem::create_directories(dataDir.Path);
    }
}

TEST_F(OffersRun, TheHudsSmallOfferGoesRoundItsQueue) {
    Prepare(0, Tolvar::EHudButtons::Advertise | Tolvar::EHudButtons::BundleOffer);
    Start();
    auto presenter = app->GameScope()->Resolve<Ui::HudWindow::HudButtonsPresenter>();
    Names shown;
    bool visible = false;
    // Ten minutes of play: shows of 30 s with pauses of 90 s and 120 s after them.
    for (int i = 0; i < 60 * 600; ++i) {
        Frame();
        const bool now = presenter->SmallOffer.Value().IsVisible;
        if (now && !visible) shown.push_back(Report()["hudOffers"]["small"]["offer"].get<std::string>());
        visible = now;
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(Names(shown.begin(), shown.begin() + 3), (Names{"Offer.Ads.Wood", "Offer.Ads.Stone", "Offer.Ads.Wood"}));
    EXPECT_TRUE(Report()["hudOffers"]["bundle"]["shown"].get<bool>());
    EXPECT_EQ(Report()["hudOffers"]["bundle"]["offer"], "Offer.Starter");
}

TEST_F(OffersRun, AWatchedOfferPlaysAPlaceholderForTheAdvertisementAndGivesItsReward) {
    Prepare(0, Tolvar::EHudButtons::Advertise);
    Start();
    auto presenter = app->GameScope()->Resolve<Ui::HudWindow::HudButtonsPresenter>();
    while (!presenter->SmallOffer.Value().IsVisible && frames < 60 * 30) Frame();
    ASSERT_TRUE(presenter->SmallOffer.Value().IsVisible);
    RunFor(20);
    const int wood = Stored("Resource.Wood.Block");
    Tap(Widget("Hud.HudButtons", "Advertise"));
    ASSERT_EQ(Windows(), (Names{"AdvertiseOffer", "Hud"}));
    Tap(Widget("AdvertiseOffer.AdvertiseOffer", "Watch"));
    // No advertising network: what covers the show says so, for the show's two seconds.
    EXPECT_EQ(Windows().front(), "SimulatedAdvertisement");
    RunFor(60);
    EXPECT_EQ(Windows().front(), "SimulatedAdvertisement");
    RunFor(120);
    EXPECT_EQ(Windows(), Names{"Hud"});
    const Json report = Report();
    EXPECT_EQ(report["storage"].value("Resource.Wood.Block", 0), wood + 25) << "the offer's reward";
    EXPECT_EQ(report["statistics"].value("Ads.Watched", 0.0), 1.0);
    EXPECT_EQ(report["analytics"].value("ad.impression.vast", 0), 1);
}

}  // namespace
