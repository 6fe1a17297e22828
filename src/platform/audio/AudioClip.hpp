// Decoded audio: interleaved float samples with their rate and channel count.
//
// `Decode` reads WAV (PCM 8, 16, 24 or 32-bit, or 32-bit float) and Ogg Vorbis. A file that is truncated,
// corrupt, of an unknown kind or longer than `MaxSeconds` fails with AudioClipError naming the clip;
// nothing half-decoded is returned.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Platform::Audio {

class AudioClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioClip {
public:
    static constexpr double MaxSeconds = 600.0;

    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
    static std::shared_ptr<const AudioClip> Decode(const std::string& name, std::span<const std::uint8_t> bytes);

    const std::string& Name() const { return _name; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    // Sample frames (one sample per channel each).
    std::int64_t Frames() const { return static_cast<std::int64_t>(_samples.size()) / _channels; }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(Frames()) / _frequency; }
    const std::vector<float>& Samples() const { return _samples; }

private:
    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _samples;
};

}  // namespace Platform::Audio
