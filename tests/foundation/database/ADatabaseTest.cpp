/*
 * Pins the contract of a keyed store through a concrete subclass that adds nothing. Reading an
 * absent key differs by access path, a duplicate key is refused, and disposal clears the store
 * without ending its use. Each test builds its own store, so no entries pass between them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/database/ADatabase.hpp"

using namespace Tolvar::Database;

namespace {

class Scenes final : public ADatabase<std::string, int> {};

TEST(ADatabase, MissingKeysGiveDefaultsExceptThroughTheIndexer) {
    Scenes store;
    store.Add("Village", 3);
    EXPECT_EQ(store["Village"], 3);
    EXPECT_EQ(store.Get("Forest"), 0);
    EXPECT_FALSE(store.Has("Forest")) << "Get adds nothing";
    // Starts at 7 so that the 0 below proves a failed TryGet overwrites the output with the
    // default.
    int value = 7;
    EXPECT_FALSE(store.TryGet("Forest", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(store.TryGet("Village", value));
    EXPECT_EQ(value, 3);
    // Caught by hand because the message is checked too: it has to name the key in quotes.
    try {
        (void)store["Forest"];
        ADD_FAILURE();
    } catch (const KeyNotFoundException& e) {
        EXPECT_NE(std::string(e.what()).find("'Forest'"), std::string::npos);
    }
}

TEST(ADatabase, DuplicateAddFailsAndMissingRemoveDoesNothing) {
    Scenes store;
    store.Add("Village", 1);
    EXPECT_THROW(store.Add("Village", 2), DuplicateKeyException);
    // The refused Add leaves the first value in place.
    EXPECT_EQ(store["Village"], 1);
    store.Remove("Forest");
    store.Remove("Village");
    EXPECT_FALSE(store.Has("Village"));
}

TEST(ADatabase, DisposeEmptiesAndTheStoreStaysUsable) {
    Scenes store;
    store.Add("A", 1);
    store.Add("B", 2);
    int sum = 0;
    for (int v : store.Values()) sum += v;
    EXPECT_EQ(sum, 3);
    EXPECT_EQ(store.All().size(), 2u);
    store.Dispose();
    EXPECT_TRUE(store.All().empty());
    store.Add("A", 5);
    EXPECT_EQ(store.Get("A"), 5);
}

TEST(ADatabase, WorksThroughTheInterface) {
    Scenes store;
    IDatabase<std::string, int>& database = store;
    database.Add("A", 1);
    EXPECT_TRUE(database.Has("A"));
    EXPECT_EQ(database["A"], 1);
}

}  // namespace
