/*
 * Follows a raised sound event from the context to its entity, its chosen clip and its pooled
 * source. Entities and sources have separate lifetimes: the feature's Tick clears the entities
 * made by Play, while a source stays occupied until its sound ends or is stopped. The tests call
 * Tick by hand for the first and Frames for the second, and read the pool's occupied count and the
 * world's size as evidence.
 */
#include <gtest/gtest.h>

#include "SoundFixture.hpp"
#include "platform/core/Log.hpp"

namespace Ecs::Sounds {
namespace {

class SoundGenerationTest : public SoundFixture {};

std::shared_ptr<SequenceAudioClip> Sequence(std::initializer_list<const char*> clips) {
    auto s = std::make_shared<SequenceAudioClip>();
    for (const char* c : clips) s->Clips.push_back(AudioClipId::Parse(c));
    return s;
}

TEST_F(SoundGenerationTest, RaisedSoundPlaysAtOnceAndItsEntityGoesAtTheNextTick) {
    AddClip("Clip.Click", 0.2, true);
    Build({Single("Ui.Click", "Clip.Click")});
    // Once the clip is loaded, Play can start it without waiting, so the 0.2 s run from clock 0.2.
    // The sound still plays at 0.3 and is over by 0.6.
    provider->Preload(AudioClipId::Parse("Clip.Click"));
    Frames(2);  // the preload completes
    const Entity e = context->Play("Ui", "Click");
    EXPECT_EQ(soundsPool->OccupiedCount(), 1);
    EXPECT_EQ(context->GetWorld().Size(), 1u);
    feature->Tick();
    EXPECT_FALSE(context->GetWorld().IsAlive(e));
    Frames(1);
    EXPECT_EQ(soundsPool->OccupiedCount(), 1);  // still playing its 0.2 s
    Frames(3);
    IAudioSourceBehaviour* free = nullptr;
    ASSERT_TRUE(soundsPool->TryGet(free));  // finished: back and handed out again
    // The count is the real proof: had the finished source not come back, the one just taken would
    // make it 2.
    EXPECT_EQ(soundsPool->OccupiedCount(), 1);
}

TEST_F(SoundGenerationTest, SequencePositionsBelongToTheEventAndWrap) {
    for (const char* c : {"Clip.Step.1", "Clip.Step.2", "Clip.Step.3"}) AddClip(c, 0.05);
    SoundEvent steps;
    steps.Id = SoundEventId::Parse("Player.Steps");
    steps.Clip = Sequence({"Clip.Step.1", "Clip.Step.2", "Clip.Step.3"});
    // The copy shares the clip record with `steps`. If positions belonged to the record, the last
    // play below would give Clip.Step.2 instead of Clip.Step.1.
    SoundEvent other = steps;
    other.Id = SoundEventId::Parse("Door.Open");
    Build({steps, other});
    std::vector<std::string> played;
    // The handler runs while Play adds the clip id to the entity, so the list is complete without
    // a Tick.
    auto subscription = context->GetWorld().SubscribeAdded<AudioClipId>(
        [&](Entity, AudioClipId& id) { played.push_back(id.ToString()); });
    for (int i = 0; i < 4; ++i) context->Play(steps.Id);
    context->Play(other.Id);
    EXPECT_EQ(played, (std::vector<std::string>{"Clip.Step.1", "Clip.Step.2", "Clip.Step.3", "Clip.Step.1",
                                                "Clip.Step.1"}));
    // The handler refers to the local list, so it must be gone before the test body ends.
    context->GetWorld().Unsubscribe(subscription);
}

TEST_F(SoundGenerationTest, UnknownAndClipLessEventsAreLoggedOnceAndStillCleared) {
    Platform::TestLogSink log;
    // The sink lives on this stack frame and is swapped back at the end. The checks between are
    // EXPECTs, which carry on after a failure, so the restoring line is reached.
    auto* previous = Platform::Log::SetSink(&log);
    SoundEvent silent;
    silent.Id = SoundEventId::Parse("Ui.Silent");
    auto empty = std::make_shared<RandomAudioClip>();  // no clips: no draw in [0, 0)
    SoundEvent hollow;
    hollow.Id = SoundEventId::Parse("Ui.Open");
    hollow.Clip = empty;
    Build({silent, hollow});
    for (int i = 0; i < 3; ++i) {
        context->Play("Ui", "Silent");
        context->Play("Ui", "Open");
        context->Play("Ui", "Click");  // no record at all
    }
    // Three rounds of three events: an entity is made even when nothing can be heard.
    EXPECT_EQ(context->GetWorld().Size(), 9u);
    feature->Tick();
    EXPECT_EQ(context->GetWorld().Size(), 0u);
    EXPECT_EQ(log.Entries().size(), 3u);  // once per event id
    EXPECT_EQ(soundsPool->OccupiedCount(), 0);
    Platform::Log::SetSink(previous);
}

TEST_F(SoundGenerationTest, SwitchesStopWithoutStartingAndCreateSoundEntitiesStay) {
    AddClip("Clip.Toggle", 1.0);
    AddClip("Clip.Music.Village", 2.0);
    auto master = Single("Main.Master", "Clip.Music.Village");
    Build({Single("Ui.Click.Accept", "Clip.Toggle"), master});
    context->PlayToggle();
    // The clip was not preloaded, so it needs frames to arrive; at 1.0 s long it is still playing
    // afterwards.
    Frames(2);
    EXPECT_EQ(soundsPool->OccupiedCount(), 1);
    context->SetSoundEnabled(false);
    EXPECT_EQ(soundsPool->OccupiedCount(), 0);  // StopAll took every source back
    context->PlayToggle();
    Frames(2);
    EXPECT_EQ(soundsPool->OccupiedCount(), 0);  // not heard
    context->SetSoundEnabled(true);
    const Entity kept = context->CreateSound(SoundEventId::Parse("Ui.Click.Accept"));
    feature->Tick();
    Frames(2);
    EXPECT_TRUE(context->GetWorld().IsAlive(kept));
    // Only the created sound counts here: the toggle raised while sound was off is not started
    // later.
    EXPECT_EQ(soundsPool->OccupiedCount(), 1);
    context->SetMusicEnabled(false);
    context->PlayMusic();  // the switch is off
    Frames(2);
    EXPECT_EQ(music->HeldSource(), nullptr);
    context->SetMusicEnabled(true);
    // Gives a wrongly remembered request a frame in which to start.
    Frames(1);
    EXPECT_EQ(music->HeldSource(), nullptr);  // switching on starts nothing
    context->PlayMusic();
    Frames(2);
    ASSERT_NE(music->HeldSource(), nullptr);
    EXPECT_TRUE(music->HeldSource()->Source().IsPlaying());
    EXPECT_TRUE(music->HeldSource()->Source().loop);  // the single record's Loop is off: music loops anyway
}

}  // namespace
}  // namespace Ecs::Sounds
