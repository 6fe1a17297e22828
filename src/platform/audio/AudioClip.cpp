/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip of interleaved floats. Decode picks the
 * decoder from the leading bytes, and each decoder checks format, rate and length before it builds
 * the clip. Problems go through Fail, which throws, so a caller gets a whole clip or an
 * AudioClipError.
 */
#include "platform/audio/AudioClip.hpp"

#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace Platform::Audio {
namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
    throw AudioClipError("Audio clip '" + name + "': " + what);
}

// Reads little-endian: bytes 10 27 00 00 (hex) give 10000. The top byte is widened to unsigned
// first, so its high bit is not shifted into an int's sign.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A clip of exactly the limit passes: at 44100 Hz that is 26460000 frames.
void CheckLength(const std::string& name, std::int64_t frames, int frequency) {
    if (static_cast<double>(frames) / frequency > AudioClip::MaxSeconds)
        Fail(name, "longer than " + std::to_string(static_cast<int>(AudioClip::MaxSeconds)) + " seconds");
}

// Walks the chunks, skipping unknown ones, and returns at the first data chunk. The format chunk
// has to come before it.
std::shared_ptr<const AudioClip> DecodeWav(const std::string& name, std::span<const std::uint8_t> b) {
    if (b.size() < 12) Fail(name, "truncated WAV header");
    bool haveFormat = false;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        // Compared by subtraction, which the loop condition keeps from going below zero, so a huge
        // size cannot wrap round.
        if (size > b.size() - at - 8) Fail(name, "a chunk runs past the end of the file");
        const std::uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) Fail(name, "format chunk too short");
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            bits = U16(body + 14);
            if (format == 0xFFFE && size >= 26) format = U16(body + 24);  // extensible: the sub-format
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) Fail(name, "sample data before the format chunk");
            // Must precede the divisions by channel count and rate below.
            if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
                Fail(name, "unsupported channel count or sample rate");
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) Fail(name, "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits));
            const int bytesPerSample = bits / 8;
            // Both divisions round down and drop a partial sample or frame: 11 bytes of 16-bit
            // stereo give 5 samples, 2 frames and 4 floats.
            const std::int64_t count = size / bytesPerSample;
            const std::int64_t frames = count / channels;
            CheckLength(name, frames, static_cast<int>(rate));
            std::vector<float> samples(static_cast<size_t>(frames * channels));
            for (size_t i = 0; i < samples.size(); ++i) {
                const std::uint8_t* s = body + i * bytesPerSample;
                float v = 0.0f;
                if (flt) {
                    std::memcpy(&v, s, 4);
                    // The clamp below would let NaN through, since its comparisons are both false.
                    if (!(v == v)) v = 0.0f;  // NaN
                } else if (bits == 8) {
                    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about
                    // 0.992.
                    v = (static_cast<int>(s[0]) - 128) / 128.0f;
                } else if (bits == 16) {
                    v = static_cast<std::int16_t>(U16(s)) / 32768.0f;
                } else if (bits == 24) {
                    // The three bytes go to the top of the word, and the shift back down extends
                    // the sign: FF FF FF becomes -1.
                    const std::int32_t x = static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) | (std::uint32_t{s[2]} << 24)) >> 8;
                    v = x / 8388608.0f;
                } else {
                    // Divided as double, because a float cannot hold every 32-bit value; only the
                    // quotient is rounded.
                    v = static_cast<float>(static_cast<std::int32_t>(U32(s)) / 2147483648.0);
                }
                samples[i] = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
            }
            return std::make_shared<AudioClip>(name, static_cast<int>(rate), channels, std::move(samples));
        }
        // A 5-byte chunk advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    Fail(name, haveFormat ? "no sample data" : "no format chunk");
}

std::shared_ptr<const AudioClip> DecodeOgg(const std::string& name, std::span<const std::uint8_t> b) {
    if (b.size() > static_cast<size_t>(INT32_MAX)) Fail(name, "file too large");
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, nullptr);
    if (v == nullptr) Fail(name, "not a readable Ogg Vorbis stream (error " + std::to_string(error) + ")");
    // Closes the decoder on every way out, the throws from Fail included.
    struct Closer {
        stb_vorbis* v;
        ~Closer() { stb_vorbis_close(v); }
    } closer{v};
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels < 1 || info.channels > 8 || info.sample_rate < 1000)
        Fail(name, "unsupported channel count or sample rate");
    const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    CheckLength(name, frames, static_cast<int>(info.sample_rate));
    std::vector<float> samples;
    // The reported length only sizes the reservation. The limit is checked again after each block,
    // on what was really decoded.
    samples.reserve(static_cast<size_t>(frames) * info.channels);
    std::vector<float> chunk(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        // Takes the buffer size in floats but returns frames per channel, hence the multiplication
        // below: 1024 stereo frames are 2048 floats.
        const int got = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0) break;
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got) * info.channels);
        CheckLength(name, static_cast<std::int64_t>(samples.size()) / info.channels, static_cast<int>(info.sample_rate));
    }
    if (samples.empty()) Fail(name, "the Ogg Vorbis stream holds no samples");
    return std::make_shared<AudioClip>(name, static_cast<int>(info.sample_rate), info.channels, std::move(samples));
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : _name(std::move(name)), _frequency(frequency), _channels(channels), _samples(std::move(samples)) {
    if (_frequency <= 0 || _channels <= 0) throw AudioClipError("Audio clip '" + _name + "': bad rate or channels");
    // Drops a trailing partial frame, so 7 stereo samples become 6. The check above rules out a
    // zero divisor.
    _samples.resize(_samples.size() - _samples.size() % static_cast<size_t>(_channels));
}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::string& name, std::span<const std::uint8_t> bytes) {
    // The size tests come first so that the comparisons stay inside short input.
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(name, bytes);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(name, bytes);
    Fail(name, bytes.empty() ? "the file is empty" : "neither a WAV nor an Ogg Vorbis file");
}

}  // namespace Platform::Audio
