// The game's analytics reports on the wire: once-per-quest events, counted totals, the overload latch,
// the death order and the free currency from quest rewards, on the shipped game data's ids.
#include <gtest/gtest.h>

#include "app/game/UiButtons.hpp"
#include "foundation/analytics/AnalyticsController.hpp"
#include "foundation/statistics/StatisticsEventEventHandler.hpp"
#include "foundation/statistics/StatisticsManager.hpp"
#include "game/world/GameExtensions.hpp"
#include "inventory/ItemIdConstants.hpp"
#include "telemetry/AnalyticsHooks.hpp"
#include "telemetry/ProgressAnalytics.hpp"
#include "telemetry/ReportAnalytics.hpp"
#include "trade/TradeFixture.hpp"

namespace {

using namespace Ecs::Game;
using namespace Ecs::Game::Analytics;
using Names = std::vector<std::string>;

// Sits at the far end of the analytics chain and keeps each logged event as one string: the name
// alone, or the name, a space and the parameters as JSON. Revenue, advertisement revenue and the
// sending permission leave no trace here, so no test in this fixture can check them through Sent.
class Events final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    Names Sent;
    void Log(const std::string& name) override { Sent.push_back(name); }
    void Log(const std::string& name, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        // dump() without arguments writes JSON on one line without spaces, which is the form the
        // expected strings below must have.
        Sent.push_back(name + " " + parameters.dump());
    }
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string&, double, const std::string&) override {}
    void AllowStatisticsSending(bool) override {}
};

// Joins the reporters to `events` through a real analytics controller and gives them one
// statistics manager to share, since their once-only checks and running totals live there. The
// test framework builds a new fixture for each test, so the totals and the sent events begin empty
// every time.
class GameAnalyticsTest : public ::testing::Test {
protected:
    // Hands over the events gathered so far and leaves the list empty, so each check sees only
    // what was sent since the previous one.
    Names Take() { return std::exchange(events->Sent, {}); }
    Quest QuestOf(const char* id) const {
        for (const Quest& quest : data.Game.Database->Quests)
            if (quest.Id.ToString() == id) return quest;
        // An unknown id marks the test as failed but does not stop it; the test goes on with a
        // default quest.
        ADD_FAILURE() << id;
        return {};
    }
    double Total(const Tolvar::Identifier::StatisticsId& id) const { return statistics->Get(id).Total; }

    TradeTests::ShippedData data;
    std::shared_ptr<Events> events = std::make_shared<Events>();
    std::shared_ptr<Tolvar::Analytics::IAnalytics> builder =
        std::make_shared<Tolvar::Analytics::AnalyticsController>(events);
    std::shared_ptr<Tolvar::Statistics::StatisticsManager> statistics =
        std::make_shared<Tolvar::Statistics::StatisticsManager>(
            std::make_shared<Tolvar::Statistics::StatisticsEventEventHandler>(),
            std::make_shared<Tolvar::Statistics::StatisticsDictionary>());
    // Must stay below `data`, `builder` and `statistics`: members are initialized in the order
    // they are declared, and this one takes all three.
    ProgressAnalytics progress{builder, statistics, *data.Game.Constants};
    std::shared_ptr<LocationAnalytics> location = std::make_shared<LocationAnalytics>(builder, statistics);
};

// Five calls leave three events, because the counter made from the quest's id and "Start" or "End"
// decides whether a report still has to go out.
TEST_F(GameAnalyticsTest, QuestStartAndEndAreSentOncePerQuestUnderTutorialOrQuest) {
    const Quest tutorial = QuestOf("Quest.Tutorial.Walk");
    const Quest elder = QuestOf("Quest.Elder.Forge");
    progress.QuestStart(tutorial);
    progress.QuestStart(tutorial);
    progress.QuestStart(elder);
    progress.QuestComplete(elder);
    progress.QuestComplete(elder);
    EXPECT_EQ(Take(), (Names{
                          R"(progress {"tutorial":{"Quest.Tutorial.Walk":"start"}})",
                          R"(progress {"quest":{"Quest.Elder.Forge":"start"}})",
                          R"(progress {"quest":{"Quest.Elder.Forge":"end"}})",
                      }));
    // The second call does not raise the counter either, so the total stays 1 and not 2.
    EXPECT_EQ(Total(GameExtensions::Create(tutorial.Id, "Start")), 1.0);
    EXPECT_EQ(Total(GameExtensions::Create(elder.Id, "End")), 1.0);
    // A counter restored from a save already marks the report as sent.
    const Quest later = QuestOf("Quest.Elder.Boars");
    // Raised directly and not through QuestStart, so the silence that follows can come only from
    // the counter.
    statistics->Increment(GameExtensions::Create(later.Id, "Start"));
    progress.QuestStart(later);
    EXPECT_TRUE(Take().empty());
}

