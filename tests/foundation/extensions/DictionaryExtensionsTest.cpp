/*
 * Removes map entries by key and splits a pair into two output variables, each helper run on a
 * small standard map.
 */
#include <map>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "foundation/extensions/DictionaryExtensions.hpp"

using Tolvar::Extensions::DictionaryExtensions;

namespace {

TEST(DictionaryExtensions, RemoveIfContainsRemovesOnlyPresentKeys) {
    std::unordered_map<std::string, int> map{{"a", 1}, {"b", 2}};
    // An absent key is a no-op, so the size stays 2.
    DictionaryExtensions::RemoveIfContains(map, std::string("missing"));
    EXPECT_EQ(map.size(), 2u);
    DictionaryExtensions::RemoveIfContains(map, std::string("a"));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_TRUE(map.contains("b"));
}

TEST(DictionaryExtensions, DeconstructSplitsAPair) {
    const std::map<std::string, int> map{{"k", 4}};
    // Both outputs start with values other than the expected ones, so an untouched output fails
    // the test.
    std::string key;
    int value = 0;
    for (const auto& pair : map) DictionaryExtensions::Deconstruct(pair, key, value);
    EXPECT_EQ(key, "k");
    EXPECT_EQ(value, 4);
}

}  // namespace
