// The game scene's start (handlers on their bar slices, hooks, the bar to full, the fade) and the
// per-frame feature loop.
#include <gtest/gtest.h>

#include "app/game/GameSceneLifecycle.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/Errors.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace {

using namespace Ecs::Game;
using Ecs::Scenes::ESceneState;

// Keeps every progress value in order, so a test can compare the bar's whole course and not just
// its end. Before the first value the progress reads 0.
struct SplashRecorder : Ecs::Scenes::ISplashScreenView {
    void Show() override {}
    void SetProgress(float value) override { Values.push_back(value); }
    void FadeOut() override { ++Fades; }
    float Progress() const override { return Values.empty() ? 0 : Values.back(); }
    std::vector<float> Values;
    int Fades = 0;
};

// A scripted loading step: it logs its name, makes one report per frame, and then finishes or
// throws. Fails chooses whether it throws; Reported matters only together with Fails and picks the
// error type that marks a failure as already shown.
struct Handler : IOnGameSceneLoaded {
    Handler(std::vector<std::string>& log, std::string name, std::vector<float> reports, bool fails = false)
        : Log(log), Name(std::move(name)), Reports(std::move(reports)), Fails(fails) {}
    Platform::Task<> OnGameSceneLoaded(LoadSceneProgress& progress, std::span<Platform::GameObject* const>) override {
        // Logged before the first wait, so a handler that fails later still shows that it was
        // started.
        Log.push_back(Name);
        for (float r : Reports) {
            // Waiting before each report spreads the values over frames, which lets a test stop
            // the start halfway through.
            co_await Platform::NextFrame();
            progress.SetProgress(r);
        }
        if (Fails && Reported) throw Platform::ReportedError(Name + " broke, and said so");
        if (Fails) throw std::runtime_error(Name + " broke");
    }
    std::vector<std::string>& Log;
    std::string Name;
    std::vector<float> Reports;
    bool Fails;
    bool Reported = false;
};

