/*
 * Runs PlayerLoop for a known number of frames and checks the order of callbacks, the clocks,
 * events and the lifetime of subscriptions. Most loops use a fixed delta, so time moves by whole
 * frames and results are exact; one test feeds a ManualClock to a real-time loop. Add and
 * Subscribe return a Subscription that keeps the callback registered, so tests hold it in a local
 * even where nothing reads it. Constructing a loop also makes it and its task scheduler current,
 * and destroying the current one hands that role to the latest loop still alive.
 */
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"

using namespace Platform;

TEST(PlayerLoopTest, PhasesRunInTheDocumentedOrder) {
    PlayerLoop loop(0.5f);
    std::vector<std::string> order;
    // Registered in exactly the reverse of the expected order, so a loop that ran callbacks as
    // they were added would fail.
    const std::pair<LoopPhase, const char*> phases[] = {
        {LoopPhase::Render, "Render"},
        {LoopPhase::Gui, "Gui"},
        {LoopPhase::Physics, "Physics"},
        {LoopPhase::Tweens, "Tweens"},
        {LoopPhase::LateUpdate, "LateUpdate"},
        {LoopPhase::LateTick, "LateTick"},
        {LoopPhase::TaskContinuations, "TaskContinuations"},
        {LoopPhase::Update, "Update"},
        {LoopPhase::Tick, "Tick"},
        {LoopPhase::Input, "Input"},
        {LoopPhase::MainThreadQueue, "MainThreadQueue"},
    };
    // Dropping a token removes its callback, so all of them must be held until the frame has run.
    std::vector<Subscription> held;
    for (auto [phase, name] : phases)
        held.push_back(loop.Add(phase, name, [&order, n = std::string(name)] { order.push_back(n); }));
    // Work posted to the main thread runs before the callbacks of the MainThreadQueue phase,
    // although it was posted after they were added.
    loop.MainThread().Post([&order] { order.push_back("posted"); });
    loop.RunFrame();
    EXPECT_EQ(order,
              (std::vector<std::string>{"posted", "MainThreadQueue", "Input", "Tick", "Update", "TaskContinuations",
                                        "LateTick", "LateUpdate", "Tweens", "Physics", "Gui", "Render"}));
}

TEST(PlayerLoopTest, FixedDeltaAdvancesEveryClock) {
    PlayerLoop loop(0.25f);
    // Four frames of 0.25 s make 1.0 s of real time and 1000 ms of UTC time; the scale doubles
    // each scaled delta to 0.5, which makes 2.0 s.
    loop.Time().TimeScale = 2.0f;
    std::int64_t utcBefore = loop.Clock().UtcNowMilliseconds();
    loop.RunFrames(4);
    const FrameTime& t = loop.Time();
    EXPECT_EQ(t.FrameCount, 4);
    EXPECT_FLOAT_EQ(t.UnscaledDeltaTime, 0.25f);
    EXPECT_FLOAT_EQ(t.DeltaTime, 0.5f);
    EXPECT_DOUBLE_EQ(t.Time, 2.0);
    EXPECT_DOUBLE_EQ(t.RealtimeSinceStartup, 1.0);
    EXPECT_EQ(loop.Clock().UtcNowMilliseconds() - utcBefore, 1000);
    // The target rate does not follow the fixed delta, which would make it 1 / 0.25 = 4.
    EXPECT_EQ(t.TargetFrameRate, 60);
}

TEST(PlayerLoopTest, RealTimeModeReadsTheClockAndCapsLongFrames) {
    ManualClock clock;
    PlayerLoop loop(clock);
    clock.Advance(0.1);
    loop.RunFrame();
    EXPECT_NEAR(loop.Time().UnscaledDeltaTime, 0.1f, 1e-6f);
    // A stall of 10 s reaches the callbacks as a step of a third of a second, while real time
    // still counts 0.1 + 10 = 10.1 s.
    clock.Advance(10.0);
    loop.RunFrame();
    EXPECT_NEAR(loop.Time().UnscaledDeltaTime, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(loop.Time().RealtimeSinceStartup, 10.1, 1e-9);  // real time itself is not capped
    EXPECT_EQ(loop.ManualTime(), nullptr);
}

TEST(PlayerLoopTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    PlayerLoop loop;
    int after = 0;
    // The throwing callback is added first, so the second one runs only if the exception is caught
    // per callback. It also stays registered: two frames log two errors.
    auto broken = loop.Add(LoopPhase::Tick, "Broken", [] { throw std::runtime_error("bad tick"); });
    auto fine = loop.Add(LoopPhase::Tick, "Fine", [&after] { ++after; });
    loop.RunFrames(2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(sink.Messages(LogLevel::Error).size(), 2u);
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Tick 'Broken' failed: bad tick"));
}

TEST(PlayerLoopTest, CallbacksAddedOrRemovedDuringAPhase) {
    PlayerLoop loop;
    std::vector<std::string> order;
    // Declared ahead of `first` because its callback captures them by reference.
    Subscription second, late;
    // Frame 1 adds `late`, which has to wait for frame 2. Frame 2 removes `second` before its
    // turn, so it is skipped in that same frame. Frame 3 runs `first` and `late`.
    auto first = loop.Add(LoopPhase::Update, "first", [&] {
        order.push_back("first");
        if (loop.Time().FrameCount == 1) late = loop.Add(LoopPhase::Update, "late", [&] { order.push_back("late"); });
        if (loop.Time().FrameCount == 2) second.Reset();
    });
    second = loop.Add(LoopPhase::Update, "second", [&] { order.push_back("second"); });
    loop.RunFrames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first", "late", "first", "late"}));
}

TEST(PlayerLoopTest, ApplicationEventsAndQuit) {
    PlayerLoop loop;
    std::vector<ApplicationEvent> seen;
    auto listener = loop.Subscribe([&seen](ApplicationEvent e) { seen.push_back(e); });
    loop.Raise(ApplicationEvent::FocusLost);
    // Run returns without starting a fourth frame, and the request reaches the listener as a Quit
    // event after the FocusLost raised by hand.
    auto quit = loop.Add(LoopPhase::Update, "quit", [&loop] {
        if (loop.Time().FrameCount == 3) loop.RequestQuit();
    });
    loop.Run();  // fixed delta: no pacing, ends after frame 3
    EXPECT_EQ(loop.Time().FrameCount, 3);
    EXPECT_EQ(seen, (std::vector<ApplicationEvent>{ApplicationEvent::FocusLost, ApplicationEvent::Quit}));
    listener.Reset();
    loop.Raise(ApplicationEvent::Paused);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(PlayerLoopTest, ThrowingApplicationListenerIsLoggedAndTheOthersHear) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    PlayerLoop loop;
    int heard = 0;
    // Both throwing listeners are subscribed ahead of the counting one, so it hears the event only
    // if each failure is contained.
    auto broken = loop.Subscribe([](ApplicationEvent) { throw std::runtime_error("listener broke"); });
    auto odd = loop.Subscribe([](ApplicationEvent) { throw 42; });  // not a std::exception
    auto fine = loop.Subscribe([&heard](ApplicationEvent) { ++heard; });
    EXPECT_NO_THROW(loop.RequestQuit());
    EXPECT_EQ(heard, 1);
    // The quit request stands even though two listeners threw while hearing of it.
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "Application event listener failed: listener broke"));
    EXPECT_EQ(sink.Messages(LogLevel::Error).size(), 2u);
}

