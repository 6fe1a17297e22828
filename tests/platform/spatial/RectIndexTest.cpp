/*
 * Checks the rectangle index with small hand-made layouts and then against a plain scan of random
 * rectangles. Search promises no order, so results with several hits are sorted before comparison.
 * The tests pass one result vector to successive searches, which works because Search replaces its
 * contents.
 */
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "platform/spatial/RectIndex.hpp"

namespace Platform::Spatial {
namespace {

std::vector<RectIndex::Item> Sorted(std::vector<RectIndex::Item> v) {
    std::sort(v.begin(), v.end());
    return v;
}

TEST(RectIndex, FindsIntersectingRectanglesIncludingTouchingEdges) {
    RectIndex index;
    index.Insert({0, 0, 10, 10}, 1);
    index.Insert({20, 20, 5, 5}, 2);
    index.Insert({10, 0, 5, 5}, 3);   // touches the first at x = 10
    index.Insert({-5, -5, -5, -5}, 4);  // negative size: the rectangle from (-10, -10) to (-5, -5)
    std::vector<RectIndex::Item> found;
    index.Search({5, 5, 1, 1}, found);
    EXPECT_EQ(found, (std::vector<RectIndex::Item>{1}));
    // The area spans x 9 to 11 and y 1 to 3, so it overlaps the first rectangle (x to 10) and the
    // third (x from 10).
    index.Search({9, 1, 2, 2}, found);
    EXPECT_EQ(Sorted(found), (std::vector<RectIndex::Item>{1, 3}));
    index.Search({-8, -8, 1, 1}, found);
    EXPECT_EQ(found, (std::vector<RectIndex::Item>{4}));
    index.Search({100, 100, 1, 1}, found);
    EXPECT_TRUE(found.empty());
}

TEST(RectIndex, RemoveTakesOneExactEntry) {
    RectIndex index;
    index.Insert({0, 0, 1, 1}, 7);
    index.Insert({0, 0, 1, 1}, 7);
    // Removal needs the same rectangle as well as the same item. Of two identical entries, one
    // call takes one.
    EXPECT_FALSE(index.Remove({0, 0, 2, 2}, 7));
    EXPECT_TRUE(index.Remove({0, 0, 1, 1}, 7));
    EXPECT_EQ(index.Size(), 1u);
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
}

TEST(RectIndex, AgreesWithABruteForceScan) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-100, 100), size(0, 20);
    RectIndex index;
    std::vector<Rect> rects;
    for (int i = 0; i < 500; ++i) {
        rects.push_back({at(random), at(random), size(random), size(random)});
        index.Insert(rects.back(), i);
    }
    std::vector<RectIndex::Item> found;
    for (int q = 0; q < 100; ++q) {
        const Rect area{at(random), at(random), size(random), size(random)};
        std::vector<RectIndex::Item> expected;
        for (int i = 0; i < 500; ++i) {
            const Rect& r = rects[i];
            // The comparisons include equality, so touching edges count here as they do in the
            // index. Hits are added in rising order, which is why expected needs no sorting.
            if (r.xMin() <= area.xMax() && area.xMin() <= r.xMax() && r.yMin() <= area.yMax() && area.yMin() <= r.yMax())
                expected.push_back(i);
        }
        index.Search(area, found);
        EXPECT_EQ(Sorted(found), expected);
    }
}

}  // namespace
}  // namespace Platform::Spatial
