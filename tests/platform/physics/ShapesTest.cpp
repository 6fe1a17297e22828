/*
 * Checks the bare shape mathematics, with no world or scene: rays against boxes, rounded boxes and
 * capsules, and overlap between pairs of shapes. Ray functions return an optional hit with a
 * distance and a normal, empty on a miss. Expected values are simple enough to work out by hand
 * from the shapes' numbers.
 */
#include <gtest/gtest.h>

#include "platform/physics/Shapes.hpp"

namespace Platform::Physics {
namespace {

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    bool hit;
    float distance;
    Vector3 normal;
};

class RayVsUnitBox : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayVsUnitBox, HitsAtTheEntryFace) {
    const auto& c = GetParam();
    // The box is given as centre and half extents, so its faces lie at -1 and 1. The direction is
    // normalized to make distances plain units: from x = -5 the entry face is 4 away.
    const auto result = RayVsBox(c.origin, c.direction.Normalized(), c.maxDistance, {{0, 0, 0}, {1, 1, 1}});
    ASSERT_EQ(result.has_value(), c.hit);
    // Misses stop here, so the distance and normal in their rows are placeholders that nothing
    // reads.
    if (!c.hit) return;
    EXPECT_NEAR(result->distance, c.distance, 1e-5f);
    EXPECT_EQ(result->normal, c.normal);
}

// Starting inside counts as a hit at distance 0 whose normal points back against the ray. TooShort
// ends at 3.9, just before the face at 4.
INSTANTIATE_TEST_SUITE_P(Cases, RayVsUnitBox,
                         ::testing::Values(RayCase{"FromTheLeft", {-5, 0, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
                                           RayCase{"FromAbove", {0.5f, 3, 0}, {0, -1, 0}, 10, true, 2, {0, 1, 0}},
                                           RayCase{"TooShort", {-5, 0, 0}, {1, 0, 0}, 3.9f, false, 0, {}},
                                           RayCase{"Beside", {-5, 1.5f, 0}, {1, 0, 0}, 10, false, 0, {}},
                                           RayCase{"AwayFromIt", {-5, 0, 0}, {-1, 0, 0}, 10, false, 0, {}},
                                           RayCase{"Inside", {0, 0, 0}, {0, 0, 1}, 10, true, 0, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundedBox, CornersAreRoundNotSquare) {
    const BoxShape box{{0, 0, 0}, {1, 1, 1}};
    // Diagonally at a corner: a square grown box would be hit at the grown corner (1.5, 1.5); the round one
    // only at distance 0.5 from the corner (1, 1).
    const Vector3 dir = Vector3{-1, -1, 0}.Normalized();
    // The corner (1, 1) is sqrt(8) = 2.83 away, so the round corner is met at about 2.33, where
    // the square one would be met at 2.12.
    const auto result = RayVsRoundedBox({3, 3, 0}, dir, 10, box, 0.5f);
    ASSERT_TRUE(result);
    const Vector3 contact = Vector3{3, 3, 0} + dir * result->distance;
    EXPECT_NEAR(Vector3::Distance(contact, {1, 1, 0}), 0.5f, 1e-4f);
    // Face-on it is the box grown by the radius.
    const auto face = RayVsRoundedBox({0, 5, 0}, {0, -1, 0}, 10, box, 0.5f);
    ASSERT_TRUE(face);
    EXPECT_NEAR(face->distance, 3.5f, 1e-5f);
    EXPECT_EQ(face->normal, (Vector3{0, 1, 0}));
    // Passing just outside the round corner misses although the square grown box would be hit.
    EXPECT_FALSE(RayVsRoundedBox({1.45f, 5, 1.45f}, {0, -1, 0}, 10, box, 0.5f));
}

TEST(Capsule, SideAndCapHits) {
    const Vector3 a{0, 0, 0};
    const Vector3 b{0, 2, 0};
    // The two points are the centres of the end caps, not the tips: the capsule reaches from y =
    // -0.5 to 2.5. That gives 10 - 2.5 = 7.5 for the cap below, and a miss at y = 3.
    const auto side = RayVsCapsule({-5, 1, 0}, {1, 0, 0}, 10, a, b, 0.5f);
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 4.5f, 1e-5f);
    const auto cap = RayVsCapsule({0, 10, 0}, {0, -1, 0}, 20, a, b, 0.5f);
    ASSERT_TRUE(cap);
    EXPECT_NEAR(cap->distance, 7.5f, 1e-5f);
    EXPECT_FALSE(RayVsCapsule({-5, 3, 0}, {1, 0, 0}, 10, a, b, 0.5f));
}

TEST(Overlap, PairsAcrossShapes) {
    const SphereShape sphere{{0, 0, 0}, 1};
    EXPECT_TRUE(Overlaps(sphere, SphereShape{{1.9f, 0, 0}, 1}));
    EXPECT_FALSE(Overlaps(sphere, SphereShape{{2.1f, 0, 0}, 1}));
    EXPECT_TRUE(Overlaps(sphere, BoxShape{{1.5f, 0, 0}, {0.6f, 0.5f, 0.5f}}));
    // The box's nearest corner (0.9, 0.9) is 1.27 from the centre, beyond the radius, though the
    // bounding boxes do overlap.
    EXPECT_FALSE(Overlaps(sphere, BoxShape{{1.5f, 1.5f, 0}, {0.6f, 0.6f, 0.5f}}));  // near the corner only
    // The capsule's side is at x = 2.5: the first box ends at 2.6, the second at 2.4.
    const CapsuleShape upright{{3, 0, 0}, {3, 4, 0}, 0.5f};
    EXPECT_TRUE(Overlaps(BoxShape{{2.2f, 3, 0}, {0.4f, 0.4f, 0.4f}}, upright));
    EXPECT_FALSE(Overlaps(BoxShape{{2.0f, 3, 0}, {0.4f, 0.4f, 0.4f}}, upright));
    // The axes cross at a distance of 1, less than the radii's sum of 1.1; moved to x = 1 they are
    // 2 apart.
    EXPECT_TRUE(Overlaps(upright, CapsuleShape{{2, 2, -3}, {2, 2, 3}, 0.6f}));
    EXPECT_FALSE(Overlaps(upright, CapsuleShape{{1, 2, -3}, {1, 2, 3}, 0.6f}));
}

}  // namespace
}  // namespace Platform::Physics
