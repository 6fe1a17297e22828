// A warm frame allocates nothing: phases with callbacks, waiting and resuming tasks.

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Awaitables.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "support/CountingAllocator.hpp"

namespace Platform {
namespace {

Task<> EveryFrame(int& resumed) {
    for (;;) {
        co_await NextFrame();
        ++resumed;
    }
}

TEST(WarmAllocations, FramesWithCallbacksAndWaitingTasksAllocateNothing) {
    if (!VV_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under the sanitizers";
    PlayerLoop loop;
    int calls = 0, resumed = 0;
    std::vector<Subscription> held;
    for (int p = 0; p < LoopPhaseCount; ++p)
        for (int i = 0; i < 4; ++i) held.push_back(loop.Add(LoopPhase(p), "counter", [&calls] { ++calls; }));
    // Too big for std::function's inline buffer: copying it per frame would allocate.
    const std::array<long, 8> big{1, 2, 3, 4, 5, 6, 7, 8};
    held.push_back(loop.Add(LoopPhase::Tick, "big", [&calls, big] { calls += int(big[7]); }));
    // One callback that drops another of its own phase while the phase runs.
    held.push_back(loop.Add(LoopPhase::Update, "dropper", [&held] { held[int(LoopPhase::Update) * 4].Reset(); }));
    std::vector<Task<>> tasks;
    for (int i = 0; i < 100; ++i) {
        tasks.push_back(EveryFrame(resumed));
        tasks.back().Start();
    }
    loop.RunFrames(3);
    const long before = TestSupport::Allocations.load();
    loop.RunFrames(100);
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
    EXPECT_EQ(resumed, 100 * 103);
    EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace Platform
