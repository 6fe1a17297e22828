// Audio sources on scene objects, the mixer's exposed parameters, and the audio system that plays them.
//
// A source plays its clip from `Play` (or after `PlayDelayed`'s delay) for the clip's length over its
// pitch, or until `Stop` when it loops. `IsPlaying` follows that model on the audio clock (the loop's real
// time), so it answers the same headless and on the desktop; a source without a clip never plays. The
// desktop output mixes the playing sources through the sound card; headless, nothing is heard.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/scene/Component.hpp"

namespace Platform::Audio {

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// Named float parameters in decibels; only exposed names can be read or written.
class AudioMixer {
public:
    static constexpr float MinimumDecibels = -80.0f;
    AudioMixer();  // exposes "MasterVolume" at 0 dB
    void Expose(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    bool SetFloat(const std::string& name, float value);
    // The master level as a linear gain (0 at -80 dB and below).
    float MasterGain() const;

private:
    std::map<std::string, float> _parameters;
};

class AudioSource;

// The audio clock and the list of sources; one per game run, made current on construction.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    static AudioSystem* Current();

    AudioMixer& Mixer() { return _mixer; }
    // Seconds of real time; the loop's real time unless set by hand (tests).
    double Now() const;
    void SetManualTime(double seconds) {
        _manual = true;
        _now = seconds;
    }
    // The playing sources' state for an output, in registration order.
    struct Voice {
        const AudioSource* source;
        std::shared_ptr<const AudioClip> clip;
        double startTime;
        float volume;
        float pitch;
        bool loop;
        std::uint64_t playId;
    };
    void CollectVoices(std::vector<Voice>& voices) const;
    float MasterGainForOutput() const { return _mixer.MasterGain(); }
    int SourceCount() const;

private:
    friend class AudioSource;
    std::shared_ptr<std::vector<AudioSource*>> _sources = std::make_shared<std::vector<AudioSource*>>();
    AudioMixer _mixer;
    bool _manual = false;
    double _now = 0.0;
};

class AudioSource : public Behaviour {
public:
    ~AudioSource() override;
    std::string TypeName() const override { return "AudioSource"; }

    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    void Play() { PlayDelayed(0.0); }
    void PlayDelayed(double seconds);
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip (0 while stopped or waiting for its delay).
    double Time() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void Leave();
    std::shared_ptr<std::vector<AudioSource*>> _list;
    bool _playing = false;
    double _start = 0.0;  // audio-clock time the clip starts (after the delay)
    std::uint64_t _playId = 0;
};

}  // namespace Platform::Audio
