/*
 * Tests when a source counts as playing, using a clock set by hand, and how the mixer turns
 * decibels into gain. The fixture starts at 10.0 s with a half-second clip, so each expected end
 * time follows from the start, the delay and the pitch.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "support/WavWriter.hpp"

namespace Platform::Audio {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        system.SetManualTime(10.0);
        source = &scenes.CreateGameObject("Source").AddComponent<AudioSource>();
        source->clip = AudioClip::Decode("Half", MakeWav(8000, 1, 4000));  // 0.5 s
    }
    // Declared before scenes, so it is built before the source exists and destroyed after the
    // scene manager.
    AudioSystem system;
    SceneManager scenes;
    AudioSource* source;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverThePitch) {
    EXPECT_FALSE(source->IsPlaying());
    // At double pitch the 0.5 s clip lasts 0.25 s and ends at 10.25. At 10.2 the position inside
    // the clip is 0.2 * 2 = 0.4 s.
    source->pitch = 2.0f;
    source->Play();
    system.SetManualTime(10.2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.4, 1e-9);
    system.SetManualTime(10.26);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DelayLoopStopAndNoClip) {
    // The sound starts at 11.0 and ends at 11.5, which the two times below bracket.
    source->PlayDelayed(1.0);
    system.SetManualTime(11.4);
    EXPECT_TRUE(source->IsPlaying());
    system.SetManualTime(11.6);
    EXPECT_FALSE(source->IsPlaying());
    source->loop = true;
    source->Play();
    system.SetManualTime(100.0);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Looping is still on here, so the missing clip alone keeps Play from starting anything.
    source->clip.reset();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, VoicesListOnlyStartedSources) {
    std::vector<AudioSystem::Voice> voices;
    source->PlayDelayed(0.5);
    system.CollectVoices(voices);
    EXPECT_TRUE(voices.empty());  // still waiting
    // The delayed start falls at 10.5, so by now the source is a voice.
    system.SetManualTime(10.6);
    system.CollectVoices(voices);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].source, source);
    source->GetGameObject().SetActive(false);  // a disabled source stops and leaves the system
    EXPECT_EQ(system.SourceCount(), 0);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioMixerTest, OnlyExposedParametersAndTheMasterGain) {
    AudioMixer mixer;
    // Starts at 1 so that the 0 read below must have come from the mixer.
    float db = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("MasterVolume", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_FLOAT_EQ(mixer.MasterGain(), 1.0f);
    EXPECT_FALSE(mixer.SetFloat("Music", -3.0f));
    EXPECT_FALSE(mixer.GetFloat("Music", db));
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -80.0f));
    // The bottom of the range is true silence: the plain formula would give 10^(-80/20) = 0.0001,
    // not 0. At -6 dB it gives about 0.501.
    EXPECT_EQ(mixer.MasterGain(), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("MasterVolume", -6.0f));
    EXPECT_NEAR(mixer.MasterGain(), 0.501f, 1e-3f);
}

}  // namespace
}  // namespace Platform::Audio
