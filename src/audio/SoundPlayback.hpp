// Pooled audio sources, the sound controller, the clip provider, the music and the advertisement mute.
//
// Pools create all their sources when the game scope initializes and never grow: when every source is
// busy a sound is dropped. A source is busy from the moment it is handed out until its playback has
// started and finished (a source waiting for its clip is never handed out twice). `StopAll` stops the
// sound pool and cancels playbacks still waiting for their clip. Clips load once per scope through the
// assets and are decoded once; a clip that fails to load or decode is logged once and plays as silence.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/SoundComponents.hpp"
#include "platform/assets/AssetSystem.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Cancellation.hpp"
#include "platform/core/Task.hpp"
#include "platform/di/EntryPoints.hpp"
#include "platform/services/AdAudioProxy.hpp"

namespace Ecs::Sounds {

using Platform::Audio::AudioClip;
using Platform::Audio::AudioSource;

class IAudioSourceBehaviour {
public:
    virtual ~IAudioSourceBehaviour() = default;
    virtual AudioSource& Source() = 0;
    virtual ESoundType Type() const = 0;
    virtual void Fade(float endValue, float duration) = 0;
    virtual void OnInstantiate() = 0;
    virtual void Reset() = 0;
    // Handed out and not yet started: a pool must not take it back.
    bool Reserved = false;
};

class AudioSourceBehaviour final : public Platform::Behaviour, public IAudioSourceBehaviour {
public:
    std::string TypeName() const override { return "AudioSourceBehaviour"; }
    AudioSource& Source() override;
    ESoundType Type() const override { return _type; }
    void Fade(float, float) override {}  // nothing fades: no caller relies on it
    void OnInstantiate() override;
    void Reset() override;
    ESoundType _type = ESoundType::Sound;

private:
    Platform::Weak<Platform::Transform> _parent;
};

class IAudioSourceFactory {
public:
    virtual ~IAudioSourceFactory() = default;
    virtual IAudioSourceBehaviour& Create(const std::string& prefab, ESoundType type, int index) = 0;
};

class AudioSourceFactory final : public IAudioSourceFactory {
public:
    // Templates come from `templates`; a prefab without an AudioSourceBehaviour is an error.
    AudioSourceFactory(const Platform::TemplateLibrary& templates, Platform::SceneManager& scenes);
    IAudioSourceBehaviour& Create(const std::string& prefab, ESoundType type, int index) override;
    static void RenameAudioSource(Platform::GameObject& audioSource, ESoundType soundType, int index);
    Platform::Transform& Root() const { return *_root.Get(); }

private:
    const Platform::TemplateLibrary& _templates;
    Platform::SceneManager& _scenes;
    std::map<ESoundType, Platform::Weak<Platform::Transform>> _parents;
    Platform::Weak<Platform::Transform> _root;
};

class IAudioPool {
public:
    virtual ~IAudioPool() = default;
    virtual bool TryGet(IAudioSourceBehaviour*& source) = 0;
    virtual void Return(IAudioSourceBehaviour& source) = 0;
    virtual void Stop() = 0;
};
class ISoundsPool : public virtual IAudioPool {};
class IMusicPool : public virtual IAudioPool {};

class AAudioPool : public virtual IAudioPool, public Platform::Di::IInitializable, public Platform::Di::IDisposable {
public:
    AAudioPool(ESoundType soundType, AudioSettings settings, IAudioSourceFactory& factory);
    bool TryGet(IAudioSourceBehaviour*& source) override;
    void Return(IAudioSourceBehaviour& source) override;
    void Stop() override;
    void Initialize() override;
    void Dispose() override;
    int VacantCount() const { return static_cast<int>(_vacant.size()); }
    int OccupiedCount() const { return static_cast<int>(_occupied.size()); }

private:
    void Refresh();
    ESoundType _soundType;
    AudioSettings _settings;
    IAudioSourceFactory& _factory;
    std::vector<IAudioSourceBehaviour*> _buffer;
    std::vector<IAudioSourceBehaviour*> _vacant;
    std::vector<IAudioSourceBehaviour*> _occupied;
};

class SoundsPool final : public AAudioPool, public ISoundsPool {
public:
    SoundsPool(const ISoundDatabase& database, IAudioSourceFactory& factory)
        : AAudioPool(ESoundType::Sound, database.SoundSettings(), factory) {}
};
class MusicPool final : public AAudioPool, public IMusicPool {
public:
    MusicPool(const ISoundDatabase& database, IAudioSourceFactory& factory)
        : AAudioPool(ESoundType::Music, database.MusicSettings(), factory) {}
};

class ISoundClipProvider {
public:
    virtual ~ISoundClipProvider() = default;
    virtual bool CanPlay(const AudioClipId& id) const = 0;
    // The clip, after its load when it is still loading; nullptr when it cannot be had.
    virtual Platform::Task<std::shared_ptr<const AudioClip>> GetClip(AudioClipId id) = 0;
};

class SoundClipProvider final : public ISoundClipProvider, public Platform::Di::IDisposable {
public:
    struct ClipHandle {
        Platform::Assets::AsyncOperationHandle<std::shared_ptr<const Platform::Assets::DataAsset>> load;
        std::shared_ptr<const AudioClip> clip;
        bool failed = false;
    };
    SoundClipProvider(const IAudioClipReferenceDatabase& references, Platform::Assets::AssetSystem& assets);
    bool CanPlay(const AudioClipId& id) const override;
    Platform::Task<std::shared_ptr<const AudioClip>> GetClip(AudioClipId id) override;
    // Starts the load of a clip (the prewarm step); true when it is loading or loaded.
    bool Preload(const AudioClipId& id);
    const std::unordered_map<AudioClipId, std::shared_ptr<ClipHandle>>& ClipHandles() const { return _clipHandles; }
    const IAudioClipReferenceDatabase& References() const { return _references; }
    void Dispose() override;

private:
    std::shared_ptr<ClipHandle> Start(const AudioClipId& id);
    static std::shared_ptr<const AudioClip> Decoded(ClipHandle& handle);
    const IAudioClipReferenceDatabase& _references;
    Platform::Assets::AssetSystem& _assets;
    std::unordered_map<AudioClipId, std::shared_ptr<ClipHandle>> _clipHandles;
};

class ISoundController {
public:
    virtual ~ISoundController() = default;
    virtual void Play(World& world, Entity entity) = 0;
    virtual void StopAll() = 0;
};

class SoundController final : public ISoundController {
public:
    SoundController(ISoundsPool& soundsPool, ISoundClipProvider& provider);
    ~SoundController() override;
    void Play(World& world, Entity entity) override;
    void StopAll() override;

private:
    ISoundsPool& _soundsPool;
    ISoundClipProvider& _provider;
    Platform::CancellationSource _stopAll;
    Platform::CancellationSource _ended;  // playbacks still waiting touch nothing once it is cancelled
};

class IMusicController {
public:
    virtual ~IMusicController() = default;
    virtual void PlayMusic(const SoundEventId& eventId) = 0;
    virtual void Fade(float endValue, float duration) = 0;
    virtual void StopMusic() = 0;
};

// Loops a sound event's clip on one source taken from the music pool at the first playable request and
// kept for the scope. A record without a clip (or with an empty random list) is logged and takes no
// source; a sequence record takes it, sets its loop flag, and its music task fails as not implemented.
class MusicController final : public IMusicController {
public:
    MusicController(IMusicPool& pool, const ISoundDatabase& database, ISoundClipProvider& clips);
    ~MusicController() override;
    void PlayMusic(const SoundEventId& eventId) override;
    void Fade(float endValue, float duration) override;
    void StopMusic() override;
    IAudioSourceBehaviour* HeldSource() const { return _sourceBehaviour; }

private:
    IMusicPool& _pool;
    const ISoundDatabase& _database;
    ISoundClipProvider& _clips;
    IAudioSourceBehaviour* _sourceBehaviour = nullptr;
    // Shared with waiting music tasks: only the latest request may start.
    std::shared_ptr<std::uint64_t> _request = std::make_shared<std::uint64_t>(0);
};

class AdAudioMixerController final : public Platform::Services::IAdAudio,
                                     public Platform::Di::IInitializable,
                                     public Platform::Di::IDisposable {
public:
    // The settings must be the sound database asset.
    AdAudioMixerController(const ISoundSettingsProvider& settings, Platform::Audio::AudioMixer& mixer);
    void Initialize() override;
    void Dispose() override;
    void StopAll() override;
    void Resume() override;
    bool IsMuted() const { return _isMuted; }

private:
    float _currentVolume = 0.0f;
    bool _isMuted = false;
    Platform::Audio::AudioMixer& _mixer;
};

}  // namespace Ecs::Sounds
