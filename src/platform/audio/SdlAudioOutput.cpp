/*
 * Mixes voices on SDL's audio thread while Update, on the caller's thread, reconciles them with
 * the audio system once per call. Both sides share the voice list and the gain under the device's
 * mutex. Update adds, refreshes and removes voices by play id; the callback advances their
 * positions and marks finished ones, leaving removal to the next Update.
 */
#include "platform/audio/SdlAudioOutput.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace Platform::Audio {

struct SdlAudioOutput::Device {
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        std::uint64_t playId;
        double position;  // frames into the clip
        float volume;
        float pitch;
        bool loop;
        bool done;
    };
    SDL_AudioDeviceID id = 0;
    int rate = 48000;
    std::mutex mutex;
    std::vector<Voice> voices;
    float gain = 1.0f;
    // Touched by Update alone, so it is filled outside the lock and its capacity is reused between
    // calls.
    std::vector<AudioSystem::Voice> scratch;

    static void Callback(void* user, Uint8* stream, int length) {
        auto* self = static_cast<Device*>(user);
        auto* out = reinterpret_cast<float*>(stream);
        // The length is in bytes, and a stereo float frame takes 8: 8192 bytes are 1024 frames.
        const int frames = length / static_cast<int>(sizeof(float) * 2);
        std::fill(out, out + frames * 2, 0.0f);
        std::lock_guard lock(self->mutex);
        for (auto& v : self->voices) {
            if (v.done) continue;
            const AudioClip& clip = *v.clip;
            const auto& s = clip.Samples();
            const std::int64_t total = clip.Frames();
            // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device
            // advances 0.91875 each time.
            const double step = static_cast<double>(v.pitch) * clip.Frequency() / self->rate;
            const float gain = v.volume * self->gain;
            for (int f = 0; f < frames; ++f) {
                if (v.position >= total) {
                    if (!v.loop || total == 0) {
                        v.done = true;
                        break;
                    }
                    // The position can be several lengths past the end when a loop is joined late,
                    // so it is wrapped by remainder: 250 in a 100-frame clip becomes 50.
                    v.position = std::fmod(v.position, static_cast<double>(total));
                }
                const auto i = static_cast<std::int64_t>(v.position);
                const float t = static_cast<float>(v.position - static_cast<double>(i));
                // The neighbour to interpolate towards: after the last frame a loop blends into
                // frame 0, while a one-shot holds its last frame rather than reading past the end.
                const std::int64_t j = i + 1 < total ? i + 1 : (v.loop ? 0 : i);
                for (int c = 0; c < 2; ++c) {
                    // A mono clip feeds its single channel to both sides; channels beyond the
                    // second are ignored.
                    const int ch = std::min(c, clip.Channels() - 1);
                    const float a = s[static_cast<size_t>(i * clip.Channels() + ch)];
                    const float b = s[static_cast<size_t>(j * clip.Channels() + ch)];
                    out[f * 2 + c] += (a + (b - a) * t) * gain;
                }
                v.position += step;
            }
        }
        // Voices are summed without a limit, so the total is clipped to the device's range only
        // after all are added.
        for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }
};

namespace {

// ALSA's own complaints (eight "ALSA lib confmisc.c ..." lines on a machine without a sound card) would
// stand before the game's one line that it runs silent: its error printer is silenced before SDL loads
// it. Looked up at run time, as SDL itself loads ALSA, so the game needs no ALSA to start.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
    // The static initialiser runs the lookup once per process, however often an output is opened.
    static const bool done = [] {
        using Printer = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetPrinter = int (*)(Printer);
        // Kept loaded: SDL opens the same library and ALSA keeps the printer while it is loaded.
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        if (auto set = reinterpret_cast<SetPrinter>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietAlsa);
        return true;
    }();
    (void)done;
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() = default;

SdlAudioOutput::~SdlAudioOutput() {
    if (_device && _device->id != 0) {
        // Closing comes first because the callback uses the Device through a raw pointer; it must
        // have stopped before _device is freed.
        SDL_CloseAudioDevice(_device->id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioOutput::Open(std::string& error) {
    if (IsOpen()) return true;
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    auto device = std::make_unique<Device>();
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Device::Callback;
    // The raw pointer stays valid when the unique_ptr is moved into _device below, since the
    // Device itself does not move.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so SDL converts if the hardware differs and the
    // callback can rely on stereo floats.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id == 0) {
        error = SDL_GetError();
        // Balances the successful init above, as the destructor only quits the subsystem for an
        // open device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device->rate = have.freq;
    _device = std::move(device);
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(_device->id, 0);
    return true;
}

bool SdlAudioOutput::IsOpen() const { return _device && _device->id != 0; }

void SdlAudioOutput::Update(const AudioSystem& system) {
    if (!IsOpen()) return;
    Device& d = *_device;
    system.CollectVoices(d.scratch);
    const double now = system.Now();
    // Taken only after the voices are gathered, to keep the audio thread's wait short.
    std::lock_guard lock(d.mutex);
    d.gain = system.MasterGainForOutput();
    // Keep the voices still playing (by play id), start the new ones where the clock says they are.
    std::erase_if(d.voices, [&](const Device::Voice& v) {
        // A stopped or restarted source no longer reports its old id, so the old voice goes here.
        return v.done || std::none_of(d.scratch.begin(), d.scratch.end(),
                                      [&](const AudioSystem::Voice& s) { return s.playId == v.playId; });
    });
    for (const auto& s : d.scratch) {
        auto it = std::find_if(d.voices.begin(), d.voices.end(),
                               [&](const Device::Voice& v) { return v.playId == s.playId; });
        // A known voice keeps its own position, which the callback advances; resetting it from the
        // clock each time would make audible jumps.
        if (it != d.voices.end()) {
            it->volume = s.volume;
            it->pitch = s.pitch;
            it->loop = s.loop;
            continue;
        }
        // Clip frames already due: 0.5 s after the start, at pitch 1 and 44100 Hz, the voice
        // begins at frame 22050.
        const double position = std::max(0.0, (now - s.startTime) * s.pitch * s.clip->Frequency());
        d.voices.push_back({s.clip, s.playId, position, s.volume, s.pitch, s.loop, false});
    }
}

}  // namespace Platform::Audio
