/*
 * Tests the game clock, the HUD button state and the progress reports of scene loading. The clock
 * tests set the loop's manual time or run frames of fixed length, then compare what
 * TimeImplementation derives from it. The button state is static and outlives a test, so its test
 * sets the values back. The progress tests collect what LoadSceneProgress sends to its callback,
 * first by direct calls and then from a coroutine handler that reports across frames.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "app/game/GameContracts.hpp"
#include "app/game/LoadSceneProgress.hpp"
#include "app/game/TimeImplementation.hpp"
#include "app/game/UiButtons.hpp"
#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"

using namespace Tolvar;

namespace {
class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With the zone fixed to UTC, the hours in the day start table mean the same on any
        // machine. tzset makes the C library take up the new value.
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    // Local (= UTC here) wall time of 2026-03-10 at hh:mm.
    void SetWall(int hour, int minute) {
        const Platform::DateTime at(2026, 3, 10, hour, minute, 0, 0, Platform::DateTimeKind::Utc);
        loop.ManualTime()->SetUtcNowMilliseconds(at.ToUnixMilliseconds());
    }
    // Half a second per frame keeps elapsed times exact. It is declared before time, which holds a
    // pointer to it and so has to be destroyed first.
    Platform::PlayerLoop loop{0.5f};
    TimeImplementation time{std::make_shared<GameConstants>(), &loop};
};
}  // namespace

// A wall time on 10 March and an offset in game days, with the day and hour at which that game day
// should start.
struct DayStartCase {
    int hour, minute, offset;
    int expectedDay, expectedHour;
};

TEST_F(TimeTest, GameDayBeginsAtTheConfiguredHour) {
    // The default constants start a day at 10:00. At 9:59 the running game day still began on the
    // 9th, and offset 1 gives the 10th; at exactly 10:00 the new day has begun. Midnight changes
    // nothing, so 0:00 also belongs to the 9th.
    const DayStartCase cases[] = {
        {9, 59, 0, 9, 10}, {9, 59, 1, 10, 10}, {10, 0, 0, 10, 10}, {23, 0, -1, 9, 10}, {0, 0, 0, 9, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " offset " << c.offset);
        SetWall(c.hour, c.minute);
        const Platform::DateTime start = time.GetDayStart(c.offset);
        EXPECT_EQ(start.Day(), c.expectedDay);
        EXPECT_EQ(start.Hour(), c.expectedHour);
        EXPECT_EQ(start.Minute(), 0);
    }
}

TEST_F(TimeTest, TimestampInMillisecondSteps) {
    loop.ManualTime()->SetUtcNowMilliseconds(1767225600123);
    EXPECT_DOUBLE_EQ(time.Timestamp(), 1767225600.123);
    // Exact equality holds because manual time stands still between two reads.
    EXPECT_EQ(time.Timestamp(), time.Timestamp());
    EXPECT_EQ(time.DateTime().Kind(), Platform::DateTimeKind::Utc);
    EXPECT_EQ(time.DateTime().Millisecond(), 123);
}

TEST_F(TimeTest, RealtimeSinceLoadStartsAtTheHook) {
    loop.RunFrames(2);
    // Before the hook has run, -1 marks that no scene is loaded, whatever number of frames has
    // passed.
    EXPECT_EQ(time.RealtimeSinceLoad(), -1.0f);
    EXPECT_FLOAT_EQ(time.Delta(), 0.5f);
    time.OnGameSceneInitialized();
    EXPECT_FLOAT_EQ(time.RealtimeSinceLoad(), 0.0f);
    // Three frames of 0.5 s give 1.5. The two frames before the hook count towards startup time
    // alone.
    loop.RunFrames(3);
    EXPECT_FLOAT_EQ(time.RealtimeSinceLoad(), 1.5f);
    EXPECT_GT(time.RealtimeSinceStartup(), time.RealtimeSinceLoad());
}

TEST(UiButtonsTest, TooMuchToHandleLatches) {
    UiButtons::TooMuchToHandle(true);
    UiButtons::TooMuchToHandle(false);
    EXPECT_FALSE(UiButtons::TooMuchToHandle());
    // The dispose flag stays set after the state returns to false, until someone clears it through
    // the returned reference.
    EXPECT_TRUE(UiButtons::TooMuchToHandleDispose());
    UiButtons::TooMuchToHandleDispose() = false;
    UiButtons::Visible() = EHudButtons::All;
    EXPECT_TRUE(HasFlag(UiButtons::Visible(), EHudButtons::Shop | EHudButtons::PremiumOffer));
    UiButtons::Visible() = EHudButtons::None;
    EXPECT_FALSE(HasFlag(UiButtons::Visible(), EHudButtons::Quests));
    EXPECT_EQ(static_cast<int>(EHudButtons::All), 2147483647);
}

TEST(LoadSceneProgressTest, SlicesTheBar) {
    std::vector<float> sent;
    Ecs::Game::LoadSceneProgress p([&](float v) { sent.push_back(v); });
    p.Inc();  // before any report: the slice starts at 0
    // The slice starts at 0.5 and is 0.1 wide, and input is clamped to 0..1 first. So 1.5 sends
    // 0.6, -1 sends 0.5 and 0.5 sends 0.55.
    p.SetPart(0.5f, 0.1f);
    p.SetProgress(1.5f);
    p.SetProgress(-1.0f);
    p.SetProgress(0.5f);
    p.SetProgress(1.0f);
    p.Inc();
    // LastValue is the last value sent for the whole bar, 0.6, so the next slice continues there
    // and its zero sends 0.6 again. The five reports counted below show that Inc and SetPart send
    // nothing themselves.
    p.SetPart(p.LastValue(), 0.1f);
    p.SetProgress(0.0f);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_FLOAT_EQ(sent[0], 0.6f);
    EXPECT_FLOAT_EQ(sent[1], 0.5f);
    EXPECT_FLOAT_EQ(sent[2], 0.55f);
    EXPECT_FLOAT_EQ(sent[3], 0.6f);
    EXPECT_FLOAT_EQ(sent[4], 0.6f);
}

namespace {
// The contract as a handler implements it: report a slice, end with 1.
struct CountingHandler : Ecs::Game::IOnGameSceneLoaded {
    // Starts at -1 so that a handler that never ran differs from one given no roots.
    int roots = -1;
    Platform::Task<> OnGameSceneLoaded(Ecs::Game::LoadSceneProgress& progress,
                                       std::span<Platform::GameObject* const> rootObjects) override {
        roots = static_cast<int>(rootObjects.size());
        progress.SetProgress(0.5f);
        co_await Platform::NextFrame();
        progress.SetProgress(1.0f);
    }
};
}  // namespace

TEST(GameContractsTest, SceneLoadHandlerReportsOverFrames) {
    Platform::PlayerLoop loop;
    std::vector<float> sent;
    Ecs::Game::LoadSceneProgress progress([&](float v) { sent.push_back(v); });
    progress.SetPart(0.5f, 0.1f);
    CountingHandler handler;
    // Null entries will do because the handler counts the roots and never follows them. The vector
    // and progress must outlive the task, which refers to both across its suspension.
    std::vector<Platform::GameObject*> roots(3, nullptr);
    auto task = handler.OnGameSceneLoaded(progress, roots);
    loop.RunUntilComplete(task, 10);
    EXPECT_EQ(handler.roots, 3);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FLOAT_EQ(sent[1], 0.6f);
}
