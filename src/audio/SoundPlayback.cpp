/*
 * Plays sounds and music on a fixed set of pooled sources, and mutes the mixer for advertisements.
 * A sound passes from SoundController::Play, which takes a source and reads the entity, to the
 * RunPlayback task, which waits for the clip and starts it; the pool takes the source back in a
 * later Refresh. Sources move between the vacant and occupied lists, and the Reserved flag
 * protects one that is occupied but still silent. Because clips arrive asynchronously, each task
 * checks after its wait whether it is still wanted: sounds use cancellation tokens, music a shared
 * request counter. Pools must be initialized before anything can play.
 */
#include "audio/SoundPlayback.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Awaitables.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/Transform.hpp"

namespace Ecs::Sounds {

using Platform::GameObject;
using Platform::Task;
using Platform::Transform;

namespace {
// Any value other than Music yields "Sound".
const char* TypeName(ESoundType type) { return type == ESoundType::Music ? "Music" : "Sound"; }

// Accepts the bounds in either order, so an authored range of 1.2 to 0.8 draws from 0.8 to 1.2.
// Equal bounds return that value without using up a random draw.
float Between(float a, float b) {
    if (a == b) return a;
    return Platform::Random::Shared().Range(std::min(a, b), std::max(a, b));
}
}  // namespace

// Sources.

AudioSource& AudioSourceBehaviour::Source() {
    // Looked up on every call, so no pointer to the component is kept here that could go stale.
    auto* source = GetComponent<AudioSource>();
    if (source == nullptr) throw std::logic_error("The pooled source '" + GetName() + "' has no audio source");
    return *source;
}

// Has to run once the object sits under its holder, because the parent it finds now is the one
// Reset moves the source back to.
void AudioSourceBehaviour::OnInstantiate() {
    Transform& t = GetTransform();
    _parent = t.GetParent() != nullptr ? Platform::Weak<Transform>::From(t.GetParent()) : Platform::Weak<Transform>();
    t.SetParent(t.GetParent(), false);
    t.SetLocalPosition({});
    Source().playOnAwake = false;
}

// Brings a source back to its idle state before it becomes vacant. Volume, pitch and maximum
// distance are left as they were, since RunPlayback overwrites them for each sound. Dropping the
// clip also gives up this source's share in its ownership.
void AudioSourceBehaviour::Reset() {
    AudioSource& source = Source();
    source.Stop();
    source.loop = false;
    source.clip.reset();
    source.rolloffMode = Platform::Audio::AudioRolloffMode::Logarithmic;
    GetTransform().SetParent(_parent.Get(), false);
    GetTransform().SetLocalPosition({});
    Reserved = false;
}

// Creates the scene object under which all pooled sources are grouped. It is held weakly, so its
// destruction with the scene shows up as null in Create.
AudioSourceFactory::AudioSourceFactory(const Platform::TemplateLibrary& templates, Platform::SceneManager& scenes)
    : _templates(templates), _scenes(scenes) {
    _root = Platform::Weak<Transform>::From(&scenes.CreateGameObject("AudioPoolFactory").GetTransform());
}

// Builds one source below the holder object of its type and returns a reference to a component
// owned by the scene. A failure is reported by exception, so the caller never gets an unusable
// source.
IAudioSourceBehaviour& AudioSourceFactory::Create(const std::string& prefab, ESoundType type, int /*index*/) {
    Transform* root = _root.Get();
    if (root == nullptr) throw std::logic_error("The audio pool objects have been destroyed");
    // The first request for a type inserts an empty weak reference, so the null test below covers
    // both a holder not yet made and one that has been destroyed.
    auto& holder = _parents[type];
    if (holder.Get() == nullptr) {
        GameObject& object = _scenes.CreateGameObject(TypeName(type));
        object.GetTransform().SetParent(root, true);
        holder = Platform::Weak<Transform>::From(&object.GetTransform());
    }
    if (!_templates.Has(prefab))
        throw std::runtime_error("The audio source template '" + prefab + "' is not loaded");
    GameObject& instance = _templates.Instantiate(prefab, holder.Get(), _scenes);
    auto* behaviour = instance.GetComponent<AudioSourceBehaviour>();
    if (behaviour == nullptr || instance.GetComponent<AudioSource>() == nullptr) {
        // Destroyed before the throw, so that a rejected instance does not stay behind in the
        // scene.
        instance.Destroy();
        throw std::runtime_error("The audio source template '" + prefab +
                                 "' needs an AudioSource and an AudioSourceBehaviour");
    }
    // The type is set before OnInstantiate.
    behaviour->_type = type;
    behaviour->OnInstantiate();
    return *behaviour;
}

// Type Music with index 3 gives "MusicSource_3".
void AudioSourceFactory::RenameAudioSource(GameObject& audioSource, ESoundType soundType, int index) {
    audioSource.SetName(std::string(TypeName(soundType)) + "Source_" + std::to_string(index));
}

// Pools.

AAudioPool::AAudioPool(ESoundType soundType, AudioSettings settings, IAudioSourceFactory& factory)
    : _soundType(soundType), _settings(std::move(settings)), _factory(factory) {}

// Creates the whole stock up front: a BufferSize of 8 gives eight vacant sources, while zero or a
// negative size gives an empty pool whose TryGet always fails. Each call adds another full batch,
// so it is meant to run once.
void AAudioPool::Initialize() {
    _vacant.reserve(static_cast<size_t>(std::max(0, _settings.BufferSize)));
    _occupied.reserve(_vacant.capacity());
    _buffer.reserve(_vacant.capacity());
    for (int i = 0; i < _settings.BufferSize; ++i) _vacant.push_back(&_factory.Create(_settings.Prefab, _soundType, i));
}

// Collects finished sources first and returns them in a second loop, because Return erases from
// _occupied and would invalidate the iteration over it. Reserved sources are skipped: they are
// silent only because their clip has not started yet.
void AAudioPool::Refresh() {
    for (auto* s : _occupied)
        if (!s->Reserved && !s->Source().IsPlaying()) _buffer.push_back(s);
    for (auto* s : _buffer) Return(*s);
    _buffer.clear();
}

// Searches from the back, so the source returned last is reused first. On failure `source` is
// null.
bool AAudioPool::TryGet(IAudioSourceBehaviour*& source) {
    source = nullptr;
    Refresh();
    for (auto it = _vacant.rbegin(); it != _vacant.rend(); ++it) {
        // A vacant source can still be playing if something outside the pool started it; it is
        // passed over, not cut off.
        if ((*it)->Source().IsPlaying()) continue;
        source = *it;
        // A reverse iterator refers to the element before its base, so the base of the next one
        // points at the chosen element: with three vacant sources and the last one chosen, that is
        // begin() + 2. The erase invalidates `it`, which is why the method returns without
        // advancing it.
        _vacant.erase(std::next(it).base());
        _occupied.push_back(source);
        return true;
    }
    return false;
}

// A source that is not occupied is ignored, so a second Return cannot put it into the vacant list
// twice.
void AAudioPool::Return(IAudioSourceBehaviour& source) {
    auto it = std::find(_occupied.begin(), _occupied.end(), &source);
    if (it == _occupied.end()) return;
    source.Reset();
    _occupied.erase(it);
    _vacant.push_back(&source);
}

void AAudioPool::Stop() {
    for (auto* s : _vacant) s->Source().Stop();
    for (auto* s : _occupied) {
        s->Source().Stop();
        // Refresh skips reserved sources, so the flag has to be cleared before the call below for
        // them to become vacant.
        s->Reserved = false;
    }
    Refresh();
}

// Forgets the sources without destroying them, as the scene owns the objects. A Return arriving
// later finds nothing and does nothing.
void AAudioPool::Dispose() {
    _vacant.clear();
    _occupied.clear();
}

// Clips.

SoundClipProvider::SoundClipProvider(const IAudioClipReferenceDatabase& references,
                                     Platform::Assets::AssetSystem& assets)
    : _references(references), _assets(assets) {}

// Tells whether the id is known, not whether a clip will come: an empty reference or a failed load
// still ends in a null clip from GetClip.
bool SoundClipProvider::CanPlay(const AudioClipId& id) const {
    return _clipHandles.count(id) != 0 || _references.Has(id);
}

// Finds or begins the one load of a clip. An unknown id or an empty reference gives null and is
// not remembered, so the next request looks it up again.
std::shared_ptr<SoundClipProvider::ClipHandle> SoundClipProvider::Start(const AudioClipId& id) {
    if (auto it = _clipHandles.find(id); it != _clipHandles.end()) return it->second;
    AudioClipReference reference;
    if (!_references.TryGet(id, reference) || reference.Reference.empty()) return nullptr;
    auto handle = std::make_shared<ClipHandle>();
    handle->load = _assets.LoadAssetAsync(reference.Reference);
    _clipHandles.emplace(id, handle);  // before waiting: a second request shares this load
    return handle;
}

bool SoundClipProvider::Preload(const AudioClipId& id) { return Start(id) != nullptr; }

// Decodes at the first call after the load has finished and keeps the result for later ones. While
// the load is pending or invalid, it returns whatever the handle holds, which is null before
// decoding.
std::shared_ptr<const AudioClip> SoundClipProvider::Decoded(ClipHandle& h) {
    if (h.clip || h.failed || !h.load.IsValid() || !h.load.IsDone()) return h.clip;
    try {
        const auto& asset = h.load.GetResult();
        h.clip = AudioClip::Decode(asset->address, asset->bytes);
    } catch (const std::exception& e) {
        // Remembered so that later requests return null at once, without another attempt or
        // another log entry. The handler covers both a throwing GetResult and a throwing Decode.
        h.failed = true;
        Platform::Log::Error(std::string("Sound: ") + e.what());
    }
    return h.clip;
}

// The id is taken by value because the coroutine may outlive the caller's variable. The local
// shared pointer likewise keeps the handle alive during the wait.
Task<std::shared_ptr<const AudioClip>> SoundClipProvider::GetClip(AudioClipId id) {
    std::shared_ptr<ClipHandle> handle = Start(id);
    if (!handle) co_return nullptr;
    if (!handle->load.IsDone()) {
        auto load = handle->load;
        // g++ 12 mishandles temporaries in a co_await expression: the wait is a named local.
        auto loaded = Platform::WaitUntil([load] { return load.IsDone() || !load.IsValid(); });
        co_await loaded;
    }
    co_return Decoded(*handle);
}

void SoundClipProvider::Dispose() {
    for (auto& [id, handle] : _clipHandles) _assets.Release(handle->load);
}

// Sounds.

SoundController::SoundController(ISoundsPool& soundsPool, ISoundClipProvider& provider)
    : _soundsPool(soundsPool), _provider(provider) {}

// Waiting playbacks hold plain pointers to the pool and the provider; this cancellation tells them
// to leave both alone when they resume.
SoundController::~SoundController() { _ended.Cancel(); }

namespace {

// Values taken from the entity at request time. The defaults apply when the entity lacks the
// matching component.
struct Playback {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float maxDistance = 50.0f;
    float delay = 0.0f;
};

// The parameters are copied into the coroutine, the two tokens included, so nothing here refers
// back to the entity or the controller.
Task<void> RunPlayback(IAudioSourceBehaviour* source, IAudioPool* pool, ISoundClipProvider* provider, AudioClipId id,
                       Playback p, Platform::CancellationToken stopped, Platform::CancellationToken ended) {
    AudioSource& audio = source->Source();
    audio.volume = p.volume;
    audio.pitch = p.pitch;
    audio.loop = p.loop;
    audio.maxDistance = p.maxDistance;
    auto loading = provider->GetClip(id);
    std::shared_ptr<const AudioClip> clip = co_await loading;
    // Tested before the other token, because the branch below uses the source and the pool.
    if (ended.IsCancellationRequested()) co_return;  // the scope and its pools are gone
    if (stopped.IsCancellationRequested()) {
        // Sound went off while the clip loaded: the source goes back unheard.
        source->Reserved = false;
        pool->Return(*source);
        co_return;
    }
    audio.clip = std::move(clip);
    // A negative delay counts as none: -0.5 becomes 0.
    audio.PlayDelayed(std::max(0.0f, p.delay));
    // From here on IsPlaying alone decides when Refresh takes the source back.
    source->Reserved = false;
}

}  // namespace

void SoundController::Play(World& world, Entity entity) {
    const AudioClipId id = world.Get<AudioClipId>(entity);
    // Asked before the pool, so that an unknown clip does not occupy a source.
    if (!_provider.CanPlay(id)) return;
    IAudioSourceBehaviour* source = nullptr;
    if (!_soundsPool.TryGet(source)) return;
    // Every component is read now: the entity may be gone before the clip has loaded.
    Playback p;
    if (auto* v = world.TryGet<VolumeRange>(entity)) p.volume = Between(v->Minimum, v->Maximum);
    if (auto* r = world.TryGet<PitchRange>(entity)) p.pitch = Between(r->Minimum, r->Maximum);
    if (auto* l = world.TryGet<SoundLoop>(entity)) p.loop = l->Value;
    if (auto* d = world.TryGet<DistanceRange>(entity)) p.maxDistance = d->Maximum;
    if (auto* d = world.TryGet<SoundDelay>(entity)) p.delay = d->Value;
    // Set before the task starts: the source is still silent, and without the flag the next TryGet
    // would take it for finished and hand it to another sound.
    source->Reserved = true;
    RunPlayback(source, &_soundsPool, &_provider, id, p, _stopAll.Token(), _ended.Token()).Forget();
}

void SoundController::StopAll() {
    // Tokens already handed out stay cancelled. The fresh source is needed because later calls to
    // Play would otherwise receive a token that is cancelled from the start.
    _stopAll.Cancel();
    _stopAll = Platform::CancellationSource();
    _soundsPool.Stop();
}

// Music.

MusicController::MusicController(IMusicPool& pool, const ISoundDatabase& database, ISoundClipProvider& clips)
    : _pool(pool), _database(database), _clips(clips) {}

// Makes the number held by each waiting task outdated. The counter is shared, so the tasks can
// still read it after the controller is gone.
MusicController::~MusicController() { ++*_request; }

namespace {

class MusicNotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Whether the record has a clip the music could loop: a sequence counts (its failure comes from the
// music task), an absent clip or an empty random list does not.
bool HasMusic(const SoundEvent& record) {
    if (!record.Clip) return false;
    const auto* random = dynamic_cast<const RandomAudioClip*>(record.Clip.get());
    return random == nullptr || !random->Clips.empty();
}

// Takes the record by value, since PlayMusic's local copy is gone by the time the clip arrives.
// The clip must have passed HasMusic: the random draw needs a list that is not empty.
Task<void> RunMusic(IAudioSourceBehaviour* source, ISoundClipProvider* clips, SoundEvent record, std::uint64_t request,
                    std::shared_ptr<const std::uint64_t> latest) {
    AudioSource& audio = source->Source();
    audio.loop = true;
    AudioClipId id;
    if (auto* single = dynamic_cast<const SingleAudioClip*>(record.Clip.get())) {
        id = single->Clip;  // its Loop is not read: the music always loops
    } else if (auto* random = dynamic_cast<const RandomAudioClip*>(record.Clip.get())) {
        id = random->Clips[static_cast<size_t>(
            Platform::Random::Shared().Range(0, static_cast<int>(random->Clips.size())))];
    } else {
        throw MusicNotImplementedError("Music: looping the clips of " + record.Id.ToString() +
                                       " one after another is not implemented");
    }
    auto loading = clips->GetClip(id);
    std::shared_ptr<const AudioClip> clip = co_await loading;
    // If requests 1 and 2 are made while clip 1 loads, the counter stands at 2; task 1 then leaves
    // without touching the source, whichever clip arrives first.
    if (*latest != request) co_return;  // a later request, a stop or the controller's end took over
    audio.clip = std::move(clip);
    audio.Play();
}

}  // namespace

void MusicController::PlayMusic(const SoundEventId& eventId) {
    if (!_database.Has(eventId)) return;
    const SoundEvent record = _database.Get(eventId);
    // Checked before a source is taken: a source once taken stays with the music for the whole scene.
    if (!HasMusic(record)) {
        Platform::Log::Error("Music: the event " + eventId.ToString() + " has no clip to loop");
        return;
    }
    // Only the first playable request asks the pool; later ones reuse the held source, so new
    // music replaces the old on the same source.
    if (_sourceBehaviour == nullptr && !_pool.TryGet(_sourceBehaviour)) {
        Platform::Log::Error("Music: the music pool has no free source");
        return;
    }
    // The task gets its own number and the shared counter to compare it with after the wait.
    RunMusic(_sourceBehaviour, &_clips, record, ++*_request, _request).Forget();
}

void MusicController::Fade(float endValue, float duration) {
    if (_sourceBehaviour) _sourceBehaviour->Fade(endValue, duration);
}

// The source stays held after the stop, ready for the next PlayMusic.
void MusicController::StopMusic() {
    ++*_request;  // a music task still waiting for its clip does not start
    if (_sourceBehaviour) _sourceBehaviour->Source().Stop();
}

// The advertisement mute.

AdAudioMixerController::AdAudioMixerController(const ISoundSettingsProvider& settings,
                                               Platform::Audio::AudioMixer& mixer)
    : _mixer(mixer) {
    // The settings serve only this type check and are not stored.
    if (dynamic_cast<const SoundDatabaseAsset*>(&settings) == nullptr)
        throw std::invalid_argument("The advertisement mute needs the sound database asset as its settings");
}

// Makes this object the receiver of the proxy's calls until Dispose withdraws it, so it must stay
// alive between the two.
void AdAudioMixerController::Initialize() { Platform::Services::AdAudioProxy::SetInstance(this); }

void AdAudioMixerController::Dispose() { Platform::Services::AdAudioProxy::ClearInstance(this); }

void AdAudioMixerController::StopAll() {
    // A second call must not read the volume again: it would save the muted level, and Resume
    // would then restore silence.
    if (_isMuted) return;
    _isMuted = true;
    _mixer.GetFloat("MasterVolume", _currentVolume);
    _mixer.SetFloat("MasterVolume", Platform::Audio::AudioMixer::MinimumDecibels);
}

void AdAudioMixerController::Resume() {
    // Without a preceding StopAll there is no saved volume, and the initial 0 would overwrite the
    // mixer's current setting.
    if (!_isMuted) return;
    _isMuted = false;
    _mixer.SetFloat("MasterVolume", _currentVolume);
}

}  // namespace Ecs::Sounds
