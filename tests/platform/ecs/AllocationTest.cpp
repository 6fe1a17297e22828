// Warm entity work allocates nothing: events to handlers of every size, structural moves along cached
// edges, and recording into a command buffer that held as much before.

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "Components.hpp"
#include "platform/ecs/CommandBuffer.hpp"
#include "support/CountingAllocator.hpp"

using namespace Platform::Ecs;
using namespace EcsTest;

namespace {

TEST(WarmAllocations, EventsAndMovesAllocateNothing) {
    // Without counting, the counter would not move and the zero checks would pass without proving
    // anything.
    if (!VV_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under the sanitizers";
    World& w = World::Create();
    long heard = 0;
    // Too big for std::function's inline buffer: copying it per event would allocate.
    const std::array<long, 8> big{1, 2, 3, 4, 5, 6, 7, 8};
    const auto a = w.SubscribeAdded<Health>([&heard, big](Entity, Health& h) { heard += h.Value + big[0]; });
    const auto s = w.SubscribeSet<Health>([&heard, big](Entity, Health& h) { heard += h.Value + big[1]; });
    const auto r = w.SubscribeRemoved<Health>([&heard, big](Entity, Health&) { heard += big[2]; });
    std::vector<Entity> entities;
    for (int i = 0; i < 64; ++i) entities.push_back(w.Create(Position{}, Delay{}));
    // Each pass ends with Health removed, so entities return to their starting component set and
    // the next pass repeats the same moves.
    const auto round = [&] {
        for (Entity e : entities) {
            w.Add<Health>(e, Health{1});
            w.Set<Health>(e, Health{2});
            w.Remove<Health>(e);
        }
    };
    // Warm-up: the first pass may allocate, so the baseline is read after it.
    round();
    const long before = TestSupport::Allocations.load();
    round();
    round();
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
    // Guards against a hollow pass in which no handler ran. One pass adds (1+1) + (2+2) + 3 = 9
    // per entity, 576 for all 64.
    EXPECT_GT(heard, 0);
    w.Unsubscribe(a);
    w.Unsubscribe(s);
    w.Unsubscribe(r);
    World::Destroy(w);
}

TEST(WarmAllocations, RecordingIntoAWarmCommandBufferAllocatesNothing) {
    if (!VV_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under the sanitizers";
    World& w = World::Create();
    std::vector<Entity> entities;
    for (int i = 0; i < 64; ++i) entities.push_back(w.Create(Position{}));
    CommandBuffer buffer(256);
    // Four records for each of 64 entities make 256, the size checked below and the number given
    // to the constructor.
    const auto record = [&] {
        for (Entity e : entities) {
            buffer.Add<Health>(e, Health{3});
            buffer.Set<Position>(e, Position{1, 2});
            buffer.Add<Complete>(e);
            buffer.Remove<Complete>(e);
        }
    };
    record();
    // Drops the records without applying them, so the world is unchanged and only the buffer's
    // memory is warm.
    buffer.Clear();
    const long before = TestSupport::Allocations.load();
    record();
    EXPECT_EQ(TestSupport::Allocations.load() - before, 0);
    EXPECT_EQ(buffer.Size(), 256u);
    buffer.Playback(w);  // a played-back buffer is as warm as a cleared one
    // Playback added Health to each entity; removing it lets the second playback add it afresh.
    // This happens before the new baseline, so its cost is not counted.
    for (Entity e : entities) w.Remove<Health>(e);
    const long again = TestSupport::Allocations.load();
    record();
    EXPECT_EQ(TestSupport::Allocations.load() - again, 0);
    buffer.Playback(w);
    EXPECT_EQ(w.Get<Health>(entities[0]).Value, 3);
    EXPECT_EQ(w.Get<Position>(entities[0]).X, 1.0f);
    World::Destroy(w);
}

}  // namespace
