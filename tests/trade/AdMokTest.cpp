// The advertising double: rewarded advertisements ready on a timer, every show finished 2 s of game time
// after its call.

#include <gtest/gtest.h>

#include "platform/core/PlayerLoop.hpp"
#include "platform/di/EntryPointLoop.hpp"
#include "trade/AdMok.hpp"

namespace {

using namespace Tolvar::Advertising;

class AdDouble : public ::testing::Test {
protected:
    // Moves game time first and ticks the double after it, so each tick sees the new time. At half
    // a second a frame, ten frames make five seconds.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame();
            mok.Tick();
        }
    }
    // The callback keeps a reference to `at`, so the vector must live until the show has finished.
    ShowCallback Record(std::vector<double>& at) {
        return [this, &at](EShowResult result) {
            EXPECT_EQ(result, EShowResult::Finished);
            at.push_back(loop.Time().Time);
        };
    }

    Platform::PlayerLoop loop{0.5f};
    bool capsLock = false;
    // Reads the flag anew at each call, so a test can switch it between frames.
    AdMok mok{[this] { return capsLock; }};
};

TEST_F(AdDouble, RewardedAdvertisementsAreReadyFiveSecondsAfterStart) {
    EXPECT_FALSE(mok.IsReadyRewarded());
    // Nine frames reach 4.5 s, just short; the tenth reaches 5.
    Frames(9);
    EXPECT_FALSE(mok.IsReadyRewarded());
    EXPECT_EQ(mok.IsAvailableRewarded(), mok.IsReadyRewarded());
    Frames(1);
    EXPECT_TRUE(mok.IsReadyRewarded());
    EXPECT_EQ(mok.IsAvailableRewarded(), mok.IsReadyRewarded());
    EXPECT_FALSE(mok.IsReadyInterstitial());
    EXPECT_FALSE(mok.IsShowing());
    EXPECT_FALSE(mok.IsReadyOfferWall());

    capsLock = true;
    // A single frame with the flag set puts the timer back to its full five seconds.
    Frames(1);
    capsLock = false;
    EXPECT_FLOAT_EQ(mok.Timeout(), 5.0f);
    EXPECT_FALSE(mok.IsReadyRewarded());
}

TEST_F(AdDouble, EveryShowFinishesTwoSecondsAfterItsCall) {
    std::vector<double> first, second, interstitial;
    const double start = loop.Time().Time;
    mok.ShowRewarded(Record(first));
    EXPECT_FLOAT_EQ(mok.Timeout(), 2.0f);
    Frames(1);
    mok.ShowRewarded(Record(second));
    mok.ShowInterstitial(Record(interstitial));
    EXPECT_TRUE(first.empty()) << "never answered from inside the call";
    // With the frame above this makes 4.5 s: the first show ends about 2 s in, the other two half
    // a second later.
    Frames(8);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(interstitial.size(), 1u);
    // The tolerance is one frame and a little, as a show can end only on a tick.
    EXPECT_NEAR(first[0] - start, 2.0, 0.51);
    EXPECT_NEAR(second[0] - first[0], 0.5, 1e-9);
    EXPECT_EQ(second[0], interstitial[0]);
    mok.ShowRewarded(nullptr);
    // Three seconds carry the show past its end, where the null callback must do no harm.
    Frames(6);
}

TEST_F(AdDouble, StoppedGameTimeStopsTheTimerAndTheShows) {
    loop.Time().TimeScale = 0.0f;
    std::vector<double> shown;
    mok.ShowRewarded(Record(shown));
    // Forty frames would be 20 s at normal speed; at scale zero the two seconds stay untouched.
    Frames(40);
    EXPECT_TRUE(shown.empty());
    EXPECT_FLOAT_EQ(mok.Timeout(), 2.0f);
    EXPECT_THROW(mok.ShowBanner(), std::logic_error);
    EXPECT_THROW(mok.ShowOfferWall(nullptr), std::logic_error);
}

TEST(AdsInstaller, RegistersTheDoubleAsTheAds) {
    Platform::Di::EntryPointLoop loop;
    Platform::Di::ContainerBuilder builder;
    AdsInstaller::Install(builder);
    auto scope = builder.Build(nullptr, &loop);
    EXPECT_NE(std::dynamic_pointer_cast<AdMok>(scope->Resolve<IAds>()), nullptr);
}

}  // namespace
