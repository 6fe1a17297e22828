#include <gtest/gtest.h>

#include "platform/tween/TweenRunner.hpp"

using namespace Platform;
using namespace Platform::Tweening;

namespace {

class RotationTweenTest : public ::testing::Test {
protected:
    // Runs a one-second linear Euler tween from `from` to `to` in quarter-second frames; returns the
    // values after each frame.
    std::vector<Vector3> Run(Vector3 from, Vector3 to, bool relative = false) {
        Vector3 angles = from;
        auto tween = runner.RotateTo([&angles] { return angles; }, [&angles](Vector3 v) { angles = v; }, to, 1.0f);
        tween.SetEase(Ease::Linear).SetRelative(relative);
        std::vector<Vector3> seen;
        for (int i = 0; i < 4; ++i) {
            loop.RunFrame();
            seen.push_back(angles);
        }
        return seen;
    }
    PlayerLoop loop{0.25f};
    TweenRunner runner{loop};
};

TEST_F(RotationTweenTest, EulerTweensTurnEachAxisTheShortWayRound) {
    struct Case {
        Vector3 from, to, turn;
    };
    const Case cases[] = {
        {{350, 0, 0}, {10, 0, 0}, {20, 0, 0}},  // read back in [0, 360): not -340
        {{10, 0, 0}, {350, 0, 0}, {-20, 0, 0}},     {{0, 350, 180}, {0, 10, -90}, {0, 20, 90}},  // each axis on its own
        {{0, 0, 0}, {0, 540, 0}, {0, 180, 0}},       // an exactly opposite angle turns by +180
        {{30, 30, 30}, {390, 30, -330}, {0, 0, 0}},  // the same angles: no turn at all
    };
    for (const auto& c : cases) {
        auto seen = Run(c.from, c.to);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Approximately(seen[i], c.from + c.turn * (0.25f * float(i + 1))))
                << "from " << c.from.x << "," << c.from.y << "," << c.from.z << " frame " << i;
        // The end is the asked-for orientation.
        EXPECT_TRUE(Quaternion::Angle(Quaternion::Euler(seen.back()), Quaternion::Euler(c.to)) < 0.01f);
    }
}

TEST_F(RotationTweenTest, RelativeTurnsKeepFullSpinsAndStartFromTheValueAtStart) {
    auto spin = Run({0, 90, 0}, {0, 360, 0}, true);
    EXPECT_TRUE(Approximately(spin[1], {0, 270, 0}));
    EXPECT_TRUE(Approximately(spin[3], {0, 450, 0}));

    // The start value is read when the tween starts (after its delay), not when it is made.
    Vector3 angles{0, 0, 0};
    runner.RotateTo([&angles] { return angles; }, [&angles](Vector3 v) { angles = v; }, {0, 0, 10}, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f);
    angles = {0, 0, 340};
    loop.RunFrames(2);
    EXPECT_TRUE(Approximately(angles, {0, 0, 355}));
    loop.RunFrame();
    EXPECT_TRUE(Approximately(angles, {0, 0, 370}));
}

TEST_F(RotationTweenTest, QuaternionFromTheCurrentValueTakesTheShortArc) {
    // -10 degrees of yaw, and the negated form of +10: both ends of a 20-degree turn.
    const Quaternion start = Quaternion::Euler(0, 350, 0);
    const Quaternion end = Quaternion::Euler(0, 10, 0);
    for (Quaternion target : {end, Quaternion{-end.x, -end.y, -end.z, -end.w}}) {
        Quaternion current = start;
        runner.To([&current] { return current; }, [&current](Quaternion q) { current = q; }, target, 1.0f)
            .SetEase(Ease::Linear);
        loop.RunFrames(2);
        EXPECT_LT(Quaternion::Angle(current, Quaternion::Identity()), 0.01f);
        loop.RunFrames(2);
        EXPECT_LT(Quaternion::Angle(current, end), 0.01f);
    }
}

}  // namespace
