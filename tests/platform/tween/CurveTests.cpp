/*
 * Checks the value curves used for animation: easing functions, keyed curves and colour gradients.
 * All three map a position to a value and hold the end value outside their range. Expected numbers
 * come from the closed formulas, and objects without keys must still return a fixed default.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/tween/AnimationCurve.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Gradient.hpp"

using namespace Platform;
using namespace Platform::Tweening;

namespace {

struct EaseCase {
    const char* name;
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, KnownPoints) {
    const auto& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f);
}

// Unset behaves as OutQuad: 1 - 0.5 * 0.5 = 0.75. An Out ease mirrors its In form as 1 - In(1 -
// t), so OutBack at 0.7 gives 1.0802 and InBack at 0.3 gives -0.0802. Times outside 0 to 1 are
// clamped first.
INSTANTIATE_TEST_SUITE_P(
    Penner, EaseValues,
    ::testing::Values(
        EaseCase{"Linear", Ease::Linear, 0.3f, 0.3f}, EaseCase{"InQuad", Ease::InQuad, 0.5f, 0.25f},
        EaseCase{"OutQuad", Ease::OutQuad, 0.5f, 0.75f}, EaseCase{"Unset", Ease::Unset, 0.5f, 0.75f},
        EaseCase{"InOutQuad", Ease::InOutQuad, 0.25f, 0.125f}, EaseCase{"InOutQuadMid", Ease::InOutQuad, 0.5f, 0.5f},
        EaseCase{"InCubic", Ease::InCubic, 0.5f, 0.125f}, EaseCase{"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
        EaseCase{"InSine", Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        EaseCase{"OutSine", Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        EaseCase{"InExpo", Ease::InExpo, 0.5f, 0.03125f}, EaseCase{"OutExpo", Ease::OutExpo, 0.5f, 0.96875f},
        EaseCase{"OutBackOvershoots", Ease::OutBack, 0.7f, 1.0802f},
        EaseCase{"InBackUndershoots", Ease::InBack, 0.3f, -0.0802f},
        EaseCase{"OutBounce", Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{"InBounce", Ease::InBounce, 0.5f, 0.234375f},
        EaseCase{"OutElasticEnd", Ease::OutElastic, 1.0f, 1.0f},
        EaseCase{"InElasticStart", Ease::InElastic, 0.0f, 0.0f}, EaseCase{"ClampedBelow", Ease::OutQuad, -1.0f, 0.0f},
        EaseCase{"ClampedAbove", Ease::InQuad, 2.0f, 1.0f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(info.param.name); });

// The comparison is exact, so formulas that merely come close need their ends handled: 2^(10(t -
// 1)) at 0 is about 0.001, not 0. The loop relies on the enum values running without gaps from
// Unset to InOutBounce.
TEST(EaseEnds, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int e = int(Ease::Unset); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_EQ(Evaluate(Ease(e), 0.0f), 0.0f) << e;
        EXPECT_EQ(Evaluate(Ease(e), 1.0f), 1.0f) << e;
    }
}

TEST(AnimationCurveTest, LinearCurveBuiltInCode) {
    AnimationCurve flat = AnimationCurve::Linear(0, 1, 1, 1);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 1.0f);
    // The arguments are start time, start value, end time and end value, so this ramp rises by 2
    // per unit: 0.5 gives 1 and 1.5 gives 3.
    AnimationCurve ramp = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(ramp.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(1.5f), 3.0f);
    // Clamped outside the keys.
    EXPECT_FLOAT_EQ(ramp.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(9.0f), 4.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(AnimationCurveTest, HermiteWithAuthoredTangentsMayOvershoot) {
    AnimationCurve easeInOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(easeInOut.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(easeInOut.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t^2 - 2t^3
    // Keys hold time, value, incoming and outgoing tangent. The curve leaves the middle key at
    // value 1 with slope 4, so it must rise above 1 before it returns to 1 at the end.
    AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1, 4, 4}, {1, 1, 0, 0}});
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, overshoot.Evaluate(float(i) / 100.0f));
    EXPECT_GT(peak, 1.0f);
    // An infinite outgoing tangent holds the left key's value until the next key, where a Hermite
    // blend would give no finite result.
    AnimationCurve step({{0, 0, 0, INFINITY}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0.0f);
}

TEST(AnimationCurveTest, KeysStaySortedAndReplaceAtTheSameTime) {
    AnimationCurve curve({{1, 10, 0, 0}, {0, 0, 0, 0}});
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);
    // AddKey returns the key's index after sorting. The second call at 0.5 replaces the value
    // there, so the index stays 1 and the length 3.
    EXPECT_EQ(curve.AddKey({0.5f, 3, 0, 0}), 1);
    EXPECT_EQ(curve.AddKey({0.5f, 4, 0, 0}), 1);
    EXPECT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 4.0f);
}

TEST(GradientTest, BlendsColourAndAlphaKeys) {
    // Colour keys and alpha keys are separate lists, each blended on its own. Halfway, red and
    // blue give 0.5 each, and alpha falls from 1 to 0.5.
    Gradient g({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    Color mid = g.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 0.5f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);
    EXPECT_EQ(g.Evaluate(-1.0f), Color::Red());
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

}  // namespace