// Logs into the same list as the handlers, which makes their relative order visible.
struct Hook : IOnGameSceneInitialized {
    Hook(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
    void OnGameSceneInitialized() override { Log.push_back(Name); }
    std::vector<std::string>& Log;
    std::string Name;
};

// Runs a scene start on a hand-driven player loop, with a recording splash and one log shared by
// handlers and hooks.
class GameSceneStartTest : public ::testing::Test {
protected:
    void Run(std::vector<std::shared_ptr<IOnGameSceneLoaded>> handlers) {
        std::vector<std::shared_ptr<IOnGameSceneInitialized>> hooks{std::make_shared<Hook>(log, "hook1"),
                                                                    std::make_shared<Hook>(log, "hook2")};
        handler = std::make_unique<LocalSceneHandler>(std::move(handlers), hooks, splash, scenes);
        const Ecs::Entity scene = scenes.World.Create(ESceneState::None);
        handler->OnSceneStateChanged(scene, ESceneState::PrepareToLoad);
        // Preparing alone must leave the bar untouched; the start begins with the Loaded state.
        EXPECT_TRUE(splash->Values.empty());
        handler->OnSceneStateChanged(scene, ESceneState::Loaded);
        // One second of frames is ample: four handlers with two reports each need 8 and the final
        // run of the bar about 30 more.
        loop.RunFrames(60);
    }
    Platform::PlayerLoop loop{1.0f / 60.0f};
    Ecs::Scenes::SceneContext scenes;
    std::shared_ptr<SplashRecorder> splash = std::make_shared<SplashRecorder>();
    std::unique_ptr<LocalSceneHandler> handler;
    std::vector<std::string> log;
};

TEST_F(GameSceneStartTest, HandlersFillTheirSlicesThenHooksRunAndTheBarRunsToFullBeforeTheFade) {
    std::vector<std::shared_ptr<IOnGameSceneLoaded>> handlers;
    for (const char* name : {"h1", "h2", "h3", "h4"})
        handlers.push_back(std::make_shared<Handler>(log, name, std::vector<float>{0.5f, 1.0f}));
    Run(handlers);

    // The handlers share the range 0.5 to 0.9, so each of the four has a slice of 0.1. The first
    // one's reports of 0.5 and 1.0 become 0.55 and 0.6, and the second goes on from 0.6.
    std::vector<float> expected{0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 0.9f, 0.95f};
    // The final run climbs by 0.00333 a frame from 0.95 and reaches 1 at i = 15, since 15 *
    // 0.00333 = 0.05. The remaining frames stay at 1, and one closing 1.0 makes 42 values in all.
    for (int i = 0; i < 30; ++i) expected.push_back(std::min(1.0f, 0.95f + static_cast<float>(i) * 0.0033333336f));
    expected.push_back(1.0f);
    ASSERT_EQ(splash->Values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(splash->Values[i], expected[i], 1e-5f) << i;
    EXPECT_FLOAT_EQ(splash->Values[11 + 15], 1.0f);  // clamped from the sixteenth frame on
    EXPECT_EQ(log, (std::vector<std::string>{"h1", "h2", "h3", "h4", "hook1", "hook2"}));
    EXPECT_EQ(splash->Fades, 1);
    EXPECT_TRUE(handler->Completed());
}

TEST_F(GameSceneStartTest, HandlerReportingNothingLeavesTheNextSliceWhereItsOwnStarted) {
    Run({std::make_shared<Handler>(log, "quiet", std::vector<float>{}),
         std::make_shared<Handler>(log, "loud", std::vector<float>{1.0f})});
    // The first slice never reported: the second starts at the progress object's last value, 0.
    ASSERT_GE(splash->Values.size(), 3u);
    EXPECT_FLOAT_EQ(splash->Values[0], 0.5f);
    // Two handlers give slices of 0.2, so a full report from a start of 0 lands on 0 + 0.2.
    EXPECT_FLOAT_EQ(splash->Values[1], 0.2f);
    // After the handlers the bar is set to 0.9 outright, wherever the slices ended.
    EXPECT_FLOAT_EQ(splash->Values[2], 0.9f);
}

TEST_F(GameSceneStartTest, FailingHandlerStopsTheStartWithTheSplashUp) {
    Platform::TestLogSink sink;
    // Installed before the run so that the error is captured, and declared after the sink so that
    // it is removed before the sink is destroyed.
    Platform::ScopedLogSink scoped(sink);
    Run({std::make_shared<Handler>(log, "h1", std::vector<float>{1.0f}),
         std::make_shared<Handler>(log, "broken", std::vector<float>{0.5f}, true),
         std::make_shared<Handler>(log, "h3", std::vector<float>{1.0f})});
    // Neither the third handler nor the hooks run after the failure.
    EXPECT_EQ(log, (std::vector<std::string>{"h1", "broken"}));
    // Three handlers give slices of 0.4 / 3. One full slice and half of the second make 0.5 + 0.2
    // = 0.7, where the bar stays.
    EXPECT_NEAR(splash->Values.back(), 0.5f + 0.4f / 3 * 1.5f, 1e-5f);
    EXPECT_EQ(splash->Fades, 0);
    EXPECT_FALSE(handler->Completed());
    EXPECT_TRUE(sink.Contains(Platform::LogLevel::Error, "broken broke"));
    // The exception does not leave the frame loop; its message is kept on the handler for the
    // caller to read.
    EXPECT_EQ(handler->Failure(), "broken broke");
}

// A failure its handler reported already (the saved game that cannot be loaded) stops the start as
// well, but is not logged a second time: the run shows it once.
TEST_F(GameSceneStartTest, AReportedFailureStopsTheStartWithoutASecondLine) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    auto broken = std::make_shared<Handler>(log, "save", std::vector<float>{0.5f}, true);
    // Has to be set before the run, because the handler reads it at the moment it throws.
    broken->Reported = true;
    Run({broken, std::make_shared<Handler>(log, "after", std::vector<float>{1.0f})});
    EXPECT_EQ(log, std::vector<std::string>{"save"});
    EXPECT_FALSE(handler->Completed());
    // Skipping the log line does not lose the reason, which is still available here.
    EXPECT_EQ(handler->Failure(), "save broke, and said so");
    // Checks every level, so the failure may not reappear as a warning or a note either.
    EXPECT_TRUE(sink.Entries().empty());
}

TEST_F(GameSceneStartTest, DisposingTheScopeEndsAWaitingStart) {
    // Completes an ordinary start with no handlers first. Its values stay in the recorder, which
    // is why the check below compares counts instead of expecting an empty list.
    Run({});
    handler =
        std::make_unique<LocalSceneHandler>(std::vector<std::shared_ptr<IOnGameSceneLoaded>>{std::make_shared<Handler>(
                                                log, "slow", std::vector<float>(50, 0.1f))},
                                            std::vector<std::shared_ptr<IOnGameSceneInitialized>>{}, splash, scenes);
    handler->OnSceneStateChanged(scenes.World.Create(ESceneState::Loaded), ESceneState::Loaded);
    // Three frames into fifty reports, the handler is certain to be waiting when it is disposed.
    loop.RunFrames(3);
    handler->Dispose();
    const std::size_t seen = splash->Values.size();
    // Long enough for all the remaining reports, so an unchanged count means the waiting start was
    // really ended.
    loop.RunFrames(60);
    EXPECT_EQ(splash->Values.size(), seen);
}

// ---------------------------------------------------------------- feature loop

struct Feature : IGameExecuteFeature {
    Feature(std::vector<std::string>& log, std::string name, bool fails = false)
        : Log(log), Name(std::move(name)), Fails(fails) {}
    // Logs before throwing, so a failing feature still shows up in the order of execution.
    void Execute(Ecs::World&) override {
        Log.push_back(Name);
        if (Fails) throw std::runtime_error("feature broke");
    }
    std::vector<std::string>& Log;
    std::string Name;
    bool Fails;
};

// Shares the log with the features but runs from the initialisation call, not from a tick.
struct Subscriber : IGameSubscribeFeature {
    Subscriber(std::vector<std::string>& log, std::string name) : Log(log), Name(std::move(name)) {}
    void Subscribe(Ecs::World&) override { Log.push_back(Name); }
    std::vector<std::string>& Log;
    std::string Name;
};

// Its fixed entry marks where the state machines run within a frame.
struct Fsm : IStateMachineStep {
    explicit Fsm(std::vector<std::string>& log) : Log(log) {}
    void Execute() override { Log.push_back("fsm"); }
    std::vector<std::string>& Log;
};

TEST(GameExecuteFeatureHandlerTest, RunsNothingUntilInitializedThenFeaturesInOrderAndTheStateMachinesLast) {
    Platform::TestLogSink sink;
    Platform::ScopedLogSink scoped(sink);
    std::vector<std::string> log;
    GameContext game({});
    auto timings = std::make_shared<FeatureTimings>();
    // Switched on before the first tick so that the counts below cover both full frames.
    timings->Enabled = true;
    GameExecuteFeatureHandler loop(
        {std::make_shared<Feature>(log, "a"), std::make_shared<Feature>(log, "broken", true),
         std::make_shared<Feature>(log, "b")},
        {std::make_shared<Subscriber>(log, "damage"), std::make_shared<Subscriber>(log, "bangs")},
        std::make_shared<Fsm>(log), game, timings);

    // Ticks can arrive before the scene is ready. This one must run nothing, and it does not
    // appear in the call counts either.
    loop.Tick();
    EXPECT_TRUE(log.empty());
    loop.OnGameSceneInitialized();
    EXPECT_EQ(log, (std::vector<std::string>{"damage", "bangs"}));
    log.clear();
    loop.Tick();
    loop.Tick();
    // The broken feature stops neither b nor the state machines, and it is tried again in the
    // second frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "broken", "b", "fsm", "a", "broken", "b", "fsm"}));
    // A failing feature is reported once, not every frame.
    EXPECT_EQ(sink.Messages(Platform::LogLevel::Error).size(), 1u);
    // Timed per feature type: the three features share one.
    ASSERT_EQ(timings->Entries.size(), 2u);
    // Three features over two frames make 6 calls, so the two that threw are counted as well.
    EXPECT_EQ(timings->Entries[0].Calls, 6);
    EXPECT_EQ(timings->Entries[1].Calls, 2);
}

TEST(GameContextTest, PublishesItsWorldSubscribesListenersInOrderAndClearsTheAccessPointWhenItEnds) {
    struct Listener : Ecs::IContextSubscribeFeature<GameContext> {
        Listener(std::vector<std::string>& log, std::string name, bool fails = false)
            : Log(log), Name(std::move(name)), Fails(fails) {}
        void Subscribe(Ecs::World& world) override {
            Log.push_back(Name);
            // Checked from inside Subscribe: the access point has to be set before the first
            // listener runs, because a listener may already use it.
            EXPECT_EQ(GameContext::Static(), &world);
            if (Fails) throw std::runtime_error("no");
        }
        std::vector<std::string>& Log;
        std::string Name;
        bool Fails;
    };
    std::vector<std::string> log;
    {
        // The inner block ends the context's life, so that the next check sees the state after its
        // destructor.
        GameContext context({std::make_shared<Listener>(log, "1"), std::make_shared<Listener>(log, "2")});
        EXPECT_EQ(GameContext::Static(), &context.World);
    }
    EXPECT_EQ(GameContext::Static(), nullptr);
    // The first listener throws, so the second is never reached and "4" is missing from the log.
    EXPECT_THROW(GameContext({std::make_shared<Listener>(log, "3", true), std::make_shared<Listener>(log, "4")}),
                 std::runtime_error);
    EXPECT_EQ(log, (std::vector<std::string>{"1", "2", "3"}));
    // An object whose constructor throws gets no destructor call, so the access point has to be
    // cleared on the failure path itself. Otherwise it would point at a world that is gone.
    EXPECT_EQ(GameContext::Static(), nullptr);
}

}  // namespace
