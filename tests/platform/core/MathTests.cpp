/*
 * Pins down the conventions and edge cases of the math types with small cases worked out by hand:
 * which way a quaternion turns, how matrices place points, where shapes begin and end, how numbers
 * round. The tests share no state; each builds its values, runs one or more operations and
 * compares. Results that pass through trigonometry or division mostly go through ExpectNear or
 * EXPECT_NEAR with a tolerance, while rules that must hold exactly, such as a zero result or an
 * integer cell, use EXPECT_EQ.
 */
#include <unordered_set>

#include <gtest/gtest.h>

#include "platform/core/Bounds.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Int3.hpp"
#include "platform/core/MathFormat.hpp"
#include "platform/core/Matrix4x4.hpp"
#include "platform/core/Plane.hpp"
#include "platform/core/Rect.hpp"

using namespace Platform;

namespace {

// Compares axis by axis, so a failure shows which coordinate is off. The default tolerance suits
// unit-sized values; angles in degrees pass a wider one.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

// The handedness every game system assumes: +90 about an axis turns the next axis as listed.
TEST(QuaternionConventions, PositiveTurnsFollowTheEngineConvention) {
    struct Case {
        Vector3 axis, from, to;
    };
    // In each row `to` is the component-formula cross product of axis and `from`, such as Up x
    // Forward = Right. A flipped angle sign would negate all three results.
    const Case cases[] = {
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()},
    };
    for (const auto& c : cases) ExpectNear(Quaternion::AngleAxis(90.0f, c.axis) * c.from, c.to);
}

TEST(QuaternionConventions, AngleAxisIsHalfAngleForm) {
    Quaternion q = Quaternion::AngleAxis(90.0f, Vector3::Up());
    // Half of 90 is 45 degrees, and sin 45 = cos 45 = 0.7071, so y and w are equal. Using the
    // whole angle would give 1 and 0.
    EXPECT_NEAR(q.y, 0.70710677f, 1e-6f);
    EXPECT_NEAR(q.w, 0.70710677f, 1e-6f);
    EXPECT_FLOAT_EQ(q.x, 0.0f);
}

TEST(QuaternionConventions, HamiltonProductAppliesRightOperandFirst) {
    // The order matters: with yaw first, +Z would go to +X, which pitch leaves alone, and the
    // result would be Right instead of Down.
    Quaternion yaw = Quaternion::AngleAxis(90.0f, Vector3::Up());
    Quaternion pitch = Quaternion::AngleAxis(90.0f, Vector3::Right());
    // pitch first takes +Z to -Y; yaw leaves -Y.
    ExpectNear((yaw * pitch) * Vector3::Forward(), Vector3::Down());
    ExpectNear(yaw * (pitch * Vector3::Forward()), Vector3::Down());
}

TEST(QuaternionConventions, EulerRoundTripsInZeroTo360) {
    // An orientation has more than one Euler triple, so a round trip needs triples in the form
    // EulerAngles returns. Here x stays within 30 degrees of zero, with 350 standing for -10.
    const Vector3 angles[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {30, 0, 300}};
    for (Vector3 a : angles) {
        Vector3 back = Quaternion::Euler(a).EulerAngles();
        ExpectNear(back, a, 1e-2f);
    }
    // -90 comes back as -90 + 360 = 270, so code that tests for a negative angle has to wrap the
    // value first.
    Vector3 negative = Quaternion::Euler(0, -90, 0).EulerAngles();
    EXPECT_NEAR(negative.y, 270.0f, 1e-3f);
}

TEST(QuaternionConventions, LookRotationFacesTheDirection) {
    Quaternion q = Quaternion::LookRotation(Vector3::Right());
    ExpectNear(q * Vector3::Forward(), Vector3::Right());
    ExpectNear(q * Vector3::Up(), Vector3::Up());
    // A zero direction has nothing to face, so the result is exactly Identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Down is parallel to the up axis, so their cross product is zero and gives no sideways axis;
    // the result must still face down.
    Quaternion down = Quaternion::LookRotation(Vector3::Down());
    ExpectNear(down * Vector3::Forward(), Vector3::Down());
}

TEST(QuaternionConventions, FromToAndSlerp) {
    ExpectNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Right()) * Vector3::Forward(), Vector3::Right());
    // Opposite vectors have a zero cross product and so no unique turning axis; the check accepts
    // whichever axis brings Forward to Back.
    ExpectNear(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Forward(), Vector3::Back());
    Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up()), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::AngleAxis(45, Vector3::Up())), 0.0f, 1e-2f);
}

TEST(VectorRules, NormalizedOfATinyVectorIsZero) {
    // Vector3 gives exact zero at length 1e-6 and a unit vector at 2e-5; Vector2 is still zero at
    // 9e-6. A normalized vector may therefore have length 0.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(0, 9e-6f).Normalized(), Vector2::Zero());
    ExpectNear(Vector3(0, 2e-5f, 0).Normalized(), Vector3::Up());
}

TEST(VectorRules, AnglesAndCrossProduct) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f);
    // Cross follows the component formula; in this left-handed world right x up = forward.
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    // Length is interpolated along with direction: halfway from 1 to 2 is 1.5, and 1.5 * 0.7071 =
    // 1.06066 on both axes at 45 degrees.
    ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vector3(1.0606602f, 0, 1.0606602f));
}