TEST(PlayerLoopTest, NestedLoopsRestoreTheCurrentOne) {
    PlayerLoop outer;
    EXPECT_EQ(PlayerLoop::Current(), &outer);
    {
        PlayerLoop inner;
        EXPECT_EQ(PlayerLoop::Current(), &inner);
        EXPECT_EQ(TaskScheduler::Current(), &inner.Tasks());
    }
    EXPECT_EQ(PlayerLoop::Current(), &outer);
    EXPECT_EQ(TaskScheduler::Current(), &outer.Tasks());
}

// Tokens know whether their loop lives, and a new loop in a dead one's storage (numbering its callbacks
// from 1 again) is never reached through the dead one's tokens.
TEST(PlayerLoopTest, SubscriptionsOutliveTheirLoopWithoutReachingTheNextOne) {
    // The optional builds both loops in the same storage, so a token that compared only addresses
    // and callback numbers would take the second loop for the first.
    std::optional<PlayerLoop> loop;
    loop.emplace();
    int oldRuns = 0, newRuns = 0, heard = 0;
    Subscription stale = loop->Add(LoopPhase::Update, "old", [&oldRuns] { ++oldRuns; });
    Subscription staleListener = loop->Subscribe([&heard](ApplicationEvent) { ++heard; });
    EXPECT_TRUE(stale.Active());
    loop.reset();
    EXPECT_FALSE(stale.Active());
    loop.emplace();
    Subscription fresh = loop->Add(LoopPhase::Update, "new", [&newRuns] { ++newRuns; });
    // Adds 10 where the old listener adds 1, so the total shows which of them heard the event.
    Subscription freshListener = loop->Subscribe([&heard](ApplicationEvent) { heard += 10; });
    // Both ways of letting go of a stale token are tried, Reset and assignment. If either reached
    // the new loop, it would remove the fresh callback or listener and leave its count at 0.
    stale.Reset();
    staleListener = Subscription();
    loop->RunFrame();
    loop->Raise(ApplicationEvent::FocusLost);
    EXPECT_EQ(oldRuns, 0);
    EXPECT_EQ(newRuns, 1);
    EXPECT_EQ(heard, 10);
    // Moving a token keeps one subscription; dropping the last holder removes it.
    Subscription moved = std::move(fresh);
    EXPECT_FALSE(fresh.Active());
    loop->RunFrame();
    EXPECT_EQ(newRuns, 2);
    moved = Subscription();
    loop->RunFrame();
    EXPECT_EQ(newRuns, 2);
}

TEST(PlayerLoopTest, LoopsEndingOutOfOrderLeaveALiveCurrentOne) {
    auto first = std::make_unique<PlayerLoop>();
    auto second = std::make_unique<PlayerLoop>();
    first.reset();  // not the current one: the current loop and its tasks stay
    EXPECT_EQ(PlayerLoop::Current(), second.get());
    EXPECT_EQ(TaskScheduler::Current(), &second->Tasks());
    second.reset();  // the one before it is gone: nothing is current
    EXPECT_EQ(PlayerLoop::Current(), nullptr);
    EXPECT_EQ(TaskScheduler::Current(), nullptr);
    // The latest loop still alive takes over, also past a dead one in between.
    auto outer = std::make_unique<PlayerLoop>();
    auto middle = std::make_unique<PlayerLoop>();
    auto inner = std::make_unique<PlayerLoop>();
    // Middle was the current loop before inner, so when inner ends its direct predecessor is
    // already gone and the search must go on to outer.
    middle.reset();
    inner.reset();
    EXPECT_EQ(PlayerLoop::Current(), outer.get());
    EXPECT_EQ(TaskScheduler::Current(), &outer->Tasks());
}
