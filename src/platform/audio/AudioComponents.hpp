// Scene and template documents name "AudioSource" (fields: volume, pitch, loop, playOnAwake, maxDistance,
// rolloffMode Logarithmic/Linear/Custom).
#pragma once

namespace Platform {
class ComponentRegistry;
}

namespace Platform::Audio {
void RegisterAudioComponents(ComponentRegistry& registry);
}
