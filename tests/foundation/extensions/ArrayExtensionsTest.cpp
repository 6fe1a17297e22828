/*
 * Checks collection helpers, above all what they do with empty, null or non-matching input.
 * Failures are compared by message where the text tells which argument or case was met, and by
 * type elsewhere. A sequence that counts its steps shows where a search stops and stands in for
 * ranges without an index. The random helpers draw from one shared generator, so their fixture
 * sets a fixed seed first and restores the default afterwards.
 */
#include <array>
#include <forward_list>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/extensions/ArrayExtensions.hpp"
#include "platform/core/Random.hpp"

using Tolvar::Extensions::ArgumentNullException;
using Tolvar::Extensions::ArrayExtensions;
using Tolvar::Extensions::CollectionException;
using Tolvar::Extensions::NullReferenceException;

namespace {

// Turns a failure into its message. A call that succeeds gives a fixed text instead, so a missing
// exception shows up as a mismatch in the comparison.
template <class F>
std::string MessageOf(F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// A forward-only sequence that counts how far it was read.
struct Counted {
    std::forward_list<int> items;
    // mutable because the const begin and end hand out a pointer to it. The iterators point into
    // this object and must not outlive it.
    mutable int reads = 0;
    struct Iterator {
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        std::forward_list<int>::const_iterator it;
        int* reads;
        int operator*() const { return *it; }
        Iterator& operator++() {
            // Counts steps, not elements: the first element costs none, and a full pass over four
            // elements costs four.
            ++*reads;
            ++it;
            return *this;
        }
        // Returning nothing is allowed for a C++20 input iterator and spares a copy of the old
        // position.
        void operator++(int) { ++*this; }
        bool operator==(const Iterator& other) const { return it == other.it; }
    };
    Iterator begin() const { return {items.begin(), &reads}; }
    Iterator end() const { return {items.end(), &reads}; }
};

TEST(ArrayExtensions, SingleOrDefaultCountsTheWholeSequence) {
    const std::vector<int> three{1, 2, 3};
    // The message carries the full count of 3, so the search cannot give up at the second element.
    EXPECT_EQ(MessageOf([&] { ArrayExtensions::SingleOrDefault(three); }),
              "Enumerable<int> has [3] elements, but must be 1!");
    // An empty sequence is no failure here: the given default comes back.
    EXPECT_EQ(ArrayExtensions::SingleOrDefault(std::vector<int>{}, 7), 7);
    EXPECT_EQ(ArrayExtensions::SingleOrDefault(std::vector<int>{5}), 5);
    EXPECT_THROW(ArrayExtensions::SingleOrDefault(three), CollectionException);
}

TEST(ArrayExtensions, FirstFailsAlikeForEmptyAndNoMatch) {
    const std::vector<int> values{1, 2, 3};
    EXPECT_EQ(ArrayExtensions::First(values), 1);
    EXPECT_EQ(ArrayExtensions::First(values, [](int v) { return v > 1; }), 2);
    // The list has three elements, but no match and no elements share one failure and one text.
    EXPECT_EQ(MessageOf([&] { ArrayExtensions::First(values, [](int v) { return v > 5; }); }), "IEnumerable is Empty!");
    EXPECT_EQ(MessageOf([] { ArrayExtensions::First(std::vector<int>{}); }), "IEnumerable is Empty!");
    EXPECT_EQ(ArrayExtensions::FirstOrDefault(
                  values, [](int v) { return v > 5; }, 42),
              42);
    EXPECT_EQ(ArrayExtensions::FirstOrDefault(std::vector<int>{}, 9), 9);
    // Without a given default the result is a value-initialised int, 0.
    EXPECT_EQ(ArrayExtensions::FirstOrDefault(std::vector<int>{}), 0);
}

TEST(ArrayExtensions, FirstStopsIteratingAtTheMatch) {
    Counted sequence{{1, 2, 3, 4}};
    EXPECT_EQ(ArrayExtensions::First(sequence, [](int v) { return v == 2; }), 2);
    // The match is the second element, one step from the start. Reading to the end would have
    // counted 4.
    EXPECT_EQ(sequence.reads, 1);
}

TEST(ArrayExtensions, LastOfAListIndexesAndOfASequenceIterates) {
    EXPECT_EQ(ArrayExtensions::Last(std::vector<int>{1, 2, 3}), 3);
    // A vector is read by index and fails with out_of_range, while the empty sequence below fails
    // with a message of its own.
    EXPECT_THROW(ArrayExtensions::Last(std::vector<int>{}), std::out_of_range);
    Counted sequence{{4, 5}};
    EXPECT_EQ(ArrayExtensions::Last(sequence), 5);
    EXPECT_EQ(MessageOf([] { ArrayExtensions::Last(Counted{}); }), "IEnumerable<int> is Empty!");
}

TEST(ArrayExtensions, AnyReportsTheMissingArgumentBeforeIterating) {
    const std::vector<int>* none = nullptr;
    const std::vector<int> empty;
    const std::function<bool(int)> noFunc;
    // Both arguments are missing here and self is named, so it is checked first. In the next call
    // the list is present but empty, and func is still reported, which shows that the check does
    // not wait for an element.
    EXPECT_EQ(MessageOf([&] { ArrayExtensions::Any(none, noFunc); }), "self");
    EXPECT_EQ(MessageOf([&] { ArrayExtensions::Any(&empty, noFunc); }), "func");
    // The same empty function gives another exception type when the list is passed by reference
    // instead of by pointer.
    EXPECT_THROW(ArrayExtensions::Any(empty, noFunc), NullReferenceException);
    const std::array<int, 3> array{1, 2, 3};
    EXPECT_TRUE(ArrayExtensions::Any(array, [](int v) { return v == 3; }));
    EXPECT_FALSE(ArrayExtensions::Any(empty, [](int) { return true; }));
}

TEST(ArrayExtensions, AnyOfChecksSelfOnlyWhenItCanBeNull) {
    const std::vector<int> values{1, 2};
    EXPECT_TRUE(ArrayExtensions::AnyOf(2, values));
    EXPECT_FALSE(ArrayExtensions::AnyOf(0, std::vector<int>{}));
    const std::vector<int>* none = nullptr;
    // A plain int cannot be null, which leaves others as the one to report. An empty optional
    // counts as a null self and is reported ahead of the null others.
    EXPECT_EQ(MessageOf([&] { ArrayExtensions::AnyOf(1, none); }), "others");
    EXPECT_EQ(MessageOf([&] { ArrayExtensions::AnyOf(std::optional<int>{}, none); }), "self");
    EXPECT_TRUE(ArrayExtensions::AnyOf(std::optional<int>{1}, values));
}

TEST(ArrayExtensions, ContainsSearchesByEquality) {
    const std::vector<std::string> layers{"UI", "Water"};
    EXPECT_TRUE(ArrayExtensions::Contains(layers, std::string("Water")));
    EXPECT_FALSE(ArrayExtensions::Contains(layers, std::string("Ground")));
    const std::vector<std::string>* none = nullptr;
    EXPECT_THROW(ArrayExtensions::Contains(none, std::string("UI")), ArgumentNullException);
}

TEST(ArrayExtensions, PopTakesTheLastElement) {
    std::vector<int> list{1, 2, 3};
    EXPECT_EQ(ArrayExtensions::Pop(list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    // Pop already took the 3, so the last element is now 2.
    EXPECT_EQ(ArrayExtensions::RemoveLast(list), 2);
    std::vector<int> empty;
    EXPECT_THROW(ArrayExtensions::Pop(empty), std::out_of_range);
}

TEST(ArrayExtensions, SetAddsOrReplaces) {
    std::unordered_map<std::string, int> map;
    ArrayExtensions::Set(map, "a", 1);
    ArrayExtensions::Set(map, "a", 2);
    ArrayExtensions::DebugSafeAdd(map, "b", 3);
    EXPECT_EQ(map.at("a"), 2);
    EXPECT_EQ(map.at("b"), 3);
}

TEST(ArrayExtensions, DebugCallsTheFormatterOncePerElementInOrder) {
    std::vector<int> indices;
    const std::string text =
        ArrayExtensions::Debug(std::vector<std::string>{"x", "y", "z"}, [&](int i, const std::string& v) {
            indices.push_back(i);
            return v;
        });
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    // One line feed opens the text and another follows each element.
    EXPECT_EQ(text, "\nx\ny\nz\n");
    const std::map<std::string, int> map{{"k", 1}};
    // For a map the formatter receives index, key and value: index 0 plus value 1 gives k1.
    EXPECT_EQ(ArrayExtensions::Debug(map, [](int i, const std::string& k, int v) { return k + std::to_string(i + v); }),
              "\nk1\n");
}

TEST(ArrayExtensions, DeconstructAndCopy) {
    const std::vector<int> list{4, 5, 6};
    int a = 0, b = 0, c = 0;
    ArrayExtensions::Deconstruct(list, a, b, c);
    EXPECT_EQ(a + b + c, 15);
    // Two targets need two elements, and the list has only one.
    EXPECT_THROW(ArrayExtensions::Deconstruct(std::vector<int>{1}, a, b), std::out_of_range);
    // The source has no index access, so the copy has to be made by iterating.
    EXPECT_EQ(ArrayExtensions::Copy(Counted{{1, 2}}), (std::vector<int>{1, 2}));
}

class RandomDraws : public testing::Test {
protected:
    void SetUp() override { Platform::Random::Shared().SetSeed(1234); }
    void TearDown() override { Platform::Random::Shared().SetSeed(Platform::Random::DefaultSeed); }
};

TEST_F(RandomDraws, RandomSortDrawsFromTheWholeListAtEveryStep) {
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    std::vector<int> expected = list;
    // A second generator with the same seed yields the same draws, so the expected order can be
    // replayed beside the real one.
    Platform::Random replay(1234);
    for (int i = 0; i < 6; ++i) {
        // The upper end is exclusive, so j is 0 to 5 at every step. Narrowing the range as i grows
        // would change the draws and with them the order.
        const int j = replay.Range(0, 6);
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(j)]);
    }
    ArrayExtensions::RandomSort(list);
    EXPECT_EQ(list, expected);
}

TEST_F(RandomDraws, RandomSortOfTinyLists) {
    std::vector<int> empty;
    // The first number after seeding serves as a mark. Meeting it again after a reseed means that
    // nothing was drawn in between.
    const auto before = Platform::Random::Shared().NextUInt();
    Platform::Random::Shared().SetSeed(1234);
    ArrayExtensions::RandomSort(empty);
    EXPECT_EQ(Platform::Random::Shared().NextUInt(), before) << "an empty list draws nothing";
    std::vector<int> one{7};
    Platform::Random::Shared().SetSeed(1234);
    ArrayExtensions::RandomSort(one);
    EXPECT_EQ(one, (std::vector<int>{7}));
    // The element can only swap with itself, but the draw still moves the generator on.
    EXPECT_NE(Platform::Random::Shared().NextUInt(), before) << "a one-element list draws once";
}

TEST_F(RandomDraws, RandomPicksAnIndexInRange) {
    const std::vector<int> list{10, 20, 30};
    // One draw could miss a wrong bound by luck; a hundred make an index outside the list likely
    // to show.
    for (int i = 0; i < 100; ++i) {
        const int v = ArrayExtensions::Random(list);
        EXPECT_TRUE(v == 10 || v == 20 || v == 30);
    }
    EXPECT_THROW(ArrayExtensions::Random(std::vector<int>{}), std::out_of_range);
}

}  // namespace
