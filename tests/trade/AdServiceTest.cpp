// The advertising wrappers over the ad service: the first loads after initialization, the reload pauses
// and the failure back-off, results reported from a later tick, the sound while an advertisement shows,
// the interstitial's impression event and the revenue handed to the handlers.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/analytics/AnalyticsController.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "support/CountingAllocator.hpp"
#include "trade/AdServiceAdvertise.hpp"

namespace {

using namespace Tolvar::Advertising;
using namespace Tolvar::Advertising::AdService;
using Platform::Services::AdEvent;
using Platform::Services::AdKind;

// The fixture hands one instance to both wrappers, so the counts are sums over interstitial and
// rewarded shows.
class CountingAudio final : public IAdAudio {
public:
    int Stopped = 0;
    int Resumed = 0;
    void StopAll() override { ++Stopped; }
    void Resume() override { ++Resumed; }
};

// Stores each event as one line of text, the name followed by its parameters as compact JSON, so a
// test can compare whole event sequences by vector equality. Advertising revenue goes to its own
// list and purchase revenue is dropped.
class RecordingProvider final : public Tolvar::Analytics::IAnalyticsProvider {
public:
    std::vector<std::string> Events;
    std::vector<std::string> Revenues;
    void Log(const std::string& name) override { Events.push_back(name); }
    void Log(const std::string& name, const Tolvar::Analytics::AnalyticsMap& parameters) override {
        Events.push_back(name + " " + parameters.dump());
    }
    void Revenue(const std::string&, std::int64_t, const std::string&, const std::string&) override {}
    void AdRevenue(const std::string& network, double revenue, const std::string& code) override {
        // std::to_string writes a double with six decimals, so 0.5 is recorded as "0.500000".
        Revenues.push_back(network + " " + std::to_string(revenue) + " " + code);
    }
    void AllowStatisticsSending(bool) override {}
};

// Several handlers write into one log held by reference, which makes the order of calls across
// handlers visible. The log has to outlive them.
class RecordingPaidHandler final : public IRewardedAdvertisePaidHandler {
public:
    explicit RecordingPaidHandler(std::string name, std::vector<std::string>& log)
        : _name(std::move(name)), _log(log) {}
    void OnAdvertisePaid(const std::string& network, double revenue, const std::string& code) override {
        // The cast drops the fraction to keep the expected text short, so tests using this handler
        // pay whole amounts such as 3 or 5.
        _log.push_back(_name + " " + network + " " + std::to_string(static_cast<int>(revenue)) + " " + code);
    }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// Wires both wrappers and the AdServiceAdvertise in front of them to one service whose events the
// test raises itself. A test usually calls Initialized(), raises events and then runs Frame() to
// let the wrappers report.
class AdWrappers : public ::testing::Test {
protected:
    // A quarter of a second is exact in binary, so multiples of it compare with plain equality: 4
    // frames are exactly 1 s and 144 frames exactly 36 s.
    static constexpr float Delta = 0.25f;

    AdWrappers() {
        Platform::Services::SimulatedAdService::Settings settings;
        // With this off, nothing answers a load or closes a show by itself; the tests use Raise()
        // and SetReady() instead.
        settings.AutoEvents = false;
        service = std::make_shared<Platform::Services::SimulatedAdService>(settings);
        auto provider = std::make_shared<RecordingProvider>();
        // The concrete type is kept so that tests can read the recorded lists; the interstitial
        // reaches the same object through an AnalyticsController.
        analytics = provider;
        handlers = {std::make_shared<RecordingPaidHandler>("first", paid),
                    std::make_shared<RecordingPaidHandler>("second", paid)};
        interstitial = std::make_shared<AdServiceInterstitial>(
            audio, std::make_shared<Tolvar::Analytics::AnalyticsController>(provider), service, settings_);
        rewarded = std::make_shared<AdServiceRewarded>(audio, handlers, service, settings_);
        ads = std::make_shared<AdServiceAdvertise>(rewarded, interstitial, service, settings_);
    }
    ~AdWrappers() override {
        // One test has already disposed the rewarded wrapper when this runs, so Dispose() has to
        // bear a second call.
        interstitial->Dispose();
        rewarded->Dispose();
    }

