/*
 * Checks how HandleTable hands out slots and turns down outdated handles. A handle pairs a slot id
 * with a version, and removing an entry makes handles to it read as absent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ecs/HandleTable.hpp"

using namespace Platform::Ecs;

TEST(HandleTableTest, FreedSlotsAreReusedOldestFirst) {
    HandleTable<std::string> table(2);
    auto a = table.Add("a");
    auto b = table.Add("b");
    auto c = table.Add("c");  // the capacity is no limit
    EXPECT_EQ(a.Id, 0);
    EXPECT_EQ(c.Id, 2);
    table.Remove(b);
    table.Remove(a);
    EXPECT_EQ(table.Count(), 1);
    // Slot 1 was freed before slot 0, so it is taken first; with both taken again, the next entry
    // gets the new slot 3.
    EXPECT_EQ(table.Add("d").Id, 1);
    EXPECT_EQ(table.Add("e").Id, 0);
    EXPECT_EQ(table.Add("f").Id, 3);
    const auto d = Handle<std::string>{1, 1};  // slot 1 after one removal
    EXPECT_EQ(table.Get(d), "d");
    table.Remove(d);
    table.Remove(d);  // twice: nothing more
    EXPECT_EQ(table.Count(), 3);
    EXPECT_THROW(table.Get(d), std::out_of_range);
    EXPECT_EQ(table.TryGet(Handle<std::string>{99}), nullptr);
}

TEST(HandleTableTest, StaleHandlesReadAsAbsentAfterTheirSlotIsTakenAgain) {
    HandleTable<std::string> table;
    const auto first = table.Add("first");
    table.Remove(first);
    const auto second = table.Add("second");  // the same slot
    ASSERT_EQ(second.Id, first.Id);
    EXPECT_NE(second, first);
    EXPECT_EQ(table.TryGet(first), nullptr);
    EXPECT_FALSE(table.Contains(first));
    EXPECT_THROW(table.Get(first), std::out_of_range);
    table.Remove(first);  // stale: the new occupant stays
    EXPECT_EQ(table.Get(second), "second");
    table.Clear();
    const auto third = table.Add("third");
    EXPECT_EQ(third.Id, 0);
    // The slot is occupied by third here, so only the version tells the two apart: Clear must
    // outdate handles as Remove does.
    EXPECT_EQ(table.TryGet(second), nullptr);
    EXPECT_EQ(table.TryGet(Handle<std::string>{}), nullptr);
}
