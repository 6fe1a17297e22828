/*
 * Exercises the parts beneath a sound event: the source pool, the modifiers, the clip provider,
 * the music controller and the mute used for ads. Pool tests take sources with TryGet and play
 * decoded clips on them, while the others go through the context or the music controller and use
 * Frames to let clips load. The pool reclaims lazily: a source that neither plays nor waits for
 * its clip goes back when the next one is requested. The ad test stands alone, with its own mixer
 * and no fixture.
 */
#include <gtest/gtest.h>

#include "SoundFixture.hpp"
#include "platform/core/Log.hpp"
#include "support/WavWriter.hpp"

namespace Ecs::Sounds {
namespace {

class PoolTest : public SoundFixture {
protected:
    void SetUp() override {
        AddClip("Clip.Click", 0.3);
        Build({}, 4);
    }
    // Plays a decoded clip directly, past the provider, so no frame is needed for loading. A test
    // that wants to keep a source must start it, or the next TryGet may take it back as silent.
    void Start(IAudioSourceBehaviour& s) {
        s.Source().clip = AudioClip::Decode("Ramp", MakeWavFor(0.3));
        s.Source().Play();
    }
    static std::vector<std::uint8_t> MakeWavFor(double seconds);
};

std::vector<std::uint8_t> PoolTest::MakeWavFor(double seconds) {
    // 0.3 s gives 2400 samples.
    return MakeWav(8000, 1, static_cast<int>(seconds * 8000));
}

TEST_F(PoolTest, AFullPoolRefusesAndTheSourceFreedLastComesFirst) {
    std::vector<IAudioSourceBehaviour*> taken(4);
    // Each source is started before the next is requested; otherwise the pool would reclaim it and
    // never fill up.
    for (auto*& s : taken) {
        ASSERT_TRUE(soundsPool->TryGet(s));
        Start(*s);
    }
    IAudioSourceBehaviour* fifth = nullptr;
    EXPECT_FALSE(soundsPool->TryGet(fifth));
    // Stopping is all it takes: no frame runs and nothing is handed back by hand, and the next
    // TryGet finds the silent source. The clock stands still, so the other three keep playing.
    taken[2]->Source().Stop();
    ASSERT_TRUE(soundsPool->TryGet(fifth));
    EXPECT_EQ(fifth, taken[2]);
    EXPECT_FALSE(fifth->Source().loop);
    EXPECT_EQ(fifth->Source().clip, nullptr);  // reset on its way back
}

TEST_F(PoolTest, TwoSilentSourcesGoBackInOrderAndTheLaterIsHandedOutFirst) {
    IAudioSourceBehaviour *x = nullptr, *y = nullptr, *a = nullptr, *b = nullptr;
    ASSERT_TRUE(soundsPool->TryGet(x));
    ASSERT_TRUE(soundsPool->TryGet(y));
    // Both silent by the next call: back as X, Y at the end of the free list; Y comes out first.
    ASSERT_TRUE(soundsPool->TryGet(a));
    EXPECT_EQ(a, y);
    ASSERT_TRUE(soundsPool->TryGet(b));
    EXPECT_EQ(b, x);
}

TEST_F(PoolTest, StopTakesEverySourceBack) {
    IAudioSourceBehaviour *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_TRUE(soundsPool->TryGet(a));
    ASSERT_TRUE(soundsPool->TryGet(b));
    ASSERT_TRUE(soundsPool->TryGet(c));
    Start(*a);
    Start(*b);
    // A looping source never ends by itself, so this shows that Stop ends it and clears the flag
    // for the next user.
    a->Source().loop = true;
    soundsPool->Stop();
    EXPECT_EQ(soundsPool->OccupiedCount(), 0);
    EXPECT_EQ(soundsPool->VacantCount(), 4);
    EXPECT_FALSE(a->Source().IsPlaying());
    EXPECT_FALSE(a->Source().loop);
}

// One row of the table: a modifier, or null for none, then the values expected on the source and
// the seconds before it starts. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct ModifierCase {
    const char* name;
    std::shared_ptr<const AAudioModificator> modifier;
    float volume, pitch, distance;
    double startsAfter;
};

// Sets the maximum alone, so whatever else the modifier holds keeps its default.
std::shared_ptr<const AAudioModificator> Distance(float max) {
    auto d = std::make_shared<DistanceAudioModificator>();
    d->Maximum = max;
    return d;
}
std::shared_ptr<const AAudioModificator> Delay(float s) {
    auto d = std::make_shared<DelayAudioModificator>();
    d->Duration = s;
    return d;
}
// The cases pass equal bounds, such as 0.8 and 0.8, so the result is known whatever value is
// picked between them.
std::shared_ptr<const AAudioModificator> Volume(float a, float b) {
    auto v = std::make_shared<VolumeAudioModificator>();
    v->Minimum = a;
    v->Maximum = b;
    return v;
}
std::shared_ptr<const AAudioModificator> Pitch(float a, float b) {
    auto v = std::make_shared<PitchAudioModificator>();
    v->Minimum = a;
    v->Maximum = b;
    return v;
}

class ModifierTest : public SoundFixture, public ::testing::WithParamInterface<ModifierCase> {};

TEST_P(ModifierTest, SetsTheSourceBeforeItStarts) {
    const auto& c = GetParam();
    AddClip("Clip.Click", 2.0);
    SoundEvent e = Single("Ui.Click", "Clip.Click");
    if (c.modifier) e.Modificators.push_back(c.modifier);
    // With a single sound source, the first entry of AllSources must be the one that Play used.
    Build({e}, 1);
    // Loading ahead keeps load time out of the measured delay.
    provider->Preload(AudioClipId::Parse("Clip.Click"));
    Frames(2);
    context->Play(e.Id);
    IAudioSourceBehaviour* s = nullptr;
    // This holds for the delayed case too: a playback waiting to start keeps its source occupied.
    ASSERT_FALSE(soundsPool->TryGet(s));  // the one source is busy
    AudioSource& audio = *AllSources().at(0);
    EXPECT_FLOAT_EQ(audio.volume, c.volume);
    EXPECT_FLOAT_EQ(audio.pitch, c.pitch);
    EXPECT_FLOAT_EQ(audio.maxDistance, c.distance);
    EXPECT_FALSE(audio.loop);
    const double started = clock;
    // Waiting for its delay, the source has no position; then the position follows the clock.
    Frames(static_cast<int>(c.startsAfter * 10) + 2);
    // With a delay of 0.5 s, seven frames pass, so the position is 0.7 - 0.5 = 0.2 s. With a pitch
    // of 1.5, two frames give 0.2 * 1.5 = 0.3 s. The tolerance absorbs the rounding of the summed
    // 0.1 steps.
    EXPECT_NEAR(audio.Time(), (clock - started - c.startsAfter) * c.pitch, 1e-6);
}

// The final argument names each test after its row instead of its index. The first row fixes the
// defaults, and each later row departs from them in at most one value.
INSTANTIATE_TEST_SUITE_P(Cases, ModifierTest,
                         ::testing::Values(ModifierCase{"Defaults", nullptr, 1.0f, 1.0f, 50.0f, 0.0},
                                           ModifierCase{"DistanceMaximumOnly", Distance(20.0f), 1.0f, 1.0f, 20.0f, 0.0},
                                           ModifierCase{"NegativeDelayStartsAtOnce", Delay(-2.0f), 1.0f, 1.0f, 50.0f,
                                                        0.0},
                                           ModifierCase{"HalfSecondDelay", Delay(0.5f), 1.0f, 1.0f, 50.0f, 0.5},
                                           ModifierCase{"FixedVolume", Volume(0.8f, 0.8f), 0.8f, 1.0f, 50.0f, 0.0},
                                           ModifierCase{"FixedPitch", Pitch(1.5f, 1.5f), 1.0f, 1.5f, 50.0f, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundFixture, AClipSharedByTwoSoundsLoadsOnceAndIsReleasedAtTheEnd) {
    AddClip("Clip.Click", 0.5);
    Build({Single("Ui.Click", "Clip.Click"), Single("Ui.Open", "Clip.Click")});
    // True before anything is loaded: the clip only has to be among the references.
    EXPECT_TRUE(provider->CanPlay(AudioClipId::Parse("Clip.Click")));
    EXPECT_FALSE(provider->CanPlay(AudioClipId::Parse("Clip.Pop")));
    context->Play("Ui", "Click");
    context->Play("Ui", "Open");  // while the first load is under way
    // The second Play joins the load already started by the first, so both sounds rest on one
    // handle.
    EXPECT_EQ(provider->ClipHandles().size(), 1u);
    EXPECT_EQ(assets->GetLiveHandleCount(), 1);
    Frames(3);
    EXPECT_EQ(soundsPool->OccupiedCount(), 2);
    // The fixture's destructor calls Dispose again, so it has to bear a second call.
    provider->Dispose();
    EXPECT_EQ(assets->GetLiveHandleCount(), 0);
}

TEST_F(SoundFixture, SoundOffCancelsPlaybacksWaitingForTheirClip) {
    AddClip("Clip.Click", 0.5);
    Build({Single("Ui.Click", "Clip.Click")}, 2);
    context->Play("Ui", "Click");  // its clip starts loading
    IAudioSourceBehaviour* s = nullptr;
    ASSERT_TRUE(soundsPool->TryGet(s));  // the other source, kept playing
    // 800 samples last only 0.1 s, so the loop flag is what keeps this source busy through the
    // frames below.
    s->Source().clip = AudioClip::Decode("Hum", MakeWav(8000, 1, 800));
    s->Source().loop = true;
    s->Source().Play();
    IAudioSourceBehaviour* none = nullptr;
    ASSERT_FALSE(soundsPool->TryGet(none));  // the waiting playback keeps its silent source
    context->SetSoundEnabled(false);
    Frames(4);  // the clip arrives after sound went off
    // A playback that had survived the switch would have started when its clip arrived and would
    // be counted here.
    EXPECT_EQ(soundsPool->OccupiedCount(), 0);
    for (auto* a : AllSources()) EXPECT_FALSE(a->IsPlaying());
}

TEST_F(SoundFixture, MusicReusesItsSourceAndAMissingEventDoesNothing) {
    AddClip("Clip.Music.Village", 3.0);
    Build({Single("Main.Master", "Clip.Music.Village", false)});
    // No record exists under this id, so the controller returns without taking a source.
    music->PlayMusic(SoundEventId::Parse("Ui.Click"));
    EXPECT_EQ(music->HeldSource(), nullptr);
    music->PlayMusic(SoundEventId::Parse("Main.Master"));
    Frames(3);
    IAudioSourceBehaviour* held = music->HeldSource();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->Source().IsPlaying());
    music->StopMusic();
    EXPECT_FALSE(held->Source().IsPlaying());
    // The music pool has one source, so playing again works only if the stopped source is reused.
    music->PlayMusic(SoundEventId::Parse("Main.Master"));
    Frames(1);
    EXPECT_EQ(music->HeldSource(), held);
    EXPECT_TRUE(held->Source().IsPlaying());
}

TEST_F(SoundFixture, MusicOfASequenceFailsNotImplementedWithItsLoopSetAndAClipLessRecordTakesNoSource) {
    AddClip("Clip.Music.Village", 3.0);
    auto sequence = std::make_shared<SequenceAudioClip>();
    sequence->Clips = {AudioClipId::Parse("Clip.Music.Village")};
    SoundEvent master;
    master.Id = SoundEventId::Parse("Main.Master");
    master.Clip = sequence;
    SoundEvent silent;
    silent.Id = SoundEventId::Parse("Ui.Click");
    Build({master, silent});
    Platform::TestLogSink log;
    // Declared after the sink, so it is destroyed first and the sink is no longer installed when
    // it goes.
    Platform::ScopedLogSink scoped(log);

    // A record without any clip is checked before a source is taken: the pool keeps its one source.
    music->PlayMusic(SoundEventId::Parse("Ui.Click"));
    Frames(2);
    EXPECT_EQ(music->HeldSource(), nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Ui.Click")) << "nothing logged";

    // The failure comes after the source is taken and its loop flag set, so the source stays held
    // but silent. The error reaches the log, not the caller.
    music->PlayMusic(SoundEventId::Parse("Main.Master"));
    Frames(2);
    IAudioSourceBehaviour* held = music->HeldSource();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->Source().loop) << "the loop flag is set before the clip is chosen";
    EXPECT_FALSE(held->Source().IsPlaying());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "not implemented")) << "the music task's failure";
}

