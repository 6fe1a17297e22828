/*
 * Checks the geometry that joins two boxes with a curved arrow, from the complete result down to
 * its angle, collision and intersection helpers. The result is an array: start point at 0 and 1,
 * control point at 2 and 3, end point at 4 and 5, then three angles. The options are static, so
 * the fixture resets them after each of its tests.
 */
#include <gtest/gtest.h>

#include "foundation/extensions/BoxToBoxArrow.hpp"

namespace Tolvar::Extensions {
namespace {

using B = BoxToBoxArrow;

class BoxToBoxArrowTest : public ::testing::Test {
protected:
    ~BoxToBoxArrowTest() override { B::Settings = B::Options{}; }
};

TEST_F(BoxToBoxArrowTest, SideBySideBoxesGiveAStraightArrowBetweenThePaddedOutlines) {
    // Each box is given as x, y, width and height, so the first spans 0 to 100 and the second 200
    // to 300 along x.
    const auto r = B::GetBoxToBoxArrow(0, 0, 100, 50, 200, 0, 100, 50);
    EXPECT_FLOAT_EQ(r[0], 105);  // right edge of the first padded outline (pad 5)
    EXPECT_FLOAT_EQ(r[1], 25);
    EXPECT_FLOAT_EQ(r[4], 190);  // left edge of the second (pad 10)
    EXPECT_FLOAT_EQ(r[5], 25);
    // The control point is the midpoint, (105 + 190) / 2 = 147.5, which makes the curve a straight
    // line.
    EXPECT_FLOAT_EQ(r[2], 147.5f);
    EXPECT_FLOAT_EQ(r[3], 25);
    EXPECT_FLOAT_EQ(r[6], 0);
    EXPECT_FLOAT_EQ(r[7], -B::PI);
    EXPECT_FLOAT_EQ(r[8], 0);
    const auto arrow = B::GetArrow(Platform::Rect(0, 0, 100, 50), Platform::Rect(200, 0, 100, 50));
    EXPECT_FLOAT_EQ(arrow.Start.x, 105);
    EXPECT_FLOAT_EQ(arrow.End.x, 190);
}

TEST_F(BoxToBoxArrowTest, WithoutStraightsTheArrowBendsToTheSideOfRotAndFlipReversesIt) {
    B::Settings.Straights = false;
    const auto bent = B::GetBoxToBoxArrow(0, 0, 100, 50, 200, 0, 100, 50);
    const float midY = (bent[1] + bent[5]) / 2;
    // Angle 0 lies in sector 4 (even): rot = -1, the control point swings below the line.
    EXPECT_EQ(B::GetSector(0), 4);
    EXPECT_LT(bent[3], midY);
    // The tip may lie on the padded left edge of the second box or to its right, give or take
    // rounding.
    EXPECT_GT(bent[4], 190 - 1e-3f);
    B::Settings.Flip = true;
    const auto flipped = B::GetBoxToBoxArrow(0, 0, 100, 50, 200, 0, 100, 50);
    EXPECT_GT(flipped[3], (flipped[1] + flipped[5]) / 2);
    EXPECT_NEAR(flipped[3] - 25, 25 - bent[3], 1e-3f);  // mirror images about the centre line
}

TEST_F(BoxToBoxArrowTest, CoincidentCentresJoinTheTopEdgesAtTheCentreX) {
    // Both centres are (5, 5), so there is no direction to follow. The paddings of 5 and 10 put
    // the two top edges at y = -5 and y = -10, with the control point halfway at -7.5.
    const auto r = B::GetBoxToBoxArrow(0, 0, 10, 10, 0, 0, 10, 10);
    EXPECT_FLOAT_EQ(r[0], 5);
    EXPECT_FLOAT_EQ(r[1], -5);
    EXPECT_FLOAT_EQ(r[4], 5);
    EXPECT_FLOAT_EQ(r[5], -10);
    EXPECT_FLOAT_EQ(r[2], 5);
    EXPECT_FLOAT_EQ(r[3], -7.5f);
    // All three angles point towards negative y, the way from -5 to -10.
    for (int i = 6; i < 9; ++i) EXPECT_FLOAT_EQ(r[i], -B::PI / 2);
}

TEST_F(BoxToBoxArrowTest, HeavyOverlapLeavesAwayFromTheEndBox) {
    const auto r = B::GetBoxToBoxArrow(0, 0, 100, 100, 10, 0, 100, 100);
    // Start on the far (left) side of the start box, at its midpoint; the end is found along the
    // direction from the start centre to that side's midpoint, on the end box's left side.
    EXPECT_NEAR(r[0], -5, 1e-3f);
    EXPECT_NEAR(r[1], 50, 1e-3f);
    // The end box begins at x = 10, and its padding of 10 moves the left side to 0.
    EXPECT_NEAR(r[4], 0, 1e-3f);
    EXPECT_NEAR(r[5], 50, 1e-3f);
}

TEST_F(BoxToBoxArrowTest, StretchAppliesFullyBelowMinAndNotAboveMax) {
    const B::Options& o = B::Settings;
    for (float d : {0.0f, 10.0f, 50.0f}) EXPECT_FLOAT_EQ(B::Modulate(d, {o.StretchMin, o.StretchMax}, {1, 0}, true), 1);
    for (float d : {200.0f, 500.0f}) EXPECT_FLOAT_EQ(B::Modulate(d, {o.StretchMin, o.StretchMax}, {1, 0}, true), 0);
    // 125 is halfway from 50 to 200, so the result is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(B::Modulate(125, {50, 200}, {1, 0}, true), 0.5f);
    // Without clamping the line runs on past the range: 300 is 250 / 150 = 5/3 of the way, and 1 -
    // 5/3 = -2/3.
    EXPECT_FLOAT_EQ(B::Modulate(300, {50, 200}, {1, 0}, false), -2.0f / 3.0f * 1.0f);
}

struct GeometryCase {
    const char* name;
    float angle;
    float intermediate;
    int sector;
};

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, IntermediateAndSector) {
    EXPECT_NEAR(B::GetIntermediate(GetParam().angle), GetParam().intermediate, 1e-5f);
    EXPECT_EQ(B::GetSector(GetParam().angle), GetParam().sector);
}

// The intermediate value is 1 along the axes and 0 on the diagonal. Sectors count eighths of a
// turn starting from 4 at angle 0, so 45, 90 and 180 degrees give 5, 6 and 8.
INSTANTIATE_TEST_SUITE_P(Angles, GeometryTest,
                         ::testing::Values(GeometryCase{"Zero", 0, 1, 4}, GeometryCase{"Diagonal", B::PI / 4, 0, 5},
                                           GeometryCase{"Up", B::PI / 2, 1, 6}, GeometryCase{"Half", B::PI, 1, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoxToBoxGeometryTest, HelpersFollowTheirFormulas) {
    // A negative angle gains a full turn: -90 degrees become 270.
    EXPECT_NEAR(B::NormalizeAngle(-B::PI / 2), 1.5f * B::PI, 1e-5f);
    EXPECT_TRUE(B::DoRectanglesCollide(0, 0, 10, 10, 5, 5, 10, 10));
    EXPECT_FALSE(B::DoRectanglesCollide(0, 0, 10, 10, 10, 0, 10, 10));  // touching edges
    // Turns (2, 1) a quarter about (1, 1): the offset (1, 0) becomes (0, 1), which gives (1, 2).
    const auto p = B::RotatePoint(2, 1, 1, 1, B::PI / 2);
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    const auto segments = B::GetRectangleSegments(0, 0, 4, 2);
    EXPECT_FLOAT_EQ(segments[1].x0, 4);  // right side second
    EXPECT_FLOAT_EQ(segments[2].y0, 2);
    EXPECT_FALSE(B::GetRaySegmentIntersection(0, 0, 1, 0, 0, 1, 5, 1));    // parallel
    EXPECT_FALSE(B::GetRaySegmentIntersection(0, 0, -1, 0, 2, -1, 2, 1));  // behind
    auto hit = B::GetRaySegmentIntersection(0, 0, 1, 0, 2, -1, 2, 1);
    // Ends the test when there is no hit, because the next line reads the result.
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->x, 2);
    // The circle has radius 1 around the origin. The segment along y = 0 crosses it at x = -1 and
    // x = 1, while the one at y = 5 passes it by.
    EXPECT_EQ(B::GetSegmentCircleIntersections(0, 0, 1, -2, 0, 2, 0).size(), 2u);
    EXPECT_EQ(B::GetSegmentCircleIntersections(0, 0, 1, -2, 5, 2, 5).size(), 0u);
    // The ray starts at (50, 50) and runs towards +x, away from a box that ends at 10.
    EXPECT_TRUE(B::GetRayRoundedRectangleIntersection(50, 50, 1, 0, 0, 0, 10, 10, 2).empty());
    const auto ends = B::GetLineBetweenRoundedRectangles(0, 0, 10, 10, 2, 0, 0, 10, 10, 2);
    EXPECT_FLOAT_EQ(ends[0], 5);  // a zero ray meets nothing: the centres
}

}  // namespace
}  // namespace Tolvar::Extensions