TEST(MatrixRules, TrsAndInverse) {
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::AngleAxis(90, Vector3::Up()), {2, 2, 2});
    // Scale comes first, then turn, then move: (0,0,1) becomes (0,0,2), then (2,0,0), then
    // (3,2,3). MultiplyVector leaves out the move.
    ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), Vector3(3, 2, 3));
    ExpectNear(m.MultiplyVector({0, 0, 1}), Vector3(2, 0, 0));
    ExpectNear(m.Inverse().MultiplyPoint3x4(Vector3(3, 2, 3)), Vector3(0, 0, 1));
    // The determinant is the volume factor, 2 * 2 * 2 = 8; turning and moving do not change it.
    EXPECT_NEAR(m.Determinant(), 8.0f, 1e-4f);
}

TEST(MatrixRules, CameraSpaceLooksAlongMinusZ) {
    Matrix4x4 view = Matrix4x4::WorldToCamera({0, 0, -10}, Quaternion::Identity());
    // The origin lies 10 units ahead of the camera along world +Z, which becomes z = -10 in camera
    // space.
    ExpectNear(view.MultiplyPoint3x4({0, 0, 0}), Vector3(0, 0, -10));
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1, 0.1f, 100);
    Vector3 clip = projection.MultiplyPoint(view.MultiplyPoint3x4({0, 0, 0}));
    EXPECT_GT(clip.z, -1.0f);
    EXPECT_LT(clip.z, 1.0f);
}

TEST(BoundsRules, ContainsAndIntersectsAreInclusive) {
    // The second argument is the full size, so this box reaches from -1 to 1 on each axis.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    // A box centred at x = 2 starts at 1 and shares just that face; centred at 2.01 it starts at
    // 1.01 and misses.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -5}), Vector3(1, 0.5f, -1));
    // Growing to x = 3 moves just the upper x side; the lower corner stays at -1.
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}), d));
    EXPECT_FLOAT_EQ(d, 4.0f);
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 5, 0}, {1, 0, 0}), d));
}

TEST(PlaneRules, DistanceSideAndRaycast) {
    Plane ground(Vector3::Up(), Vector3::Zero());
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3, 2, 1}), 2.0f);
    EXPECT_TRUE(ground.GetSide({0, 1, 0}));
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
    EXPECT_FLOAT_EQ(enter, 5.0f);
    // A ray parallel to the plane has no crossing point, so the result is false.
    EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
}

TEST(RectRules, EdgesAndContains) {
    Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.Center(), Vector2(60, 45));
    EXPECT_TRUE(r.Contains({10, 20}));
    // The right edge, 10 + 100 = 110, is outside while the corner (10, 20) is inside, so rects
    // laid side by side do not both claim a point. Bounds counts both ends.
    EXPECT_FALSE(r.Contains({110, 45}));
    EXPECT_EQ(Rect::MinMaxRect(0, 0, 4, 2), Rect(0, 0, 4, 2));
}

TEST(ColorRules, HsvConversion) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, Color::Red()},
        {1.0f / 3.0f, 1.0f, 1.0f, Color::Green()},
        {2.0f / 3.0f, 1.0f, 1.0f, Color::Blue()},
        {0.0f, 0.0f, 0.5f, Color(0.5f, 0.5f, 0.5f)},
        {0.0f, 1.0f, 2.0f, Color(2.0f, 0.0f, 0.0f)},  // value is not clamped
    };
    for (const auto& c : cases) {
        Color got = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f);
    }
    float h, s, v;
    Color::RGBToHSV(Color(0, 0, 1), h, s, v);
    EXPECT_NEAR(h, 2.0f / 3.0f, 1e-6f);
    // 0.5 * 255 = 127.5 becomes 128, and an alpha of 2 ends at 255 instead of wrapping round.
    EXPECT_EQ(Color32::FromColor(Color(1, 0.5f, 0, 2)), Color32(255, 128, 0, 255));
}

TEST(MathfRules, RoundsHalfToEvenAndSaturates) {
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    // Converting an out-of-range float to int is undefined in C++, so these calls must stop at the
    // int limits, and NaN must give 0.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::CeilToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::SaturateToInt(std::nan("")), 0);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 360.0f), 359.0f);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad, 0.017453292f);
    // An empty range would divide by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
}

TEST(MathText, CoordinatesInParenthesesWithTheGivenFormat) {
    // The format applies to each coordinate. 2.25 is exact in binary, so the tie goes to the even
    // digit and prints 2.2.
    EXPECT_EQ(fmt::format("Position[{:.1f}]", Vector3(1, 2.25f, -3)), "Position[(1.0, 2.2, -3.0)]");
    EXPECT_EQ(fmt::format("{:.2f}", Vector2(0.5f, 1)), "(0.50, 1.00)");
    EXPECT_EQ(int3(1, -2, 3).ToString(), "int3(1, -2, 3)");
    EXPECT_EQ(fmt::format("{}", int3(4, 5, 6)), "int3(4, 5, 6)");
}

TEST(Int3Rules, FloorCellsAndHash) {
    // Truncation would put -0.5 in cell 0, making that cell twice as wide as its neighbours;
    // flooring gives -1.
    EXPECT_EQ(int3::FloorToInt({-0.5f, 1.999f, 2.0f}), int3(-1, 1, 2));
    std::unordered_set<int3> cells{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_EQ(cells.size(), 4u);
}