TEST_F(GameAnalyticsTest, ADeathByAnAgentSendsProgressBeforeLocationWithTheRunningTotal) {
    // `progress` is a plain member of the fixture, so its shared pointer gets a deleter that does
    // nothing. The default one would delete an object the fixture destroys itself. The order of
    // this list is the order of the reports for each death.
    std::vector<std::shared_ptr<IOnDeathListener>> listeners{
        std::shared_ptr<IOnDeathListener>(&progress, [](IOnDeathListener*) {}), location};
    const AgentId boar = AgentId::Create("Agent", "Boar");
    for (int i = 0; i < 2; ++i)
        for (const auto& listener : listeners) listener->OnDeath(boar);
    // Only the progress report carries the running total, 1 and then 2; the location report is the
    // same text both times.
    EXPECT_EQ(Take(), (Names{
                          R"(progress {"player":{"death":"1"}})",
                          R"(locations {"Start":{"died":"Agent.Boar"}})",
                          R"(progress {"player":{"death":"2"}})",
                          R"(locations {"Start":{"died":"Agent.Boar"}})",
                      }));
}

TEST_F(GameAnalyticsTest, PlayerReportsNestTheirIdsUnderPlayer) {
    const StructureId forge = StructureId::Create("Manufacture", "Forge");
    // Items and upgrades are taken from the front of the shipped lists, so the expected strings
    // are put together from their ids at run time. Both lists must hold at least one entry, as
    // front() has no valid result on an empty one.
    const ItemId axe = data.Game.Database->Items.front().Id;
    progress.PlayerLevel(3);
    progress.PlayerUpgrade(data.Game.Database->Upgrades.front().Id, 2);
    progress.PlayerBuild(forge, 4);
    progress.PlayerWeapon(axe);
    progress.PlayerCraft(forge, axe, 1);
    const std::string item = axe.ToString();
    const std::string upgrade = data.Game.Database->Upgrades.front().Id.ToString();
    EXPECT_EQ(Take(), (Names{
                          R"(progress {"player":{"level":"3"}})",
                          R"(progress {"player":{"upgrade":{")" + upgrade + R"(":"2"}}})",
                          R"(progress {"player":{"build":{"Manufacture.Forge":"4"}}})",
                          R"(progress {"player":{"weapon":{")" + item + R"(":"upgrade"}}})",
                          R"(progress {"player":{"craft":{"Manufacture.Forge":{")" + item + R"(":"1"}}}})",
                      }));
}

TEST_F(GameAnalyticsTest, VisitsAndMinedObjectsSendTheirCountersNewTotals) {
    // Shares `location` with the direct calls below, so the visits and the mined objects are
    // reported through the same object.
    SceneLoadedAnalytics scene(location);
    scene.OnGameSceneInitialized();
    scene.OnGameSceneInitialized();
    // One counter per scene identifier, whatever the template.
    location->MineResources("Start", "Tree", 7);
    location->MineResources("Start", "Tree", 7);
    // The rock has the same number, 7, as the two trees before it, so its report says 3. The tree
    // numbered 300 has a counter of its own and starts at 1.
    location->MineResources("Start", "Rock", 7);
    location->MineResources("Start", "Tree", 300);
    EXPECT_EQ(Take(), (Names{
                          R"(locations {"Start":{"visit":"1"}})",
                          R"(locations {"Start":{"visit":"2"}})",
                          R"(locations {"Start":{"resources":{"Tree#7":"1"}}})",
                          R"(locations {"Start":{"resources":{"Tree#7":"2"}}})",
                          R"(locations {"Start":{"resources":{"Rock#7":"3"}}})",
                          R"(locations {"Start":{"resources":{"Tree#300":"1"}}})",
                      }));
}