TEST(AdMute, DropsToTheFloorAndBackWithoutNesting) {
    SoundDatabaseAsset asset;
    Platform::Audio::AudioMixer mixer;
    mixer.SetFloat("MasterVolume", -6.0f);
    AdAudioMixerController mute(asset, mixer);
    mute.Initialize();
    // Initialize makes this controller the one behind the static proxy, and Dispose clears it
    // again.
    EXPECT_EQ(Platform::Services::AdAudioProxy::Instance(), &mute);
    float db = 0.0f;
    Platform::Services::AdAudioProxy::StopAll();
    mixer.GetFloat("MasterVolume", db);
    EXPECT_EQ(db, -80.0f);
    // A second mute must not save -80 as the level to return to, or the Resume below would leave
    // the mixer at the floor instead of -6.
    mute.StopAll();
    mute.Resume();
    mixer.GetFloat("MasterVolume", db);
    EXPECT_EQ(db, -6.0f);
    // With nothing muted, Resume leaves the level alone.
    mute.Resume();
    mixer.GetFloat("MasterVolume", db);
    EXPECT_EQ(db, -6.0f);
    mute.Dispose();
    EXPECT_EQ(Platform::Services::AdAudioProxy::Instance(), nullptr);
    // A settings provider of another type than the sound database asset, which the constructor
    // refuses by throwing.
    struct Other final : ISoundSettingsProvider {
        AudioSettings s;
        const AudioSettings& SoundSettings() const override { return s; }
        const AudioSettings& MusicSettings() const override { return s; }
    } other;
    EXPECT_THROW(AdAudioMixerController(other, mixer), std::invalid_argument);
}

}  // namespace
}  // namespace Ecs::Sounds
