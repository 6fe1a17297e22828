/*
 * Checks how coroutine tasks wait on a PlayerLoop: in which frame and order they resume, how
 * cancellation and exceptions travel, and what happens when tasks are destroyed in the middle of a
 * wait. A task is lazy; Start runs it up to its first suspension, where its wait is registered
 * with the loop's scheduler, and the TaskContinuations phase of a later or the same frame resumes
 * it. Helper coroutines report through references to locals of the test, so those locals must
 * outlive the tasks. PendingCount shows whether destroyed tasks took their waits with them.
 */
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "platform/core/WhenAll.hpp"

using namespace Platform;

namespace {

// Quarter-second frames keep every time sum exact in binary.
constexpr float Delta = 0.25f;

// One entry per row of the frame table. CancellableWait borrows two of them just to choose between
// frame and time waits, so the durations in their names do not apply there.
enum class WaitKind {
    NextFrame,
    Frames3,
    Frames0,
    Realtime05,
    Realtime0,
    Scaled05,
    UntilFrame6,
    UntilTrue,
    Milliseconds500
};

struct WaitCase {
    // Becomes the last part of the generated test's name, so it must be unique and made of letters
    // and digits.
    const char* name;
    WaitKind kind;
    int expectedFrame;  // frame whose continuation phase resumes the task (started in frame 3's Tick)
};

// Both conditions are locals of the coroutine, so they live in its frame and still exist whenever
// the scheduler checks them during the wait.
Task<int> WaitThenReadFrame(WaitKind kind, PlayerLoop& loop) {
    std::function<bool()> condition = [&loop] { return loop.Time().FrameCount >= 6; };
    std::function<bool()> always = [] { return true; };
    switch (kind) {
        case WaitKind::NextFrame:
            co_await NextFrame();
            break;
        case WaitKind::Frames3:
            co_await Frames(3);
            break;
        case WaitKind::Frames0:
            co_await Frames(0);
            break;
        case WaitKind::Realtime05:
            co_await DelayRealtime(0.5);
            break;
        case WaitKind::Realtime0:
            co_await DelayRealtime(0.0);
            break;
        case WaitKind::Scaled05:
            co_await DelayScaled(0.5);
            break;
        case WaitKind::UntilFrame6:
            co_await WaitUntil(condition);
            break;
        case WaitKind::UntilTrue:
            co_await WaitUntil(always);
            break;
        case WaitKind::Milliseconds500:
            co_await DelayMilliseconds(500);
            break;
    }
    co_return loop.Time().FrameCount;
}

class AwaitableFrames : public ::testing::TestWithParam<WaitCase> {};

TEST_P(AwaitableFrames, ResumesOnTheExpectedFrame) {
    PlayerLoop loop(Delta);
    loop.Time().TimeScale = 0.5f;  // scaled time runs at half speed: 0.125 per frame
    // Declared after the loop and so destroyed before it, while the scheduler that may hold its
    // wait still exists.
    Task<int> task;
    auto keep1 = loop.Add(LoopPhase::Tick, "start", [&] {
        // Starting in Tick puts the start ahead of the same frame's continuations, which is why a
        // wait of zero frames can finish in frame 3.
        if (loop.Time().FrameCount == 3) {
            task = WaitThenReadFrame(GetParam().kind, loop);
            task.Start();
        }
    });
    // Runs well past frame 7, the latest one expected, so a late resumption shows up as a wrong
    // frame number and not as an unfinished task.
    loop.RunFrames(12);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), GetParam().expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Waits, AwaitableFrames,
                         ::testing::Values(WaitCase{"NextFrame", WaitKind::NextFrame, 4},
                                           WaitCase{"Frames3", WaitKind::Frames3, 6},
                                           WaitCase{"Frames0", WaitKind::Frames0, 3},
                                           // real time 0.75 at the start; due at 1.25
                                           WaitCase{"Realtime05", WaitKind::Realtime05, 5},
                                           WaitCase{"Milliseconds500", WaitKind::Milliseconds500, 5},
                                           // a zero delay still waits for the next frame
                                           WaitCase{"Realtime0", WaitKind::Realtime0, 4},
                                           // scaled time 0.375 at the start; due at 0.875
                                           WaitCase{"Scaled05", WaitKind::Scaled05, 7},
                                           WaitCase{"UntilFrame6", WaitKind::UntilFrame6, 6},
                                           WaitCase{"UntilTrue", WaitKind::UntilTrue, 3}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// Takes the flag by reference, because the test changes it while the task is already waiting.
Task<int> WaitForFlag(const bool& flag, PlayerLoop& loop) {
    std::function<bool()> condition = [&flag] { return flag; };
    co_await WaitUntil(condition);
    co_return loop.Time().FrameCount;
}

TEST(TaskWaits, ConditionMetLaterInTheStartFrameResumesNextFrame) {
    PlayerLoop loop(Delta);
    bool ready = false;
    Task<int> task;
    auto keep2 = loop.Add(LoopPhase::Tick, "start", [&] {
        if (loop.Time().FrameCount != 1) return;
        task = WaitForFlag(ready, loop);
        task.Start();
    });
    // Set after the wait started, before that frame's continuations.
    auto keep3 = loop.Add(LoopPhase::Update, "set", [&ready] { ready = true; });
    loop.RunFrames(3);
    ASSERT_TRUE(task.IsCompleted());
    // The flag is true by the continuations of frame 1, yet a condition that was false at the
    // start is first checked again in frame 2.
    EXPECT_EQ(task.Result(), 2);
}

Task<> WaitScaled(double seconds, bool& done) {
    co_await DelayScaled(seconds);
    done = true;
}

TEST(TaskWaits, ScaledDelayNeverEndsAtTimeScaleZero) {
    PlayerLoop loop(Delta);
    loop.Time().TimeScale = 0.0f;
    bool done = false;
    Task<> task = WaitScaled(1.0, done);
    task.Start();
    // Scaled time stands still, so the wait is neither due nor dropped, however many frames pass.
    loop.RunFrames(100);
    EXPECT_FALSE(done);
    EXPECT_EQ(loop.Tasks().PendingCount(), 1);
    // From here each frame adds 0.25 s of scaled time, so the full second is up after exactly four
    // frames.
    loop.Time().TimeScale = 1.0f;
    loop.RunFrames(4);
    EXPECT_TRUE(done);
}

// The name is taken by value, so the coroutine frame owns its copy; a reference to the caller's
// temporary string would dangle after the first suspension.
Task<> Record(std::vector<std::string>& log, std::string name, int frames) {
    log.push_back(name + " start");
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    log.push_back(name + " end");
}

TEST(TaskWaits, DueWaitsResumeInRegistrationOrderOncePerFrame) {
    PlayerLoop loop(Delta);
    std::vector<std::string> log;
    Task<> a = Record(log, "a", 2), b = Record(log, "b", 1), c = Record(log, "c", 2);
    a.Start();
    b.Start();
    c.Start();
    // All three resume in frame 1. `a` and `c` wait again at once, and those new waits must not
    // run in the same phase, or both would end a frame early.
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "c start", "b end"}));
    loop.RunFrame();
    EXPECT_EQ(log.back(), "c end");
    EXPECT_EQ(log[log.size() - 2], "a end");
}

