// The authored sound records: events (which clips, how) and the clip catalogue, and the two stores built
// from them when the game scope starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/database/ADatabase.hpp"
#include "foundation/identifier/AudioClipId.hpp"
#include "foundation/identifier/SoundEventId.hpp"

namespace Ecs::Sounds {

using Tolvar::Identifier::AudioClipId;
using Tolvar::Identifier::SoundEventId;

enum class ESoundType { Music = 0, Sound = 1 };
enum class ESoundMixer { Ui = 0, Gameplay = 1, Music = 2 };

struct AudioSettings {
    std::string Name;
    int BufferSize = 0;
    std::string Prefab;  // template address of a pooled source
    bool StrictExceptionMode = true;
};

struct AudioClipReference {
    AudioClipId Id;
    std::string Reference;  // asset address of the clip
    bool Preload = false;
};

struct AAudioClip {
    virtual ~AAudioClip() = default;
};
struct SingleAudioClip final : AAudioClip {
    AudioClipId Clip;
    bool Loop = false;
};
struct RandomAudioClip final : AAudioClip {
    std::vector<AudioClipId> Clips;
};
struct SequenceAudioClip final : AAudioClip {
    std::vector<AudioClipId> Clips;
};

struct AAudioModificator {
    virtual ~AAudioModificator() = default;
};
struct VolumeAudioModificator final : AAudioModificator {
    float Minimum = 1.0f;
    float Maximum = 1.0f;
};
struct PitchAudioModificator final : AAudioModificator {
    float Minimum = 1.0f;
    float Maximum = 1.0f;
};
struct DistanceAudioModificator final : AAudioModificator {
    float Maximum = 50.0f;
};
struct DelayAudioModificator final : AAudioModificator {
    float Duration = 0.0f;
};

struct AudioMixerEntry {
    ESoundMixer Type = ESoundMixer::Ui;
    std::string Mixer;
};

struct SoundEvent {
    SoundEventId Id;
    ESoundMixer Mixer = ESoundMixer::Ui;
    std::shared_ptr<const AAudioClip> Clip;  // may be absent
    std::vector<std::shared_ptr<const AAudioModificator>> Modificators;
};

class ISoundSettingsProvider {
public:
    virtual ~ISoundSettingsProvider() = default;
    virtual const AudioSettings& SoundSettings() const = 0;
    virtual const AudioSettings& MusicSettings() const = 0;
};

// The engine's main mixer is the audio system's: the asset names which exposed parameters it has.
struct SoundDatabaseAsset final : ISoundSettingsProvider {
    AudioSettings _soundSettings;
    AudioSettings _musicSettings;
    std::vector<AudioMixerEntry> AudioMixers;
    std::vector<std::string> Main;  // exposed parameters of the main mixer
    std::vector<SoundEvent> Events;
    const AudioSettings& SoundSettings() const override { return _soundSettings; }
    const AudioSettings& MusicSettings() const override { return _musicSettings; }
};

struct SoundPrefabs {
    std::vector<AudioClipReference> References;
};

class ISoundDatabase : public Tolvar::Database::IDatabase<SoundEventId, SoundEvent> {
public:
    // Never set: sounds play through their pool's sources as the template sets them up.
    virtual const void* Mixer() const = 0;
    virtual const AudioSettings& SoundSettings() const = 0;
    virtual const AudioSettings& MusicSettings() const = 0;
};

class IAudioClipReferenceDatabase : public Tolvar::Database::IDatabase<AudioClipId, AudioClipReference> {
public:
    virtual const std::vector<AudioClipReference>& Preload() const = 0;
};

class SoundDatabase final : public Tolvar::Database::ADatabase<SoundEventId, SoundEvent, ISoundDatabase> {
public:
    // A duplicate event id fails with the store's duplicate-key error.
    SoundDatabase(const ISoundSettingsProvider& asset, const std::vector<SoundEvent>& clips);
    const void* Mixer() const override { return nullptr; }
    const AudioSettings& SoundSettings() const override { return _sound; }
    const AudioSettings& MusicSettings() const override { return _music; }

private:
    AudioSettings _sound;
    AudioSettings _music;
};

class AudioClipReferenceDatabase final
    : public Tolvar::Database::ADatabase<AudioClipId, AudioClipReference, IAudioClipReferenceDatabase> {
public:
    explicit AudioClipReferenceDatabase(const std::vector<AudioClipReference>& references);
    const std::vector<AudioClipReference>& Preload() const override { return _preload; }

private:
    std::vector<AudioClipReference> _preload;
};

}  // namespace Ecs::Sounds