    // One frame: the frame loop (task continuations), then both wrappers' ticks.
    void Frame() {
        // The loop goes first so that whatever a continuation changes is seen by the ticks of the
        // same frame. The other order could shift the frame counts the tests rely on.
        loop.RunFrame();
        interstitial->Tick();
        rewarded->Tick();
    }
    // Four frames, 1 s in all, let the continuations of Initialize() run as far as the first
    // loads.
    void Initialized() {
        ads->Initialize();
        for (int i = 0; i < 4; ++i) Frame();
    }
    // Seconds of frames until the next load of that kind is asked for.
    float SecondsUntilLoad(AdKind kind) {
        // The frame in which the load arrives is counted, so a pause of 1 s gives 4 * 0.25 = 1. If
        // no load ever comes, the limit of 10000 frames ends the loop with 2500 and the
        // expectation fails instead of hanging.
        const int before = service->Loads(kind);
        int frames = 0;
        while (service->Loads(kind) == before && frames < 10000) {
            Frame();
            ++frames;
        }
        return frames * Delta;
    }
    // The callback refers to the caller's vector, which must live until the result has been
    // delivered or the wrapper disposed.
    ShowCallback Record(std::vector<EShowResult>& into) {
        return [&into](EShowResult result) { into.push_back(result); };
    }