Task<> EveryFrameLog(std::vector<std::string>& log, std::string name, int frames) {
    for (int i = 1; i <= frames; ++i) {
        co_await NextFrame();
        log.push_back(name + std::to_string(i));
    }
}

Task<> DelayLog(std::vector<std::string>& log, std::string name) {
    co_await DelayRealtime(0.5);
    log.push_back(name);
}

// A wait kept over a frame was registered before the waits that resumed tasks make in that frame, so
// it stays ahead of them; a wait destroyed meanwhile leaves no gap in the order.
TEST(TaskWaits, KeptWaitsStayAheadOfWaitsRegisteredWhileTheyWait) {
    PlayerLoop loop(Delta);
    std::vector<std::string> log;
    Task<> delayed = DelayLog(log, "delay");  // due in frame 2 (two quarter seconds)
    Task<> looping = EveryFrameLog(log, "loop", 3);
    auto dropped = std::make_unique<Task<>>(EveryFrameLog(log, "dropped", 3));
    delayed.Start();
    looping.Start();
    dropped->Start();
    loop.RunFrame();
    // Destroyed after its first entry: its second wait leaves the scheduler, which keeps those of
    // `delayed` and `looping`.
    dropped.reset();
    EXPECT_EQ(loop.Tasks().PendingCount(), 2);
    loop.RunFrames(2);
    // In frame 2 "delay" comes before "loop2", because the delay was registered at the start and
    // the loop's second wait during frame 1.
    EXPECT_EQ(log, (std::vector<std::string>{"loop1", "dropped1", "delay", "loop2", "loop3"}));
    EXPECT_EQ(loop.Tasks().PendingCount(), 0);
}

