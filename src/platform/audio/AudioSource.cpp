/*
 * Playback here is arithmetic on the audio clock: a play stores a start time and an id, and
 * whether the source still plays, and where it stands, is worked out from them on demand. Enabled
 * sources register in a list shared between system and source, from which CollectVoices takes its
 * snapshot. Without a current system, time reads as 0.
 */
#include "platform/audio/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/PlayerLoop.hpp"

namespace Platform::Audio {
namespace {
AudioSystem* current = nullptr;
// Starts at 1, so the initial _playId of 0 never equals the id of a real play.
std::uint64_t nextPlayId = 1;
constexpr float MinimumPitch = 0.01f;
}  // namespace

AudioMixer::AudioMixer() { Expose("MasterVolume", 0.0f); }

void AudioMixer::Expose(const std::string& name, float value) { _parameters[name] = value; }

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = _parameters.find(name);
    if (it == _parameters.end()) return false;
    value = it->second;
    return true;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = _parameters.find(name);
    if (it == _parameters.end() || !std::isfinite(value)) return false;
    it->second = value;
    return true;
}

float AudioMixer::MasterGain() const {
    float db = 0.0f;
    GetFloat("MasterVolume", db);
    // Decibels to amplitude: -20 dB gives 0.1, 0 dB gives 1. The floor yields true silence instead
    // of a tiny gain.
    return db <= MinimumDecibels ? 0.0f : std::pow(10.0f, db / 20.0f);
}

AudioSystem::AudioSystem() {
    // The first live system stays current; a later one does not replace it.
    if (current == nullptr) current = this;
}

AudioSystem::~AudioSystem() {
    // Sources may outlive the system: dropping their share makes a later Leave do nothing.
    for (auto* source : *_sources) source->_list.reset();
    _sources->clear();
    if (current == this) current = nullptr;
}

AudioSystem* AudioSystem::Current() { return current; }

double AudioSystem::Now() const {
    if (_manual) return _now;
    const PlayerLoop* loop = PlayerLoop::Current();
    return loop != nullptr ? loop->Time().RealtimeSinceStartup : 0.0;
}

int AudioSystem::SourceCount() const { return static_cast<int>(_sources->size()); }

void AudioSystem::CollectVoices(std::vector<Voice>& voices) const {
    voices.clear();
    // A source waiting out its delay already counts as playing, so the start time is checked too.
    for (const AudioSource* s : *_sources)
        if (s->IsPlaying() && s->_start <= Now())
            voices.push_back({s, s->clip, s->_start, s->volume, std::max(s->pitch, MinimumPitch), s->loop, s->_playId});
}

AudioSource::~AudioSource() { Leave(); }

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // Leaving first keeps a source from being listed twice.
    Leave();
    if (AudioSystem* system = AudioSystem::Current()) {
        _list = system->_sources;
        _list->push_back(this);
    }
}

void AudioSource::OnDisable() {
    Stop();
    Leave();
}

void AudioSource::Leave() {
    if (_list) _list->erase(std::remove(_list->begin(), _list->end(), this), _list->end());
    _list.reset();
}

void AudioSource::PlayDelayed(double seconds) {
    const AudioSystem* system = AudioSystem::Current();
    const double now = system != nullptr ? system->Now() : 0.0;
    _start = now + std::max(0.0, std::isfinite(seconds) ? seconds : 0.0);
    _playing = clip != nullptr;
    // A fresh id for each play lets an output tell a restart from the play it is already mixing.
    _playId = nextPlayId++;
}

void AudioSource::Stop() { _playing = false; }

bool AudioSource::IsPlaying() const {
    if (!_playing || clip == nullptr) return false;
    if (loop) return true;
    const AudioSystem* system = AudioSystem::Current();
    const double now = system != nullptr ? system->Now() : 0.0;
    // Pitch shortens the play: a 3 s clip at pitch 1.5 ends 2 s after _start.
    return now < _start + clip->Length() / std::max(pitch, MinimumPitch);
}

double AudioSource::Time() const {
    if (!IsPlaying()) return 0.0;
    const AudioSystem* system = AudioSystem::Current();
    const double elapsed = ((system != nullptr ? system->Now() : 0.0) - _start) * std::max(pitch, MinimumPitch);
    if (elapsed <= 0.0) return 0.0;
    return loop ? std::fmod(elapsed, clip->Length()) : elapsed;
}

}  // namespace Platform::Audio