    Platform::PlayerLoop loop{Delta};
    AdServiceSettings settings_;
    std::shared_ptr<Platform::Services::SimulatedAdService> service;
    std::shared_ptr<CountingAudio> audio = std::make_shared<CountingAudio>();
    std::shared_ptr<RecordingProvider> analytics;
    // Declared before the handlers that write to it: members are destroyed in reverse order, so
    // the log goes after them.
    std::vector<std::string> paid;
    std::vector<std::shared_ptr<IRewardedAdvertisePaidHandler>> handlers;
    std::shared_ptr<AdServiceInterstitial> interstitial;
    std::shared_ptr<AdServiceRewarded> rewarded;
    std::shared_ptr<AdServiceAdvertise> ads;
};

TEST_F(AdWrappers, InitializationStartsTheServiceAndAsksForOneAdvertisementOfEachKind) {
    // Ticks before Initialize() must neither start the service nor ask for a load.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(service->Initializations(), 0);
    EXPECT_EQ(service->Loads(AdKind::Rewarded) + service->Loads(AdKind::Interstitial), 0);
    Initialized();
    EXPECT_EQ(service->Initializations(), 1);
    EXPECT_EQ(service->Loads(AdKind::Rewarded), 1);
    EXPECT_EQ(service->Loads(AdKind::Interstitial), 1);
    EXPECT_EQ(service->LastAdUnit(AdKind::Interstitial), "0000000000000001");
    EXPECT_EQ(service->LastAdUnit(AdKind::Rewarded), "0000000000000002");
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(service->Loads(AdKind::Rewarded), 1) << "no load is scheduled until the service answers";

    EXPECT_FALSE(ads->IsShowing());
    EXPECT_FALSE(ads->IsReadyOfferWall());
    EXPECT_FALSE(ads->IsReadyRewarded());
    // Readiness is looked up by the ad unit from the settings. Having asked for a load was not
    // enough to make it true.
    service->SetReady(AdKind::Rewarded, settings_.RewardKey, true);
    EXPECT_TRUE(ads->IsReadyRewarded());
    EXPECT_EQ(ads->IsAvailableRewarded(), ads->IsReadyRewarded());
}

TEST_F(AdWrappers, LoadFailuresInARowBackOffAndASuccessfulLoadStartsAgain) {
    Initialized();
    std::vector<float> delays;
    for (int i = 0; i < 7; ++i) {
        // Each round fails the load that the round before waited for, so the failures are
        // consecutive. The delay is their count squared, held at 36 s from the sixth on: the third
        // waits 3 * 3 = 9 s, the seventh 36 s and not 49 s.
        service->Raise(AdKind::Interstitial, AdEvent::LoadFailed);
        delays.push_back(SecondsUntilLoad(AdKind::Interstitial));
    }
    EXPECT_EQ(delays, (std::vector<float>{1, 4, 9, 16, 25, 36, 36}));
    service->Raise(AdKind::Interstitial, AdEvent::Loaded);
    service->Raise(AdKind::Interstitial, AdEvent::LoadFailed);
    EXPECT_EQ(SecondsUntilLoad(AdKind::Interstitial), 1.0f);
    // Two failures with no load between them count as two, giving 2 * 2 = 4 s; the second pause
    // replaces the first. The interstitial's failures above do not enter this count.
    service->Raise(AdKind::Rewarded, AdEvent::LoadFailed);
    service->Raise(AdKind::Rewarded, AdEvent::LoadFailed);
    EXPECT_EQ(SecondsUntilLoad(AdKind::Rewarded), 4.0f);
}

TEST_F(AdWrappers, AnInterstitialReportsFinishedAfterItClosedAndPausesLoadsFor300Seconds) {
    Initialized();
    service->SetReady(AdKind::Interstitial, settings_.InterKey, true);
    std::vector<EShowResult> results;
    ads->ShowInterstitial(Record(results));
    // The service is asked and the sound stopped inside the call itself; what waits for a tick is
    // the answer.
    EXPECT_EQ(service->Shows(AdKind::Interstitial), 1);
    EXPECT_EQ(audio->Stopped, 1);
    Frame();
    service->Raise(AdKind::Interstitial, AdEvent::Displayed);
    Frame();
    EXPECT_TRUE(results.empty()) << "a shown interstitial waits for its close";
    service->Raise(AdKind::Interstitial, AdEvent::Hidden);
    // By now the impression has been logged exactly once, although the callback has not yet run.
    EXPECT_EQ(analytics->Events,
              (std::vector<std::string>{R"(ad.impression.interstitial {"ad_place":"window_open"})"}));
    EXPECT_TRUE(results.empty());
    Frame();
    EXPECT_EQ(results, (std::vector<EShowResult>{EShowResult::Finished}));
    EXPECT_EQ(audio->Resumed, 1);

    // The reload pause: a show is refused (answered Waiting at the next tick), then a load 300 s on.
    ads->ShowInterstitial(Record(results));
    EXPECT_EQ(results.size(), 1u) << "never answered from inside the call";
    Frame();
    EXPECT_EQ(results.back(), EShowResult::Waiting);
    EXPECT_EQ(service->Shows(AdKind::Interstitial), 1);
    // The pause runs from the close, and two frames have passed since: the one that delivered
    // Finished and the one that delivered Waiting. That leaves 300 - 0.5 = 299.5 s, so the refused
    // show did not restart it.
    EXPECT_FLOAT_EQ(SecondsUntilLoad(AdKind::Interstitial), 300.0f - 2 * Delta);
}

TEST_F(AdWrappers, ARewardedAdvertisementIsFinishedWithItsRewardAndSkippedWithout) {
    Initialized();
    service->SetReady(AdKind::Rewarded, settings_.RewardKey, true);
    std::vector<EShowResult> results;
    ads->ShowRewarded(Record(results));
    service->Raise(AdKind::Rewarded, AdEvent::Displayed);
    // The reward does not end the show; the result is held back until Hidden arrives.
    service->Raise(AdKind::Rewarded, AdEvent::RewardReceived);
    Frame();
    EXPECT_TRUE(results.empty());
    service->Raise(AdKind::Rewarded, AdEvent::Hidden);
    Frame();
    Frame();
    EXPECT_EQ(results, (std::vector<EShowResult>{EShowResult::Finished}));

    // Within the 10 s pause a show is refused; ForceRequest loads at the next tick.
    ads->ShowRewarded(Record(results));
    Frame();
    // A refused rewarded show answers Failed where the interstitial answers Waiting, so callers
    // cannot treat the two alike.
    EXPECT_EQ(results.back(), EShowResult::Failed);
    EXPECT_EQ(service->Shows(AdKind::Rewarded), 1);
    const int loads = service->Loads(AdKind::Rewarded);
    rewarded->ForceRequest();
    Frame();
    EXPECT_EQ(service->Loads(AdKind::Rewarded), loads + 1);

    // Closed without the reward: Skipped; a reward that comes after that reaches nobody.
    results.clear();
    // The forced load has lifted the pause: this show is accepted although no Loaded event was
    // raised.
    ads->ShowRewarded(Record(results));
    EXPECT_EQ(service->Shows(AdKind::Rewarded), 2);
    service->Raise(AdKind::Rewarded, AdEvent::Hidden);
    Frame();
    // The result was settled in the frame before, so this late reward must neither turn Skipped
    // into Finished nor call the callback again.
    service->Raise(AdKind::Rewarded, AdEvent::RewardReceived);
    Frame();
    Frame();
    EXPECT_EQ(results, (std::vector<EShowResult>{EShowResult::Skipped}));
    // Three shows were requested and two accepted; the refused one left the sound alone.
    EXPECT_EQ(audio->Stopped, 2);
    EXPECT_GE(audio->Resumed, 2);
    EXPECT_FALSE(rewarded->InProgress());
}

TEST_F(AdWrappers, ADisplayFailureIsReportedAtTheNextTickWithoutAClose) {
    Initialized();
    service->SetReady(AdKind::Rewarded, settings_.RewardKey, true);
    std::vector<EShowResult> results;
    ads->ShowRewarded(Record(results));
    service->Raise(AdKind::Rewarded, AdEvent::DisplayFailed);
    Frame();
    EXPECT_EQ(results, (std::vector<EShowResult>{EShowResult::Failed}));
    // The 10 s pause begins when the failure is raised and one tick has already counted down: 9.75
    // s remain.
    EXPECT_FLOAT_EQ(rewarded->PauseHandler().Pause(), 10.0f - Delta);

    // Nothing loaded: the refused show hears Failed at the next tick, the service shows nothing.
    service->SetReady(AdKind::Rewarded, settings_.RewardKey, false);
    // 60 frames are 15 s, longer than the pause, so the refusal below comes from the missing
    // advertisement and not from the pause.
    for (int i = 0; i < 60; ++i) Frame();
    ads->ShowRewarded(Record(results));
    EXPECT_EQ(results.size(), 1u);
    Frame();
    EXPECT_EQ(results, (std::vector<EShowResult>{EShowResult::Failed, EShowResult::Failed}));
    EXPECT_EQ(service->Shows(AdKind::Rewarded), 1);
}

TEST_F(AdWrappers, RevenueOfOneFrameReachesEveryHandlerInArrivalOrderAtTheNextTick) {
    Initialized();
    // The currency is left at the event data's default, which shows up as USD in the log.
    service->Raise(AdKind::Rewarded, AdEvent::RevenuePaid, {.Network = "Alpha", .Revenue = 3});
    service->Raise(AdKind::Rewarded, AdEvent::RevenuePaid, {.Network = "Beta", .Revenue = 5});
    EXPECT_TRUE(paid.empty());
    Frame();
    // The first handler receives the whole queue before the second one starts, so the lines are
    // grouped by handler and keep arrival order within each group.
    EXPECT_EQ(paid, (std::vector<std::string>{"first Alpha 3 USD", "first Beta 5 USD", "second Alpha 3 USD",
                                              "second Beta 5 USD"}));
    // Delivery empties the queue; otherwise this tick would pay the same revenue twice.
    Frame();
    EXPECT_EQ(paid.size(), 4u);
}

TEST_F(AdWrappers, TheRevenueHandlerReportsToTheAnalyticsService) {
    Handlers::DefaultAdvertisePaidHandler handler(analytics);
    handler.OnAdvertisePaid("Alpha", 0.5, "USD");
    EXPECT_EQ(analytics->Revenues, (std::vector<std::string>{"Alpha 0.500000 USD"}));
}

TEST_F(AdWrappers, ADisposedWrapperHearsNothingAndForgetsItsShow) {
    Initialized();
    service->SetReady(AdKind::Rewarded, settings_.RewardKey, true);
    std::vector<EShowResult> results;
    ads->ShowRewarded(Record(results));
    // Disposing in the middle of a show drops the callback without any result, not even Failed.
    rewarded->Dispose();
    service->Raise(AdKind::Rewarded, AdEvent::RewardReceived);
    service->Raise(AdKind::Rewarded, AdEvent::Hidden);
    Frame();
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(rewarded->InProgress());
}

TEST_F(AdWrappers, IdleTicksAllocateNothing) {
    if (!VV_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under a sanitizer";
    Initialized();
    // One payment is delivered before counting so that buffers which grow on first use have
    // already grown.
    service->Raise(AdKind::Rewarded, AdEvent::RevenuePaid, {.Network = "Alpha", .Revenue = 3});
    Frame();
    const long before = TestSupport::Allocations.load();
    for (int i = 0; i < 200; ++i) {
        // Tick() is called directly instead of through Frame(), which keeps allocations of the
        // frame loop out of the count.
        interstitial->Tick();
        rewarded->Tick();
    }
    EXPECT_EQ(TestSupport::Allocations.load(), before);
}

TEST(AdServiceSettings, AdUnitIdsAreSixteenHexadecimalDigits) {
    EXPECT_NO_THROW(AdServiceSettings().Validate());
    EXPECT_TRUE(AdServiceSettings::IsAdUnitId("00ab00CD00ef0012"));
    for (const char* bad : {"", "000000000000001", "00000000000000001", "000000000000000g"}) {
        // Fresh settings in each round leave RewardKey as the one value that can make Validate()
        // throw.
        AdServiceSettings settings;
        settings.RewardKey = bad;
        EXPECT_THROW(settings.Validate(), std::invalid_argument) << bad;
    }
}

TEST(SimulatedAdService, TimedEventsLoadShowRewardAndClose) {
    Platform::Services::SimulatedAdService service;
    struct Log final : Platform::Services::IAdEventListener {
        std::vector<AdEvent> Events;
        void OnAdEvent(AdEvent event, const Platform::Services::AdEventData&) override { Events.push_back(event); }
    } log;
    // Declared after the listener, so the subscription ends before the listener is destroyed.
    Platform::Subscription token = service.Subscribe(AdKind::Rewarded, log);
    service.Load(AdKind::Rewarded, "R");
    // Nine updates make 4.5 s and the load is still running; the tenth reaches 5 s and completes
    // it.
    for (int i = 0; i < 9; ++i) service.Update(0.5f);
    EXPECT_FALSE(service.IsReady(AdKind::Rewarded, "R"));
    service.Update(0.5f);
    EXPECT_TRUE(service.IsReady(AdKind::Rewarded, "R"));
    service.Show(AdKind::Rewarded, "R");
    EXPECT_EQ(log.Events, (std::vector<AdEvent>{AdEvent::Loaded})) << "nothing is raised inside a call";
    for (int i = 0; i < 5; ++i) service.Update(0.5f);
    EXPECT_EQ(log.Events,
              (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Displayed, AdEvent::RewardReceived, AdEvent::Hidden}));
    // Showing used up the advertisement. Another show without a new load is answered with
    // DisplayFailed at the next update.
    EXPECT_FALSE(service.IsReady(AdKind::Rewarded, "R"));
    service.Show(AdKind::Rewarded, "R");
    service.Update(0.5f);
    EXPECT_EQ(log.Events.back(), AdEvent::DisplayFailed);
    token.Reset();
    service.Raise(AdKind::Rewarded, AdEvent::Hidden);
    EXPECT_EQ(log.Events.back(), AdEvent::DisplayFailed);
}

}  // namespace

namespace {

// Over the service's own timed events nothing is real: the impression says it was simulated and the
// make-believe revenue never reaches a handler.
TEST_F(AdWrappers, ASimulatedServiceMarksItsImpressionsAndPassesOnNoRevenue) {
    // AutoEvents keeps its default here, unlike in the fixture's service, and IsSimulated()
    // differs accordingly.
    Platform::Services::SimulatedAdService::Settings timed;
    timed.Revenue = 0.75;
    auto simulated = std::make_shared<Platform::Services::SimulatedAdService>(timed);
    ASSERT_TRUE(simulated->IsSimulated());
    EXPECT_FALSE(service->IsSimulated()) << "scripted by the test, as a network would be";
    auto provider = std::make_shared<RecordingProvider>();
    AdServiceInterstitial inter(audio, std::make_shared<Tolvar::Analytics::AnalyticsController>(provider), simulated,
                                settings_);
    AdServiceRewarded reward(audio, handlers, simulated, settings_);
    // No AdServiceAdvertise stands in front of these two wrappers, so the test subscribes them
    // itself.
    inter.SubscribeEvents();
    reward.SubscribeEvents();
    simulated->SetReady(AdKind::Interstitial, settings_.InterKey, true);
    simulated->SetReady(AdKind::Rewarded, settings_.RewardKey, true);
    std::vector<EShowResult> results;
    inter.Show(Record(results));
    reward.Show(Record(results));
    // 20 steps of 0.25 s make 5 s, twice the 2.5 s in which the timed test above sees a complete
    // show. The service is updated first so that the ticks of the same step can handle its events.
    for (int i = 0; i < 20; ++i) {
        simulated->Update(Delta);
        loop.RunFrame();
        inter.Tick();
        reward.Tick();
    }
    EXPECT_EQ(results, (std::vector<EShowResult>{EShowResult::Finished, EShowResult::Finished}));
    EXPECT_EQ(
        provider->Events,
        (std::vector<std::string>{R"(ad.impression.interstitial {"ad_place":"window_open","simulated":"True"})"}));
    EXPECT_TRUE(paid.empty());
    inter.Dispose();
    reward.Dispose();
}

}  // namespace