// Waits far longer than the tests run, so just the token can end it. The awaited value is then
// false, which tells the caller that the time was not reached.
Task<bool> CancellableWait(WaitKind kind, CancellationToken token, int& resumedFrame, PlayerLoop& loop) {
    bool completed = false;
    if (kind == WaitKind::Frames3)
        completed = co_await Frames(100, token);
    else
        completed = co_await DelayRealtime(100.0, token);
    resumedFrame = loop.Time().FrameCount;
    co_return completed;
}

TEST(TaskCancellation, CancelledWaitEndsWithoutThrowing) {
    for (WaitKind kind : {WaitKind::Frames3, WaitKind::Realtime05}) {
        PlayerLoop loop(Delta);
        CancellationSource source;
        int resumedFrame = 0;
        Task<bool> task = CancellableWait(kind, source.Token(), resumedFrame, loop);
        task.Start();
        auto keep4 = loop.Add(LoopPhase::Tick, "cancel", [&] {
            // Cancelled in frame 5's Tick, the wait resumes in the continuations of that same
            // frame.
            if (loop.Time().FrameCount == 5) source.Cancel();
        });
        loop.RunFrames(6);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
        EXPECT_EQ(resumedFrame, 5);
    }
}

TEST(TaskCancellation, AlreadyCancelledTokenDoesNotSuspend) {
    PlayerLoop loop(Delta);
    CancellationSource source;
    source.Cancel();
    // Starts at -1 because 0 is the frame count before any frame has run; reading 0 proves that
    // the task ran to its end inside Start.
    int resumedFrame = -1;
    Task<bool> task = CancellableWait(WaitKind::Frames3, source.Token(), resumedFrame, loop);
    task.Start();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(resumedFrame, 0);
    CancellationSource disposed;
    disposed.Dispose();
    EXPECT_FALSE(disposed.Token().CanBeCanceled());
}

Task<int> FailAfterFrames(int frames, std::string message) {
    co_await Frames(frames);
    throw std::runtime_error(message);
    co_return 0;
}

// The child's exception is stored when it fails in frame 2 and rethrown at the co_await, so the
// ordinary catch sees it.
Task<std::string> CatchChild() {
    try {
        co_await FailAfterFrames(2, "child failed");
    } catch (const std::runtime_error& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "not thrown";
}

TEST(TaskErrorsTest, ExceptionReachesTheAwaiter) {
    PlayerLoop loop(Delta);
    Task<std::string> task = CatchChild();
    // The task has not been started here; RunUntilComplete starts it, runs frames until it ends,
    // and returns its result or throws its exception.
    EXPECT_EQ(loop.RunUntilComplete(task), "caught: child failed");
    Task<int> failing = FailAfterFrames(1, "direct");
    EXPECT_THROW(loop.RunUntilComplete(failing), std::runtime_error);
}

TEST(TaskErrorsTest, ForgottenTaskFailureIsLoggedOnce) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    // The count is static and carries over from earlier tests, so it must be cleared before it is
    // compared.
    TaskErrors::ResetCount();
    PlayerLoop loop(Delta);
    // Forget gives up ownership, so no one can read the failure and it has to go to the log. That
    // happens when the task fails in frame 1, not at the call.
    FailAfterFrames(1, "boom").Forget();
    EXPECT_EQ(TaskErrors::UnobservedCount(), 0);
    loop.RunFrames(3);
    EXPECT_EQ(TaskErrors::UnobservedCount(), 1);
    EXPECT_EQ(sink.Messages(LogLevel::Error), std::vector<std::string>{"Unobserved task exception: boom"});
}

