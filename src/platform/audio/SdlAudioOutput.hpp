// The desktop's audio output: mixes the playing sources through SDL2's audio device.
//
// `Open` fails (false, with the reason) where there is no sound device; the game then runs silent.
// `Update` (main thread, once a frame) hands the playing voices and the master gain to the device's
// thread under a lock; that thread resamples each voice by its pitch, applies its volume and the gain,
// and mixes to stereo. A voice started in this frame begins where the audio clock says it should be.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioSource.hpp"

namespace Platform::Audio {

class SdlAudioOutput {
public:
    SdlAudioOutput();
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool Open(std::string& error);
    bool IsOpen() const;
    void Update(const AudioSystem& system);

private:
    struct Device;
    std::unique_ptr<Device> _device;
};

}  // namespace Platform::Audio