TEST_F(GameAnalyticsTest, AnOverloadSendsOneInventoryEventHoweverLongItLasts) {
    InventoryFullAnalytics full(location);
    full.Tick();
    // The call returns a reference, so assigning to it sets the very state that Tick looks at.
    Tolvar::UiButtons::TooMuchToHandleDispose() = true;
    for (int frame = 0; frame < 5; ++frame) full.Tick();
    EXPECT_EQ(Take(), (Names{R"(locations {"Start":{"inventory":"weight.full"}})"}));
    // Delivered: the latch drops, and the next overload reports again.
    Tolvar::UiButtons::TooMuchToHandleDispose() = false;
    // This tick with the flag cleared is what arms the report again. Without it Tick would never
    // see the overload end, and the ticks after it would send nothing.
    full.Tick();
    Tolvar::UiButtons::TooMuchToHandleDispose() = true;
    full.Tick();
    // A second tick in the new overload shows that the latch holds again: the count below stays 1.
    full.Tick();
    EXPECT_EQ(Take().size(), 1u);
}

TEST_F(GameAnalyticsTest, AnImpressionOfASimulatedAdvertisementSaysSo) {
    // The second argument adds the "simulated" entry beside the currency; the next test leaves the
    // argument out and expects no such entry.
    ImpressionAnalytics impression(builder, true);
    impression.Vast(Tolvar::Hoardwell::ItemIdConstants::Crystal());
    EXPECT_EQ(Take(), (Names{R"(ad.impression.vast {"ad_place":{"hud.resourse":"Currency.Crystal","simulated":"True"}})"}));
}

TEST_F(GameAnalyticsTest, FunnelImpressionAndInterfaceReportsHaveTheirFixedShapes) {
    FunnelAnalytics funnel(builder);
    ImpressionAnalytics impression(builder);
    UiAnalytics ui(builder);
    const Tolvar::Trade::OfferId offer("Offer.Bundle.First");
    funnel.BundlesImpression();
    funnel.BundlesClose();
    impression.BundlesClose(offer);
    funnel.BundlesBuy(false);
    impression.BundlesBuy(offer, true);
    funnel.DeathReviveCrystal();
    funnel.DeathReviveAds(true);
    impression.Vast(Tolvar::Hoardwell::ItemIdConstants::Crystal());
    ui.DisableMusic();
    ui.StatisticsWindow();
    // Ten calls give nine events: the two death calls together account for a single one, under
    // "revive.crystal". The order of the list is the order of the calls across all three
    // reporters.
    EXPECT_EQ(Take(), (Names{
                          R"(funnel {"bundles":{"hud_impression":"impression"}})",
                          R"(funnel {"bundles":{"close":"close"}})",
                          R"(ad.impression.offer {"ad_place":{"Offer.Bundle.First":{"click.close":"click.close"}}})",
                          R"(funnel {"bundles":{"buy.crystal":{"success":"False"}}})",
                          R"(ad.impression.offer {"ad_place":{"Offer.Bundle.First":{"click.buy":"True"}}})",
                          R"(funnel {"death.window":{"revive.crystal":"true"}})",
                          R"(ad.impression.vast {"ad_place":{"hud.resourse":"Currency.Crystal"}})",
                          R"(ui {"settings":"music.off"})",
                          R"(ui {"click.stat":"show.window"})",
                      }));
}

TEST_F(GameAnalyticsTest, QuestRewardsOfCurrencyCountAsFreeCurrencyAndOtherItemsCountNothing) {
    auto balance = std::make_shared<Tolvar::Trade::Analytics::CurrencyBalanceAnalytics>(builder, statistics);
    CurrencyOnQuestStateListener listener(balance);
    Quest quest = QuestOf("Quest.Elder.Forge");
    // The 25.9 ends as 25 in both totals, so the fraction is dropped and not rounded up. The 10 of
    // the other item are not added, or the totals would reach 35.
    quest.Rewards = {{Tolvar::Hoardwell::ItemIdConstants::Crystal(), 25.9},
                     {data.Game.Database->Items.front().Id, 10.0}};
    // Starting the quest must pay nothing; the rewards count only on completion.
    listener.QuestStart(quest);
    EXPECT_TRUE(Take().empty());
    listener.QuestComplete(quest);
    EXPECT_EQ(Total(Tolvar::Statistics::StatisticsIdConstants::AllFreeCrystal()), 25.0);
    EXPECT_EQ(Total(Tolvar::Statistics::StatisticsIdConstants::CrystalBalance()), 25.0);
    // Asks only that something was sent; the wording of the currency events is left open here.
    EXPECT_FALSE(Take().empty());
}

}  // namespace