TEST(TaskErrorsTest, UnreadFailureOfAStartedTaskIsLoggedWhenDestroyed) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    PlayerLoop loop(Delta);
    {
        Task<int> task = FailAfterFrames(0, "unread");
        task.Start();
        // A wait of zero frames does not suspend here, so the exception is already stored when
        // Start returns. Start itself does not throw.
        EXPECT_TRUE(task.IsFaulted());
    }
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "unread"));
    sink.Clear();
    {
        Task<int> task = FailAfterFrames(0, "read");
        task.Start();
        // Reading the result counts as observing the failure, so destroying the task logs nothing
        // more.
        EXPECT_THROW(task.Result(), std::runtime_error);
    }
    EXPECT_TRUE(sink.Entries().empty());
}

// Notes its id before the first wait, which separates the order of starting from the order of
// finishing.
Task<int> WaitFrames(int frames, std::vector<int>& startOrder, int id) {
    startOrder.push_back(id);
    co_await Frames(frames);
    co_return id * 10;
}

TEST(TaskWhenAll, WaitsForAllAndKeepsListOrder) {
    PlayerLoop loop(Delta);
    std::vector<int> startOrder;
    std::vector<Task<int>> tasks;
    tasks.push_back(WaitFrames(1, startOrder, 1));
    tasks.push_back(WaitFrames(3, startOrder, 2));
    tasks.push_back(WaitFrames(2, startOrder, 3));
    Task<std::vector<int>> all = WhenAll(std::move(tasks));
    all.Start();
    // Starting the combined task starts its children at once, in list order. They finish as 1, 3,
    // 2 after one, two and three frames, but the results stay in list order.
    EXPECT_EQ(startOrder, (std::vector<int>{1, 2, 3}));
    loop.RunFrames(2);
    EXPECT_FALSE(all.IsCompleted());
    loop.RunFrame();
    ASSERT_TRUE(all.IsCompleted());
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));
}

Task<> Mark(int frames, bool& done) {
    co_await Frames(frames);
    done = true;
}

Task<> Throw(int frames) {
    co_await Frames(frames);
    throw std::runtime_error("one failed");
}

TEST(TaskWhenAll, FailsAfterAllCompletedWhenOneFailed) {
    PlayerLoop loop(Delta);
    bool slowDone = false;
    std::vector<Task<>> tasks;
    tasks.push_back(Throw(1));
    tasks.push_back(Mark(4, slowDone));
    Task<> all = WhenAll(std::move(tasks));
    all.Start();
    // The first task failed in frame 1, yet the combined one waits until the other is done in
    // frame 4 before it passes the failure on.
    loop.RunFrames(3);
    EXPECT_FALSE(all.IsCompleted());
    loop.RunFrame();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_TRUE(slowDone);
    EXPECT_THROW(all.Result(), std::runtime_error);
    // An empty list has nothing to wait for, so it completes inside Start.
    Task<> none = WhenAll(std::vector<Task<>>{});
    none.Start();
    EXPECT_TRUE(none.IsCompleted());
}

TEST(TaskLifetime, DestroyingASuspendedTaskUnlinksItsWait) {
    PlayerLoop loop(Delta);
    bool done = false;
    {
        Task<> task = Mark(2, done);
        task.Start();
        EXPECT_EQ(loop.Tasks().PendingCount(), 1);
    }
    // A wait left behind would make the scheduler resume a destroyed coroutine frame two frames
    // later.
    EXPECT_EQ(loop.Tasks().PendingCount(), 0);
    loop.RunFrames(3);
    EXPECT_FALSE(done);
}

