/*
 * Registers a loader that fills an AudioSource from a JSON object. The numeric and boolean reads
 * pass the member's present value as the fallback, so the defaults stay in the class; the clip is
 * not set here.
 */
#include "platform/audio/AudioComponents.hpp"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/ComponentRegistry.hpp"

namespace Platform::Audio {

void RegisterAudioComponents(ComponentRegistry& registry) {
    using namespace Fields;
    registry.Register<AudioSource>("AudioSource", [](AudioSource& s, const Json& f, DocumentContext& ctx) {
        s.volume = GetFloat(f, "volume", s.volume, ctx);
        s.pitch = GetFloat(f, "pitch", s.pitch, ctx);
        s.loop = GetBool(f, "loop", s.loop, ctx);
        s.playOnAwake = GetBool(f, "playOnAwake", s.playOnAwake, ctx);
        s.maxDistance = GetFloat(f, "maxDistance", s.maxDistance, ctx);
        const std::string rolloff = GetString(f, "rolloffMode", "Logarithmic", ctx);
        // Names match exactly, case included: "linear" reaches the last branch, which reports the
        // value and leaves rolloffMode unassigned.
        if (rolloff == "Logarithmic")
            s.rolloffMode = AudioRolloffMode::Logarithmic;
        else if (rolloff == "Linear")
            s.rolloffMode = AudioRolloffMode::Linear;
        else if (rolloff == "Custom")
            s.rolloffMode = AudioRolloffMode::Custom;
        else
            ctx.Fail("field 'rolloffMode' has the unknown value '" + rolloff + "'");
    });
}

}  // namespace Platform::Audio
