#include <string>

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
    EXPECT_EQ(table.Add("d").Id, 1);
    EXPECT_EQ(table.Add("e").Id, 0);
    EXPECT_EQ(table.Add("f").Id, 3);
    EXPECT_EQ(table.Get(1), "d");
    table.Remove(1);
    table.Remove(1);  // twice: nothing more
    EXPECT_EQ(table.Count(), 3);
    EXPECT_THROW(table.Get(1), std::out_of_range);
    EXPECT_EQ(table.TryGet(99), nullptr);
}