// Takes the test's own pointer by reference, so the reset both destroys the victim and leaves that
// pointer empty.
Task<> KillNextFrame(std::unique_ptr<Task<>>& victim) {
    co_await NextFrame();
    victim.reset();
}

TEST(TaskLifetime, TaskDestroyedByAnotherDuringTheSamePhase) {
    PlayerLoop loop(Delta);
    bool victimDone = false;
    auto victim = std::make_unique<Task<>>(Mark(1, victimDone));
    // The killer's wait comes first; both are due in frame 1.
    Task<> killer = KillNextFrame(victim);
    // The starting order decides the test: the killer must resume first, so that the victim's wait
    // is removed while it is due in the phase already under way.
    killer.Start();
    victim->Start();
    loop.RunFrame();
    EXPECT_TRUE(killer.IsCompleted());
    EXPECT_FALSE(victimDone);
    EXPECT_EQ(loop.Tasks().PendingCount(), 0);
}

// Awaits a task it does not own, so either of the two can be destroyed first. The co_await also
// starts the held task if it has not been started.
Task<> AwaitHeldElsewhere(Task<>& held, bool& resumed) {
    co_await held;
    resumed = true;
}

TEST(TaskLifetime, AwaiterDestroyedBeforeTheTaskItAwaits) {
    PlayerLoop loop(Delta);
    bool heldDone = false;
    bool resumed = false;
    Task<> held = Mark(1, heldDone);
    {
        Task<> awaiter = AwaitHeldElsewhere(held, resumed);
        awaiter.Start();
        ASSERT_TRUE(held.IsStarted());
    }
    // The held task ends next frame and must not resume the destroyed awaiter.
    loop.RunFrame();
    EXPECT_TRUE(heldDone);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(held.IsCompleted());
    // Nobody awaits it any more: a new awaiter may read it.
    Task<> again = AwaitHeldElsewhere(held, resumed);
    // The held task is already complete, so awaiting it does not suspend and no frame is needed.
    again.Start();
    EXPECT_TRUE(resumed);
}

TEST(TaskLifetime, TaskDestroyedWhileAnotherAwaitsIt) {
    PlayerLoop loop(Delta);
    bool heldDone = false;
    bool resumed = false;
    auto held = std::make_unique<Task<>>(Mark(1, heldDone));
    Task<> awaiter = AwaitHeldElsewhere(*held, resumed);
    awaiter.Start();
    // The awaiter has lost what would resume it. It stays suspended for good, neither completed
    // nor failed, until it is destroyed itself.
    held.reset();
    loop.RunFrames(2);
    EXPECT_FALSE(heldDone);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(awaiter.IsCompleted());
}  // the awaiter goes after the task it awaited (asan: no use of the freed frame)

TEST(TaskLifetime, LoopDestroysForgottenSuspendedTasks) {
    bool done = false;
    {
        PlayerLoop loop(Delta);
        // After Forget no Task object owns the coroutine, so the loop has to free its frame when
        // it ends.
        Mark(100, done).Forget();
        loop.RunFrames(2);
    }
    EXPECT_FALSE(done);  // and the asan preset sees no leak
}

Task<> LogAfter(std::vector<int>& log, int id, int frames) {
    co_await Frames(frames);
    log.push_back(id);
}

