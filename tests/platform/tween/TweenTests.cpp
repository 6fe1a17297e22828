/*
 * Drives single tweens frame by frame and checks the values they write, the order of their
 * callbacks and how they end: by finishing, by a kill, by an exception or with their runner. A
 * test makes a tween, steps the loop by a known number of frames and compares with the progress
 * that follows from the frame length. The last groups cover awaiting a tween from a task and the
 * order in which loops, runners and handles may be destroyed.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/tween/TweenRunner.hpp"

using namespace Platform;
using namespace Platform::Tweening;

namespace {

// Quarter-second frames, a loop and its runner.
class TweenTest : public ::testing::Test {
protected:
    // A quarter and its small multiples are exact in binary floating point, which lets several
    // tests compare values with plain equality.
    PlayerLoop loop{0.25f};
    TweenRunner runner{loop};
};

TEST_F(TweenTest, ValueTweenFollowsItsEaseOnScaledTime) {
    // Starts outside 0 to 10, so a setter that did not run would show up.
    float value = -1;
    runner.To(0.0f, 10.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear);
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        loop.RunFrame();
        seen.push_back(value);
    }
    // Progress grows by 0.25 a frame, and the fourth frame both writes the exact end and removes
    // the tween.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(runner.ActiveCount(), 0);
    loop.Time().TimeScale = 0.0f;
    bool completed = false;
    runner.To(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&completed] { completed = true; });
    // Ten frames are 2.5 s of unscaled time, five times the tween's length, yet at scale 0 none of
    // it counts.
    loop.RunFrames(10);
    EXPECT_FALSE(completed);  // game time stopped
    loop.Time().TimeScale = 1.0f;
    // With the scale back at 1, the full 0.5 s is still to run: two frames.
    loop.RunFrames(2);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, UnscaledTweenIgnoresTheTimeScale) {
    loop.Time().TimeScale = 0.0f;
    float value = 0;
    runner.To(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; }).SetEase(Ease::Linear).SetUnscaledTime();
    // One unscaled frame is 0.25 of 0.5 s, so half way although the scale is 0.
    loop.RunFrame();
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, DelayStartCallbackAndDefaultEase) {
    std::vector<std::string> events;
    float value = 0;
    runner
        .To(0.0f, 1.0f, 0.5f,
            [&](float v) {
                value = v;
                events.push_back("set");
            })
        .SetDelay(0.5f)
        .OnStart([&] { events.push_back("start"); })
        .OnComplete([&] { events.push_back("complete"); });
    // t = 0.25 is still within the delay: neither the start callback nor the setter has run.
    loop.RunFrame();
    EXPECT_TRUE(events.empty());
    loop.RunFrame();  // delay over: progress 0
    // OnStart comes before the first write, and the frame that ends the delay already writes the
    // start value.
    EXPECT_EQ(events, (std::vector<std::string>{"start", "set"}));
    loop.RunFrame();
    // 1 - (1 - 0.5)^2 = 0.75; a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);  // OutQuad at one half
    loop.RunFrame();
    // The end value is written before OnComplete runs, so a completion callback can rely on it.
    EXPECT_EQ(events.back(), "complete");
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> values;
    };
    // One loop takes two frames, two loops take four, and the fifth frame shows that the last
    // value stays. At the end of the first loop the end value 1 is seen, not the next loop's
    // start. In the second loop Restart runs 0 to 1 again, Yoyo goes back from 1 to 0, and
    // Incremental goes on from 1 to 2.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 1.0f, 0.5f, 1.0f, 1.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}},
        {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 2.0f, 2.0f}},
    };
    for (const auto& c : cases) {
        float value = -1;
        int completions = 0;
        runner.To(0.0f, 1.0f, 0.5f, [&value](float v) { value = v; })
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnComplete([&completions] { ++completions; });
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            loop.RunFrame();
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values) << int(c.type);
        // Completion belongs to the whole tween, not to a single loop.
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ZeroLengthTweenCompletesAtItsFirstTick) {
    float value = 0;
    bool completed = false;
    runner.To(0.0f, 3.0f, 0.0f, [&value](float v) { value = v; }).OnComplete([&completed] { completed = true; });
    // Even with no length, nothing happens inside To(); the end value and the callback wait for
    // the first tick.
    EXPECT_FALSE(completed);
    loop.RunFrame();
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 3.0f);
    bool endless = false;
    // Endless loops of zero length would not move time forward, so such a tween completes at once
    // in spite of the -1.
    runner.To(0.0f, 3.0f, 0.0f, [](float) {}).SetLoops(-1).OnComplete([&endless] { endless = true; });
    loop.RunFrame();
    EXPECT_TRUE(endless);
}

TEST_F(TweenTest, FromCurrentReadsTheValueWhenItStarts) {
    float alpha = 0.2f;
    runner.To([&alpha] { return alpha; }, [&alpha](float v) { alpha = v; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f);
    // Frame one ends the delay and reads 0.6; frame two is half of 0.5 s, giving 0.6 + 0.4 * 0.5 =
    // 0.8. A start value read in To() would have given 0.6.
    alpha = 0.6f;  // changed before the start
    loop.RunFrame();
    loop.RunFrame();
    EXPECT_FLOAT_EQ(alpha, 0.8f);
}

TEST_F(TweenTest, KilledTweenStopsMidWay) {
    Vector3 scale{1, 1, 1};
    bool completed = false, killed = false;
    TweenHandle h = runner.To(Vector3{0, 0, 0}, Vector3{4, 4, 4}, 1.0f, [&scale](Vector3 v) { scale = v; })
                        .SetEase(Ease::Linear)
                        .OnComplete([&completed] { completed = true; })
                        .OnKill([&killed] { killed = true; });
    // Half way through one second: half of 4.
    loop.RunFrames(2);
    EXPECT_EQ(scale, Vector3(2, 2, 2));
    // A plain kill leaves the value where it was and runs OnKill, but not OnComplete.
    runner.Kill(h);
    EXPECT_FALSE(runner.IsActive(h));
    loop.RunFrames(4);
    EXPECT_EQ(scale, Vector3(2, 2, 2));
    EXPECT_FALSE(completed);
    EXPECT_TRUE(killed);
    // Killing with completion jumps to the end.
    TweenHandle h2 = runner.To(0.0f, 5.0f, 1.0f, [&scale](float v) { scale.x = v; });
    loop.RunFrame();
    // With true the setter gets the end value within this call, with no further frame.
    runner.Kill(h2, true);
    EXPECT_EQ(scale.x, 5.0f);
    runner.Kill(h2);  // already gone: nothing happens
    // A default handle names no tween and is accepted as well.
    runner.Kill(TweenHandle{});
}

TEST_F(TweenTest, ReplaceARunningTweenByTarget) {
    int target = 0;
    float value = 0;
    runner.To(0.0f, 10.0f, 1.0f, [&value](float v) { value = v; }).SetEase(Ease::Linear).SetTarget(&target);
    runner.To(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&target);
    loop.RunFrame();
    // Both tweens share the target and are counted. The first had written 2.5, where `value` now
    // stays.
    EXPECT_EQ(runner.KillTarget(&target), 2);
    runner.To([&value] { return value; }, [&value](float v) { value = v; }, 0.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetTarget(&target);
    loop.RunFrame();
    EXPECT_FLOAT_EQ(value, 1.25f);  // from 2.5 back towards 0, half way
    // The two killed tweens are gone; the replacement on the same target is the one left.
    EXPECT_EQ(runner.ActiveCount(), 1);
}

TEST_F(TweenTest, PunchAndShakeStayWithinStrengthAndEndOnTheStart) {
    for (int kind = 0; kind < 2; ++kind) {
        Vector3 position{1, 2, 3};
        float maxOffset = 0;
        auto get = [&position] { return position; };
        // Besides storing the value, keeps the greatest distance from the start seen in any frame.
        auto set = [&](Vector3 v) {
            position = v;
            maxOffset = std::max(maxOffset, (v - Vector3{1, 2, 3}).Magnitude());
        };
        // The offset swings several times within 0.5 s, too quickly for the fixture's
        // quarter-second frames, so this test uses its own loop and runner.
        PlayerLoop fine(0.01f);
        TweenRunner local(fine);
        if (kind == 0)
            local.Punch(get, set, {0, 16, 0}, 0.5f, 10);
        else
            local.Shake(get, set, {1, 1, 1}, 0.5f, 10);
        // 0.5 s is 50 frames of 0.01; the ten extra leave room for rounding in the summed time.
        fine.RunFrames(60);
        // Compared exactly: the last write has to be the start value itself, not a nearly faded
        // offset.
        EXPECT_EQ(position, Vector3(1, 2, 3)) << kind;
        // Guards against passing with an effect that does not move at all.
        EXPECT_GT(maxOffset, 0.1f) << kind;
        // The limit is the length of the strength vector: 16 for (0, 16, 0) and the square root of
        // 3 for (1, 1, 1).
        EXPECT_LE(maxOffset, kind == 0 ? 16.0f : std::sqrt(3.0f)) << kind;
    }
}

TEST_F(TweenTest, PunchRisesTowardsTheStrengthFirst) {
    Vector3 rotation{};
    // A long punch with a single oscillation, so that the first frame (0.25 of 10 s) still lies on
    // the way out.
    runner.Punch([&rotation] { return rotation; }, [&rotation](Vector3 v) { rotation = v; }, {0, 16, 0}, 10.0f, 1);
    loop.RunFrame();  // p = 0.025 of one oscillation
    EXPECT_GT(rotation.y, 0.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    float x = 3;
    // 2 is added to the start: 3 + 2 = 5. As an absolute end it would have brought x down to 2.
    runner.To([&x] { return x; }, [&x](float v) { x = v; }, 2.0f, 0.5f).SetRelative().SetEase(Ease::Linear);
    loop.RunFrames(2);
    EXPECT_FLOAT_EQ(x, 5.0f);
    Quaternion q = Quaternion::AngleAxis(90, Vector3::Up());
    // For rotations the offset is a further turn: 90 degrees from a start of 90 ends at 180,
    // reached in one frame.
    runner.To(q, Quaternion::AngleAxis(90, Vector3::Up()), 0.25f, [&q](Quaternion v) { q = v; }).SetRelative();
    loop.RunFrame();
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(180, Vector3::Up())), 0.0f, 0.05f);
    TweenRunner::SetDiagnostics({false, false, false, false, false, false});
    EXPECT_FALSE(TweenRunner::Diagnostics().curveValidation);
}

TEST_F(TweenTest, QuaternionTweenSlerps) {
    Quaternion q;
    runner.To(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up()), 0.5f, [&q](Quaternion v) { q = v; })
        .SetEase(Ease::Linear);
    // Half of the 0.5 s gives half of the angle, 45 degrees.
    loop.RunFrame();
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::AngleAxis(45, Vector3::Up())), 0.0f, 0.05f);
}

// The references are kept in the coroutine's frame, so runner, counter and loop must outlive the
// task. `frame` is written after the wait, recording when the task resumed; the result is false if
// the tween was killed.
Task<bool> AwaitTween(TweenRunner& runner, TweenHandle h, int& frame, PlayerLoop& loop) {
    bool completed = co_await runner.WaitForCompletion(h);
    frame = loop.Time().FrameCount;
    co_return completed;
}

TEST_F(TweenTest, CompletionIsAwaitable) {
    TweenHandle h = runner.To(0.0f, 1.0f, 0.5f, [](float) {});
    int frame = 0;
    Task<bool> wait = AwaitTween(runner, h, frame, loop);
    EXPECT_TRUE(loop.RunUntilComplete(wait));
    EXPECT_EQ(frame, 3);  // tween completes in frame 2's Tweens phase, the task resumes next frame
    TweenHandle killed = runner.To(0.0f, 1.0f, 5.0f, [](float) {});
    Task<bool> waitKilled = AwaitTween(runner, killed, frame, loop);
    // Started before the kill, so that the wait is already under way when the tween goes;
    // otherwise this would test waiting for a dead handle.
    waitKilled.Start();
    runner.Kill(killed);
    EXPECT_FALSE(loop.RunUntilComplete(waitKilled));
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
    TestLogSink sink;
    ScopedLogSink use(sink);
    float other = 0;
    // Throws at its first write, in frame one. The second frame adds no further error, since the
    // tween has been removed by then.
    TweenHandle bad = runner.To(0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("setter broke"); });
    runner.To(0.0f, 1.0f, 1.0f, [&other](float v) { other = v; }).SetEase(Ease::Linear);
    loop.RunFrames(2);
    EXPECT_FALSE(runner.IsActive(bad));
    // The other tween got both of its frames: the exception did not cut the tick short for it.
    EXPECT_FLOAT_EQ(other, 0.5f);
    EXPECT_EQ(sink.Messages(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(sink.Contains(LogLevel::Error, "setter broke"));
}

TEST(TweenRunnerLifetime, RunnerMayOutliveItsLoop) {
    // Held on the heap so that it can be destroyed ahead of the runner, which is a local and ends
    // with the test.
    auto loop = std::make_unique<PlayerLoop>();
    TweenRunner runner(*loop);
    runner.To(0.0f, 1.0f, 1.0f, [](float) {});
    loop.reset();  // the runner's destructor must not touch the dead loop
}

TEST(TweenRunnerLifetime, RunnersEndingOutOfOrderLeaveALiveCurrentOne) {
    PlayerLoop loop;
    auto outer = std::make_unique<TweenRunner>(loop);
    auto middle = std::make_unique<TweenRunner>(loop);
    auto inner = std::make_unique<TweenRunner>(loop);
    // Removing a runner from the middle must not change the current one, but must also drop it as
    // a fallback for `inner`.
    middle.reset();  // not the current one
    EXPECT_EQ(TweenRunner::Current(), inner.get());
    inner.reset();  // the one made before it is gone: the one before that is current
    EXPECT_EQ(TweenRunner::Current(), outer.get());
    auto last = std::make_unique<TweenRunner>(loop);
    // `last` is current here, so this again removes one that is not; when `last` follows, no live
    // runner remains and Current() must not return the dead `outer`.
    outer.reset();
    last.reset();
    EXPECT_EQ(TweenRunner::Current(), nullptr);
}

TEST(TweenRunnerLifetime, HandlesOutlivingTheirRunnerDoNothing) {
    PlayerLoop loop;
    auto runner = std::make_unique<TweenRunner>(loop);
    float value = 0.0f;
    TweenRef tween = runner->To(0.0f, 1.0f, 1.0f, [&value](float v) { value = v; });
    SequenceRef sequence = runner->Sequence();
    // Shows that the zero further down comes from the runner's end and not from an empty tween.
    EXPECT_GT(tween.TotalDuration(), 0.0f);
    runner.reset();
    // Setters on a dead reference still return something to chain on, so callers need no check
    // between the calls.
    tween.SetEase(Ease::Linear).SetDelay(1.0f).OnComplete([] {});
    sequence.Append(tween).AppendInterval(1.0f);
    EXPECT_EQ(tween.TotalDuration(), 0.0f);
    EXPECT_EQ(sequence.Duration(), 0.0f);
    // The loop lives on, but has nothing left of the runner to tick, so the setter is not called.
    loop.RunFrames(2);
    EXPECT_EQ(value, 0.0f);
}

TEST_F(TweenTest, DelayTimerAndCurrentRunner) {
    EXPECT_EQ(TweenRunner::Current(), &runner);
    bool fired = false;
    // 0.5 s is two frames: silent after the first, fired in the second.
    runner.Delay(0.5f, [&fired] { fired = true; });
    loop.RunFrame();
    EXPECT_FALSE(fired);
    loop.RunFrame();
    EXPECT_TRUE(fired);
}

}  // namespace
