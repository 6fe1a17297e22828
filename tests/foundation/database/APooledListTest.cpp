/*
 * Checks a pool of lists that is static for each element type. Spawn prefers an instance that was
 * returned earlier, and Dispose puts a list back for the next caller. The tests compare addresses
 * to tell a reused list from a new one.
 */
#include <gtest/gtest.h>

#include "foundation/database/APooledList.hpp"

using Tolvar::Database::APooledList;

namespace {

// Each test uses its own element type, so the static pools start empty.
struct First {};
struct Order {};
struct Twice {};

TEST(APooledList, SpawnReusesADisposedInstanceWithAnEmptyList) {
    auto& list = APooledList<First>::Spawn();
    list.List().resize(10);
    const auto capacity = list.List().capacity();
    list.Dispose();
    EXPECT_EQ(APooledList<First>::PoolCount(), 1u);
    auto& again = APooledList<First>::Spawn();
    EXPECT_EQ(&again, &list);
    EXPECT_TRUE(again.List().empty());
    EXPECT_EQ(again.List().capacity(), capacity) << "storage is reused";
    again.Dispose();
}

TEST(APooledList, ListsComeBackInTheOrderTheyWereReturned) {
    auto& x = APooledList<Order>::Spawn();
    auto& y = APooledList<Order>::Spawn();
    auto& z = APooledList<Order>::Spawn();
    x.Dispose();
    y.Dispose();
    // The pool holds x, y at this point, so x leaves first; a stack would give y. Returning z then
    // makes it y, z.
    EXPECT_EQ(&APooledList<Order>::Spawn(), &x);
    z.Dispose();
    EXPECT_EQ(&APooledList<Order>::Spawn(), &y);
    EXPECT_EQ(&APooledList<Order>::Spawn(), &z);
    EXPECT_EQ(APooledList<Order>::PoolCount(), 0u);
    x.Dispose();
    y.Dispose();
    z.Dispose();
}

TEST(APooledList, SecondDisposeIsRefused) {
    auto& list = APooledList<Twice>::Spawn();
    list.Dispose();
    EXPECT_THROW(list.Dispose(), std::logic_error);
    // A second entry would let two callers receive the same list.
    EXPECT_EQ(APooledList<Twice>::PoolCount(), 1u) << "the pool holds it once";
}

}  // namespace
