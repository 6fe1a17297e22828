/*
 * Maps a progress value to an eased one with a single switch over closed formulas. Evaluate
 * settles both ends first, so the formulas only see values strictly between 0 and 1. The power,
 * bounce and in-out shapes are built from a few helpers by mirroring and halving one basic curve.
 */
#include "platform/tween/Ease.hpp"

#include <cmath>

namespace Platform::Tweening {

namespace {

constexpr float Pi = 3.14159265f;
// With this factor InBack dips to about -0.1 (near t = 0.42) and OutBack rises to about 1.1.
constexpr float BackOvershoot = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own low point; 7.5625 is 2.75 squared, so
// neighbouring arches meet at 1. For t = 0.5 the second applies: 7.5625 * 0.04545 squared + 0.75 =
// 0.765625.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InPower(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
// InPower turned by half a turn: for n = 2, t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) { return 1.0f - InPower(1.0f - t, n); }
// Two half-size copies that meet at 0.5. For n = 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, int n) {
    return t < 0.5f ? InPower(2.0f * t, n) * 0.5f : 1.0f - InPower(2.0f - 2.0f * t, n) * 0.5f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negation so that NaN also returns 0. The early returns matter because some
    // formulas miss their ends: InExpo at 0 would give 2^-10, not 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Pi * t) - 1.0f);
        case Ease::Unset:
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at the middle, where the exponent is 0.
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                            : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * Pi / 3.0f));
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * Pi / 3.0f)) + 1.0f;
        case Ease::InOutElastic: {
            // The sine repeats every 4.5 / 20 = 0.225 of t, against 0.3 in the one-sided Elastic
            // cases.
            constexpr float c = 2.0f * Pi / 4.5f;
            return t < 0.5f ? -0.5f * std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c)
                            : 0.5f * std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c) + 1.0f;
        }
        case Ease::InBack:
            return t * t * ((BackOvershoot + 1.0f) * t - BackOvershoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((BackOvershoot + 1.0f) * u + BackOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, so the factor is raised to keep the overshoot at about a
            // tenth.
            constexpr float s = BackOvershoot * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            // OutBounce run backwards and upside down, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Each enumerator has a case above, so only a number cast to Ease gets here.
    return t;
}

}  // namespace Platform::Tweening
