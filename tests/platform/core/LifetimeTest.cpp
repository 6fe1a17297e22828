// Work started on behalf of an owner ends with it: waiting tasks are destroyed where they wait and
// never resume, token-bound waits end, guarded callbacks do nothing; finished tasks are let go.
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Lifetime.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"

namespace Platform {
namespace {

// Counts its resumptions; `held` lives as long as the task's frame.
Task<> Waits(int frames, int& resumed, std::shared_ptr<int> held) {
    co_await Frames(frames);
    ++resumed;
    ++*held;
}

Task<> Fails() {
    co_await NextFrame();
    throw std::runtime_error("it broke");
}

TEST(LifetimeTest, EndingDestroysWaitingTasksWithWhatTheyHold) {
    PlayerLoop loop;
    Lifetime lifetime;
    int resumed = 0;
    auto held = std::make_shared<int>(0);
    lifetime.Run(Waits(2, resumed, held));
    lifetime.Run(Waits(50, resumed, held));
    loop.RunFrames(5);
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(lifetime.Running(), 1u);
    EXPECT_EQ(held.use_count(), 2) << "the waiting task holds its frame";
    lifetime.End();
    EXPECT_EQ(held.use_count(), 1) << "ending freed the waiting task's frame";
    loop.RunFrames(60);
    EXPECT_EQ(resumed, 1);
    // An ended lifetime starts nothing.
    lifetime.Run(Waits(0, resumed, held));
    loop.RunFrames(2);
    EXPECT_EQ(resumed, 1);
}

TEST(LifetimeTest, TokenAndGuardEndWithIt) {
    PlayerLoop loop;
    Lifetime lifetime;
    int calls = 0;
    auto callback = lifetime.Guard([&calls](int n) { calls += n; });
    callback(2);
    const CancellationToken token = lifetime.Token();
    EXPECT_FALSE(token.IsCancellationRequested());
    lifetime.End();
    callback(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(lifetime.Alive().expired());
}

TEST(LifetimeTest, AFailingTaskIsReportedAndFinishedOnesAreLetGo) {
    PlayerLoop loop;
    TestLogSink sink;
    ScopedLogSink scoped(sink);
    TaskErrors::ResetCount();
    Lifetime lifetime;
    lifetime.Run(Fails());
    loop.RunFrames(2);
    EXPECT_EQ(TaskErrors::UnobservedCount(), 1);
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "it broke"));
    int resumed = 0;
    auto held = std::make_shared<int>(0);
    for (int i = 0; i < 100; ++i) lifetime.Run(Waits(0, resumed, held));
    loop.RunFrames(2);
    EXPECT_EQ(resumed, 100);
    EXPECT_EQ(lifetime.Running(), 0u);
    TaskErrors::ResetCount();
}

}  // namespace
}  // namespace Platform
