/*
 * Checks that a command buffer holds back entity changes until Playback and then applies them with
 * the right events. The fixture's handlers turn each event into a line in seen, so a test can
 * assert which events were raised, in what order and with which values. Entities created through a
 * buffer have placeholder ids, which Resolve maps to real ones after playback.
 */
#include <gtest/gtest.h>

#include "Components.hpp"
#include "platform/ecs/CommandBuffer.hpp"

using namespace Platform::Ecs;
using namespace EcsTest;

namespace {
class CommandBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.SubscribeAdded<Health>([&](Entity e, Health& h) {
            // Looking up Name inside the Health handler reveals whether the entity already had its
            // other components when the event was raised.
            seen.push_back("added Health " + std::to_string(h.Value) + (w.Has<Name>(e) ? " with name" : ""));
        });
        w.SubscribeSet<Health>([&](Entity, Health& h) { seen.push_back("set Health " + std::to_string(h.Value)); });
        w.SubscribeAdded<Name>([&](Entity, Name& n) { seen.push_back("added Name " + n.Value); });
    }
    void TearDown() override { World::Destroy(w); }
    // Bound before SetUp runs, which subscribes on it. The handlers refer to this fixture, and
    // TearDown destroys the world while seen still exists.
    World& w = World::Create();
    std::vector<std::string> seen;
};
}  // namespace

TEST_F(CommandBufferTest, PlaybackCreatesWithAllComponentsThenRaisesAdded) {
    CommandBuffer buffer(16);
    Entity b = buffer.Create();
    EXPECT_LT(b.Id, -1);
    EXPECT_TRUE(b.IsBuffered());
    buffer.Add<Health>(b, Health{1});
    buffer.Add<Name>(b, Name{"n"});
    buffer.Set<Health>(b, Health{2});  // a later record of the type wins
    EXPECT_TRUE(seen.empty());
    buffer.Playback(w);
    // Health was recorded as 1 and then 2, yet there is a single added event with 2 and no set
    // event: records for a new entity are merged before it is created.
    EXPECT_EQ(seen, (std::vector<std::string>{"added Health 2 with name", "added Name n"}));
    Entity real = buffer.Resolve(b);
    ASSERT_TRUE(w.IsAlive(real));
    EXPECT_EQ(w.Get<Health>(real).Value, 2);
    EXPECT_TRUE(buffer.Empty());
}

TEST_F(CommandBufferTest, RecordsOnExistingEntitiesApplyInOrder) {
    Entity e = w.Create(Position{});
    Entity gone = w.Create(Position{});
    CommandBuffer buffer;
    buffer.Add<Health>(e, Health{1});
    buffer.Set<Health>(e, Health{3});
    buffer.Add<Health>(gone, Health{9});
    w.Destroy(gone);  // dies before playback: its records are skipped
    buffer.Playback(w);
    // On an existing entity nothing is merged, so Add and Set each raise their own event. The 9
    // meant for the destroyed entity never shows up.
    EXPECT_EQ(seen, (std::vector<std::string>{"added Health 1", "set Health 3"}));
}

TEST_F(CommandBufferTest, CreateAddDestroyInOneBufferAndReuse) {
    CommandBuffer buffer;
    Entity target = w.Create(Position{});
    Entity b = buffer.Create();
    buffer.Add<Health>(b, Health{5});
    buffer.Destroy(b);
    buffer.Playback(w);
    // The entity really is created and announced before its Destroy applies; only target remains,
    // hence a size of 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"added Health 5"}));
    EXPECT_EQ(w.Size(), 1u);
    // Unplayed records persist until the next playback; the buffer is reusable.
    seen.clear();
    buffer.Add<Health>(target, Health{6});
    EXPECT_EQ(buffer.Resolve(b), Entity::Null);  // a new record forgets the last playback's map
    Entity c = buffer.Create(ComponentTypes{TypeOf<Name>()});
    EXPECT_EQ(c.Id, -2);  // buffered ids start again after playback
    buffer.Playback(w);
    // Creation comes first, although the record for target was made earlier.
    EXPECT_EQ(seen, (std::vector<std::string>{"added Name ", "added Health 6"}));
}

TEST_F(CommandBufferTest, AThrowingHandlerStillEmptiesTheBuffer) {
    w.SubscribeAdded<Position>([](Entity, Position&) { throw std::runtime_error("handler"); });
    CommandBuffer buffer;
    Entity b = buffer.Create();
    buffer.Add<Position>(b, Position{});
    // The handler's exception reaches the caller, but the records must not stay behind to be
    // applied again by a later playback.
    EXPECT_THROW(buffer.Playback(w), std::runtime_error);
    EXPECT_TRUE(buffer.Empty());
    // A placeholder id unknown to this buffer is rejected while recording, not later at playback.
    EXPECT_THROW(buffer.Add<Health>(Entity{-5, -1}), WorldException);  // never created here
}
