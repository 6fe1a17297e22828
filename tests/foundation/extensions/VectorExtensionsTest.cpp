/*
 * Checks the geometry helpers for 2D and 3D vectors, quaternions and rectangles on small figures
 * whose answers can be worked out by hand. Many cases sit exactly on a border, because the helpers
 * differ in whether touching counts. Others use degenerate input such as zero-length segments,
 * coinciding points or an empty list, where a fallback value is returned. Computed coordinates are
 * mostly compared within a tolerance, and the random test seeds the shared generator first.
 */
#include <vector>

#include <gtest/gtest.h>

#include "foundation/extensions/ArgumentOutOfRangeException.hpp"
#include "foundation/extensions/QuaternionExtension.hpp"
#include "foundation/extensions/RectExtension.hpp"
#include "foundation/extensions/Vector2Extension.hpp"
#include "foundation/extensions/Vector3Extension.hpp"
#include "platform/core/Random.hpp"

using namespace Tolvar::Extensions;
using Platform::Rect;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

}  // namespace

TEST(Vector2ExtensionTest, ProjectionsDeadZoneAndAngles) {
    // The 2D y becomes the 3D z, so the result lies on the ground plane; the reverse projection
    // drops the height.
    EXPECT_EQ(Vector2Extension::Projection({0.6f, 0.8f}), Vector3(0.6f, 0, 0.8f));
    EXPECT_EQ(Vector2Extension::Projection({0.5f, -1}, 2), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3Extension::Projection({1, 2, 3}), Vector2(1, 3));
    // The length, about 0.141, is under 0.2, so the result is zero. Longer input passes unchanged,
    // without rescaling from the edge of the zone.
    EXPECT_EQ(Vector2Extension::DeadZone({0.1f, 0.1f}, 0.2f), Vector2());
    EXPECT_EQ(Vector2Extension::DeadZone({0.3f, 0}, 0.2f), Vector2(0.3f, 0));
    EXPECT_FLOAT_EQ(Vector2Extension::AngleDegrees({0, 1}), 90);
    EXPECT_FLOAT_EQ(Vector2Extension::AngleDegrees({-1, 0}), 180);
    // The y direction is flipped compared with AngleDegrees, which gives 90 for the same vector.
    EXPECT_FLOAT_EQ(Vector2Extension::Angle({0, 1}, {0, 0}), -90);
    EXPECT_FLOAT_EQ(Vector2Extension::Angle({0, -1}, {0, 0}), 90);
    EXPECT_FLOAT_EQ(Vector2Extension::Angle({-1, 0}, {0, 0}), 180);
    EXPECT_FLOAT_EQ(Vector2Extension::Angle({2, 2}, {2, 2}), 0);
    Vector2 v{1, -1};
    // Changes v in place: the dot product is -2, so 4 * (0, 2) is added to (1, -1).
    Vector2Extension::Reflect(v, {0, 2});
    EXPECT_EQ(v, Vector2(1, 7));  // the normal is not normalized
}

TEST(Vector2ExtensionTest, SlerpTurnsTheShortWay) {
    // Angle and length are blended separately: 45 degrees at length 1.5 gives 1.5 * 0.7071 =
    // 1.0607 on both axes.
    ExpectNear(Vector2Extension::Slerp({1, 0}, {0, 2}, 0.5f), {1.0607f, 1.0607f});
    // A half turn has two equally short ways; this one passes through positive y.
    ExpectNear(Vector2Extension::Slerp({1, 0}, {-1, 0}, 0.5f), {0, 1});
    ExpectNear(Vector2Extension::Slerp({1, 0}, {0, 2}, 3.0f), {0, 2});
}

TEST(Vector2ExtensionTest, SideOfLineAndTriangles) {
    EXPECT_EQ(Vector2Extension::SideOfLine({0, 0}, {1, 0}, {0, 1}), 1);
    EXPECT_EQ(Vector2Extension::SideOfLine({0, 0}, {1, 0}, {0, -1}), -1);
    // A point on the line counts as the positive side, so there is no 0 result.
    EXPECT_EQ(Vector2Extension::SideOfLine({0, 0}, {1, 0}, {2, 0}), 1);
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Edges and corners count as inside.
    const Case cases[] = {{{0.25f, 0.25f}, true}, {{0.5f, 0}, true}, {{1, 0}, true}, {{1, 1}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Vector2Extension::PointInTriangle({0, 0}, {1, 0}, {0, 1}, c.p), c.inside);
        EXPECT_EQ(Vector2Extension::PointInTriangle({0, 0}, {0, 1}, {1, 0}, c.p), c.inside);  // either winding
    }
    // A triangle without area contains nothing, not even a point on its line.
    EXPECT_FALSE(Vector2Extension::PointInTriangle({0, 0}, {1, 1}, {2, 2}, {1, 1}));
}

