/*
 * Checks how a sequence lays tweens, gaps and callbacks on one timeline and then drives them. The
 * tests build a sequence from the fixture's runner, step the loop by 0.25 s frames and compare the
 * event log, or the values the setters wrote, with the times worked out by hand. Child tweens are
 * handed to the sequence before their own first tick; one that has already started is refused.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/tween/TweenRunner.hpp"

using namespace Platform;
using namespace Platform::Tweening;

namespace {

class SequenceTest : public ::testing::Test {
protected:
    // Declared before the runner, which takes the loop in its constructor; members are destroyed
    // in reverse, so the runner goes first.
    PlayerLoop loop{0.25f};
    TweenRunner runner{loop};
    std::vector<std::string> events;

    // The value is thrown away, since only the "+" and "-" events matter. `name` is captured by
    // copy because the callbacks run long after this call has returned.
    TweenHandle Step(const std::string& name, float duration) {
        return runner.To(0.0f, 1.0f, duration, [](float) {})
            .SetEase(Ease::Linear)
            .OnStart([this, name] { events.push_back(name + "+"); })
            .OnComplete([this, name] { events.push_back(name + "-"); });
    }
};

TEST_F(SequenceTest, TimelineOfAppendJoinIntervalAndCallbacks) {
    SequenceRef seq = runner.Sequence();
    seq.Append(Step("a", 0.5f));  // 0.0 - 0.5
    // Kept as a handle so that the delay can be set through a fresh TweenRef before the join;
    // delay and length together (0.25 + 0.25) end exactly with "a" at 0.5.
    TweenHandle joined = Step("b", 0.25f);
    TweenRef(&runner, joined).SetDelay(0.25f);  // joined at 0.0, own delay: 0.25 - 0.5
    seq.Join(joined);
    seq.AppendInterval(0.5f);      // 0.5 - 1.0 nothing
    seq.Append(Step("c", 0.25f));  // 1.0 - 1.25
    seq.InsertCallback(0.75f, [this] { events.push_back("cb@0.75"); });
    seq.OnComplete([this] { events.push_back("seq-"); });
    // 0.5 for "a" and "b" side by side, 0.5 of gap, 0.25 for "c". The callback at 0.75 lies inside
    // the gap and adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);

    std::vector<std::vector<std::string>> perFrame;
    for (int i = 0; i < 6; ++i) {
        // Cleared before the frame, so that an entry holds just what that frame raised.
        events.clear();
        loop.RunFrame();
        perFrame.push_back(events);
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(perFrame[0], (V{"a+", "b+"}));    // t = 0.25
    EXPECT_EQ(perFrame[1], (V{"a-", "b-"}));    // t = 0.5
    EXPECT_EQ(perFrame[2], (V{"cb@0.75"}));     // t = 0.75
    EXPECT_EQ(perFrame[3], (V{"c+"}));          // t = 1.0
    EXPECT_EQ(perFrame[4], (V{"c-", "seq-"}));  // t = 1.25
    // A sixth frame after the end raises nothing again, and neither the sequence nor its children
    // stay counted.
    EXPECT_TRUE(perFrame[5].empty());
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(SequenceTest, ValuesFollowTheirSlotInTheTimeline) {
    float x = 0, y = 0;
    SequenceRef seq = runner.Sequence();
    seq.Append(runner.To(0.0f, 1.0f, 0.5f, [&x](float v) { x = v; }).SetEase(Ease::Linear));
    seq.Append(runner.To(0.0f, 2.0f, 0.5f, [&y](float v) { y = v; }).SetEase(Ease::Linear));
    // At t = 0.25 the first child is half way, while the second, whose slot opens at 0.5, has not
    // moved.
    loop.RunFrame();
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    // At t = 0.75 the first rests on its end value and the second is half way to 2.
    loop.RunFrames(2);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST_F(SequenceTest, LoopingSequenceReplaysCallbacksAndKillStopsIt) {
    int ticks = 0;
    SequenceRef seq = runner.Sequence();
    seq.AppendInterval(0.5f);
    seq.InsertCallback(0.25f, [&ticks] { ++ticks; });
    // -1 loops without end. The callback fires at 0.25 within a round of 0.5, so at 0.25 and 0.75
    // in the first four frames.
    seq.SetLoops(-1);
    loop.RunFrames(4);  // two loops of 0.5
    EXPECT_EQ(ticks, 2);
    float x = 0;
    TweenHandle inner = runner.To(0.0f, 1.0f, 1.0f, [&x](float v) { x = v; }).SetEase(Ease::Linear);
    SequenceRef second = runner.Sequence();
    second.Append(inner);
    loop.RunFrame();
    // Killing the sequence takes its child along: x keeps the 0.25 it had after one frame.
    runner.Kill(second);
    EXPECT_FALSE(runner.IsActive(inner));
    loop.RunFrames(3);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Frames five to eight are two further rounds, with ticks at 1.25 and 1.75.
    EXPECT_EQ(ticks, 4);  // the endless one kept looping meanwhile
    runner.Kill(seq);
    loop.RunFrames(4);
    EXPECT_EQ(ticks, 4);
}

TEST_F(SequenceTest, SeveralSequencesOnOneTarget) {
    int target = 0;
    float a = 0, b = 0;
    runner.Sequence().Append(runner.To(0.0f, 1.0f, 1.0f, [&a](float v) { a = v; })).SetTarget(&target);
    runner.Sequence().Append(runner.To(0.0f, 1.0f, 1.0f, [&b](float v) { b = v; })).SetTarget(&target);
    loop.RunFrame();
    // The count is of the two sequences that carry the target; their inner tweens are not counted,
    // yet they end too.
    EXPECT_EQ(runner.KillTarget(&target), 2);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(SequenceTest, StartedTweenCannotJoinASequence) {
    TweenHandle running = Step("r", 1.0f);
    loop.RunFrame();
    SequenceRef seq = runner.Sequence();
    // The append is refused without an error: the timeline stays empty and the tween keeps running
    // on its own.
    seq.Append(running);
    EXPECT_FLOAT_EQ(seq.Duration(), 0.0f);
    EXPECT_TRUE(runner.IsActive(running));
}

TEST_F(SequenceTest, AppendFromACallbackDuringTheTick) {
    SequenceRef seq = runner.Sequence();
    seq.AppendInterval(0.5f);
    // Captured by reference and filled in below, so the handle is valid by the time the callback
    // runs in the first frame.
    TweenHandle later;
    // Runs in the tick, before `later` (made after it) has had its first tick.
    runner.Delay(0.0f, [&] { seq.Append(later); });
    later = Step("later", 0.25f);
    runner.Delay(0.0f, [this] { events.push_back("next"); });
    loop.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"next"}));  // nothing skipped, nothing run twice
    // Appended behind the interval: 0.5 + 0.25.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    EXPECT_EQ(runner.ActiveCount(), 1);  // the sequence; `later` now runs inside it
    // The second frame reaches 0.5, where the slot of `later` opens.
    loop.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"next", "later+"}));
}

}  // namespace
