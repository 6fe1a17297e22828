// Raising sound events: every raised event becomes an entity of the sound world, which the sound feature
// generates and hands to the controller at once and destroys at its next tick.
//
// `SoundContext::Current` is the context of the live game scope (cleared when that scope ends). Unknown
// events and records without clips play nothing, are logged once per event, and their entities still go.
#pragma once

#include <unordered_set>
#include <vector>

#include "app/game/GameContracts.hpp"
#include "audio/SoundGeneration.hpp"
#include "audio/SoundPlayback.hpp"

namespace Ecs::Sounds {

class SoundContext {
public:
    SoundContext(ISoundController& soundController, IMusicController& musicController);
    ~SoundContext();
    SoundContext(const SoundContext&) = delete;
    SoundContext& operator=(const SoundContext&) = delete;

    static SoundContext* Current() { return _current; }
    static void SetCurrent(SoundContext* context) { _current = context; }

    // A new sound world per context, destroyed with it.
    World& GetWorld() const { return *_world; }

    bool SoundEnabled() const { return _soundEnabled; }
    void SetSoundEnabled(bool enabled);
    bool MusicEnabled() const { return _musicEnabled; }
    void SetMusicEnabled(bool enabled);

    Entity Play(const SoundEventId& id);
    Entity Play(std::string_view a, std::string_view b);
    Entity Play(std::string_view a, std::string_view b, std::string_view c);
    Entity Play(std::string_view a, std::string_view b, std::string_view c, std::string_view d);
    Entity CreateSound(const SoundEventId& id);
    void PlayMusic();
    void PlayUiClick() { Play("Ui", "Click"); }
    void PlayToggle() { Play("Ui", "Click", "Accept"); }
    void PlayUiOpen() { Play("Ui", "Open"); }
    void PlayUiClose() { Play("Ui", "Open", "Decline"); }

private:
    static inline SoundContext* _current = nullptr;
    World* _world;
    bool _soundEnabled = true;
    bool _musicEnabled = true;
    ISoundController& _soundController;
    IMusicController& _musicController;
};

class PlaySoundFeature final : public Platform::Di::IInitializable,
                               public Platform::Di::ITickable,
                               public Platform::Di::IDisposable {
public:
    PlaySoundFeature(SoundContext& sound, ISoundController& controller, ISoundGeneratorFacade& facade,
                     const std::vector<SoundEvent>& events);
    void Initialize() override;
    void Tick() override { ClearPlayed(); }
    void Dispose() override;
    void ClearPlayed();
    std::size_t PendingCount() const { return _played.size(); }
    // Sound events raised in this scope so far, played or not; and how often each id was raised.
    std::size_t Raised() const { return _raised; }
    const std::unordered_map<SoundEventId, std::size_t>& RaisedById() const { return _raisedById; }

private:
    void OnSoundEventIdAdded(Entity entity, const SoundEventId& eventId);
    std::vector<EntityReference> _played;
    SoundContext& _sound;
    ISoundController& _controller;
    ISoundGeneratorFacade& _facade;
    std::unordered_map<SoundEventId, SoundEvent> _events;
    std::unordered_set<SoundEventId> _reported;
    std::size_t _raised = 0;
    std::unordered_map<SoundEventId, std::size_t> _raisedById;
    Platform::Ecs::SubscriptionId _subscription = 0;
    bool _subscribed = false;
};

class PlayMusicOnGameSceneInitialized final : public Ecs::Game::IOnGameSceneInitialized {
public:
    explicit PlayMusicOnGameSceneInitialized(SoundContext& sound) : _sound(sound) {}
    void OnGameSceneInitialized() override { _sound.PlayMusic(); }

private:
    SoundContext& _sound;
};

}  // namespace Ecs::Sounds