TEST(Vector2ExtensionTest, SegmentsRaysAndCircles) {
    EXPECT_TRUE(Vector2Extension::LineSegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    // Sharing an endpoint is not an intersection, and neither is the collinear overlap below.
    EXPECT_FALSE(Vector2Extension::LineSegmentsIntersect({0, 0}, {1, 1}, {1, 1}, {2, 0}));
    EXPECT_FALSE(Vector2Extension::LineSegmentsIntersect({0, 0}, {2, 0}, {1, 0}, {3, 0}));
    EXPECT_TRUE(Vector2Extension::CheckRayCircleCollision({0, 0}, {1, 0}, {5, 0.5f}, 1));
    // The origin lies inside this circle, but the centre is behind the ray, so it is no hit.
    EXPECT_FALSE(Vector2Extension::CheckRayCircleCollision({0, 0}, {1, 0}, {-0.5f, 0}, 1));
    EXPECT_FALSE(Vector2Extension::CheckRayCircleCollision({0, 0}, {1, 0}, {5, 1}, 1));  // strict
    EXPECT_TRUE(Vector2Extension::CheckLineCircleIntersection({-2, 0}, {2, 0}, {0, 0}, 1));
    // The segment lies wholly inside and never crosses the border, which counts as no
    // intersection.
    EXPECT_FALSE(Vector2Extension::CheckLineCircleIntersection({-0.5f, 0}, {0.5f, 0}, {0, 0}, 1));
    EXPECT_FALSE(Vector2Extension::CheckLineCircleIntersection({0, 0}, {0, 0}, {0, 0}, 1));
}

TEST(Vector2ExtensionTest, RandomDrawsInclusiveRangeFromTheSharedSource) {
    // The generator is shared by the process, so the seed fixes the sequence regardless of earlier
    // tests.
    Platform::Random::Shared().SetSeed(3);
    for (int i = 0; i < 1000; ++i) {
        float v = Vector2Extension::Random({2, 5});
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
    }
    // Equal bounds are allowed and return that value.
    EXPECT_EQ(Vector2Extension::Random({4, 4}), 4);
}

TEST(Vector3ExtensionTest, SphereIntersections) {
    LineSphereHit through = Vector3Extension::LineSphereIntersection({-2, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1);
    EXPECT_TRUE(through.hit);
    ExpectNear(through.entry, {-1, 0, 0});
    ExpectNear(through.exit, {1, 0, 0});
    // Both ends are inside the sphere, so there is no hit and the entry point stays at zero.
    LineSphereHit inside = Vector3Extension::LineSphereIntersection({-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 0, 0}, 1);
    EXPECT_FALSE(inside.hit);
    EXPECT_EQ(inside.entry, Vector3());
    // The projection falls before the start, at x = -5, and is clamped to the segment.
    ExpectNear(Vector3Extension::ClosestPointOnLine({0, 0, 0}, {10, 0, 0}, {-5, 3, 0}), {0, 0, 0});
    ExpectNear(Vector3Extension::ClosestPointOnLine({0, 0, 0}, {10, 0, 0}, {4, 3, 0}), {4, 0, 0});
    // A segment of no length returns its own point rather than dividing by zero.
    ExpectNear(Vector3Extension::ClosestPointOnLine({1, 1, 1}, {1, 1, 1}, {4, 3, 0}), {1, 1, 1});
    // The distance is exactly 3, so touching counts here, unlike in the 2D ray test.
    EXPECT_TRUE(Vector3Extension::CheckLineSphereIntersection({0, 0, 0}, {10, 0, 0}, {4, 3, 0}, 3));
    EXPECT_FALSE(Vector3Extension::CheckLineSphereIntersection({0, 0, 0}, {10, 0, 0}, {4, 3, 0}, 2.9f));
    EXPECT_TRUE(Vector3Extension::CheckRaySphereCollision({0, 0, 0}, {0, 0, 1}, {0, 0.5f, 5}, 1));
}

TEST(Vector3ExtensionTest, LineLineIntersectionAndItsAbsoluteTolerance) {
    // Starting from a value no case expects shows that both success and failure write the output.
    Vector3 hit{9, 9, 9};
    EXPECT_TRUE(Vector3Extension::LineLineIntersection({0, 0, 0}, {2, 0, 0}, {1, 0, -1}, {1, 0, 1}, hit));
    ExpectNear(hit, {1, 0, 0});
    // |c|^2 = 0.0081 counts as parallel under the 0.01 tolerance.
    EXPECT_FALSE(
        Vector3Extension::LineLineIntersection({0, 0, 0}, {0.3f, 0, 0}, {0.15f, 0, -0.15f}, {0.15f, 0, 0.15f}, hit));
    EXPECT_EQ(hit, Vector3());
    // These lines pass each other at different heights, so they never meet. In the next case the
    // crossing at x = 3 lies past the first segment's end at 2.
    EXPECT_FALSE(Vector3Extension::LineLineIntersection({0, 0, 0}, {2, 0, 0}, {1, 1, -1}, {1, 1, 1}, hit));
    EXPECT_FALSE(Vector3Extension::LineLineIntersection({0, 0, 0}, {2, 0, 0}, {3, 0, -1}, {3, 0, 1}, hit));
}

TEST(Vector3ExtensionTest, AnglesTurnsAndPlacement) {
    EXPECT_FLOAT_EQ(Vector3Extension::SignedAngle({0, 0, 1}, {1, 0, 0}), 90);
    EXPECT_FLOAT_EQ(Vector3Extension::SignedAngle({1, 0, 0}, {0, 0, 1}), -90);
    EXPECT_FLOAT_EQ(Vector3Extension::Angle({0, 0, 0}, {1, 0, 0}), 0);
    EXPECT_TRUE(Vector3Extension::IsClockwise({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
    // Collinear points have no turn and are reported as not clockwise.
    EXPECT_FALSE(Vector3Extension::IsClockwise({0, 0, 0}, {0, 0, 1}, {0, 0, 2}));
    EXPECT_TRUE(Vector3Extension::IsBetween({1, 1, 0}, {0, 0, 0}, {2, 0, 0}));  // not on the line, still between
    // This point is above the middle of the segment, yet too far away; projecting onto the line is
    // not the whole test.
    EXPECT_FALSE(Vector3Extension::IsBetween({1, 5, 0}, {0, 0, 0}, {2, 0, 0}));
    EXPECT_FALSE(Vector3Extension::IsBetween({-1, 0, 0}, {0, 0, 0}, {2, 0, 0}));
    RotateAroundResult turned = Vector3Extension::RotateAround({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 90);
    // The point circles the pivot, and the returned rotation is the quarter turn itself, with sin
    // 45 and cos 45 in y and w.
    ExpectNear(turned.position, {0, 0, -1});
    EXPECT_NEAR(turned.rotation.y, 0.7071f, 1e-4f);
    EXPECT_NEAR(turned.rotation.w, 0.7071f, 1e-4f);
    // After a quarter turn about y, the local z axis points along world x.
    ExpectNear(QuaternionExtension::OffsetZ(QuaternionExtension::RotateY(Quaternion::Identity(), 90), 1), {1, 0, 0});
    ExpectNear(QuaternionExtension::OffsetX(QuaternionExtension::RotateZ(Quaternion::Identity(), 90), 2), {0, 2, 0});
    // The offset runs along the line from the first point to the second: -2 stops short at 8, and
    // 2 overshoots to 12.
    ExpectNear(Vector3Extension::GetPositionWithOffset({0, 0, 0}, {10, 0, 0}, -2), {8, 0, 0});
    ExpectNear(Vector3Extension::GetPositionWithOffset({0, 0, 0}, {10, 0, 0}, 2), {12, 0, 0});
    // Coinciding points give no direction, so the position is returned without the offset.
    EXPECT_EQ(Vector3Extension::GetPositionWithOffset({1, 1, 1}, {1, 1, 1}, 2), Vector3(1, 1, 1));
    // The default radius is 2.5 and its border is included.
    EXPECT_TRUE(Vector3Extension::AreInRadius({2.5f, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(Vector3Extension::AreInRadius({2.51f, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(Vector3Extension::Ground({1, 2, 3}, 2), Vector3(2, 0, 6));
}

TEST(Vector3ExtensionTest, FindNearestKeepsTheEarlierOnATie) {
    std::vector<Vector3> points{{1, 0, 0}, {-1, 0, 0}, {5, 0, 0}};
    // Both first points are at distance 1, so a later one must be strictly closer to replace the
    // choice.
    EXPECT_EQ(Vector3Extension::FindNearest(points, {0, 0, 0}), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3Extension::FindNearest(points, {4, 0, 0}), Vector3(5, 0, 0));
    // An empty list gives the zero vector, which cannot be told from a real point at the origin.
    EXPECT_EQ(Vector3Extension::FindNearest({}, {4, 0, 0}), Vector3());
}

TEST(RectExtensionTest, QuadrantPositions) {
    Rect r(10, 20, 100, 50);
    // The right edge is 10 + 100 = 110 and the vertical middle 20 + 25 = 45. Forward is the larger
    // y, 20 + 50 = 70.
    EXPECT_EQ(RectExtension::GetQuadrantPosition(r, EQuadrant::Right), Vector2(110, 45));
    EXPECT_EQ(RectExtension::GetQuadrantPosition(r, EQuadrant::Forward), Vector2(60, 70));
    EXPECT_EQ(RectExtension::GetQuadrantPosition(r, EQuadrant::Center), Vector2(60, 45));
    EXPECT_EQ(RectExtension::GetQuadrantPosition(r, EQuadrant::LeftBackward), Vector2(10, 20));
    EXPECT_EQ(RectExtension::GetQuadrantPosition(r, EQuadrant::RightBackward), Vector2(110, 20));
    try {
        // A value outside the enum is rejected, and the exception reports it as a number.
        RectExtension::GetQuadrantPosition(r, static_cast<EQuadrant>(9));
        FAIL();
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "quadrant");
        EXPECT_EQ(e.ActualValue(), "9");
    }
}
