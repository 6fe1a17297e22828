/*
 * Checks that the array and list pools lend storage through guards which give it back once,
 * whether by Return, by assignment or at the end of a scope. Free arrays are kept per size with
 * their old contents, while lists come back empty but keep their capacity. FreeCount and raw data
 * pointers show the reuse, and apart from the shared list pool each test has its own pool, so
 * counts start at zero.
 */
#include <gtest/gtest.h>

#include "platform/core/Pools.hpp"

using namespace Platform;

TEST(ArrayPool, RentsAtLeastTheLengthAskedForInPowerOfTwoSizes) {
    struct Case {
        std::size_t asked, size;
    };
    // Sizes round up to a power of two, with 16 as the smallest: 17 gives 32, while 1024 stays.
    // Asking for 0 gives an empty array with null data.
    const Case cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {1000, 1024}, {1024, 1024}, {1025, 2048}};
    ArrayPool<int> pool;
    for (const auto& c : cases) {
        auto array = pool.Rent(c.asked);
        EXPECT_EQ(array.Size(), c.size) << c.asked;
        EXPECT_EQ(array.Span().size(), c.size);
        EXPECT_EQ(array.Data() == nullptr, c.size == 0);
    }
    EXPECT_THROW(pool.Rent(ArrayPool<int>::MaximumSize + 1), std::length_error);
}

TEST(ArrayPool, ReturnedArraysAreReusedWithoutClearingAndNeverHandedOutTwice) {
    ArrayPool<int> pool;
    int* first = nullptr;
    {
        auto array = pool.Rent(20);
        // Kept after the guard is gone just to compare addresses.
        first = array.Data();
        for (std::size_t i = 0; i < array.Size(); ++i) array[i] = int(i) + 7;
    }
    EXPECT_EQ(pool.FreeCount(32), 1u);
    auto again = pool.Rent(30);
    EXPECT_EQ(again.Data(), first);
    // The whole 32 elements are usable although 30 were asked for; index 31 still holds 31 + 7 =
    // 38.
    EXPECT_EQ(again[31], 38);  // what the last user left
    auto other = pool.Rent(30);
    EXPECT_NE(other.Data(), first);
    // Other sizes come from their own free arrays.
    auto small = pool.Rent(3);
    EXPECT_EQ(small.Size(), 16u);
    EXPECT_EQ(pool.FreeCount(32), 0u);
}

TEST(ArrayPool, GuardsGiveTheirArrayBackExactlyOnce) {
    ArrayPool<int> pool;
    auto a = pool.Rent(16);
    int* data = a.Data();
    PooledArray<int> moved = std::move(a);
    EXPECT_EQ(a.Data(), nullptr);
    EXPECT_EQ(moved.Data(), data);
    moved.Return();
    // A second Return must do nothing: an array listed free twice would be lent to two users at
    // once.
    moved.Return();
    a.Return();
    EXPECT_EQ(pool.FreeCount(16), 1u);

    auto b = pool.Rent(16);
    auto c = pool.Rent(16);
    b = std::move(c);  // b's old array goes back, c's is now b's
    EXPECT_EQ(pool.FreeCount(16), 1u);
    b = PooledArray<int>();
    EXPECT_EQ(pool.FreeCount(16), 2u);
}

TEST(ArrayPool, KeepsAtMostMaxPerSizeFreeArrays) {
    ArrayPool<char> pool;
    {
        std::vector<PooledArray<char>> many;
        // All guards must be alive together, or the pool would keep lending the same array. Eight
        // more than the limit come back and are not kept.
        for (std::size_t i = 0; i < ArrayPool<char>::MaxPerSize + 8; ++i) many.push_back(pool.Rent(64));
    }
    EXPECT_EQ(pool.FreeCount(64), ArrayPool<char>::MaxPerSize);
}

TEST(ListPool, ListsComeBackEmptyWithTheirCapacityMostRecentFirst) {
    ListPool<int> pool;
    const int* storage = nullptr;
    {
        // Locals are destroyed in reverse order, which decides which list is returned last.
        auto list = pool.Take();
        for (int i = 0; i < 100; ++i) list->push_back(i);
        storage = list->data();
        auto other = pool.Take();
        other->push_back(1);
        EXPECT_NE(&*other, &*list);
        // `other` goes back first, `list` last: `list` is handed out next.
    }
    EXPECT_EQ(pool.FreeCount(), 2u);
    auto reused = pool.Take();
    EXPECT_TRUE(reused->empty());
    EXPECT_GE(reused->capacity(), 100u);
    EXPECT_EQ(reused->data(), storage);
}

TEST(ListPool, GuardsGiveTheirListBackExactlyOnce) {
    ListPool<int> pool;
    auto a = pool.Take();
    auto b = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    b.Return();
    b.Return();
    a.Return();
    EXPECT_EQ(pool.FreeCount(), 1u);
    auto c = pool.Take();
    auto d = pool.Take();
    c = std::move(d);
    EXPECT_EQ(pool.FreeCount(), 1u);
    // The shared pool is the one game code uses.
    std::size_t before = ListPool<long>::Shared().FreeCount();
    { auto shared = ListPool<long>::Get(); }
    // Compared with a count taken beforehand, since the shared pool outlives the test and may
    // already hold lists.
    EXPECT_EQ(ListPool<long>::Shared().FreeCount(), before + 1);
}
