// A sound world with real pools, a clip provider over files in a temporary folder and the audio clock
// stepped by hand.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/SoundContext.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/PlayerLoop.hpp"
#include "support/TempFolder.hpp"

namespace Ecs::Sounds {

// The word list the sound ids of these tests are made of.
const Tolvar::Identifier::IIdDatabase& TestWordsDatabase();

class SoundFixture : public ::testing::Test {
protected:
    SoundFixture();
    ~SoundFixture() override;

    // A clip file of `seconds` at 8 kHz, listed in the catalogue under its id ("Clip.Click").
    void AddClip(const std::string& id, double seconds, bool preload = false);
    SoundEvent Single(const std::string& id, const std::string& clip, bool loop = false);
    // Builds the stores, pools (of `sounds` and `music` sources), controllers and the sound feature.
    void Build(std::vector<SoundEvent> events, int sounds = 4, int music = 1);
    void Frames(int n);  // runs frames, the audio clock 0.1 s a frame
    // The pooled sources: the sound pool's first, then the music pool's.
    std::vector<AudioSource*> AllSources() const;

    Tolvar::Identifier::SoundEventIdFactory soundIds;
    Tolvar::Identifier::AudioClipIdFactory clipIds;
    TempFolder folder;
    Platform::PlayerLoop loop;
    Platform::Audio::AudioSystem audio;
    Platform::SceneManager scenes;
    Platform::ComponentRegistry registry;
    Platform::Assets::AssetCatalog catalog;
    std::unique_ptr<Platform::Assets::AssetSystem> assets;
    double clock = 0.0;

    SoundDatabaseAsset asset;
    std::vector<AudioClipReference> references;
    std::unique_ptr<SoundDatabase> database;
    std::unique_ptr<AudioClipReferenceDatabase> clips;
    std::unique_ptr<AudioSourceFactory> factory;
    std::unique_ptr<SoundsPool> soundsPool;
    std::unique_ptr<MusicPool> musicPool;
    std::unique_ptr<SoundClipProvider> provider;
    std::unique_ptr<SoundController> controller;
    std::unique_ptr<MusicController> music;
    std::unique_ptr<SoundGeneratorFacade> facade;
    std::unique_ptr<SoundContext> context;
    std::unique_ptr<PlaySoundFeature> feature;
};

}  // namespace Ecs::Sounds