// Tasks started and destroyed by the hundred, between frames and inside a frame by a task the frame
// resumed: waits kept over a frame and waits that outgrew their room have moved, and a destroyed one
// must still take out its own wait, not a neighbour's (asan: nor write where its wait was).
struct ManyTasks {
    // Members are destroyed in reverse order, so the tasks go first, while the loop that holds
    // their waits and the log they write to still exist.
    PlayerLoop loop{Delta};
    std::vector<int> log;
    std::vector<std::unique_ptr<Task<>>> tasks;
    void Start(int frames) {
        // The id is the task's index in the vector, since size() is read before the new element is
        // added. Destroyed tasks leave an empty pointer, so later ids do not shift.
        tasks.push_back(std::make_unique<Task<>>(LogAfter(log, int(tasks.size()), frames)));
        tasks.back()->Start();
    }
    // Lists the ids from `from` up to but not including `to` whose task still exists, finished
    // ones included. Ascending ids match the order of starting, and so the expected order in the
    // log.
    std::vector<int> Alive(int from, int to) const {
        std::vector<int> alive;
        for (int id = from; id < to; ++id)
            if (tasks[std::size_t(id)]) alive.push_back(id);
        return alive;
    }
};

TEST(TaskLifetime, DestroyedTasksTakeOutTheirOwnWaitsAfterTheWaitsMoved) {
    ManyTasks run;
    // Rounds of starts and destructions: the waits outgrow their room, and the holes left are closed.
    const struct { int starts, frames, killEvery, killAt; } rounds[] = {{100, 2, 2, 0}, {40, 1, 3, 1}, {200, 1, 5, 2}};
    // No frame runs between the rounds, so everything is still waiting. Each round destroys from
    // all tasks so far, not just its own: the second one, for example, takes ids 1, 4, 7 and so on
    // up to 139 where they still exist.
    for (const auto& round : rounds) {
        for (int i = 0; i < round.starts; ++i) run.Start(round.frames);
        for (std::size_t id = 0; id < run.tasks.size(); ++id)
            if (int(id) % round.killEvery == round.killAt) run.tasks[id].reset();
        EXPECT_EQ(run.loop.Tasks().PendingCount(), int(run.Alive(0, int(run.tasks.size())).size()));
    }
    run.loop.RunFrame();
    // Ids 100 to 339 wait one frame and ids 0 to 99 wait two, so the later starts resume first,
    // each group in its own order.
    EXPECT_EQ(run.log, run.Alive(100, 340));
    run.log.clear();
    run.loop.RunFrame();
    EXPECT_EQ(run.log, run.Alive(0, 100));
    EXPECT_EQ(run.loop.Tasks().PendingCount(), 0);
}

Task<> NextFrameThen(std::function<void()>& action) {
    co_await NextFrame();
    action();
}

TEST(TaskLifetime, ATaskResumedInAFrameDestroysWaitsThatMovedAndStartsMore) {
    ManyTasks run;
    // 80 tasks plus the 150 started in mid-frame make 230, so the vector does not reallocate while
    // the loop is resuming one of them.
    run.tasks.reserve(300);
    // Runs while id 40 is being resumed. The odd ids up to 39 have been passed and kept; 42 and 46
    // are due this frame but not reached; 43, 47 and 79 are neither due nor reached.
    std::function<void()> midFrame = [&run] {
        // Kept waits behind it, and waits not reached yet, due or not.
        for (int id : {1, 5, 9, 37, 39, 42, 43, 46, 47, 79}) run.tasks[std::size_t(id)].reset();
        // These get ids 80 to 229. Being registered during frame 1, they must wait for frame 2.
        for (int i = 0; i < 150; ++i) run.Start(1);
    };
    // Even ids resume in frame 1, odd ones stay for frame 3 and move down over the resumed ones; id 40
    // resumes in frame 1 between them.
    for (int id = 0; id < 80; ++id) {
        if (id != 40) {
            run.Start(id % 2 == 0 ? 1 : 3);
            continue;
        }
        // Takes index 40 so that the ids stay in step, but runs the action instead of logging,
        // which is why 40 is left out of the expected entries.
        run.tasks.push_back(std::make_unique<Task<>>(NextFrameThen(midFrame)));
        run.tasks.back()->Start();
    }
    run.loop.RunFrame();
    std::vector<int> evens;
    for (int id : run.Alive(0, 80))
        if (id % 2 == 0 && id != 40) evens.push_back(id);
    // The even ids below 40 had resumed before the action ran; above it, 42 and 46 must be
    // missing.
    EXPECT_EQ(run.log, evens);
    run.log.clear();
    run.loop.RunFrame();
    EXPECT_EQ(run.log, run.Alive(80, 230));
    run.log.clear();
    run.loop.RunFrame();
    std::vector<int> odds;
    for (int id : run.Alive(0, 80))
        if (id % 2 == 1) odds.push_back(id);
    EXPECT_EQ(run.log, odds);
    EXPECT_EQ(run.loop.Tasks().PendingCount(), 0);
}

