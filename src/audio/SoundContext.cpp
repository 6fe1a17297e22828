/*
 * Raises sound events as entities of a private world and plays them. SoundContext creates the
 * entities, and PlaySoundFeature reacts to each added SoundEventId by generating the sound and
 * handing it to the controller. Entities that are marked PlayAndForget, or that did not play, wait
 * in _played until the next tick destroys them; the rest belong to whoever created them. The
 * context must outlive the feature, which holds a reference to it.
 */
#include "audio/SoundContext.hpp"

#include "platform/core/Log.hpp"

namespace Ecs::Sounds {

SoundContext::SoundContext(ISoundController& soundController, IMusicController& musicController)
    : _world(&World::Create()), _soundController(soundController), _musicController(musicController) {
    _current = this;
}

SoundContext::~SoundContext() {
    // A newer context may already have taken over as current, and its pointer must survive the end
    // of this one.
    if (_current == this) _current = nullptr;
    // Nothing reads a scope's sound world after the scope: left alive it would pile up per scene load.
    World::Destroy(*_world);
}

// Switching off stops what is playing. Events raised while it is off are still counted and their
// entities cleaned up, but nothing is generated for them.
void SoundContext::SetSoundEnabled(bool enabled) {
    _soundEnabled = enabled;
    if (!enabled) _soundController.StopAll();
}

// Switching on again does not restart the music; that takes another PlayMusic call.
void SoundContext::SetMusicEnabled(bool enabled) {
    _musicEnabled = enabled;
    if (!enabled) _musicController.StopMusic();
}

Entity SoundContext::Play(const SoundEventId& id) { return _world->Create(SoundEventId(id), PlayAndForget{}); }

Entity SoundContext::Play(std::string_view a, std::string_view b) { return Play(SoundEventId::Create(a, b)); }

Entity SoundContext::Play(std::string_view a, std::string_view b, std::string_view c) {
    return Play(SoundEventId::Create(a, b, c));
}

Entity SoundContext::Play(std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
    return Play(SoundEventId::Create(a, b, c, d));
}

// Without PlayAndForget a playing entity stays until its creator destroys it. If nothing could
// play, the feature still removes it at the next tick, so a holder should check that it is alive.
Entity SoundContext::CreateSound(const SoundEventId& id) { return _world->Create(SoundEventId(id)); }

void SoundContext::PlayMusic() {
    if (_musicEnabled) _musicController.PlayMusic(SoundEventId::Create("Main", "Master"));
}

PlaySoundFeature::PlaySoundFeature(SoundContext& sound, ISoundController& controller, ISoundGeneratorFacade& facade,
                                   const std::vector<SoundEvent>& events)
    : _sound(sound), _controller(controller), _facade(facade) {
    _played.reserve(8);
    _events.reserve(64);
    for (const auto& e : events) _events.insert_or_assign(e.Id, e);  // a repeated id replaces the earlier
}

void PlaySoundFeature::Initialize() {
    _subscription = _sound.GetWorld().SubscribeAdded<SoundEventId>(
        [this](Entity entity, SoundEventId& id) { OnSoundEventIdAdded(entity, id); });
    _subscribed = true;
}

void PlaySoundFeature::Dispose() {
    // The flag lets Dispose run twice, or without Initialize, and not unsubscribe an id it does
    // not hold.
    if (_subscribed) _sound.GetWorld().Unsubscribe(_subscription);
    _subscribed = false;
}

void PlaySoundFeature::OnSoundEventIdAdded(Entity entity, const SoundEventId& eventId) {
    World& world = _sound.GetWorld();
    ++_raised;
    // One node per id the first time it sounds; later raises only count.
    ++_raisedById[eventId];
    if (_sound.SoundEnabled()) {
        auto it = _events.find(eventId);
        if (it == _events.end()) {
            // insert reports true only for an id not seen before, which limits the warning to one
            // per event. The set is shared with the "no clip" warning below.
            if (_reported.insert(eventId).second)
                Platform::Log::Warning("Sound: no record for the event " + eventId.ToString() + "; nothing plays");
        } else {
            // Stays false when the facade throws, so a failed event takes the same way out as one
            // without a clip.
            bool generated = false;
            try {
                generated = _facade.TryGenerate(world, entity, it->second);
            } catch (const std::exception& e) {
                Platform::Log::Error("Sound: the event " + eventId.ToString() + " failed: " + e.what());
            }
            if (!generated) {
                if (_reported.insert(eventId).second)
                    Platform::Log::Warning("Sound: the event " + eventId.ToString() + " has no clip to play");
            } else {
                _controller.Play(world, entity);
                if (!world.Has<PlayAndForget>(entity)) return;  // its creator keeps it
            }
        }
    }
    // Destruction is put off because this runs while the entity is being created: destroying it
    // here would hand the caller of Play a dead entity.
    _played.push_back(world.Reference(entity));
}

void PlaySoundFeature::ClearPlayed() {
    if (_played.empty()) return;
    World& world = _sound.GetWorld();
    // Others may have destroyed an entity since it was queued, so each reference is checked first.
    for (const auto& reference : _played)
        if (world.IsAlive(reference)) world.Destroy(reference.Entity);
    _played.clear();
}

}  // namespace Ecs::Sounds
