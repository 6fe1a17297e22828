/*
 * Tests how application events reach waiting tasks and how process signals become a quit. Events
 * are raised on a PlayerLoop between or during frames, and small coroutines record what they saw
 * once the loop resumes them. The signal test also swaps in its own handler, to see that
 * QuitSignals gives back what it found.
 */
#include <csignal>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ApplicationEvents.hpp"
#include "platform/core/Awaitables.hpp"

using namespace Platform;

namespace {

// Returns the number of the frame in which the quit arrived, or -1 if the wait ended without one.
Task<int> FrameOfQuit(PlayerLoop& loop) {
    bool completed = co_await WaitForQuit();
    co_return completed ? loop.Time().FrameCount : -1;
}

// The save-on-every-pause loop: runs until its token ends it.
Task<> RecordPauses(PlayerLoop& loop, CancellationToken token, std::vector<bool>& states) {
    for (;;) {
        // False means that the token ended the wait; the loop then leaves normally and the task
        // completes without an exception.
        bool changed = co_await WaitForPauseChange(token);
        if (!changed) break;
        states.push_back(loop.IsPaused());
    }
}

// Global because a signal handler receives only the signal number and cannot carry a reference to
// a test's local.
int g_previousHandlerCalls = 0;
extern "C" void CountingHandler(int) { ++g_previousHandlerCalls; }

}  // namespace

TEST(ApplicationEventWaits, QuitResumesTheWaitInTheFrameItWasRaised) {
    PlayerLoop loop;
    Task<int> task = FrameOfQuit(loop);
    task.Start();
    loop.RunFrames(3);
    EXPECT_FALSE(task.IsCompleted());
    [[maybe_unused]] auto quitter = loop.Add(LoopPhase::Tick, "quit", [&loop] {
        // Three frames have run already, so this fires in the second of the next three. The result
        // of 5 shows that the task resumed in that frame and not in the one after.
        if (loop.Time().FrameCount == 5) loop.RequestQuit();
    });
    loop.RunFrames(3);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), 5);
}

TEST(ApplicationEventWaits, PauseLoopSeesEachChangeAndEndsWithItsToken) {
    PlayerLoop loop;
    CancellationSource source;
    std::vector<bool> states;
    // An event before the wait exists is not kept.
    loop.Raise(ApplicationEvent::Paused);
    Task<> task = RecordPauses(loop, source.Token(), states);
    task.Start();
    loop.RunFrame();
    EXPECT_TRUE(states.empty());
    loop.Raise(ApplicationEvent::Resumed);
    loop.RunFrame();
    loop.Raise(ApplicationEvent::FocusLost);  // not a pause change
    loop.RunFrame();
    loop.Raise(ApplicationEvent::Paused);
    loop.RunFrame();
    // Only the two changes raised while the task waited are here: Resumed gives false and the last
    // Paused gives true.
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    source.Cancel();
    loop.RunFrame();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(states.size(), 2u);
}

TEST(ApplicationEventWaits, NeedARunningLoop) {
    ASSERT_EQ(PlayerLoop::Current(), nullptr);
    // The exception comes from the call itself; nothing awaits the result.
    EXPECT_THROW(WaitForQuit(), std::logic_error);
}

TEST(QuitSignals, EachSignalQuitsAtTheNextFrameAndThePreviousHandlerComesBack) {
    for (int signal : {SIGINT, SIGTERM}) {
        g_previousHandlerCalls = 0;
        // The struct keyword is required because sigaction is also the name of a function.
        struct sigaction counting {};
        counting.sa_handler = CountingHandler;
        struct sigaction original {};
        sigaction(signal, &counting, &original);
        {
            // Created after the counting handler is installed, so that handler is the one it has
            // to put back when the block ends.
            QuitSignals guard;
            PlayerLoop loop;
            std::vector<ApplicationEvent> seen;
            [[maybe_unused]] auto subscription = loop.Subscribe([&seen](ApplicationEvent e) { seen.push_back(e); });
            Task<int> task = FrameOfQuit(loop);
            task.Start();
            loop.RunFrame();
            std::raise(signal);
            // The handler only set a flag: nothing ran yet.
            EXPECT_FALSE(loop.QuitRequested());
            EXPECT_TRUE(seen.empty());
            loop.RunFrame();
            EXPECT_TRUE(loop.QuitRequested()) << signal;
            EXPECT_EQ(seen, std::vector<ApplicationEvent>{ApplicationEvent::Quit});
            ASSERT_TRUE(task.IsCompleted());
            EXPECT_EQ(task.Result(), 2);
            loop.Run();  // returns at once: quit was requested
        }
        // The frame that raised the quit used up the pending flag, so nothing carries over to the
        // next signal.
        EXPECT_FALSE(QuitSignals::TakePending());
        std::raise(signal);
        // Exactly one call: the signal raised under the guard did not reach this handler, and the
        // one raised after it did.
        EXPECT_EQ(g_previousHandlerCalls, 1) << signal;
        // Puts back the handling that the process had before the test.
        sigaction(signal, &original, nullptr);
    }
}