Task<> HoldsAResumedWait(Task<>& gate, bool& resumed) {
    // A named wait lives until the coroutine frame is destroyed, whereas one written directly in a
    // co_await is gone when that expression ends.
    NextFrameWait held = NextFrame();
    co_await held;
    resumed = true;
    co_await gate;
}

// Has no end of its own; it stops when its task is destroyed.
Task<> CountFrames(int& frames) {
    for (;;) {
        co_await NextFrame();
        ++frames;
    }
}

// A wait that outlives its resumption must not take out whatever wait came to stand where it stood.
TEST(TaskLifetime, AWaitKeptAfterItResumedLeavesOtherWaitsAlone) {
    PlayerLoop loop(Delta);
    bool resumed = false, gateDone = false;
    int frames = 0;
    auto gate = std::make_unique<Task<>>(Mark(1000, gateDone));
    auto holder = std::make_unique<Task<>>(HoldsAResumedWait(*gate, resumed));
    holder->Start();
    loop.RunFrame();
    ASSERT_TRUE(resumed);
    // The holder now waits for nothing the scheduler holds; the counter's next wait is the first one
    // registered in the frame after its start.
    gate.reset();
    Task<> counter = CountFrames(frames);
    counter.Start();
    loop.RunFrame();
    // Destroys the wait that resumed in frame 1. Had it still tried to unlink itself, it could
    // have taken out the counter's wait, and the count would have stopped at 1.
    holder.reset();
    loop.RunFrames(2);
    // One frame before the holder was destroyed and two after it; the one wait left belongs to the
    // counter.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(loop.Tasks().PendingCount(), 1);
}

TEST(TaskLifetime, WaitWithoutALoopFailsTheTask) {
    bool done = false;
    Task<> task = Mark(1, done);
    // With no loop alive there is no scheduler to register with. The error is raised inside the
    // coroutine, so it ends up in the task and Start returns normally.
    task.Start();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
}

TEST(TaskLifetime, WaitOnAWorkerThreadFailsTheTask) {
    PlayerLoop loop(Delta);
    bool done = false;
    Task<> task = Mark(1, done);
    std::thread worker([&task] { task.Start(); });
    // The join comes before any look at the task, so the worker's writes to it are finished and
    // visible here.
    worker.join();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::logic_error);
    // The failed wait left nothing in the scheduler of the loop on the main thread.
    EXPECT_EQ(loop.Tasks().PendingCount(), 0);
}

// Takes both tasks by value, so the coroutine frame owns them for as long as it awaits them.
Task<int> Add(Task<int> a, Task<int> b) {
    int x = co_await a;
    int y = co_await b;
    co_return x + y;
}

TEST(TaskComposition, AwaitingCompletedAndLazyTasks) {
    PlayerLoop loop(Delta);
    Task<int> completed = FromResult(2);
    // One operand is already complete and the other not yet started; awaiting must handle both,
    // and 2 + 3 gives 5.
    completed.Start();
    Task<int> sum = Add(std::move(completed), FromResult(3));
    EXPECT_EQ(loop.RunUntilComplete(sum), 5);
    Task<> empty;
    // A default-constructed task has no coroutine to run, so starting it is reported as a logic
    // error.
    EXPECT_THROW(empty.Start(), std::logic_error);
    std::vector<std::string> log;
    // Without Start the body does not run, so not even the entry written before its first wait
    // appears.
    Task<> lazy = Record(log, "lazy", 0);
    EXPECT_TRUE(log.empty());
}

}  // namespace
